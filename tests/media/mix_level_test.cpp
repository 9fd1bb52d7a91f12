// The game's own sounds (the generated data directory) through the game's
// sound path, heard at the mix: each on its own at the level the game has
// always played it at, and the loudest overlaps the game makes never at
// full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <thread>

#include "audio_fixture.h"
#include "media/mix_limiter.h"

namespace orbalon::media::testing {
namespace {

std::string GameFile(const std::string& name) { return std::string(ORBALON_DATA_DIR) + "/" + name; }

double Decibels(double level) { return 20 * std::log10(level); }

// What the output file shows can trail the mixer by the file's buffer and
// one mixing buffer.
constexpr double kLagSeconds = 0.1;

struct Level {
  std::string name;  // a file of the data directory
  double peakDb;     // the loudest sample of the mix, in dB of full scale
  double seconds;    // how much of it is heard (music: from its start)
};

void PrintTo(const Level& level, std::ostream* out) { *out << level.name; }

// Rendered as fast as the machine can: only the levels count here.
class GameSoundLevelTest : public DiskAudioTest, public ::testing::WithParamInterface<Level> {
 protected:
  int DiskDelay() const override { return 0; }
};

// The levels the mix is made for: a wave or the music alone stays well
// under the limiter's ceiling and sounds as loud as it always has. A wave
// played at the mixer's full volume instead of the game's would be 4 dB
// louder, the music at the mixer's full volume over 8 dB.
TEST_P(GameSoundLevelTest, SoundsAloneAtItsLevel) {
  const Level& level = GetParam();
  const std::string file = GameFile(level.name);
  if (level.name.ends_with(".mid")) {
    std::string reply;
    ASSERT_EQ(control_->Send("Open " + file + " alias music", reply), kMciOk);
    ASSERT_EQ(control_->Send("Play music", reply), kMciOk);
    ASSERT_TRUE(WaitFor([&] {
      control_->Send("status music mode", reply);
      return reply == "stopped" || OutputFrames() > Frames(level.seconds);
    }, 120)) << "the music neither ended nor went on";
    control_->Send("close music", reply);
  } else {
    sound_->PlayWave(file, true);
  }
  const DiskOutput out = FinishOutput();
  const double peak = out.Peak(0, Frames(level.seconds));
  ASSERT_GT(peak, 0.01) << "nothing was heard";
  EXPECT_NEAR(Decibels(peak), level.peakDb, 1.5) << level.name << " peaks at " << peak;
  EXPECT_LT(peak, 0.9 * MixLimiter::kCeiling) << "a sound alone reaches the limiter";
}

INSTANTIATE_TEST_SUITE_P(
    Game, GameSoundLevelTest,
    ::testing::Values(Level{"inputok.wav", -7.2, 1}, Level{"start.wav", -6.0, 2},
                      Level{"phaser.wav", -6.6, 1}, Level{"holoorbalon1.wav", -7.2, 1},
                      Level{"holoorbalon2.wav", -7.2, 1}, Level{"holoorbalon3.wav", -5.5, 1},
                      Level{"music.mid", -7.2, 20}, Level{"victory.mid", -4.0, 30}),
    [](const ::testing::TestParamInfo<Level>& info) {
      return info.param.name.substr(0, info.param.name.find('.'));
    });

// At the sound's own pace, so that the sounds overlap as in the game.
class GameMixTest : public DiskAudioTest {
 protected:
  std::size_t Lag() const { return Frames(kLagSeconds); }
  void ExpectNeverAtFullScale(const DiskOutput& out) {
    EXPECT_EQ(out.FullScaleSamples(), 0u);
    EXPECT_LE(out.Peak(), MixLimiter::kCeiling * 1.001);
  }
};

// New Game: the acknowledgement, then the game music opened and started,
// then the start sound to its end, all within a few milliseconds.
TEST_F(GameMixTest, NewGamesAcknowledgementStartSoundAndMusicNeverReachFullScale) {
  sound_->PlayWave(GameFile("inputok.wav"), false);
  control_->SendMci("stop music");
  control_->SendMci("close music");
  control_->SendMci("Open " + GameFile("music.mid") + " alias music");
  control_->SendMci("Play music");
  sound_->PlayWave(GameFile("start.wav"), true);
  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.5)));
  const DiskOutput out = FinishOutput();
  ExpectNeverAtFullScale(out);
  // They were heard together: louder than any of them alone, and long.
  EXPECT_GT(out.Peak(), 0.55) << "peak " << out.Peak();
  EXPECT_GT(out.Seconds(), 1.5);
}

// A pile of shots fired at once, with hits and a decided round, over the
// music: the limiter holds the sum under full scale, and once the pile has
// passed, a sound on its own is as loud as it was before it.
TEST_F(GameMixTest, ManyShotsAtOnceOverTheMusicNeverReachFullScale) {
  const std::string ack = GameFile("inputok.wav");
  sound_->PlayWave(ack, true);
  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.2)));
  const std::size_t pileFrom = OutputFrames();

  control_->SendMci("Open " + GameFile("music.mid") + " alias music");
  control_->SendMci("Play music");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int shot = 0; shot < 12; ++shot) sound_->PlayWave(GameFile("phaser.wav"), false);
  sound_->PlayWave(GameFile("holoorbalon1.wav"), false);
  sound_->PlayWave(GameFile("holoorbalon2.wav"), false);
  sound_->PlayWave(GameFile("holoorbalon3.wav"), false);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  control_->SendMci("stop music");
  // The last of the hits has ended, and the limiter has had its release.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const std::size_t againFrom = OutputFrames();
  sound_->PlayWave(ack, true);
  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.2)));

  const DiskOutput out = FinishOutput();
  ExpectNeverAtFullScale(out);
  const double pile = out.Peak(pileFrom, againFrom);
  EXPECT_GT(pile, 0.8 * MixLimiter::kCeiling) << "the pile was not heard";
  const double before = out.Peak(0, pileFrom);
  const double after = out.Peak(againFrom, out.Frames());
  EXPECT_GT(before, 0.1);
  EXPECT_NEAR(Decibels(after), Decibels(before), 0.1) << "the limiter held the gain down";
}

}  // namespace
}  // namespace orbalon::media::testing
