// The music floor: the do-nothing window that also plays the game's music
// through SDL2_mixer and FluidSynth, with the game's soundfont, device
// format and music volume. It is what any program pays for this music.
// As in the game, the device opens and the piece starts at the first left
// click (the benchmark's New Game), and the piece plays once.
//
// With --moving it is the paint floor: from that click on it also moves two
// pictures of a player's size over a black field, as the plainest Qt
// widget program would show moving sprites: one a step at each 50 ms tick
// (the sphere), the other, changing its picture too (a player walking),
// often enough that the window asks for RATE repaints a second in all.
// What any program pays for the music and for showing that many changes a
// second.
//
//   bench_music_floor WIDTH HEIGHT MIDI_FILE [--moving RATE]
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// A picture drawn opaque at its own size, as the game draws a sprite.
class Sprite : public QWidget {
 public:
  Sprite(QWidget* parent, QColor colour) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(40, 40);
    // Two frames: a disc on black, and the same disc a little smaller.
    for (int i = 0; i < 2; ++i) {
      frames_[i] = QImage(size(), QImage::Format_RGB32);
      frames_[i].fill(Qt::black);
      QPainter p(&frames_[i]);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(colour);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(rect()).adjusted(4 + 3 * i, 4 + 3 * i, -4 - 3 * i, -4 - 3 * i));
    }
  }

  // One step of (dx, dy) inside the parent, turning back at its edges;
  // `turn` shows the other frame.
  void Step(int dx, int dy, bool turn) {
    const QRect room = parentWidget()->rect();
    if (x() + dx * dirX_ < 0 || x() + width() + dx * dirX_ > room.width()) dirX_ = -dirX_;
    if (y() + dy * dirY_ < 0 || y() + height() + dy * dirY_ > room.height()) dirY_ = -dirY_;
    move(x() + dx * dirX_, y() + dy * dirY_);
    if (turn) {
      frame_ ^= 1;
      update();
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, frames_[frame_]); }

 private:
  QImage frames_[2];
  int frame_ = 0;
  int dirX_ = 1;
  int dirY_ = 1;
};

class Field : public QWidget {
 public:
  Field(QWidget* parent, QRect rect) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(rect);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { QPainter(this).fillRect(event->rect(), Qt::black); }
};

class MusicFloorWindow : public orbalon::bench::DoNothingWindow {
 public:
  MusicFloorWindow(int width, int height, const char* midi, double rate)
      : DoNothingWindow(width, height), midi_(midi) {
    if (rate <= 0) return;
    // The game's field, at its place in a window of 520 x 456.
    const double sx = width / 520.0, sy = height / 456.0;
    auto* field = new Field(this, QRect(qRound(49 * sx), qRound(31 * sy), qRound(420 * sx),
                                        qRound(325 * sy)));
    player_ = new Sprite(field, QColor(0x30, 0x60, 0xff));
    sphere_ = new Sprite(field, QColor(0xff, 0xe0, 0x60));
    player_->move(20, 20);
    sphere_->move(200, 150);
    // The sphere's 20 steps a second, and the rest of the rate (at least 5).
    stepInterval_ = qRound(1000 / std::max(rate - 20, 5.0));
    connect(Timer(1), &QTimer::timeout, this, [this] {
      if (audio_) sphere_->Step(7, 5, false);
    });
    connect(Timer(2), &QTimer::timeout, this, [this] { player_->Step(3, 2, true); });
  }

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
    if (player_) Timer(2)->start(stepInterval_);
    // The game keeps SDL's SIGINT and SIGTERM handlers out too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail("SDL audio");
    if (const char* font = SoundFont()) Mix_SetSoundFonts(font);
    Mix_Init(MIX_INIT_MID);
    if (Mix_OpenAudio(kFrequency, AUDIO_F32SYS, 2, kChunkFrames) != 0) return Fail("device");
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
  bool audio_ = false;  // from the first click on
  Sprite* player_ = nullptr;  // the paint floor's
  Sprite* sphere_ = nullptr;
  int stepInterval_ = 0;  // the player's, in ms
  Mix_Music* music_ = nullptr;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const bool moving = argc == 6 && std::strcmp(argv[4], "--moving") == 0;
  const double rate = moving ? std::atof(argv[5]) : 0;
  if (argc < 4 || (argc > 4 && !(moving && rate > 0))) {
    std::fputs("usage: bench_music_floor WIDTH HEIGHT MIDI_FILE [--moving RATE]\n", stderr);
    return 2;
  }
  MusicFloorWindow window(std::atoi(argv[1]), std::atoi(argv[2]), argv[3], rate);
  window.ShowCentred();
  return QApplication::exec();
}
