#pragma once
// The second half of the backend seam: what the application framework (frames,
// control bars, dialogs, the message loop) needs beyond windows and pixels.
// A backend that shows real windows implements it beside platform::Backend;
// until one is installed a headless implementation keeps everything in memory
// and lays control bars out with fixed heights.
#include <string>
#include <vector>

#include "afx_resource.h"
#include "win32.h"

namespace platform {

class ShellBackend {
 public:
  virtual ~ShellBackend() = default;

  // --- Frames ----------------------------------------------------------------
  // Gives a top-level window the menu bar built from menu (null: none).
  virtual void set_menu(HWND frame, const MenuResource* menu) = 0;
  // Keyboard shortcuts of a frame; each one sends WM_COMMAND with its command.
  virtual void set_accelerators(HWND frame, const AcceleratorResource* table) = 0;
  // Replaces the recent-file entries of the frame's menu: one entry per name,
  // with ids from ID_FILE_MRU_FILE1 on; with no names a single grayed entry
  // empty_text stands in their place.
  virtual void set_recent_files(HWND frame, const std::vector<std::string>& names,
                                const std::string& empty_text) = 0;
  // Places the frame's bars (either may be null) along its client area and
  // returns the rectangle left for the view, in the frame's client coordinates.
  virtual RECT layout_frame(HWND frame, HWND top_bar, HWND bottom_bar) = 0;

  // --- Control bars (windows created through Backend::create_window) -----------
  // The buttons of a toolbar, left to right, 0 for a separator; tips[i] and
  // prompts[i] are the tooltip and status prompt of buttons[i].
  virtual bool set_toolbar_buttons(HWND bar, const std::vector<UINT>& buttons,
                                   const std::vector<std::string>& tips,
                                   const std::vector<std::string>& prompts, int button_width,
                                   int button_height) = 0;
  // The panes of a status bar with their initial texts; pane 0 stretches.
  virtual bool set_status_panes(HWND bar, const std::vector<std::string>& texts) = 0;
  virtual void set_status_text(HWND bar, int pane, const std::string& text) = 0;
  // True while the toggle key of indicator (ID_INDICATOR_CAPS, _NUM, _SCRL) is on.
  virtual bool key_toggled(UINT indicator) = 0;

  // --- Dialogs and the message loop -------------------------------------------
  // Runs a dialog built from its template modally; returns the id of the button
  // that closed it (IDOK, IDCANCEL).
  virtual int run_dialog(HWND owner, const DialogResource& dialog) = 0;
  // Runs the program's message loop until WM_QUIT; returns its exit code.
  virtual int run_message_loop() = 0;
};

// The active shell backend; a headless one until set_shell_backend installs another.
ShellBackend& shell_backend();
// Installs b (not owned); null goes back to the headless one.
void set_shell_backend(ShellBackend* b);

// Heights the headless shell gives a toolbar and a status bar.
constexpr int kHeadlessToolbarHeight = 28;
constexpr int kHeadlessStatusBarHeight = 20;

}  // namespace platform
