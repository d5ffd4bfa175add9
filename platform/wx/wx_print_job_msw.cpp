// The print dialog and job of the MSW port: Windows' own print dialog, shown
// by wxWidgets (it prints to a file through Windows' own printers, such as
// "Microsoft Print to PDF"), and the pages drawn on a printer device context.
#include "wx_print_job.h"

#include <wx/dcprint.h>
#include <wx/printdlg.h>

namespace platform {
namespace wx {

ChosenPrinter::~ChosenPrinter() = default;

PrintChoice run_print_dialog(wxWindow* parent, const std::string& title, wxPrintData* data,
                             int first_page, int last_page, ChosenPrinter* /*chosen*/) {
  wxPrintDialogData dialog_data(*data);
  dialog_data.SetMinPage(first_page);
  dialog_data.SetMaxPage(last_page);
  dialog_data.SetFromPage(first_page);
  dialog_data.SetToPage(last_page);
  // Windows' own dialog carries its own title, in the system's language.
  (void)title;
  wxPrintDialog dialog(parent, &dialog_data);
  if (dialog.ShowModal() != wxID_OK) return PrintChoice::cancel;
  *data = dialog.GetPrintDialogData().GetPrintData();
  return PrintChoice::print;
}

std::string print_pages(const ChosenPrinter& /*chosen*/, wxPrintData* data, const std::string& title,
                        int first_page, int last_page,
                        const std::function<void(int page, wxDC& dc)>& draw_page) {
  wxPrinterDC dc(*data);
  if (!dc.IsOk()) return "the printer cannot be opened";
  dc.SetMapMode(wxMM_POINTS);
  if (!dc.StartDoc(wxString::FromUTF8(title.c_str()))) return "the print job cannot be started";
  for (int page = first_page; page <= last_page; ++page) {
    dc.StartPage();
    draw_page(page, dc);
    dc.EndPage();
  }
  dc.EndDoc();
  return "";
}

}  // namespace wx
}  // namespace platform
