// What the headers of a bitmap file (".bmp") promise about its length.
#pragma once

#include <string_view>

namespace orbalon::media {

// True when `bytes` begin as a bitmap file ("BM") but end before what its
// headers require: the size in the file header, the whole info header, or
// the pixel rows that the info header's width, height, bit depth and
// compression call for from the pixel offset on. A file cut short is not a
// picture: none of it is to be shown. Bytes that are no bitmap, and headers
// that make no sense, are left for the decoder to refuse.
bool IsTruncatedBitmap(std::string_view bytes);

}  // namespace orbalon::media
