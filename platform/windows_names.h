#pragma once
// The layer's Win32 names beside the real <windows.h>. On Windows the toolkit
// includes the system's headers, whose types, macros and functions have the
// names this layer gives its own Win32 imitation. The build includes this
// header before anything else in every file that uses the layer there: the
// system's headers come in once, here, with their clashing type names
// renamed (the system's HWND is windows_HWND, and so on), and then their
// macros for names that the layer declares are dropped. The layer's
// declarations then stand as on Linux; the system's functions keep their
// names (and overload with the layer's where those differ in types).
#ifdef _WIN32

#define HMENU windows_HMENU
#define HINSTANCE windows_HINSTANCE
#define DWORD windows_DWORD
#define LONG windows_LONG
#define HWND windows_HWND
#define HDC windows_HDC
#define SIZE windows_SIZE
#define RECT windows_RECT
#define POINT windows_POINT
#define PAINTSTRUCT windows_PAINTSTRUCT
#define MSG windows_MSG
#define LPMSG windows_LPMSG
#define COLORREF windows_COLORREF
#define LPRECT windows_LPRECT
#define LPCRECT windows_LPCRECT
#define CREATESTRUCT windows_CREATESTRUCT
#define LPCREATESTRUCT windows_LPCREATESTRUCT
// Functions that the layer declares with the system's very parameter types.
#define PostQuitMessage windows_PostQuitMessage
#define ExitProcess windows_ExitProcess
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the system's macros
#endif
// The system's ANSI and wide names of the renamed structures keep their names.
#define windows_CREATESTRUCTA CREATESTRUCTA
#define windows_CREATESTRUCTW CREATESTRUCTW
#define windows_LPCREATESTRUCTA LPCREATESTRUCTA
#define windows_LPCREATESTRUCTW LPCREATESTRUCTW

#include <winsock2.h>  // before <windows.h>, as the toolkit includes it
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>
#include <winspool.h>

// The toolkit's headers use the system's types in their inline code: where the
// wx backend is built, they come in here too, while the renames hold. (This
// is the set of headers the backend uses; a further one belongs here.)
#ifdef PLATFORM_WX_HEADERS
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>
#include <wx/msw/regconf.h>
#endif

#undef HMENU
#undef HINSTANCE
#undef DWORD
#undef LONG
#undef HWND
#undef HDC
#undef SIZE
#undef RECT
#undef POINT
#undef PAINTSTRUCT
#undef MSG
#undef LPMSG
#undef COLORREF
#undef LPRECT
#undef LPCRECT
#undef CREATESTRUCT
#undef LPCREATESTRUCT
#undef PostQuitMessage
#undef ExitProcess

// The system's macros for names of the layer (its constants, its functions
// and the A/W function aliases). TRUE and FALSE stay: they have the same values.
#undef CLR_INVALID
#undef CW_USEDEFAULT
#undef DS_MODALFRAME
#undef DS_SETFONT
#undef DefWindowProc
#undef DispatchMessage
#undef FALT
#undef FCONTROL
#undef FSHIFT
#undef FVIRTKEY
#undef GetBValue
#undef GetGValue
#undef GetMessage
#undef GetProfileInt
#undef GetProfileString
#undef GetRValue
#undef GetWindowText
#undef HIWORD
#undef IDCANCEL
#undef IDNO
#undef IDOK
#undef IDYES
#undef LOWORD
#undef LoadString
#undef MAKELPARAM
#undef MB_DEFBUTTON2
#undef MB_DEFMASK
#undef MB_ICONERROR
#undef MB_ICONEXCLAMATION
#undef MB_ICONINFORMATION
#undef MB_ICONQUESTION
#undef MB_OK
#undef MB_OKCANCEL
#undef MB_TYPEMASK
#undef MB_YESNO
#undef MB_YESNOCANCEL
#undef MF_GRAYED
#undef MF_SEPARATOR
#undef MF_STRING
#undef MK_CONTROL
#undef MK_LBUTTON
#undef MK_RBUTTON
#undef MK_SHIFT
#undef MessageBox
#undef PM_NOREMOVE
#undef PM_REMOVE
#undef PeekMessage
#undef PostMessage
#undef RGB
#undef SIZE_RESTORED
#undef SWP_HIDEWINDOW
#undef SWP_NOACTIVATE
#undef SWP_NOMOVE
#undef SWP_NOSIZE
#undef SWP_NOZORDER
#undef SWP_SHOWWINDOW
#undef SW_HIDE
#undef SW_SHOW
#undef SW_SHOWNORMAL
#undef SendMessage
#undef SetWindowText
#undef TBSTYLE_FLAT
#undef TextOut
#undef VK_BACK
#undef VK_DELETE
#undef VK_F6
#undef VK_INSERT
#undef WM_CHAR
#undef WM_CLOSE
#undef WM_COMMAND
#undef WM_CREATE
#undef WM_DESTROY
#undef WM_ERASEBKGND
#undef WM_KEYDOWN
#undef WM_KEYUP
#undef WM_KILLFOCUS
#undef WM_LBUTTONDOWN
#undef WM_LBUTTONUP
#undef WM_MOUSEMOVE
#undef WM_MOVE
#undef WM_NCDESTROY
#undef WM_NULL
#undef WM_PAINT
#undef WM_QUIT
#undef WM_RBUTTONDOWN
#undef WM_RBUTTONUP
#undef WM_SETFOCUS
#undef WM_SHOWWINDOW
#undef WM_SIZE
#undef WM_TIMER
#undef WM_USER
#undef WS_BORDER
#undef WS_CAPTION
#undef WS_CHILD
#undef WS_EX_CLIENTEDGE
#undef WS_MAXIMIZEBOX
#undef WS_MINIMIZEBOX
#undef WS_OVERLAPPED
#undef WS_OVERLAPPEDWINDOW
#undef WS_POPUP
#undef WS_SYSMENU
#undef WS_THICKFRAME
#undef WS_VISIBLE
#undef WriteProfileString
#undef _T

#endif  // _WIN32
