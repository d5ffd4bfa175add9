#pragma once
// Which repaints the window system really asks for. The X server sends an
// Expose event when part of a window has lost its contents: it was uncovered,
// mapped or enlarged. GTK also redraws widgets for reasons of its own (a
// frame disabled while a modal box is up, a state change), which are no
// exposure at all; only the server's events count here.
//
// The program's own popups, menus, tooltips, boxes and dialogs restore what
// they covered from the view's surface, as windows that save the bits under
// them do: when one of them is unmapped, the exposures that follow inside the
// area it covered are repairs, not exposures.
#include <functional>

class wxWindow;

namespace platform {
namespace wx {

struct ScreenRect {
  int x;
  int y;
  int width;
  int height;
};

// What the server exposed: an area in screen coordinates, of the top-level
// window with this native handle (as top_level_handle gives it).
struct Exposure {
  const void* top_level;
  ScreenRect area;
};

// The native handle of a window's top-level window, to match an Exposure.
const void* top_level_handle(wxWindow* window);

// Installs a watch on the X events of the default display; `exposed` gets
// each real exposure of one of the program's windows.
// One watch at a time; stop it before its callback's owner goes.
void start_expose_watch(std::function<void(const Exposure&)> exposed);
void stop_expose_watch();

}  // namespace wx
}  // namespace platform
