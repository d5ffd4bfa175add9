#pragma once
// The main frame of Quorvane: menu, toolbar at the top, status bar at the bottom
// and the view between them.
#include "afx_shell.h"

class CMainFrame : public CFrameWnd {
 protected:
  // Created by the document template through the runtime class.
  CMainFrame();
  DECLARE_DYNCREATE(CMainFrame)

 public:
  ~CMainFrame() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  // Creates the frame's view, then the toolbar and the status bar; -1 when
  // either bar cannot be made, which fails the frame's creation.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);

  CStatusBar m_statusBar;
  CToolBar m_toolBar;

  DECLARE_MESSAGE_MAP()
};
