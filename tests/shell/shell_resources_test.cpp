// What the viewer's resources become on screen: the menu bar with its texts,
// ids and states, the keyboard shortcuts, the toolbar, the status bar with its
// live key indicators, and the about box.
#include <chrono>
#include <thread>

#include <wx/accel.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "shell_fixture.h"

namespace {

using platform::wx::command_of;
using platform::wx::wx_id_of;

// One menu entry: id 0 is a separator.
struct MenuEntry {
  // Compared with what command_of gives for the item's wxWidgets id, so the table holds the
  // program's own command numbers and not wxWidgets ids.
  UINT id;
  // The whole label: the & mnemonic, and after a tab the shortcut text, both of which GetItemLabel
  // keeps.
  const char* text;
  bool enabled;
};

// A top-level menu; its text keeps the & because GetMenuLabel returns the label with its mnemonic.
struct Popup {
  const char* text;
  std::vector<MenuEntry> entries;
};

// Order counts: menus and entries are matched by position, separators included, so a new menu item
// needs its row at the same place here.
const std::vector<Popup> kMenu = {
    {"文件(&F)",
     {{57600, "新建(&N)\tCtrl+N", true},
      {57601, "打开(&O)...\tCtrl+O", true},
      {57603, "保存(&S)\tCtrl+S", true},
      {57604, "另存为(&A)...", true},
      {0, "", false},
      {57607, "打印(&P)...\tCtrl+P", true},
      {57609, "打印预览(&V)", true},
      {57606, "打印设置(&R)...", true},
      {0, "", false},
      {57616, "最近文件", false},
      {0, "", false},
      {57665, "退出(&X)", true}}},
    {"编辑(&E)",
     {{57643, "撤消(&U)\tCtrl+Z", false},
      {0, "", false},
      {57635, "剪切(&T)\tCtrl+X", false},
      {57634, "复制(&C)\tCtrl+C", false},
      {57637, "粘贴(&P)\tCtrl+V", false}}},
    {"查看(&V)", {{59392, "工具栏(&T)", true}, {59393, "状态栏(&S)", true}}},
    {"帮助(&H)", {{57664, "关于 Quorvane(&A)...", true}}},
};

// The std::string copies the bytes while the temporary buffer of utf8_str is still alive;
// comparisons with the literals are then byte for byte.
std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace

TEST_F(ShellTest, MenuBarHasTheMenuTextsIdsAndStates) {
  ASSERT_TRUE(start());
  wxMenuBar* bar = wx_frame()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // Fatal on a mismatch, because the loop uses one index for both the bar and the table.
  ASSERT_EQ(bar->GetMenuCount(), kMenu.size());
  for (std::size_t m = 0; m < kMenu.size(); ++m) {
    SCOPED_TRACE(kMenu[m].text);
    EXPECT_EQ(utf8(bar->GetMenuLabel(m)), kMenu[m].text);
    wxMenu* menu = bar->GetMenu(m);
    // Runs the update handlers now, as opening the menu would; without it the enabled states read
    // below could be out of date.
    menu->UpdateUI(wx_frame());
    const wxMenuItemList& items = menu->GetMenuItems();
    // Guards the entries[i++] below from running past the end of the expected list.
    ASSERT_EQ(items.size(), kMenu[m].entries.size());
    std::size_t i = 0;
    for (const wxMenuItem* item : items) {
      // The index advances before the separator test, so a separator uses up its row as well and
      // later rows stay aligned.
      const MenuEntry& want = kMenu[m].entries[i++];
      SCOPED_TRACE(want.text);
      if (want.id == 0) {
        EXPECT_TRUE(item->IsSeparator());
        continue;
      }
      EXPECT_EQ(command_of(item->GetId()), want.id);
      EXPECT_EQ(utf8(item->GetItemLabel()), want.text);
      EXPECT_EQ(item->IsEnabled(), want.enabled);
    }
  }
  // The bar toggles are checked while their bars are shown.
  EXPECT_TRUE(bar->FindItem(wx_id_of(ID_VIEW_TOOLBAR))->IsChecked());
  EXPECT_TRUE(bar->FindItem(wx_id_of(ID_VIEW_STATUS_BAR))->IsChecked());
}

// Asks the frame's accelerator table what each key event maps to. No event is sent, so no command
// runs and the rows can't affect each other.
TEST_F(ShellTest, ShortcutsSendTheirCommands) {
  struct Shortcut {
    const char* name;
    int key;
    bool ctrl, shift, alt;
    int command;  // -1: no command
  };
  // Some commands have two shortcuts: Ctrl+Z and Alt+Backspace both give 57643. The last two rows
  // must find nothing; plain N shows that the Ctrl of Ctrl+N is really required.
  const Shortcut shortcuts[] = {
      {"Ctrl+N", 'N', true, false, false, 57600},
      {"Ctrl+O", 'O', true, false, false, 57601},
      {"Ctrl+S", 'S', true, false, false, 57603},
      {"Ctrl+P", 'P', true, false, false, 57607},
      {"Ctrl+Z", 'Z', true, false, false, 57643},
      {"Ctrl+X", 'X', true, false, false, 57635},
      {"Ctrl+C", 'C', true, false, false, 57634},
      {"Ctrl+V", 'V', true, false, false, 57637},
      {"Alt+Backspace", WXK_BACK, false, false, true, 57643},
      {"Shift+Delete", WXK_DELETE, false, true, false, 57635},
      {"Ctrl+Insert", WXK_INSERT, true, false, false, 57634},
      {"Shift+Insert", WXK_INSERT, false, true, false, 57637},
      {"F6", WXK_F6, false, false, false, 57680},
      {"Shift+F6", WXK_F6, false, true, false, 57681},
      {"Ctrl+Q", 'Q', true, false, false, -1},
      {"N", 'N', false, false, false, -1},
  };
  ASSERT_TRUE(start());
  const wxAcceleratorTable* table = wx_frame()->GetAcceleratorTable();
  ASSERT_NE(table, nullptr);
  for (const Shortcut& s : shortcuts) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = s.key;
    key.SetControlDown(s.ctrl);
    key.SetShiftDown(s.shift);
    key.SetAltDown(s.alt);
    const int id = table->GetCommand(key);
    // -1 is the table's answer for no match, so it is kept apart and not passed through command_of
    // as if it were an id.
    EXPECT_EQ(id == -1 ? -1 : static_cast<int>(command_of(id)), s.command) << s.name;
  }
}

TEST_F(ShellTest, ToolbarHasTheButtonsWithTipsAndPrompts) {
  struct Button {
    UINT id;  // 0: separator
    // The short help, shown as the tooltip; the prompt below is the long help, which wxWidgets
    // shows in the status bar.
    const char* tip;
    const char* prompt;
    bool enabled;
  };
  const Button buttons[] = {
      {57600, "新建", "建立新文档", true},
      {57601, "打开", "打开一个现有文档", true},
      {57603, "保存", "保存活动文档", true},
      {0, "", "", false},
      {57635, "剪切", "剪切被选对象并将其置于剪贴板上", false},
      {57634, "复制", "复制被选对象并将其置于剪贴板上", false},
      {57637, "粘贴", "插入剪贴板内容", false},
      {0, "", "", false},
      {57607, "打印", "打印活动文档", true},
      {0, "", "", false},
      {57664, "关于", "显示程序信息，版本号和版权", true},
  };
  ASSERT_TRUE(start());
  wxToolBar* bar = wx_frame()->GetToolBar();
  ASSERT_NE(bar, nullptr);
  // Brings the enabled states of the tools up to date before they are read, as UpdateUI does for a
  // menu.
  bar->UpdateWindowUI();
  EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(16, 15));
  // The count includes separators: eight buttons and three separators make 11. Equal counts also
  // keep buttons[pos] in range.
  ASSERT_EQ(bar->GetToolsCount(), sizeof buttons / sizeof buttons[0]);
  for (int pos = 0; pos < static_cast<int>(bar->GetToolsCount()); ++pos) {
    const Button& want = buttons[pos];
    const wxToolBarToolBase* tool = bar->GetToolByPos(pos);
    SCOPED_TRACE(pos);
    if (want.id == 0) {
      EXPECT_TRUE(tool->IsSeparator());
      continue;
    }
    EXPECT_EQ(command_of(tool->GetId()), want.id);
    EXPECT_EQ(utf8(tool->GetShortHelp()), want.tip);
    EXPECT_EQ(utf8(tool->GetLongHelp()), want.prompt);
    EXPECT_EQ(tool->IsEnabled(), want.enabled);
  }
}

// Checks the bar from both sides: the texts in the wxWidgets window, and the pane ids in the
// frame's CStatusBar, where pane 0 has id 0 and panes 1 to 3 are the key indicators.
TEST_F(ShellTest, StatusBarShowsReadyAndBlankKeyIndicators) {
  ASSERT_TRUE(start());
  wxStatusBar* bar = wx_frame()->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->GetFieldsCount(), 4);
  EXPECT_EQ(utf8(bar->GetStatusText(0)), "就绪");
  CStatusBar& panes = frame()->m_statusBar;
  ASSERT_EQ(panes.GetCount(), 4);
  EXPECT_EQ(panes.GetItemID(0), 0u);
  EXPECT_EQ(panes.GetItemID(1), 59137u);
  EXPECT_EQ(panes.GetItemID(2), 59138u);
  EXPECT_EQ(panes.GetItemID(3), 59139u);
  // The server starts with every lock key off.
  for (int pane = 1; pane < 4; ++pane) EXPECT_EQ(utf8(bar->GetStatusText(pane)), "") << pane;
}

// Pressing a lock key shows its indicator within a moment, and pressing it
// again blanks it; the bar looks at the keyboard by itself. (Xvfb's keymap
// gives Scroll Lock no light to toggle, so only Caps and Num Lock are pressed.)
class KeyIndicatorTest : public ShellTest,
                         public ::testing::WithParamInterface<std::tuple<int, int, const char*>> {
 protected:
  // Waits up to two seconds for the pane to show text.
  bool pane_shows(int pane, const std::string& text) {
    // Each settle sleeps 30 times 5 ms, so a try takes at least 150 ms and all 20 at least 3 s; a
    // match ends the wait early.
    for (int i = 0; i < 20; ++i) {
      settle();
      if (utf8(wx_frame()->GetStatusBar()->GetStatusText(pane)) == text) return true;
    }
    return false;
  }
};

// The second press also turns the lock off again, which matters because the display's keyboard
// state outlives the test and the status bar test expects blank indicators. The check after the
// first press is non-fatal, so a wrong text there doesn't skip the second press.
TEST_P(KeyIndicatorTest, IndicatorFollowsItsLockKey) {
  const int key = std::get<0>(GetParam());
  const int pane = std::get<1>(GetParam());
  const std::string text = std::get<2>(GetParam());
  ASSERT_TRUE(start());
  wxUIActionSimulator keyboard;
  ASSERT_TRUE(keyboard.Char(key));
  EXPECT_TRUE(pane_shows(pane, text));
  ASSERT_TRUE(keyboard.Char(key));
  EXPECT_TRUE(pane_shows(pane, ""));
}

// Each tuple is the key to press, the status bar pane that follows it and the text shown while the
// lock is on.
INSTANTIATE_TEST_SUITE_P(LockKeys, KeyIndicatorTest,
                         ::testing::Values(std::make_tuple(WXK_CAPITAL, 1, "大写"),
                                           std::make_tuple(WXK_NUMLOCK, 2, "数字")),
                         [](const ::testing::TestParamInfo<KeyIndicatorTest::ParamType>& p) {
                           // Test names may hold only ASCII letters, digits and underscores, so
                           // the name comes from the key and not from the pane's text.
                           return std::string(std::get<0>(p.param) == WXK_CAPITAL ? "CapsLock"
                                                                                  : "NumLock");
                         });

// The dialog is already closed when the command returns; the checks read the copy that the
// fixture's dialog answerer put in dialogs_ before answering OK.
TEST_F(ShellTest, AboutBoxShowsVersionAndOk) {
  ASSERT_TRUE(start());
  command(ID_APP_ABOUT);
  ASSERT_EQ(dialogs_.size(), 1u);
  const SeenDialog& about = dialogs_[0];
  EXPECT_EQ(about.caption, "关于 Quorvane");
  // Fatal, since the controls are indexed below. They stand in the order of the dialog's child
  // windows: icon, two texts, button.
  ASSERT_EQ(about.controls.size(), 4u);
  EXPECT_EQ(about.controls[0].kind, "icon");
  EXPECT_EQ(about.controls[1].kind, "text");
  EXPECT_EQ(about.controls[1].label, "Quorvane 1.0 版");
  EXPECT_EQ(about.controls[2].kind, "text");
  // Only has to be present; its wording is left open.
  EXPECT_FALSE(about.controls[2].label.empty());
  EXPECT_EQ(about.controls[3].kind, "button");
  EXPECT_EQ(about.controls[3].label, "确定");
  // Recorded straight from the wxWidgets control, so it is compared with wxID_OK without
  // command_of.
  EXPECT_EQ(about.controls[3].id, wxID_OK);
  EXPECT_TRUE(about.controls[3].is_default);
}
