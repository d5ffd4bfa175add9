/*
 * Ties framework objects to backend windows and carries messages to them. Creation asks the
 * backend for a window, records its handle in a process-wide map and then sends WM_CREATE and
 * WM_SIZE. dispatch_to_window looks the handle up in that map and calls WindowProc, which tries
 * OnWndMsg first and DefWindowProc second. Destruction takes the children first and drops the map
 * entry before the backend frees the window. The map, the main-window pointer and the title have
 * no locking, so they belong to the user-interface thread.
 */
#include "afx_wnd.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "backend.h"

namespace {

// Window handle -> the framework object attached to it.
std::unordered_map<HWND, CWnd*>& handle_map() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

// Not owned. Both destroy_attached and the destructor clear it, so it does not outlive its object.
CWnd* g_main_window = nullptr;
std::string g_application_title;

}  // namespace

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(nullptr), m_nID(0), m_msgCur{nullptr, WM_NULL, 0, 0, 0, {0, 0}} {}

CWnd::~CWnd() {
  if (m_hWnd) destroy_attached(false);
  // Still needed after destroy_attached: AfxSetMainWnd accepts an object that has no window.
  if (g_main_window == this) g_main_window = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) { return FromHandlePermanent(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  auto it = handle_map().find(hWnd);
  return it == handle_map().end() ? nullptr : it->second;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  (void)cs;
  return TRUE;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // The edges become a size, since right and bottom are exclusive: {10, 20, 110, 70} gives 100 by
  // 50 at (10, 20). pContext travels on as the creation parameter.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, UINT nID,
                    LPVOID lpParam) {
  // One object holds one window at a time; a second call fails and leaves the first window alone.
  if (m_hWnd) return FALSE;
  // CREATESTRUCT lists height before width and y before x.
  CREATESTRUCT cs{lpParam, nullptr, nullptr, hWndParent, nHeight, nWidth, y, x,
                  static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
  if (!PreCreateWindow(cs)) return FALSE;
  HWND hwnd = platform::backend().create_window(platform::WindowRequest{cs, this});
  if (!hwnd) return FALSE;
  // The handle and the map entry must be in place before WM_CREATE, because dispatch finds the
  // object through them.
  m_hWnd = hwnd;
  m_nID = nID;
  handle_map()[hwnd] = this;
  if (::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // PostNcDestroy may delete this object, so nothing here may touch a member afterwards.
    destroy_attached(true);
    return FALSE;
  }
  // Done only after WM_CREATE has succeeded, so a failed first window does not become the main
  // window and post WM_QUIT.
  if (!cs.hwndParent && !g_main_window) g_main_window = this;
  // The client rectangle starts at (0, 0), so right and bottom are already the width and height
  // WM_SIZE carries.
  RECT client = platform::backend().client_rect(hwnd);
  ::SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  if (dwStyle & WS_VISIBLE) ::InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  destroy_attached(true);
  return TRUE;
}

void CWnd::destroy_attached(bool notify_post_nc_destroy) {
  HWND hwnd = m_hWnd;
  // Children first, each through its own object.
  std::vector<CWnd*> children;
  // Collected into a list first, because destroying a child erases its map entry and would upset
  // this iteration.
  for (const auto& entry : handle_map()) {
    if (entry.first != hwnd && platform::backend().parent(entry.first) == hwnd) {
      children.push_back(entry.second);
    }
  }
  for (CWnd* child : children) {
    if (child->m_hWnd) child->DestroyWindow();
  }
  ::SendMessage(hwnd, WM_DESTROY, 0, 0);
  // Comes after WM_DESTROY so that the handler could still be found; from here on
  // dispatch_to_window answers 0 for this handle.
  handle_map().erase(hwnd);
  // Cleared before PostNcDestroy, so a destructor started there does not destroy the window a
  // second time. The local hwnd still serves the backend call.
  m_hWnd = nullptr;
  platform::backend().destroy_window(hwnd);
  if (g_main_window == this) {
    g_main_window = nullptr;
    PostQuitMessage(0);
  }
  // Must stay last, since an override may delete the object.
  if (notify_post_nc_destroy) PostNcDestroy();
}

void CWnd::PostNcDestroy() {}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }

void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
  return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy,
                        nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
  (void)bRepaint;
  ::SetWindowPos(m_hWnd, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
  MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
             bRepaint);
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }

void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }

// Null also when the parent window has no framework object.
CWnd* CWnd::GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

void CWnd::GetWindowText(CString& text) const {
  // The backend keeps the text; the layer does not read it back.
  text.Empty();
}

int CWnd::SetDlgCtrlID(int nID) {
  // Changes only the stored number and returns the previous one; the backend is not told.
  const int old = static_cast<int>(m_nID);
  m_nID = static_cast<UINT>(nID);
  return old;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : platform::application_title(),
                      nType);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG saved = m_msgCur;
  // Default() replays this record. A handler may send this window another message, so the outer
  // one is kept in saved while the inner one runs.
  m_msgCur = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  m_msgCur = saved;
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    // An unrouted command counts as unhandled, so WindowProc passes it on to DefWindowProc.
    if (!OnCommand(wParam, lParam)) return FALSE;
    *pResult = 0;
    return TRUE;
  }
  const platform::MessageMapEntry* entry = FindMessageEntry(message, 0, 0);
  if (!entry) return FALSE;
  *pResult = entry->thunk(this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  // Only the low word counts: wParam 0x00030065 routes id 0x65 (101). The high word and lParam are
  // dropped, so a menu item and a control with the same id take the same route.
  return OnCmdMsg(LOWORD(wParam), CN_COMMAND, nullptr, nullptr);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  (void)wParam;
  (void)lParam;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_PAINT: {
      // The empty begin/end pair marks the window as painted; otherwise the paint request would
      // remain pending.
      PAINTSTRUCT ps;
      ::BeginPaint(m_hWnd, &ps);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    default:
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
  (void)pMsg;
  return FALSE;
}

// Uses the parameters of the message as it arrived, not values a derived handler passes to its
// base handler. Outside any message the record is WM_NULL and the base result is 0.
LRESULT CWnd::Default() { return DefWindowProc(m_msgCur.message, m_msgCur.wParam, m_msgCur.lParam); }

int CWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  (void)lpCreateStruct;
  // The base DefWindowProc returns 0 here, which lets creation go on; -1 would make CreateEx fail.
  return static_cast<int>(Default());
}

void CWnd::OnDestroy() { Default(); }

// Reaches DestroyWindow through DefWindowProc, so an override that skips this call keeps the
// window open.
void CWnd::OnClose() { Default(); }

void CWnd::OnPaint() { Default(); }

void CWnd::OnSize(UINT nType, int cx, int cy) {
  (void)nType;
  (void)cx;
  (void)cy;
  Default();
}

void CWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
  Default();
}

void CWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
  Default();
}

void CWnd::OnMouseMove(UINT nFlags, CPoint point) {
  (void)nFlags;
  (void)point;
  Default();
}

CWnd* AfxGetMainWnd() { return g_main_window; }

// Replaces the pointer without destroying anything; the earlier main window no longer posts
// WM_QUIT when it goes.
void AfxSetMainWnd(CWnd* wnd) { g_main_window = wnd; }

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) {
  (void)nIDHelp;
  HWND owner = g_main_window ? g_main_window->m_hWnd : nullptr;
  return ::MessageBox(owner, lpszText, platform::application_title(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  const char* text = platform::find_string_resource(nIDPrompt);
  // An unknown id still shows a box, with empty text.
  return AfxMessageBox(text ? text : "", nType, nIDHelp);
}

namespace platform {

void set_application_title(const char* title) { g_application_title = title ? title : ""; }

// The pointer holds only until the title is next set.
const char* application_title() { return g_application_title.c_str(); }

LRESULT dispatch_to_window(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The lookup also fails while the backend is still creating the window, because the entry is
  // added after create_window returns.
  CWnd* owner = CWnd::FromHandlePermanent(hWnd);
  return owner ? owner->WindowProc(message, wParam, lParam) : 0;
}

}  // namespace platform
