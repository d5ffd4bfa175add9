#pragma once
// The page's own script (no framework, nothing fetched): over any map it names
// the point under the pointer, its (i, j), c, exact escape round and every
// column the point table has a value in for it, in the box #point-hover.
extern const char* const page_script;
