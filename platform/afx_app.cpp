/*
 * Carries a program from its arguments to its exit code, and keeps its settings and recent files
 * in the backend's profile. The application object registers itself when constructed, and start-up
 * finds it through that pointer, so it must exist before AfxWinMain runs. Arguments and the
 * application name are stored before InitInstance, where ParseCommandLine and SetRegistryKey can
 * then use them. File commands arrive through the message map, and documents are opened by the
 * first template added. The recent-file list is written back to the profile after each change made
 * here and again on exit.
 */
#include "afx_app.h"

#include <cstdio>
#include <cstdlib>

#include "abbreviate_path.h"
#include "afx_resource.h"
#include "backend.h"
#include "setting_path.h"
#include "shell_backend.h"
#include "system_path.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// Points to the application object constructed last, and is null before the first is made and
// after that one is destroyed.
CWinApp* g_app = nullptr;

const char kRecentSection[] = "Recent File List";
const char kRecentEntry[] = "File%d";
const char kSettingsSection[] = "Settings";
const char kPreviewPages[] = "PreviewPages";
// The title of the framework's dialog that chooses a document to open.
const char kOpenFileTitle[] = "打开";
// How many characters a recent-file entry of the menu shows of its path.
constexpr std::size_t kRecentNameChars = 30;

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

// --- CCommandLineInfo ------------------------------------------------------

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
  (void)bLast;
  // A flag never counts as a file name, and one that matches neither word below is ignored.
  if (bFlag) {
    const std::string flag = pszParam;
    if (flag == "Embedding") m_bRunEmbedded = TRUE;
    if (flag == "Automation") m_bRunAutomated = TRUE;
    return;
  }
  // Only the first file name is kept: with "a.qrv b.qrv" the second finds m_strFileName filled and
  // changes nothing.
  if (m_strFileName.IsEmpty()) {
    m_strFileName = pszParam;
    m_nShellCommand = FileOpen;
  }
}

// --- CRecentFileList -------------------------------------------------------

CRecentFileList::CRecentFileList(UINT nStart, const char* section, const char* entryFormat,
                                 int nSize)
    : m_nStart(nStart), m_section(section), m_entryFormat(entryFormat), m_nSize(nSize) {}

// Paths are compared byte for byte, so two spellings of one file make two entries. With room for 4
// and the list a, b, c, d, adding c gives c, a, b, d, while adding e gives e, a, b, c.
void CRecentFileList::Add(const char* path) {
  // The copy stays valid even when path points into an element that the loop erases.
  const std::string p = path;
  for (auto it = m_files.begin(); it != m_files.end(); ++it) {
    if (*it == p) {
      m_files.erase(it);
      // erase invalidates the iterator, so the loop must not go on.
      break;
    }
  }
  m_files.insert(m_files.begin(), p);
  if (static_cast<int>(m_files.size()) > m_nSize) m_files.resize(static_cast<std::size_t>(m_nSize));
}

void CRecentFileList::Remove(int index) {
  if (index >= 0 && index < GetCount()) m_files.erase(m_files.begin() + index);
}

void CRecentFileList::ReadList() {
  m_files.clear();
  for (int i = 1; i <= m_nSize; ++i) {
    char entry[32];
    std::snprintf(entry, sizeof entry, m_entryFormat.c_str(), i);
    const std::string setting = platform::backend().get_profile_string(m_section, entry, "");
    // Empty entries are skipped and the gap closes: with only File1 and File3 set, File3's path
    // gets index 1 and is written back as File2.
    if (!setting.empty()) m_files.push_back(platform::path_from_setting(setting));
  }
}

void CRecentFileList::WriteList() const {
  // Runs over all m_nSize entries, not just the files held. With 2 files and room for 4, File3 and
  // File4 are written empty; otherwise a removed file would come back at the next ReadList.
  for (int i = 1; i <= m_nSize; ++i) {
    char entry[32];
    std::snprintf(entry, sizeof entry, m_entryFormat.c_str(), i);
    const std::size_t index = static_cast<std::size_t>(i - 1);
    platform::backend().write_profile_string(
        m_section, entry, index < m_files.size() ? platform::path_to_setting(m_files[index]) : "");
  }
}

std::vector<std::string> CRecentFileList::menu_texts() const {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    // '&' in a file name would turn the next letter into a mnemonic.
    std::string name;
    // The path is shortened before '&' is doubled, so the added characters do not use up the
    // limit: "R&D" counts as 3 and becomes "R&&D".
    for (char c : platform::abbreviate_path(m_files[i], kRecentNameChars)) {
      name += c;
      if (c == '&') name += '&';
    }
    texts.push_back("&" + std::to_string(i + 1) + " " + name);
  }
  (void)m_nStart;
  return texts;
}

// --- CWinApp ---------------------------------------------------------------

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  // Without a name m_pszAppName stays empty, which tells AfxWinInit to load one.
  if (lpszAppName) m_pszAppName = lpszAppName;
  g_app = this;
}

CWinApp::~CWinApp() {
  // The templates are owned, so each must come from new and be added only once.
  for (CDocTemplate* t : m_templates) delete t;
  // Another application object constructed later may have taken the pointer over, and then it must
  // stay.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
  const int code = platform::shell_backend().run_message_loop();
  // The main frame stays up until the loop has ended (see CFrameWnd::OnClose).
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->DestroyWindow();
  m_pMainWnd = nullptr;
  // A nonzero code from ExitInstance wins over the loop's: 5 and 2 give 5, 0 and 2 give 2.
  const int exit_code = ExitInstance();
  return exit_code ? exit_code : code;
}

int CWinApp::ExitInstance() {
  // An override of ExitInstance that does not call this one leaves the preview page count unsaved.
  SaveStdProfileSettings();
  return 0;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
  m_pszRegistryKey = lpszRegistryKey;
  // Hands over the name as it is now. Called before AfxWinInit, for example in a constructor, it
  // would pass an empty name if none was given.
  platform::backend().set_registry_key(m_pszRegistryKey.str(), m_pszAppName.str());
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  // With 0 no list is made, so m_pRecentFileList can be null and its users have to test it.
  if (nMaxMRU > 0) {
    m_pRecentFileList.reset(new CRecentFileList(ID_FILE_MRU_FILE1, kRecentSection, kRecentEntry,
                                                static_cast<int>(nMaxMRU)));
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPages, 0);
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  // Zero is also what a missing entry reads as, so it is not written.
  if (m_nNumPreviewPages != 0) {
    WriteProfileInt(kSettingsSection, kPreviewPages, static_cast<int>(m_nNumPreviewPages));
  }
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.push_back(pTemplate); }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  for (int i = 1; i < m_argc; ++i) {
    const char* arg = m_argv[i];
    // Flags start with '-'; a leading '/' starts an absolute path here.
    const BOOL flag = arg[0] == '-' && arg[1] != '\0';
    // "-Embedding" arrives as the flag "Embedding", while a lone "-" is passed on as a file name.
    rCmdInfo.ParseParam(flag ? arg + 1 : arg, flag, i == m_argc - 1);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      OnFileNew();
      // OnFileNew returns nothing, so having a main window is what counts as success.
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
  }
  return FALSE;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  CDocTemplate* t = first_template();
  return t ? t->OpenDocumentFile(lpszFileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (!m_pRecentFileList || !lpszPathName || !*lpszPathName) return;
  // Kept as an absolute path so that the entry still works from another folder.
  const std::string path = platform::absolute_path(lpszPathName);
  m_pRecentFileList->Add(path.c_str());
  // Written at once, so that the list survives an end without ExitInstance.
  m_pRecentFileList->WriteList();
  UpdateRecentFileMenu();
}

void CWinApp::UpdateRecentFileMenu() {
  if (!m_pRecentFileList || !m_pMainWnd || !m_pMainWnd->m_hWnd) return;
  // Stays empty when there is no template, no menu or no such item; otherwise it takes the text
  // the menu resource gives the first recent-file entry.
  std::string empty_text;
  if (const platform::MenuResource* menu = platform::find_menu(
          first_template() ? first_template()->GetResourceID() : 0)) {
    for (const auto& popup : menu->popups) {
      for (const auto& item : popup.items) {
        if (item.id == ID_FILE_MRU_FILE1) empty_text = item.text;
      }
    }
  }
  platform::shell_backend().set_recent_files(m_pMainWnd->m_hWnd, m_pRecentFileList->menu_texts(),
                                             empty_text);
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
  return CString(platform::backend().get_profile_string(lpszSection, lpszEntry,
                                                        lpszDefault ? lpszDefault : ""));
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
  return platform::backend().write_profile_string(lpszSection, lpszEntry,
                                                  lpszValue ? lpszValue : "");
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
  const std::string text = platform::backend().get_profile_string(lpszSection, lpszEntry, "");
  // A missing entry and an empty one both give nDefault, but text that is not a number gives 0. A
  // stored "-1" comes back as a large UINT, which the caller must cast to int.
  if (text.empty()) return static_cast<UINT>(nDefault);
  return static_cast<UINT>(std::atoi(text.c_str()));
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
  return WriteProfileString(lpszSection, lpszEntry, std::to_string(nValue).c_str());
}

void CWinApp::OnFileNew() {
  CDocTemplate* t = first_template();
  if (t) t->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  platform::FileDialogRequest request;
  request.open = true;
  request.title = kOpenFileTitle;
  std::string chosen;
  // A dialog that returns false leaves the current document alone.
  if (!platform::backend().file_dialog(request, &chosen)) return;
  OpenDocumentFile(chosen.c_str());
}

void CWinApp::OnFilePrintSetup() { platform::backend().print_setup(); }

void CWinApp::OnAppExit() {
  // Sending WM_CLOSE instead of destroying the window lets the frame's own close handling run.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return;
  const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
  if (index < 0 || index >= m_pRecentFileList->GetCount()) return;
  // Copied because opening a document may reorder the list through AddToRecentFileList, after
  // which a reference could name another file.
  const std::string path = (*m_pRecentFileList)[index];
  if (!OpenDocumentFile(path.c_str())) {
    // A file that cannot be opened any more leaves the list.
    m_pRecentFileList->Remove(index);
    m_pRecentFileList->WriteList();
    UpdateRecentFileMenu();
  }
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
  const int index = static_cast<int>(pCmdUI->m_nID - ID_FILE_MRU_FILE1);
  pCmdUI->Enable(m_pRecentFileList && index < m_pRecentFileList->GetCount());
}

// --- Start-up --------------------------------------------------------------

void AfxWinInit(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  app->m_argc = argc;
  app->m_argv = argv;
  // A name given to the constructor takes precedence over the string resource.
  if (app->m_pszAppName.IsEmpty()) {
    std::string title;
    app->m_pszAppName = platform::load_string(AFX_IDS_APP_TITLE, &title) ? title : "";
  }
  platform::set_application_title(app->m_pszAppName);
}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  AfxWinInit(argc, argv);
  // A start-up that fails ends the program with a failure status.
  if (!app->InitInstance()) {
    // InitInstance may have created the main window before it failed.
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
    app->m_pMainWnd = nullptr;
    // Its result is dropped, so that the caller sees the start-up failure code whatever
    // ExitInstance returns.
    app->ExitInstance();
    return kStartupFailedExitCode;
  }
  return app->Run();
}
