#pragma once
// The study's blocks computed on `jobs` threads and handed to one consumer
// strictly in order: at most 2·jobs blocks are held ahead of it, whatever the
// grid, so memory stays bounded. With one job the calling thread computes
// them itself.
#include <atomic>
#include <functional>
#include <string>

#include "study_rows.h"

// Calls `consume` with block `first`, first + 1, ... of the study in order
// until all before `end` (-1: the study's last block) are done, `consume`
// returns false, or `stop` is set (the block being consumed is finished; no
// later one is begun). Returns how many blocks were consumed. A
// block that memory cannot be had for sets `failure` (and stop) instead of
// ending the program: the blocks before it are consumed as usual.
long long compute_blocks_in_order(const study_parameters& p, int jobs, std::atomic<bool>& stop,
                                  const std::function<bool(long long, rows_block&)>& consume, std::string& failure,
                                  long long first = 0, long long end = -1);
