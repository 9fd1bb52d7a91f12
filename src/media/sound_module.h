// The game's sound lives in a module of its own beside the program file
// linked with SDL2_mixer and, through it, FluidSynth and some forty more
// libraries (codecs, ALSA, PulseAudio, JACK). Linked into the program they
// held its first paint back by a few milliseconds (bench/tried.md), so the
// module is loaded on a thread of its own once BeginOpening() is called,
// which the window does after its first paint. The module has one entry
// point, which makes its Sound.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "media/asset_store.h"
#include "media/sound.h"

namespace orbalon::media {

// The module's file, relative to the program's folder, and the name of its
// entry point, `Sound* OrbalonOpenSound(AssetStore*)`: the caller owns the
// result, which reads its waves and music through the store given (the
// module's own copy of the store's code, on the program's one store).
inline constexpr const char* kSoundModuleFile = "sound/liborbalon-sound.so";
inline constexpr const char* kSoundModuleEntry = "OrbalonOpenSound";

// Every call is made on one thread, the game's; each waits for the module
// to be loaded, and begins the load when nothing has yet. Without the
// module (or its libraries) the game is silent.
class SoundModule final : public Sound {
 public:
  // Nothing is loaded yet. `directory` holds the module: ProgramDir() by
  // default.
  explicit SoundModule(std::string directory = {}, AssetStore& assets = SharedAssets());
  ~SoundModule() override;
  SoundModule(const SoundModule&) = delete;
  SoundModule& operator=(const SoundModule&) = delete;

  // Starts loading the module on a thread of its own, unless it has begun
  // already; returns at once.
  void BeginOpening();
  // Whether the module was loaded and made its Sound (waits for the load).
  bool Loaded();

  void PlayWave(const std::string& path, bool synchronous) override;
  std::string SendMci(const std::string& command) override;
  void ExecuteMci(const std::string& command) override;
  void SilenceAll() override;

 private:
  Sound* Ready();

  std::string directory_;
  AssetStore& assets_;
  bool begun_ = false;
  std::thread loader_;
  std::unique_ptr<Sound> sound_;  // made by the loader
};

}  // namespace orbalon::media
