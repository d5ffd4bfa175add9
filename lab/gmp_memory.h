#pragma once
// GMP's (and so MPFR's) memory, shared by the programs that compute with it: an
// allocation that fails throws std::bad_alloc, which the program handles as any
// other shortage, where GMP's own functions would end the process.

namespace lab {

// Makes GMP allocate through functions that throw std::bad_alloc on failure;
// called once at start-up, before any GMP number exists.
void gmp_allocation_throws();

}  // namespace lab
