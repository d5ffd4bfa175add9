#include "wx_box.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "wx_gtk.h"
#include "wx_text.h"

namespace platform {
namespace wx {
namespace {

// What a title bar needs beside its caption: the icon and the buttons a window
// manager or the system draws there (Openbox draws four). A box is at least as
// wide as its caption and this, so that the caption is never cut to "...".
constexpr int kTitleBarRoom = 120;

struct Choice {
  int wx_id;
  int answer;
  const char* label;  // in the program's language, whatever the system's
};

constexpr Choice kOk{wxID_OK, IDOK, "确定"};
constexpr Choice kCancel{wxID_CANCEL, IDCANCEL, "取消"};
constexpr Choice kYes{wxID_YES, IDYES, "是(&Y)"};
constexpr Choice kNo{wxID_NO, IDNO, "否(&N)"};

// The buttons of a box type, left to right.
std::vector<Choice> choices_of(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {kOk, kCancel};
    case MB_YESNO: return {kYes, kNo};
    case MB_YESNOCANCEL: return {kYes, kNo, kCancel};
    default: return {kOk};
  }
}

// The default button's place among them: the first unless the type names
// the second.
std::size_t default_of(UINT type, std::size_t count) {
  return (type & MB_DEFMASK) == MB_DEFBUTTON2 && count > 1 ? 1 : 0;
}

// The answer of a close from the frame (or Escape): Cancel when the box has
// it, an OK box's OK, and for Yes/No (which cannot be dismissed otherwise) No.
int close_answer_of(const std::vector<Choice>& choices) {
  for (const Choice& c : choices) {
    if (c.answer == IDCANCEL) return IDCANCEL;
  }
  return choices.size() == 1 ? choices.front().answer : IDNO;
}

wxArtID icon_of(UINT type) {
  switch (type & 0x00F0) {
    case MB_ICONERROR: return wxART_ERROR;
    case MB_ICONQUESTION: return wxART_QUESTION;
    case MB_ICONEXCLAMATION: return wxART_WARNING;
    case MB_ICONINFORMATION: return wxART_INFORMATION;
    default: return wxArtID();
  }
}

class LayerBox;

// The boxes shown and not yet answered, oldest first.
std::vector<LayerBox*> g_on_screen;

class LayerBox : public wxDialog {
 public:
  LayerBox(wxWindow* parent, const std::string& text, const std::string& caption, UINT type,
           std::function<bool()> outdated)
      : wxDialog(parent, wxID_ANY, from_utf8(caption), wxDefaultPosition,
                 wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
        choices_(choices_of(type)),
        default_(default_of(type, choices_.size())),
        outdated_(std::move(outdated)),
        parent_(parent) {
    auto body = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID icon = icon_of(type);
    if (!icon.empty()) {
      body->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)),
                0, wxALL, 10);
    }
    body->Add(new wxStaticText(this, wxID_ANY, from_utf8(text)), 1,
              wxALL | wxALIGN_CENTER_VERTICAL, 14);
    auto buttons = new wxBoxSizer(wxHORIZONTAL);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      auto button = new wxButton(this, choices_[i].wx_id, wxString::FromUTF8(choices_[i].label));
      if (i == default_) button->SetDefault();
      buttons->Add(button, 0, wxLEFT | wxRIGHT, 5);
    }
    auto all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(buttons, 0, wxALIGN_CENTER | wxBOTTOM | wxLEFT | wxRIGHT, 10);
    SetSizerAndFit(all);
    const int caption_width = GetTextExtent(from_utf8(caption)).x + kTitleBarRoom;
    if (GetSize().x < caption_width) SetSize(caption_width, GetSize().y);
    if (parent) CentreOnParent();
    SetEscapeId(wxID_NONE);  // Escape goes through the close below
    Bind(wxEVT_BUTTON, &LayerBox::on_button, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { close(); });
    Bind(wxEVT_CHAR_HOOK, &LayerBox::on_key, this);
    use_fixed_frame(this);
    if (parent_) {
      parent_->Bind(wxEVT_MOVE, &LayerBox::on_parent_moved, this);
      parent_->Bind(wxEVT_SIZE, &LayerBox::on_parent_sized, this);
      parent_->Bind(wxEVT_ACTIVATE, &LayerBox::on_parent_activated, this);
    }
  }

  ~LayerBox() override {
    if (parent_) {
      parent_->Unbind(wxEVT_MOVE, &LayerBox::on_parent_moved, this);
      parent_->Unbind(wxEVT_SIZE, &LayerBox::on_parent_sized, this);
      parent_->Unbind(wxEVT_ACTIVATE, &LayerBox::on_parent_activated, this);
    }
  }

  // Shows the box and runs its loop until it is answered. The loop goes on
  // while a drawing started from it runs, but the box is gone from the screen
  // and the other windows are enabled again as soon as it is answered.
  int run() {
    disabler_.reset(new wxWindowDisabler(this));
    g_on_screen.push_back(this);
    Show();
    Raise();
    if (!choices_.empty()) FindWindow(choices_[default_].wx_id)->SetFocus();
    // The keyboard focus, as the platform the layer imitates gives a modal
    // box (without a window manager nobody else would give it).
    take_focus_when_mapped(this);
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (answer_ == 0) loop.Dispatch();
    return answer_;
  }

  void close() { answer(close_answer_of(choices_)); }

  // Withdraws the box (as its OK would answer it) when what it says holds no
  // more.
  void withdraw_if_outdated() {
    if (answer_ == 0 && outdated_ && outdated_()) answer(IDOK);
  }

 private:
  // The window the box belongs to moved or changed size under it: the box
  // follows, centred on it again, and keeps the keyboard focus (a window
  // manager may have given it to the window on its way). Once the toolkit
  // is done with the change: nothing moves or shows while it lays out.
  void on_parent_moved(wxMoveEvent& event) {
    event.Skip();
    CallAfter(&LayerBox::follow_parent);
  }
  void on_parent_sized(wxSizeEvent& event) {
    event.Skip();
    CallAfter(&LayerBox::follow_parent);
  }
  void follow_parent() {
    if (answer_ != 0) return;
    CentreOnParent();
    keep_focus();
  }

  // The window the box belongs to, disabled while the box is up, took the
  // focus (a click on it, a window manager's choice): the box takes it back,
  // as the platform the layer imitates hands it to the modal box.
  void on_parent_activated(wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) CallAfter(&LayerBox::keep_focus);
  }

  // Only the topmost box on the screen takes the focus.
  void keep_focus() {
    if (answer_ == 0 && !g_on_screen.empty() && g_on_screen.back() == this) {
      take_focus_when_mapped(this);
    }
  }

  void on_button(wxCommandEvent& event) {
    for (const Choice& c : choices_) {
      if (c.wx_id == event.GetId()) answer(c.answer);
    }
  }

  void on_key(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
      close();
      return;
    }
    event.Skip();
  }

  void answer(int chosen) {
    if (answer_ != 0) return;
    answer_ = chosen;
    g_on_screen.erase(std::find(g_on_screen.begin(), g_on_screen.end(), this));
    Hide();
    disabler_.reset();
  }

  std::vector<Choice> choices_;
  std::size_t default_;
  std::function<bool()> outdated_;
  wxWindow* parent_;
  std::unique_ptr<wxWindowDisabler> disabler_;
  int answer_ = 0;
};

}  // namespace

int run_box(wxWindow* parent, const std::string& text, const std::string& caption, UINT type,
            std::function<bool()> outdated) {
  LayerBox box(parent, text, caption, type, std::move(outdated));
  return box.run();
}

void withdraw_outdated_boxes() {
  // Once the toolkit is done with the size change: a box that leaves the
  // screen while a window lays itself out would take the toolkit down.
  if (!wxTheApp) return;
  wxTheApp->CallAfter([] {
    const std::vector<LayerBox*> up = g_on_screen;
    for (LayerBox* box : up) box->withdraw_if_outdated();
  });
}

int close_answer(UINT type) { return close_answer_of(choices_of(type)); }

bool box_on_screen() { return !g_on_screen.empty(); }

void close_boxes_on_screen() {
  while (!g_on_screen.empty()) g_on_screen.back()->close();
}

}  // namespace wx
}  // namespace platform
