#pragma once
// CWinApp: the one application object. The framework's start-up code
// (AfxWinMain) calls InitInstance, runs the message loop and calls
// ExitInstance. The application keeps its document templates, its settings
// (the profile, kept by the backend under the registry key and the application
// name) and the recent-file list, and handles the File New, Open, Print Setup,
// recent-file and Exit commands.
#include <memory>
#include <string>
#include <vector>

#include "afx_doc.h"
#include "afx_frame.h"
#include "afx_wnd.h"

// What the command line asks the program to do at start-up.
class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing } m_nShellCommand = FileNew;
  CString m_strFileName;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;

  virtual ~CCommandLineInfo() = default;
  // One argument: a flag ("-...", given without the '-') or a file name; the
  // first file name asks for FileOpen.
  virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);
};

// The most recently used files, newest first, at most m_nSize of them, kept in
// the profile section "Recent File List" as entries "File1", "File2", ...
class CRecentFileList {
 public:
  CRecentFileList(UINT nStart, const char* section, const char* entryFormat, int nSize);

  int GetSize() const { return m_nSize; }
  int GetCount() const { return static_cast<int>(m_files.size()); }
  const std::string& operator[](int i) const { return m_files[static_cast<std::size_t>(i)]; }
  // Moves path to the front (adding it when new, dropping the oldest when full).
  void Add(const char* path);
  void Remove(int index);
  void ReadList();
  void WriteList() const;
  // The menu texts of the entries: "&1 name", "&2 name", ..., each path
  // shortened to a few dozen characters (abbreviate_path).
  std::vector<std::string> menu_texts() const;

 private:
  UINT m_nStart;
  std::string m_section;
  std::string m_entryFormat;
  int m_nSize;
  std::vector<std::string> m_files;
};

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  // The one application object; appName null takes the AFX_IDS_APP_TITLE string.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  // Runs the message loop until WM_QUIT; returns ExitInstance's code.
  virtual int Run();
  // Saves the settings; returns the exit code of the program.
  virtual int ExitInstance();

  void SetRegistryKey(LPCTSTR lpszRegistryKey);
  // Reads the recent-file list of nMaxMRU entries (0: none) and the standard settings.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  void SaveStdProfileSettings();
  void AddDocTemplate(CDocTemplate* pTemplate);
  void ParseCommandLine(CCommandLineInfo& rCmdInfo);
  // Carries out the start-up command; FALSE when it failed.
  BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  // The framework's own 3-D look is always on; kept for programs that ask.
  BOOL Enable3dControlsStatic() { return TRUE; }

  CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

  // Shows the recent files in the main frame's menu.
  void UpdateRecentFileMenu();
  CRecentFileList* recent_files() const { return m_pRecentFileList.get(); }
  CDocTemplate* first_template() const { return m_templates.empty() ? nullptr : m_templates.front(); }

  afx_msg void OnFileNew();
  afx_msg void OnFileOpen();
  afx_msg void OnFilePrintSetup();
  afx_msg void OnAppExit();
  afx_msg void OnOpenRecentFile(UINT nID);
  // A recent-file entry is enabled when the list has a file for it.
  afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

  CWnd* m_pMainWnd = nullptr;
  CString m_pszAppName;
  CString m_pszRegistryKey;
  int m_nCmdShow = SW_SHOW;
  int m_argc = 0;
  char** m_argv = nullptr;

 protected:
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  std::vector<CDocTemplate*> m_templates;  // owned
  UINT m_nNumPreviewPages = 0;

  DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// OLE control containment is not part of this framework; kept for programs that ask.
inline void AfxEnableControlContainer() {}

// Stores the arguments in the application object and names it (from the
// AFX_IDS_APP_TITLE string when it has no name); the first step of AfxWinMain.
void AfxWinInit(int argc, char** argv);
// The exit code of a program whose InitInstance failed (a document named on
// the command line that cannot be opened, say).
constexpr int kStartupFailedExitCode = 3;

// The framework's start-up: stores the arguments, calls InitInstance and, when
// it succeeds, Run; otherwise ExitInstance. Returns the program's exit code.
int AfxWinMain(int argc, char** argv);
