#pragma once
// CWnd: a framework object attached to one window of the active backend. It
// creates and destroys the window, reads and changes its geometry, and receives
// the window's messages: WindowProc -> OnWndMsg, which sends WM_COMMAND to
// OnCommand/OnCmdMsg and every other message to the entry of the message map,
// falling back to DefWindowProc. Dispatch is plain and re-entrant: a handler
// may pump and dispatch further messages, including to this window.
//
// Invariants: m_hWnd is null or a live window of the active backend; a live
// window has exactly one CWnd, found with FromHandlePermanent.
#include "afx_cmdtarget.h"
#include "afx_string.h"

struct CCreateContext;

class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  HWND m_hWnd;

  CWnd();
  // Destroys a window still attached (without PostNcDestroy, the object is
  // going away anyway).
  ~CWnd() override;

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }  // NOLINT: used where handles go
  // The object attached to a window, or null.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);

  // --- Creation and destruction --------------------------------------------
  // Lets the class adjust the creation parameters; FALSE cancels creation.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Creates a child window with the rectangle in the parent's client coordinates.
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                      const RECT& rect, CWnd* pParentWnd, UINT nID,
                      CCreateContext* pContext = nullptr);
  // Creates the window: PreCreateWindow, the backend's window, attachment,
  // WM_CREATE (lParam: the CREATESTRUCT; -1 from the handler destroys the window
  // and fails), then WM_SIZE with the client size. FALSE on failure.
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                int x, int y, int nWidth, int nHeight, HWND hWndParent, UINT nID,
                LPVOID lpParam = nullptr);
  // Destroys the children, then this window: WM_DESTROY, detachment, the
  // backend's window; posts WM_QUIT when this was the main window; then
  // PostNcDestroy. FALSE when no window is attached.
  virtual BOOL DestroyWindow();
  // Called after the window is gone; a class that lives on the heap may delete
  // itself here.
  virtual void PostNcDestroy();

  // --- Geometry and state --------------------------------------------------
  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  void UpdateWindow();
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  CWnd* GetParent() const;
  void SetWindowText(LPCTSTR lpszString);
  void GetWindowText(CString& text) const;
  int GetDlgCtrlID() const { return static_cast<int>(m_nID); }
  int SetDlgCtrlID(int nID);

  // --- Messages ------------------------------------------------------------
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // A modal box owned by this window; caption null: the application title.
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);

  // The window procedure of every framework window.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // TRUE (result in *pResult) when the message map or OnCommand handled it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // WM_COMMAND: routes LOWORD(wParam) through OnCmdMsg.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // What a window does with a message nobody handled: WM_CLOSE destroys the
  // window, WM_PAINT validates it; everything else returns 0.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // A chance to filter a message before it is dispatched; TRUE consumes it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // DefWindowProc of the message being handled right now.
  LRESULT Default();

  // --- Default handlers (public so derived message maps can name them) -------
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

 protected:
  UINT m_nID;      // control id given at creation
  MSG m_msgCur;    // the message WindowProc is handling (saved across nesting)

  DECLARE_MESSAGE_MAP()

 private:
  void destroy_attached(bool notify_post_nc_destroy);
};

// The application's main window: destroying it posts WM_QUIT. The first
// top-level window created while none is set becomes the main window.
CWnd* AfxGetMainWnd();
void AfxSetMainWnd(CWnd* wnd);

// A modal box with the application title as caption, owned by the main window.
// Returns the button chosen (IDOK for MB_OK).
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with the text of string resource nIDPrompt.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

namespace platform {
// Caption of the framework's message boxes (the application title).
void set_application_title(const char* title);
const char* application_title();
// Sends a message to the framework object of hWnd; 0 when it has none.
LRESULT dispatch_to_window(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace platform
