#include "pellinor.h"

int run_pellinor(const walk_config& config) {
  walk_extensions machine_only;
  return run_walk(config, machine_only);
}
