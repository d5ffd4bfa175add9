#include "backend.h"

#include "headless_backend.h"

namespace platform {

namespace {

// The headless backend serves until another is installed; it is never
// destroyed, so windows may outlive static destruction order safely.
HeadlessBackend& default_backend() {
  static HeadlessBackend* instance = new HeadlessBackend;
  return *instance;
}

Backend* g_active = nullptr;

}  // namespace

Backend& backend() { return g_active ? *g_active : default_backend(); }

void set_backend(Backend* b) { g_active = b; }

}  // namespace platform
