#include "media/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "media/asset_path.h"

namespace orbalon::media {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;
// The waves peak at about 0.8 of full scale and the music, as FluidSynth
// renders it, close to 1.4. Mixed at these volumes a shot, a hit and the
// music sounding together still stay below full scale.
constexpr int kWaveVolume = MIX_MAX_VOLUME * 5 / 8;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 3 / 8;
constexpr int kMostChannels = 128;
// How long a synchronous sound may run past its length before it is cut off.
constexpr auto kSynchronousMargin = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::milliseconds(2);

bool IsSoundFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[12] = {};
  return in.read(header, sizeof header) &&
         std::memcmp(header, "RIFF", 4) == 0 &&
         std::memcmp(header + 8, "sfbk", 4) == 0;
}

// Chunks that are playing, by channel, and chunks whose channel has finished
// and that wait to be freed on the game's thread. The channel-finished
// callback runs on SDL's audio thread (or inside a halt on the game's
// thread, with the audio lock held), so it only moves a pointer here; the
// game's thread never calls into the mixer while it holds this lock.
struct ChunkBook {
  std::mutex lock;
  Mix_Chunk* playing[kMostChannels] = {};
  std::vector<Mix_Chunk*> finished;
};

// The book of the SoundSystem that has the device.
std::atomic<ChunkBook*> activeBook{nullptr};
std::mutex activeLock;  // guards activeBook against a second system

void ChannelFinished(int channel) {
  ChunkBook* book = activeBook.load();
  if (book == nullptr || channel < 0 || channel >= kMostChannels) return;
  std::lock_guard<std::mutex> guard(book->lock);
  if (Mix_Chunk* chunk = book->playing[channel]) {
    book->playing[channel] = nullptr;
    book->finished.push_back(chunk);
  }
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card, ALSA's library prints a screenful of
// complaints while SDL looks for a device. The game writes no log, so its
// error handler is replaced with one that says nothing. SDL loads the same
// library later and finds it already loaded with this handler.
void QuietenAlsa() {
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return false;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(IgnoreAlsaError);
    return true;  // stays loaded, so the handler stays in place
  }();
  (void)done;
}

}  // namespace

std::vector<std::string> DefaultSoundFonts() {
  return {
      "/usr/share/sounds/sf2/TimGM6mb.sf2",      // Debian timgm6mb-soundfont
      "/usr/share/sounds/sf2/default-GM.sf2",    // Debian's chosen default
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",    // Debian fluid-soundfont-gm
      "/usr/share/soundfonts/default.sf2",       // Fedora, Arch
      "/usr/share/soundfonts/FluidR3_GM.sf2",
      "/usr/share/soundfonts/freepats-general-midi.sf2",
      "/usr/local/share/soundfonts/default.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",    // Debian's compressed default
  };
}

struct SoundSystem::Impl {
  bool sdlAudio = false;
  bool device = false;
  int channels = 0;
  int deviceFrequency = kFrequency;
  int deviceBytesPerFrame = 4;
  std::string soundFont;
  ChunkBook book;

  void Open(const std::vector<std::string>& soundFonts);
  void Close();
  void FreeFinished();
  int ClaimChannel(Mix_Chunk* chunk);
  void Play(const std::string& path, bool synchronous);
};

void SoundSystem::Impl::Open(const std::vector<std::string>& soundFonts) {
  for (const std::string& candidate : soundFonts) {
    if (IsSoundFont(candidate)) {
      soundFont = candidate;
      break;
    }
  }

  std::lock_guard<std::mutex> guard(activeLock);
  if (activeBook != nullptr) return;  // another system has the device

  // SDL's own SIGINT and SIGTERM handlers would make the window ignore both.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  sdlAudio = true;

  // The soundfont must be known before the device opens, or MIDI is silent.
  if (!soundFont.empty()) Mix_SetSoundFonts(soundFont.c_str());
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio = false;
    return;
  }
  int frequency = 0;
  Uint16 format = 0;
  int outputChannels = 0;
  if (Mix_QuerySpec(&frequency, &format, &outputChannels) != 0 &&
      frequency > 0 && outputChannels > 0) {
    deviceFrequency = frequency;
    deviceBytesPerFrame = outputChannels * (SDL_AUDIO_BITSIZE(format) / 8);
  }
  channels = Mix_AllocateChannels(kFirstChannels);
  Mix_VolumeMusic(kMusicVolume);
  book.finished.reserve(kMostChannels);  // the audio thread rarely allocates
  activeBook = &book;
  Mix_ChannelFinished(ChannelFinished);
  device = true;
}

void SoundSystem::Impl::Close() {
  if (device) {
    Mix_HaltChannel(-1);  // runs the callback for each playing channel
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();     // the audio thread has ended when this returns
    {
      std::lock_guard<std::mutex> guard(activeLock);
      activeBook = nullptr;
    }
    for (Mix_Chunk*& chunk : book.playing) {
      if (chunk != nullptr) book.finished.push_back(chunk);
      chunk = nullptr;
    }
    for (Mix_Chunk* chunk : book.finished) Mix_FreeChunk(chunk);
    book.finished.clear();
    Mix_Quit();
    device = false;
  }
  if (sdlAudio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio = false;
  }
}

void SoundSystem::Impl::FreeFinished() {
  std::vector<Mix_Chunk*> done;
  {
    std::lock_guard<std::mutex> guard(book.lock);
    done = book.finished;
    book.finished.clear();  // keeps its room for the audio thread
  }
  for (Mix_Chunk* chunk : done) Mix_FreeChunk(chunk);
}

// Books `chunk` on an idle channel, adding channels when all are busy, and
// returns the channel; -1 when there is none to be had.
int SoundSystem::Impl::ClaimChannel(Mix_Chunk* chunk) {
  for (;;) {
    for (int channel = 0; channel < channels; ++channel) {
      if (Mix_Playing(channel)) continue;
      std::lock_guard<std::mutex> guard(book.lock);
      if (book.playing[channel] == nullptr) {
        book.playing[channel] = chunk;
        return channel;
      }
    }
    if (channels >= kMostChannels) return -1;
    channels = Mix_AllocateChannels(std::min(channels * 2, kMostChannels));
  }
}

void SoundSystem::Impl::Play(const std::string& path, bool synchronous) {
  FreeFinished();
  const std::string file = ResolveAssetPath(path).string();
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (chunk == nullptr) return;

  const int channel = ClaimChannel(chunk);
  if (channel < 0) {
    Mix_FreeChunk(chunk);
    return;
  }
  const auto length = std::chrono::microseconds(
      static_cast<long long>(chunk->alen) * 1000000 /
      (static_cast<long long>(deviceFrequency) * deviceBytesPerFrame));
  const auto started = std::chrono::steady_clock::now();
  Mix_Volume(channel, kWaveVolume);
  if (Mix_PlayChannel(channel, chunk, 0) < 0) {
    std::lock_guard<std::mutex> guard(book.lock);
    book.playing[channel] = nullptr;
    book.finished.push_back(chunk);
    return;
  }
  if (!synchronous) return;

  // Waits for the mixer to finish the sound, but never much past its length:
  // a device that stops taking data must not hold the game.
  const auto deadline = started + length + kSynchronousMargin;
  while (Mix_Playing(channel) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kPollInterval);
  }
  Mix_HaltChannel(channel);  // no effect when it has ended by itself
  FreeFinished();
}

SoundSystem::SoundSystem() : SoundSystem(DefaultSoundFonts()) {}

SoundSystem::SoundSystem(const std::vector<std::string>& soundFonts)
    : impl_(std::make_unique<Impl>()) {
  impl_->Open(soundFonts);
}

SoundSystem::~SoundSystem() { impl_->Close(); }

bool SoundSystem::HasDevice() const { return impl_->device; }

const std::string& SoundSystem::SoundFont() const { return impl_->soundFont; }

void SoundSystem::PlayWave(const std::string& path, bool synchronous) {
  if (!impl_->device) return;
  impl_->Play(path, synchronous);
}

void SoundSystem::SilenceAll() {
  if (!impl_->device) return;
  Mix_HaltChannel(-1);  // the finished chunks are freed by the next play or the close
  Mix_HaltMusic();
}

}  // namespace orbalon::media
