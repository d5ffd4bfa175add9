// What the wxWidgets backend asks of the native system, on Windows (the
// counterparts of wx_gtk.cpp, wx_keys.cpp and wx_expose.cpp). Windows does
// natively what GTK needed help with: its paint requests come only from real
// invalidations and coalesce, and menus and tooltips save the bits under them,
// so there is no event stream to filter.
#include <cstdint>
#include <functional>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "wx_expose.h"
#include "wx_gtk.h"
#include "win32.h"
#include "wx_keys.h"
#include "wx_text.h"

namespace platform {
namespace wx {

bool mapped_on_screen(wxTopLevelWindow* window) { return window->IsShownOnScreen(); }

// A box or dialog of fixed size: a caption with the system menu's close button.
void use_fixed_frame(wxTopLevelWindow* window) {
  long style = window->GetWindowStyleFlag();
  style &= ~(wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
  window->SetWindowStyleFlag(style | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
}

// Windows' own dialogs size themselves within the work area.
void keep_on_screen(wxTopLevelWindow*) {}

namespace {

// Windows gives a disabled window (the frame while a box is up) no clicks:
// a press on it arrives only as WM_SETCURSOR with HTERROR, where the system
// would flash the box. A press on the frame's close button is still the
// user's close request, which the layer takes with boxes up. Seen before
// wxWidgets' own handling (a subclass of the frame's window procedure).
LRESULT CALLBACK take_close_button_press(windows_HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  const auto bits = static_cast<std::uintptr_t>(lparam);
  if (message == WM_SETCURSOR && LOWORD(bits) == static_cast<WORD>(HTERROR) &&
      HIWORD(bits) == WM_LBUTTONDOWN) {
    // Where the press is, asked of the frame itself: its hit test knows its
    // parts whether or not it is enabled. (The press is never retrieved as a
    // message, so the pointer tells where it was.)
    windows_POINT at{};
    GetCursorPos(&at);
    const auto position = (static_cast<std::uint32_t>(at.y & 0xFFFF) << 16) | (at.x & 0xFFFF);
    const LRESULT hit = DefSubclassProc(window, WM_NCHITTEST, 0, static_cast<LPARAM>(position));
    if (hit == HTCLOSE) {
      (*reinterpret_cast<std::function<void()>*>(data))();
      return TRUE;
    }
  }
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, take_close_button_press, 0);
    delete reinterpret_cast<std::function<void()>*>(data);
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

// The close requests arrive as the window's close event; taken here, before
// the frame's own handling, which refuses them while a box has the frame
// disabled. A press on the close button of the disabled frame is one too.
void take_close_requests(wxTopLevelWindow* window, std::function<void()> requested) {
  if (!window) return;
  SetWindowSubclass(static_cast<windows_HWND>(window->GetHWND()), take_close_button_press, 0,
                    reinterpret_cast<DWORD_PTR>(new std::function<void()>(requested)));
  window->Bind(wxEVT_CLOSE_WINDOW, [requested = std::move(requested)](wxCloseEvent&) { requested(); });
}

// Windows gives a window shown by its own program the focus; raising it makes
// sure of it when it is up already.
void take_focus_when_mapped(wxTopLevelWindow* window) {
  if (!window) return;
  window->Raise();
  window->SetFocus();
}

// The toolkit's MSW port writes nothing to standard error.
void quiet_toolkit_noise() {}

// The bar as the system lays it out in the frame (all its rows, when a narrow
// frame wraps it).
int menu_bar_height(const wxFrame& frame) {
  wxMenuBar* bar = frame.GetMenuBar();
  if (!bar || !bar->IsShown()) return 0;
  MENUBARINFO info{};
  info.cbSize = sizeof info;
  if (!GetMenuBarInfo(static_cast<windows_HWND>(frame.GetHWND()), OBJID_MENU, 0, &info)) return 0;
  return info.rcBar.bottom - info.rcBar.top;
}

void work_area_size(wxWindow* window, int* width, int* height) {
  const int index = wxDisplay::GetFromWindow(window);
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  *width = area.width;
  *height = area.height;
}

// For the lock keys wxGetKeyState reports their toggle state on Windows.
bool lock_key_on(LockKey key) {
  switch (key) {
    case LockKey::Caps: return wxGetKeyState(WXK_CAPITAL);
    case LockKey::Num: return wxGetKeyState(WXK_NUMLOCK);
    case LockKey::Scroll: return wxGetKeyState(WXK_SCROLL);
  }
  return false;
}

const void* top_level_handle(wxWindow* window) {
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  return top ? top->GetHandle() : nullptr;
}

// The view's paint handler copies its surface whenever Windows asks; the
// layer's repaints come from size changes and invalidations.
void start_expose_watch(std::function<void(const Exposure&)>) {}
void stop_expose_watch() {}

// Windows' file dialog speaks UTF-16, which wxWidgets' strings hold whole.
void start_in_folder(wxFileDialog& dialog, const std::string& folder) {
  dialog.SetDirectory(from_utf8(folder));
}

std::string chosen_file(wxFileDialog& dialog) { return std::string(dialog.GetPath().utf8_str()); }

}  // namespace wx
}  // namespace platform
