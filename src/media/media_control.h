// The media-control command layer: command strings for MIDI music under an
// alias ("Open <path> alias music", "Play music", "stop music",
// "close music"), played through SDL2_mixer's FluidSynth backend.
#pragma once

#include <string>

namespace orbalon::media {

class SoundSystem;

class MediaControl {
 public:
  explicit MediaControl(SoundSystem& sound);
  ~MediaControl();
  MediaControl(const MediaControl&) = delete;
  MediaControl& operator=(const MediaControl&) = delete;

  // Carries out one command. Returns 0 on success and a non-zero error code
  // on failure (a failed command has no effect); `reply` gets the reply.
  int Send(const std::string& command, std::string& reply);

  // The game's wrapper: sends the command and returns the reply with
  // leading and trailing blanks removed. The result code is dropped.
  std::string SendMci(const std::string& command);

  // The one-shot form used at the end of a game; the result is dropped.
  void Execute(const std::string& command);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace orbalon::media
