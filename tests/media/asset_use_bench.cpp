// Not a test: what one use of an unchanged asset costs the game's thread,
// a picture set again and a wave played again, as the window asks for
// them. Run as asset_use_bench [program folder with data/].
#include <SDL_mixer.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "media/sound_system.h"
#include "ui/picture_loader.h"

namespace {

double Microseconds() {
  return std::chrono::duration<double, std::micro>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : orbalon::media::ProgramDir();
  const char* pictures[] = {"\\data\\playred030.bmp", "\\data\\playred1-030.bmp",
                            "\\Data\\OrbalonSphere1.bmp", "\\data\\playblue2-015.bmp"};
  for (const char* p : pictures) orbalon::ui::LoadPicture(dir + p);  // the first reads
  constexpr int kUses = 200000;
  const double start = Microseconds();
  for (int i = 0; i < kUses; ++i) orbalon::ui::LoadPicture(dir + pictures[i % 4]);
  std::printf("picture set again: %.3f us\n", (Microseconds() - start) / kUses);

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  orbalon::media::SoundSystem sound(orbalon::media::SharedAssets());
  if (!sound.HasDevice()) return 1;
  const std::string wave = dir + "\\data\\phaser.wav";
  sound.PlayWave(wave, false);
  constexpr int kPlays = 2000;
  double spent = 0;
  for (int i = 0; i < kPlays; ++i) {
    const double before = Microseconds();
    sound.PlayWave(wave, false);
    spent += Microseconds() - before;
    Mix_HaltChannel(-1);  // a free channel for the next play, as in a game
  }
  std::printf("wave played again: %.3f us\n", spent / kPlays);
  return 0;
}
