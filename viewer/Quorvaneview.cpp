/*
 * Computes and draws the whole image anew on each OnDraw call, with nothing cached in the view
 * between calls. OnDraw looks up the client size, derives the pixel pitch three times (machine
 * numbers and two decimal types), then hands pitches and start values to walk_columns. Progress
 * text goes to files in the current working directory. The other methods just forward to the
 * framework.
 */
#include "Quorvaneview.h"

#include <cstdio>
#include <memory>

#include "draw_pass.h"
#include "file_report.h"
#include "lab_constants.h"
#include "lab_rules.h"
#include "pass_pitches.h"
#include "viewer_constants.h"

// Lets the framework build the view by runtime class through CreateObject, which needs the default
// constructor.
IMPLEMENT_DYNCREATE(CQuorvaneView, CView)

BEGIN_MESSAGE_MAP(CQuorvaneView, CView)
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CQuorvaneView::CQuorvaneView() = default;

CQuorvaneView::~CQuorvaneView() = default;

BOOL CQuorvaneView::PreCreateWindow(CREATESTRUCT& cs) { return CView::PreCreateWindow(cs); }

void CQuorvaneView::OnDraw(CDC* pDC) {
  // arguments.txt is only probed: opened and closed, never read.
  if (std::FILE* arguments = std::fopen("arguments.txt", "rt")) {
    std::fclose(arguments);
  } else {
    append_line("draw_coordinates.txt", "No input file yet\n");
  }

  // Drawn before the size check, so the caption appears even when the size is refused.
  pDC->TextOut(0, 0, CString("My Test"));

  // The image always goes to the view window, whatever context pDC is (a
  // printer page only gets the caption).
  CClientDC client(this);
  // The context belongs to client, which releases it on leaving OnDraw, so client has to outlive
  // walk_columns.
  HDC hdc = client.GetSafeHdc();
  RECT rc{0, 0, 0, 0};
  ::GetClientRect(WindowFromDC(hdc), &rc);
  const int w = rc.right - rc.left;
  const int h = rc.bottom - rc.top;
  CString region;
  region.Format("Client region:origin:(%d,%d)w:%d,h:%d", static_cast<int>(rc.left),
                static_cast<int>(rc.top), w, h);

  // Null means the size has no decimal step; width and height must both have one.
  const lab::size_step* steps_w = lab::find_size_step(w);
  const lab::size_step* steps_h = lab::find_size_step(h);
  if (!steps_w || !steps_h) {
    AfxMessageBox(region, MB_OK);
    AfxMessageBox("width and height not supported", MB_OK);
    return;
  }
  append_line("draw_coordinates.txt", region + "\n");

  // Multiplying by the decimal step takes the place of the machine path's division by w or h. Both
  // decimal types are built from the same text, so they start from equal digits.
  const my_floatI step_w_I(steps_w->decimal_step);
  const my_floatI step_h_I(steps_h->decimal_step);
  const my_floatII step_w_II(steps_w->decimal_step);
  const my_floatII step_h_II(steps_h->decimal_step);

  auto pitches = std::make_unique<PassPitches>();
  PassPitches& p = *pitches;
  append_line("log.txt", "To calc delta...\n");
  p.dx_I = (x_max_I - x_min_I) * step_w_I;
  p.dy_I = (y_max_I - y_min_I) * step_h_I;
  p.dx_II = (x_max_II - x_min_II) * step_w_II;
  p.dy_II = (y_max_II - y_min_II) * step_h_II;
  append_line("log.txt", "Ended calc delta\n");
  p.delta_I = lab::pitch(p.dx_I, p.dy_I);
  p.delta_II = lab::pitch(p.dx_II, p.dy_II);
  p.dx = (lab::x_max.value - lab::x_min.value) / w;
  p.dy = (lab::y_max.value - lab::y_min.value) / h;
  p.delta = lab::pitch(p.dx, p.dy);

  // The decimal start values advance by exact addition of the pitch; the
  // machine ones are recomputed from the indices for every pixel.
  my_floatI x0I(x_min_I);
  // Row 0 is the top of the window, so y starts at its maximum: pixel (0, 0) is c = -2.25 + 2.0i.
  my_floatI y0I(y_max_I);
  const my_floatI two_I("2");
  const my_floatI escape_bound_I(lab::escape_bound.decimal);
  my_floatII x0II(x_min_II);
  my_floatII y0II(y_max_II);
  const my_floatII two_II("2");
  const my_floatII escape_bound_II(lab::escape_bound.decimal);

  // Ownership of the pitches leaves here, so p must not be used after this call.
  walk_columns(hdc, w, h, std::move(pitches), x0I, y0I, x0II, y0II, two_I, escape_bound_I, two_II,
               escape_bound_II);
}

// A zero result makes the framework abandon the print job.
BOOL CQuorvaneView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CQuorvaneView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
  (void)pDC;
  (void)pInfo;
}

void CQuorvaneView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
  (void)pDC;
  (void)pInfo;
}

void CQuorvaneView::AssertValid() const { CView::AssertValid(); }

void CQuorvaneView::Dump(CDumpContext& dc) const { CView::Dump(dc); }

void CQuorvaneView::OnLButtonDown(UINT nFlags, CPoint point) { CView::OnLButtonDown(nFlags, point); }

void CQuorvaneView::OnLButtonUp(UINT nFlags, CPoint point) { CView::OnLButtonUp(nFlags, point); }

void CQuorvaneView::OnMouseMove(UINT nFlags, CPoint point) { CView::OnMouseMove(nFlags, point); }
