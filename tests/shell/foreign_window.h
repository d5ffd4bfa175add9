#pragma once
// A plain window of another X client: to the server (and to the program under
// test) it belongs to another program. Kept apart from the tests because
// Xlib's macros clash with GoogleTest's names.
struct _XDisplay;

// The X window of a GdkWindow (as platform::wx::top_level_handle gives it).
unsigned long x_window_of(const void* gdk_window);

class ForeignWindow {
 public:
  ForeignWindow();
  ~ForeignWindow();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;

  // False when no second connection to the display could be opened.
  bool connected() const { return display_ != nullptr; }
  // Maps a black override-redirect window at the screen rectangle, on top,
  // and waits until the server has done so.
  void show(int x, int y, int width, int height);
  // Destroys it; the server exposes what it covered.
  void hide();
  // Acts as a window manager's frame around X window `client` (another
  // client's top-level window, mapped in it at (left, top)): shows the frame
  // at the screen rectangle with the client in it.
  void frame(unsigned long client, int x, int y, int width, int height, int left, int top);
  // Gives the framed client back to the root window, as a window manager
  // does when the client withdraws, and destroys the frame.
  void release(unsigned long client);

 private:
  _XDisplay* display_;
  unsigned long window_ = 0;
};
