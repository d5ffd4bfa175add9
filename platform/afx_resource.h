#pragma once
// The program's resources as plain tables: menus, accelerators, toolbars,
// string table, dialog templates and the version record. A program fills one
// ResourceTable (its counterpart of a resource script) and registers it before
// the framework starts; the framework and the backends look resources up by id.
//
// Texts are UTF-8. Menu texts use '&' before the mnemonic letter and "\t"
// before the shortcut shown at the right, as the menu bars of both backends do.
#include <string>
#include <vector>

#include "win32.h"

// Menu item flags.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_SEPARATOR = 0x0800;

// Accelerator flags (fVirt) and the virtual keys the tables use; letters and
// digits are their upper-case ASCII codes.
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_DELETE = 0x2E;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_F6 = 0x75;

namespace platform {

// One entry of a drop-down menu: a command (id and text), a separator (flags
// MF_SEPARATOR, id 0, empty text), or a command shown grayed.
struct MenuItem {
  UINT id;
  std::string text;
  UINT flags;
};

// One drop-down of a menu bar.
struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
};

struct MenuResource {
  UINT id;
  std::vector<MenuPopup> popups;
};

struct Accelerator {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

struct AcceleratorResource {
  UINT id;
  std::vector<Accelerator> entries;
};

// Buttons left to right; ID_SEPARATOR (0) marks a gap between groups.
struct ToolbarResource {
  UINT id;
  int button_width;
  int button_height;
  std::vector<UINT> buttons;
};

struct StringResource {
  UINT id;
  std::string text;
};

// Dialog controls by kind; positions and sizes are in dialog units.
enum class ControlKind { Icon, Static, DefPushButton, PushButton };

struct DialogControl {
  ControlKind kind;
  UINT id;           // IDC_STATIC (-1 as UINT) for texts nothing refers to
  std::string text;  // for an icon: empty, the icon is named by icon_id
  UINT icon_id;
  int x, y, cx, cy;
};

struct DialogResource {
  UINT id;
  int x, y, cx, cy;
  DWORD style;
  int font_points;
  std::string font_face;
  std::string caption;
  std::vector<DialogControl> controls;
};

struct VersionValue {
  std::string key;
  std::string value;
};

struct VersionResource {
  WORD file_version[4];
  WORD product_version[4];
  WORD language;
  WORD code_page;
  std::vector<VersionValue> values;
};

struct ResourceTable {
  WORD language;
  std::vector<MenuResource> menus;
  std::vector<AcceleratorResource> accelerators;
  std::vector<ToolbarResource> toolbars;
  std::vector<StringResource> strings;
  std::vector<DialogResource> dialogs;
  VersionResource version;
};

// Makes table (not copied; it must outlive the program's windows) the
// program's resources.
void register_resources(const ResourceTable* table);
// The registered table, or null before register_resources.
const ResourceTable* resources();

// Look-ups by id in the registered table; null when absent.
const MenuResource* find_menu(UINT id);
const AcceleratorResource* find_accelerators(UINT id);
const ToolbarResource* find_toolbar(UINT id);
const DialogResource* find_dialog(UINT id);
// The string with that id; false when there is none.
bool load_string(UINT id, std::string* out);

}  // namespace platform

constexpr UINT IDC_STATIC = static_cast<UINT>(-1);
