// Wave chunks that claim more than the file holds are cut to what is there.
#include "media/wave_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orbalon::media::testing {
namespace {

// Puts the low byte first, the order in which RIFF stores its sizes: 9 becomes 09 00 00 00.
std::string Le32(std::uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The claimed size is written as given and never checked against the data, which lets a case state
// a false size. No pad byte is added either, so an odd chunk needs its own.
std::string Chunk(const std::string& name, std::uint32_t claimed, const std::string& data) {
  return name + Le32(claimed) + data;
}

// The size counts the "WAVE" tag but not the eight bytes before it. Cutting a chunk's claim
// removes no bytes, so this field is the same in the input and the expected text.
std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

TEST(WaveHeaderTest, ChunksAreCutToTheBytesThatAreThere) {
  const std::string fmt = Chunk("fmt ", 16, std::string(16, '\1'));
  // The claim stays 3 although four bytes follow, so the next chunk is found only by stepping over
  // the pad.
  const std::string odd = Chunk("LIST", 3, "abc") + '\0';  // padded to even
  const struct {
    const char* name;
    std::string bytes;
    std::string expected;
  } cases[] = {
      {"data claims 2 GB", Riff(fmt + Chunk("data", 0x7fffffff, "12345678")),
       Riff(fmt + Chunk("data", 8, "12345678"))},
      {"data claims one byte more", Riff(fmt + Chunk("data", 9, "12345678")),
       Riff(fmt + Chunk("data", 8, "12345678"))},
      {"after an odd chunk and its pad byte", Riff(fmt + odd + Chunk("data", 0xffffffff, "1234")),
       Riff(fmt + odd + Chunk("data", 4, "1234"))},
      {"fmt claims 2 GB", Riff(Chunk("fmt ", 0x7fffffff, "1234")), Riff(Chunk("fmt ", 4, "1234"))},
      {"a chunk header cut short", Riff(fmt + "dat"), Riff(fmt + "dat")},
      {"whole", Riff(fmt + Chunk("data", 8, "12345678")), Riff(fmt + Chunk("data", 8, "12345678"))},
      {"whole, with more after", Riff(fmt + Chunk("data", 4, "12345678")),
       Riff(fmt + Chunk("data", 4, "12345678"))},
      {"not RIFF", Chunk("FORM", 0x7fffffff, "AIFF"), Chunk("FORM", 0x7fffffff, "AIFF")},
      {"too short for RIFF", "RIFF", "RIFF"},
  };
  for (const auto& c : cases) {
    // The cases are const and the call edits its argument in place, so each one works on a copy.
    std::string bytes = c.bytes;
    CutChunksToTheirBytes(bytes);
    EXPECT_EQ(bytes, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orbalon::media::testing
