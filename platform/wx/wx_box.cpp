#include "wx_box.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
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
};

// The buttons of a box type, left to right, the first one the default.
std::vector<Choice> choices_of(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{wxID_OK, IDOK}, {wxID_CANCEL, IDCANCEL}};
    case MB_YESNO: return {{wxID_YES, IDYES}, {wxID_NO, IDNO}};
    case MB_YESNOCANCEL: return {{wxID_YES, IDYES}, {wxID_NO, IDNO}, {wxID_CANCEL, IDCANCEL}};
    default: return {{wxID_OK, IDOK}};
  }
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
  LayerBox(wxWindow* parent, const std::string& text, const std::string& caption, UINT type)
      : wxDialog(parent, wxID_ANY, from_utf8(caption), wxDefaultPosition,
                 wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
        choices_(choices_of(type)) {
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
      auto button = new wxButton(this, choices_[i].wx_id);
      if (i == 0) button->SetDefault();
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
  }

  // Shows the box and runs its loop until it is answered. The loop goes on
  // while a drawing started from it runs, but the box is gone from the screen
  // and the other windows are enabled again as soon as it is answered.
  int run() {
    disabler_.reset(new wxWindowDisabler(this));
    g_on_screen.push_back(this);
    Show();
    Raise();
    if (!choices_.empty()) FindWindow(choices_.front().wx_id)->SetFocus();
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    while (answer_ == 0) loop.Dispatch();
    return answer_;
  }

  void close() { answer(close_answer_of(choices_)); }

 private:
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
  std::unique_ptr<wxWindowDisabler> disabler_;
  int answer_ = 0;
};

}  // namespace

int run_box(wxWindow* parent, const std::string& text, const std::string& caption, UINT type) {
  LayerBox box(parent, text, caption, type);
  return box.run();
}

int close_answer(UINT type) { return close_answer_of(choices_of(type)); }

bool box_on_screen() { return !g_on_screen.empty(); }

void close_boxes_on_screen() {
  while (!g_on_screen.empty()) g_on_screen.back()->close();
}

}  // namespace wx
}  // namespace platform
