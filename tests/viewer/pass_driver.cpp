// Runs whole draw passes of the view on the headless backend, in the current
// working directory, and saves the image as PNG:
//
//   viewer_pass_driver WIDTH HEIGHT OUT.png [PASSES]
//
// Standard output carries the decimal allocation trace, as in the program;
// the wall time of each pass goes to standard error.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Quorvaneview.h"
#include "headless_backend.h"
#include "output_probe.h"

int main(int argc, char** argv) {
  decide_trace_from_stdout();
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT OUT.png [PASSES]\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]);
  const int h = std::atoi(argv[2]);
  const int passes = argc > 4 ? std::atoi(argv[4]) : 1;

  platform::HeadlessBackend backend;
  platform::set_backend(&backend);
  CWnd frame;
  if (!frame.CreateEx(0, nullptr, "Quorvane", WS_OVERLAPPEDWINDOW, 0, 0, w + 40, h + 80, nullptr,
                      0)) {
    return 1;
  }
  auto* view = static_cast<CView*>(RUNTIME_CLASS(CQuorvaneView)->CreateObject());
  if (!view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, w, h), &frame, 0)) return 1;
  backend.clear_queue();

  for (int n = 0; n < passes; ++n) {
    const auto start = std::chrono::steady_clock::now();
    view->SendMessage(WM_PAINT);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "pass %d at %d x %d: %.3f s\n", n + 1, w, h, took.count());
  }
  const bool saved = backend.save_png(view->m_hWnd, argv[3]);
  std::fprintf(stderr, "message boxes: %zu\n", backend.message_boxes().size());
  for (const auto& box : backend.message_boxes()) std::fprintf(stderr, "  %s\n", box.text.c_str());
  frame.DestroyWindow();
  platform::set_backend(nullptr);
  return saved ? 0 : 1;
}
