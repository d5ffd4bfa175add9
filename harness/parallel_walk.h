#pragma once
// The grid walk with columns computed by several workers at once and written
// by one writer in the walk's order, so that every output is the same, byte
// for byte, as that of the sequential walk (run_walk).
//
// Each worker has walk extensions of its own, made by the factory and started
// like the program's; it computes whole columns into memory (standard output,
// standard error, log.txt and log_zero.txt, as its thread's capture), catching
// up with the columns in between as the sequential walk would. The writer,
// the calling thread, emits the columns in order, one at a time; at a column
// that ended the program it stops, so nothing of a later point is written.
// At most `window` columns are computed ahead of the writer, which bounds the
// memory they hold.
#include <functional>
#include <memory>

#include "frame.h"

// The most workers a walk starts. The columns ahead of the writer (two for
// each worker) hold their output in memory: the densest some 15 MB each, and
// some 480 MB together whatever the number of workers. More workers would find
// that window full and wait, and would still cost their own extensions, their
// walks through every column to the ones they take, and processors shared with
// the worker the writer waits for.
constexpr long long densest_column_bytes = 15ll << 20;
constexpr long long lookahead_bytes = 480ll << 20;
constexpr int max_workers = static_cast<int>(lookahead_bytes / densest_column_bytes) / 2;

using extensions_factory = std::function<std::unique_ptr<walk_extensions>()>;

// Runs the walk with plan.workers workers and returns the exit code the
// sequential walk would return. ext runs the start-up and the release, as in
// run_walk; without workers, or when no worker thread can be started, the
// calling thread computes every column itself on ext.
//
// Memory that cannot be had costs workers before it ends the walk: a worker
// short of memory (std::bad_alloc, or the decimal library or a reference
// check finding no space) hands its column back and stops; when the writer
// itself runs short while workers ran, they are stopped and the writer goes
// on alone with fresh extensions from make_extensions. A column that the
// writer alone cannot compute ends the walk with exit_out_of_memory and
// "Pellinor: out of memory in column N" on standard error, nothing of that
// column written: every file then ends at the end of the column before it.
//
// Columns ahead of the writer hold no descriptor: log.txt is opened for each
// column as it is written, so the descriptors a walk needs do not grow with
// the workers.
int run_walk_parallel(const walk_plan& plan, walk_extensions& ext,
                      const extensions_factory& make_extensions);

// The decimal library's end of the program (its end_program hook in the
// program). Inside a column, the column stops there and is written up to that
// point after every column before it; the process then ends with status,
// nothing of a later column written. Elsewhere the process ends as the
// library's default would.
[[noreturn]] void walk_end_program(int status);
