// Quorvane's entry point. On a display the program runs as a window through
// wxWidgets. With --headless FILE.png it needs no display: it runs its start-up
// and the first draw pass on the in-memory backend, writes the view's image to
// FILE.png and ends; message boxes are written to standard error and answered OK.
//
// Exit status: 0 done; 1 no display; 2 usage (anything the command line does
// not define: --headless without a file or twice, another option, a second
// document); 3 the start-up failed (a document named on the command line
// cannot be opened; its box said why); 74 the image file cannot be created or
// written (checked before the pass too), or another output (log.txt,
// draw_coordinates.txt, standard output) failed, as standard error said; 254
// out of memory.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Quorvane.h"
#include "draw_pass.h"
#include "file_report.h"
#include "headless_backend.h"
#include "output_probe.h"
#include "output_files.h"
#include "standard_descriptors.h"
#include "stdout_writer.h"
#include "system_path.h"
#include "wx_backend.h"

namespace {

constexpr int kExitImageUnwritable = 74;
constexpr int kExitUsage = 2;
constexpr const char* kUsage = "usage: Quorvane [--headless FILE.png] [DOCUMENT]\n";

// Whether the image file can be written, found out before the pass: an
// existing file is opened for writing (not truncated), a missing one is
// created and removed again; a named pipe or a device is refused at once.
// Says why on standard error when it cannot.
bool image_file_writable(const char* png_path) {
  int fd = lab::open_output(png_path, O_WRONLY | O_CREAT | O_EXCL);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) fd = lab::open_output(png_path, O_WRONLY);
  if (fd < 0) {
    std::fprintf(stderr, "Quorvane: cannot create the image file %s: %s\n", png_path,
                 lab::output_error_text(errno));
    return false;
  }
  close(fd);
  if (created) platform::remove_file(png_path);
  return true;
}

int run_headless_pass(int argc, char** argv, const char* png_path) {
  if (!image_file_writable(png_path)) return kExitImageUnwritable;
  platform::HeadlessBackend backend;
  platform::set_backend(&backend);
  backend.set_box_handler([](const platform::HeadlessBackend::RecordedBox& box) {
    std::fprintf(stderr, "Quorvane: %s\n", box.text.c_str());
    return IDOK;
  });
  AfxWinInit(argc, argv);
  CWinApp* app = AfxGetApp();
  const bool started = app->InitInstance() != FALSE;
  bool ok = started;
  if (started) {
    // Everything the start-up queued, the first paint among it.
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(app->m_pMainWnd);
    CView* view = frame ? frame->GetActiveView() : nullptr;
    ok = view && backend.save_png(view->m_hWnd, png_path);
    if (!ok) std::fprintf(stderr, "Quorvane: cannot write the image to %s\n", png_path);
  }
  if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
  app->m_pMainWnd = nullptr;
  app->ExitInstance();
  platform::set_backend(nullptr);
  finish_stdout();
  if (!started) return kStartupFailedExitCode;
  return !ok ? kExitImageUnwritable : any_output_failed() ? kExitOutputFailed : 0;
}

// The command line: `--headless FILE` at most once and at most one document
// (one whose name begins with '-' is named "./-name"). False, after the usage
// line on standard error, for anything else.
bool read_command_line(int argc, char** argv, std::vector<char*>& args, const char*& png_path) {
  int documents = 0;
  args.push_back(argv[0]);
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      if (i + 1 >= argc || png_path) {
        std::fprintf(stderr, "Quorvane: %s; %s",
                     png_path ? "--headless given twice" : "--headless needs the name of the PNG file to write",
                     kUsage);
        return false;
      }
      png_path = argv[++i];
    } else if (a[0] == '-' && a[1] != '\0') {
      std::fprintf(stderr, "Quorvane: unknown option \"%s\"; %s", a, kUsage);
      return false;
    } else if (++documents > 1) {
      std::fprintf(stderr, "Quorvane: more than one document; %s", kUsage);
      return false;
    } else {
      args.push_back(argv[i]);
    }
  }
  return true;
}

// The headless run; memory that cannot be had outside the pass (whose own
// shortage ends the program from inside it) ends it with the same status.
int run_headless(int argc, char** argv, const char* png_path) {
  try {
    return run_headless_pass(argc, argv, png_path);
  } catch (const std::bad_alloc&) {
    std::fputs("Quorvane: out of memory\n", stderr);
    return kExitOutOfMemory;
  }
}

}  // namespace

int main(int argc, char** argv) {
  open_closed_standard_descriptors();
#ifdef SIGXFSZ
  // A file-size limit makes a write fail ("File too large"), named like any
  // other failed output, instead of killing the program.
  signal(SIGXFSZ, SIG_IGN);
#endif
  // The arguments as the layer takes paths (UTF-8 on Windows).
  std::vector<std::string> arguments = platform::program_arguments(argc, argv);
  std::vector<char*> argument_texts;
  for (std::string& a : arguments) argument_texts.push_back(&a[0]);
  std::vector<char*> args;
  const char* png_path = nullptr;
  if (!read_command_line(static_cast<int>(argument_texts.size()), argument_texts.data(), args,
                         png_path))
    return kExitUsage;
  decide_trace_from_stdout();
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  if (png_path) return run_headless(count, args.data(), png_path);

  if (!platform::wx::start_wx(count, args.data())) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "Quorvane: cannot open the display %s; run \"Quorvane --headless FILE.png\" to "
                 "draw the image without one\n",
                 display && *display ? display : "(DISPLAY is not set)");
    return 1;
  }
  const int status = platform::wx::run_on_display(count, args.data());
  finish_stdout();
  return status == 0 && any_output_failed() ? kExitOutputFailed : status;
}
