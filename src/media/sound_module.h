// The game's sound lives in a module of its own beside the program file,
// linked with SDL2_mixer and FluidSynth, so that the program does not load
// their libraries before its first paint.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "media/asset_store.h"
#include "media/sound.h"

namespace orbalon::media {

// The module's file, relative to the program's folder, and its one entry
// point, `Sound* OrbalonOpenSound(AssetStore*)`: the caller owns the Sound
// made, which reads its waves and music through the store given.
inline constexpr const char* kSoundModuleFile = "sound/liborbalon-sound.so";
inline constexpr const char* kSoundModuleEntry = "OrbalonOpenSound";

// Every call is made on the game's thread; each waits for the module to be
// loaded, and loads it when nothing has yet. Without the module (or its
// libraries) the game is silent.
class SoundModule final : public Sound {
 public:
  // Nothing is loaded yet. The module reads its files through `assets`;
  // `directory` holds the module (ProgramDir() when empty).
  explicit SoundModule(AssetStore& assets, std::string directory = {});
  ~SoundModule() override;
  SoundModule(const SoundModule&) = delete;
  SoundModule& operator=(const SoundModule&) = delete;

  // Starts loading the module on a thread of its own, unless it has begun
  // already; returns at once.
  void StartLoading();
  // Whether the module was loaded and made its Sound (waits for the load).
  bool Loaded();

  void PlayWave(const std::string& path, bool synchronous) override;
  std::string SendMci(const std::string& command) override;
  void ExecuteMci(const std::string& command) override;
  void SilenceAll() override;

 private:
  Sound* Ready();

  AssetStore& assets_;
  std::string directory_;
  bool begun_ = false;
  std::thread loader_;
  std::unique_ptr<Sound> sound_;  // made by the loader
};

}  // namespace orbalon::media
