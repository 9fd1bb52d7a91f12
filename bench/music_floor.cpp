// The music floor: the do-nothing window that also plays the game's music
// through SDL2_mixer and FluidSynth, with the game's soundfont, device
// format and music volume. It is what any program pays for this music.
// As in the game, the device opens and the piece starts at the first left
// click (the benchmark's New Game), and the piece plays once.
//
//   bench_music_floor WIDTH HEIGHT MIDI_FILE
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

#include "do_nothing_window.h"

namespace {

// The game's device format and volume (src/media/sound_system.cpp).
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;
constexpr int kChannels = 16;
constexpr int kMusicVolume = MIX_MAX_VOLUME * 3 / 8;

// The first soundfont of the game's list that is a file.
const char* SoundFont() {
  for (const char* path : {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                           "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
                           "/usr/share/soundfonts/FluidR3_GM.sf2",
                           "/usr/share/soundfonts/freepats-general-midi.sf2",
                           "/usr/local/share/soundfonts/default.sf2"}) {
    struct stat s;
    if (stat(path, &s) == 0 && S_ISREG(s.st_mode)) return path;
  }
  return nullptr;
}

class MusicFloorWindow : public orbalon::bench::DoNothingWindow {
 public:
  MusicFloorWindow(int width, int height, const char* midi)
      : DoNothingWindow(width, height), midi_(midi) {}

  ~MusicFloorWindow() override {
    if (!audio_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && !audio_) StartMusic();
  }

 private:
  void StartMusic() {
    audio_ = true;
    // The game keeps SDL's SIGINT and SIGTERM handlers out too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail("SDL audio");
    if (const char* font = SoundFont()) Mix_SetSoundFonts(font);
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) != 0) return Fail("device");
    Mix_AllocateChannels(kChannels);
    Mix_VolumeMusic(kMusicVolume);
    music_ = Mix_LoadMUS(midi_);
    if (!music_ || Mix_PlayMusic(music_, 1) != 0) return Fail("music");
  }

  // Said, not hidden: a floor without music would measure nothing.
  static void Fail(const char* what) {
    std::fprintf(stderr, "bench_music_floor: no %s: %s\n", what, SDL_GetError());
  }

  const char* midi_;
  bool audio_ = false;
  Mix_Music* music_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc < 4) {
    std::fputs("usage: bench_music_floor WIDTH HEIGHT MIDI_FILE\n", stderr);
    return 2;
  }
  MusicFloorWindow window(std::atoi(argv[1]), std::atoi(argv[2]), argv[3]);
  window.ShowCentred();
  return QApplication::exec();
}
