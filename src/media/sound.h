// The game's sound as the window uses it: the waves, and the media-control
// commands that play the music.
#pragma once

#include <string>

namespace orbalon::media {

class Sound {
 public:
  virtual ~Sound() = default;

  // Plays the wave file at the full path; synchronous returns when it has
  // ended (SoundSystem::PlayWave).
  virtual void PlayWave(const std::string& path, bool synchronous) = 0;
  // A media-control command and its reply (MediaControl::SendMci), and one
  // whose reply is not wanted (MediaControl::ExecuteMci).
  virtual std::string SendMci(const std::string& command) = 0;
  virtual void ExecuteMci(const std::string& command) = 0;
  // Halts at once every wave that sounds and the music.
  virtual void SilenceAll() = 0;
};

}  // namespace orbalon::media
