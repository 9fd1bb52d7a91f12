/*
 * Runs the sound system on SDL's disk driver and reads back the raw file it writes. SetUp sets
 * SDL's environment before the device opens, then takes rate, format and channels from the open
 * mixer, as the frame counts depend on them. Tests poll the growing file, or close everything with
 * FinishOutput and examine the whole.
 */
#include "audio_fixture.h"

#include <SDL_mixer.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace orbalon::media::testing {

void UseDiskAudio(const std::string& outputPath, int delayMilliseconds) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
  if (delayMilliseconds >= 0) {
    setenv("SDL_DISKAUDIODELAY", std::to_string(delayMilliseconds).c_str(), 1);
  } else {
    // The environment outlasts a test, so a delay set by an earlier one must be cleared.
    unsetenv("SDL_DISKAUDIODELAY");
  }
}

void DiskAudioTest::SetUp() {
  outputPath_ = dir_ / "output.raw";
  UseDiskAudio(outputPath_, DiskDelay());
  sound_ = std::make_unique<SoundSystem>(SharedAssets());
  ASSERT_TRUE(sound_->HasDevice()) << "the disk audio driver did not open";
  ASSERT_NE(Mix_QuerySpec(&rate_, &format_, &channels_), 0);
  // Mixed with room above full scale, for the limiter to take back.
  ASSERT_EQ(format_, AUDIO_F32SYS);
  control_ = std::make_unique<MediaControl>(*sound_);
}

void DiskAudioTest::TearDown() {
  // The control was built on the sound system, so it goes first. After FinishOutput both are
  // already null and this does nothing.
  control_.reset();
  sound_.reset();
}

std::size_t DiskAudioTest::OutputFrames() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(outputPath_, error);
  // A file that is not there yet counts as no frames, and a partly written frame is rounded away.
  return error ? 0 : bytes / BytesPerFrame();
}

bool DiskAudioTest::WaitFor(const std::function<bool()>& condition,
                            double timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration<double>(timeoutSeconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool DiskAudioTest::WaitForOutputFrames(std::size_t frames,
                                        double timeoutSeconds) {
  return WaitFor([&] { return OutputFrames() >= frames; }, timeoutSeconds);
}

DiskOutput DiskAudioTest::Output() const {
  return DiskOutput(outputPath_, rate_, channels_, format_);
}

DiskOutput DiskAudioTest::FinishOutput() {
  control_.reset();
  sound_.reset();
  return Output();
}

}  // namespace orbalon::media::testing
