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
  // When the sound opens. `Now`: all of it at once, on a thread of its own.
  // `Later`: BeginOpening() readies everything but the device on a thread
  // of its own (the soundfont, SDL and its mixer), which lets a program
  // show its window first, and the device itself opens when a call first
  // needs it: until the game makes a sound, no audio thread wakes every
  // few milliseconds to play silence.
  enum class Opening { Now, Later };

  // Opens the audio device if there is one (SDL picks the driver; the usual
  // SDL_AUDIODRIVER variable chooses one), with the first soundfont of the
  // list that exists set up for MIDI before that, and returns at once: the
  // opening runs on a thread of its own, started here or by BeginOpening(),
  // and every other call waits for it to end first, so no sound and no
  // music is lost or comes out of order. A call made before the opening has
  // begun opens the device itself. Never fails: without a device the game
  // is silent, without a soundfont its music is.
  // Only one SoundSystem has the device at a time: while one is open, a
  // second one made is silent.
  // The waves and the music's files come from `assets`.
  SoundSystem();
  explicit SoundSystem(const std::vector<std::string>& soundFonts,
                       Opening opening = Opening::Now, AssetStore& assets = SharedAssets());
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Starts opening the device on a thread of its own, unless it has begun
  // opening already; returns at once.
  void BeginOpening();

  // Whether the device is open. Like every call, it first waits for the
  // opening to end; a call that needs the mixer asks this first.
  bool HasDevice() const;
  // The soundfont in use for MIDI, empty when none was found.
  const std::string& SoundFont() const;
  // Where the waves and the music's files are read.
  AssetStore& Assets() const;

  // Plays the wave file at the full path (ProgramDir and a relative path).
  // Asynchronous: returns at once, several sounds may sound together.
  // Synchronous: returns when the sound has ended, bounded by its length
  // plus a small margin.
  // A wave is read and decoded once and kept in the asset store (for as
  // long as its file is unchanged), so a play sounds exactly as one from a
  // fresh load would.
  // Anything but a regular file is silence, and never waited on.
  void PlayWave(const std::string& path, bool synchronous);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

 public:
  // Halts at once every wave that sounds and the music.
  void SilenceAll();
};

}  // namespace orbalon::media
