// The resource table of Quorvane, laid out like a resource script.
#include "resources.h"

namespace {

using platform::Accelerator;
using platform::ControlKind;
using platform::MenuItem;
using platform::ResourceTable;

// Has no command id and no text, as the flag alone makes the line. It is copied into the menus
// below, three times under the first heading and once under the second.
const MenuItem separator{0, "", MF_SEPARATOR};

// Fills one local table section by section. The sections are tied together only by command ids:
// ID_FILE_NEW appears as a menu item, as Ctrl+N, as a toolbar button and as a string entry, so
// adding or removing a command means visiting each list. The shortcut after "\t" in a menu text is
// only display text; the key works through the accelerator entry, and the two must be kept in step
// by hand.
ResourceTable build_table() {
  ResourceTable t;
  // The version record further down takes the same constant, so a change of language reaches both
  // places, but the texts themselves have to be changed by hand.
  t.language = QUORVANE_LANGUAGE;

  // Menu 128.
  t.menus.push_back({IDR_MAINFRAME,
                     {{"文件(&F)",
                       {{ID_FILE_NEW, "新建(&N)\tCtrl+N", MF_STRING},
                        {ID_FILE_OPEN, "打开(&O)...\tCtrl+O", MF_STRING},
                        {ID_FILE_SAVE, "保存(&S)\tCtrl+S", MF_STRING},
                        {ID_FILE_SAVE_AS, "另存为(&A)...", MF_STRING},
                        separator,
                        {ID_FILE_PRINT, "打印(&P)...\tCtrl+P", MF_STRING},
                        {ID_FILE_PRINT_PREVIEW, "打印预览(&V)", MF_STRING},
                        {ID_FILE_PRINT_SETUP, "打印设置(&R)...", MF_STRING},
                        separator,
                        {ID_FILE_MRU_FILE1, "最近文件", MF_GRAYED},
                        separator,
                        {ID_APP_EXIT, "退出(&X)", MF_STRING}}},
                      {"编辑(&E)",
                       {{ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z", MF_STRING},
                        separator,
                        {ID_EDIT_CUT, "剪切(&T)\tCtrl+X", MF_STRING},
                        {ID_EDIT_COPY, "复制(&C)\tCtrl+C", MF_STRING},
                        {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V", MF_STRING}}},
                      {"查看(&V)",
                       {{ID_VIEW_TOOLBAR, "工具栏(&T)", MF_STRING},
                        {ID_VIEW_STATUS_BAR, "状态栏(&S)", MF_STRING}}},
                      {"帮助(&H)", {{ID_APP_ABOUT, "关于 Quorvane(&A)...", MF_STRING}}}}});

  // Accelerators 128.
  constexpr BYTE ctrl = FVIRTKEY | FCONTROL;
  // FVIRTKEY makes the key field a virtual-key code instead of a character. Keys such as VK_DELETE
  // need it, and letters must then be upper case: 'N' is the code of the N key, while 'n' (0x6E)
  // would be the numeric keypad's decimal point.
  constexpr BYTE shift = FVIRTKEY | FSHIFT;
  constexpr BYTE alt = FVIRTKEY | FALT;
  // Several commands have two keys: Ctrl+Z and Alt+Backspace both send ID_EDIT_UNDO, and Ctrl+X
  // and Shift+Delete both send ID_EDIT_CUT. The menu texts show only the Ctrl form. The table
  // shares number 128 with the menu and the toolbar without a clash, because each kind of resource
  // has its own list.
  t.accelerators.push_back({IDR_MAINFRAME,
                            {{ctrl, 'N', ID_FILE_NEW},
                             {ctrl, 'O', ID_FILE_OPEN},
                             {ctrl, 'S', ID_FILE_SAVE},
                             {ctrl, 'P', ID_FILE_PRINT},
                             {ctrl, 'Z', ID_EDIT_UNDO},
                             {ctrl, 'X', ID_EDIT_CUT},
                             {ctrl, 'C', ID_EDIT_COPY},
                             {ctrl, 'V', ID_EDIT_PASTE},
                             {alt, VK_BACK, ID_EDIT_UNDO},
                             {shift, VK_DELETE, ID_EDIT_CUT},
                             {ctrl, VK_INSERT, ID_EDIT_COPY},
                             {shift, VK_INSERT, ID_EDIT_PASTE},
                             {FVIRTKEY, VK_F6, ID_NEXT_PANE},
                             {shift, VK_F6, ID_PREV_PANE}}});

  // Toolbar 128, buttons 16 by 15 pixels.
  t.toolbars.push_back({IDR_MAINFRAME,
                        16,
                        15,
                        {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEPARATOR, ID_EDIT_CUT,
                         ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_FILE_PRINT, ID_SEPARATOR,
                         ID_APP_ABOUT}});

  // String table. Text before "\n" is the status-bar prompt, after it the tooltip.
  t.strings = {
      {IDR_MAINFRAME, "Quorvane\n\nQuorva\n\n\nQuorvane.Document\nQuorva Document"},
      {AFX_IDS_APP_TITLE, "Quorvane"},
      {AFX_IDS_IDLEMESSAGE, "就绪"},
      {ID_FILE_NEW, "建立新文档\n新建"},
      {ID_FILE_OPEN, "打开一个现有文档\n打开"},
      {ID_FILE_CLOSE, "关闭活动文档\n关闭"},
      {ID_FILE_SAVE, "保存活动文档\n保存"},
      {ID_FILE_SAVE_AS, "将活动文档以一个新文件名保存\n另存为"},
      {ID_FILE_PAGE_SETUP, "改变打印选项\n页面设置"},
      {ID_FILE_PRINT_SETUP, "改变打印机及打印选项\n打印设置"},
      {ID_FILE_PRINT, "打印活动文档\n打印"},
      {ID_FILE_PRINT_PREVIEW, "显示整页\n打印预览"},
      {ID_EDIT_CLEAR, "删除被选对象\n删除"},
      {ID_EDIT_CLEAR_ALL, "全部删除\n全部删除"},
      {ID_EDIT_COPY, "复制被选对象并将其置于剪贴板上\n复制"},
      {ID_EDIT_CUT, "剪切被选对象并将其置于剪贴板上\n剪切"},
      {ID_EDIT_FIND, "查找指定的正文\n查找"},
      {ID_EDIT_PASTE, "插入剪贴板内容\n粘贴"},
      {ID_EDIT_REPEAT, "重复上一步操作\n重复"},
      {ID_EDIT_REPLACE, "用不同的正文替换指定的正文\n替换"},
      {ID_EDIT_SELECT_ALL, "选择整个文档\n选择全部"},
      {ID_EDIT_UNDO, "撤消最后一步操作\n撤消"},
      {ID_EDIT_REDO, "重新执行先前已撤消的操作\n重新执行"},
      {ID_WINDOW_SPLIT, "将活动的窗口分隔成窗格\n分隔"},
      {ID_APP_ABOUT, "显示程序信息，版本号和版权\n关于"},
      {ID_APP_EXIT, "退出应用程序；提示保存文档\n退出"},
      {ID_NEXT_PANE, "切换到下一个窗格\n下一窗格"},
      {ID_PREV_PANE, "切换回前一个窗格\n前一窗格"},
      {ID_INDICATOR_EXT, "扩展名"},
      {ID_INDICATOR_CAPS, "大写"},
      {ID_INDICATOR_NUM, "数字"},
      {ID_INDICATOR_SCRL, "滚动"},
      {ID_INDICATOR_OVR, "改写"},
      {ID_INDICATOR_REC, "记录"},
      {ID_VIEW_TOOLBAR, "显示或隐藏工具栏\n显隐工具栏"},
      {ID_VIEW_STATUS_BAR, "显示或隐藏状态栏\n显隐状态栏"},
  };
  // Has to come after the assignment to t.strings, which replaces the whole list and would discard
  // entries added earlier. The upper bound is included, and the loop relies on the ids between the
  // two ends being reserved for recent files.
  for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
    // The text has no "\n", so it is a status-bar prompt without a tooltip part.
    t.strings.push_back({id, "打开该文档"});
  }

  // About box 100: WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT.
  t.dialogs.push_back({IDD_ABOUTBOX,
                       0,
                       0,
                       235,
                       55,
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                       9,
                       "宋体",
                       "关于 Quorvane",
                       {{ControlKind::Icon, IDC_STATIC, "", IDR_MAINFRAME, 11, 17, 20, 20},
                        {ControlKind::Static, IDC_STATIC, "Quorvane 1.0 版", 0, 40, 10, 119, 8},
                        {ControlKind::Static, IDC_STATIC, "精确十进制曼德博集合查看器", 0, 40, 25,
                         119, 8},
                        {ControlKind::DefPushButton, static_cast<UINT>(IDOK), "确定", 0, 178, 7, 50,
                         14}}});

  // Version record.
  t.version = {{1, 0, 0, 1},
               {1, 0, 0, 1},
               QUORVANE_LANGUAGE,
               1200,
               {{"CompanyName", ""},
                {"FileDescription", "Quorvane Microsoft 基础类应用程序"},
                {"FileVersion", "1, 0, 0, 1"},
                {"InternalName", "Quorvane"},
                {"LegalTrademarks", ""},
                {"OriginalFilename", "Quorvane.EXE"},
                {"ProductName", "Quorvane 应用程序"},
                {"ProductVersion", "1, 0, 0, 1"}}};
  return t;
}

}  // namespace

// ID_SEPARATOR stands for the message pane here, whereas in the toolbar list it marks a gap
// between buttons. The other three ids have their pane texts in the string table. The array is
// const, so it is visible to other files only because the header declares it extern; its length
// must match that declaration.
const UINT quorvane_indicators[4] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                                     ID_INDICATOR_SCRL};

// Hands out one shared table by reference, so callers neither copy it nor own it.
const platform::ResourceTable& quorvane_resources() {
  // Built on the first call, not at program start. The language guarantees that threads calling at
  // the same time wait for a single build, and that a build ended by an exception is tried again
  // on the next call.
  static const ResourceTable table = build_table();
  return table;
}
