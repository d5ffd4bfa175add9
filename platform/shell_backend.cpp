/*
 * Provides the shell used while no other is installed, and the pointer that selects the active
 * one. The default shell positions bars through backend() and pumps messages through the
 * Win32-shaped functions, so it keeps no state of its own.
 */
#include "shell_backend.h"

#include "backend.h"
#include "win32.h"

namespace platform {
namespace {

// Without a display: menus and shortcuts are only data, bars get fixed
// heights, dialogs are confirmed at once and the loop runs until the queue is
// empty or WM_QUIT arrives.
class HeadlessShell : public ShellBackend {
 public:
  void set_menu(HWND, const MenuResource*) override {}
  void set_accelerators(HWND, const AcceleratorResource*) override {}
  void set_recent_files(HWND, const std::vector<std::string>&, const std::string&) override {}

  // Hidden or null bars take no room. In a client area 400 high, two visible bars occupy 0 to 28
  // and 380 to 400, and 28 to 380 is returned.
  RECT layout_frame(HWND frame, HWND top_bar, HWND bottom_bar) override {
    RECT area = backend().client_rect(frame);
    if (top_bar && backend().is_visible(top_bar)) {
      backend().set_window_pos(top_bar, area.left, area.top, area.right - area.left,
                               kHeadlessToolbarHeight, SWP_NOZORDER);
      area.top += kHeadlessToolbarHeight;
    }
    if (bottom_bar && backend().is_visible(bottom_bar)) {
      area.bottom -= kHeadlessStatusBarHeight;
      backend().set_window_pos(bottom_bar, area.left, area.bottom, area.right - area.left,
                               kHeadlessStatusBarHeight, SWP_NOZORDER);
    }
    // A frame too low for both bars would give a negative height; at 40 high, top is 28 and bottom
    // 20, so bottom becomes 28.
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
  }

  bool set_toolbar_buttons(HWND, const std::vector<UINT>&, const std::vector<std::string>&,
                           const std::vector<std::string>&, int, int) override {
    return true;
  }
  bool set_status_panes(HWND, const std::vector<std::string>&) override { return true; }
  void set_status_text(HWND, int, const std::string&) override {}
  bool key_toggled(UINT) override { return false; }

  int run_dialog(HWND, const DialogResource&) override { return IDOK; }

  int run_message_loop() override {
    MSG msg;
    // GetMessage also fills in a WM_QUIT with code 0 when the queue is empty, so msg is set
    // whenever the loop ends.
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
  }
};

HeadlessShell& headless_shell() {
  // Built on first use, so it is ready even for calls made during static initialisation.
  static HeadlessShell shell;
  return shell;
}

ShellBackend* active = nullptr;

}  // namespace

ShellBackend& shell_backend() { return active ? *active : headless_shell(); }

void set_shell_backend(ShellBackend* b) { active = b; }

}  // namespace platform
