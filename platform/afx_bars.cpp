/*
 * Creates a frame's toolbar and status bar windows and fills them with buttons and panes. Both
 * kinds of bar go through CControlBar::CreateBar, which splits the caller's style word between the
 * bar and its window and registers the bar with a parent that is a frame. Button and pane strings
 * come from the string resources and go to the shell backend, and the members take them over only
 * once the backend has accepted them. The window must therefore exist before LoadToolBar or
 * SetIndicators is called.
 */
#include "afx_bars.h"

#include "afx_frame.h"
#include "afx_resource.h"
#include "shell_backend.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CControlBar)
IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// The part of a command's string before '\n' (the status prompt) or after it
// (the tooltip).
std::string string_part(UINT id, bool tooltip) {
  std::string text;
  if (!platform::load_string(id, &text)) return "";
  // For "Save the file\nSave" the newline is at index 13, so the prompt is characters 0 to 12 and
  // the tooltip starts at 14. Without a newline the whole string is the prompt and the tooltip is
  // empty.
  const std::size_t nl = text.find('\n');
  if (nl == std::string::npos) return tooltip ? "" : text;
  return tooltip ? text.substr(nl + 1) : text.substr(0, nl);
}

}  // namespace

BOOL CControlBar::CreateBar(LPCTSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (!pParentWnd || !pParentWnd->m_hWnd) return FALSE;
  // Bar bits live in the bar; the window keeps only the window-style bits.
  m_dwStyle = dwStyle & 0x0000FFFF;
  // CBRS_GRIPPER (0x00400000) lies above the low 16 bits, so the mask drops it and it is added
  // back here. It is taken out of the window style below, where the same bit would mean
  // WS_DLGFRAME.
  m_dwStyle |= dwStyle & CBRS_GRIPPER;
  const DWORD window_style = (dwStyle & 0xFFFF0000u & ~CBRS_GRIPPER) | WS_CHILD;
  if (!CWnd::CreateEx(0, lpszClass, nullptr, window_style, 0, 0, 0, 0, pParentWnd->m_hWnd, nID)) {
    return FALSE;
  }
  CFrameWnd* frame = dynamic_cast<CFrameWnd*>(pParentWnd);
  if (frame) frame->AddControlBar(this);
  return TRUE;
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders,
                        UINT nID) {
  (void)rcBorders;
  m_dwCtrlStyle = dwCtrlStyle;
  return CreateBar("ToolbarWindow32", pParentWnd, dwStyle, nID);
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
  const platform::ToolbarResource* res = platform::find_toolbar(nIDResource);
  if (!res || !m_hWnd) return FALSE;
  std::vector<std::string> tips;
  std::vector<std::string> prompts;
  // Separators (id 0) get empty strings so that ids, tips and prompts stay aligned by index.
  for (UINT id : res->buttons) {
    tips.push_back(id ? string_part(id, true) : "");
    prompts.push_back(id ? string_part(id, false) : "");
  }
  if (!platform::shell_backend().set_toolbar_buttons(m_hWnd, res->buttons, tips, prompts,
                                                     res->button_width, res->button_height)) {
    return FALSE;
  }
  m_buttons = res->buttons;
  return TRUE;
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CreateBar("msctls_statusbar32", pParentWnd, dwStyle, nID);
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  if (!m_hWnd || nIDCount <= 0) return FALSE;
  // Ids and texts are built in locals, so a missing string or a refusal by the backend leaves the
  // old panes recorded, with m_ids and m_texts still equal in length.
  std::vector<UINT> ids(lpIDArray, lpIDArray + nIDCount);
  std::vector<std::string> texts;
  for (UINT id : ids) {
    std::string text;
    if (id == ID_SEPARATOR) {
      platform::load_string(AFX_IDS_IDLEMESSAGE, &text);
    } else if (!platform::load_string(id, &text)) {
      return FALSE;
    }
    texts.push_back(text);
  }
  if (!platform::shell_backend().set_status_panes(m_hWnd, texts)) return FALSE;
  m_ids = std::move(ids);
  m_texts = std::move(texts);
  // The indicator panes were just set up with their full text, and this blanks those whose key is
  // off.
  UpdateKeyIndicators();
  return TRUE;
}

UINT CStatusBar::GetItemID(int nIndex) const {
  return nIndex >= 0 && nIndex < GetCount() ? m_ids[static_cast<std::size_t>(nIndex)] : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_ids[static_cast<std::size_t>(i)] == nIDFind) return i;
  }
  return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
  if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
  std::string& current = m_texts[static_cast<std::size_t>(nIndex)];
  const std::string next = lpszNewText ? lpszNewText : "";
  // The backend is called only for a real change, which keeps repeated updates cheap. Null text
  // counts as empty.
  if (current != next) {
    current = next;
    platform::shell_backend().set_status_text(m_hWnd, nIndex, current);
  }
  return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetCount()) return CString();
  return CString(m_texts[static_cast<std::size_t>(nIndex)]);
}

void CStatusBar::UpdateKeyIndicators() {
  for (int i = 0; i < GetCount(); ++i) {
    const UINT id = m_ids[static_cast<std::size_t>(i)];
    if (id != ID_INDICATOR_CAPS && id != ID_INDICATOR_NUM && id != ID_INDICATOR_SCRL) continue;
    std::string text;
    if (platform::shell_backend().key_toggled(id)) platform::load_string(id, &text);
    SetPaneText(i, text.c_str());
  }
}
