#pragma once
// The application object of Quorvane and its about box.
#include "afx_shell.h"
#include "lab_constants.h"

class CQuorvaneApp : public CWinApp {
 public:
  CQuorvaneApp();
  ~CQuorvaneApp() override;

  // Creates the document template with frame and view, carries out the command
  // line, then places the main window at the top-left corner of the screen and
  // sizes it so that the view's client area is the grid's 500 by 250 pixels.
  BOOL InitInstance() override;

  afx_msg void OnAppAbout();

  DECLARE_MESSAGE_MAP()
};

class CAboutDialog : public CDialog {
 public:
  CAboutDialog();
  ~CAboutDialog() override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

  DECLARE_MESSAGE_MAP()
};

// The view's client size the main window is made for: the laboratory's grid.
constexpr int kStartClientWidth = lab::grid_width;
constexpr int kStartClientHeight = lab::grid_height;

extern CQuorvaneApp theApp;
