#pragma once
// index.html: the whole report on one page that opens from disk, with every
// picture inside it.
#include <string>

#include "report_input.h"

// Writes folder/index.html from the run's figures; the pictures (already in
// `folder`) are embedded as data URIs. `charts` tells whether the gnuplot charts
// were drawn. False (with `error`) on failure.
bool write_html_page(const std::string& folder, const report_input& in, bool charts, std::string& error);

// Standard base64 of the bytes (RFC 4648, with padding).
std::string base64(const std::string& bytes);

// The text with &, <, > and " written as entities.
std::string html_escape(const std::string& text);
