#include "media/sound_system.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "media/asset_file.h"
#include "media/asset_store.h"
#include "media/mix_limiter.h"
#include "media/wave_header.h"

namespace orbalon::media {

namespace {

constexpr int kFrequency = 44100;
// The mixer adds the waves and the music in floating point, so that a sum
// past full scale keeps its shape until the limiter (mix_limiter.h) brings
// it back under: in 16 bits every overlap louder than full scale would be
// cut flat, which is heard as a crackle. FluidSynth then renders in
// floating point too, and SDL converts to what the device takes.
constexpr SDL_AudioFormat kMixFormat = AUDIO_F32SYS;
constexpr int kChunkFrames = 1024;
constexpr int kFirstChannels = 16;
// The levels of a sound alone: the waves a little below the music, both
// well under the limiter's ceiling, so that one sound on its own is never
// touched by it; only overlaps are (tests/media/mix_level_test.cpp).
constexpr int kWaveVolume = MIX_MAX_VOLUME * 5 / 8;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 3 / 8;
constexpr int kMostChannels = 128;
// How long a synchronous sound may run past its length before it is cut off.
constexpr auto kSynchronousMargin = std::chrono::milliseconds(250);

bool IsSoundFont(const std::string& path) {
  const AssetFile file = ReadAssetFile(path, 12);
  return file.outcome == AssetFile::Outcome::Read && file.bytes.size() == 12 &&
         std::memcmp(file.bytes.data(), "RIFF", 4) == 0 &&
         std::memcmp(file.bytes.data() + 8, "sfbk", 4) == 0;
}

// A decoded wave: kept in the asset store for the system that decoded it,
// and held by its channel while it sounds.
using ChunkRef = std::shared_ptr<Mix_Chunk>;

// Decodes a wave file as read; null when it is not a playable sound.
ChunkRef DecodeWave(const std::string&, AssetFile& file, const ChunkRef&) {
  std::string& bytes = file.bytes;
  if (file.outcome != AssetFile::Outcome::Read || bytes.empty() ||
      bytes.size() > static_cast<std::size_t>(INT_MAX))
    return nullptr;
  CutChunksToTheirBytes(bytes);
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);
  if (chunk == nullptr) return nullptr;
  return ChunkRef(chunk, Mix_FreeChunk);
}

// Chunks that are playing, by channel, and chunks whose channel has finished
// and that wait to be let go on the game's thread. The channel-finished
// callback runs on SDL's audio thread (or inside a halt on the game's
// thread, with the audio lock held), so it only moves a reference here; the
// game's thread never calls into the mixer while it holds this lock. A kept
// wave that is playing is held here as well, so a change of its file while
// it sounds never frees it under the mixer. A synchronous play sleeps on
// `ended` until its channel's callback has come.
struct ChunkBook {
  std::mutex lock;
  std::condition_variable ended;
  ChunkRef playing[kMostChannels];
  std::vector<ChunkRef> finished;
};

// The book of the SoundSystem that has the device.
std::atomic<ChunkBook*> activeBook{nullptr};
// The SoundSystem that has the device or is opening it; guarded by the lock.
std::mutex deviceLock;
const void* deviceOwner = nullptr;

void ChannelFinished(int channel) {
  ChunkBook* book = activeBook.load();
  if (book == nullptr || channel < 0 || channel >= kMostChannels) return;
  {
    std::lock_guard<std::mutex> guard(book->lock);
    if (book->playing[channel] == nullptr) return;
    book->finished.push_back(std::move(book->playing[channel]));
    book->playing[channel] = nullptr;
  }
  book->ended.notify_all();
}

// The mixer's last step, on SDL's audio thread: the whole mix, limited.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
  if (bytes <= 0) return;
  auto* mix = static_cast<MixLimiter*>(limiter);
  mix->Process(reinterpret_cast<float*>(stream),
               static_cast<std::size_t>(bytes) / sizeof(float) / mix->Channels());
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
  explicit Impl(AssetStore& store) : assets(store) {}

  AssetStore& assets;
  // Its waves, decoded for its device: let go of when the device closes.
  const AssetKind<Mix_Chunk> waves{DecodeWave};
  bool sdlAudio = false;
  bool triedDevice = false;  // the first call that needs the device has come
  bool device = false;
  int channels = 0;
  int deviceFrequency = kFrequency;
  int deviceBytesPerFrame = 4;
  std::string soundFont;

  ChunkBook book;
  std::unique_ptr<MixLimiter> limiter;  // while the device is open

  void Open(const std::vector<std::string>& soundFonts);
  void OpenDevice();
  void GiveUpDevice();
  void Close();
  void FreeFinished();
  int ClaimChannel(const ChunkRef& chunk);
  void Play(const std::string& path, bool synchronous);
};

void SoundSystem::Impl::GiveUpDevice() {
  std::lock_guard<std::mutex> guard(deviceLock);
  if (deviceOwner == this) deviceOwner = nullptr;
}

void SoundSystem::Impl::Open(const std::vector<std::string>& soundFonts) {
  for (const std::string& candidate : soundFonts) {
    if (IsSoundFont(candidate)) {
      soundFont = candidate;
      break;
    }
  }
  {
    std::lock_guard<std::mutex> guard(deviceLock);
    if (deviceOwner != nullptr) return;  // another system has the device
    deviceOwner = this;
  }

  // SDL's own SIGINT and SIGTERM handlers would make the window ignore both.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    GiveUpDevice();
    return;
  }
  sdlAudio = true;

  // The soundfont must be known before the device opens, or MIDI is silent.
  if (!soundFont.empty()) Mix_SetSoundFonts(soundFont.c_str());
  Mix_Init(MIX_INIT_MID);
}

// The device's thread wakes every few milliseconds, sound or no sound, so
// the device opens only when a call first needs it.
void SoundSystem::Impl::OpenDevice() {
  if (triedDevice) return;
  triedDevice = true;
  if (!sdlAudio) return;
  if (Mix_OpenAudio(kFrequency, kMixFormat, 2, kChunkFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio = false;
    GiveUpDevice();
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
  if (format == kMixFormat && outputChannels > 0) {
    limiter = std::make_unique<MixLimiter>(outputChannels, deviceFrequency);
    Mix_SetPostMix(LimitMix, limiter.get());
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
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();     // the audio thread has ended when this returns
    limiter.reset();
    activeBook = nullptr;
    for (ChunkRef& chunk : book.playing) chunk = nullptr;
    book.finished.clear();
    assets.Forget(waves);  // decoded for this device
    device = false;
  }
  if (sdlAudio) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio = false;
  }
  GiveUpDevice();
}

void SoundSystem::Impl::FreeFinished() {
  std::vector<ChunkRef> done;
  {
    std::lock_guard<std::mutex> guard(book.lock);
    done.swap(book.finished);
    book.finished.reserve(kMostChannels);  // room for the audio thread
  }
  // `done` lets go of its chunks here, outside the lock.
}

// Books `chunk` on an idle channel, adding channels when all are busy, and
// returns the channel; -1 when there is none to be had.
int SoundSystem::Impl::ClaimChannel(const ChunkRef& chunk) {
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
  const ChunkRef chunk = assets.Get(path, waves);
  if (chunk == nullptr) return;

  const int channel = ClaimChannel(chunk);
  if (channel < 0) return;
  const auto length = std::chrono::microseconds(
      static_cast<long long>(chunk->alen) * 1000000 /
      (static_cast<long long>(deviceFrequency) * deviceBytesPerFrame));
  const auto started = std::chrono::steady_clock::now();
  Mix_Volume(channel, kWaveVolume);
  if (Mix_PlayChannel(channel, chunk.get(), 0) < 0) {
    std::lock_guard<std::mutex> guard(book.lock);
    book.finished.push_back(std::move(book.playing[channel]));
    book.playing[channel] = nullptr;
    return;
  }
  if (!synchronous) return;

  // Waits for the mixer to finish the sound, but never much past its length:
  // a device that stops taking data must not hold the game. The channel's
  // callback wakes the wait, so the game's thread sleeps through the sound
  // instead of looking every few milliseconds.
  const auto deadline = started + length + kSynchronousMargin;
  {
    std::unique_lock<std::mutex> guard(book.lock);
    book.ended.wait_until(guard, deadline, [&] { return book.playing[channel] == nullptr; });
  }
  Mix_HaltChannel(channel);  // no effect when it has ended by itself
  FreeFinished();
}

SoundSystem::SoundSystem(AssetStore& assets, const std::vector<std::string>& soundFonts)
    : impl_(std::make_unique<Impl>(assets)) {
  impl_->Open(soundFonts);
}

SoundSystem::~SoundSystem() { impl_->Close(); }

bool SoundSystem::HasDevice() {
  impl_->OpenDevice();
  return impl_->device;
}

AssetStore& SoundSystem::Assets() const { return impl_->assets; }

const std::string& SoundSystem::SoundFont() const { return impl_->soundFont; }

void SoundSystem::PlayWave(const std::string& path, bool synchronous) {
  if (!HasDevice()) return;
  impl_->Play(path, synchronous);
}

void SoundSystem::SilenceAll() {
  // Nothing has sounded before the device was first asked for.
  if (!impl_->device) return;
  Mix_HaltChannel(-1);  // the finished chunks are freed by the next play or the close
  Mix_HaltMusic();
}

}  // namespace orbalon::media
