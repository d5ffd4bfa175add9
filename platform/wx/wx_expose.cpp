// The X event watch of wx_expose.h, through a GDK event filter that sees every
// X event before GTK handles it.
//
// Which exposures are repairs is decided from the server's events and their
// order alone, never from elapsed time. The watch follows the screen's
// top-level windows (the root window's children: the program's own windows
// and popups, and the frames a window manager puts around its windows)
// through the root window's structure events. The server reports a window's
// unmapping, move or size change before the exposures that change causes,
// and sends all of them before it handles any later request. So when one of
// the program's top-level windows changes, the watch notes the area it
// covered and asks the server for a marker (a property change on a window of
// its own); an exposure of another own window inside that area, arriving
// before the marker, is that change's repair. A window manager that takes a
// frame away late only reports the frame's unmapping late; the same holds.
#include "wx_expose.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace platform {
namespace wx {
namespace {

// A top-level window of the screen as the watch last heard of it.
struct TopLevel {
  ScreenRect area;  // with its border
  Window owner;     // the program's window it is or frames; None: another program's
  bool mapped;
};

// The area one of the program's top-level windows covered before it was
// unmapped, moved or resized, until the marker asked for after it returns.
struct Cover {
  Window owner;  // that window's own exposures are no repairs
  ScreenRect area;
  unsigned long marker;
};

struct Watch {
  std::function<void(const Exposure&)> exposed;
  Display* display = nullptr;
  Window root = None;
  Window marker_window = None;
  Atom marker_atom = None;
  unsigned long markers_sent = 0;
  unsigned long markers_back = 0;
  GdkEventMask root_events_before = GdkEventMask(0);
  std::map<Window, TopLevel> top_levels;
  std::vector<Cover> covers;
};

Watch* g_watch = nullptr;

bool contains(const ScreenRect& outer, const ScreenRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

ScreenRect outer_area(int x, int y, int width, int height, int border) {
  return ScreenRect{x, y, width + 2 * border, height + 2 * border};
}

GdkWindow* own_window(Window xid) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return gdk_x11_window_lookup_for_display(GDK_X11_DISPLAY(display), xid);
}

// The window itself when it is one of the program's top-level windows (a
// popup, menu, tooltip, box, dialog or frame), otherwise None.
Window own_top_level(Window xid) {
  GdkWindow* window = own_window(xid);
  if (!window) return None;
  const GdkWindowType type = gdk_window_get_window_type(window);
  return type == GDK_WINDOW_TOPLEVEL || type == GDK_WINDOW_TEMP ? xid : None;
}

// The geometry of a top-level window the watch has not heard of yet (it
// existed before the watch began); false when it is gone.
bool ask_area(Window xid, TopLevel* out) {
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  XWindowAttributes attributes;
  const Status ok = XGetWindowAttributes(g_watch->display, xid, &attributes);
  gdk_x11_display_error_trap_pop_ignored(display);
  if (!ok) return false;
  *out = TopLevel{outer_area(attributes.x, attributes.y, attributes.width, attributes.height,
                             attributes.border_width),
                  own_top_level(xid), attributes.map_state != IsUnmapped};
  return true;
}

TopLevel* find_top_level(Window xid) {
  auto it = g_watch->top_levels.find(xid);
  if (it == g_watch->top_levels.end()) {
    TopLevel fresh;
    if (!ask_area(xid, &fresh)) return nullptr;
    it = g_watch->top_levels.emplace(xid, fresh).first;
  }
  if (it->second.owner == None) it->second.owner = own_top_level(xid);
  return &it->second;
}

// The top-level window (a child of the root window) that holds `xid`.
Window top_level_holding(Window xid) {
  GdkDisplay* display = gdk_display_get_default();
  gdk_x11_display_error_trap_push(display);
  Window current = xid;
  while (current != None && !g_watch->top_levels.count(current)) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(g_watch->display, current, &root, &parent, &children, &count)) {
      current = None;
      break;
    }
    if (children) XFree(children);
    if (parent == root) break;
    current = parent;
  }
  gdk_x11_display_error_trap_pop_ignored(display);
  return current;
}

// What the program's top-level window covered is to be repaired, until the
// server answers a request made now.
void cover(const TopLevel& window) {
  const long value = static_cast<long>(++g_watch->markers_sent);
  XChangeProperty(g_watch->display, g_watch->marker_window, g_watch->marker_atom, XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
  XFlush(g_watch->display);
  g_watch->covers.push_back(Cover{window.owner, window.area, g_watch->markers_sent});
}

void marker_returned() {
  const unsigned long back = ++g_watch->markers_back;
  auto& covers = g_watch->covers;
  covers.erase(std::remove_if(covers.begin(), covers.end(),
                              [back](const Cover& c) { return c.marker <= back; }),
               covers.end());
}

void note_created(const XCreateWindowEvent& e) {
  g_watch->top_levels[e.window] =
      TopLevel{outer_area(e.x, e.y, e.width, e.height, e.border_width), own_top_level(e.window),
               false};
}

void note_mapped(Window xid) {
  if (TopLevel* window = find_top_level(xid)) window->mapped = true;
}

// A move, a new size or a new place in the stacking order uncovers part of
// what the window covered before.
void note_configured(const XConfigureEvent& e) {
  TopLevel* window = find_top_level(e.window);
  if (!window) return;
  if (window->mapped && window->owner != None) cover(*window);
  window->area = outer_area(e.x, e.y, e.width, e.height, e.border_width);
}

void note_unmapped(Window xid) {
  TopLevel* window = find_top_level(xid);
  if (!window) return;
  if (window->mapped && window->owner != None) cover(*window);
  window->mapped = false;
}

// A window left the root window for a window manager's frame, or came back.
void note_reparented(const XReparentEvent& e) {
  if (e.parent == g_watch->root) {
    g_watch->top_levels.erase(e.window);
    find_top_level(e.window);
    return;
  }
  auto it = g_watch->top_levels.find(e.window);
  const Window owner = it != g_watch->top_levels.end() && it->second.owner != None
                           ? it->second.owner
                           : own_top_level(e.window);
  if (it != g_watch->top_levels.end()) g_watch->top_levels.erase(it);
  if (owner == None) return;
  const Window frame = top_level_holding(e.parent);
  if (frame == None) return;
  if (TopLevel* holder = find_top_level(frame)) holder->owner = owner;
}

// An exposure of an own window: a repair when it lies inside what another
// own top-level window covered until a moment the server has not yet
// answered the marker for; otherwise a real exposure.
void note_exposed(const XExposeEvent& e) {
  GdkWindow* window = own_window(e.window);
  if (!window || gdk_window_is_destroyed(window)) return;
  int ox = 0;
  int oy = 0;
  gdk_window_get_origin(window, &ox, &oy);
  const ScreenRect area{ox + e.x, oy + e.y, e.width, e.height};
  GdkWindow* top = gdk_window_get_toplevel(window);
  const Window top_xid = top ? GDK_WINDOW_XID(top) : e.window;
  const bool repair = std::any_of(
      g_watch->covers.begin(), g_watch->covers.end(),
      [&](const Cover& c) { return c.owner != top_xid && contains(c.area, area); });
  if (!repair && g_watch->exposed) g_watch->exposed(Exposure{top, area});
}

// The root window's reports about its children, which the watch asked for
// (GDK did not): followed, then kept from GTK.
GdkFilterReturn root_child_event(const XEvent& e) {
  switch (e.type) {
    case CreateNotify:
      note_created(e.xcreatewindow);
      break;
    case MapNotify:
      note_mapped(e.xmap.window);
      break;
    case ConfigureNotify:
      note_configured(e.xconfigure);
      break;
    case UnmapNotify:
      note_unmapped(e.xunmap.window);
      break;
    case DestroyNotify:
      g_watch->top_levels.erase(e.xdestroywindow.window);
      break;
    case ReparentNotify:
      note_reparented(e.xreparent);
      break;
    default:
      return GDK_FILTER_CONTINUE;
  }
  return g_watch->root_events_before & GDK_SUBSTRUCTURE_MASK ? GDK_FILTER_CONTINUE
                                                             : GDK_FILTER_REMOVE;
}

GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent* event, gpointer data) {
  (void)event;
  (void)data;
  if (!g_watch) return GDK_FILTER_CONTINUE;
  const XEvent& e = *static_cast<const XEvent*>(xevent);
  if (e.type == Expose) {
    note_exposed(e.xexpose);
    return GDK_FILTER_CONTINUE;
  }
  if (e.type == PropertyNotify && e.xproperty.window == g_watch->marker_window) {
    marker_returned();
    return GDK_FILTER_REMOVE;
  }
  // A structure event whose reporting window is the root window and which is
  // about another window: SubstructureNotify on the root.
  if (e.xany.window == g_watch->root && e.type != PropertyNotify &&
      e.xconfigure.window != g_watch->root) {
    return root_child_event(e);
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
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  g_watch = new Watch;
  g_watch->exposed = std::move(exposed);
  g_watch->display = GDK_DISPLAY_XDISPLAY(display);
  g_watch->root = DefaultRootWindow(g_watch->display);
  XSetWindowAttributes attributes;
  attributes.event_mask = PropertyChangeMask;
  g_watch->marker_window =
      XCreateWindow(g_watch->display, g_watch->root, -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                    CopyFromParent, CWEventMask, &attributes);
  g_watch->marker_atom = XInternAtom(g_watch->display, "_PLATFORM_EXPOSE_MARKER", False);
  gdk_window_add_filter(nullptr, filter, nullptr);
  // Through GDK, which keeps the mask it sets on the root window.
  GdkWindow* root = gdk_get_default_root_window();
  g_watch->root_events_before = gdk_window_get_events(root);
  gdk_window_set_events(root, GdkEventMask(g_watch->root_events_before | GDK_SUBSTRUCTURE_MASK));
  XFlush(g_watch->display);
}

void stop_expose_watch() {
  if (!g_watch) return;
  gdk_window_set_events(gdk_get_default_root_window(), g_watch->root_events_before);
  gdk_window_remove_filter(nullptr, filter, nullptr);
  XDestroyWindow(g_watch->display, g_watch->marker_window);
  XFlush(g_watch->display);
  delete g_watch;
  g_watch = nullptr;
}

}  // namespace wx
}  // namespace platform
