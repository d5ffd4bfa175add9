#include "wx_gtk.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <wx/display.h>
#include <wx/toplevel.h>

namespace platform {
namespace wx {

bool mapped_on_screen(wxTopLevelWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdk || !GDK_IS_X11_WINDOW(gdk)) return gdk != nullptr;
  // Asked of the server itself: GDK counts a window as shown as soon as it
  // has asked for the map, which a window manager may grant much later.
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), &attributes)) return false;
  return attributes.map_state == IsViewable;
}

void use_fixed_frame(wxTopLevelWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  gtk_window_set_resizable(GTK_WINDOW(widget), FALSE);
  gtk_widget_realize(widget);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (!gdk) return;
  // The window manager reads these hints when it frames the window.
  gdk_window_set_functions(gdk, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(
      gdk, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE | GDK_DECOR_MENU));
}

void work_area_size(wxWindow* window, int* width, int* height) {
  const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index))
                          .GetClientArea();
  *width = area.width;
  *height = area.height;
}

}  // namespace wx
}  // namespace platform
