#pragma once
// Quorvane's resources: menu, accelerators, toolbar and document string 128,
// the document-type icon 129, the about box 100, the status-bar panes, the
// string table and the version record. Texts are Simplified Chinese.
#include "afx_ids.h"
#include "afx_resource.h"

constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDR_QUORVATYPE = 129;
constexpr UINT IDD_ABOUTBOX = 100;

// Simplified Chinese, the language of every text in the table.
constexpr WORD QUORVANE_LANGUAGE = 0x0804;

// The whole table, built once.
const platform::ResourceTable& quorvane_resources();

// The status bar's panes, left to right: the message pane, then caps, num and
// scroll lock.
extern const UINT quorvane_indicators[4];
