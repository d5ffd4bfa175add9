/*
 * Wraps malloc, realloc and free for GMP so that a null result becomes an exception; GMP uses the
 * returned pointer unchecked, so the allocating wrappers must not return null.
 */
#include "gmp_memory.h"

#include <gmp.h>

#include <cstdlib>
#include <new>

namespace {

void* gmp_allocate(std::size_t size) {
  void* p = std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void* gmp_reallocate(void* p, std::size_t /*old_size*/, std::size_t size) {
  void* q = std::realloc(p, size);
  if (!q) throw std::bad_alloc();
  return q;
}

void gmp_free(void* p, std::size_t /*size*/) { std::free(p); }

}  // namespace

namespace lab {

void gmp_allocation_throws() { mp_set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free); }

}  // namespace lab
