// Lists the viewable windows of the display that carry a name or a window
// type, one line each: "ID TYPE NAME" (ID in decimal, TYPE the last entry of
// _NET_WM_WINDOW_TYPE without its prefix or "-", NAME the UTF-8
// _NET_WM_NAME). The top-level windows are looked at, and the windows a
// window manager's frames hold. One connection for the whole list: the
// window tests ask often, and a process per window is slow on a busy machine.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

// The property as bytes (8-bit UTF-8 text, or 32-bit atoms); empty when unset.
std::string property(Display* display, Window window, Atom name, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actual, &format, &count,
                         &after, &data) != Success ||
      !data) {
    return {};
  }
  const std::size_t unit = format == 32 ? sizeof(long) : format == 16 ? 2 : 1;
  std::string bytes(reinterpret_cast<char*>(data), count * unit);
  XFree(data);
  return bytes;
}

// The last type the window lists (the general one after any particular to a
// window manager), as "DIALOG", "NORMAL", "TOOLTIP", ...
std::string window_type(Display* display, Window window) {
  const std::string atoms = property(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM);
  if (atoms.size() < sizeof(long)) return "-";
  long last = 0;
  atoms.copy(reinterpret_cast<char*>(&last), sizeof(long), atoms.size() - sizeof(long));
  char* name = XGetAtomName(display, static_cast<Atom>(last));
  if (!name) return "-";
  std::string type = name;
  XFree(name);
  const std::string prefix = "_NET_WM_WINDOW_TYPE_";
  return type.compare(0, prefix.size(), prefix) == 0 ? type.substr(prefix.size()) : type;
}

void list(Display* display, Window window, int depth) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
    return;
  }
  const std::string name = property(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                    XInternAtom(display, "UTF8_STRING", False));
  const std::string type = window_type(display, window);
  if (!name.empty() || type != "-") {
    std::printf("%lu %s %s\n", window, type.c_str(), name.c_str());
  }
  if (depth == 0) return;
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
  for (unsigned int i = 0; i < count; ++i) list(display, children[i], depth - 1);
  if (children) XFree(children);
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // windows that went meanwhile

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "list_windows: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  Window root = DefaultRootWindow(display);
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, root, &root, &parent, &children, &count)) {
    // A top-level window, and the windows a frame holds (two levels down
    // at most, as openbox nests them).
    for (unsigned int i = 0; i < count; ++i) list(display, children[i], 2);
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return 0;
}
