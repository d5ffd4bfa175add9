#pragma once
// CCmdUI: how a menu item, toolbar button or status pane asks the command
// route whether its command is enabled (and checked) right now. A command with
// an ON_UPDATE_COMMAND_UI handler gets asked; one without is enabled exactly
// when some object on the route handles the command itself.
#include "afx_cmdtarget.h"

class CCmdUI {
 public:
  explicit CCmdUI(UINT id) : m_nID(id) {}
  virtual ~CCmdUI() = default;

  UINT m_nID;
  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;  // 0 unchecked, 1 checked
  BOOL m_bHandled = FALSE;

  virtual void Enable(BOOL bOn = TRUE) {
    m_bEnabled = bOn;
    m_bHandled = TRUE;
  }
  virtual void SetCheck(int nCheck = 1) {
    m_nCheck = nCheck;
    m_bHandled = TRUE;
  }

  // Asks target's route about the command: the update handler when there is
  // one, otherwise enabled when a command handler exists (disabled when none
  // does and disable_if_no_handler is set). True when an update handler ran.
  BOOL DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler);
};

// void memberFxn(CCmdUI*) for a range of commands (the CCmdUI names the one asked about).
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                      \
  {WM_COMMAND, ::platform::CN_UPDATE_COMMAND_UI, static_cast<UINT>(id), static_cast<UINT>(idLast), \
   PLATFORM_THUNK_((PLATFORM_THIS_->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return 0;)},
