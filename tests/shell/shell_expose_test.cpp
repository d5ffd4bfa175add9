// Paints that the window system asks for: another program's window
// uncovering a view, on the wxWidgets backend, queues one paint request in
// the layer's queue, and the pass runs from there; a new one when no pass
// runs, a complete nested one when a pass runs, after which the outer pass
// goes on. What the program's own popups and boxes covered is restored from
// the surface, and the backend's own refreshes never ask for a pass. A message
// box's own loop still handles the queued paint request.
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foreign_window.h"
#include "shell_fixture.h"
#include "wx_expose.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Handles wxWidgets' events (none of the layer's messages) until done()
// holds, for `steps` times 5 ms at most.
void dispatch_until(const std::function<bool()>& done, int steps = 200) {
  wxGUIEventLoop own;
  std::unique_ptr<wxEventLoopActivator> active;
  if (!wxEventLoopBase::GetActive()) active = std::make_unique<wxEventLoopActivator>(&own);
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  for (int step = 0; step < steps && !done(); ++step) {
    while (loop->Pending()) loop->Dispatch();
    wxMilliSleep(5);
  }
}

// A window over part of another window's screen rectangle, shown until the
// server has drawn it, then taken away until the window under it has been
// painted again, `times` times in a row. Each time the server exposes what
// lay under the cover. With `foreign` the cover belongs to another X client
// (another program); otherwise it is one of this program's own popups, which
// restores what it covered from the surface.
void cover_and_uncover(wxWindow* under, int times, bool foreign = true) {
  const wxRect area = under->GetScreenRect();
  int under_paints = 0;
  auto count = [&under_paints](wxPaintEvent& event) {
    ++under_paints;
    event.Skip();
  };
  under->Bind(wxEVT_PAINT, count);
  ForeignWindow other;
  if (foreign) {
    ASSERT_TRUE(other.connected()) << "cannot open a second connection to the display";
  }
  for (int n = 0; n < times; ++n) {
    const int before = under_paints;
    if (foreign) {
      other.show(area.x + 10, area.y + 10, area.width / 2, area.height / 2);
      dispatch_until([] { return false; }, 100);
      other.hide();
    } else {
      auto* cover = new wxPopupWindow(wxGetTopLevelParent(under), wxBORDER_NONE);
      bool painted = false;
      cover->Bind(wxEVT_PAINT, [cover, &painted](wxPaintEvent&) {
        wxPaintDC dc(cover);
        painted = true;
      });
      cover->SetSize(area.x + 10, area.y + 10, area.width / 2, area.height / 2);
      cover->Show();
      dispatch_until([&painted] { return painted; });
      EXPECT_TRUE(painted) << "the covering window did not appear";
      cover->Hide();
      cover->Destroy();
    }
    dispatch_until([&] { return under_paints > before; });
    EXPECT_GT(under_paints, before) << "uncovering did not expose the window";
  }
  under->Unbind(wxEVT_PAINT, count);
}

// Answers the message box with this caption with the Return key, as a user
// at the keyboard does, once ready() holds (or after five seconds), polling
// from the box's own loop.
class BoxCloser : public wxTimer {
 public:
  BoxCloser(std::string caption, std::function<bool()> ready)
      : caption_(std::move(caption)), ready_(std::move(ready)) {}

  void Notify() override {
    if (!ready_() && ++polls_ < 100) return;
    Stop();
    const std::string keys = "xdotool search --name '^" + caption_ +
                             "$' windowfocus --sync key Return >/dev/null 2>&1";
    pressed = std::system(keys.c_str()) == 0;
  }

  bool pressed = false;

 private:
  std::string caption_;
  std::function<bool()> ready_;
  int polls_ = 0;
};

// A view whose pass walks a small client area the way the viewer's pass does
// (one pumped message per pixel, pixels through a client device context) and
// records where each pass starts and ends, with its depth and how many
// columns it walked. A hook runs once, at a chosen column of the outermost
// pass.
class PassRecordingView : public CView {
 public:
  static constexpr int kColumns = 60;
  static constexpr int kRows = 20;

  std::vector<std::string> events;
  int hook_column = -1;
  std::function<void()> hook;

  void OnDraw(CDC* pDC) override {
    (void)pDC;
    const int depth = ++depth_;
    events.push_back("begin " + std::to_string(depth));
    CClientDC dc(this);
    int columns = 0;
    for (int i = 0; i < kColumns; ++i, ++columns) {
      if (depth == 1 && i == hook_column && hook) hook();
      for (int j = 0; j < kRows; ++j) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
        ::SetPixel(dc.m_hDC, i, j, RGB(0, 0, 255));
        wxMicroSleep(400);
      }
    }
    events.push_back("end " + std::to_string(depth) + " after " + std::to_string(columns));
    --depth_;
  }

 private:
  int depth_ = 0;
};

}  // namespace

class ExposeTest : public ShellTest {
 protected:
  void TearDown() override {
    if (plain_frame_.m_hWnd) plain_frame_.DestroyWindow();
    settle();
    if (plain_) {
      platform::set_backend(nullptr);
      backend_.reset();
    }
    ShellTest::TearDown();
  }

  // A plain top-level window with a recording view in it, shown and settled,
  // on a backend of its own that lets every message in.
  PassRecordingView* start_recording_view() {
    plain_ = true;
    backend_ = std::make_unique<platform::wx::WxBackend>();
    platform::set_backend(backend_.get());
    EXPECT_TRUE(plain_frame_.CreateEx(0, nullptr, "Expose", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                      nullptr, 0));
    auto* view = new PassRecordingView;
    EXPECT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 200, 100), &plain_frame_, 0));
    plain_frame_.ShowWindow(SW_SHOW);
    settle();
    view->events.clear();
    return view;
  }

  wxWindow* wx_of(CWnd* wnd) const { return backend_->wx_window(wnd->m_hWnd); }

  // The viewer at a client size its pass refuses (the status bar hidden), its
  // paints let through: each pass is short, and its two boxes show it ran.
  bool start_with_short_passes() {
    if (!start()) return false;
    allow_paints_ = true;
    command(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(box_texts().size(), 2u) << "the pass after hiding the bar";
    EXPECT_EQ(read_file("draw_coordinates.txt"), "No input file yet\n");
    backend_->clear_message_boxes();
    return box_texts().empty();
  }

  // One of the program's own popups at the screen rectangle, shown until the
  // server has drawn it.
  static wxPopupWindow* show_popup(wxWindow* owner, const wxRect& area) {
    auto* popup = new wxPopupWindow(wxGetTopLevelParent(owner), wxBORDER_NONE);
    auto painted = std::make_shared<bool>(false);
    popup->Bind(wxEVT_PAINT, [popup, painted](wxPaintEvent&) {
      wxPaintDC dc(popup);
      *painted = true;
    });
    popup->SetSize(area);
    popup->Show();
    dispatch_until([painted] { return *painted; });
    EXPECT_TRUE(*painted) << "the popup did not appear";
    return popup;
  }

  // Handles events until the view has been painted again (the server
  // exposed it), then lets the layer run what that asked for.
  void settle_after_exposure(int paints_before, const int& paints) {
    dispatch_until([&] { return paints > paints_before; });
    EXPECT_GT(paints, paints_before) << "the view was not exposed";
    settle();
  }

  CWnd plain_frame_;
  bool plain_ = false;
};

// The viewer's own view, at a client size its pass refuses (a bar hidden), so
// that each pass is short: its boxes and its line in draw_coordinates.txt
// show every pass that ran.
TEST_F(ExposeTest, UncoveringTheViewRunsOneMorePass) {
  ASSERT_TRUE(start_with_short_passes());

  settle();
  EXPECT_TRUE(box_texts().empty()) << "showing the surface asks for no pass";

  cover_and_uncover(wx_view(), 1);
  settle();
  CRect client;
  view()->GetClientRect(&client);
  const std::string region = "Client region:origin:(0,0)w:500,h:" + std::to_string(client.Height());
  EXPECT_EQ(box_texts(), (std::vector<std::string>{region, "width and height not supported"}));
  EXPECT_EQ(read_file("draw_coordinates.txt"), "No input file yet\nNo input file yet\n");

  backend_->clear_message_boxes();
  cover_and_uncover(wx_view(), 2, false);
  settle();
  EXPECT_TRUE(box_texts().empty()) << "what the program's own popup covered asks for no pass";
  allow_paints_ = false;
}

TEST_F(ExposeTest, BurstOfExposesDuringAPassRunsOneNestedPassThenTheOuterPassGoesOn) {
  PassRecordingView* view = start_recording_view();
  view->hook_column = 10;
  view->hook = [this, view] { cover_and_uncover(wx_of(view), 3); };

  view->Invalidate();
  settle();
  const std::string all = std::to_string(PassRecordingView::kColumns);
  EXPECT_EQ(view->events, (std::vector<std::string>{"begin 1", "begin 2", "end 2 after " + all,
                                                    "end 1 after " + all}));
  EXPECT_EQ(backend_->queued_messages(), 0u);
}

// A message box shown by a pass runs its own loop, which handles the paint
// request queued meanwhile: the nested pass runs under the box. What the
// box uncovers when it closes is repaired from the surface without a further
// pass, which would show the box again.
TEST_F(ExposeTest, MessageBoxOfAPassLetsTheQueuedPaintRunAndItsCloseAsksForNoPass) {
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs xdotool";
  PassRecordingView* view = start_recording_view();
  auto nested_done = [view] {
    return std::find(view->events.begin(), view->events.end(), "end 2 after 60") !=
           view->events.end();
  };
  BoxCloser closer("Expose box", nested_done);
  view->hook_column = 10;
  view->hook = [this, view, &closer] {
    view->Invalidate();
    closer.Start(50);
    ::MessageBox(view->m_hWnd, "A box over the view", "Expose box", MB_OK);
    view->events.push_back("box closed");
    // And one of the program's own popups over the view, then gone.
    cover_and_uncover(wx_of(view), 1, false);
  };

  view->Invalidate();
  settle();
  EXPECT_TRUE(closer.pressed) << "the box was not answered";
  EXPECT_EQ(view->events, (std::vector<std::string>{"begin 1", "begin 2", "end 2 after 60",
                                                    "box closed", "end 1 after 60"}));
  EXPECT_EQ(backend_->queued_messages(), 0u);
}

// A popup over the view and over another of the program's windows (a popup
// too): its
// unmapping exposes both, one after the other, and both are repairs.
TEST_F(ExposeTest, WhatAnOwnPopupCoveredInTwoWindowsIsRepairedInBoth) {
  ASSERT_TRUE(start_with_short_passes());
  const wxRect view_area = wx_view()->GetScreenRect();
  wxPopupWindow* other =
      show_popup(wx_view(), wxRect(view_area.GetPosition() + wxPoint(40, 20), wxSize(120, 80)));
  settle();
  int view_paints = 0;
  wx_view()->Bind(wxEVT_PAINT, [&view_paints](wxPaintEvent& event) {
    ++view_paints;
    event.Skip();
  });
  wxPopupWindow* popup = show_popup(wx_view(), wxRect(view_area.GetPosition() + wxPoint(20, 10),
                                                      wxSize(200, 120)));
  const int before = view_paints;
  popup->Hide();
  popup->Destroy();
  settle_after_exposure(before, view_paints);
  EXPECT_TRUE(box_texts().empty()) << "what the program's own popup covered asks for no pass";
  other->Destroy();
  allow_paints_ = false;
}

// A window manager that takes a frame away late: the program's window in a
// frame (here another client's window acting as one) is unmapped, and only
// seconds later does the frame go and the server expose the view under it.
// That exposure is still the window's repair, however late it comes.
TEST_F(ExposeTest, AFrameTakenAwayLateIsStillARepair) {
  ASSERT_TRUE(start_with_short_passes());
  ForeignWindow manager;
  ASSERT_TRUE(manager.connected()) << "cannot open a second connection to the display";
  int view_paints = 0;
  wx_view()->Bind(wxEVT_PAINT, [&view_paints](wxPaintEvent& event) {
    ++view_paints;
    event.Skip();
  });
  const wxRect view_area = wx_view()->GetScreenRect();
  const wxRect popup_area(view_area.GetPosition() + wxPoint(30, 30), wxSize(150, 90));
  wxPopupWindow* popup = show_popup(wx_view(), popup_area);
  const unsigned long client = x_window_of(platform::wx::top_level_handle(popup));
  manager.frame(client, popup_area.x - 4, popup_area.y - 20, popup_area.width + 8,
                popup_area.height + 24, 4, 20);
  dispatch_until([] { return false; }, 100);
  popup->Hide();
  // Longer than any repair window timed from the unmapping could last.
  dispatch_until([] { return false; }, 1400);
  const int before = view_paints;
  manager.release(client);
  settle_after_exposure(before, view_paints);
  EXPECT_TRUE(box_texts().empty()) << "the late frame's exposure asked for a pass";
  popup->Destroy();
  settle();

  // Another program's window over the view still asks for one.
  cover_and_uncover(wx_view(), 1);
  settle();
  EXPECT_EQ(box_texts().size(), 2u) << "another program's window uncovered the view";
  allow_paints_ = false;
}
