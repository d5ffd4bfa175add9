/*
 * Forwards drawing calls to the handle a CDC holds and ties window contexts to object lifetime:
 * CClientDC and CPaintDC acquire a handle in the constructor and give it back in the destructor.
 * CDC's own destructor releases nothing, so a handle passed to Attach stays the caller's to free.
 */
#include "afx_dc.h"

#include "afx_wnd.h"

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CDC::CDC() : m_hDC(nullptr), m_bPrinting(FALSE) {}

CDC::~CDC() = default;

BOOL CDC::Attach(HDC hDC) {
  if (m_hDC || !hDC) return FALSE;
  m_hDC = hDC;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  return h;
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandlePermanent(::WindowFromDC(m_hDC)); }

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
  return ::TextOut(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str) {
  return ::TextOut(m_hDC, x, y, str.GetString(), str.GetLength());
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

COLORREF CDC::SetPixel(POINT point, COLORREF crColor) {
  return ::SetPixel(m_hDC, point.x, point.y, crColor);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{nullptr, FALSE, {0, 0, 0, 0}}, m_hWnd(pWnd ? pWnd->m_hWnd : nullptr) {
  Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
  // EndPaint works from m_ps, so the handle is simply dropped from the wrapper first.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}
