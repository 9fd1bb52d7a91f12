// A test fixture that opens the sound system on SDL's "disk" audio driver,
// which writes everything the mixer plays to a file the test can examine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "disk_output.h"
#include "media/media_control.h"
#include "media/sound_system.h"
#include "sound_files.h"

namespace orbalon::media::testing {

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Milliseconds the disk driver sleeps after each buffer it writes; -1
  // keeps SDL's own pace, which follows the sound in real time.
  virtual int DiskDelay() const { return -1; }

  // Frames written to the output file so far.
  std::size_t OutputFrames() const;
  // Waits until the output holds at least `frames` frames; false on timeout.
  bool WaitForOutputFrames(std::size_t frames, double timeoutSeconds = 20);
  // Waits up to `timeoutSeconds` for `condition`; false on timeout.
  static bool WaitFor(const std::function<bool()>& condition,
                      double timeoutSeconds = 20);
  // The output written so far.
  DiskOutput Output() const;
  // Closes the media layer and returns all of its output.
  DiskOutput FinishOutput();

  std::size_t BytesPerFrame() const { return BytesPerSample(format_) * channels_; }
  std::size_t Frames(double seconds) const {
    return static_cast<std::size_t>(seconds * rate_);
  }
  std::string File(const std::string& name) const { return dir_ / name; }

  TempDir dir_{"orbalon-audio"};
  std::string outputPath_;
  std::unique_ptr<SoundSystem> sound_;
  std::unique_ptr<MediaControl> control_;
  int rate_ = 0;
  int channels_ = 0;
  Uint16 format_ = 0;
};

// Sets SDL's audio variables for a test process that uses the disk driver.
void UseDiskAudio(const std::string& outputPath, int delayMilliseconds);

}  // namespace orbalon::media::testing
