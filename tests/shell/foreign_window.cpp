#include "foreign_window.h"

#include <X11/Xlib.h>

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
