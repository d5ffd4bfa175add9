#pragma once
// GTK's print dialog and the print job after it, for the wxWidgets backend.
// wxWidgets shows GTK's dialog only from inside a job of its own (its
// stand-alone dialog answers Cancel whatever the user does), and a job of
// its own without the dialog cannot print to a file (GTK finds no virtual
// printer by name): so the layer shows the dialog itself, before the pages
// are drawn, and prints on the printer the user chose.
#include <functional>
#include <string>

class wxDC;
class wxPrintData;
class wxWindow;

namespace platform {
namespace wx {

enum class PrintChoice { print, preview, cancel };

// The printer chosen in the print dialog (none until then).
class ChosenPrinter {
 public:
  ChosenPrinter() = default;
  ~ChosenPrinter();
  ChosenPrinter(const ChosenPrinter&) = delete;
  ChosenPrinter& operator=(const ChosenPrinter&) = delete;

  void* printer = nullptr;  // a GtkPrinter, one reference owned
};

// Shows the print dialog for a job of pages first_page..last_page, modal,
// titled title and centred on parent (within the screen). Starts from the
// printer, file, format and copies that data holds; on print they go back
// into data and the printer into chosen. Preview: the user asked for the
// print preview instead.
PrintChoice run_print_dialog(wxWindow* parent, const std::string& title, wxPrintData* data,
                             int first_page, int last_page, ChosenPrinter* chosen);

// Prints pages first_page..last_page on the chosen printer with data's
// settings (for a printer that is a file: the range, copies, order and
// collation chosen); draw_page draws one page on a device context whose unit
// is a point. Waits until the job is sent; returns "" then, else why not.
std::string print_pages(const ChosenPrinter& chosen, wxPrintData* data, const std::string& title,
                        int first_page, int last_page,
                        const std::function<void(int page, wxDC& dc)>& draw_page);

}  // namespace wx
}  // namespace platform
