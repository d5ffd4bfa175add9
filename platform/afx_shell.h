#pragma once
// The application-framework classes on top of the window layer: application,
// document and template, frame, control bars, dialogs and printing.
#include "afx_app.h"
#include "afx_bars.h"
#include "afx_cmdui.h"
#include "afx_dialog.h"
#include "afx_doc.h"
#include "afx_frame.h"
#include "afx_print.h"
#include "afx_resource.h"
#include "framework.h"
