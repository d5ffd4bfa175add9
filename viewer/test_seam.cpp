/*
 * Holds three independent process-wide atomics behind setter and getter pairs, so threads can read
 * a hook while a test stores one.
 */
#include "test_seam.h"

#include <atomic>

namespace viewer_test_seam {
namespace {

std::atomic<RealPartPerturbation> g_real_part_perturbation{nullptr};
std::atomic<WorkerPixelHook> g_worker_pixel_hook{nullptr};
std::atomic<std::size_t> g_max_waiting_bytes{0};

}  // namespace

void set_real_part_perturbation(RealPartPerturbation hook) { g_real_part_perturbation.store(hook); }
// A caller keeps the returned copy for both its null check and its call, as a second load may
// differ.
RealPartPerturbation real_part_perturbation() { return g_real_part_perturbation.load(); }

void set_worker_pixel_hook(WorkerPixelHook hook) { g_worker_pixel_hook.store(hook); }
WorkerPixelHook worker_pixel_hook() { return g_worker_pixel_hook.load(); }

void set_max_waiting_bytes(std::size_t bytes) { g_max_waiting_bytes.store(bytes); }
std::size_t max_waiting_bytes() { return g_max_waiting_bytes.load(); }

}  // namespace viewer_test_seam
