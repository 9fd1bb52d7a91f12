// FluidSynth reads a soundfont's samples inside an OpenMP parallel region,
// which OpenMP gives one thread per core. On a busy machine that team waits
// for cores to be free, and the music's load, on the game's thread, with it;
// one thread loads a piece's samples quickly enough.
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
