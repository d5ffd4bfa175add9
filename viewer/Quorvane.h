#pragma once
// The application object of Quorvane and its about box.
#include "afx_shell.h"

class CQuorvaneApp : public CWinApp {
 public:
  CQuorvaneApp();
  ~CQuorvaneApp() override;

  // Creates the document template with frame and view, carries out the command
  // line, then places the main window at the top-left corner of the screen and
  // sizes it so that the view's client area is 500 by 250 pixels.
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

// The view's client size the main window is made for.
constexpr int kStartClientWidth = 500;
constexpr int kStartClientHeight = 250;

extern CQuorvaneApp theApp;
