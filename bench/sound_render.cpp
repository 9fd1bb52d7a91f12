// Renders the game's sounds through the game's own sound path (the sound
// system and the media-control layer, as the window drives them) with SDL's
// "disk" audio driver, one output file for each sound, so that a change to
// the sound path can be shown to leave every sample as it was
// (bench/sound_check.sh compares two such renderings).
//
//   bench_sound_render OUTPUT SOUND [OUTPUT SOUND ...]
//
// A SOUND ending in ".mid" is music: "Open <file> alias music", "Play music",
// then "status music mode" until the piece has ended, then "close music".
// Any other SOUND is a wave played synchronously. The sounds are rendered one
// after the other in this one process, each through a sound system of its
// own writing to its OUTPUT, so a later piece shows what a piece loaded a
// second time sounds like. SDL_DISKAUDIODELAY is left as it is set (0 renders
// as fast as the machine can).
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "media/media_control.h"
#include "media/sound_system.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Plays one sound to its end into `output`; false when it could not be played.
bool Render(const std::string& output, const std::string& sound) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  orbalon::media::SoundSystem system(orbalon::media::SharedAssets());
  if (!system.HasDevice()) {
    std::fprintf(stderr, "sound_render: no audio device\n");
    return false;
  }
  orbalon::media::MediaControl control(system);
  if (!EndsWith(sound, ".mid")) {
    system.PlayWave(sound, true);
    return true;
  }
  std::string reply;
  if (control.Send("Open " + sound + " alias music", reply) != orbalon::media::kMciOk ||
      control.Send("Play music", reply) != orbalon::media::kMciOk) {
    std::fprintf(stderr, "sound_render: cannot play %s\n", sound.c_str());
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (control.Send("status music mode", reply) == orbalon::media::kMciOk && reply == "playing") {
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "sound_render: %s did not end\n", sound.c_str());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The mixer's last buffers of the piece reach the file before the close.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  control.Send("close music", reply);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s OUTPUT SOUND [OUTPUT SOUND ...]\n", argv[0]);
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!Render(argv[i], argv[i + 1])) return 1;
  }
  return 0;
}
