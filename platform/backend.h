#pragma once
// The one seam between our Win32/MFC-shaped layer and the machinery that shows
// windows. The layer's free functions and classes call only the active Backend;
// window code never sees which backend runs it.
//
// Two backends exist: the headless one (headless_backend.h: everything in
// memory, for tests and machines without a display) and the wxWidgets one
// (wx/). A backend owns the objects behind HWND and HDC; handles stay valid
// until destroy_window / release_dc.
//
// All calls happen on the user-interface thread. Every call may re-enter the
// layer (a modal box runs its own loop and may dispatch messages).
#include <string>

#include "win32.h"

class CWnd;
class CView;
class CPrintInfo;

namespace platform {

// Base of a backend's window object; HWND points at one.
class Window {
 public:
  virtual ~Window() = default;
};

// Base of a backend's device context; HDC points at one.
class DeviceContext {
 public:
  virtual ~DeviceContext() = default;
};

// What the layer asks a backend to create: the final CREATESTRUCT after
// PreCreateWindow, and the framework object that will receive the window's
// messages (null for a window no CWnd owns).
struct WindowRequest {
  CREATESTRUCT cs;
  CWnd* owner;
};

// One file dialog as the framework asks for it.
struct FileDialogRequest {
  bool open;                 // true: choose an existing file; false: a name to save under
  std::string title;         // empty: the backend's default
  std::string initial_path;  // proposed file name, may be empty
  std::string default_ext;   // without the dot, may be empty
  std::string filter;        // "Name|*.ext|Name 2|*.x;*.y||" or empty for all files
};

// How deep paints may nest: while this many paints are running one inside
// another (a pass pumps the queue, and each pump may start a paint), a further
// paint request stays queued until the innermost paint ends.
constexpr int kMaxNestedPaints = 32;

// A flag of Backend::peek_message's remove argument: paint requests are passed
// over (they stay queued), every other message is taken as usual.
constexpr UINT kPeekSkipPaint = 0x8000;

// True when a paint request may be dispatched now: fewer than kMaxNestedPaints
// paints are running. Backends that dispatch paint requests from loops of
// their own (a modal box's) ask before each one.
bool paint_may_start();

// True when an OK box asked for now would speak for a paint that is already
// out of date: the innermost thing running is a paint (no other message is
// being handled inside it) and its window no longer has the size it had when
// the paint began, so the paint that the new size brings shows what holds
// now. Such a box is not shown (MessageBox answers it with IDOK): a window
// manager may resize the window while a box is up, which the imitated
// platform never lets happen, and the boxes of each size that went by would
// pile up. Backends that wait before they show a box ask again when done.
bool box_outdated(UINT type);

// The paint an OK box asked for now speaks for (its window and the size the
// paint began at; no window for any other box), so that a box on the screen
// can be withdrawn once that window has another size (box_outdated_since).
struct BoxOrigin {
  HWND painting = nullptr;
  LONG width = 0;
  LONG height = 0;
};
BoxOrigin box_origin(UINT type);
bool box_outdated_since(const BoxOrigin& origin);

// Runs hook first whenever ExitProcess ends the program (one hook; a later
// call replaces it): what a program holds in memory for its files goes out
// before the process ends without unwinding.
void set_exit_process_hook(void (*hook)());

class Backend {
 public:
  virtual ~Backend() = default;

  // --- Windows -------------------------------------------------------------
  // Creates a window; x, y, cx, cy of the request are the window rectangle in
  // the parent's client coordinates (screen for a top-level window), and
  // CW_USEDEFAULT lets the backend choose. Null when it cannot.
  virtual HWND create_window(const WindowRequest& request) = 0;
  // Frees the window; the handle is dead afterwards. Children are the caller's
  // business (the layer destroys them first).
  virtual void destroy_window(HWND hwnd) = 0;
  virtual bool is_window(HWND hwnd) const = 0;
  // Client rectangle in client coordinates (left = top = 0).
  virtual RECT client_rect(HWND hwnd) const = 0;
  // Window rectangle in screen coordinates.
  virtual RECT window_rect(HWND hwnd) const = 0;
  // Moves and sizes as SetWindowPos does (SWP_NOMOVE, SWP_NOSIZE honoured).
  virtual bool set_window_pos(HWND hwnd, int x, int y, int cx, int cy, UINT flags) = 0;
  virtual void show_window(HWND hwnd, int cmd_show) = 0;
  virtual bool is_visible(HWND hwnd) const = 0;
  virtual HWND parent(HWND hwnd) const = 0;
  virtual void set_window_text(HWND hwnd, const std::string& text) = 0;

  // --- Drawing -------------------------------------------------------------
  // A device context drawing into the window's client area (its pixel surface).
  virtual HDC get_dc(HWND hwnd) = 0;
  virtual void release_dc(HWND hwnd, HDC hdc) = 0;
  // The window behind a device context, null for one without a window.
  virtual HWND window_from_dc(HDC hdc) const = 0;
  virtual COLORREF set_pixel(HDC hdc, int x, int y, COLORREF colour) = 0;
  virtual COLORREF get_pixel(HDC hdc, int x, int y) const = 0;
  virtual bool text_out(HDC hdc, int x, int y, const std::string& text) = 0;
  // Clears the window's client area to its background (white): the erasing
  // part of a paint that was asked for with erase.
  virtual void erase_background(HWND hwnd) { (void)hwnd; }
  // Asks that what was drawn into the window so far becomes visible now; the
  // layer calls it when a device context is released. A backend may also show
  // progress on its own while a long drawing runs.
  virtual void show_progress(HWND hwnd) { (void)hwnd; }

  // --- Messages ------------------------------------------------------------
  // Appends a message to the layer's queue.
  virtual void post_message(const MSG& msg) = 0;
  // PeekMessage: the oldest matching message, removed when remove has
  // PM_REMOVE; with kPeekSkipPaint in remove, WM_PAINT messages do not match. A backend with its own event loop may first let that loop handle
  // one pending event of its own.
  virtual bool peek_message(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove) = 0;
  // GetMessage: waits for the next message and removes it. False when no
  // message can come any more (the headless queue is empty).
  virtual bool wait_message(MSG* out) = 0;

  // --- Modal boxes ---------------------------------------------------------
  // Shows a modal box and returns the button chosen (IDOK, IDCANCEL, IDYES...).
  virtual int message_box(HWND owner, const std::string& text, const std::string& caption,
                          UINT type) = 0;

  // --- Settings (the framework's profile) ------------------------------------
  // Keys are grouped under a company key and the application name.
  virtual void set_registry_key(const std::string& company, const std::string& app) {
    (void)company;
    (void)app;
  }
  virtual std::string get_profile_string(const std::string& section, const std::string& entry,
                                         const std::string& fallback) {
    (void)section;
    (void)entry;
    return fallback;
  }
  virtual bool write_profile_string(const std::string& section, const std::string& entry,
                                    const std::string& value) {
    (void)section;
    (void)entry;
    (void)value;
    return false;
  }

  // --- File dialogs --------------------------------------------------------
  // Shows the dialog; true with *chosen set when the user picked a file.
  virtual bool file_dialog(const FileDialogRequest& request, std::string* chosen) {
    (void)request;
    (void)chosen;
    return false;
  }

  // --- Printing ------------------------------------------------------------
  // Everything the framework needs to print a view lives behind these three;
  // the headless backend has no printer. CPrintInfo belongs to the framework.
  // DoPreparePrinting: the print dialog; false when cancelled or no printer.
  virtual bool prepare_printing(CView* view, CPrintInfo* info) {
    (void)view;
    (void)info;
    return false;
  }
  // File > Print (preview false) and File > Print Preview (preview true).
  virtual void print_view(CView* view, bool preview) {
    (void)view;
    (void)preview;
  }
  // File > Print Setup.
  virtual void print_setup() {}
};

// The backend the layer calls. Until one is installed it is a process-wide
// headless backend.
Backend& backend();
// Installs b (not owned) as the active backend; null goes back to the default
// headless one. Windows of the previous backend must be gone by then.
void set_backend(Backend* b);

}  // namespace platform
