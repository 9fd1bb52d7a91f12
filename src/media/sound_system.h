// Wave playback over SDL2_mixer. Without an audio device every call is a
// silent no-op; no outcome is ever reported to the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace orbalon::media {

// The General MIDI soundfonts looked for, in order of preference.
std::vector<std::string> DefaultSoundFonts();

class SoundSystem {
 public:
  // Opens the audio device if there is one (SDL picks the driver; the usual
  // SDL_AUDIODRIVER variable chooses one) and sets up the first soundfont
  // of the list that exists for MIDI before that. Never fails: without a
  // device the game is silent, without a soundfont its music is.
  // Only one SoundSystem has the device at a time: while one is open, a
  // second one is silent.
  SoundSystem();
  explicit SoundSystem(const std::vector<std::string>& soundFonts);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  bool HasDevice() const;
  // The soundfont in use for MIDI, empty when none was found.
  const std::string& SoundFont() const;

  // Plays the wave file at the full path (ProgramDir and a relative path).
  // Asynchronous: returns at once, several sounds may sound together.
  // Synchronous: returns when the sound has ended, bounded by its length
  // plus a small margin.
  void PlayWave(const std::string& path, bool synchronous);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

 public:
  // Halts at once every wave that sounds and the music.
  void SilenceAll();
};

}  // namespace orbalon::media
