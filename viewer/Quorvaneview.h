#pragma once
// The viewer's view. Every paint recomputes the whole image of the region,
// pixel by pixel (OnDraw); the rest wires the framework's standard behaviour.
#include "framework.h"

class CQuorvaneView : public CView {
 protected:
  // Created by the document template through the runtime class.
  CQuorvaneView();
  DECLARE_DYNCREATE(CQuorvaneView)

 public:
  ~CQuorvaneView() override;

  // The draw pass: checks the client size, computes the pitches in three
  // arithmetics, then walks the columns left to right and the rows top to
  // bottom, pumping one message and iterating one pixel at a time. WM_QUIT met
  // by the pump ends the process with status 0.
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  // Mouse messages go on to the framework's default handling.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);

  DECLARE_MESSAGE_MAP()
};
