#pragma once
// The backend's record of one layer window and of one device context, shared
// by the parts of the wxWidgets backend. Private to platform/wx.
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "backend.h"

class wxMenu;

namespace platform {
namespace wx {

class WxBackend;

enum class Kind { Frame, View, ToolBar, StatusBar, Child };

struct WxWindow : Window {
  Kind kind = Kind::Child;
  wxWindow* wx = nullptr;  // owned by wxWidgets (destroyed through Destroy)
  CWnd* owner = nullptr;
  HWND parent = nullptr;
  std::string text;
  int open_dcs = 0;

  // Views: the pixel surface in client coordinates and when it was last shown.
  wxImage image;
  int last_column = -1;
  std::chrono::steady_clock::time_point last_shown;
  wxSize last_size;

  // Frames: where the recent-file entries sit in the menu.
  wxMenu* mru_menu = nullptr;
  int mru_position = -1;
};

// One drawing call made on a page: a text, or a pixel when text is empty.
struct PageOp {
  int x;
  int y;
  std::string text;
  COLORREF colour;
};

// The pages of a print job or preview, by number: what the view drew on each.
typedef std::map<int, std::vector<PageOp>> RecordedPages;

struct WxDC : DeviceContext {
  WxWindow* window = nullptr;  // null for a page or a destroyed window
  // Set while the view draws a page: its calls are kept, not drawn, to be
  // shown by a print job or a preview as often as they ask. Not owned.
  std::vector<PageOp>* recording = nullptr;
};

// Text as a fresh device context writes it: black on white, in the default
// GUI font.
void draw_text(wxDC& target, int x, int y, const std::string& text);
// The calls of a recorded page, drawn on a page.
void replay(wxDC& target, const std::vector<PageOp>& ops);

}  // namespace wx
}  // namespace platform
