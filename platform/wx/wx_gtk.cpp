#include "wx_gtk.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <cstring>
#include <utility>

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

namespace {

// True when the window manager of the window's screen is Openbox.
bool managed_by_openbox(GdkWindow* gdk) {
  GdkScreen* screen = gdk_window_get_screen(gdk);
  return GDK_IS_X11_SCREEN(screen) &&
         std::strcmp(gdk_x11_screen_get_window_manager_name(screen), "Openbox") == 0;
}

// Openbox frames every window with iconify and maximize buttons whatever its
// size hints and Motif hints say: a window of fixed size gets the maximize
// button drawn but inert, and the iconify button hides even a modal box,
// leaving the program's windows disabled with no box to answer. It leaves
// both buttons off only for windows that call themselves torn-off toolbars
// (or menus), and it reads the type once, when it first maps the window. So,
// before the map, the window's type list names a toolbar first, for Openbox,
// and then the dialog it is, for whoever reads the whole list. Other window
// managers would frame a toolbar without any title bar: they get the plain
// dialog type.
void declare_toolbar_for_openbox(GdkWindow* gdk) {
  if (!GDK_IS_X11_WINDOW(gdk) || !managed_by_openbox(gdk)) return;
  GdkDisplay* display = gdk_window_get_display(gdk);
  long types[2] = {
      static_cast<long>(gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_WINDOW_TYPE_TOOLBAR")),
      static_cast<long>(gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_WINDOW_TYPE_DIALOG"))};
  XChangeProperty(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk),
                  gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<unsigned char*>(types), 2);
}

}  // namespace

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
  declare_toolbar_for_openbox(gdk);
}

namespace {

// Runs once the window is on the screen, when its own size is final.
gboolean fit_when_mapped(GtkWidget* widget, GdkEvent* event, gpointer data) {
  (void)event;
  (void)data;
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  GdkMonitor* monitor = gdk ? gdk_display_get_monitor_at_window(display, gdk) : nullptr;
  if (!monitor) return FALSE;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0;
  int height = 0;
  gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
  const int max_width = area.width * 9 / 10;
  const int max_height = area.height * 9 / 10;
  if (width <= max_width && height <= max_height) return FALSE;
  width = width < max_width ? width : max_width;
  height = height < max_height ? height : max_height;
  gtk_window_resize(GTK_WINDOW(widget), width, height);
  gtk_window_move(GTK_WINDOW(widget), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
  return FALSE;
}

}  // namespace

void keep_on_screen(wxTopLevelWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (widget) g_signal_connect(widget, "map-event", G_CALLBACK(fit_when_mapped), nullptr);
}

namespace {

gboolean close_request(GtkWidget* widget, GdkEvent* event, gpointer data) {
  (void)widget;
  if (event->type != GDK_DELETE) return FALSE;
  (*static_cast<std::function<void()>*>(data))();
  return TRUE;
}

void forget_close_handler(gpointer data, GClosure* closure) {
  (void)closure;
  delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void take_close_requests(wxTopLevelWindow* window, std::function<void()> requested) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  // "event" comes before the event's own signal ("delete-event"), where
  // wxWidgets' handler sits.
  g_signal_connect_data(widget, "event", G_CALLBACK(close_request),
                        new std::function<void()>(std::move(requested)), forget_close_handler,
                        static_cast<GConnectFlags>(0));
}

namespace {

void present_now(GtkWidget* widget) {
  GdkWindow* gdk = gtk_widget_get_window(widget);
  const guint32 time =
      gdk && GDK_IS_X11_WINDOW(gdk) ? gdk_x11_get_server_time(gdk) : GDK_CURRENT_TIME;
  gtk_window_present_with_time(GTK_WINDOW(widget), time);
}

gboolean present_when_mapped(GtkWidget* widget, GdkEvent* event, gpointer data) {
  (void)event;
  (void)data;
  g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(present_when_mapped),
                                       nullptr);
  present_now(widget);
  return FALSE;
}

}  // namespace

void take_focus_when_mapped(wxTopLevelWindow* window) {
  GtkWidget* widget = window ? window->GetHandle() : nullptr;
  if (!widget) return;
  if (mapped_on_screen(window)) {
    present_now(widget);
  } else {
    g_signal_connect(widget, "map-event", G_CALLBACK(present_when_mapped), nullptr);
  }
}

namespace {

// Warnings of the toolkit's own, by their first words, that stand for
// nothing the program or its user can change.
const char* const kToolkitNoise[] = {
    // The print dialog looks for network printers through the system bus,
    // which a desktop without one lacks; CUPS's printers and Print to File
    // are listed all the same.
    "Couldn't connect to D-Bus system bus",
    // GTK lays a window out once at a size its widgets do not fit yet (the
    // print preview while it takes its size); the next layout fits.
    "Negative content height",
};

// GTK logs through GLib's structured log, so the filter is GLib's one log
// writer: a warning that begins with one of the texts above is dropped, the
// rest goes on to GLib's own writer.
GLogWriterOutput write_unless_noise(GLogLevelFlags level, const GLogField* fields,
                                    gsize n_fields, gpointer data) {
  if (level & G_LOG_LEVEL_WARNING) {
    for (gsize i = 0; i < n_fields; ++i) {
      if (std::strcmp(fields[i].key, "MESSAGE") != 0 || fields[i].length != -1) continue;
      const char* message = static_cast<const char*>(fields[i].value);
      for (const char* noise : kToolkitNoise) {
        if (message && g_str_has_prefix(message, noise)) return G_LOG_WRITER_HANDLED;
      }
    }
  }
  return g_log_writer_default(level, fields, n_fields, data);
}

}  // namespace

// GLib takes one writer per process, once: wxWidgets would set its own only
// to filter messages of its notebook control, which the layer never uses.
void quiet_toolkit_noise() {
  static bool set = false;
  if (set) return;
  set = true;
  g_log_set_writer_func(write_unless_noise, nullptr, nullptr);
}

int menu_bar_height(const wxFrame& frame) {
  wxMenuBar* bar = frame.GetMenuBar();
  return bar && bar->IsShown() ? bar->GetSize().y : 0;
}

void work_area_size(wxWindow* window, int* width, int* height) {
  const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index))
                          .GetClientArea();
  *width = area.width;
  *height = area.height;
}

// GTK's file chooser names files by their bytes; wxWidgets' own conversion
// of a name that is not UTF-8 gives an empty path, so the chooser is asked.
void start_in_folder(wxFileDialog& dialog, const std::string& folder) {
  GtkWidget* widget = dialog.GetHandle();
  if (widget && GTK_IS_FILE_CHOOSER(widget)) {
    gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(widget), folder.c_str());
  }
}

std::string chosen_file(wxFileDialog& dialog) {
  GtkWidget* widget = dialog.GetHandle();
  if (widget && GTK_IS_FILE_CHOOSER(widget)) {
    gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(widget));
    if (name) {
      std::string bytes = name;
      g_free(name);
      return bytes;
    }
  }
  return std::string(dialog.GetPath().fn_str());
}

}  // namespace wx
}  // namespace platform
