// Printing and print preview of a view through wxWidgets' printing classes.
// The framework's sequence runs as on any platform: OnPreparePrinting (which
// asks DoPreparePrinting for the print dialog), OnBeginPrinting, OnPrepareDC
// and OnPrint for each page, OnEndPrinting; the view draws into a device
// context that stands for the page.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx_dc.h"
#include "afx_ids.h"
#include "afx_print.h"
#include "afx_view.h"
#include "afx_wnd.h"
#include "wx_backend.h"
#include "wx_window.h"

namespace platform {
namespace wx {
namespace {

// The page a preview's recording is drawn on: A4 at 72 dots per inch (the
// view draws only its caption at the top-left corner).
constexpr int kRecordedPageWidth = 595;
constexpr int kRecordedPageHeight = 842;

}  // namespace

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

// The pages of a preview, drawn once by the view (a whole pass) and shown
// from the recording as often as the preview repaints them.
typedef std::map<int, std::vector<PageOp>> RecordedPages;

class RecordedPrintout : public wxPrintout {
 public:
  RecordedPrintout(std::shared_ptr<const RecordedPages> pages, int min_page, int max_page)
      : wxPrintout(wxString::FromUTF8(application_title())),
        pages_(std::move(pages)),
        min_page_(min_page),
        max_page_(max_page) {}

  bool OnPrintPage(int page) override {
    auto it = pages_->find(page);
    if (it != pages_->end() && GetDC()) replay(*GetDC(), it->second);
    return true;
  }

  bool HasPage(int page) override { return page >= min_page_ && page <= max_page_; }

  void GetPageInfo(int* min_page, int* max_page, int* from, int* to) override {
    *min_page = *from = min_page_;
    *max_page = *to = max_page_;
  }

 private:
  std::shared_ptr<const RecordedPages> pages_;
  int min_page_;
  int max_page_;
};

// The preview's buttons in the program's language.
class LayerPreviewBar : public wxPreviewControlBar {
 public:
  LayerPreviewBar(wxPrintPreviewBase* preview, long buttons, wxWindow* parent)
      : wxPreviewControlBar(preview, buttons, parent) {}

  void CreateButtons() override {
    wxPreviewControlBar::CreateButtons();
    if (m_closeButton) m_closeButton->SetLabel(wxString::FromUTF8("关闭"));
    Layout();
  }
};

// The preview window: its bar and its page line in the program's language.
class LayerPreviewFrame : public wxPreviewFrame {
 public:
  LayerPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title)
      : wxPreviewFrame(preview, parent, title) {}

  // The line the preview writes when it shows a page.
  void SetStatusText(const wxString& text, int number = 0) override {
    (void)text;
    const wxPrintPreviewBase* preview = m_printPreview;
    const int page = preview ? preview->GetCurrentPage() : 1;
    const int pages = preview ? preview->GetMaxPage() : 1;
    wxPreviewFrame::SetStatusText(
        wxString::Format(wxString::FromUTF8("第 %d 页，共 %d 页"), page, pages), number);
  }

 protected:
  void CreateControlBar() override {
    m_controlBar = new LayerPreviewBar(m_printPreview, wxPREVIEW_DEFAULT, this);
    m_controlBar->CreateButtons();
  }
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
  // One preview at a time: a second request while the first one's pass runs
  // is the same request.
  if (preview_recording_) return;
  preview_recording_ = true;
  auto pages = std::make_shared<RecordedPages>();
  record_pages(view, info.get(), pages.get());
  preview_recording_ = false;
  const int min_page = static_cast<int>(info->GetMinPage());
  const int max_page = std::min(static_cast<int>(info->GetMaxPage()), min_page + 99);
  auto job = new wxPrintPreview(new RecordedPrintout(pages, min_page, max_page),
                                new RecordedPrintout(pages, min_page, max_page), &data);
  if (!job->IsOk()) {
    delete job;
    message_box(view->m_hWnd, "无法显示打印预览。", application_title(), MB_OK);
    return;
  }
  // The preview window's title is the command's tooltip text.
  std::string title = "Print Preview";
  if (const char* text = find_string_resource(ID_FILE_PRINT_PREVIEW)) {
    const std::string s = text;
    if (s.find('\n') != std::string::npos) title = s.substr(s.find('\n') + 1);
  }
  top = view->m_hWnd && find(view->m_hWnd) ? wxGetTopLevelParent(find(view->m_hWnd)->wx) : nullptr;
  auto frame = new LayerPreviewFrame(job, top, wxString::FromUTF8(title.c_str()));
  frame->Initialize();
  frame->Show(true);
}

void WxBackend::record_pages(CView* view, CPrintInfo* info, std::map<int, std::vector<PageOp>>* pages) {
  auto dc = new WxDC;
  dcs_.insert(dc);
  CDC cdc;
  cdc.Attach(dc);
  cdc.m_bPrinting = TRUE;
  view->OnBeginPrinting(&cdc, info);
  const UINT last = std::min(info->GetMaxPage(), info->GetMinPage() + 99);
  for (UINT page = info->GetMinPage(); page <= last; ++page) {
    std::vector<PageOp>& ops = (*pages)[static_cast<int>(page)];
    dc->recording = &ops;
    info->m_nCurPage = page;
    info->m_rectDraw = CRect(0, 0, kRecordedPageWidth, kRecordedPageHeight);
    view->OnPrepareDC(&cdc, info);
    view->OnPrint(&cdc, info);  // the view's pass runs here, pumping as ever
    if (!find_dc(dc) || !info->m_bContinuePrinting) break;
  }
  if (find_dc(dc)) {
    dc->recording = nullptr;
    view->OnEndPrinting(&cdc, info);
  }
  cdc.Detach();
  release_page_dc(dc);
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
