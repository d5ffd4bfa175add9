/*
 * Runs a command's update handler and, if none sets a state, can fall back to whether the command
 * has a handler.
 */
#include "afx_cmdui.h"

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disable_if_no_handler) {
  m_bHandled = FALSE;
  if (target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr) && m_bHandled) return TRUE;
  if (disable_if_no_handler) {
    int handler_info = 0;
    m_bEnabled = target->OnCmdMsg(m_nID, CN_COMMAND, this, &handler_info);
  }
  return FALSE;
}
