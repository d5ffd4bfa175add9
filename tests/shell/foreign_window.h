#pragma once
// A plain window of another X client: to the server (and to the program under
// test) it belongs to another program. Kept apart from the tests because
// Xlib's macros clash with GoogleTest's names.
struct _XDisplay;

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

 private:
  _XDisplay* display_;
  unsigned long window_ = 0;
};
