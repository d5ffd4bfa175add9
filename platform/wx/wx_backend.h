#pragma once
// The wxWidgets backend: the layer's windows become a wxFrame (with menu bar,
// toolbar and status bar), view windows that own a bitmap-backed pixel surface,
// and plain child windows; modal boxes, dialogs, settings (a wxFileConfig
// file; the user's registry on Windows), file dialogs and printing use
// wxWidgets' own classes.
//
// The layer's message queue lives here. Whatever is posted to it is handled
// from wxWidgets' main loop (a CallAfter that drains the queue), never inside
// a wxWidgets paint handler: the view's paint handler only copies its bitmap
// to the screen, and when the window system asked for that paint (the view
// was uncovered, exposed or resized) it queues the view's paint request, so
// that a pass runs from the queue: a nested one when the pump of a running
// pass takes it. A pump of the layer (PeekMessage with no filter, removing)
// first lets the active wxWidgets event loop dispatch at most one pending
// event, so the windows stay responsive while a long drawing runs, and the
// drawing becomes visible every few columns through Refresh and Update.
//
// Drivers (tests) may answer message boxes, dialogs and file dialogs without
// showing them, and inspect what was shown.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "shell_backend.h"

class wxDC;
class wxDialog;
class wxEventLoopBase;
class wxConfigBase;
class wxFrame;
class wxPrintData;
class wxTimer;
class wxWindow;

namespace platform {
namespace wx {

class ChosenPrinter;
struct Exposure;
struct PageOp;
struct WxWindow;
struct WxDC;
typedef std::map<int, std::vector<PageOp>> RecordedPages;

class WxBackend : public Backend, public ShellBackend {
 public:
  struct RecordedBox {
    std::string text;
    std::string caption;
    UINT type;
  };
  // Answers a box instead of showing it; returns the button chosen.
  typedef std::function<int(const RecordedBox&)> BoxAnswerer;
  // Answers a dialog instead of running it modally: gets the built dialog and
  // returns the id of the button that "closed" it.
  typedef std::function<int(wxDialog&)> DialogAnswerer;
  // Decides whether a posted message enters the queue (true) or is dropped.
  typedef std::function<bool(const MSG&)> PostFilter;

  WxBackend();
  ~WxBackend() override;

  // --- Backend ---------------------------------------------------------------
  HWND create_window(const WindowRequest& request) override;
  void destroy_window(HWND hwnd) override;
  bool is_window(HWND hwnd) const override;
  RECT client_rect(HWND hwnd) const override;
  RECT window_rect(HWND hwnd) const override;
  bool set_window_pos(HWND hwnd, int x, int y, int cx, int cy, UINT flags) override;
  void show_window(HWND hwnd, int cmd_show) override;
  bool is_visible(HWND hwnd) const override;
  HWND parent(HWND hwnd) const override;
  void set_window_text(HWND hwnd, const std::string& text) override;
  HDC get_dc(HWND hwnd) override;
  void release_dc(HWND hwnd, HDC hdc) override;
  HWND window_from_dc(HDC hdc) const override;
  COLORREF set_pixel(HDC hdc, int x, int y, COLORREF colour) override;
  COLORREF get_pixel(HDC hdc, int x, int y) const override;
  bool text_out(HDC hdc, int x, int y, const std::string& text) override;
  void erase_background(HWND hwnd) override;
  void show_progress(HWND hwnd) override;
  void post_message(const MSG& msg) override;
  bool peek_message(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove) override;
  bool wait_message(MSG* out) override;
  int message_box(HWND owner, const std::string& text, const std::string& caption,
                  UINT type) override;
  void set_registry_key(const std::string& company, const std::string& app) override;
  std::string get_profile_string(const std::string& section, const std::string& entry,
                                 const std::string& fallback) override;
  bool write_profile_string(const std::string& section, const std::string& entry,
                            const std::string& value) override;
  bool file_dialog(const FileDialogRequest& request, std::string* chosen) override;
  bool prepare_printing(CView* view, CPrintInfo* info) override;
  void print_view(CView* view, bool preview) override;
  void print_setup() override;

  // --- ShellBackend ----------------------------------------------------------
  void set_menu(HWND frame, const MenuResource* menu) override;
  void set_accelerators(HWND frame, const AcceleratorResource* table) override;
  void set_recent_files(HWND frame, const std::vector<std::string>& names,
                        const std::string& empty_text) override;
  RECT layout_frame(HWND frame, HWND top_bar, HWND bottom_bar) override;
  bool set_toolbar_buttons(HWND bar, const std::vector<UINT>& buttons,
                           const std::vector<std::string>& tips,
                           const std::vector<std::string>& prompts, int button_width,
                           int button_height) override;
  bool set_status_panes(HWND bar, const std::vector<std::string>& texts) override;
  void set_status_text(HWND bar, int pane, const std::string& text) override;
  bool key_toggled(UINT indicator) override;
  int run_dialog(HWND owner, const DialogResource& dialog) override;
  int run_message_loop() override;

  // --- Driver side -------------------------------------------------------------
  // The wxWidgets window behind a handle (frame, view, bar), or null.
  wxWindow* wx_window(HWND hwnd) const;
  // Builds the dialog of a template as run_dialog shows it (caller owns it).
  std::unique_ptr<wxDialog> build_dialog(HWND owner, const DialogResource& dialog) const;
  const std::vector<RecordedBox>& message_boxes() const { return boxes_; }
  void clear_message_boxes() { boxes_.clear(); }
  void set_box_answerer(BoxAnswerer answerer) { box_answerer_ = std::move(answerer); }
  void set_dialog_answerer(DialogAnswerer answerer) { dialog_answerer_ = std::move(answerer); }
  // Lets a driver hold back messages, such as the paint requests that would
  // start a long drawing; an empty filter lets everything in.
  void set_post_filter(PostFilter filter) { post_filter_ = std::move(filter); }
  // The names the next file dialogs return instead of asking; "" cancels.
  void push_file_dialog_answer(const std::string& path) { file_answers_.push_back(path); }
  // Where the settings are kept (after set_registry_key).
  const std::string& settings_path() const { return settings_path_; }
  // Handles every queued message now (as the main loop would).
  void drain_queue();
  std::size_t queued_messages() const { return queue_.size(); }
  // True while some device context of the window is handed out (a drawing runs).
  bool drawing(HWND hwnd) const;
  // The user asked to close a frame (its close button, the window manager's
  // close): the close goes to the framework as WM_CLOSE, whatever boxes are up.
  void close_requested(HWND frame);

 private:
  WxWindow* find(HWND hwnd) const;
  WxDC* find_dc(HDC hdc) const;
  void schedule_drain();
  // Dispatches the queued paint requests, oldest first, and leaves the rest
  // queued: what a message box's loop does while a drain waits under it.
  void drain_paints();
  bool has_paint_request() const;
  // Every message taken from the queue passes here.
  void note_taken(const MSG& msg);
  // A real exposure reported by the X server: each view of that top-level
  // window that it touches gets its paint request.
  void on_exposed(const Exposure& exposure);
  void release_page_dc(HDC hdc);
  // Has the view draw each page of a job once, its calls kept in pages (the
  // view's pass runs meanwhile, as from any paint) (wx_print.cpp).
  void record_pages(CView* view, CPrintInfo* info, RecordedPages* pages);
  // Opens the preview window on recorded pages, near the main window.
  void show_preview(CView* view, std::shared_ptr<const RecordedPages> pages, int min_page,
                    int max_page);
  wxWindow* view_top_level(CView* view) const;
  void on_frame_close(WxWindow* frame);
  // Runs wxWidgets' events (none of the layer's messages) until no box is on
  // the screen.
  void wait_for_box_answer();
  // The window manager frames, places and sizes a top-level window in its own
  // time; until it has, the sizes wxWidgets reports are guesses. Waits, with
  // wait_for_map, until the server has mapped the frame (however long the
  // manager takes), then
  // (a second at most) until its geometry has stayed the same for a moment,
  // handling wxWidgets' events but none of the layer's messages.
  void settle_frame(WxWindow* frame, bool wait_for_map);
  // The key indicators and the toolbar's button states, brought up to date.
  void refresh_bars();

  std::set<WxWindow*> windows_;
  std::set<WxDC*> dcs_;
  std::deque<MSG> queue_;
  bool drain_scheduled_ = false;
  bool draining_ = false;
  bool printing_ = false;  // a job's pages are being drawn or printed
  bool preview_instead_ = false;  // the print dialog's Preview was chosen
  bool holding_ = false;  // while settle_frame waits: the queue is not drained
  int boxes_open_ = 0;    // message boxes shown and not yet closed
  int boxes_waiting_ = 0; // boxes waiting for the one on the screen to be answered
  bool closing_ = false;  // the user closed the main window while a box was up
  int box_drains_ = 0;    // drains of paint requests running under those boxes
  bool quit_ = false;
  wxEventLoopBase* main_loop_ = nullptr;  // while run_message_loop runs
  int quit_code_ = 0;

  std::vector<RecordedBox> boxes_;
  BoxAnswerer box_answerer_;
  DialogAnswerer dialog_answerer_;
  PostFilter post_filter_;
  std::deque<std::string> file_answers_;

  std::string settings_path_;
  std::unique_ptr<wxConfigBase> config_;
  std::unique_ptr<wxPrintData> print_data_;
  std::unique_ptr<ChosenPrinter> chosen_printer_;  // by the last print dialog
  std::unique_ptr<wxTimer> indicator_timer_;

};

// Starts wxWidgets on the display, installs a WxBackend as the layer's
// backend and runs the framework's start-up (AfxWinMain); returns its exit
// code. Returns -1, having written nothing, when no display can be opened.
int run_on_display(int argc, char** argv);

// True when wxWidgets could start on a display; sets it up for the process
// (tests call this once, before creating a WxBackend).
bool start_wx(int argc, char** argv);
void stop_wx();
// How many wxWidgets assertions have failed in this process (each one is also
// reported on standard error); a fault of the layer when not zero.
int assertion_failures();

}  // namespace wx
}  // namespace platform
