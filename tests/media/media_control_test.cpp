// The music commands, heard through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fixture.h"
#include "fifo_guard.h"

namespace orbalon::media::testing {
namespace {

constexpr double kLagSeconds = 0.1;  // see sound_system_test.cpp
constexpr int kA4 = 69;              // 440 Hz: the game music
constexpr int kA5 = 81;              // 880 Hz: the victory music
// The flute's first overtone, an octave above its note, is about a quarter
// of the note's strength: a piece is told from one an octave apart by the
// stronger of the two.
constexpr double kOctaveAbove = 2;
// The flute's level when a piece sounds; silence is far below.
constexpr double kHeard = 0.01;
constexpr double kSilent = 0.001;

class MusicTest : public DiskAudioTest {
 protected:
  void SetUp() override {
    DiskAudioTest::SetUp();
    ASSERT_FALSE(sound_->SoundFont().empty()) << "no General MIDI soundfont";
    std::filesystem::create_directories(dir_ / "data");
  }

  std::size_t Lag() const { return Frames(kLagSeconds); }

  int Send(const std::string& command) {
    std::string reply;
    return control_->Send(command, reply);
  }
  std::string Mode() { return control_->SendMci("status music mode"); }

  // Waits until the output is heard from `from` on; returns the first
  // frame heard there.
  std::size_t WaitUntilHeard(std::size_t from) {
    std::size_t heard = 0;
    EXPECT_TRUE(WaitFor([&] {
      const DiskOutput out = Output();
      heard = out.FirstLoud(from, kHeard);
      return heard + Frames(0.3) < out.Frames();
    })) << "nothing was heard";
    return heard;
  }

  // The game's path to a music file: the directory, then "\data\<name>".
  std::string GamePath(const std::string& name) const {
    return dir_.Path() + "\\data\\" + name;
  }
  std::string OpenCommand(const std::string& name) const {
    return "Open " + GamePath(name) + " alias music";
  }
};

TEST_F(MusicTest, GameMusicSoundsUntilStopped) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 5.0}});
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  EXPECT_EQ(Mode(), "stopped");
  ASSERT_EQ(Send("Play music"), kMciOk);
  const std::size_t heard = WaitUntilHeard(0);
  EXPECT_EQ(Mode(), "playing");

  ASSERT_EQ(Send("stop music"), kMciOk);
  const std::size_t stopped = OutputFrames() + Lag();
  EXPECT_EQ(Mode(), "stopped");
  ASSERT_TRUE(WaitForOutputFrames(stopped + Frames(0.5)));
  const DiskOutput out = Output();
  EXPECT_GT(out.Tone(heard, heard + Frames(0.3), 440), kOctaveAbove * out.Tone(heard, heard + Frames(0.3), 880));
  EXPECT_LT(out.Rms(stopped, out.Frames()), kSilent) << "heard after stop";
  // Stopped, but still open under its alias.
  EXPECT_EQ(Send(OpenCommand("music.mid")), kMciAliasInUse);
}

TEST_F(MusicTest, PlayPlaysThePieceOnceFromItsBeginning) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 0.3}}, 1.0);
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time == 0 ? "first play" : "played again after its end");
    const std::size_t from = OutputFrames();
    ASSERT_EQ(Send("Play music"), kMciOk);
    WaitUntilHeard(from);
    ASSERT_TRUE(WaitFor([&] { return Mode() == "stopped"; })) << "the piece did not end";
    // Nothing repeats it.
    const std::size_t ended = OutputFrames() + Lag();
    ASSERT_TRUE(WaitForOutputFrames(ended + Frames(0.5)));
    EXPECT_LT(Output().Rms(ended, ended + Frames(0.5)), kSilent);
  }
}

TEST_F(MusicTest, PlayAfterStopStartsFromTheBeginning) {
  // A note, then two seconds of rest: a stop in the rest and a new Play
  // must bring the note back.
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 0.3}}, 3.0);
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  ASSERT_EQ(Send("Play music"), kMciOk);
  const std::size_t heard = WaitUntilHeard(0);
  ASSERT_TRUE(WaitFor([&] {
    const DiskOutput out = Output();
    return out.Frames() > heard + Frames(1.2) &&
           out.Rms(out.Frames() - Frames(0.2), out.Frames()) < kSilent;
  }));
  ASSERT_EQ(Mode(), "playing");  // in the rest
  ASSERT_EQ(Send("stop music"), kMciOk);
  const std::size_t from = OutputFrames();
  ASSERT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(from);
}

TEST_F(MusicTest, CloseFreesTheAliasForTheNextOpen) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 2.0}});
  WriteMidi(dir_ / "data/victory.mid", {{kA5, 0, 2.0}});
  EXPECT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  EXPECT_EQ(Send(OpenCommand("victory.mid")), kMciAliasInUse);
  EXPECT_EQ(Send("close music"), kMciOk);
  EXPECT_EQ(Send("close music"), kMciNotOpen);
  EXPECT_EQ(Send(OpenCommand("victory.mid")), kMciOk);
  EXPECT_EQ(Send("Play music"), kMciOk);
  EXPECT_EQ(Mode(), "playing");
}

TEST_F(MusicTest, CommandWordsAndAliasIgnoreCase) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 2.0}});
  EXPECT_EQ(Send("OPEN " + GamePath("music.mid") + " ALIAS Music"), kMciOk);
  EXPECT_EQ(Send("pLaY MUSIC"), kMciOk);
  EXPECT_EQ(control_->SendMci("Status music Mode"), "playing");
  EXPECT_EQ(Send("Stop music"), kMciOk);
  EXPECT_EQ(Send("CLOSE music"), kMciOk);
  EXPECT_EQ(Send("close music"), kMciNotOpen);
}

TEST_F(MusicTest, VictoryMusicFollowsTheGameMusic) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 5.0}});
  WriteMidi(dir_ / "data/victory.mid", {{kA5, 0, 5.0}});
  // New Game.
  control_->SendMci("stop music");
  control_->SendMci("close music");
  control_->SendMci(OpenCommand("music.mid"));
  control_->SendMci("Play music");
  const std::size_t game = WaitUntilHeard(0);

  // The end of a game the human has won.
  control_->ExecuteMci("stop music");
  control_->ExecuteMci("close music");
  const std::size_t between = OutputFrames() + Lag();
  EXPECT_EQ(control_->SendMci("stop music"), "");
  EXPECT_EQ(control_->SendMci("close music"), "");
  EXPECT_EQ(control_->SendMci(OpenCommand("victory.mid")), "");
  EXPECT_EQ(control_->SendMci("Play music"), "");
  const std::size_t victory = WaitUntilHeard(between);
  EXPECT_EQ(Mode(), "playing");

  const DiskOutput out = FinishOutput();
  const auto window = Frames(0.3);
  EXPECT_GT(out.Tone(game, game + window, 440), kOctaveAbove * out.Tone(game, game + window, 880));
  EXPECT_GT(out.Tone(victory, victory + window, 880),
            kOctaveAbove * out.Tone(victory, victory + window, 440))
      << "the game music is still heard, or the victory music is not";
}

// With the game music playing, none of these does anything.
TEST_F(MusicTest, FailingCommandsHaveNoEffect) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 8.0}});
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  ASSERT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(0);

  struct Case {
    std::string command;
    int result;
  };
  const Case cases[] = {
      {"stop other", kMciNotOpen},
      {"close other", kMciNotOpen},
      {"Play other", kMciNotOpen},
      {"status other mode", kMciNotOpen},
      {"pause music", kMciUnknownCommand},
      {"", kMciUnknownCommand},
      {"stop", kMciBadArguments},
      {"stop music now", kMciBadArguments},
      {"Open " + GamePath("music.mid"), kMciBadArguments},
      {"Open  alias other", kMciBadArguments},
      {"Open " + GamePath("music.mid") + " alias", kMciBadArguments},
      {OpenCommand("music.mid"), kMciAliasInUse},
      {"Open " + GamePath("missing.mid") + " alias other", kMciCannotOpenFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::string reply = "untouched";
    EXPECT_EQ(control_->Send(c.command, reply), c.result);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(control_->SendMci(c.command), "");
  }
  EXPECT_EQ(Mode(), "playing");
  const std::size_t from = OutputFrames() + Lag();
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.3)));
  EXPECT_GT(Output().Rms(from, from + Frames(0.3)), kHeard);
}

TEST_F(MusicTest, UnreadableMidiFilesOpenNothing) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 2.0}});
  const std::string good = ReadBytes(dir_ / "data/music.mid");
  WriteSineWave(dir_ / "data/wave.mid", 440, 0.5);
  const std::pair<const char*, std::string> files[] = {
      {"empty.mid", ""},
      {"text.mid", "this is not music"},
      {"cut-in-track.mid", good.substr(0, good.size() - 4)},
      {"header-only.mid", good.substr(0, 14)},
  };
  for (const auto& [name, bytes] : files) WriteBytes(dir_ / ("data/" + std::string(name)), bytes);
  const char* names[] = {"missing.mid", "empty.mid", "text.mid", "cut-in-track.mid",
                         "header-only.mid", "wave.mid", ""};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Send(OpenCommand(name)), kMciCannotOpenFile);
    EXPECT_EQ(Send("Play music"), kMciNotOpen);
  }
  EXPECT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  EXPECT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(0);
}

TEST_F(MusicTest, NamedPipeInPlaceOfTheMusicOpensNothingAndNeverWaits) {
  const std::string pipe = dir_ / "data/music.mid";
  ASSERT_TRUE(orbalon::testing::MakeFifo(pipe));
  int opened = kMciOk;
  EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(pipe, [&] { opened = Send(OpenCommand("music.mid")); }));
  EXPECT_EQ(opened, kMciCannotOpenFile);
  EXPECT_EQ(Send("Play music"), kMciNotOpen);

  std::filesystem::remove(pipe);
  WriteMidi(pipe, {{kA4, 0, 2.0}});
  EXPECT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  EXPECT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(0);
}

// The threads of the process: the game's and SDL's audio thread.
int Threads() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++count;
  }
  return count;
}

TEST_F(MusicTest, MusicStartsNoThreadsOfItsOwn) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 0.5}}, 1.0);
  const int before = Threads();
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time == 0 ? "first play" : "played again, loaded afresh");
    const std::size_t from = OutputFrames();
    ASSERT_EQ(Send("Play music"), kMciOk);
    WaitUntilHeard(from);
    // No more than before: a helper thread of the audio driver's start-up
    // may end meanwhile, but the music adds none.
    EXPECT_LE(Threads(), before);
    ASSERT_EQ(Send("stop music"), kMciOk);
  }
}

TEST_F(MusicTest, PathMayHoldBlanksNonAsciiAndTheWordAlias) {
  const std::string folder = dir_ / "Orbalon Spiel \xc3\xbc alias x";
  std::filesystem::create_directories(folder + "/data");
  WriteMidi(folder + "/data/music.mid", {{kA4, 0, 2.0}});
  ASSERT_EQ(Send("Open " + folder + "\\data\\music.mid alias music"), kMciOk);
  ASSERT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(0);
}

TEST_F(MusicTest, CloseWhilePlayingEndsTheMusic) {
  WriteMidi(dir_ / "data/music.mid", {{kA4, 0, 8.0}});
  ASSERT_EQ(Send(OpenCommand("music.mid")), kMciOk);
  ASSERT_EQ(Send("Play music"), kMciOk);
  WaitUntilHeard(0);
  ASSERT_EQ(Send("close music"), kMciOk);
  const std::size_t closed = OutputFrames() + Lag();
  ASSERT_TRUE(WaitForOutputFrames(closed + Frames(0.5)));
  EXPECT_LT(Output().Rms(closed, closed + Frames(0.5)), kSilent);
}

// Each piece is given only the soundfont presets it can select (a file cut
// down from the soundfont): it must sound sample for sample as it does from
// the whole soundfont, which a piece with a system-exclusive message (one
// that FluidSynth ignores) is still given.
TEST_F(MusicTest, PieceSoundsFromItsOwnSoundFontAsFromTheWholeSoundFont) {
  auto bytes = [](std::initializer_list<int> values) {
    std::string out;
    for (int value : values) out += static_cast<char>(value);
    return out;
  };
  const std::string end = bytes({0, 0xFF, 0x2F, 0});
  // A flute, a bass, a piano that no program change names, and drums from a
  // kit that no soundfont has (the standard kit stands in), with a change of
  // program on the way.
  const std::string melody = bytes({0, 0xC0, 73, 0, 0x90, 69, 100, 0, 0x91, 45, 90, 0, 0x92, 60, 80,
                                    0, 0x99, 36, 110, 0, 0x99, 42, 90, 0x83, 0x60, 0x80, 69, 0,
                                    0, 0x81, 45, 0, 0, 0x89, 36, 0, 0, 0xC0, 40, 0, 0x90, 76, 100,
                                    0x83, 0x60, 0x80, 76, 0, 0, 0x82, 60, 0, 0, 0x89, 42, 0});
  const std::string setup = bytes({0, 0xC1, 33, 0, 0xC9, 1, 0, 0xB0, 91, 60});
  const std::string ignored = bytes({0, 0xF0, 3, 0x7D, 1, 0xF7});
  WriteBytes(dir_ / "data/own.mid", StandardMidi({setup + melody + end}));
  WriteBytes(dir_ / "data/whole.mid", StandardMidi({ignored + setup + melody + end}));

  // Plays one piece to its end; the frames of the output from `from` on.
  auto play = [&](const std::string& name, std::size_t from) {
    EXPECT_EQ(Send(OpenCommand(name)), kMciOk);
    EXPECT_EQ(Send("Play music"), kMciOk);
    EXPECT_TRUE(WaitFor([&] { return Mode() == "stopped"; })) << name << " did not end";
    EXPECT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.3)));
    EXPECT_EQ(Send("close music"), kMciOk);
    return OutputFrames() - from;
  };
  const std::size_t ownFrames = play("own.mid", 0);
  const std::size_t wholeFrames = play("whole.mid", ownFrames);
  const std::string output = ReadBytes(outputPath_);
  const std::size_t frameBytes = BytesPerFrame();
  // The sound of [from, from + count) frames, without the silence around it.
  auto sound = [&](std::size_t from, std::size_t count) {
    std::string frames = output.substr(from * frameBytes, count * frameBytes);
    const std::size_t first = frames.find_first_not_of('\0');
    if (first == std::string::npos) return std::string();
    const std::size_t last = frames.find_last_not_of('\0');
    return frames.substr(first / frameBytes * frameBytes,
                         (last / frameBytes + 1 - first / frameBytes) * frameBytes);
  };
  const std::string own = sound(0, ownFrames);
  const std::string whole = sound(ownFrames, wholeFrames);
  EXPECT_GT(own.size(), Frames(1.0) * frameBytes) << "the piece was not heard";
  EXPECT_EQ(own.size(), whole.size());
  EXPECT_TRUE(own == whole) << "the piece sounds otherwise from its own soundfont";
}

}  // namespace
}  // namespace orbalon::media::testing
