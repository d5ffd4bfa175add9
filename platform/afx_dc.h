#pragma once
// Device-context classes: CDC wraps an HDC of the active backend; CClientDC
// takes one for a window's client area and gives it back when destroyed;
// CPaintDC does the same between BeginPaint and EndPaint, for WM_PAINT.
// A CDC may also stand for a printer page (m_bPrinting, no window).
#include "afx_object.h"
#include "afx_string.h"

class CWnd;

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  HDC m_hDC;          // where drawing goes; null when nothing is attached
  BOOL m_bPrinting;   // TRUE while this context prints or previews a page

  CDC();
  ~CDC() override;

  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT: used where handles go
  // Attaches a handle the caller keeps owning; FALSE when one is attached already.
  BOOL Attach(HDC hDC);
  HDC Detach();
  BOOL IsPrinting() const { return m_bPrinting; }
  // The window this context draws into, or null (a printer page).
  CWnd* GetWindow() const;

  // Writes nCount characters of the text (all of it when nCount is -1) with its
  // top-left corner at (x, y), in the context's font and colours.
  virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount);
  BOOL TextOut(int x, int y, const CString& str);
  COLORREF SetPixel(int x, int y, COLORREF crColor);
  COLORREF SetPixel(POINT point, COLORREF crColor);
  COLORREF GetPixel(int x, int y) const;
};

class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
