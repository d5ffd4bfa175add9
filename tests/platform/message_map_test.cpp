// Message maps: lookup through the class chain, decoding of the message words,
// command routing, and the default window procedure.
#include <string>
#include <vector>

#include "headless_fixture.h"

namespace {

// A message sent to a DerivedWnd is looked up in its own map first and then in that of BaseWnd,
// which its map names as base. The handlers append to the one calls vector inherited from BaseWnd,
// so comparing it whole checks which handlers ran, with what arguments and in what order. The
// creation and closing tests use the same classes to follow handles, the main window and the
// message queue.
constexpr UINT kCmdBase = 1000;
// Both maps have an entry for this id, so the text recorded tells which class answered.
constexpr UINT kCmdDerived = 1001;
constexpr UINT kCmdRangeFirst = 1100;
// The range includes its last id: 1109 has a handler, 1110 has none.
constexpr UINT kCmdRangeLast = 1109;
constexpr UINT kCustom = WM_USER + 7;

class BaseWnd : public CWnd {
 public:
  std::vector<std::string> calls;
  afx_msg void OnBaseCommand() { calls.push_back("base command"); }
  afx_msg void OnSharedCommand() { calls.push_back("base shared"); }
  afx_msg void OnLButtonDown(UINT flags, CPoint p) {
    calls.push_back("down " + std::to_string(flags) + " " + std::to_string(p.x) + "," +
                    std::to_string(p.y));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
  ON_COMMAND(kCmdBase, &BaseWnd::OnBaseCommand)
  ON_COMMAND(kCmdDerived, &BaseWnd::OnSharedCommand)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
 public:
  int created = 0;
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    ++created;
    // The name is tested for null before a string is built from it; -1 makes the creation fail.
    return cs->lpszName && std::string(cs->lpszName) == "refuse" ? -1 : 0;
  }
  afx_msg void OnDerivedCommand() { calls.push_back("derived shared"); }
  afx_msg void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  // Weighting w by 100 shows a swap of the two words: 4 and 2 give 402, not 204.
  afx_msg LRESULT OnCustom(WPARAM w, LPARAM l) { return static_cast<LRESULT>(w) * 100 + l; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
  ON_WM_CREATE()
  ON_COMMAND(kCmdDerived, &DerivedWnd::OnDerivedCommand)
  ON_COMMAND_RANGE(kCmdRangeFirst, kCmdRangeLast, &DerivedWnd::OnRange)
  ON_MESSAGE(kCustom, &DerivedWnd::OnCustom)
END_MESSAGE_MAP()

using MessageMapTest = HeadlessTest;

TEST_F(MessageMapTest, EntriesAreFoundThroughTheClassChainAndDerivedOnesWin) {
  DerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
  EXPECT_EQ(wnd.created, 1);

  wnd.SendMessage(WM_COMMAND, kCmdBase);
  wnd.SendMessage(WM_COMMAND, kCmdDerived);
  wnd.SendMessage(WM_COMMAND, kCmdRangeFirst + 3);
  wnd.SendMessage(WM_COMMAND, kCmdRangeLast + 1);  // no handler anywhere
  // The y of -3 is packed as the 16-bit value 0xFFFD and must be sign-extended when decoded, or it
  // would arrive as 65533.
  wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, -3));
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"base command", "derived shared", "range 1103",
                                                 "down 1 12,-3"}));
  EXPECT_EQ(wnd.SendMessage(kCustom, 4, 2), 402);
}

TEST_F(MessageMapTest, CommandQueriesReportHandlersWithoutCallingThem) {
  DerivedWnd wnd;
  int handler_info = 0;
  // A non-null handler info turns the call into a query, so calls must still be empty at the end.
  EXPECT_TRUE(wnd.OnCmdMsg(kCmdBase, CN_COMMAND, nullptr, &handler_info));
  EXPECT_TRUE(wnd.OnCmdMsg(kCmdRangeLast, CN_COMMAND, nullptr, &handler_info));
  EXPECT_FALSE(wnd.OnCmdMsg(kCmdRangeLast + 1, CN_COMMAND, nullptr, &handler_info));
  // The id is mapped, but only for CN_COMMAND; the notification code has to match too.
  EXPECT_FALSE(wnd.OnCmdMsg(kCmdBase, CN_UPDATE_COMMAND_UI, nullptr, &handler_info));
  EXPECT_TRUE(wnd.calls.empty());
}

TEST_F(MessageMapTest, MinusOneFromOnCreateFailsCreation) {
  DerivedWnd wnd;
  EXPECT_FALSE(wnd.CreateEx(0, nullptr, "refuse", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
  EXPECT_EQ(wnd.m_hWnd, nullptr);
  EXPECT_EQ(AfxGetMainWnd(), nullptr);
  EXPECT_EQ(backend_.queued_messages(), 0u) << "a failed window is no main window to quit with";
}

TEST_F(MessageMapTest, ClosingTheMainWindowDestroysItAndPostsQuit) {
  BaseWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0));
  BaseWnd* child = new BaseWnd;
  ASSERT_TRUE(child->Create(nullptr, "child", WS_VISIBLE, CRect(0, 0, 50, 50), &frame, 5));
  // Kept in a local because the destruction sets m_hWnd to null.
  HWND child_handle = child->m_hWnd;
  EXPECT_EQ(AfxGetMainWnd(), &frame);
  // Drops what creating the windows queued, so that the next message fetched is WM_CLOSE.
  backend_.clear_queue();

  backend_.close_window(frame.m_hWnd);
  MSG msg;
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_CLOSE);
  DispatchMessage(&msg);

  EXPECT_EQ(frame.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(child_handle));
  EXPECT_EQ(child->m_hWnd, nullptr);
  // GetMessage returns FALSE for WM_QUIT but still fills msg.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  // Destroying the window leaves the C++ object alive, so the test frees it.
  delete child;
}

}  // namespace
