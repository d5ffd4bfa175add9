/*
 * Gives a document view its default behaviour. WM_PAINT reaches OnPaint through the message map,
 * and OnPaint prepares a context and passes it to OnDraw; OnPrint leads to the same OnDraw, so one
 * drawing routine serves both. Print requests go to the active backend.
 */
#include "afx_view.h"

#include "backend.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() = default;

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= static_cast<LONG>(WS_CHILD);
  if (!cs.lpszClass) cs.lpszClass = "View";
  return CWnd::PreCreateWindow(cs);
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
  (void)pDC;
  (void)pInfo;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) {
  (void)pInfo;
  return TRUE;
}

void CView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  (void)pDC;
  (void)pInfo;
}

void CView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  (void)pDC;
  (void)pInfo;
}

void CView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
  (void)pInfo;
  OnDraw(pDC);
}

// The virtual call lets a derived OnUpdate do the first fill as well.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
  (void)pSender;
  (void)lHint;
  (void)pHint;
  Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  (void)bActivate;
  (void)pActivateView;
  (void)pDeactiveView;
}

// Views must therefore come from new, and must not be touched once DestroyWindow has returned
// TRUE.
void CView::PostNcDestroy() { delete this; }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  return platform::backend().prepare_printing(this, pInfo) ? TRUE : FALSE;
}

void CView::OnPaint() {
  // dc must outlive OnDraw, because its destructor ends the paint.
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnFilePrint() { platform::backend().print_view(this, false); }

void CView::OnFilePrintPreview() { platform::backend().print_view(this, true); }
