/*
 * Keeps windows, device contexts, the message queue, recorded boxes and settings in memory, with
 * no display behind them. A handle is the address of its object, and calls that need the object
 * first look the handle up in windows_ or dcs_, so an unknown handle gives a default result
 * instead of being dereferenced. Drawing runs from a device context to its window and on into that
 * window's Surface or list of texts. Creating or resizing a window derives the client size from
 * its rectangle and style, and the surface follows that size.
 */
#include "headless_backend.h"

#include <algorithm>

namespace platform {

// The rectangle includes the frame while the surface covers only the client area, so code that
// changes rect must also resize surface. The parent is kept as a handle, and the geometry code
// looks it up again at each use because it may have been destroyed since.
struct HeadlessBackend::HeadlessWindow : Window {
  HWND parent = nullptr;
  DWORD style = 0;
  RECT rect{0, 0, 0, 0};  // window rectangle in the parent's client coordinates (screen at top level)
  bool visible = false;
  std::string text;
  Surface surface;
  std::vector<DrawnText> texts;
  int progress = 0;
  int erased = 0;
};

struct HeadlessBackend::HeadlessDC : DeviceContext {
  HeadlessWindow* window = nullptr;  // null once the window is gone
};

HeadlessBackend::HeadlessBackend() = default;

// The two sets own their objects, so windows and device contexts still open at the end are freed
// here.
HeadlessBackend::~HeadlessBackend() {
  for (HeadlessDC* dc : dcs_) delete dc;
  for (HeadlessWindow* w : windows_) delete w;
}

HeadlessBackend::HeadlessWindow* HeadlessBackend::find(HWND hwnd) const {
  // The set holds derived pointers, and std::less<> compares them with the base pointer by address
  // alone. Null is never inserted, so it finds nothing.
  auto it = windows_.find(static_cast<const Window*>(hwnd));
  return it == windows_.end() ? nullptr : *it;
}

HeadlessBackend::HeadlessDC* HeadlessBackend::find_dc(HDC hdc) const {
  auto it = dcs_.find(static_cast<const DeviceContext*>(hdc));
  return it == dcs_.end() ? nullptr : *it;
}

// Subtracts the non-client insets and stops at zero for a window smaller than its frame. A
// captioned top-level window of 640 x 480 loses 4 + 4 across and 30 + 4 down, which leaves 632 x
// 446.
void HeadlessBackend::client_size_for(const HeadlessWindow& w, int cx, int cy, int* width,
                                      int* height) const {
  int left = 0, top = 0, right = 0, bottom = 0;
  if (!(w.style & WS_CHILD)) {
    left = right = bottom = kFrameBorder;
    // WS_CAPTION is made of two style bits in Win32, one of them WS_BORDER, so both must be set
    // before a caption is counted.
    top = kFrameBorder + ((w.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
  } else if (w.style & WS_BORDER) {
    left = right = top = bottom = 1;
  }
  *width = std::max(0, cx - left - right);
  *height = std::max(0, cy - top - bottom);
}

// Climbs the parent chain recursively, adding each window's position and inset; the insets must
// match those in client_size_for. A captioned top-level window at (100, 50) has its client origin
// at (104, 80), and a bordered child at (10, 10) inside it has its own at (115, 91).
POINT HeadlessBackend::client_origin_on_screen(const HeadlessWindow& w) const {
  POINT origin{w.rect.left, w.rect.top};
  if (HeadlessWindow* p = find(w.parent)) {
    const POINT po = client_origin_on_screen(*p);
    origin.x += po.x;
    origin.y += po.y;
  }
  if (!(w.style & WS_CHILD)) {
    origin.x += kFrameBorder;
    origin.y += kFrameBorder + ((w.style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
  } else if (w.style & WS_BORDER) {
    origin.x += 1;
    origin.y += 1;
  }
  return origin;
}

HWND HeadlessBackend::create_window(const WindowRequest& request) {
  const CREATESTRUCT& cs = request.cs;
  // A parent that is given must be alive, while a null parent is accepted for any style.
  if (cs.hwndParent && !find(cs.hwndParent)) return nullptr;
  auto* w = new HeadlessWindow;
  w->parent = cs.hwndParent;
  w->style = static_cast<DWORD>(cs.style);
  w->visible = (w->style & WS_VISIBLE) != 0;
  w->text = cs.lpszName ? cs.lpszName : "";
  const bool top_level = !(w->style & WS_CHILD);
  // Each default is replaced on its own, before the sums below use it: positions become 0, and
  // sizes become 640 x 480 at top level or 0 for a child.
  const int x = cs.x == CW_USEDEFAULT ? 0 : cs.x;
  const int y = cs.y == CW_USEDEFAULT ? 0 : cs.y;
  const int cx = cs.cx == CW_USEDEFAULT ? (top_level ? kDefaultWidth : 0) : cs.cx;
  const int cy = cs.cy == CW_USEDEFAULT ? (top_level ? kDefaultHeight : 0) : cs.cy;
  w->rect = RECT{x, y, x + cx, y + cy};
  int width = 0, height = 0;
  client_size_for(*w, cx, cy, &width, &height);
  w->surface.resize(width, height);
  // From here windows_ owns the window, until destroy_window or the destructor deletes it.
  windows_.insert(w);
  return w;
}

void HeadlessBackend::destroy_window(HWND hwnd) {
  HeadlessWindow* w = find(hwnd);
  if (!w) return;
  // Device contexts outlive their window and stay in dcs_ until released. Clearing the pointer
  // makes later drawing through them fail instead of reaching freed memory.
  for (HeadlessDC* dc : dcs_) {
    if (dc->window == w) dc->window = nullptr;
  }
  // A dead window's messages go with it; thread messages (WM_QUIT) stay.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
               queue_.end());
  windows_.erase(w);
  delete w;
}

bool HeadlessBackend::is_window(HWND hwnd) const { return find(hwnd) != nullptr; }

RECT HeadlessBackend::client_rect(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  return RECT{0, 0, w->surface.width(), w->surface.height()};
}

RECT HeadlessBackend::window_rect(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  // Starts from the parent's client origin, not the window's own, because the window's own frame
  // belongs to this rectangle.
  POINT origin{w->rect.left, w->rect.top};
  if (const HeadlessWindow* p = find(w->parent)) {
    const POINT po = client_origin_on_screen(*p);
    origin.x += po.x;
    origin.y += po.y;
  }
  return RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
              origin.y + (w->rect.bottom - w->rect.top)};
}

bool HeadlessBackend::set_window_pos(HWND hwnd, int x, int y, int cx, int cy, UINT flags) {
  HeadlessWindow* w = find(hwnd);
  if (!w) return false;
  RECT r = w->rect;
  if (!(flags & SWP_NOMOVE)) {
    // The far edges shift by the same distance as the near ones, so a pure move keeps the size.
    // This has to happen before left and top are overwritten: moving (10, 10, 110, 60) to (30, 20)
    // gives (30, 20, 130, 70).
    r.right += x - r.left;
    r.bottom += y - r.top;
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    // Measured from the position after any move, so one call can do both.
    r.right = r.left + std::max(0, cx);
    r.bottom = r.top + std::max(0, cy);
  }
  w->rect = r;
  int width = 0, height = 0;
  client_size_for(*w, r.right - r.left, r.bottom - r.top, &width, &height);
  // Pixels common to both sizes survive and the recorded texts are untouched; asking for a repaint
  // is left to the caller.
  w->surface.resize(width, height);
  return true;
}

void HeadlessBackend::show_window(HWND hwnd, int cmd_show) {
  if (HeadlessWindow* w = find(hwnd)) w->visible = cmd_show != SW_HIDE;
}

bool HeadlessBackend::is_visible(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w && w->visible;
}

HWND HeadlessBackend::parent(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w ? w->parent : nullptr;
}

void HeadlessBackend::set_window_text(HWND hwnd, const std::string& text) {
  if (HeadlessWindow* w = find(hwnd)) w->text = text;
}

HDC HeadlessBackend::get_dc(HWND hwnd) {
  HeadlessWindow* w = find(hwnd);
  if (!w) return nullptr;
  // Every call makes a new device context, which the caller hands back through release_dc.
  auto* dc = new HeadlessDC;
  dc->window = w;
  dcs_.insert(dc);
  return dc;
}

void HeadlessBackend::release_dc(HWND hwnd, HDC hdc) {
  (void)hwnd;
  // The handle alone identifies the device context, and releasing it a second time finds nothing
  // and does nothing.
  if (HeadlessDC* dc = find_dc(hdc)) {
    dcs_.erase(dc);
    delete dc;
  }
}

HWND HeadlessBackend::window_from_dc(HDC hdc) const {
  const HeadlessDC* dc = find_dc(hdc);
  return dc ? dc->window : nullptr;
}

COLORREF HeadlessBackend::set_pixel(HDC hdc, int x, int y, COLORREF colour) {
  HeadlessDC* dc = find_dc(hdc);
  if (!dc || !dc->window) return CLR_INVALID;
  return dc->window->surface.set(x, y, colour) ? colour : CLR_INVALID;
}

COLORREF HeadlessBackend::get_pixel(HDC hdc, int x, int y) const {
  const HeadlessDC* dc = find_dc(hdc);
  if (!dc || !dc->window) return CLR_INVALID;
  return dc->window->surface.get(x, y);
}

bool HeadlessBackend::text_out(HDC hdc, int x, int y, const std::string& text) {
  HeadlessDC* dc = find_dc(hdc);
  if (!dc || !dc->window) return false;
  // Text is recorded, not rasterised, so the surface's pixels do not change and the position is
  // not checked against its size.
  dc->window->texts.push_back(DrawnText{x, y, text});
  return true;
}

void HeadlessBackend::erase_background(HWND hwnd) {
  HeadlessWindow* w = find(hwnd);
  if (!w) return;
  // A freshly built surface is white throughout, whereas resizing to the same size would keep the
  // old pixels.
  w->surface = Surface(w->surface.width(), w->surface.height());
  w->texts.clear();
  ++w->erased;
}

void HeadlessBackend::show_progress(HWND hwnd) {
  if (HeadlessWindow* w = find(hwnd)) ++w->progress;
}

void HeadlessBackend::post_message(const MSG& msg) { queue_.push_back(msg); }

bool HeadlessBackend::peek_message(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove) {
  // As in Win32, a range of 0 to 0 means no filter on the message number.
  const bool any_number = min == 0 && max == 0;
  // Takes the oldest match and leaves skipped messages in their places. With a paint queued ahead
  // of WM_CLOSE, kPeekSkipPaint returns the WM_CLOSE and the paint stays at the front.
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if ((remove & kPeekSkipPaint) && it->message == WM_PAINT) continue;
    if (!any_number && (it->message < min || it->message > max)) continue;
    if (out) *out = *it;
    // Erasing invalidates the iterator, so the message is copied out first and the loop is left
    // straight after.
    if (remove & PM_REMOVE) queue_.erase(it);
    return true;
  }
  return false;
}

bool HeadlessBackend::wait_message(MSG* out) {
  // Nothing arrives from outside: an empty queue stays empty.
  if (queue_.empty()) return false;
  *out = queue_.front();
  queue_.pop_front();
  return true;
}

int HeadlessBackend::message_box(HWND owner, const std::string& text, const std::string& caption,
                                 UINT type) {
  // Recorded before the handler runs, so the handler already finds this box in message_boxes().
  boxes_.push_back(RecordedBox{owner, text, caption, type});
  if (box_handler_) {
    // Copy: the handler may show boxes of its own, which grows boxes_.
    const RecordedBox shown = boxes_.back();
    return box_handler_(shown);
  }
  // The mask drops the icon and default-button bits, leaving only the button set to choose by.
  switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return IDYES;
    default:
      return IDOK;
  }
}

std::string HeadlessBackend::profile_key(const std::string& section,
                                         const std::string& entry) const {
  // The root already ends in a backslash: root "Co\App\" with section "View" and entry "Zoom"
  // gives "Co\App\View\Zoom". Until set_registry_key is called the root is empty and the key
  // begins with the section.
  return registry_root_ + section + "\\" + entry;
}

void HeadlessBackend::set_registry_key(const std::string& company, const std::string& app) {
  // Entries written earlier keep their old keys, so they are no longer found under the new root.
  registry_root_ = company + "\\" + app + "\\";
}

std::string HeadlessBackend::get_profile_string(const std::string& section,
                                                const std::string& entry,
                                                const std::string& fallback) {
  auto it = profile_.find(profile_key(section, entry));
  return it == profile_.end() ? fallback : it->second;
}

bool HeadlessBackend::write_profile_string(const std::string& section, const std::string& entry,
                                           const std::string& value) {
  profile_[profile_key(section, entry)] = value;
  return true;
}

bool HeadlessBackend::file_dialog(const FileDialogRequest& request, std::string* chosen) {
  // The request is recorded even when the dialog is then cancelled for want of an answer.
  file_requests_.push_back(request);
  if (file_answers_.empty()) return false;
  if (chosen) *chosen = file_answers_.front();
  file_answers_.pop_front();
  return true;
}

const Surface* HeadlessBackend::surface(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  // Points into the window itself, so it is valid only until the window is destroyed.
  return w ? &w->surface : nullptr;
}

std::vector<HeadlessBackend::DrawnText> HeadlessBackend::texts(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w ? w->texts : std::vector<DrawnText>();
}

std::string HeadlessBackend::window_text(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w ? w->text : std::string();
}

int HeadlessBackend::erase_count(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w ? w->erased : 0;
}

int HeadlessBackend::progress_count(HWND hwnd) const {
  const HeadlessWindow* w = find(hwnd);
  return w ? w->progress : 0;
}

bool HeadlessBackend::save_png(HWND hwnd, const std::string& path) const {
  const HeadlessWindow* w = find(hwnd);
  return w && w->surface.save_png(path);
}

void HeadlessBackend::close_window(HWND hwnd) {
  // Only queues the message; the window stays alive until whoever handles WM_CLOSE destroys it.
  if (find(hwnd)) post_message(MSG{hwnd, WM_CLOSE, 0, 0, 0, {0, 0}});
}

}  // namespace platform
