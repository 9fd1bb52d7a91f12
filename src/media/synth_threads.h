// FluidSynth reads a soundfont's samples inside an OpenMP parallel region.
// Left alone, OpenMP gives that region one thread per core, and the pool
// stays for the life of the program: 14 idle threads on a 15-core machine,
// for a soundfont that one thread loads in a few milliseconds. The game's
// synthesis itself runs on SDL's audio thread and needs no other.
#pragma once

namespace orbalon::media {

// Makes the OpenMP parallel regions that the calling thread starts from now
// on run on that thread alone, so that no pool of worker threads is made.
// OpenMP takes its default team size from OMP_NUM_THREADS when its library
// is loaded, which is before the program runs (FluidSynth and with it
// OpenMP are linked in), so the setting is made for the thread instead, as
// omp_set_num_threads does. Call it on each thread that loads music, before
// the load. Does nothing when no OpenMP library is loaded.
void KeepOpenMpToTheCallingThread();

}  // namespace orbalon::media
