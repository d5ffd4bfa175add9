#pragma once
// Texts as the study's JSON files write them.
#include <string>

// s as a JSON string: in double quotes, with '"' and '\' escaped by a
// backslash and the control characters below 0x20 as \u00XX; every other
// byte as it is.
std::string json_string(const std::string& s);
