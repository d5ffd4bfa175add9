#pragma once
// Command ids of the layer (16-bit, the framework's own ones at 0xE000 and
// above) and the ids wxWidgets gives menu items and tools (below 0x7FFF, with
// its stock ids near 5000). Each command gets one wxWidgets id on first use,
// from a range clear of the stock ids, and keeps it for the whole process.
#include "win32.h"

namespace platform {
namespace wx {

// The wxWidgets id of command cmd (assigned on first use).
int wx_id_of(UINT cmd);
// The command behind a wxWidgets id, 0 for an id no command was given.
UINT command_of(int wx_id);

}  // namespace wx
}  // namespace platform
