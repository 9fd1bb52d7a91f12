#include "media/synth_threads.h"

#include <dlfcn.h>

#include <atomic>

namespace orbalon::media {

namespace {

using SetNumThreads = void (*)(int);

// omp_set_num_threads of the OpenMP library already in the process; null
// when there is none. The library is not loaded for this: without it no
// OpenMP region can run.
SetNumThreads FindSetNumThreads() {
  for (const char* name : {"libgomp.so.1", "libomp.so.5", "libomp.so"}) {
    if (void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD)) {
      auto set = reinterpret_cast<SetNumThreads>(dlsym(library, "omp_set_num_threads"));
      dlclose(library);  // drops only the reference that RTLD_NOLOAD took
      if (set != nullptr) return set;
    }
  }
  return reinterpret_cast<SetNumThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"));
}

}  // namespace

void KeepOpenMpToTheCallingThread() {
  // Looked up until found: a mixer that loads FluidSynth only when MIDI is
  // first set up brings OpenMP in late.
  static std::atomic<SetNumThreads> found{nullptr};
  SetNumThreads set = found.load();
  if (set == nullptr) {
    set = FindSetNumThreads();
    found.store(set);
  }
  if (set != nullptr) set(1);
}

}  // namespace orbalon::media
