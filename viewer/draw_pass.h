#pragma once
// The column walk of a supported draw pass: columns left to right, rows top to
// bottom, one pumped message and one pixel at a time. Pixels are computed
// ahead on worker threads when more than one job is asked for; the walk then
// writes each pixel's lines and paints it exactly as it would have computed it
// itself, and computes a pixel itself whenever the workers' assumptions no
// longer hold (log.txt's availability, the pitches after a nested pass).
#include <memory>

#include "my_floatI.h"
#include "my_floatII.h"
#include "pass_pitches.h"
#include "win32.h"

// The exit status when memory the pass thread needs cannot be had (the
// message "Quorvane: out of memory in column N" says where), as Pellinor's.
constexpr int kExitOutOfMemory = 254;

// Walks a w x h pass painting into hdc, from the running start values x0I,
// y0I, x0II, y0II (advanced as the pass goes) with the pass's pitches, or with
// those a pass run inside it hands back. When it ends inside another pass, it
// hands its pitches to that one. WM_QUIT met by the pump ends the process with
// status 0; memory the pass thread cannot have ends it with kExitOutOfMemory,
// after the lines so far.
void walk_columns(HDC hdc, int w, int h, std::unique_ptr<PassPitches> pitches, my_floatI& x0I,
                  my_floatI& y0I, my_floatII& x0II, my_floatII& y0II, const my_floatI& two_I,
                  const my_floatI& escape_bound_I, const my_floatII& two_II,
                  const my_floatII& escape_bound_II);
