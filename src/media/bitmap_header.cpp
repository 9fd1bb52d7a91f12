/*
 * Decides whether bytes that begin with "BM" stop short of what their own headers call for. U16
 * and U32 do no bounds checking, so each length check has to stay ahead of the reads it covers.
 * Sizes are worked out in 64 bits, and the pixel rows are measured against the real length last.
 */
#include "media/bitmap_header.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace orbalon::media {

namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kCoreHeaderSize = 12;  // the oldest info header
constexpr std::uint64_t kUnreachable = std::numeric_limits<std::uint64_t>::max();

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// Low byte first: 0x36 0x01 gives 310. The casts keep bytes from 0x80 up from turning negative.
std::uint32_t U16(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

std::uint32_t U32(std::string_view b, std::size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}

// Bytes of pixel rows, each padded to four bytes; kUnreachable when no
// file could hold them.
std::uint64_t RowBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel) {
  // Rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, so 12 bytes.
  const std::uint64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
  // Dividing first finds an overflow that the product would hide by wrapping.
  if (height != 0 && stride > kUnreachable / height) return kUnreachable;
  return stride * height;
}

}  // namespace

bool IsTruncatedBitmap(std::string_view bytes) {
  const std::uint64_t size = bytes.size();
  if (size < 2 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // The info header's own size, read below, occupies bytes 14 to 17.
  if (size < kFileHeaderSize + 4) return true;
  const std::uint64_t declaredSize = U32(bytes, 2);
  const std::uint64_t pixelOffset = U32(bytes, 10);
  if (declaredSize > size) return true;

  const std::uint64_t infoSize = U32(bytes, 14);
  if (infoSize < kCoreHeaderSize) return false;  // damaged, not cut short
  if (kFileHeaderSize + infoSize > size) return true;

  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint64_t bitsPerPixel = 0;
  std::uint32_t compression = kRgb;
  std::uint64_t imageSize = 0;
  if (infoSize == kCoreHeaderSize) {
    width = U16(bytes, 18);
    height = U16(bytes, 20);
    bitsPerPixel = U16(bytes, 24);
  } else {
    // The bit depth ends at byte 30, which is 14 + 16; the later fields need 20 and 24 in the same
    // way.
    if (infoSize < 16) return false;
    const auto signedWidth = static_cast<std::int32_t>(U32(bytes, 18));
    const auto signedHeight = static_cast<std::int32_t>(U32(bytes, 22));
    if (signedWidth <= 0 || signedHeight == 0) return false;
    width = static_cast<std::uint64_t>(signedWidth);
    // A negative height is a picture stored top row first.
    height = signedHeight < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(std::int64_t{signedHeight})
                              : static_cast<std::uint64_t>(signedHeight);
    bitsPerPixel = U16(bytes, 28);
    if (infoSize >= 20) compression = U32(bytes, 30);
    if (infoSize >= 24) imageSize = U32(bytes, 34);
  }

  // An offset pointing into the headers is raised to their end.
  const std::uint64_t pixelsStart = std::max(pixelOffset, kFileHeaderSize + infoSize);
  std::uint64_t pixelBytes = 0;
  switch (compression) {
    case kRgb:
    case kBitFields:
    case kAlphaBitFields:
      if (bitsPerPixel == 0) return false;
      pixelBytes = RowBytes(width, height, bitsPerPixel);
      break;
    default:
      // Compressed rows: only the stored size says how long they are.
      pixelBytes = imageSize;
      break;
  }
  // The first test keeps the subtraction from wrapping and also catches kUnreachable. With 100
  // bytes, pixels from 54 and 48 needed, 54 > 52 means cut short.
  return pixelBytes > size || pixelsStart > size - pixelBytes;
}

}  // namespace orbalon::media
