#include "wx_ids.h"

#include <unordered_map>

namespace platform {
namespace wx {
namespace {

// First id handed out: above wxWidgets' stock ids (wxID_HIGHEST is 5999).
constexpr int kFirstId = 10000;

std::unordered_map<UINT, int>& by_command() {
  static std::unordered_map<UINT, int> map;
  return map;
}

std::unordered_map<int, UINT>& by_wx_id() {
  static std::unordered_map<int, UINT> map;
  return map;
}

}  // namespace

int wx_id_of(UINT cmd) {
  auto it = by_command().find(cmd);
  if (it != by_command().end()) return it->second;
  const int id = kFirstId + static_cast<int>(by_command().size());
  by_command()[cmd] = id;
  by_wx_id()[id] = cmd;
  return id;
}

UINT command_of(int wx_id) {
  auto it = by_wx_id().find(wx_id);
  return it == by_wx_id().end() ? 0 : it->second;
}

}  // namespace wx
}  // namespace platform
