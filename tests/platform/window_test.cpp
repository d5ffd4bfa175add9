// Windows, device contexts and paint requests on the headless backend.
#include <algorithm>
#include <vector>

#include "headless_fixture.h"

namespace {

using platform::HeadlessBackend;

class SizeWatcher : public CWnd {
 public:
  std::vector<CSize> sizes;
  afx_msg void OnSize(UINT, int cx, int cy) { sizes.push_back(CSize(cx, cy)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SizeWatcher, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

// A view that records each OnDraw and, on its first one, pumps the queue as a
// long drawing does, dispatching a paint request that arrives meanwhile.
class PumpingView : public CView {
 public:
  std::vector<int> draws;  // depth at which each OnDraw ran, in order of completion
  int depth = 0;
  bool request_repaint = false;
  void OnDraw(CDC* pDC) override {
    ++depth;
    pDC->SetPixel(depth, 0, RGB(0, 0, 255));
    if (request_repaint) {
      request_repaint = false;
      Invalidate();
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    draws.push_back(depth);
    --depth;
  }
  void PostNcDestroy() override {}  // lives on the test's stack
};

// A view whose every drawing asks for one more paint (while it has requests
// left) and then pumps the queue a few times, as a pass pumps per pixel.
class SelfRepaintingView : public CView {
 public:
  int requests_left = 0;
  int draws = 0;
  int depth = 0;
  int deepest = 0;
  void OnDraw(CDC* pDC) override {
    (void)pDC;
    ++draws;
    deepest = std::max(deepest, ++depth);
    if (requests_left > 0) {
      --requests_left;
      Invalidate(FALSE);
    }
    for (int pixel = 0; pixel < 3; ++pixel) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    --depth;
  }
  void PostNcDestroy() override {}
};

using WindowTest = HeadlessTest;

TEST_F(WindowTest, ClientAndWindowRectanglesFollowTheFrameAndChildGeometry) {
  SizeWatcher frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, 0));
  SizeWatcher child;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_BORDER, CRect(5, 6, 105, 56), &frame, 1));

  CRect fw, fc, cw, cc;
  frame.GetWindowRect(&fw);
  frame.GetClientRect(&fc);
  child.GetWindowRect(&cw);
  child.GetClientRect(&cc);
  const int b = HeadlessBackend::kFrameBorder;
  const int top = b + HeadlessBackend::kCaptionHeight;
  EXPECT_EQ(fw, CRect(10, 20, 310, 220));
  EXPECT_EQ(fc, CRect(0, 0, 300 - 2 * b, 200 - top - b));
  EXPECT_EQ(cw, CRect(10 + b + 5, 20 + top + 6, 10 + b + 105, 20 + top + 56));
  EXPECT_EQ(cc, CRect(0, 0, 98, 48));  // one-pixel border on each side
  EXPECT_EQ(child.GetParent(), &frame);

  // Resizing changes the surface and tells the window; a pure move does not.
  child.sizes.clear();
  ASSERT_TRUE(child.SetWindowPos(nullptr, 0, 0, 202, 52, SWP_NOZORDER));
  ASSERT_TRUE(child.SetWindowPos(nullptr, 7, 7, 0, 0, SWP_NOSIZE));
  EXPECT_EQ(child.sizes, (std::vector<CSize>{CSize(200, 50)}));
  EXPECT_EQ(backend_.surface(child.m_hWnd)->width(), 200);
  EXPECT_EQ(backend_.surface(child.m_hWnd)->height(), 50);
}

TEST_F(WindowTest, PixelsAreKeptPerWindowAndOutsidePointsAreRefused) {
  SizeWatcher frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0));
  CRect client;
  frame.GetClientRect(&client);
  {
    CClientDC dc(&frame);
    EXPECT_EQ(WindowFromDC(dc), frame.m_hWnd);
    EXPECT_EQ(dc.GetWindow(), &frame);
    EXPECT_EQ(dc.SetPixel(3, 4, 0x00123456u), 0x00123456u);
    EXPECT_EQ(dc.SetPixel(client.right, 0, 0), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(-1, 0, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(0, client.bottom), CLR_INVALID);
    EXPECT_TRUE(dc.TextOut(1, 2, CString("hello")));
  }
  EXPECT_EQ(backend_.surface(frame.m_hWnd)->get(3, 4), 0x00123456u);
  EXPECT_EQ(backend_.surface(frame.m_hWnd)->get(4, 4), RGB(255, 255, 255));
  ASSERT_EQ(backend_.texts(frame.m_hWnd).size(), 1u);
  EXPECT_EQ(backend_.texts(frame.m_hWnd)[0].text, "hello");
  EXPECT_GE(backend_.progress_count(frame.m_hWnd), 1) << "releasing a context shows the drawing";

  // A context that outlives its window draws nothing and does not crash.
  HDC orphan = GetDC(frame.m_hWnd);
  frame.DestroyWindow();
  EXPECT_EQ(WindowFromDC(orphan), nullptr);
  EXPECT_EQ(SetPixel(orphan, 0, 0, 0), CLR_INVALID);
  ReleaseDC(nullptr, orphan);
}

TEST_F(WindowTest, PaintRequestsAreQueuedOnceAndAnsweredByThePaint) {
  PumpingView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0));
  backend_.clear_queue();
  view.Invalidate();
  view.Invalidate();
  EXPECT_EQ(backend_.queued_messages(), 1u);
  view.UpdateWindow();
  EXPECT_EQ(backend_.queued_messages(), 0u);
  EXPECT_EQ(view.draws, (std::vector<int>{1}));
}

TEST_F(WindowTest, APaintDispatchedDuringADrawingRunsACompleteNestedDrawing) {
  PumpingView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0));
  backend_.clear_queue();
  view.request_repaint = true;
  view.SendMessage(WM_PAINT);
  // The nested drawing (depth 2) finished before the outer one (depth 1).
  EXPECT_EQ(view.draws, (std::vector<int>{2, 1}));
  EXPECT_EQ(backend_.surface(view.m_hWnd)->get(2, 0), RGB(0, 0, 255));
}

// However many paints each drawing asks for, nesting stops at the limit: the
// request made at the deepest level waits until that drawing ends, then runs
// from the pump one level up. None is lost.
TEST_F(WindowTest, NestedPaintsStopAtTheLimitAndTheWaitingRequestRunsAfterTheInnermost) {
  SelfRepaintingView view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0));
  backend_.clear_queue();
  view.requests_left = 3 * platform::kMaxNestedPaints;
  view.SendMessage(WM_PAINT);
  pump_all();
  EXPECT_EQ(view.deepest, platform::kMaxNestedPaints);
  EXPECT_EQ(view.draws, 3 * platform::kMaxNestedPaints + 1);
  EXPECT_EQ(backend_.queued_messages(), 0u);
}

// An erasing request clears the old picture before the paint draws; a plain
// one leaves it, and the erase waits for the paint that answers it.
TEST_F(WindowTest, ErasingPaintRequestsClearTheSurfaceFirst) {
  struct Case {
    BOOL erase;
    COLORREF old_pixel_after;
  };
  for (const Case& c : {Case{FALSE, RGB(0, 0, 255)}, Case{TRUE, RGB(255, 255, 255)}}) {
    SCOPED_TRACE(c.erase ? "erasing" : "plain");
    PumpingView view;
    ASSERT_TRUE(view.CreateEx(0, nullptr, "view", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, 0));
    backend_.clear_queue();
    view.SendMessage(WM_PAINT);  // paints (1, 0)
    CClientDC dc(&view);
    dc.SetPixel(5, 5, RGB(0, 0, 255));
    view.Invalidate(c.erase);
    view.Invalidate(FALSE);  // coalesces, and keeps the erase asked for
    EXPECT_EQ(backend_.surface(view.m_hWnd)->get(5, 5), RGB(0, 0, 255)) << "erased before the paint";
    view.UpdateWindow();
    EXPECT_EQ(backend_.surface(view.m_hWnd)->get(5, 5), c.old_pixel_after);
    EXPECT_EQ(backend_.surface(view.m_hWnd)->get(1, 0), RGB(0, 0, 255)) << "the paint's own pixel";
    EXPECT_EQ(backend_.erase_count(view.m_hWnd), c.erase ? 1 : 0);
    view.DestroyWindow();
  }
}

TEST_F(WindowTest, MessageBoxesAreRecordedAndAnswered) {
  platform::set_application_title("Title");
  EXPECT_EQ(AfxMessageBox("first"), IDOK);
  EXPECT_EQ(AfxMessageBox("question", MB_YESNO), IDYES);
  backend_.set_box_handler([](const HeadlessBackend::RecordedBox& box) {
    return box.text == "cancel me" ? IDCANCEL : IDOK;
  });
  EXPECT_EQ(AfxMessageBox("cancel me", MB_OKCANCEL), IDCANCEL);
  ASSERT_EQ(backend_.message_boxes().size(), 3u);
  EXPECT_EQ(backend_.message_boxes()[0].text, "first");
  EXPECT_EQ(backend_.message_boxes()[0].caption, "Title");
  EXPECT_EQ(backend_.message_boxes()[2].type, MB_OKCANCEL);
  platform::set_application_title("");
}

TEST_F(WindowTest, QueueFiltersByWindowAndNumberAndKeepsOrder) {
  SizeWatcher a, b;
  ASSERT_TRUE(a.CreateEx(0, nullptr, "a", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, 0));
  ASSERT_TRUE(b.CreateEx(0, nullptr, "b", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, 0));
  backend_.clear_queue();
  PostMessage(a.m_hWnd, WM_USER + 1, 1, 0);
  PostMessage(b.m_hWnd, WM_USER + 2, 2, 0);
  PostMessage(a.m_hWnd, WM_USER + 3, 3, 0);
  EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(&backend_), WM_USER, 0, 0)) << "dead handle";

  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, b.m_hWnd, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  std::vector<WPARAM> rest;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) rest.push_back(msg.wParam);
  EXPECT_EQ(rest, (std::vector<WPARAM>{1, 2}));
}

}  // namespace
