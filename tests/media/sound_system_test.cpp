// Wave playback, heard through SDL's disk audio driver.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <stdlib.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "audio_fixture.h"
#include "fifo_guard.h"

namespace orbalon::media::testing {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

// What the output file shows can trail what the mixer has done by the
// file's buffer and one mixing buffer.
constexpr double kLagSeconds = 0.1;
constexpr double kSilent = 0.001;

class WaveTest : public DiskAudioTest {
 protected:
  std::size_t Lag() const { return Frames(kLagSeconds); }

  // The tone at `hertz` of the sound that starts at or after `from`; 0 when
  // nothing is heard there within half a second.
  double ToneOfTheSoundFrom(std::size_t from, double hertz) {
    EXPECT_TRUE(WaitForOutputFrames(from + Lag() + Frames(0.5)));
    const DiskOutput out = Output();
    const std::size_t loud = out.FirstLoud(from, 0.05);
    if (loud > from + Lag() + Frames(0.2)) return 0;
    return out.Tone(loud + Frames(0.05), loud + Frames(0.25), hertz);
  }
};

// The largest block that SDL and its mixer ask for while it lives.
class LargestSdlBlock {
 public:
  LargestSdlBlock() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    largest_ = 0;
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
  }
  ~LargestSdlBlock() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  LargestSdlBlock(const LargestSdlBlock&) = delete;
  LargestSdlBlock& operator=(const LargestSdlBlock&) = delete;
  std::size_t Bytes() const { return largest_; }

 private:
  static void Note(std::size_t bytes) {
    std::size_t seen = largest_.load();
    while (bytes > seen && !largest_.compare_exchange_weak(seen, bytes)) {
    }
  }
  static void* Malloc(std::size_t bytes) {
    Note(bytes);
    return malloc_(bytes);
  }
  static void* Calloc(std::size_t count, std::size_t bytes) {
    Note(count * bytes);
    return calloc_(count, bytes);
  }
  static void* Realloc(void* block, std::size_t bytes) {
    Note(bytes);
    return realloc_(block, bytes);
  }

  // What SDL used before; the blocks of either kind go back to the same
  // allocator.
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline std::atomic<std::size_t> largest_{0};
};

TEST_F(WaveTest, AsynchronousWaveReturnsAtOnceAndSounds) {
  WriteSineWave(File("inputok.wav"), 440, 1.5);
  const std::size_t before = OutputFrames();
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("inputok.wav"), false);
  EXPECT_LT(SecondsSince(start), 0.75);

  ASSERT_TRUE(WaitForOutputFrames(before + Frames(1.0)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(0, 0.05);
  ASSERT_LT(loud, out.Frames()) << "the wave was not heard";
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

TEST_F(WaveTest, ManyAsynchronousWavesSoundTogether) {
  // More sounds at once than the mixer starts with channels, each at its
  // own pitch, quiet enough that together they do not clip.
  constexpr int kSounds = 31;
  for (int i = 0; i < kSounds; ++i) {
    WriteSineWave(File("s" + std::to_string(i) + ".wav"), 300 + 40 * i, 3.0, 0.025);
  }
  for (int i = 0; i < kSounds; ++i) {
    sound_->PlayWave(File("s" + std::to_string(i) + ".wav"), false);
  }
  const std::size_t from = OutputFrames() + Lag();
  const std::size_t to = from + Frames(0.3);
  ASSERT_TRUE(WaitForOutputFrames(to));
  const DiskOutput out = Output();
  for (int i = 0; i < kSounds; ++i) {
    EXPECT_GT(out.Tone(from, to, 300 + 40 * i), 0.0125) << "sound " << i;
  }
}

TEST_F(WaveTest, FinishedWavesGiveBackTheirChannels) {
  // Far more sounds in all than there can ever be channels.
  WriteSineWave(File("phaser.wav"), 440, 0.05, 0.01);
  for (int burst = 0; burst < 10; ++burst) {
    for (int i = 0; i < 30; ++i) sound_->PlayWave(File("phaser.wav"), false);
    ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.1)));
  }
  WriteSineWave(File("holoorbalon3.wav"), 880, 1.0);
  sound_->PlayWave(File("holoorbalon3.wav"), false);
  const std::size_t from = OutputFrames() + Lag();
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.3)));
  EXPECT_GT(Output().Tone(from, from + Frames(0.3), 880), 0.25);
}

TEST_F(WaveTest, SynchronousWaveReturnsWhenItHasEnded) {
  WriteSineWave(File("start.wav"), 440, 0.8);
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("start.wav"), true);
  const double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.7);
  EXPECT_LE(seconds, 0.8 + 2.0);

  const std::size_t end = OutputFrames();
  ASSERT_TRUE(WaitForOutputFrames(end + Lag() + Frames(0.2)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(0, 0.05);
  ASSERT_LT(loud, end + Lag()) << "the wave was not heard before the call returned";
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.7), 440), 0.25);
  EXPECT_LT(out.Rms(end + Lag(), out.Frames()), 0.001) << "still sounding after return";
}

// The game's thread is blocked for the whole sound, and should sleep
// through it: looking every few milliseconds would wake it hundreds of times.
TEST_F(WaveTest, SynchronousWaveSleepsUntilItHasEnded) {
  WriteSineWave(File("start.wav"), 440, 0.8);
  rusage before{};
  ASSERT_EQ(getrusage(RUSAGE_THREAD, &before), 0);
  sound_->PlayWave(File("start.wav"), true);
  rusage after{};
  ASSERT_EQ(getrusage(RUSAGE_THREAD, &after), 0);
  EXPECT_LT(after.ru_nvcsw - before.ru_nvcsw, 40) << "the wait woke up again and again";
}

// A device that takes one buffer a second: it would need half a minute to
// drain the sound.
class StalledDeviceTest : public WaveTest {
 protected:
  int DiskDelay() const override { return 1000; }
};

TEST_F(StalledDeviceTest, SynchronousWaveIsBoundedByItsLength) {
  WriteSineWave(File("start.wav"), 440, 0.5);
  const auto start = std::chrono::steady_clock::now();
  sound_->PlayWave(File("start.wav"), true);
  const double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 0.45);
  EXPECT_LE(seconds, 0.5 + 1.5);
}

TEST_F(WaveTest, UnplayableWavesChangeNothing) {
  WriteSineWave(File("good.wav"), 440, 1.0);
  const std::string good = ReadBytes(File("good.wav"));
  std::string hugeData = good.substr(0, 2000);
  hugeData.replace(40, 4, "\xff\xff\xff\x7f");  // the data chunk's size
  std::string hugeFormat = good.substr(0, 40);
  hugeFormat.replace(16, 4, "\xff\xff\xff\x7f");  // the fmt chunk's size
  std::string binary(4096, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);

  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty.wav", ""},
      {"text.wav", "this is not a sound"},
      {"binary.wav", binary},
      {"riff-only.wav", good.substr(0, 12)},
      {"cut-in-header.wav", good.substr(0, 30)},
      {"cut-in-data.wav", good.substr(0, 44 + 2000)},
      {"huge-data-size.wav", hugeData},
      {"huge-format-size.wav", hugeFormat},
  };
  std::vector<std::string> paths = {File("missing.wav"), dir_.Path()};
  for (const Case& c : cases) {
    WriteBytes(File(c.name), c.bytes);
    paths.push_back(File(c.name));
  }
  const LargestSdlBlock largest;
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // What a header claims (hours of sound) is neither waited for nor
    // allocated: the files hold two kilobytes at most.
    const auto start = std::chrono::steady_clock::now();
    sound_->PlayWave(path, true);
    EXPECT_LT(SecondsSince(start), 2.0);
    sound_->PlayWave(path, false);
  }
  EXPECT_LT(largest.Bytes(), std::size_t{16} << 20);

  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag()));
  const std::size_t from = OutputFrames() + Lag();
  sound_->PlayWave(File("good.wav"), false);
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.8)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(from, 0.05);
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

TEST_F(WaveTest, NamedPipesAndDevicesAreSilenceAndNeverWaitedOn) {
  ASSERT_TRUE(orbalon::testing::MakeFifo(File("inputok.wav")));
  std::filesystem::create_symlink(File("inputok.wav"), File("start.wav"));
  const std::size_t from = OutputFrames() + Lag();
  for (const std::string& path : {File("inputok.wav"), File("start.wav"), std::string("/dev/zero")}) {
    for (bool synchronous : {false, true}) {
      SCOPED_TRACE(path + (synchronous ? " synchronous" : " asynchronous"));
      EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(File("inputok.wav"), [&] {
        sound_->PlayWave(path, synchronous);
      }));
    }
  }
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.3)));
  EXPECT_LT(Output().Rms(from, from + Frames(0.3)), kSilent);

  // A wave in the pipe's place sounds.
  std::filesystem::remove(File("inputok.wav"));
  WriteSineWave(File("inputok.wav"), 440, 1.0);
  const std::size_t again = OutputFrames();
  sound_->PlayWave(File("start.wav"), false);
  EXPECT_GT(ToneOfTheSoundFrom(again, 440), 0.25);
}

// A kept wave is trusted only once its file has kept still for a while
// (a file changed within one tick of the clock that stamps it may change
// again unseen); these tests let their files settle first.
constexpr auto kSettle = std::chrono::milliseconds(2200);

TEST_F(WaveTest, ChangedOrRemovedWaveSoundsAsAFreshLoadWould) {
  using Change = std::function<void(const std::string& path)>;
  const struct {
    const char* name;
    Change change;
    double heard;  // the tone heard after the change; 0: silence
  } cases[] = {
      {"unchanged", [](const std::string&) {}, 440},
      {"rewritten in place, same size", [](const std::string& path) {
         WriteSineWave(path, 880, 0.4);
       }, 880},
      {"rewritten in place, its time set back", [](const std::string& path) {
         struct stat before {};
         ASSERT_EQ(stat(path.c_str(), &before), 0);
         WriteSineWave(path, 880, 0.4);
         const timespec times[2] = {before.st_atim, before.st_mtim};
         ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }, 880},
      {"another file put in its place", [](const std::string& path) {
         WriteSineWave(path + ".new", 660, 0.4);
         std::filesystem::rename(path + ".new", path);
       }, 660},
      {"removed", [](const std::string& path) { std::filesystem::remove(path); }, 0},
      {"damaged", [](const std::string& path) { WriteBytes(path, "no longer a wave"); }, 0},
      {"cut to its header", [](const std::string& path) {
         WriteBytes(path, ReadBytes(path).substr(0, 44));
       }, 0},
      {"a named pipe put in its place", [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_TRUE(orbalon::testing::MakeFifo(path));
       }, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    WriteSineWave(File("wave" + std::to_string(i) + ".wav"), 440, 0.4);
  }
  std::this_thread::sleep_for(kSettle);

  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = File("wave" + std::to_string(number++) + ".wav");
    std::size_t from = OutputFrames();
    sound_->PlayWave(path, false);
    EXPECT_GT(ToneOfTheSoundFrom(from, 440), 0.25) << "the first play";
    ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.5)));  // it has ended

    c.change(path);
    from = OutputFrames();
    EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(path, [&] { sound_->PlayWave(path, false); }));
    if (c.heard == 0) {
      ASSERT_TRUE(WaitForOutputFrames(from + Lag() + Frames(0.5)));
      EXPECT_LT(Output().Rms(from, from + Lag() + Frames(0.5)), kSilent);
    } else {
      EXPECT_GT(ToneOfTheSoundFrom(from, c.heard), 0.25);
    }
  }
}

TEST_F(WaveTest, WaveRewrittenRightAfterItsPlayIsReadAgain) {
  // Within one tick of the file system's clock both versions carry the same
  // time stamps, and the same size.
  WriteSineWave(File("phaser.wav"), 440, 0.4);
  std::size_t from = OutputFrames();
  sound_->PlayWave(File("phaser.wav"), false);
  WriteSineWave(File("phaser.wav"), 880, 0.4);
  EXPECT_GT(ToneOfTheSoundFrom(from, 440), 0.25);
  ASSERT_TRUE(WaitForOutputFrames(OutputFrames() + Lag() + Frames(0.5)));
  from = OutputFrames();
  sound_->PlayWave(File("phaser.wav"), false);
  EXPECT_GT(ToneOfTheSoundFrom(from, 880), 0.25);
}

// Bytes read by the calling thread so far, its reads of this count
// included; -1 when the system does not say.
long long BytesReadByThisThread() {
  std::ifstream io("/proc/thread-self/io");
  std::string key;
  long long value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return -1;
}

// Counts the bytes that the calling thread reads from here on, not those
// of the count itself (give or take the few bytes by which its text grows).
class BytesRead {
 public:
  BytesRead() {
    const long long first = BytesReadByThisThread();
    start_ = BytesReadByThisThread();
    ownRead_ = start_ - first;
  }
  long long Since() const { return BytesReadByThisThread() - start_ - ownRead_; }

 private:
  long long start_ = 0;
  long long ownRead_ = 0;
};

TEST_F(WaveTest, WavePlayedBeforeIsNotReadAgain) {
  if (BytesReadByThisThread() < 0) GTEST_SKIP() << "no I/O counts for threads";
  WriteSineWave(File("phaser.wav"), 440, 0.4);
  const long long size = static_cast<long long>(std::filesystem::file_size(File("phaser.wav")));
  std::this_thread::sleep_for(kSettle);

  const BytesRead first;
  sound_->PlayWave(File("phaser.wav"), false);
  EXPECT_GE(first.Since(), size) << "the first play reads the file";
  const BytesRead later;
  for (int i = 0; i < 5; ++i) sound_->PlayWave(File("phaser.wav"), i % 2 == 0);
  // Not even a header's 44 bytes.
  EXPECT_LT(later.Since(), 16) << "plays of an unchanged file";
  const std::size_t from = OutputFrames();
  sound_->PlayWave(File("phaser.wav"), false);
  EXPECT_GT(ToneOfTheSoundFrom(from, 440), 0.25) << "a kept wave still sounds";

  WriteSineWave(File("phaser.wav"), 880, 0.4);
  const BytesRead changed;
  sound_->PlayWave(File("phaser.wav"), false);
  EXPECT_GE(changed.Since(), size) << "a changed file is read again";
}

TEST_F(WaveTest, WaveSoundsOnWhenItsFileChangesOrGoes) {
  WriteSineWave(File("holoorbalon3.wav"), 440, 2.5, 0.3);
  std::size_t from = OutputFrames();
  sound_->PlayWave(File("holoorbalon3.wav"), false);
  EXPECT_GT(ToneOfTheSoundFrom(from, 440), 0.15);

  // The first sound goes on beside the new one, and after its file has gone.
  WriteSineWave(File("holoorbalon3.wav"), 880, 2.5, 0.3);
  sound_->PlayWave(File("holoorbalon3.wav"), false);
  std::filesystem::remove(File("holoorbalon3.wav"));
  sound_->PlayWave(File("holoorbalon3.wav"), false);
  from = OutputFrames() + Lag();
  for (int window = 0; window < 3; ++window) {
    SCOPED_TRACE(window);
    const std::size_t to = from + Frames(0.3);
    ASSERT_TRUE(WaitForOutputFrames(to));
    const DiskOutput out = Output();
    EXPECT_GT(out.Tone(from, to, 440), 0.1) << "the first file's sound";
    EXPECT_GT(out.Tone(from, to, 880), 0.1) << "the second file's sound";
    from = to;
  }
}

TEST_F(WaveTest, SdlLeavesInterruptAndTerminateToTheProgram) {
  for (int signal : {SIGINT, SIGTERM}) {
    struct sigaction action {};
    ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
  }
}

TEST_F(WaveTest, SecondSoundSystemIsSilentAndLeavesTheFirstAlone) {
  WriteSineWave(File("phaser.wav"), 440, 1.0);
  {
    SoundSystem second(SharedAssets());
    EXPECT_FALSE(second.HasDevice());
    second.PlayWave(File("phaser.wav"), true);
  }
  const std::size_t from = OutputFrames();
  sound_->PlayWave(File("phaser.wav"), false);
  ASSERT_TRUE(WaitForOutputFrames(from + Frames(0.8)));
  const DiskOutput out = Output();
  const std::size_t loud = out.FirstLoud(from, 0.05);
  EXPECT_GT(out.Tone(loud + Frames(0.05), loud + Frames(0.45), 440), 0.25);
}

}  // namespace
}  // namespace orbalon::media::testing
