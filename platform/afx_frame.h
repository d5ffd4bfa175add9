#pragma once
// CFrameWnd: the main window of a single-document program. It holds the menu
// bar and keyboard shortcuts of its resource id, its control bars and one
// view, lays them out, routes commands (active view, its document, the frame,
// then the application) and handles the View menu's bar toggles.
//
// Closing the main frame ends the message loop; the windows are destroyed
// when the application shuts down. A close that arrives while the view is
// drawing therefore never destroys the view under its own drawing code.
#include <vector>

#include "afx_bars.h"
#include "afx_cmdui.h"
#include "afx_doc.h"
#include "afx_view.h"
#include "afx_wnd.h"

// Frame style: the document title goes into the window title.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override;

  // Creates the frame window with the title, menu and shortcuts of resource
  // nIDResource; pContext names the view to create inside it.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  // Places the control bars and fills the rest of the client area with the view.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  CDocument* GetActiveDocument() const;
  // First showing after the document is attached: initial update of the view,
  // title, then the frame is shown when bMakeVisible.
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);

  // Docking: the frame accepts bars on the given sides; DockControlBar puts a
  // bar on its side (its CBRS_ALIGN_* style).
  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  void DockControlBar(CControlBar* pBar);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  // The bar with child id nID (AFX_IDW_TOOLBAR, AFX_IDW_STATUS_BAR), or null.
  CControlBar* GetControlBar(UINT nID) const;
  // Called by a control bar created as this frame's child.
  void AddControlBar(CControlBar* pBar);

  // Asks the command route about command nID: enabled, and (for toggles)
  // checked. Backends call it before showing menus and toolbar buttons.
  void QueryCommandState(UINT nID, BOOL* pEnabled, BOOL* pChecked);
  // Shows the prompt of command nID in the message pane (0: the idle message).
  void SetMessageText(UINT nID);
  // Refreshes the status bar's key indicators.
  void UpdateKeyIndicators();

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  // ID_VIEW_TOOLBAR and ID_VIEW_STATUS_BAR: show or hide that bar.
  afx_msg BOOL OnBarCheck(UINT nID);
  afx_msg void OnViewBar(UINT nID) { OnBarCheck(nID); }
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

 protected:
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  UINT m_nIDHelp = 0;  // the resource id given to LoadFrame
  DWORD m_dwDockStyle = 0;
  CView* m_pViewActive = nullptr;
  CCreateContext* m_pCreateContext = nullptr;  // only during LoadFrame
  std::vector<CControlBar*> m_bars;            // not owned: members of the derived frame

  DECLARE_MESSAGE_MAP()
};
