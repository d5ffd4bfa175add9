#pragma once
// CPrintInfo: what one print or print-preview job knows while the framework
// drives a view through it (OnPreparePrinting, OnBeginPrinting, OnPrint per
// page, OnEndPrinting).
#include "afx_types.h"

class CPrintInfo {
 public:
  BOOL m_bPreview = FALSE;         // TRUE for print preview
  BOOL m_bDirect = FALSE;          // TRUE to print without the print dialog
  BOOL m_bContinuePrinting = TRUE; // the view may clear it to end the job early
  UINT m_nCurPage = 1;
  UINT m_nNumPreviewPages = 1;
  CRect m_rectDraw;                // the page's printable area, in device units

  void SetMinPage(UINT page) { min_page_ = page; }
  void SetMaxPage(UINT page) { max_page_ = page; }
  UINT GetMinPage() const { return min_page_; }
  UINT GetMaxPage() const { return max_page_; }

 private:
  UINT min_page_ = 1;
  UINT max_page_ = 1;
};
