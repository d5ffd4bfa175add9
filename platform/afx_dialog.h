#pragma once
// CDialog: a modal dialog built from a dialog template of the resource table.
// DoModal calls DoDataExchange to fill the controls, runs the dialog through
// the shell backend, and calls DoDataExchange again to read them back when
// the user confirms.
#include <cstdint>

#include "afx_wnd.h"

// Same as the layer's other pointer-sized integers; a repeated typedef is harmless.
typedef std::intptr_t INT_PTR;

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
      : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls -> members; FALSE: members -> controls
  CWnd* m_pDlgWnd;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Shows the dialog and returns the id of the button that closed it, or -1
  // when the template is missing.
  virtual INT_PTR DoModal();
  virtual BOOL OnInitDialog();

  UINT m_nIDHelp;  // the template id

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);

  CWnd* m_pParentWnd;

  DECLARE_MESSAGE_MAP()
};
