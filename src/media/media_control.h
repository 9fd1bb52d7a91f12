// The media-control command layer: command strings for MIDI music under an
// alias ("Open <path> alias music", "Play music", "stop music",
// "close music"), played through SDL2_mixer's FluidSynth backend.
#pragma once

#include <memory>
#include <string>

namespace orbalon::media {

class SoundSystem;

// Result codes of MediaControl::Send. A command that fails has no effect.
enum MciResult : int {
  kMciOk = 0,
  kMciUnknownCommand = 1,   // not a command this layer knows
  kMciBadArguments = 2,     // words missing or left over
  kMciNotOpen = 3,          // no device is open under the alias
  kMciAliasInUse = 4,       // a device is already open under the alias
  kMciCannotOpenFile = 5,   // the file is missing, unreadable, not a
                            // regular file, or not MIDI
  kMciNoDevice = 6,         // no audio device, or the music cannot be loaded
  kMciCannotPlay = 7,       // the mixer refused to start the music
};

// Commands, with their words in any case:
//   open <path> alias <name>   path = everything between "open " and the
//                              last " alias "; one device per alias
//   play <name>                plays the piece once from its beginning
//   stop <name>                stops it, leaving it open
//   close <name>               stops it and frees the alias
//   status <name> mode         replies "playing" or "stopped"
// Only one piece sounds at a time: playing one stops any other.
// Must be destroyed before the SoundSystem it was given.
class MediaControl {
 public:
  explicit MediaControl(SoundSystem& sound);
  ~MediaControl();
  MediaControl(const MediaControl&) = delete;
  MediaControl& operator=(const MediaControl&) = delete;

  // Carries out one command. Returns kMciOk on success and another
  // MciResult on failure (a failed command has no effect); `reply` gets the
  // reply text (empty for all commands but status).
  int Send(const std::string& command, std::string& reply);

  // The game's wrapper: a reply buffer of 255 blanks receives the reply (at
  // most 253 characters), and the buffer is returned with leading and
  // trailing blanks removed. The result code is dropped.
  std::string SendMci(const std::string& command);

  // The one-shot form used at the end of a game; the result is dropped and
  // nothing is shown on failure.
  void ExecuteMci(const std::string& command);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace orbalon::media
