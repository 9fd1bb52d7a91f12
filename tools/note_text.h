// A compact way to write tunes in the source: "A4:2 C5:2 r:4 A3+C4+E4:8"
// is a list of notes (pitch name and octave, '#' or 'b' for sharp and
// flat, '+' joining the notes of a chord, 'r' a rest), each followed by
// its length in units (the caller says how many ticks a unit is).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orbalon::assets {

struct WrittenNote {
  std::uint32_t start;   // ticks from the phrase's start
  std::uint32_t length;  // ticks
  int key;               // MIDI key number, middle C = 60
};

// The key number of a pitch name such as "C4", "G#5" or "Bb3".
int KeyOf(std::string_view name);

// Throws std::invalid_argument on text it cannot read.
std::vector<WrittenNote> ParseNotes(std::string_view text, std::uint32_t unitTicks);

// The length of the phrase in ticks, rests included.
std::uint32_t PhraseLength(std::string_view text, std::uint32_t unitTicks);

}  // namespace orbalon::assets
