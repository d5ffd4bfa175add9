// Windows, drawing, the message queue, boxes, settings and file dialogs of the
// wxWidgets backend.
#include "wx_backend.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/fileconf.h>
#ifdef _WIN32
#include <wx/msw/regconf.h>
#endif
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "afx_bars.h"
#include "afx_frame.h"
#include "afx_view.h"
#include "wx_box.h"
#include "wx_expose.h"
#include "wx_gtk.h"
#include "wx_ids.h"
#include "system_path.h"
#include "wx_print_job.h"  // a complete ChosenPrinter for the destructor
#include "wx_text.h"
#include "wx_window.h"

namespace platform {
namespace wx {
namespace {

// How long a drawing may run before what it drew is shown again.
constexpr std::chrono::milliseconds kProgressInterval(40);

// Waiting for the window manager: a frame's geometry counts as settled when it
// has stayed the same for kSettledSteps looks kSettleStepMs apart, and the
// wait gives up after kSettleSteps looks. A frame that is shown first waits
// until the server has mapped it, which a window manager does in its own
// time; kMapWaitSteps looks bound that wait only against a manager that
// never answers.
constexpr int kSettleStepMs = 10;
constexpr int kSettledSteps = 5;
constexpr int kSettleSteps = 100;
constexpr int kMapWaitSteps = 12000;

RECT make_rect(int left, int top, int width, int height) {
  return RECT{left, top, left + width, top + height};
}

// The main frame of a view window: the wxWidgets frame our view sits in.
class FrameWindow : public wxFrame {
 public:
  FrameWindow(WxBackend* backend, WxWindow* record, const wxString& title, const wxPoint& pos,
              const wxSize& size)
      : wxFrame(nullptr, wxID_ANY, title, pos, size), backend_(backend), record_(record) {
    Bind(wxEVT_CLOSE_WINDOW, &FrameWindow::on_close, this);
    Bind(wxEVT_SIZE, &FrameWindow::on_size, this);
    Bind(wxEVT_MENU, &FrameWindow::on_command, this);
    Bind(wxEVT_UPDATE_UI, &FrameWindow::on_update_ui, this);
  }

  void detach() { record_ = nullptr; }

  // The frame's own area: its client area with the menu bar, toolbar and
  // status bar, but without the window manager's title bar and borders, which
  // the manager adds (and may change) once it frames the window. The layer's
  // window rectangle of a frame has this size, so that what it measures and
  // what it sets agree whatever the manager does.
  wxSize own_size() const { return GetClientSize() + bars_size(); }
  void set_own_size(const wxSize& size) { SetClientSize(size - bars_size()); }

 private:
  // What the shown bars take of the frame's own area.
  wxSize bars_size() const {
    int height = menu_bar_height(*this);
    if (GetToolBar() && GetToolBar()->IsShown()) height += GetToolBar()->GetSize().y;
    if (GetStatusBar() && GetStatusBar()->IsShown()) height += GetStatusBar()->GetSize().y;
    return wxSize(0, height);
  }

  void on_close(wxCloseEvent& event) {
    if (!record_) {
      event.Skip();
      return;
    }
    // The framework decides (CFrameWnd::OnClose); the wxWidgets frame stays
    // until the layer destroys it. A close that cannot be refused (the session
    // ends) ends the program at once.
    if (!event.CanVeto()) ExitProcess(0);
    event.Veto();
    ::PostMessage(record_, WM_CLOSE, 0, 0);
  }

  void on_size(wxSizeEvent& event) {
    event.Skip();
    if (!record_) return;
    const wxSize client = GetClientSize();
    if (client == last_client_) return;
    last_client_ = client;
    ::SendMessage(record_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.x, client.y));
  }

  // Menu items, tools and shortcuts of the layer's commands go to the
  // framework as WM_COMMAND; anything else (wxWidgets' own) goes on.
  void on_command(wxCommandEvent& event) {
    const UINT cmd = command_of(event.GetId());
    if (!record_ || cmd == 0) {
      event.Skip();
      return;
    }
    ::PostMessage(record_, WM_COMMAND, static_cast<WPARAM>(cmd), 0);
  }

  // Menu items and tools ask the framework's command route whether they are
  // enabled (and, for the bar toggles, checked).
  void on_update_ui(wxUpdateUIEvent& event) {
    CFrameWnd* frame = record_ ? dynamic_cast<CFrameWnd*>(record_->owner) : nullptr;
    const UINT cmd = command_of(event.GetId());
    if (!frame || !frame->m_hWnd || cmd == 0) {
      event.Skip();
      return;
    }
    BOOL enabled = TRUE;
    BOOL checked = FALSE;
    frame->QueryCommandState(cmd, &enabled, &checked);
    event.Enable(enabled != FALSE);
    if (cmd == ID_VIEW_TOOLBAR || cmd == ID_VIEW_STATUS_BAR) event.Check(checked != FALSE);
  }

  WxBackend* backend_;
  WxWindow* record_;
  wxSize last_client_;
};

// A view: shows its pixel surface, and hands size changes and mouse input to
// the layer. Its paint handler never draws anything but the surface.
class ViewWindow : public wxWindow {
 public:
  ViewWindow(wxWindow* parent, WxWindow* record, const wxPoint& pos, const wxSize& size, long style)
      : wxWindow(parent, wxID_ANY, pos, size, style), record_(record) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ViewWindow::on_paint, this);
    Bind(wxEVT_SIZE, &ViewWindow::on_size, this);
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { post_mouse(WM_LBUTTONDOWN, e); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { post_mouse(WM_LBUTTONUP, e); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { post_mouse(WM_MOUSEMOVE, e); });
  }

  void detach() { record_ = nullptr; }

 private:
  // Copies the surface to the screen, and nothing else: GTK paints for
  // reasons of its own too (a frame disabled under a modal box), so the
  // paint requests of the layer come from the server's exposures instead
  // (WxBackend::on_exposed) and from size changes.
  void on_paint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (record_ && record_->image.IsOk()) {
      dc.DrawBitmap(wxBitmap(record_->image), 0, 0);
    } else {
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
    }
  }

  void on_size(wxSizeEvent& event) {
    event.Skip();
    if (!record_) return;
    const wxSize client = GetClientSize();
    if (client == record_->last_size) return;
    record_->last_size = client;
    // The surface keeps what it holds; new parts start white until drawn.
    if (client.x > 0 && client.y > 0) {
      if (record_->image.IsOk()) {
        record_->image.Resize(client, wxPoint(0, 0), 255, 255, 255);
      } else {
        record_->image.Create(client.x, client.y, false);
        record_->image.SetRGB(wxRect(0, 0, client.x, client.y), 255, 255, 255);
      }
    } else {
      record_->image.Destroy();
    }
    ::SendMessage(record_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.x, client.y));
    // A new size asks for an erasing repaint, as it does on the platform the
    // layer imitates.
    ::InvalidateRect(record_, nullptr, TRUE);
    withdraw_outdated_boxes();
  }

  void post_mouse(UINT message, wxMouseEvent& event) {
    event.Skip();
    if (!record_) return;
    WPARAM keys = 0;
    if (event.LeftIsDown()) keys |= MK_LBUTTON;
    if (event.RightIsDown()) keys |= MK_RBUTTON;
    if (event.ShiftDown()) keys |= MK_SHIFT;
    if (event.ControlDown()) keys |= MK_CONTROL;
    ::PostMessage(record_, message, keys, MAKELPARAM(event.GetX(), event.GetY()));
  }

  WxWindow* record_;
};

long window_style_of(DWORD style) {
  return (style & WS_BORDER) ? wxBORDER_SIMPLE : wxBORDER_NONE;
}

wxWindow* top_level_of(wxWindow* w) { return w ? wxGetTopLevelParent(w) : nullptr; }

// A dialog never larger than the screen's work area (without a window
// manager GTK's file chooser would otherwise open wider and taller than a
// small screen, its buttons out of reach), centred on its main window.
void fit_on_screen(wxTopLevelWindow* dialog) {
  int width = 0;
  int height = 0;
  work_area_size(dialog, &width, &height);
  if (width <= 0 || height <= 0) return;
  const wxSize wanted = dialog->GetSize();
  const wxSize fitted(std::min(wanted.x, width * 9 / 10), std::min(wanted.y, height * 9 / 10));
  dialog->SetMaxSize(wxSize(width, height));
  if (fitted != wanted) dialog->SetSize(fitted);
  // Over the window it belongs to, as the platform places its dialogs.
  if (dialog->GetParent()) {
    dialog->CentreOnParent();
  } else {
    dialog->CentreOnScreen();
  }
}

}  // namespace

void draw_text(wxDC& target, int x, int y, const std::string& text) {
  target.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  target.SetTextForeground(*wxBLACK);
  target.SetTextBackground(*wxWHITE);
  target.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
  target.DrawText(from_utf8(text), x, y);
}

void replay(wxDC& target, const std::vector<PageOp>& ops) {
  for (const PageOp& op : ops) {
    if (!op.text.empty()) {
      draw_text(target, op.x, op.y, op.text);
      continue;
    }
    target.SetPen(wxPen(wxColour(GetRValue(op.colour), GetGValue(op.colour), GetBValue(op.colour))));
    target.DrawPoint(op.x, op.y);
  }
}

WxBackend::WxBackend() {
  if (wxTheApp) start_expose_watch([this](const Exposure& exposure) { on_exposed(exposure); });
}

WxBackend::~WxBackend() {
  stop_expose_watch();
  for (WxDC* dc : dcs_) delete dc;
  for (WxWindow* w : windows_) delete w;
}

WxWindow* WxBackend::find(HWND hwnd) const {
  WxWindow* w = static_cast<WxWindow*>(hwnd);
  return windows_.count(w) ? w : nullptr;
}

WxDC* WxBackend::find_dc(HDC hdc) const {
  WxDC* dc = static_cast<WxDC*>(hdc);
  return dcs_.count(dc) ? dc : nullptr;
}

wxWindow* WxBackend::wx_window(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  return w ? w->wx : nullptr;
}

bool WxBackend::drawing(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  return w && w->open_dcs > 0;
}

// --- Windows -----------------------------------------------------------------

HWND WxBackend::create_window(const WindowRequest& request) {
  const CREATESTRUCT& cs = request.cs;
  auto record = new WxWindow;
  record->owner = request.owner;
  record->text = cs.lpszName ? cs.lpszName : "";
  WxWindow* parent = find(cs.hwndParent);
  const bool default_pos = cs.x == CW_USEDEFAULT;
  const bool default_size = cs.cx == CW_USEDEFAULT;
  const wxPoint pos = default_pos ? wxDefaultPosition : wxPoint(cs.x, cs.y);
  const wxSize size = default_size ? wxDefaultSize : wxSize(cs.cx, cs.cy);

  if (!parent) {
    record->kind = Kind::Frame;
    auto frame = new FrameWindow(this, record, from_utf8(record->text), pos, size);
    record->wx = frame;
    take_close_requests(frame, [this, record] { close_requested(record); });
  } else {
    record->parent = parent;
    wxFrame* frame = dynamic_cast<wxFrame*>(parent->wx);
    if (frame && request.owner && request.owner->IsKindOf(RUNTIME_CLASS(CToolBar))) {
      record->kind = Kind::ToolBar;
      record->wx = frame->CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxNO_BORDER);
    } else if (frame && request.owner && request.owner->IsKindOf(RUNTIME_CLASS(CStatusBar))) {
      record->kind = Kind::StatusBar;
      record->wx = frame->CreateStatusBar(1);
    } else if (request.owner && request.owner->IsKindOf(RUNTIME_CLASS(CView))) {
      record->kind = Kind::View;
      record->wx = new ViewWindow(parent->wx, record, pos, size,
                                  window_style_of(static_cast<DWORD>(cs.style)));
    } else {
      record->kind = Kind::Child;
      record->wx = new wxWindow(parent->wx, wxID_ANY, pos, size,
                                window_style_of(static_cast<DWORD>(cs.style)));
    }
    if (record->wx && !(static_cast<DWORD>(cs.style) & WS_VISIBLE)) record->wx->Hide();
  }
  if (!record->wx) {
    delete record;
    return nullptr;
  }
  record->last_shown = std::chrono::steady_clock::now();
  windows_.insert(record);
  return record;
}

void WxBackend::destroy_window(HWND hwnd) {
  WxWindow* w = find(hwnd);
  if (!w) return;
  for (WxDC* dc : dcs_) {
    if (dc->window == w) dc->window = nullptr;
  }
  wxFrame* frame = w->parent ? dynamic_cast<wxFrame*>(static_cast<WxWindow*>(w->parent)->wx) : nullptr;
  switch (w->kind) {
    case Kind::Frame:
      static_cast<FrameWindow*>(w->wx)->detach();
      break;
    case Kind::View:
      static_cast<ViewWindow*>(w->wx)->detach();
      break;
    case Kind::ToolBar:
      if (frame) frame->SetToolBar(nullptr);
      break;
    case Kind::StatusBar:
      if (frame) frame->SetStatusBar(nullptr);
      break;
    case Kind::Child:
      break;
  }
  w->wx->Destroy();
  windows_.erase(w);
  delete w;
}

bool WxBackend::is_window(HWND hwnd) const { return find(hwnd) != nullptr; }

RECT WxBackend::client_rect(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  const wxSize size = w->wx->GetClientSize();
  return make_rect(0, 0, size.x, size.y);
}

RECT WxBackend::window_rect(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  if (!w) return RECT{0, 0, 0, 0};
  if (w->kind == Kind::Frame) {
    const wxPoint origin = w->wx->GetPosition();
    const wxSize size = static_cast<FrameWindow*>(w->wx)->own_size();
    return make_rect(origin.x, origin.y, size.x, size.y);
  }
  wxWindow* parent = w->wx->GetParent();
  if (w->wx->IsTopLevel() || !parent) {
    const wxRect r = w->wx->GetScreenRect();
    return make_rect(r.x, r.y, r.width, r.height);
  }
  // A child's outer edge (its border included) in screen coordinates; the
  // screen position wxWidgets reports for a child is that of its client area.
  const wxPoint origin = parent->ClientToScreen(w->wx->GetPosition());
  const wxSize size = w->wx->GetSize();
  return make_rect(origin.x, origin.y, size.x, size.y);
}

bool WxBackend::set_window_pos(HWND hwnd, int x, int y, int cx, int cy, UINT flags) {
  WxWindow* w = find(hwnd);
  if (!w) return false;
  if (w->kind == Kind::ToolBar || w->kind == Kind::StatusBar) return true;  // the frame places bars
  if (w->kind == Kind::Frame) {
    auto frame = static_cast<FrameWindow*>(w->wx);
    if (!(flags & SWP_NOMOVE)) frame->Move(x, y, wxSIZE_ALLOW_MINUS_ONE);
    if (!(flags & SWP_NOSIZE)) frame->set_own_size(wxSize(cx, cy));
    if (frame->IsShown()) settle_frame(w, false);
    return true;
  }
  const wxRect now = w->wx->GetRect();
  const int nx = (flags & SWP_NOMOVE) ? now.x : x;
  const int ny = (flags & SWP_NOMOVE) ? now.y : y;
  const int ncx = (flags & SWP_NOSIZE) ? now.width : cx;
  const int ncy = (flags & SWP_NOSIZE) ? now.height : cy;
  w->wx->SetSize(nx, ny, ncx, ncy, wxSIZE_ALLOW_MINUS_ONE);
  return true;
}

void WxBackend::show_window(HWND hwnd, int cmd_show) {
  WxWindow* w = find(hwnd);
  if (!w) return;
  const bool was_shown = w->wx->IsShown();
  w->wx->Show(cmd_show != SW_HIDE);
  if (w->kind == Kind::Frame && cmd_show != SW_HIDE) {
    w->wx->Raise();
    if (!was_shown) settle_frame(w, true);
  }
}

void WxBackend::on_exposed(const Exposure& exposure) {
  const ScreenRect& area = exposure.area;
  const wxRect exposed(area.x, area.y, area.width, area.height);
  for (WxWindow* w : windows_) {
    if (w->kind != Kind::View || !w->wx->IsShownOnScreen()) continue;
    if (top_level_handle(w->wx) != exposure.top_level) continue;
    const wxRect client(w->wx->ClientToScreen(wxPoint(0, 0)), w->wx->GetClientSize());
    // The surface still holds the picture; the pass repaints all of it.
    if (client.Intersects(exposed)) ::InvalidateRect(w, nullptr, FALSE);
  }
}

void WxBackend::settle_frame(WxWindow* frame, bool wait_for_map) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  std::unique_ptr<wxGUIEventLoop> own_loop;
  std::unique_ptr<wxEventLoopActivator> activator;
  if (!loop) {
    own_loop.reset(new wxGUIEventLoop);
    activator.reset(new wxEventLoopActivator(own_loop.get()));
    loop = own_loop.get();
  }
  auto window = static_cast<FrameWindow*>(frame->wx);
  auto geometry = [window] {
    return std::make_tuple(window->GetPosition(), window->GetSize(), window->own_size(),
                           window->GetClientSize());
  };
  const bool was_holding = holding_;
  holding_ = true;
  for (int step = 0; wait_for_map && step < kMapWaitSteps && !mapped_on_screen(window); ++step) {
    while (loop->Pending()) loop->Dispatch();
    wxMilliSleep(kSettleStepMs);
  }
  auto last = geometry();
  int unchanged = 0;
  for (int step = 0; step < kSettleSteps && unchanged < kSettledSteps; ++step) {
    while (loop->Pending()) loop->Dispatch();
    wxMilliSleep(kSettleStepMs);
    const auto now = geometry();
    unchanged = now == last ? unchanged + 1 : 0;
    last = now;
  }
  holding_ = was_holding;
  if (!holding_ && !queue_.empty()) schedule_drain();
}

bool WxBackend::is_visible(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  return w && w->wx->IsShown();
}

HWND WxBackend::parent(HWND hwnd) const {
  WxWindow* w = find(hwnd);
  return w ? w->parent : nullptr;
}

void WxBackend::set_window_text(HWND hwnd, const std::string& text) {
  WxWindow* w = find(hwnd);
  if (!w) return;
  w->text = text;
  if (w->kind == Kind::Frame) {
    static_cast<wxFrame*>(w->wx)->SetTitle(from_utf8(text));
  } else {
    w->wx->SetLabel(from_utf8(text));
  }
}

// --- Drawing -----------------------------------------------------------------

HDC WxBackend::get_dc(HWND hwnd) {
  WxWindow* w = find(hwnd);
  if (!w) return nullptr;
  auto dc = new WxDC;
  dc->window = w;
  ++w->open_dcs;
  w->last_column = -1;
  dcs_.insert(dc);
  return dc;
}

void WxBackend::release_dc(HWND hwnd, HDC hdc) {
  (void)hwnd;
  WxDC* dc = find_dc(hdc);
  if (!dc) return;
  if (dc->window) --dc->window->open_dcs;
  dcs_.erase(dc);
  delete dc;
}

HWND WxBackend::window_from_dc(HDC hdc) const {
  WxDC* dc = find_dc(hdc);
  return dc ? dc->window : nullptr;
}

COLORREF WxBackend::set_pixel(HDC hdc, int x, int y, COLORREF colour) {
  WxDC* dc = find_dc(hdc);
  if (!dc) return CLR_INVALID;
  if (dc->recording) {
    dc->recording->push_back(PageOp{x, y, std::string(), colour});
    return colour;
  }
  WxWindow* w = dc->window;
  if (!w || !w->image.IsOk() || x < 0 || y < 0 || x >= w->image.GetWidth() ||
      y >= w->image.GetHeight()) {
    return CLR_INVALID;
  }
  w->image.SetRGB(x, y, GetRValue(colour), GetGValue(colour), GetBValue(colour));
  // A drawing that walks column by column becomes visible as it goes.
  if (x != w->last_column) {
    w->last_column = x;
    if (std::chrono::steady_clock::now() - w->last_shown >= kProgressInterval) show_progress(w);
  }
  return colour;
}

COLORREF WxBackend::get_pixel(HDC hdc, int x, int y) const {
  WxDC* dc = find_dc(hdc);
  WxWindow* w = dc ? dc->window : nullptr;
  if (!w || !w->image.IsOk() || x < 0 || y < 0 || x >= w->image.GetWidth() ||
      y >= w->image.GetHeight()) {
    return CLR_INVALID;
  }
  return RGB(w->image.GetRed(x, y), w->image.GetGreen(x, y), w->image.GetBlue(x, y));
}

bool WxBackend::text_out(HDC hdc, int x, int y, const std::string& text) {
  WxDC* dc = find_dc(hdc);
  if (!dc) return false;
  if (dc->recording) {
    dc->recording->push_back(PageOp{x, y, text, 0});
    return true;
  }
  WxWindow* w = dc->window;
  if (!w || !w->image.IsOk()) return false;
  wxBitmap bitmap(w->image);
  {
    wxMemoryDC memory(bitmap);
    draw_text(memory, x, y, text);
  }
  w->image = bitmap.ConvertToImage();
  w->wx->Refresh(false);  // shown with the next repaint of the window
  return true;
}

void WxBackend::erase_background(HWND hwnd) {
  WxWindow* w = find(hwnd);
  if (!w || w->kind != Kind::View || !w->image.IsOk()) return;
  w->image.SetRGB(wxRect(0, 0, w->image.GetWidth(), w->image.GetHeight()), 255, 255, 255);
  show_progress(w);
}

void WxBackend::show_progress(HWND hwnd) {
  WxWindow* w = find(hwnd);
  if (!w || w->kind != Kind::View) return;
  w->last_shown = std::chrono::steady_clock::now();
  w->wx->Refresh(false);
  w->wx->Update();
}

// --- Messages ----------------------------------------------------------------

void WxBackend::post_message(const MSG& msg) {
  if (post_filter_ && !post_filter_(msg)) return;
  // Mouse moves that nobody has taken yet collapse into the latest one.
  if (msg.message == WM_MOUSEMOVE && !queue_.empty() && queue_.back().message == WM_MOUSEMOVE &&
      queue_.back().hwnd == msg.hwnd) {
    queue_.back() = msg;
  } else {
    queue_.push_back(msg);
  }
  schedule_drain();
}

void WxBackend::schedule_drain() {
  if (drain_scheduled_ || !wxTheApp) return;
  drain_scheduled_ = true;
  wxTheApp->CallAfter([this] {
    drain_scheduled_ = false;
    drain_queue();
  });
}

void WxBackend::drain_queue() {
  // Messages posted while a drain runs are taken by that drain (or by a pump
  // inside it); a second drain never nests inside the first, except for the
  // paint requests that a message box's own loop handles.
  if (holding_) return;
  if (draining_) {
    if (boxes_open_ > box_drains_ && boxes_waiting_ == 0) drain_paints();
    return;
  }
  draining_ = true;
  while (!queue_.empty() && !quit_) {
    // At the nesting limit the paint waits for the innermost one to end.
    if (queue_.front().message == WM_PAINT && !paint_may_start()) break;
    const MSG msg = queue_.front();
    queue_.pop_front();
    note_taken(msg);
    if (msg.message == WM_QUIT) {
      quit_ = true;
      quit_code_ = static_cast<int>(msg.wParam);
      if (main_loop_ && main_loop_->IsRunning()) main_loop_->ScheduleExit(quit_code_);
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  draining_ = false;
}

void WxBackend::drain_paints() {
  ++box_drains_;
  for (auto it = queue_.begin(); it != queue_.end() && paint_may_start();) {
    if (it->message != WM_PAINT) {
      ++it;
      continue;
    }
    const MSG msg = *it;
    queue_.erase(it);
    DispatchMessage(&msg);
    it = queue_.begin();  // the pass may have changed the queue
  }
  --box_drains_;
}

bool WxBackend::has_paint_request() const {
  return std::any_of(queue_.begin(), queue_.end(),
                     [](const MSG& msg) { return msg.message == WM_PAINT; });
}

bool WxBackend::peek_message(MSG* out, HWND hwnd, UINT min, UINT max, UINT remove) {
  const bool pump = hwnd == nullptr && min == 0 && max == 0 && (remove & PM_REMOVE);
  if (pump) {
    // One pending event of wxWidgets' own per pump keeps the windows alive.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && loop->Pending()) loop->Dispatch();
  }
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if (hwnd && it->hwnd != hwnd) continue;
    if ((remove & kPeekSkipPaint) && it->message == WM_PAINT) continue;
    if ((min || max) && (it->message < min || it->message > max)) continue;
    *out = *it;
    if (remove & PM_REMOVE) {
      queue_.erase(it);
      note_taken(*out);
    }
    return true;
  }
  return false;
}

bool WxBackend::wait_message(MSG* out) {
  while (queue_.empty()) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) return false;
    loop->Dispatch();
  }
  *out = queue_.front();
  queue_.pop_front();
  note_taken(*out);
  return true;
}

void WxBackend::note_taken(const MSG& msg) {
  if (msg.message == WM_CLOSE) closing_ = false;  // boxes of the close's own handling show
}

// --- Boxes ---------------------------------------------------------------------

int WxBackend::message_box(HWND owner, const std::string& text, const std::string& caption,
                           UINT type) {
  if (box_answerer_) {
    boxes_.push_back(RecordedBox{text, caption, type});
    return box_answerer_(boxes_.back());
  }
  // A box never covers another: it waits until the one on the screen is
  // answered, and by then it may have nothing left to say.
  wait_for_box_answer();
  if (closing_) return close_answer(type);
  const BoxOrigin origin = box_origin(type);
  if (box_outdated_since(origin)) return IDOK;
  boxes_.push_back(RecordedBox{text, caption, type});
  WxWindow* w = find(owner);
  wxWindow* parent = top_level_of(w ? w->wx : nullptr);
  if (!parent) parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  // The box's own loop handles the paint requests queued meanwhile (a pass
  // runs under the box); the rest of the queue waits until it closes. What
  // the box covered is restored from the surface when it goes.
  ++boxes_open_;
  if (has_paint_request()) schedule_drain();
  // A box for a size the window has left is withdrawn when the window takes
  // another one: the paint of that size shows what holds then.
  const int answer =
      run_box(parent, text, caption, type, [origin] { return box_outdated_since(origin); });
  --boxes_open_;
  if (!queue_.empty()) schedule_drain();
  return answer;
}

void WxBackend::wait_for_box_answer() {
  if (!box_on_screen()) return;
  wxGUIEventLoop loop;
  wxEventLoopActivator active(&loop);
  ++boxes_waiting_;
  while (box_on_screen()) loop.Dispatch();
  --boxes_waiting_;
}

void WxBackend::close_requested(HWND frame) {
  if (!find(frame)) return;  // the layer has destroyed it already
  // With a box up the frame is disabled, and the passes that wait under the
  // boxes must go on for the close to reach them: the boxes are answered as
  // their close buttons would, and no further box is shown until the close
  // is taken from the queue.
  if (box_on_screen()) {
    closing_ = true;
    close_boxes_on_screen();
  }
  ::PostMessage(frame, WM_CLOSE, 0, 0);
}

// --- Settings ------------------------------------------------------------------

void WxBackend::set_registry_key(const std::string& company, const std::string& app) {
#ifdef _WIN32
  // The user's registry, where the framework keeps an application's settings.
  settings_path_ = "HKEY_CURRENT_USER\\Software\\" + company + "\\" + app;
  config_.reset(new wxRegConfig(from_utf8(app), from_utf8(company), wxEmptyString, wxEmptyString,
                                wxCONFIG_USE_LOCAL_FILE));
#else
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string dir = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.config";
  dir += "/" + company;
  wxFileName::Mkdir(from_utf8(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  settings_path_ = dir + "/" + app + ".ini";
  config_.reset(new wxFileConfig(wxEmptyString, wxEmptyString, from_utf8(settings_path_),
                                 wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
#endif
}

std::string WxBackend::get_profile_string(const std::string& section, const std::string& entry,
                                          const std::string& fallback) {
  if (!config_) return fallback;
  wxString value;
  if (!config_->Read(from_utf8("/" + section + "/" + entry), &value)) return fallback;
  return std::string(value.utf8_str());
}

bool WxBackend::write_profile_string(const std::string& section, const std::string& entry,
                                     const std::string& value) {
  if (!config_) return false;
  // Written through at once: the program may end without a normal shutdown.
  return config_->Write(from_utf8("/" + section + "/" + entry), from_utf8(value)) &&
         config_->Flush();
}

// --- File dialogs ----------------------------------------------------------------

bool WxBackend::file_dialog(const FileDialogRequest& request, std::string* chosen) {
  if (!file_answers_.empty()) {
    const std::string answer = file_answers_.front();
    file_answers_.pop_front();
    if (answer.empty()) return false;
    *chosen = answer;
    return true;
  }
  // "Name|*.ext|...||" as the framework writes filters; wxWidgets wants no
  // trailing empty pair.
  std::string filter = request.filter;
  while (filter.size() >= 2 && filter.compare(filter.size() - 2, 2, "||") == 0) filter.pop_back();
  if (!filter.empty() && filter.back() == '|') filter.pop_back();
  if (filter.empty()) filter = "*";
  const long style = request.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST)
                                  : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  // The dialog starts in the folder of the path it is given, or else in the
  // working folder, as the framework's dialogs do; the name it proposes is
  // the path's last component.
  const std::string& initial = request.initial_path;
  const std::size_t name_start = last_component_start(initial);
  const std::string folder = name_start > 0 ? initial.substr(0, name_start) : absolute_path(".");
  wxFileDialog dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                      request.title.empty() ? wxString(wxFileSelectorPromptStr)
                                            : from_utf8(request.title),
                      wxEmptyString, from_utf8(initial.substr(name_start)), from_utf8(filter),
                      style);
  start_in_folder(dialog, folder);
  fit_on_screen(&dialog);
  keep_on_screen(&dialog);
  if (dialog.ShowModal() != wxID_OK) return false;
  *chosen = chosen_file(dialog);
  return !chosen->empty();
}

}  // namespace wx
}  // namespace platform
