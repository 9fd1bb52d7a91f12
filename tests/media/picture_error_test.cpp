/*
 * Checks how an unreadable picture is explained and how the program then stops.
 * DescribeUnreadablePicture turns a path into a reason, PictureError carries path and reason in
 * one message, and StopOnPictureError shows that message and exits with code 1. The first two are
 * called directly; the last ends the process, so it runs in death tests, which see only the
 * child's exit code and standard error.
 */
#include "media/picture_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fifo_guard.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

using ::testing::HasSubstr;

// Lowest byte first, whatever the host's byte order: 70 gives 46 00 00 00 in hexadecimal.
std::string LittleEndian(unsigned value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

TEST(DescribeUnreadablePictureTest, SaysWhatIsWrongWithTheFile) {
  TempDir dir;
  // A bitmap file header whose pixels would start past the end of the file.
  const std::string header =
      "BM" + LittleEndian(70) + LittleEndian(0) + LittleEndian(54) + std::string(16, '\0');
  // The header above is 2 + 3 * 4 + 16 = 30 bytes long but puts the pixels at 54, so it counts as
  // truncated. The size is given apart from the bytes because these hold zeros, where a C string
  // would end.
  const struct {
    const char* name;
    const char* bytes;  // null: not made
    std::size_t size;
    const char* reason;
  } cases[] = {
      {"missing.bmp", nullptr, 0, "does not exist"},
      {"empty.bmp", "", 0, "is empty"},
      {"text.bmp", "no picture here", 15, "is not a bitmap"},
      {"short.bmp", "BM\x10", 3, "truncated"},
      {"cut.bmp", header.data(), header.size(), "truncated"},
  };
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    // Null and "" differ: the first leaves no file, the second makes an empty one, and each has
    // its own reason.
    if (c.bytes != nullptr) WriteBytes(path, std::string(c.bytes, c.size));
    const std::string reason = DescribeUnreadablePicture(path);
    EXPECT_THAT(reason, HasSubstr(c.reason)) << c.name;
    EXPECT_THAT(reason, HasSubstr(path)) << c.name;
  }
  EXPECT_THAT(DescribeUnreadablePicture(dir.Path()), HasSubstr("not a regular file"));
  // A named pipe that nothing writes to: said at once, never waited on.
  const std::string fifo = dir / "pipe.bmp";
  ASSERT_TRUE(orbalon::testing::MakeFifo(fifo));
  std::string reason;
  EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(
      fifo, [&] { reason = DescribeUnreadablePicture(fifo); }));
  EXPECT_THAT(reason, HasSubstr(fifo + " is not a regular file"));
  // A missing folder on the way is reported like a missing file.
  EXPECT_THAT(DescribeUnreadablePicture(dir / "nowhere/title.bmp"),
              HasSubstr("does not exist"));
}

TEST(DescribeUnreadablePictureTest, SaysWhenTheFileCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempDir dir;
  const std::string path = dir / "locked.bmp";
  WriteBytes(path, "BM");
  // The file still exists and is not empty, so only opening it can fail.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  EXPECT_THAT(DescribeUnreadablePicture(path), HasSubstr("cannot be opened"));
}

TEST(PictureErrorTest, MessageNamesTheFileAndTheFailure) {
  const PictureError error("/opt/orbalon\\data\\playblue030.bmp", "the file is empty");
  EXPECT_THAT(error.what(), HasSubstr("/opt/orbalon\\data\\playblue030.bmp"));
  EXPECT_THAT(error.what(), HasSubstr("the file is empty"));
  EXPECT_EQ(error.Path(), "/opt/orbalon\\data\\playblue030.bmp");
  EXPECT_EQ(error.Reason(), "the file is empty");
}

class StopOnPictureErrorDeathTest : public ::testing::Test {
 protected:
  // In this style the child runs the test program anew instead of going on from a bare fork, which
  // is unreliable once other threads exist.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  const PictureError error_{"/opt/orbalon\\data\\winner2.bmp",
                            "the file /opt/orbalon/data/winner2.bmp does not exist"};
};

TEST_F(StopOnPictureErrorDeathTest, ShowsTheMessageInTheDialogAndOnStandardError) {
  const std::string message = error_.what();
  // The dialog writes to standard error because nothing the child stores in memory reaches the
  // parent. The expected text also fixes the order: the message is printed first, then the dialog
  // is shown.
  EXPECT_EXIT(StopOnPictureError(error_,
                                 [](const std::string& text) {
                                   std::fprintf(stderr, "[dialog] %s [/dialog]\n",
                                                text.c_str());
                                 }),
              ::testing::ExitedWithCode(1),
              HasSubstr(message + "\n[dialog] " + message + " [/dialog]"));
}

TEST_F(StopOnPictureErrorDeathTest, StopsWithoutADialog) {
  EXPECT_EXIT(StopOnPictureError(error_, nullptr), ::testing::ExitedWithCode(1),
              HasSubstr(error_.what()));
}

TEST_F(StopOnPictureErrorDeathTest, StopsWhenTheDialogFails) {
  // The exception must not leave StopOnPictureError, or the child would not exit with code 1. The
  // message has to be out all the same.
  EXPECT_EXIT(StopOnPictureError(error_,
                                 [](const std::string&) { throw std::runtime_error("no"); }),
              ::testing::ExitedWithCode(1), HasSubstr(error_.what()));
}

}  // namespace
}  // namespace orbalon::media::testing
