/*
 * Holds one pointer to the registered resource table and answers look-ups by scanning the matching
 * list for an id. The find functions return pointers into that table, while load_string copies the
 * text out.
 */
#include "afx_resource.h"

#include "afx_string.h"

namespace platform {
namespace {

const ResourceTable* registered = nullptr;

// With duplicate ids the first entry wins. The result points into the vector, so changing the list
// can invalidate it.
template <typename T>
const T* find_by_id(const std::vector<T>& list, UINT id) {
  for (const T& entry : list) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// The string table as CString::LoadString and AfxMessageBox(UINT) read it.
const char* string_lookup(UINT id) {
  if (!registered) return nullptr;
  const StringResource* s = find_by_id(registered->strings, id);
  return s ? s->text.c_str() : nullptr;
}

}  // namespace

void register_resources(const ResourceTable* table) {
  registered = table;
  set_string_resources(table ? &string_lookup : nullptr);
}

const ResourceTable* resources() { return registered; }

const MenuResource* find_menu(UINT id) {
  return registered ? find_by_id(registered->menus, id) : nullptr;
}

const AcceleratorResource* find_accelerators(UINT id) {
  return registered ? find_by_id(registered->accelerators, id) : nullptr;
}

const ToolbarResource* find_toolbar(UINT id) {
  return registered ? find_by_id(registered->toolbars, id) : nullptr;
}

const DialogResource* find_dialog(UINT id) {
  return registered ? find_by_id(registered->dialogs, id) : nullptr;
}

bool load_string(UINT id, std::string* out) {
  const StringResource* s = registered ? find_by_id(registered->strings, id) : nullptr;
  // A miss leaves *out untouched: CFrameWnd::LoadFrame passes an empty string and so gets an empty
  // title.
  if (!s) return false;
  *out = s->text;
  return true;
}

}  // namespace platform
