// Printing and print preview of a view through wxWidgets' printing classes.
// The framework's sequence runs as on any platform: OnPreparePrinting (which
// asks DoPreparePrinting for the print dialog), OnBeginPrinting, OnPrepareDC
// and OnPrint for each page, OnEndPrinting. The view draws its pages once,
// into a recording (its draw pass runs meanwhile, as from any paint); a print
// job and a preview then show that recording, so that both show the same page.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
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
#include "wx_gtk.h"
#include "wx_print_job.h"
#include "wx_window.h"

namespace platform {
namespace wx {
namespace {

// The page a recording is drawn on: A4 at 72 dots per inch, upright (the
// view draws only its caption at the top-left corner); a landscape page is
// as wide as this one is high.
constexpr int kRecordedPageWidth = 595;
constexpr int kRecordedPageHeight = 842;

// At most this many pages of a job are drawn.
constexpr int kMaxPages = 100;

// The framework's texts.
const char kPrintDialogTitle[] = "打印";
const char kPrintFailed[] = "无法打印。";
const char kPreviewFailed[] = "无法显示打印预览。";

// How far from the main window's corner the preview opens.
constexpr int kPreviewOffset = 32;

// Shows the pages of a recording, as often as a preview repaints them or a
// printer asks for them.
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

// The preview window's title: the command's tooltip text.
wxString preview_title() {
  std::string title = "Print Preview";
  if (const char* text = find_string_resource(ID_FILE_PRINT_PREVIEW)) {
    const std::string s = text;
    if (s.find('\n') != std::string::npos) title = s.substr(s.find('\n') + 1);
  }
  return wxString::FromUTF8(title.c_str());
}

// Sizes and places the preview near the main window's corner, whole on the
// screen's work area: a window manager would otherwise put it beside the
// main window, partly off a small screen.
void place_near(wxTopLevelWindow* frame, wxWindow* main) {
  const int display = wxDisplay::GetFromWindow(main ? main : frame);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                          .GetClientArea();
  const wxSize wanted = frame->GetSize();
  const wxSize size(std::min(wanted.x, area.width * 9 / 10),
                    std::min(wanted.y, area.height * 9 / 10));
  wxPoint at = main ? main->GetPosition() + wxPoint(kPreviewOffset, kPreviewOffset)
                    : area.GetTopLeft();
  at.x = std::max(area.x, std::min(at.x, area.GetRight() + 1 - size.x));
  at.y = std::max(area.y, std::min(at.y, area.GetBottom() + 1 - size.y));
  frame->SetSize(wxRect(at, size));
}

// Widens the preview so that it shows the page's whole width at its zoom
// (wxWidgets sizes it for an upright page, and a landscape page is wider).
void widen_to_page(wxPreviewFrame* frame, wxPrintPreviewBase* preview) {
  wxPreviewCanvas* canvas = preview->GetCanvas();
  if (!canvas) return;
  const int missing = canvas->GetVirtualSize().x - canvas->GetClientSize().x;
  if (missing > 0) frame->SetSize(frame->GetSize() + wxSize(missing, 0));
}

}  // namespace

void WxBackend::release_page_dc(HDC hdc) {
  WxDC* dc = find_dc(hdc);
  if (!dc) return;
  dcs_.erase(dc);
  delete dc;
}

bool WxBackend::prepare_printing(CView* view, CPrintInfo* info) {
  if (!print_data_) print_data_.reset(new wxPrintData);
  if (info->m_bPreview || info->m_bDirect) return true;
  WxWindow* w = find(view->m_hWnd);
  wxWindow* top = w ? wxGetTopLevelParent(w->wx) : nullptr;
  const int first = static_cast<int>(info->GetMinPage());
  const int last = std::min(static_cast<int>(info->GetMaxPage()), first + kMaxPages - 1);
  if (!chosen_printer_) chosen_printer_.reset(new ChosenPrinter);
  switch (run_print_dialog(top, kPrintDialogTitle, print_data_.get(), first, last,
                           chosen_printer_.get())) {
    case PrintChoice::print: return true;
    case PrintChoice::preview: preview_instead_ = true; return false;
    case PrintChoice::cancel: return false;
  }
  return false;
}

void WxBackend::print_view(CView* view, bool preview) {
  // One job at a time: a request while a job's pages are drawn or printed
  // is the same request.
  if (printing_) return;
  if (!print_data_) print_data_.reset(new wxPrintData);
  auto info = std::make_shared<CPrintInfo>();
  info->m_bPreview = preview ? TRUE : FALSE;
  preview_instead_ = false;
  if (!view->OnPreparePrinting(info.get())) {
    if (preview_instead_) {
      preview_instead_ = false;
      print_view(view, true);
    }
    return;
  }
  printing_ = true;
  auto pages = std::make_shared<RecordedPages>();
  record_pages(view, info.get(), pages.get());
  const int min_page = static_cast<int>(info->GetMinPage());
  const int max_page = std::min(static_cast<int>(info->GetMaxPage()), min_page + kMaxPages - 1);
  if (preview) {
    printing_ = false;
    show_preview(view, pages, min_page, max_page);
    return;
  }
  const std::string why = print_pages(
      *chosen_printer_, print_data_.get(), application_title(), min_page, max_page,
      [&pages](int page, wxDC& dc) {
        auto it = pages->find(page);
        if (it != pages->end()) replay(dc, it->second);
      });
  printing_ = false;
  if (!why.empty()) {
    message_box(view->m_hWnd, std::string(kPrintFailed) + "\n" + why, application_title(),
                MB_OK | MB_ICONEXCLAMATION);
  }
}

wxWindow* WxBackend::view_top_level(CView* view) const {
  WxWindow* w = view->m_hWnd ? find(view->m_hWnd) : nullptr;
  return w ? wxGetTopLevelParent(w->wx) : nullptr;
}

void WxBackend::show_preview(CView* view, std::shared_ptr<const RecordedPages> pages,
                             int min_page, int max_page) {
  wxPrintDialogData data(*print_data_);
  auto job = new wxPrintPreview(new RecordedPrintout(pages, min_page, max_page),
                                new RecordedPrintout(pages, min_page, max_page), &data);
  if (!job->IsOk()) {
    delete job;
    message_box(view->m_hWnd, kPreviewFailed, application_title(), MB_OK);
    return;
  }
  wxWindow* top = view_top_level(view);
  auto frame = new LayerPreviewFrame(job, top, preview_title());
  frame->Initialize();
  widen_to_page(frame, job);
  place_near(frame, top);
  frame->Show(true);
  take_focus_when_mapped(frame);  // so that Escape closes it at once
}

void WxBackend::record_pages(CView* view, CPrintInfo* info, RecordedPages* pages) {
  auto dc = new WxDC;
  dcs_.insert(dc);
  CDC cdc;
  cdc.Attach(dc);
  cdc.m_bPrinting = TRUE;
  view->OnBeginPrinting(&cdc, info);
  const UINT last = std::min(info->GetMaxPage(), info->GetMinPage() + kMaxPages - 1);
  const bool landscape = print_data_ && print_data_->GetOrientation() == wxLANDSCAPE;
  for (UINT page = info->GetMinPage(); page <= last; ++page) {
    std::vector<PageOp>& ops = (*pages)[static_cast<int>(page)];
    dc->recording = &ops;
    info->m_nCurPage = page;
    info->m_rectDraw = landscape ? CRect(0, 0, kRecordedPageHeight, kRecordedPageWidth)
                                 : CRect(0, 0, kRecordedPageWidth, kRecordedPageHeight);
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
