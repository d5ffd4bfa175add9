// Printing and print preview of a view through wxWidgets' printing classes.
// The framework's sequence runs as on any platform: OnPreparePrinting (which
// asks DoPreparePrinting for the print dialog), OnBeginPrinting, OnPrepareDC
// and OnPrint for each page, OnEndPrinting; the view draws into a device
// context that stands for the page.
#include <wx/app.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <memory>
#include <string>

#include "afx_dc.h"
#include "afx_ids.h"
#include "afx_print.h"
#include "afx_view.h"
#include "afx_wnd.h"
#include "wx_backend.h"
#include "wx_window.h"

namespace platform {
namespace wx {

// Drives one view through a print job or a preview.
class ViewPrintout : public wxPrintout {
 public:
  ViewPrintout(WxBackend* backend, CView* view, std::shared_ptr<CPrintInfo> info)
      : wxPrintout(wxString::FromUTF8(application_title())),
        backend_(backend),
        view_(view),
        info_(std::move(info)) {}

  void OnBeginPrinting() override {
    wxPrintout::OnBeginPrinting();
    attach();
    view_->OnBeginPrinting(&cdc_, info_.get());
  }

  void OnEndPrinting() override {
    view_->OnEndPrinting(&cdc_, info_.get());
    detach();
    wxPrintout::OnEndPrinting();
  }

  bool OnPrintPage(int page) override {
    attach();
    info_->m_nCurPage = static_cast<UINT>(page);
    int w = 0;
    int h = 0;
    GetDC()->GetSize(&w, &h);
    info_->m_rectDraw = CRect(0, 0, w, h);
    view_->OnPrepareDC(&cdc_, info_.get());
    view_->OnPrint(&cdc_, info_.get());
    return info_->m_bContinuePrinting != FALSE;
  }

  bool HasPage(int page) override {
    return page >= static_cast<int>(info_->GetMinPage()) &&
           page <= static_cast<int>(info_->GetMaxPage());
  }

  void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override {
    *min_page = *from = static_cast<int>(info_->GetMinPage());
    *max_page = *to = static_cast<int>(info_->GetMaxPage());
  }

  ~ViewPrintout() override { detach(); }

 private:
  // The page context of the layer follows wxWidgets' current page DC.
  void attach() {
    if (!page_) {
      page_ = backend_->page_dc(GetDC());
      cdc_.Attach(page_);
      cdc_.m_bPrinting = TRUE;
    } else {
      backend_->retarget_page_dc(page_, GetDC());
    }
  }
  void detach() {
    if (!page_) return;
    cdc_.Detach();
    backend_->release_page_dc(page_);
    page_ = nullptr;
  }

  WxBackend* backend_;
  CView* view_;
  std::shared_ptr<CPrintInfo> info_;  // shared by the two printouts of a preview
  CDC cdc_;
  HDC page_ = nullptr;
};

HDC WxBackend::page_dc(wxDC* page) {
  auto dc = new WxDC;
  dc->page = page;
  dcs_.insert(dc);
  return dc;
}

void WxBackend::retarget_page_dc(HDC hdc, wxDC* page) {
  if (WxDC* dc = find_dc(hdc)) dc->page = page;
}

void WxBackend::release_page_dc(HDC hdc) {
  WxDC* dc = find_dc(hdc);
  if (!dc) return;
  dcs_.erase(dc);
  delete dc;
}

bool WxBackend::prepare_printing(CView* view, CPrintInfo* info) {
  (void)view;
  if (!print_data_) print_data_.reset(new wxPrintData);
  if (info->m_bPreview || info->m_bDirect) return true;
  wxPrintDialogData data(*print_data_);
  data.SetMinPage(static_cast<int>(info->GetMinPage()));
  data.SetMaxPage(static_cast<int>(info->GetMaxPage()));
  data.SetFromPage(static_cast<int>(info->GetMinPage()));
  data.SetToPage(static_cast<int>(info->GetMaxPage()));
  wxPrintDialog dialog(wxTheApp->GetTopWindow(), &data);
  if (dialog.ShowModal() != wxID_OK) return false;
  *print_data_ = dialog.GetPrintDialogData().GetPrintData();
  return true;
}

void WxBackend::print_view(CView* view, bool preview) {
  if (!print_data_) print_data_.reset(new wxPrintData);
  auto info = std::make_shared<CPrintInfo>();
  info->m_bPreview = preview ? TRUE : FALSE;
  if (!view->OnPreparePrinting(info.get())) return;
  WxWindow* w = find(view->m_hWnd);
  wxWindow* top = w ? wxGetTopLevelParent(w->wx) : nullptr;
  wxPrintDialogData data(*print_data_);
  if (!preview) {
    wxPrinter printer(&data);
    ViewPrintout printout(this, view, info);
    printer.Print(top, &printout, false);
    return;
  }
  auto job = new wxPrintPreview(new ViewPrintout(this, view, info),
                                new ViewPrintout(this, view, info), &data);
  if (!job->IsOk()) {
    delete job;
    message_box(view->m_hWnd, "Print preview is not available.", application_title(), MB_OK);
    return;
  }
  // The preview window's title is the command's tooltip text.
  std::string title = "Print Preview";
  if (const char* text = find_string_resource(ID_FILE_PRINT_PREVIEW)) {
    const std::string s = text;
    if (s.find('\n') != std::string::npos) title = s.substr(s.find('\n') + 1);
  }
  auto frame = new wxPreviewFrame(job, top, wxString::FromUTF8(title.c_str()));
  frame->Initialize();
  frame->Show(true);
}

void WxBackend::print_setup() {
  if (!print_data_) print_data_.reset(new wxPrintData);
  // The printer and paper choice; what is chosen is used by the next print job.
  wxPageSetupDialogData data(*print_data_);
  wxPageSetupDialog dialog(wxTheApp->GetTopWindow(), &data);
  if (dialog.ShowModal() == wxID_OK) *print_data_ = dialog.GetPageSetupDialogData().GetPrintData();
}

}  // namespace wx
}  // namespace platform
