// Starting and stopping wxWidgets for the layer, and the program's run on a
// display.
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "afx_app.h"
#include "wx_backend.h"
#include "wx_gtk.h"

namespace platform {
namespace wx {
namespace {

// The wxWidgets application object: the framework's CWinApp does the work, so
// this one only exists to run wxWidgets.
class LayerApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

bool g_started = false;
int g_assertion_failures = 0;

// A failed wxWidgets assertion is a fault of the layer: it is reported on
// standard error, one line, instead of a modal box that would stop the program.
void report_assertion(const wxString& file, int line, const wxString& func, const wxString& cond,
                      const wxString& msg) {
  ++g_assertion_failures;
  std::fprintf(stderr, "wxWidgets assertion failed: %s:%d %s: %s %s\n",
               static_cast<const char*>(file.utf8_str()), line,
               static_cast<const char*>(func.utf8_str()), static_cast<const char*>(cond.utf8_str()),
               static_cast<const char*>(msg.utf8_str()));
}

#ifndef _WIN32
// True when the user's session bus can be reached: named in the environment,
// or at its usual place in the runtime folder.
bool session_bus_present() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat bus;
  return runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
         S_ISSOCK(bus.st_mode);
}

// GTK keeps its dialogs' preferences (a file chooser's sort order, its
// window size) in GSettings, whose usual store, dconf, lives behind the
// session bus; without one, every write tries to start a bus and writes a
// warning to our standard error, a dozen per file dialog. There the settings
// stay in memory instead, unless the user chose a store.
void keep_settings_in_memory_without_session_bus() {
  if (std::getenv("GSETTINGS_BACKEND") || session_bus_present()) return;
  setenv("GSETTINGS_BACKEND", "memory", 0);
}
#endif

}  // namespace

int assertion_failures() { return g_assertion_failures; }

bool start_wx(int argc, char** argv) {
  if (g_started) return true;
#ifndef _WIN32
  keep_settings_in_memory_without_session_bus();  // before GTK reads it
#endif
  quiet_toolkit_noise();
  wxSetAssertHandler(report_assertion);
  wxApp::SetInstance(new LayerApp);
  // wxWidgets would log its own complaint about the display; the caller says
  // what it means for the program instead.
  const bool logging = wxLog::EnableLogging(false);
  const bool ok = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
  wxLog::EnableLogging(logging);
  if (!ok) {
    wxEntryCleanup();
    return false;
  }
  wxTheApp->SetExitOnFrameDelete(false);
  g_started = true;
  return true;
}

void stop_wx() {
  if (!g_started) return;
  wxTheApp->OnExit();
  wxEntryCleanup();
  g_started = false;
}

int run_on_display(int argc, char** argv) {
  if (!start_wx(argc, argv)) return -1;
  int code = 0;
  {
    WxBackend backend;
    set_backend(&backend);
    set_shell_backend(&backend);
    code = AfxWinMain(argc, argv);
    set_shell_backend(nullptr);
    set_backend(nullptr);
  }
  stop_wx();
  return code;
}

}  // namespace wx
}  // namespace platform
