// Wave playback over SDL2_mixer. Without an audio device every call is a
// silent no-op; no outcome is ever reported to the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "media/asset_store.h"

namespace orbalon::media {

// The General MIDI soundfonts looked for, in order of preference.
std::vector<std::string> DefaultSoundFonts();

class SoundSystem {
 public:
  // Sets up SDL's audio and its mixer, with the first soundfont of the list
  // that exists for MIDI, on the calling thread. The device opens at the
  // first call that needs it, so no audio thread wakes to play silence
  // before the first sound. Never fails: without a device the game is
  // silent, without a soundfont its music is. Only one SoundSystem has the
  // device at a time; one made while another has it is silent. The waves
  // and the music's files are read through `assets`.
  explicit SoundSystem(AssetStore& assets,
                       const std::vector<std::string>& soundFonts = DefaultSoundFonts());
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Whether the device is open; opens it at the first call.
  bool HasDevice();
  // The soundfont in use for MIDI, empty when none was found.
  const std::string& SoundFont() const;
  // Where the waves and the music's files are read.
  AssetStore& Assets() const;

  // Plays the wave file at the full path. Asynchronous: returns at once,
  // several sounds may sound together. Synchronous: returns when the sound
  // has ended, bounded by its length plus a small margin. A decoded wave is
  // kept in the asset store for as long as its file is unchanged. Anything
  // but a regular file is silence, and never waited on.
  void PlayWave(const std::string& path, bool synchronous);

  // Halts at once every wave that sounds and the music.
  void SilenceAll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbalon::media
