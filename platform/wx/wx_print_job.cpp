#include "wx_print_job.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/cmndata.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/gtk/print.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace wx {
namespace {

// The page setup a print job starts from: the paper and orientation the
// settings name.
GtkPageSetup* page_setup_of(GtkPrintSettings* settings) {
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
  if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
    gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
    gtk_paper_size_free(paper);
  }
  return setup;
}

// What the user chose in the dialog, as settings of one job: the printer by
// name (a job finds it again by name), its options (the file and format of
// Print to File) and the paper.
void keep_choice(GtkPrintUnixDialog* dialog, wxGtkPrintNativeData* native, wxPrintData* data,
                 ChosenPrinter* printer_out) {
  GtkPrintSettings* chosen = gtk_print_unix_dialog_get_settings(dialog);
  if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog)) {
    gtk_print_settings_set_printer(chosen, gtk_printer_get_name(printer));
    if (printer_out->printer) g_object_unref(printer_out->printer);
    printer_out->printer = g_object_ref(printer);
  }
  if (GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(dialog)) {
    gtk_print_settings_set_orientation(chosen, gtk_page_setup_get_orientation(setup));
    gtk_print_settings_set_paper_size(chosen, gtk_page_setup_get_paper_size(setup));
  }
  native->SetPrintConfig(chosen);  // copies
  g_object_unref(chosen);
  data->ConvertFromNative();
}

// The pages a job prints on a printer that is a file, in order: the range
// chosen, each as often as the copies chosen, collated or not, reversed or not.
std::vector<int> pages_to_print(GtkPrintSettings* settings, int first_page, int last_page) {
  std::vector<int> range;
  switch (gtk_print_settings_get_print_pages(settings)) {
    case GTK_PRINT_PAGES_CURRENT:
      range.push_back(first_page);
      break;
    case GTK_PRINT_PAGES_RANGES: {
      int count = 0;
      GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
      for (int i = 0; i < count; ++i) {
        for (int page = std::max(first_page, ranges[i].start + 1);
             page <= std::min(last_page, ranges[i].end + 1); ++page) {
          range.push_back(page);
        }
      }
      g_free(ranges);
      break;
    }
    default:
      for (int page = first_page; page <= last_page; ++page) range.push_back(page);
      break;
  }
  if (gtk_print_settings_get_reverse(settings)) std::reverse(range.begin(), range.end());
  const int copies = std::max(1, gtk_print_settings_get_n_copies(settings));
  const bool collate = gtk_print_settings_get_collate(settings);
  std::vector<int> pages;
  for (int outer = 0; outer < (collate ? copies : 1); ++outer) {
    for (int page : range) pages.insert(pages.end(), collate ? 1 : copies, page);
  }
  return pages;
}

// Where a job's sending is reported.
struct Sending {
  bool done = false;
  std::string error;
};

void job_sent(GtkPrintJob* job, gpointer data, const GError* error) {
  (void)job;
  auto sending = static_cast<Sending*>(data);
  if (error) sending->error = error->message;
  sending->done = true;
}

// Sets up the surface for the next page in the setup's orientation and
// turns cr so that the page is drawn upright in it. GTK makes a job's
// surface the paper's size upright (portrait) whatever the orientation: a
// PDF page takes the orientation's own size (a landscape page is wider
// than high, as a viewer shows it); a PostScript page keeps the paper's and
// says its orientation to the printer, its content turned, as GTK's own
// print operation does; any other surface gets the content turned.
void orient_page(cairo_surface_t* surface, cairo_t* cr, GtkPageSetup* setup) {
  GtkPaperSize* paper = gtk_page_setup_get_paper_size(setup);
  const double width = gtk_paper_size_get_width(paper, GTK_UNIT_POINTS);
  const double height = gtk_paper_size_get_height(paper, GTK_UNIT_POINTS);
  const GtkPageOrientation orientation = gtk_page_setup_get_orientation(setup);
  const bool landscape = orientation == GTK_PAGE_ORIENTATION_LANDSCAPE ||
                         orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
  cairo_matrix_t turn;
  switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_PDF:
      cairo_pdf_surface_set_size(surface, landscape ? height : width, landscape ? width : height);
      if (orientation == GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT) {
        cairo_matrix_init(&turn, -1, 0, 0, -1, width, height);
      } else if (orientation == GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE) {
        cairo_matrix_init(&turn, -1, 0, 0, -1, height, width);
      } else {
        cairo_matrix_init_identity(&turn);
      }
      cairo_transform(cr, &turn);
      return;
    case CAIRO_SURFACE_TYPE_PS:
      cairo_ps_surface_set_size(surface, width, height);
      cairo_ps_surface_dsc_begin_page_setup(surface);
      cairo_ps_surface_dsc_comment(
          surface, landscape ? "%%PageOrientation: Landscape" : "%%PageOrientation: Portrait");
      break;
    default:
      break;
  }
  // (x, y) of the upright page on the paper: (xx x + xy y + x0, yx x + yy y + y0).
  switch (orientation) {
    case GTK_PAGE_ORIENTATION_LANDSCAPE:
      cairo_matrix_init(&turn, 0, -1, 1, 0, 0, height);
      break;
    case GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE:
      cairo_matrix_init(&turn, 0, 1, -1, 0, width, 0);
      break;
    case GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT:
      cairo_matrix_init(&turn, -1, 0, 0, -1, width, height);
      break;
    default:
      cairo_matrix_init_identity(&turn);
      break;
  }
  cairo_transform(cr, &turn);
}

// Draws the pages on the job's surface through a wxWidgets context, each in
// the setup's orientation; "" or why not.
std::string draw_job(GtkPrintJob* job, GtkPageSetup* setup, const std::vector<int>& pages,
                     const std::function<void(int page, wxDC& dc)>& draw_page) {
  GError* error = nullptr;
  cairo_surface_t* surface = gtk_print_job_get_surface(job, &error);
  if (!surface) {
    std::string why = error ? error->message : "";
    if (error) g_error_free(error);
    return why.empty() ? "no surface" : why;
  }
  cairo_t* cr = cairo_create(surface);
  for (int page : pages) {
    cairo_save(cr);
    orient_page(surface, cr, setup);
    {
      // A context of its own for each page: it starts from the page's turn.
      wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
      draw_page(page, dc);
    }
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

}  // namespace

ChosenPrinter::~ChosenPrinter() {
  if (printer) g_object_unref(printer);
}

std::string print_pages(const ChosenPrinter& chosen, wxPrintData* data, const std::string& title,
                        int first_page, int last_page,
                        const std::function<void(int page, wxDC& dc)>& draw_page) {
  auto printer = static_cast<GtkPrinter*>(chosen.printer);
  auto native = wxDynamicCast(data->GetNativeData(), wxGtkPrintNativeData);
  if (!printer || !native) return "no printer";
  data->ConvertToNative();
  GtkPrintSettings* settings = native->GetPrintConfig();
  // A real printer makes its own copies and takes the range from the settings.
  const std::vector<int> pages =
      gtk_printer_is_virtual(printer) ? pages_to_print(settings, first_page, last_page) : [&] {
        std::vector<int> all;
        for (int page = first_page; page <= last_page; ++page) all.push_back(page);
        return all;
      }();
  GtkPageSetup* setup = page_setup_of(settings);
  GtkPrintJob* job = gtk_print_job_new(title.c_str(), printer, settings, setup);
  std::string why = draw_job(job, setup, pages, draw_page);
  g_object_unref(setup);
  if (why.empty()) {
    Sending sending;
    gtk_print_job_send(job, job_sent, &sending, nullptr);
    while (!sending.done) gtk_main_iteration();
    why = sending.error;
  }
  g_object_unref(job);
  return why;
}

PrintChoice run_print_dialog(wxWindow* parent, const std::string& title, wxPrintData* data,
                             int first_page, int last_page, ChosenPrinter* chosen) {
  auto native = wxDynamicCast(data->GetNativeData(), wxGtkPrintNativeData);
  if (!native) return PrintChoice::cancel;  // wxWidgets built without GTK's printing
  data->ConvertToNative();
  GtkPrintSettings* settings = native->GetPrintConfig();
  gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
  GtkPageRange pages{first_page - 1, last_page - 1};
  gtk_print_settings_set_page_ranges(settings, &pages, 1);

  GtkWindow* owner = parent ? GTK_WINDOW(parent->GetHandle()) : nullptr;
  GtkWidget* widget = gtk_print_unix_dialog_new(title.c_str(), owner);
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
  gtk_print_unix_dialog_set_settings(dialog, settings);
  GtkPageSetup* setup = page_setup_of(settings);
  gtk_print_unix_dialog_set_page_setup(dialog, setup);
  g_object_unref(setup);
  gtk_print_unix_dialog_set_current_page(dialog, first_page - 1);
  // What print_pages does itself for a file; Preview opens the program's own
  // print preview.
  gtk_print_unix_dialog_set_manual_capabilities(
      dialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_COPIES |
                                                GTK_PRINT_CAPABILITY_COLLATE |
                                                GTK_PRINT_CAPABILITY_REVERSE |
                                                GTK_PRINT_CAPABILITY_PREVIEW));
  gtk_window_set_modal(GTK_WINDOW(widget), TRUE);
  gtk_window_set_position(GTK_WINDOW(widget), GTK_WIN_POS_CENTER_ON_PARENT);

  const int response = gtk_dialog_run(GTK_DIALOG(widget));
  PrintChoice choice = PrintChoice::cancel;
  if (response == GTK_RESPONSE_OK) {
    keep_choice(dialog, native, data, chosen);
    choice = PrintChoice::print;
  } else if (response == GTK_RESPONSE_APPLY) {
    choice = PrintChoice::preview;
  }
  gtk_widget_destroy(widget);
  return choice;
}

}  // namespace wx
}  // namespace platform
