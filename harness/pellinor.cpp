#include "pellinor.h"

#include "decimal_rounds.h"

int run_pellinor(const walk_config& config) {
  decimal_rounds decimal;
  return run_walk(config, decimal);
}
