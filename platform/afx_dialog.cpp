/*
 * Runs a modal dialog from its template with a data exchange on either side: OnInitDialog passes
 * the members out before the backend shows the dialog, and DoModal reads the controls back only
 * after IDOK, so cancelling leaves the members unchanged.
 */
#include "afx_dialog.h"

#include "afx_resource.h"
#include "shell_backend.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
  const platform::DialogResource* res = platform::find_dialog(m_nIDHelp);
  if (!res) return -1;
  if (!OnInitDialog()) return IDCANCEL;
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  const int result =
      platform::shell_backend().run_dialog(owner ? owner->m_hWnd : nullptr, *res);
  if (result == IDOK) {
    CDataExchange dx(this, TRUE);
    DoDataExchange(&dx);
  }
  return result;
}

BOOL CDialog::OnInitDialog() {
  CDataExchange dx(this, FALSE);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* pDX) { (void)pDX; }
