// SDL2 and SDL2_mixer are not linked into the program: they and the forty
// libraries they bring (FluidSynth, the codecs, ALSA, PulseAudio, JACK...)
// cost the start of the program a third of its time before the window
// could show. They are loaded when the sound system opens, on its own
// thread. The SDL and mixer functions that the game calls are defined in
// the program as small forwarders to the loaded library, so the code that
// plays sounds and music calls them as it would the linked library.
#pragma once

namespace orbalon::media {

// Loads SDL2_mixer, and with it SDL2, once; true when it and every function
// the game calls were found. Any thread may ask; the first one loads. A
// function called before the load loads the library itself; without the
// library each one fails as it does without a device (returns 0, -1 or a
// null pointer), which no caller reaches, as each first asks HasDevice().
bool LoadSdlMixer();

}  // namespace orbalon::media
