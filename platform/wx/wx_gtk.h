#pragma once
// The few things the wxWidgets backend asks of GTK and the X server directly,
// which wxWidgets does not offer.
#include <functional>
#include <string>

class wxFileDialog;
class wxFrame;
class wxTopLevelWindow;
class wxWindow;

namespace platform {
namespace wx {

// True once the server has mapped the top-level window: with a window
// manager, only after the manager has taken it and framed it.
bool mapped_on_screen(wxTopLevelWindow* window);

// Gives a top-level window a title bar with a close button only: no minimize
// or maximize button and no resizing, as a box or a dialog of fixed size has.
// Called before the window is first shown: window managers read these hints
// when they first frame it (Openbox needs its own, see the definition).
void use_fixed_frame(wxTopLevelWindow* window);

// Keeps the window within the screen's work area each time it is mapped: no
// larger than nine tenths of it, centred on it. For dialogs that choose their
// own size when they appear (GTK's file chooser), after wxWidgets has sized
// them.
void keep_on_screen(wxTopLevelWindow* window);

// Hands every close request that the window manager sends the window (its
// close button, Alt+F4) to `requested`, instead of wxWidgets' handling, which
// drops the requests to a disabled window (as the main window is while a box
// is up).
void take_close_requests(wxTopLevelWindow* window, std::function<void()> requested);

// Gives the window the keyboard focus once the server has mapped it (now,
// when it is mapped already), as a user's click on it would: a window
// manager refuses the focus to a window that asks without a recent time.
void take_focus_when_mapped(wxTopLevelWindow* window);

// Keeps the toolkit's own complaints that say nothing to the program's user
// off standard error (the list and the reason for each are in the
// definition); everything else the toolkit logs still goes there. Called
// before the toolkit starts.
void quiet_toolkit_noise();

// The height the frame's shown menu bar takes (0 without one). On Windows the
// system draws the bar in the frame's non-client area and wxWidgets has no
// window of it to measure: its wxWindow size is read from a null window
// handle, whose rectangle is left unset, so that size is whatever the stack
// held.
int menu_bar_height(const wxFrame& frame);

// The size of the screen's work area (the screen without a window manager's
// panels) that the window is on.
void work_area_size(wxWindow* window, int* width, int* height);

// Makes a file dialog start in folder, a path of the layer (bytes that need
// not be UTF-8 on a POSIX system).
void start_in_folder(wxFileDialog& dialog, const std::string& folder);

// The file chosen in a file dialog, as the system names it: on a POSIX
// system the name's bytes (which need not be UTF-8), on Windows UTF-8.
std::string chosen_file(wxFileDialog& dialog);

}  // namespace wx
}  // namespace platform
