#pragma once
// CView: a child window that shows a document. A paint of the view calls
// OnPrepareDC and OnDraw with a CPaintDC; printing and print preview call
// OnDraw (through OnPrint) with a printer or preview context instead. The
// printing steps (DoPreparePrinting, OnFilePrint, OnFilePrintPreview) are the
// active backend's: the headless backend has no printer, so there they do
// nothing and DoPreparePrinting answers FALSE.
//
// Views live on the heap: PostNcDestroy deletes the object once its window is
// gone. Commands reach the view's own message map; routing on to the document
// is the frame's business.
#include "afx_dc.h"
#include "afx_wnd.h"

class CDocument;
class CPrintInfo;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CDocument* m_pDocument;  // set by the document when the view is added to it

  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // Draws the view's contents into pDC.
  virtual void OnDraw(CDC* pDC) = 0;
  // Views are child windows with a border of their own.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Prepares a context before OnDraw; nothing to prepare by default.
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
  // Printing hooks: FALSE cancels the job; the others do nothing by default.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  // Prints one page: OnDraw with the printer context.
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  // After the document is attached: OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // The document changed: repaint the whole view.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  void PostNcDestroy() override;

  // The print dialog (through the backend); FALSE when cancelled or no printer.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);

  // Handlers: WM_PAINT, and the framework's print commands for message maps.
  afx_msg void OnPaint();
  afx_msg void OnFilePrint();
  afx_msg void OnFilePrintPreview();

  DECLARE_MESSAGE_MAP()
};
