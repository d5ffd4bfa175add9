/*
 * Finds the handler for a message or command by walking the message maps from the object's most
 * derived class towards its bases, and calls it through the entry's thunk. The first match wins,
 * and CCmdTarget's own empty map, with its null base link, ends the walk.
 */
#include "afx_cmdtarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const platform::MessageMap* CCmdTarget::GetThisMessageMap() {
  static const platform::MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const platform::MessageMap map = {nullptr, entries};
  return &map;
}

const platform::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const platform::MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, int code,
                                                              UINT id) const {
  for (const platform::MessageMap* map = GetMessageMap(); map;
       map = map->base_map ? map->base_map() : nullptr) {
    for (const platform::MessageMapEntry* e = map->entries; e->thunk; ++e) {
      if (e->message != message) continue;
      // Code and id range matter for commands only; other messages match by number alone.
      if (message != WM_COMMAND) return e;
      if (e->code == code && id >= e->first_id && id <= e->last_id) return e;
    }
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  const platform::MessageMapEntry* e = FindMessageEntry(WM_COMMAND, nCode, nID);
  if (!e) return FALSE;
  if (pHandlerInfo == nullptr) e->thunk(this, nID, reinterpret_cast<LPARAM>(pExtra));
  return TRUE;
}
