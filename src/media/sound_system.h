// Wave playback over SDL2_mixer. Without an audio device every call is a
// silent no-op; no outcome is ever reported to the game.
#pragma once

#include <string>

namespace orbalon::media {

class SoundSystem {
 public:
  // Opens the audio device if there is one (and sets up the soundfont for
  // MIDI before that). Never fails: without a device the game is silent.
  SoundSystem();
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  bool HasDevice() const;

  // Plays the wave file at the full path (ProgramDir and a relative path).
  // Asynchronous: returns at once, several sounds may sound together.
  // Synchronous: returns when the sound has ended, bounded by its length
  // plus a small margin.
  void PlayWave(const std::string& path, bool synchronous);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace orbalon::media
