#pragma once
// Control bars of a frame window: the toolbar with its command buttons and the
// status bar with its message pane and key indicators. Each is a child window
// of the frame; the frame lays them out (CFrameWnd::RecalcLayout) and the View
// menu shows or hides them.
#include <string>
#include <vector>

#include "afx_ids.h"
#include "afx_wnd.h"

// Control-bar styles (CBRS_*) and the flat toolbar style.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
// A bar at the top draws its border below it, one at the bottom above it.
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD TBSTYLE_FLAT = 0x0800;

class CFrameWnd;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar() = default;

  // Where the bar may dock (CBRS_ALIGN_*), set by EnableDocking.
  void EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  // True for a bar along the bottom edge of the frame.
  BOOL IsBottomBar() const { return (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0; }

  DWORD m_dwDockStyle = 0;

 protected:
  // Creates the bar's window as a child of pParentWnd with the bar style's
  // alignment; WS_CHILD and WS_VISIBLE come from dwStyle.
  BOOL CreateBar(LPCTSTR lpszClass, CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  DWORD m_dwStyle = 0;
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar() = default;

  // Creates the toolbar window; dwCtrlStyle holds TBSTYLE_* bits, dwStyle the
  // window and CBRS_* bits. FALSE when the window cannot be made.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
  // Loads the buttons of toolbar resource nIDResource; FALSE when it is missing
  // or the bar cannot show them.
  BOOL LoadToolBar(UINT nIDResource);

  // The command ids of the buttons, 0 for separators.
  const std::vector<UINT>& buttons() const { return m_buttons; }

 private:
  DWORD m_dwCtrlStyle = 0;
  std::vector<UINT> m_buttons;
};

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)
 public:
  CStatusBar() = default;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id: ID_SEPARATOR for the stretching message pane, otherwise
  // the pane shows the id's string. FALSE when the bar cannot show them.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
  int GetCount() const { return static_cast<int>(m_ids.size()); }
  UINT GetItemID(int nIndex) const;
  int CommandToIndex(UINT nIDFind) const;
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText);
  CString GetPaneText(int nIndex) const;
  // Shows each key indicator's text while its toggle key is on, blank otherwise.
  void UpdateKeyIndicators();

 private:
  std::vector<UINT> m_ids;
  std::vector<std::string> m_texts;
};
