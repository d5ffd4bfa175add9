// MinGW-w64 only: threads' destructors of thread_local objects (this library's
// scratch areas, among others) run before the storage they
// live in goes. libstdc++ keeps those destructors under a thread key of its
// own that it makes at the first registration, by which time the emulated TLS
// of MinGW-w64 has made its key, whose destructor frees the objects' storage;
// winpthreads runs key destructors in the order the keys were made, so the
// objects would be destroyed after their memory went. Registering a destructor
// before anything else touches TLS makes libstdc++'s key first.
//
// Nothing calls into this file: decimal/CMakeLists.txt names
// decimal_thread_exit_order undefined for every program that links the
// library, so that the linker takes it, and its initialiser, from the archive.
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*);
extern "C" char __dso_handle;

namespace {
void nothing(void*) {}
}  // namespace

struct thread_destructors_first {
  thread_destructors_first() { __cxa_thread_atexit(nothing, nullptr, &__dso_handle); }
};

extern "C" {
__attribute__((init_priority(101))) thread_destructors_first decimal_thread_exit_order;
}
