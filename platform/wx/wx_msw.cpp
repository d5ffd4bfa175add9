// What the wxWidgets backend asks of the native system, on Windows (the
// counterparts of wx_gtk.cpp, wx_keys.cpp and wx_expose.cpp). Windows does
// natively what GTK needed help with: its paint requests come only from real
// invalidations and coalesce, and menus and tooltips save the bits under them,
// so there is no event stream to filter.
#include <functional>

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "wx_expose.h"
#include "wx_gtk.h"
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

// The close requests arrive as the window's close event; taken here, before
// the frame's own handling, which refuses them while a box has the frame
// disabled.
void take_close_requests(wxTopLevelWindow* window, std::function<void()> requested) {
  if (!window) return;
  window->Bind(wxEVT_CLOSE_WINDOW, [requested = std::move(requested)](wxCloseEvent&) { requested(); });
}

// Windows gives a window shown by its own program the focus; raising it makes
// sure of it when it is up already.
void take_focus_when_mapped(wxTopLevelWindow* window) {
  if (!window) return;
  window->Raise();
  window->SetFocus();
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
