#pragma once
// The headless backend: windows, pixel surfaces, the message queue and modal
// boxes all in memory, for tests and for machines without a display. Beyond
// the Backend interface it lets a driver inspect and steer what happens: read
// a window's pixels and the texts drawn into it, see every message box with its
// text (answered with the first button unless a handler says otherwise), close
// a window as a user would, and save a surface as PNG.
//
// Geometry: the screen is 1280 x 1024. A top-level window has a non-client
// frame of kFrameBorder pixels on each side and, with WS_CAPTION, a caption of
// kCaptionHeight pixels on top; a child window with WS_BORDER has a one-pixel
// border. Every window's surface has its client size.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend.h"
#include "surface.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;
  static constexpr int kFrameBorder = 4;
  static constexpr int kCaptionHeight = 26;
  static constexpr int kDefaultWidth = 640;
  static constexpr int kDefaultHeight = 480;

  struct DrawnText {
    int x;
    int y;
    std::string text;
  };
  struct RecordedBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
  };
  // Answers a box while it is shown (it may pump messages, as a real box's
  // loop does) and returns the button chosen.
  typedef std::function<int(const RecordedBox&)> BoxHandler;

  HeadlessBackend();
  ~HeadlessBackend() override;

  // --- Backend -------------------------------------------------------------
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

  // --- Driver side ---------------------------------------------------------
  // The window's pixels; null for a dead handle.
  const Surface* surface(HWND hwnd) const;
  // Texts drawn into the window, oldest first.
  std::vector<DrawnText> texts(HWND hwnd) const;
  std::string window_text(HWND hwnd) const;
  // How often the window's drawing was asked to become visible.
  int progress_count(HWND hwnd) const;
  // How often the window's background was erased (white, texts gone).
  int erase_count(HWND hwnd) const;
  bool save_png(HWND hwnd, const std::string& path) const;
  // Posts WM_CLOSE, as the user closing the window does.
  void close_window(HWND hwnd);

  const std::vector<RecordedBox>& message_boxes() const { return boxes_; }
  void clear_message_boxes() { boxes_.clear(); }
  void set_box_handler(BoxHandler handler) { box_handler_ = std::move(handler); }

  std::size_t queued_messages() const { return queue_.size(); }
  void clear_queue() { queue_.clear(); }

  // The names the next file dialogs return, in order; an empty queue cancels.
  void push_file_dialog_answer(const std::string& path) { file_answers_.push_back(path); }
  const std::vector<FileDialogRequest>& file_dialogs() const { return file_requests_; }
  // The settings, keyed "company\app\section\entry".
  const std::map<std::string, std::string>& profile() const { return profile_; }

 private:
  struct HeadlessWindow;
  struct HeadlessDC;
  HeadlessWindow* find(HWND hwnd) const;
  HeadlessDC* find_dc(HDC hdc) const;
  // Screen position of the window's client origin.
  POINT client_origin_on_screen(const HeadlessWindow& w) const;
  // The client size a window rectangle of cx x cy leaves.
  void client_size_for(const HeadlessWindow& w, int cx, int cy, int* width, int* height) const;
  std::string profile_key(const std::string& section, const std::string& entry) const;

  // Transparent ordering, so a handle is looked up before it is trusted.
  std::set<HeadlessWindow*, std::less<>> windows_;
  std::set<HeadlessDC*, std::less<>> dcs_;
  std::deque<MSG> queue_;
  std::vector<RecordedBox> boxes_;
  BoxHandler box_handler_;
  std::deque<std::string> file_answers_;
  std::vector<FileDialogRequest> file_requests_;
  std::map<std::string, std::string> profile_;
  std::string registry_root_;
};

}  // namespace platform
