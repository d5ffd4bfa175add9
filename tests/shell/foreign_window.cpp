/*
 * Holds its own connection to the X server and at most one window on it, which the server
 * therefore treats as another program's. show and frame first destroy the previous window, and
 * XSync makes the server finish each change before the call returns. Without a connection the
 * class's calls do nothing.
 */
#include "foreign_window.h"

#include <gdk/gdkx.h>
#include <X11/Xlib.h>

unsigned long x_window_of(const void* gdk_window) {
  return GDK_WINDOW_XID(static_cast<GdkWindow*>(const_cast<void*>(gdk_window)));
}

ForeignWindow::ForeignWindow() : display_(XOpenDisplay(nullptr)) {}

ForeignWindow::~ForeignWindow() {
  if (!display_) return;
  hide();
  XCloseDisplay(display_);
}

void ForeignWindow::show(int x, int y, int width, int height) {
  if (!display_) return;
  hide();
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display_, DefaultScreen(display_));
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y,
                          static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                          CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display_, window_);
  XSync(display_, False);
}

void ForeignWindow::hide() {
  if (!display_ || !window_) return;
  XDestroyWindow(display_, window_);
  XSync(display_, False);
  window_ = 0;
}

void ForeignWindow::frame(unsigned long client, int x, int y, int width, int height, int left,
                          int top) {
  if (!display_) return;
  show(x, y, width, height);
  XReparentWindow(display_, client, window_, left, top);
  XMapWindow(display_, client);
  XSync(display_, False);
}

void ForeignWindow::release(unsigned long client) {
  if (!display_ || !window_) return;
  // Destroying a window destroys its children too, so the client must go back to the root before
  // hide removes the frame.
  XReparentWindow(display_, client, DefaultRootWindow(display_), 0, 0);
  hide();
}
