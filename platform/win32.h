#pragma once
// The Win32-shaped part of our platform layer: the plain types, message and
// style numbers and free functions that window code calls. Each function is a
// thin call into the active backend (backend.h); none of them knows which
// backend runs.
//
// Characters are narrow UTF-8 throughout (TCHAR is char).
#include <cstdint>

namespace platform {
class Window;         // a backend's window; HWND points at one
class DeviceContext;  // a backend's drawing target; HDC points at one
}  // namespace platform

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef unsigned int UINT;
typedef std::int32_t LONG;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LPARAM;
typedef std::intptr_t LRESULT;
typedef char TCHAR;
typedef const char* LPCTSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef void* LPVOID;
typedef void* HINSTANCE;
typedef void* HMENU;
typedef platform::Window* HWND;
typedef platform::DeviceContext* HDC;

// A colour in the layout 0x00BBGGRR: red in the low byte.
typedef DWORD COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define _T(text) text

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// Returned by the pixel functions for a point outside the surface.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
  LONG x;
  LONG y;
};
struct SIZE {
  LONG cx;
  LONG cy;
};
// Right and bottom are exclusive: width = right - left.
struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// One queued window message.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

// What a window is created with; PreCreateWindow may change it.
struct CREATESTRUCT {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCTSTR lpszName;
  LPCTSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCT* LPCREATESTRUCT;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;

// Mouse-key flags in wParam of the mouse messages.
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// PeekMessage options.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Message box types and answers.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONERROR = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                      WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD DS_SETFONT = 0x00000040;
constexpr DWORD DS_MODALFRAME = 0x00000080;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOW = 5;

// SetWindowPos flags.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// WM_SIZE types.
constexpr UINT SIZE_RESTORED = 0;

inline WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
inline WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// Client coordinates packed as the mouse messages carry them (signed 16 bits each).
inline LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(hi & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(lo & 0xFFFF));
}
inline int GET_X_LPARAM(LPARAM lp) { return static_cast<short>(lp & 0xFFFF); }
inline int GET_Y_LPARAM(LPARAM lp) { return static_cast<short>((lp >> 16) & 0xFFFF); }

// --- Messages -------------------------------------------------------------
// Takes the oldest queued message for hWnd (any window when null) whose number
// lies in [min, max] (all when both are 0); removes it when remove is PM_REMOVE.
// Returns FALSE when there is none.
BOOL PeekMessage(LPMSG msg, HWND hWnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeMsg);
// Waits for the next message and removes it; FALSE when it is WM_QUIT (or, on a
// backend that cannot wait, when the queue has run dry).
BOOL GetMessage(LPMSG msg, HWND hWnd, UINT msgFilterMin, UINT msgFilterMax);
// Keyboard translation has nothing to do here; always FALSE.
BOOL TranslateMessage(const MSG* msg);
// Hands the message to its window's procedure (re-entrantly, on this thread)
// and returns the procedure's result; 0 for a message without a live window.
LRESULT DispatchMessage(const MSG* msg);
// Appends a message to the queue; FALSE when hWnd is not a live window (null is
// allowed and posts a thread message).
BOOL PostMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure directly and returns its result.
LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with the exit code in wParam.
void PostQuitMessage(int exitCode);

// --- Windows --------------------------------------------------------------
BOOL IsWindow(HWND hWnd);
// The client area in client coordinates: left = top = 0.
BOOL GetClientRect(HWND hWnd, LPRECT rect);
// The whole window in screen coordinates.
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
// Moves and sizes the window (x, y in the parent's client coordinates, screen
// for a top-level window); flags as SWP_*; insertAfter is accepted and ignored.
BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hWnd, int cmdShow);
BOOL IsWindowVisible(HWND hWnd);
HWND GetParent(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCTSTR text);
// Marks the client area for repainting: a WM_PAINT is queued unless one is
// already waiting for that window (requests coalesce). With erase, the paint
// that answers it first clears the client area to its background.
BOOL InvalidateRect(HWND hWnd, LPCRECT rect, BOOL erase);
// Paints at once when a paint is waiting for the window (its WM_PAINT is
// taken from the queue and sent).
BOOL UpdateWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);

// --- Drawing --------------------------------------------------------------
// A device context for the window's client area; give it back with ReleaseDC.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hdc);
// Starts a paint: takes the window's waiting paint request from the queue,
// erases the background when a request asked for it, and hands out a device
// context. While paints nest as deep as the layer allows, PeekMessage leaves
// further paint requests queued.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps);
// The window a device context draws into; null for one that belongs to no
// window (a printer page).
HWND WindowFromDC(HDC hdc);
// Paints one pixel; returns the colour painted, or CLR_INVALID outside the surface.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
// The colour at (x, y), or CLR_INVALID outside the surface.
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL TextOut(HDC hdc, int x, int y, LPCTSTR text, int count);

// --- Dialogs and process --------------------------------------------------
// A modal box; returns the button the user chose (IDOK for MB_OK).
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
// Runs the exit hook (platform::set_exit_process_hook), flushes the C streams
// and ends the process at once with the code; nothing else (no destructors,
// no atexit handlers) runs.
[[noreturn]] void ExitProcess(UINT exitCode);
