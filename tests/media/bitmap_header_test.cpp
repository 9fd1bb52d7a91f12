#include "media/bitmap_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace orbalon::media::testing {
namespace {

void Put16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

struct Layout {
  std::int32_t width = 40;
  std::int32_t height = 40;
  int bitsPerPixel = 24;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;  // the stored size of compressed rows
  std::uint32_t paletteBytes = 0;
  std::uint32_t infoSize = 40;
};

// A whole bitmap file as a writer would make it: headers, palette and rows
// of zero pixels, with the file header's size and pixel offset filled in.
std::string Bitmap(const Layout& l) {
  const std::uint32_t offset = 14 + l.infoSize + l.paletteBytes;
  std::uint64_t pixels = l.imageSize;
  if (l.compression == 0) {
    const std::uint64_t stride = (std::uint64_t(l.width) * l.bitsPerPixel + 31) / 32 * 4;
    pixels = stride * static_cast<std::uint64_t>(l.height < 0 ? -std::int64_t{l.height} : l.height);
  }
  std::string b(offset + pixels, '\0');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, offset);
  Put32(b, 14, l.infoSize);
  if (l.infoSize == 12) {
    Put16(b, 18, static_cast<std::uint32_t>(l.width));
    Put16(b, 20, static_cast<std::uint32_t>(l.height));
    Put16(b, 22, 1);
    Put16(b, 24, l.bitsPerPixel);
  } else {
    Put32(b, 18, static_cast<std::uint32_t>(l.width));
    Put32(b, 22, static_cast<std::uint32_t>(l.height));
    Put16(b, 26, 1);
    Put16(b, 28, l.bitsPerPixel);
    Put32(b, 30, l.compression);
    Put32(b, 34, l.imageSize);
  }
  return b;
}

TEST(BitmapHeaderTest, WholeBitmapsAreNotTruncated) {
  const struct {
    const char* what;
    Layout layout;
  } cases[] = {
      {"player picture, 24 bits", {}},
      {"title, 24 bits", {420, 325}},
      {"row padding, 24 bits", {3, 5}},
      {"top row first", {40, -40}},
      {"8 bits with palette", {40, 40, 8, 0, 0, 1024}},
      {"1 bit with palette", {9, 9, 1, 0, 0, 8}},
      {"32 bits", {20, 20, 32}},
      {"oldest info header", {40, 40, 24, 0, 0, 0, 12}},
      {"newest info header", {40, 40, 24, 0, 0, 0, 124}},
      {"run-length rows", {40, 40, 8, 1, 300, 1024}},
  };
  for (const auto& c : cases) EXPECT_FALSE(IsTruncatedBitmap(Bitmap(c.layout))) << c.what;
}

TEST(BitmapHeaderTest, BitmapsCutShortAreTruncated) {
  const std::string player = Bitmap({});               // 4854 bytes
  const std::string title = Bitmap({420, 325});        // 409554 bytes
  const std::string palette = Bitmap({40, 40, 8, 0, 0, 1024});
  const std::string rle = Bitmap({40, 40, 8, 1, 300, 1024});
  const struct {
    const char* what;
    const std::string& whole;
    std::size_t length;
  } cases[] = {
      {"player", player, 60},       {"player", player, 100},
      {"player", player, 1500},     {"player", player, 2000},
      {"player", player, 4853},     {"title", title, 60},
      {"title", title, 100},        {"title", title, 1500},
      {"title", title, 2000},       {"title", title, 150000},
      {"title", title, 409553},     {"no info header size", player, 16},
      {"file header only", player, 14}, {"half a file header", player, 3},
      {"half the info header", player, 40}, {"palette cut", palette, 500},
      {"pixels cut after palette", palette, 1078 + 1599},
      {"run-length rows cut", rle, 1078 + 299},
  };
  for (const auto& c : cases) {
    std::string cut = c.whole.substr(0, c.length);
    EXPECT_TRUE(IsTruncatedBitmap(cut)) << c.what << " cut to " << c.length;
    // Also when the file header leaves its size field empty, as some
    // writers do: the other headers tell on their own.
    if (cut.size() >= 6) Put32(cut, 2, 0);
    EXPECT_TRUE(IsTruncatedBitmap(cut)) << c.what << " cut to " << c.length << ", no size";
  }
}

TEST(BitmapHeaderTest, EachHeaderFieldCountsOnItsOwn) {
  const std::string whole = Bitmap({});
  const auto with32 = [&](std::size_t at, std::uint32_t value) {
    std::string b = whole;
    Put32(b, at, value);
    return b;
  };
  const auto with16 = [&](std::size_t at, std::uint32_t value) {
    std::string b = whole;
    Put16(b, at, value);
    return b;
  };
  // The file header's size says more than the file holds.
  EXPECT_TRUE(IsTruncatedBitmap(with32(2, 4855)));
  // A size that says less, or nothing, is no sign of a cut.
  EXPECT_FALSE(IsTruncatedBitmap(with32(2, 0)));
  // The pixels start later than the file leaves room for.
  EXPECT_TRUE(IsTruncatedBitmap(with32(10, 55)));
  // The rows need more than the file holds: wider, higher, deeper.
  EXPECT_TRUE(IsTruncatedBitmap(with32(18, 41)));
  EXPECT_TRUE(IsTruncatedBitmap(with32(22, 41)));
  EXPECT_TRUE(IsTruncatedBitmap(with32(22, static_cast<std::uint32_t>(-41))));
  EXPECT_TRUE(IsTruncatedBitmap(with16(28, 32)));
  EXPECT_TRUE(IsTruncatedBitmap(with32(18, 0x7FFFFFFF)));
  // Compressed rows of a stored size larger than the file.
  std::string rle = with32(30, 1);
  Put32(rle, 34, 4801);
  EXPECT_TRUE(IsTruncatedBitmap(rle));
  Put32(rle, 34, 4800);
  EXPECT_FALSE(IsTruncatedBitmap(rle));
}

TEST(BitmapHeaderTest, WhatIsNoBitmapIsLeftToTheDecoder) {
  EXPECT_FALSE(IsTruncatedBitmap(""));
  EXPECT_FALSE(IsTruncatedBitmap("B"));
  EXPECT_FALSE(IsTruncatedBitmap("\x89PNG\r\n\x1a\n"));
  std::string nonsense = Bitmap({});
  Put32(nonsense, 14, 4);  // no info header has this size
  EXPECT_FALSE(IsTruncatedBitmap(nonsense));
}

}  // namespace
}  // namespace orbalon::media::testing
