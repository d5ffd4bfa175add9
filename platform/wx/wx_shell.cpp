// Menus, shortcuts, control bars, template dialogs and the message loop of the
// wxWidgets backend.
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/fontenum.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "afx_frame.h"
#include "afx_ids.h"
#include "wx_backend.h"
#include "wx_gtk.h"
#include "wx_ids.h"
#include "wx_keys.h"
#include "wx_text.h"
#include "wx_window.h"

namespace platform {
namespace wx {
namespace {

// How often the status bar's key indicators look at the keyboard and the
// toolbar's buttons at their commands' states.
constexpr int kIndicatorPeriodMs = 250;

// The status prompt of a command: its string up to the '\n'.
wxString prompt_of(UINT id) {
  const char* text = find_string_resource(id);
  if (!text) return wxString();
  std::string s = text;
  // Without a '\n', find gives npos and substr keeps the whole string. "Open a file\nOpen" gives
  // "Open a file".
  return from_utf8(s.substr(0, s.find('\n')));
}

// These commands become check items in set_menu; wxWidgets lets only a checkable item carry a
// check mark.
bool is_toggle(UINT id) { return id == ID_VIEW_TOOLBAR || id == ID_VIEW_STATUS_BAR; }

// The test is a range, so the 16 ids must be consecutive; set_recent_files counts through the same
// range.
bool is_recent_file(UINT id) { return id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16; }

// A key whose wxWidgets code differs from its VK_ code needs a case of its own here. Through the
// default, VK_F5 (0x74) would be taken for the character 't'.
int wx_key(WORD vk) {
  switch (vk) {
    case VK_BACK: return WXK_BACK;
    case VK_DELETE: return WXK_DELETE;
    case VK_INSERT: return WXK_INSERT;
    case VK_F6: return WXK_F6;
    default: return vk;  // letters and digits are their ASCII codes in both
  }
}

// The toolbar picture of a standard command; the artwork is the art
// provider's, scaled to the button size.
wxBitmap button_bitmap(UINT id, const wxSize& size) {
  wxArtID art = wxART_MISSING_IMAGE;
  switch (id) {
    case ID_FILE_NEW: art = wxART_NEW; break;
    case ID_FILE_OPEN: art = wxART_FILE_OPEN; break;
    case ID_FILE_SAVE: art = wxART_FILE_SAVE; break;
    case ID_EDIT_CUT: art = wxART_CUT; break;
    case ID_EDIT_COPY: art = wxART_COPY; break;
    case ID_EDIT_PASTE: art = wxART_PASTE; break;
    case ID_FILE_PRINT: art = wxART_PRINT; break;
    case ID_APP_ABOUT: art = wxART_HELP; break;
    default: break;
  }
  wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16));
  // The art provider may have no picture, and an invalid bitmap cannot be converted to an image; a
  // plain grey one of the button's size keeps the toolbar even.
  if (!bitmap.IsOk()) {
    wxImage blank(size.x, size.y);
    blank.SetRGB(wxRect(0, 0, size.x, size.y), 192, 192, 192);
    return wxBitmap(blank);
  }
  wxImage image = bitmap.ConvertToImage();
  if (image.GetSize() != size) image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image);
}

// The program's icon: the region's escape colour with a black disc, the
// colours of its picture.
wxBitmap app_icon(const wxSize& size) {
  // Pixels are tested at their centres, hence the 0.5. At 32 by 32 the centre is 16 and the radius
  // 11.2, so row 15 is black from x = 5 (10.5 from the centre) to x = 26. The radius follows the
  // width alone.
  wxImage image(size.x, size.y);
  const double cx = size.x / 2.0;
  const double cy = size.y / 2.0;
  const double r = size.x * 0.35;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= r * r) {
        image.SetRGB(x, y, 0, 0, 0);
      } else {
        image.SetRGB(x, y, 222, 184, 135);
      }
    }
  }
  return wxBitmap(image);
}

}  // namespace

// --- Frames ---------------------------------------------------------------------

void WxBackend::set_menu(HWND frame_hwnd, const MenuResource* menu) {
  WxWindow* w = find(frame_hwnd);
  wxFrame* frame = w ? dynamic_cast<wxFrame*>(w->wx) : nullptr;
  if (!frame) return;
  // The remembered menu belongs to the bar being replaced. Forgetting it first means that
  // set_recent_files does nothing when the new menu has no recent-file item, or when there is no
  // menu.
  w->mru_menu = nullptr;
  w->mru_position = -1;
  if (!menu) {
    frame->SetMenuBar(nullptr);
    return;
  }
  auto bar = new wxMenuBar;
  for (const MenuPopup& popup : menu->popups) {
    auto drop = new wxMenu;
    for (const MenuItem& item : popup.items) {
      if (item.flags & MF_SEPARATOR) {
        drop->AppendSeparator();
        continue;
      }
      // Only the first recent-file item sets the place. The count is taken before the item is
      // appended, so it is the item's own index, separators included: after New, Open and a
      // separator it is 3.
      if (is_recent_file(item.id) && !w->mru_menu) {
        w->mru_menu = drop;
        w->mru_position = static_cast<int>(drop->GetMenuItemCount());
      }
      wxMenuItem* added =
          drop->Append(wx_id_of(item.id), from_utf8(item.text), prompt_of(item.id),
                       is_toggle(item.id) ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item.flags & MF_GRAYED) added->Enable(false);
    }
    bar->Append(drop, from_utf8(popup.text));
  }
  frame->SetMenuBar(bar);
  frame->SetIcon([] {
    wxIcon icon;
    icon.CopyFromBitmap(app_icon(wxSize(32, 32)));
    return icon;
  }());
}

// Replaces the window's whole table; a null table removes its shortcuts. The command ids pass
// through wx_id_of as the menu items' do, so a shortcut and its menu item send the same id.
void WxBackend::set_accelerators(HWND frame_hwnd, const AcceleratorResource* table) {
  WxWindow* w = find(frame_hwnd);
  if (!w) return;
  if (!table) {
    w->wx->SetAcceleratorTable(wxNullAcceleratorTable);
    return;
  }
  std::vector<wxAcceleratorEntry> entries;
  for (const Accelerator& a : table->entries) {
    int flags = wxACCEL_NORMAL;
    if (a.fVirt & FCONTROL) flags |= wxACCEL_CTRL;
    if (a.fVirt & FSHIFT) flags |= wxACCEL_SHIFT;
    if (a.fVirt & FALT) flags |= wxACCEL_ALT;
    entries.emplace_back(flags, wx_key(a.key), wx_id_of(a.cmd));
  }
  // The table makes its own copy of the entries, so the vector may go when the method returns.
  w->wx->SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// Rebuilds the recent-file items in place. It relies on the menu and position that set_menu
// stored, so set_menu has to run first; without them the call does nothing.
void WxBackend::set_recent_files(HWND frame_hwnd, const std::vector<std::string>& names,
                                 const std::string& empty_text) {
  WxWindow* w = find(frame_hwnd);
  if (!w || !w->mru_menu) return;
  // All 16 ids are tried because the number of items left by the last call is not kept. The items
  // above the stored position are not touched, so that position stays right.
  for (UINT id = ID_FILE_MRU_FILE1; id <= ID_FILE_MRU_FILE16; ++id) {
    if (w->mru_menu->FindItem(wx_id_of(id))) w->mru_menu->Destroy(wx_id_of(id));
  }
  const wxString prompt = prompt_of(ID_FILE_MRU_FILE1);
  if (names.empty()) {
    // The placeholder takes the first file's id, so the next call removes it like any other entry.
    w->mru_menu->Insert(static_cast<size_t>(w->mru_position), wx_id_of(ID_FILE_MRU_FILE1),
                        from_utf8(empty_text), prompt)
        ->Enable(false);
    return;
  }
  // Inserting, not appending, keeps the items that follow the list below it. With position 3,
  // names[0] goes to 3 and names[1] to 4; names past the sixteenth are left out.
  for (std::size_t i = 0; i < names.size() && i < 16; ++i) {
    w->mru_menu->Insert(static_cast<size_t>(w->mru_position) + i,
                        wx_id_of(static_cast<UINT>(ID_FILE_MRU_FILE1 + i)), from_utf8(names[i]),
                        prompt);
  }
}

RECT WxBackend::layout_frame(HWND frame_hwnd, HWND top_bar, HWND bottom_bar) {
  (void)top_bar;
  (void)bottom_bar;
  WxWindow* w = find(frame_hwnd);
  // An unknown handle gives an empty rectangle.
  if (!w) return RECT{0, 0, 0, 0};
  // wxWidgets places a frame's toolbar and status bar itself; the client area
  // it reports is what is left between them.
  const wxSize client = w->wx->GetClientSize();
  return RECT{0, 0, client.x, client.y};
}

// --- Control bars -------------------------------------------------------------------

bool WxBackend::set_toolbar_buttons(HWND bar_hwnd, const std::vector<UINT>& buttons,
                                    const std::vector<std::string>& tips,
                                    const std::vector<std::string>& prompts, int button_width,
                                    int button_height) {
  WxWindow* w = find(bar_hwnd);
  wxToolBar* bar = w ? dynamic_cast<wxToolBar*>(w->wx) : nullptr;
  if (!bar) return false;
  const wxSize size(button_width, button_height);
  // Clearing first lets a later call replace the buttons, not add to them.
  bar->ClearTools();
  bar->SetToolBitmapSize(size);
  // The three lists run in parallel, separators included: tips and prompts need an entry at the
  // index of each button, as their lengths are not checked.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i] == ID_SEPARATOR) {
      bar->AddSeparator();
      continue;
    }
    bar->AddTool(wx_id_of(buttons[i]), from_utf8(tips[i]), button_bitmap(buttons[i], size),
                 from_utf8(tips[i]), wxITEM_NORMAL);
    bar->SetToolLongHelp(wx_id_of(buttons[i]), from_utf8(prompts[i]));
  }
  // The added tools take effect only once the bar is realized, so this comes after the last of
  // them.
  return bar->Realize();
}

bool WxBackend::set_status_panes(HWND bar_hwnd, const std::vector<std::string>& texts) {
  WxWindow* w = find(bar_hwnd);
  wxStatusBar* bar = w ? dynamic_cast<wxStatusBar*>(w->wx) : nullptr;
  if (!bar || texts.empty()) return false;
  // The message pane stretches; every other pane is as wide as its text.
  std::vector<int> widths;
  // A width of -1 takes the space left over; a positive one is in pixels. A text 30 pixels wide
  // gets a pane of 46, the 16 being room around it.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    widths.push_back(i == 0 ? -1 : bar->GetTextExtent(from_utf8(texts[i])).x + 16);
  }
  bar->SetFieldsCount(static_cast<int>(texts.size()), widths.data());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    bar->SetStatusText(from_utf8(texts[i]), static_cast<int>(i));
  }
  // One timer serves every later call too; it is made with the first status bar that gets its
  // panes.
  if (!indicator_timer_) {
    indicator_timer_.reset(new wxTimer);
    indicator_timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { refresh_bars(); });
    indicator_timer_->Start(kIndicatorPeriodMs);
  }
  return true;
}

void WxBackend::set_status_text(HWND bar_hwnd, int pane, const std::string& text) {
  WxWindow* w = find(bar_hwnd);
  wxStatusBar* bar = w ? dynamic_cast<wxStatusBar*>(w->wx) : nullptr;
  // A pane outside the current field count is ignored, as wxWidgets asserts on a bad field number.
  if (bar && pane >= 0 && pane < bar->GetFieldsCount()) bar->SetStatusText(from_utf8(text), pane);
}

bool WxBackend::key_toggled(UINT indicator) {
  switch (indicator) {
    case ID_INDICATOR_CAPS: return lock_key_on(LockKey::Caps);
    case ID_INDICATOR_NUM: return lock_key_on(LockKey::Num);
    case ID_INDICATOR_SCRL: return lock_key_on(LockKey::Scroll);
    default: return false;
  }
}

// Runs on each tick of the indicator timer, which may find no main frame or one without a window;
// the tick then does nothing.
void WxBackend::refresh_bars() {
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!frame || !frame->m_hWnd) return;
  frame->UpdateKeyIndicators();
  // wxWidgets updates tool states when it idles, which it does not while a
  // drawing pumps one event at a time; the timer runs during a drawing too.
  WxWindow* w = find(frame->m_hWnd);
  wxFrame* wx_frame = w ? dynamic_cast<wxFrame*>(w->wx) : nullptr;
  if (wx_frame && wx_frame->GetToolBar()) wx_frame->GetToolBar()->UpdateWindowUI();
}

// --- Dialogs ---------------------------------------------------------------------------

namespace {

// The font of a template dialog: its face where the system has it, else the
// face the rest of the program's windows use (which has the glyphs the menus
// show), at the template's size. A face that is not there would leave the
// choice to the system's font mapper, which may pick one without the text's
// glyphs and draw boxes.
wxFont dialog_font(const DialogResource& res) {
  const wxString face = from_utf8(res.font_face);
  wxFontInfo info(res.font_points);
  if (!face.empty() && wxFontEnumerator::IsValidFacename(face)) {
    info.FaceName(face);
  } else {
    info.FaceName(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFaceName());
  }
  return wxFont(info);
}

}  // namespace

std::unique_ptr<wxDialog> WxBackend::build_dialog(HWND owner, const DialogResource& res) const {
  WxWindow* w = find(owner);
  wxWindow* parent = w ? wxGetTopLevelParent(w->wx) : nullptr;
  std::unique_ptr<wxDialog> dialog(new wxDialog(parent, wxID_ANY, from_utf8(res.caption),
                                                wxDefaultPosition, wxDefaultSize,
                                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX));
  dialog->SetFont(dialog_font(res));
  auto at = [&](int x, int y) { return dialog->ConvertDialogToPixels(wxPoint(x, y)); };
  auto sized = [&](int cx, int cy) { return dialog->ConvertDialogToPixels(wxSize(cx, cy)); };
  for (const DialogControl& c : res.controls) {
    const int id = c.id == IDC_STATIC ? wxID_STATIC
                   : c.id == static_cast<UINT>(IDOK) ? wxID_OK
                   : c.id == static_cast<UINT>(IDCANCEL) ? wxID_CANCEL
                                                         : static_cast<int>(c.id);
    switch (c.kind) {
      case ControlKind::Icon:
        new wxStaticBitmap(dialog.get(), id, app_icon(sized(c.cx, c.cy)), at(c.x, c.y),
                           sized(c.cx, c.cy));
        break;
      case ControlKind::Static:
        new wxStaticText(dialog.get(), id, from_utf8(c.text), at(c.x, c.y), sized(c.cx, c.cy),
                         wxST_NO_AUTORESIZE);
        break;
      case ControlKind::DefPushButton:
      case ControlKind::PushButton: {
        auto button = new wxButton(dialog.get(), id, from_utf8(c.text), at(c.x, c.y), sized(c.cx, c.cy));
        if (c.kind == ControlKind::DefPushButton) button->SetDefault();
        break;
      }
    }
  }
  dialog->SetClientSize(sized(res.cx, res.cy));
  dialog->CentreOnParent();
  use_fixed_frame(dialog.get());  // a close button only, as a modal frame has
  return dialog;
}

int WxBackend::run_dialog(HWND owner, const DialogResource& res) {
  std::unique_ptr<wxDialog> dialog = build_dialog(owner, res);
  // When dialog_answerer_ is set, it receives the built dialog and supplies the result, and the
  // dialog is not shown modally here.
  const int result = dialog_answerer_ ? dialog_answerer_(*dialog) : dialog->ShowModal();
  switch (result) {
    case wxID_OK: return IDOK;
    case wxID_CANCEL: return IDCANCEL;
    default: return result;
  }
}

// --- The loop -----------------------------------------------------------------------------

int WxBackend::run_message_loop() {
  quit_ = false;
  quit_code_ = 0;
  // Messages may have been queued before the loop began; a drain is scheduled so that they are
  // handled once it runs.
  if (!queue_.empty()) schedule_drain();
  wxGUIEventLoop loop;
  // The loop lives on this stack frame, so the pointer is valid only while Run is under way and is
  // cleared straight after.
  main_loop_ = &loop;
  loop.Run();
  main_loop_ = nullptr;
  return quit_code_;
}

}  // namespace wx
}  // namespace platform
