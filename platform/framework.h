#pragma once
// Everything window code includes: the Win32-shaped functions and the
// framework classes of our platform layer.
#include "afx_cmdtarget.h"
#include "afx_dc.h"
#include "afx_ids.h"
#include "afx_object.h"
#include "afx_string.h"
#include "afx_types.h"
#include "afx_view.h"
#include "afx_wnd.h"
#include "win32.h"
