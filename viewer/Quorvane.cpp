/*
 * Starts the application and opens its about box. Building the global object registers the
 * resources, so they are in place before the framework calls InitInstance. There the template is
 * added first, because the command line then uses it to make the document, frame and view whose
 * measured sizes set the window's final size.
 */
#include "Quorvane.h"

#include "Quorvanedoc.h"
#include "Quorvaneview.h"
#include "mainfrm.h"
#include "resources.h"

BEGIN_MESSAGE_MAP(CQuorvaneApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, &CQuorvaneApp::OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

// The one application object; its name comes from the string table.
CQuorvaneApp theApp;

CQuorvaneApp::CQuorvaneApp() { platform::register_resources(&quorvane_resources()); }

CQuorvaneApp::~CQuorvaneApp() = default;

BOOL CQuorvaneApp::InitInstance() {
  AfxEnableControlContainer();
  Enable3dControlsStatic();

  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);

  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuorvaneDoc),
                                        RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuorvaneView)));

  CCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  // A plain start makes a new document here, a named file is opened; either way the frame becomes
  // m_pMainWnd, which the lines below rely on.
  if (!ProcessShellCommand(cmdInfo)) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  CMainFrame* frame = static_cast<CMainFrame*>(m_pMainWnd);
  // The bars must have their final places before the rectangles below are read.
  frame->RecalcLayout(TRUE);

  CView* view = frame->GetActiveView();
  if (!view) {
    AfxMessageBox("null pointer");
    return FALSE;
  }

  // Frame size = wanted client size + what the view's border and everything
  // around the view inside the frame (menu, bars, frame edges) take up.
  CRect vw;
  CRect vc;
  CRect fw;
  view->GetWindowRect(&vw);
  view->GetClientRect(&vc);
  frame->GetWindowRect(&fw);
  // With a 2-pixel view border and 8-pixel frame edges left and right, this gives 500 + 4 + 8 + 8
  // = 520.
  const int width = kStartClientWidth + (vw.Width() - vc.Width()) + (vw.left - fw.left) +
                    (fw.right - vw.right);
  const int height = kStartClientHeight + (vw.Height() - vc.Height()) + (vw.top - fw.top) +
                     (fw.bottom - vw.bottom);
  ::SetWindowPos(frame->m_hWnd, nullptr, 0, 0, width, height, 0);
  return TRUE;
}

void CQuorvaneApp::OnAppAbout() {
  CAboutDialog about;
  about.DoModal();
}

BEGIN_MESSAGE_MAP(CAboutDialog, CDialog)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog() : CDialog(IDD_ABOUTBOX) {}

CAboutDialog::~CAboutDialog() = default;

void CAboutDialog::DoDataExchange(CDataExchange* pDX) { CDialog::DoDataExchange(pDX); }
