#include "afx_frame.h"

#include "afx_app.h"
#include "afx_resource.h"
#include "shell_backend.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_COMMAND_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR, &CFrameWnd::OnViewBar)
  ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
  ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

// The application stops pointing at a main frame that goes away (a frame
// destroyed by a failed start-up, say), as it would at a freed object.
void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

void CFrameWnd::AssertValid() const { CWnd::AssertValid(); }

void CFrameWnd::Dump(CDumpContext& dc) const { CWnd::Dump(dc); }

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
  m_nIDHelp = nIDResource;
  std::string doc_string;
  platform::load_string(nIDResource, &doc_string);
  const std::string title = doc_string.substr(0, doc_string.find('\n'));
  m_pCreateContext = pContext;
  const BOOL created = CreateEx(0, "AfxFrameOrView", title.c_str(), dwDefaultStyle, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                pParentWnd ? pParentWnd->m_hWnd : nullptr, 0, pContext);
  // A failed creation has run PostNcDestroy: the object is gone.
  if (!created) return FALSE;
  m_pCreateContext = nullptr;
  CWinApp* app = AfxGetApp();
  if (app && !app->m_pMainWnd && !pParentWnd) app->m_pMainWnd = this;
  if (app) app->UpdateRecentFileMenu();
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  platform::shell_backend().set_menu(m_hWnd, platform::find_menu(m_nIDHelp));
  platform::shell_backend().set_accelerators(m_hWnd, platform::find_accelerators(m_nIDHelp));
  if (!OnCreateClient(lpCreateStruct, m_pCreateContext)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
  (void)lpcs;
  if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
  CObject* object = pContext->m_pNewViewClass->CreateObject();
  CView* view = dynamic_cast<CView*>(object);
  if (!view) {
    delete object;
    return nullptr;
  }
  if (pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(view);
  // A view whose window cannot be made has deleted itself in PostNcDestroy;
  // only a view that never got a window is deleted here.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                    nID, pContext)) {
    if (pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->RemoveView(view);
    return nullptr;
  }
  if (!m_pViewActive) m_pViewActive = view;
  return view;
}

void CFrameWnd::AddControlBar(CControlBar* pBar) { m_bars.push_back(pBar); }

CControlBar* CFrameWnd::GetControlBar(UINT nID) const {
  for (CControlBar* bar : m_bars) {
    if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
  }
  return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar) {
  // A bar docks on the side its style names when the frame allows that side;
  // otherwise at the top, as a floating bar would have no place here.
  const DWORD side = pBar->GetBarStyle() & CBRS_ALIGN_ANY & (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
  if (!side) pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_ALIGN_TOP);
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
  (void)bDelay;
  pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  RecalcLayout();
}

void CFrameWnd::RecalcLayout(BOOL bNotify) {
  (void)bNotify;
  if (!m_hWnd) return;
  HWND top = nullptr;
  HWND bottom = nullptr;
  for (CControlBar* bar : m_bars) {
    if (!bar->m_hWnd) continue;
    (bar->IsBottomBar() ? bottom : top) = bar->m_hWnd;
  }
  const RECT area = platform::shell_backend().layout_frame(m_hWnd, top, bottom);
  if (m_pViewActive && m_pViewActive->m_hWnd) {
    m_pViewActive->SetWindowPos(nullptr, area.left, area.top, area.right - area.left,
                                area.bottom - area.top, SWP_NOZORDER);
  }
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
  CView* old = m_pViewActive;
  m_pViewActive = pViewNew;
  if (bNotify && old != pViewNew) {
    if (old) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
  }
}

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
  (void)pDoc;
  if (m_pViewActive) {
    SetActiveView(m_pViewActive);
    m_pViewActive->OnInitialUpdate();
  }
  OnUpdateFrameTitle(TRUE);
  if (bMakeVisible) {
    CWinApp* app = AfxGetApp();
    ShowWindow(app && app->m_pMainWnd == this ? app->m_nCmdShow : SW_SHOW);
  }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  std::string doc_string;
  platform::load_string(m_nIDHelp, &doc_string);
  std::string title = doc_string.substr(0, doc_string.find('\n'));
  CDocument* doc = GetActiveDocument();
  if (bAddToTitle && doc && !doc->GetTitle().IsEmpty()) {
    title = doc->GetTitle().str() + " - " + title;
  }
  SetWindowText(title.c_str());
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  // The route of a command: the active view, its document, the frame, the application.
  CView* view = m_pViewActive;
  if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CDocument* doc = view ? view->GetDocument() : nullptr;
  if (doc && doc->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::QueryCommandState(UINT nID, BOOL* pEnabled, BOOL* pChecked) {
  CCmdUI ui(nID);
  ui.DoUpdate(this, TRUE);
  if (pEnabled) *pEnabled = ui.m_bEnabled;
  if (pChecked) *pChecked = ui.m_nCheck != 0;
}

void CFrameWnd::SetMessageText(UINT nID) {
  CStatusBar* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
  if (!bar) return;
  std::string text;
  platform::load_string(nID ? nID : AFX_IDS_IDLEMESSAGE, &text);
  bar->SetPaneText(0, text.substr(0, text.find('\n')).c_str());
}

void CFrameWnd::UpdateKeyIndicators() {
  CStatusBar* bar = dynamic_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
  if (bar) bar->UpdateKeyIndicators();
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->SaveModified()) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The main frame ends the message loop; the application destroys the
    // windows after it. A close handled by a view's own message pump (while
    // the view draws) thus ends the program without pulling the view away
    // under its drawing.
    PostQuitMessage(0);
    return;
  }
  DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  (void)nType;
  (void)cx;
  (void)cy;
  RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
  CControlBar* bar = GetControlBar(nID);
  if (!bar) return FALSE;
  ShowControlBar(bar, !bar->IsWindowVisible(), FALSE);
  return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
  CControlBar* bar = GetControlBar(pCmdUI->m_nID);
  pCmdUI->Enable(bar != nullptr);
  pCmdUI->SetCheck(bar && bar->IsWindowVisible() ? 1 : 0);
}
