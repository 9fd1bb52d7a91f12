// Upper and lower case of ASCII letters only: the game's file names and
// media commands compare the same in every locale.
#pragma once

#include <string>

namespace orbalon::media {

inline char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

}  // namespace orbalon::media
