// Runs Quorvane as `Quorvane --headless` does (start-up, then the messages the
// start-up queued, the first paint among them) on the in-memory backend, and
// closes the main window, as a user would, once the pass has painted a given
// number of pixels. The pass then meets WM_QUIT and ends the process with
// status 0. Every painted pixel and every message box goes to standard error as
// one line, so that two runs can be compared.
//   quorvane_cut_pass <pixels> [narrower]
// With "narrower" the frame is made one pixel narrower after the start-up, so
// that the pass meets a client size it does not support, shows its two boxes
// and returns. A run whose pass ends before that many pixels shuts down
// normally, writes "pass complete" last and returns 0 as well.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Quorvane.h"
#include "headless_backend.h"
#include "output_probe.h"
#include "standard_descriptors.h"

namespace {

// The headless backend, reporting each pixel and closing the main window after
// the limit-th one.
class cutting_backend : public platform::HeadlessBackend {
 public:
  explicit cutting_backend(long limit) : limit_(limit) {}

  COLORREF set_pixel(HDC hdc, int x, int y, COLORREF colour) override {
    std::fprintf(stderr, "pixel %d %d %06lx\n", x, y, static_cast<unsigned long>(colour));
    if (++painted_ == limit_) {
      CWnd* main = AfxGetApp()->m_pMainWnd;
      if (main && main->m_hWnd) close_window(main->m_hWnd);
    }
    return HeadlessBackend::set_pixel(hdc, x, y, colour);
  }

 private:
  long limit_;
  long painted_ = 0;
};

// Makes the window one pixel narrower, as a user dragging its edge would.
void shrink_by_one_pixel(HWND hwnd) {
  RECT r{0, 0, 0, 0};
  ::GetWindowRect(hwnd, &r);
  ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left - 1, r.bottom - r.top, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // As the program starts: closed standard descriptors on /dev/null first.
  open_closed_standard_descriptors();
  decide_trace_from_stdout();
  const bool narrower = argc == 3 && std::strcmp(argv[2], "narrower") == 0;
  if (argc != 2 && !narrower) {
    std::fprintf(stderr, "usage: %s <pixels> [narrower]\n", argv[0]);
    return 2;
  }
  cutting_backend backend(std::atol(argv[1]));
  platform::set_backend(&backend);
  backend.set_box_handler([](const platform::HeadlessBackend::RecordedBox& box) {
    std::fprintf(stderr, "box %s\n", box.text.c_str());
    return IDOK;
  });
  char* program_only[] = {argv[0], nullptr};
  AfxWinInit(1, program_only);
  CWinApp* app = AfxGetApp();
  if (app->InitInstance()) {
    if (narrower) shrink_by_one_pixel(app->m_pMainWnd->m_hWnd);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  std::fprintf(stderr, "pass complete\n");
  if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
  app->m_pMainWnd = nullptr;
  app->ExitInstance();
  platform::set_backend(nullptr);
  return 0;
}
