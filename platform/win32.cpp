// The Win32-shaped free functions: each one is a call into the active backend,
// plus the little logic Win32 itself keeps above the window system (paint
// requests as queued messages, quit as a message, dispatch to the window's
// framework object).
#include "win32.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "afx_wnd.h"
#include "backend.h"

using platform::backend;

namespace {

// Paints running now, one inside another (BeginPaint to EndPaint).
int g_paints_running = 0;

// Windows whose waiting paint request asks for the background to be erased
// first (an InvalidateRect with erase since the last BeginPaint).
std::set<HWND>& erase_pending() {
  static std::set<HWND> windows;
  return windows;
}

bool paint_waiting(HWND hWnd) {
  MSG probe;
  return backend().peek_message(&probe, hWnd, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

// What the user-interface thread is in the middle of, innermost last: a
// paint (painting set, with the size its window had when it began), or the
// handling of another message (painting null).
struct Activity {
  HWND painting;
  LONG width;
  LONG height;
};

std::vector<Activity>& activities() {
  static std::vector<Activity> stack;
  return stack;
}

// Marks the handling of one message other than a paint for as long as it lives.
class HandlingMessage {
 public:
  explicit HandlingMessage(UINT message) : marked_(message != WM_PAINT) {
    if (marked_) activities().push_back(Activity{nullptr, 0, 0});
  }
  ~HandlingMessage() {
    if (marked_) activities().pop_back();
  }
  HandlingMessage(const HandlingMessage&) = delete;
  HandlingMessage& operator=(const HandlingMessage&) = delete;

 private:
  bool marked_;
};

}  // namespace

namespace platform {

bool paint_may_start() { return g_paints_running < kMaxNestedPaints; }

BoxOrigin box_origin(UINT type) {
  if ((type & MB_TYPEMASK) != MB_OK || activities().empty()) return BoxOrigin{};
  const Activity& innermost = activities().back();
  return BoxOrigin{innermost.painting, innermost.width, innermost.height};
}

bool box_outdated_since(const BoxOrigin& origin) {
  if (!origin.painting || !backend().is_window(origin.painting)) return false;
  const RECT now = backend().client_rect(origin.painting);
  return now.right - now.left != origin.width || now.bottom - now.top != origin.height;
}

bool box_outdated(UINT type) { return box_outdated_since(box_origin(type)); }

}  // namespace platform

BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeMsg) {
  // At the nesting limit a paint request waits for the innermost paint to end
  // instead of starting one more level (each level is a whole pass on the
  // stack).
  if (!platform::paint_may_start()) removeMsg |= platform::kPeekSkipPaint;
  return backend().peek_message(msg, hWnd, msgFilterMin, msgFilterMax, removeMsg) ? TRUE : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hWnd, UINT msgFilterMin, UINT msgFilterMax) {
  if (hWnd != nullptr || msgFilterMin != 0 || msgFilterMax != 0) {
    // A filtered wait can only take what is already there.
    if (!backend().peek_message(msg, hWnd, msgFilterMin, msgFilterMax, PM_REMOVE)) {
      *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
      return FALSE;
    }
  } else if (!backend().wait_message(msg)) {
    *msg = MSG{nullptr, WM_QUIT, 0, 0, 0, {0, 0}};
    return FALSE;
  }
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  (void)msg;
  return FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  const HandlingMessage handling(msg->message);
  return platform::dispatch_to_window(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd && !backend().is_window(hWnd)) return FALSE;
  backend().post_message(MSG{hWnd, msg, wParam, lParam, 0, {0, 0}});
  return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd || !backend().is_window(hWnd)) return 0;
  const HandlingMessage handling(msg);
  return platform::dispatch_to_window(hWnd, msg, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
  backend().post_message(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {0, 0}});
}

BOOL IsWindow(HWND hWnd) { return hWnd && backend().is_window(hWnd) ? TRUE : FALSE; }

BOOL GetClientRect(HWND hWnd, LPRECT rect) {
  if (!rect || !IsWindow(hWnd)) return FALSE;
  *rect = backend().client_rect(hWnd);
  return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT rect) {
  if (!rect || !IsWindow(hWnd)) return FALSE;
  *rect = backend().window_rect(hWnd);
  return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  (void)insertAfter;
  if (!IsWindow(hWnd)) return FALSE;
  const RECT before = backend().client_rect(hWnd);
  if (!backend().set_window_pos(hWnd, x, y, cx, cy, flags)) return FALSE;
  if (flags & SWP_SHOWWINDOW) backend().show_window(hWnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) backend().show_window(hWnd, SW_HIDE);
  const RECT after = backend().client_rect(hWnd);
  if (after.right != before.right || after.bottom != before.bottom) {
    // The window's contents follow its new size: tell it, and repaint it.
    SendMessage(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.right, after.bottom));
    InvalidateRect(hWnd, nullptr, TRUE);
  }
  return TRUE;
}

BOOL ShowWindow(HWND hWnd, int cmdShow) {
  if (!IsWindow(hWnd)) return FALSE;
  const BOOL was_visible = backend().is_visible(hWnd) ? TRUE : FALSE;
  backend().show_window(hWnd, cmdShow);
  if (!was_visible && cmdShow != SW_HIDE) InvalidateRect(hWnd, nullptr, TRUE);
  return was_visible;
}

BOOL IsWindowVisible(HWND hWnd) { return IsWindow(hWnd) && backend().is_visible(hWnd) ? TRUE : FALSE; }

HWND GetParent(HWND hWnd) { return IsWindow(hWnd) ? backend().parent(hWnd) : nullptr; }

BOOL SetWindowText(HWND hWnd, LPCTSTR text) {
  if (!IsWindow(hWnd)) return FALSE;
  backend().set_window_text(hWnd, text ? text : "");
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, LPCRECT rect, BOOL erase) {
  (void)rect;  // every paint repaints the whole client area
  if (!IsWindow(hWnd)) return FALSE;
  if (erase) erase_pending().insert(hWnd);
  if (!paint_waiting(hWnd)) backend().post_message(MSG{hWnd, WM_PAINT, 0, 0, 0, {0, 0}});
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  if (!platform::paint_may_start()) return TRUE;  // the request stays queued
  MSG paint;
  if (backend().peek_message(&paint, hWnd, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    SendMessage(hWnd, WM_PAINT, 0, 0);
  }
  return TRUE;
}

BOOL DestroyWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) return FALSE;
  erase_pending().erase(hWnd);
  if (CWnd* owner = CWnd::FromHandlePermanent(hWnd)) return owner->DestroyWindow();
  backend().destroy_window(hWnd);
  return TRUE;
}

HDC GetDC(HWND hWnd) { return IsWindow(hWnd) ? backend().get_dc(hWnd) : nullptr; }

int ReleaseDC(HWND hWnd, HDC hdc) {
  if (!hdc) return 0;
  backend().release_dc(hWnd, hdc);
  if (IsWindow(hWnd)) backend().show_progress(hWnd);
  return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
  if (!ps) return nullptr;
  *ps = PAINTSTRUCT{nullptr, FALSE, RECT{0, 0, 0, 0}};
  if (!IsWindow(hWnd)) return nullptr;
  // The whole client area is painted now, so a further request waiting for
  // it is answered by this paint (the request is validated).
  MSG waiting;
  while (backend().peek_message(&waiting, hWnd, WM_PAINT, WM_PAINT, PM_REMOVE)) {
  }
  // An erasing request clears the old picture before anything is drawn.
  if (erase_pending().erase(hWnd) > 0) backend().erase_background(hWnd);
  ps->hdc = backend().get_dc(hWnd);
  ps->rcPaint = backend().client_rect(hWnd);
  if (ps->hdc) {
    ++g_paints_running;
    activities().push_back(Activity{hWnd, ps->rcPaint.right - ps->rcPaint.left,
                                    ps->rcPaint.bottom - ps->rcPaint.top});
  }
  return ps->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  if (ps->hdc) {
    --g_paints_running;
    activities().pop_back();
  }
  ReleaseDC(hWnd, ps->hdc);
  return TRUE;
}

HWND WindowFromDC(HDC hdc) { return hdc ? backend().window_from_dc(hdc) : nullptr; }

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  return hdc ? backend().set_pixel(hdc, x, y, colour) : CLR_INVALID;
}

COLORREF GetPixel(HDC hdc, int x, int y) { return hdc ? backend().get_pixel(hdc, x, y) : CLR_INVALID; }

BOOL TextOut(HDC hdc, int x, int y, LPCTSTR text, int count) {
  if (!hdc || !text) return FALSE;
  const std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
  return backend().text_out(hdc, x, y, std::string(text, n)) ? TRUE : FALSE;
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  if (platform::box_outdated(type)) return IDOK;
  return backend().message_box(owner, text ? text : "", caption ? caption : "", type);
}

namespace {

void (*g_exit_process_hook)() = nullptr;

}  // namespace

void platform::set_exit_process_hook(void (*hook)()) { g_exit_process_hook = hook; }

void ExitProcess(UINT exitCode) {
  if (g_exit_process_hook) g_exit_process_hook();
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(exitCode));
}
