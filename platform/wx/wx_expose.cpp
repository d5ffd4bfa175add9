// The X event watch of wx_expose.h, through a GDK event filter that sees every
// X event before GTK handles it.
#include "wx_expose.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace wx {
namespace {

using Clock = std::chrono::steady_clock;

// A window manager's frame adds a title bar and borders around a managed
// window; what the frame uncovers when it goes counts as the window's area.
constexpr int kFrameMargin = 48;

// How long after an own window was unmapped the exposures it causes may
// arrive (a window manager removes its frame in its own time).
constexpr std::chrono::milliseconds kRepairWindow(5000);

// The area one of the program's windows covered until it was unmapped.
struct Cover {
  Window window;
  ScreenRect area;
  Clock::time_point until;
  bool matched;  // an exposure has been taken as its repair
};

struct Watch {
  std::function<void(const Exposure&)> exposed;
  std::vector<Cover> covers;
  // The last known areas of the program's top-level windows: a window may be
  // gone from GDK's table (destroyed) by the time its unmapping is read.
  std::map<Window, ScreenRect> areas;
};

Watch* g_watch = nullptr;

bool contains(const ScreenRect& outer, const ScreenRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

GdkWindow* own_window(Window xid) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return gdk_x11_window_lookup_for_display(GDK_X11_DISPLAY(display), xid);
}

// The screen area of an own top-level window as GDK last knew it, with room
// for a window manager's frame. Uses no round trip: the window may already be
// gone on the server.
ScreenRect last_known_area(GdkWindow* window) {
  int x = 0;
  int y = 0;
  gdk_window_get_position(window, &x, &y);
  return ScreenRect{x - kFrameMargin, y - kFrameMargin,
                    gdk_window_get_width(window) + 2 * kFrameMargin,
                    gdk_window_get_height(window) + 2 * kFrameMargin};
}

// An own top-level window (a popup, menu, tooltip, box, dialog or frame), or
// null.
GdkWindow* own_top_level(Window xid) {
  GdkWindow* window = own_window(xid);
  if (!window) return nullptr;
  const GdkWindowType type = gdk_window_get_window_type(window);
  return type == GDK_WINDOW_TOPLEVEL || type == GDK_WINDOW_TEMP ? window : nullptr;
}

void note_area(Window xid) {
  if (GdkWindow* window = own_top_level(xid)) g_watch->areas[xid] = last_known_area(window);
}

// The window was moved or sized: what it covered before (GDK has not yet
// seen the event) is to be repaired where it is now uncovered.
void note_moved(Window xid) {
  GdkWindow* window = own_top_level(xid);
  if (!window) return;
  if (gdk_window_is_visible(window)) {
    g_watch->covers.push_back(Cover{xid, last_known_area(window), Clock::now() + kRepairWindow,
                                    false});
  }
  note_area(xid);
}

// The window leaves the screen: what it covered is to be repaired.
void note_unmapped(Window xid, bool destroyed) {
  auto known = g_watch->areas.find(xid);
  GdkWindow* window = own_top_level(xid);
  if (window || known != g_watch->areas.end()) {
    const ScreenRect area = window ? last_known_area(window) : known->second;
    g_watch->covers.push_back(Cover{xid, area, Clock::now() + kRepairWindow, false});
  }
  if (destroyed && known != g_watch->areas.end()) g_watch->areas.erase(known);
}

// An exposure of an own window: a repair when an own window unmapped a
// moment ago covered it, otherwise a real exposure.
void note_exposed(const XExposeEvent& e) {
  GdkWindow* window = own_window(e.window);
  if (!window || gdk_window_is_destroyed(window)) return;
  int ox = 0;
  int oy = 0;
  gdk_window_get_origin(window, &ox, &oy);
  const ScreenRect area{ox + e.x, oy + e.y, e.width, e.height};

  const auto now = Clock::now();
  auto& covers = g_watch->covers;
  covers.erase(std::remove_if(covers.begin(), covers.end(),
                              [now](const Cover& c) { return c.until < now; }),
               covers.end());
  bool repair = false;
  for (Cover& c : covers) {
    if (c.window != e.window && contains(c.area, area)) {
      c.matched = true;
      repair = true;
    }
  }
  // The last event of a series: what the unmapping uncovered here is done.
  if (e.count == 0) {
    covers.erase(std::remove_if(covers.begin(), covers.end(),
                                [](const Cover& c) { return c.matched; }),
                 covers.end());
  }
  if (!repair && g_watch->exposed) g_watch->exposed(Exposure{gdk_window_get_toplevel(window), area});
}

GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent* event, gpointer data) {
  (void)event;
  (void)data;
  if (!g_watch) return GDK_FILTER_CONTINUE;
  const XEvent* e = static_cast<const XEvent*>(xevent);
  switch (e->type) {
    case MapNotify:
      if (e->xmap.event == e->xmap.window) note_area(e->xmap.window);
      break;
    case ConfigureNotify:
      // A move or a new size uncovers part of what the window covered.
      if (e->xconfigure.event == e->xconfigure.window) note_moved(e->xconfigure.window);
      break;
    case UnmapNotify:
      // Only the window's own copy, not the one its parent gets.
      if (e->xunmap.event == e->xunmap.window) note_unmapped(e->xunmap.window, false);
      break;
    case DestroyNotify:
      if (e->xdestroywindow.event == e->xdestroywindow.window) {
        note_unmapped(e->xdestroywindow.window, true);
      }
      break;
    case Expose:
      note_exposed(e->xexpose);
      break;
    default:
      break;
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace

const void* top_level_handle(wxWindow* window) {
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  GtkWidget* widget = top ? top->GetHandle() : nullptr;
  return widget ? gtk_widget_get_window(widget) : nullptr;
}

void start_expose_watch(std::function<void(const Exposure&)> exposed) {
  stop_expose_watch();
  g_watch = new Watch{std::move(exposed), {}, {}};
  gdk_window_add_filter(nullptr, filter, nullptr);
}

void stop_expose_watch() {
  if (!g_watch) return;
  gdk_window_remove_filter(nullptr, filter, nullptr);
  delete g_watch;
  g_watch = nullptr;
}

}  // namespace wx
}  // namespace platform
