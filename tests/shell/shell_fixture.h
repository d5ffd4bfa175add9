#pragma once
// Shared set-up of the shell tests: the viewer started as its entry point
// starts it, on the wxWidgets backend, in a scratch working directory with its
// own settings folder. Message boxes are recorded and answered OK, dialogs are
// recorded and closed with OK, and the paint requests of views are held back
// (a whole draw pass takes minutes) unless a test lets them through.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/utils.h>

#include "Quorvane.h"
#include "mainfrm.h"
#include "wx_backend.h"
#include "wx_ids.h"

// What a test sees of a dialog the program ran.
struct SeenControl {
  std::string kind;  // "text", "button" or "icon"
  std::string label;
  int id;
  bool is_default;
};

struct SeenDialog {
  std::string caption;
  std::vector<SeenControl> controls;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "shell_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    scratch_ = pattern;
    previous_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
    setenv("XDG_CONFIG_HOME", (scratch_ / "config").c_str(), 1);
    assertions_before_ = platform::wx::assertion_failures();
  }

  void TearDown() override {
    stop();
    EXPECT_EQ(platform::wx::assertion_failures(), assertions_before_)
        << "wxWidgets assertions failed (see standard error)";
    std::filesystem::current_path(previous_dir_);
    std::filesystem::remove_all(scratch_);
  }

  // One start of the program: a fresh application object and backend,
  // AfxWinInit with the arguments after the program name, InitInstance, then
  // wxWidgets settles the windows. The result of InitInstance.
  bool start(const std::vector<std::string>& args = {}) {
    stop();
    backend_ = std::make_unique<platform::wx::WxBackend>();
    platform::set_backend(backend_.get());
    platform::set_shell_backend(backend_.get());
    backend_->set_box_answerer([](const platform::wx::WxBackend::RecordedBox&) { return IDOK; });
    backend_->set_dialog_answerer([this](wxDialog& dialog) {
      dialogs_.push_back(seen(dialog));
      return static_cast<int>(wxID_OK);
    });
    backend_->set_post_filter([this](const MSG& msg) { return admit(msg); });
    args_.assign(1, "Quorvane");
    args_.insert(args_.end(), args.begin(), args.end());
    argv_.clear();
    for (std::string& a : args_) argv_.push_back(a.data());
    argv_.push_back(nullptr);
    app_ = std::make_unique<CQuorvaneApp>();
    AfxWinInit(static_cast<int>(args_.size()), argv_.data());
    const bool ok = app_->InitInstance() != FALSE;
    settle();
    return ok;
  }

  // Ends the running program as the end of its message loop does: the
  // windows go, then ExitInstance saves the settings.
  void stop() {
    if (!app_) return;
    allow_paints_ = false;
    if (app_->m_pMainWnd && app_->m_pMainWnd->m_hWnd) app_->m_pMainWnd->DestroyWindow();
    app_->m_pMainWnd = nullptr;
    app_->ExitInstance();
    settle();
    app_.reset();
    platform::set_shell_backend(nullptr);
    platform::set_backend(nullptr);
    backend_.reset();
  }

  // Lets wxWidgets handle what is pending (sizes, layout, deferred deletion)
  // and the layer handle its queue.
  void settle() {
    wxGUIEventLoop loop;
    wxEventLoopActivator active(&loop);
    for (int round = 0; round < 30; ++round) {
      while (loop.Pending()) loop.Dispatch();
      wxTheApp->ProcessPendingEvents();
      if (backend_) backend_->drain_queue();
      wxTheApp->ProcessIdle();
      wxMilliSleep(5);
    }
  }

  // Sends a menu command to the main frame, as a menu item or shortcut does,
  // and lets it take effect.
  void command(UINT id) {
    ASSERT_NE(frame(), nullptr);
    frame()->SendMessage(WM_COMMAND, id, 0);
    settle();
  }

  CMainFrame* frame() const {
    return app_ ? dynamic_cast<CMainFrame*>(app_->m_pMainWnd) : nullptr;
  }
  CView* view() const { return frame() ? frame()->GetActiveView() : nullptr; }
  wxFrame* wx_frame() const {
    return frame() ? dynamic_cast<wxFrame*>(backend_->wx_window(frame()->m_hWnd)) : nullptr;
  }
  wxWindow* wx_view() const { return view() ? backend_->wx_window(view()->m_hWnd) : nullptr; }

  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& box : backend_->message_boxes()) texts.push_back(box.text);
    return texts;
  }

  std::filesystem::path scratch_;
  std::unique_ptr<platform::wx::WxBackend> backend_;
  std::unique_ptr<CQuorvaneApp> app_;
  std::vector<SeenDialog> dialogs_;
  bool allow_paints_ = false;
  int view_paints_ = 0;  // paint requests of views, held back or not

 private:
  bool admit(const MSG& msg) {
    if (msg.message != WM_PAINT) return true;
    if (!dynamic_cast<CView*>(CWnd::FromHandlePermanent(msg.hwnd))) return true;
    ++view_paints_;
    return allow_paints_;
  }

  static SeenDialog seen(wxDialog& dialog) {
    SeenDialog d;
    d.caption = std::string(dialog.GetTitle().utf8_str());
    for (wxWindow* child : dialog.GetChildren()) {
      SeenControl c;
      c.id = child->GetId();
      c.label = std::string(child->GetLabel().utf8_str());
      c.is_default = dialog.GetDefaultItem() == child;
      c.kind = child->IsKindOf(wxCLASSINFO(wxButton))         ? "button"
               : child->IsKindOf(wxCLASSINFO(wxStaticBitmap)) ? "icon"
                                                              : "text";
      d.controls.push_back(c);
    }
    return d;
  }

  std::filesystem::path previous_dir_;
  int assertions_before_ = 0;
  std::vector<std::string> args_;
  std::vector<char*> argv_;
};
