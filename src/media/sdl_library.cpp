/*
 * Defines the SDL and mixer functions as forwarders that load the real library on first use. One
 * table of functions is expanded three times: into pointer slots, into the lookups that fill them,
 * and into the forwarders themselves. A call enters its forwarder, which asks LoadedSdl() for the
 * slots; that runs Load() once and gives either the complete set or null, and on null the
 * forwarder returns the failure value from its row.
 */
#include "media/sdl_library.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <mutex>

// The functions of SDL2 and SDL2_mixer that the game calls: what each
// returns, its name, what it returns without the library, its parameters
// and the arguments passed on.
#define ORBALON_SDL_FUNCTIONS(X)                                                     \
  X(int, SDL_InitSubSystem, -1, (Uint32 flags), (flags))                             \
  X(void, SDL_QuitSubSystem, , (Uint32 flags), (flags))                              \
  X(SDL_bool, SDL_SetHint, SDL_FALSE, (const char* name, const char* value),         \
    (name, value))                                                                   \
  X(SDL_RWops*, SDL_RWFromConstMem, nullptr, (const void* mem, int size), (mem, size)) \
  X(void, SDL_TLSCleanup, , (void), ())                                              \
  X(int, Mix_Init, 0, (int flags), (flags))                                          \
  X(void, Mix_Quit, , (void), ())                                                    \
  X(int, Mix_SetSoundFonts, 0, (const char* paths), (paths))                         \
  X(int, Mix_OpenAudio, -1, (int frequency, Uint16 format, int channels, int chunksize), \
    (frequency, format, channels, chunksize))                                        \
  X(void, Mix_CloseAudio, , (void), ())                                              \
  X(int, Mix_QuerySpec, 0, (int* frequency, Uint16* format, int* channels),          \
    (frequency, format, channels))                                                   \
  X(int, Mix_AllocateChannels, 0, (int numchans), (numchans))                        \
  X(void, Mix_ChannelFinished, , (void (*channel_finished)(int channel)),            \
    (channel_finished))                                                              \
  X(Mix_Chunk*, Mix_LoadWAV_RW, nullptr, (SDL_RWops* src, int freesrc), (src, freesrc)) \
  X(Mix_Chunk*, Mix_QuickLoad_RAW, nullptr, (Uint8* mem, Uint32 len), (mem, len))    \
  X(void, Mix_FreeChunk, , (Mix_Chunk* chunk), (chunk))                              \
  X(int, Mix_PlayChannel, -1, (int channel, Mix_Chunk* chunk, int loops),           \
    (channel, chunk, loops))                                                         \
  X(int, Mix_HaltChannel, 0, (int channel), (channel))                               \
  X(int, Mix_Playing, 0, (int channel), (channel))                                   \
  X(int, Mix_Volume, 0, (int channel, int volume), (channel, volume))                \
  X(int, Mix_VolumeMusic, 0, (int volume), (volume))                                 \
  X(Mix_Music*, Mix_LoadMUSType_RW, nullptr,                                         \
    (SDL_RWops* src, Mix_MusicType type, int freesrc), (src, type, freesrc))         \
  X(void, Mix_FreeMusic, , (Mix_Music* music), (music))                              \
  X(int, Mix_PlayMusic, -1, (Mix_Music* music, int loops), (music, loops))           \
  X(int, Mix_HaltMusic, 0, (void), ())                                               \
  X(int, Mix_PlayingMusic, 0, (void), ())

namespace orbalon::media {

namespace {

// SDL2_mixer's name for the loader; SDL2 comes with it as its dependency.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// One pointer for each row of the table, named after its function: the Mix_Init row becomes `int
// (*Mix_Init)(int flags) = nullptr`.
struct Functions {
#define ORBALON_SLOT(result, name, failed, params, args) result(*name) params = nullptr;
  ORBALON_SDL_FUNCTIONS(ORBALON_SLOT)
#undef ORBALON_SLOT
};

// Load() alone writes these two, inside call_once, so threads that have passed the call_once may
// read them without a lock.
Functions functions;
bool loaded = false;
std::once_flag loading;

void Load() {
  void* mixer = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
  // A normal return counts as done for call_once, so a failed load is not tried again and later
  // calls keep getting null.
  if (mixer == nullptr) return;
  bool all = true;
// dlsym on the mixer's handle also searches the libraries it depends on, which is how the SDL_
// names are found without opening SDL2 separately. One missing name leaves `all` false for good,
// so a partly filled table is never handed out.
#define ORBALON_FIND(result, name, failed, params, args)                           \
  functions.name = reinterpret_cast<decltype(functions.name)>(dlsym(mixer, #name)); \
  all = all && functions.name != nullptr;
  ORBALON_SDL_FUNCTIONS(ORBALON_FIND)
#undef ORBALON_FIND
  // Stays loaded for the life of the program, as a linked library would.
  loaded = all;
}

// The loaded functions; null when the library is not there.
const Functions* LoadedSdl() {
  // Threads that arrive during the first load wait here until it ends.
  std::call_once(loading, Load);
  return loaded ? &functions : nullptr;
}

}  // namespace

bool LoadSdlMixer() { return LoadedSdl() != nullptr; }

}  // namespace orbalon::media

// The forwarders, with the library's own names and parameters.
#define ORBALON_FORWARD(result, name, failed, params, args)                 \
  extern "C" result name params {                                           \
    const orbalon::media::Functions* loaded = orbalon::media::LoadedSdl(); \
    if (loaded == nullptr) return failed;                                   \
    return loaded->name args;                                               \
  }
// These stand outside the namespace with C linkage, so they are the very functions the SDL headers
// declare, and a row whose return type differs from the header does not compile. Without the
// library Mix_PlayChannel returns -1; with it, the call becomes `loaded->Mix_PlayChannel(channel,
// chunk, loops)`. Void rows leave the failure value empty, which makes a plain `return;`.
ORBALON_SDL_FUNCTIONS(ORBALON_FORWARD)
#undef ORBALON_FORWARD
