/*
 * Reads tunes written as compact text and turns them into timed notes. Tokens splits the text into
 * words, and each word into keys and a length in units; ParseNotes and PhraseLength both work from
 * its result, so they agree on where a phrase ends.
 */
#include "note_text.h"

#include <stdexcept>
#include <string>

namespace orbalon::assets {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    // Empty parts are dropped, so repeated spaces between notes do no harm.
    if (stop > start) parts.push_back(text.substr(start, stop - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

struct Token {
  std::vector<int> keys;  // empty for a rest
  std::uint32_t units;
};

std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  for (std::string_view word : Split(text, ' ')) {
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) throw std::invalid_argument("note without a length: " + std::string(word));
    const std::string units(word.substr(colon + 1));
    Token token{{}, static_cast<std::uint32_t>(std::stoul(units))};
    const std::string_view pitches = word.substr(0, colon);
    // A rest keeps its empty key list: it moves the time on but yields no note.
    if (pitches != "r")
      for (std::string_view pitch : Split(pitches, '+')) token.keys.push_back(KeyOf(pitch));
    tokens.push_back(token);
  }
  return tokens;
}

}  // namespace

int KeyOf(std::string_view name) {
  // Semitones above the C of the same octave, which is why A and B, though first, have the largest
  // values.
  static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw std::invalid_argument("not a pitch: " + std::string(name));
  int key = kSemitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') { ++key; ++i; }
  else if (name[i] == 'b') { --key; ++i; }
  const int octave = std::stoi(std::string(name.substr(i)));
  // Octave -1 starts at key 0: C4 is 0 + 12 * 5 = 60, and Bb3 is 10 + 12 * 4 = 58.
  key += 12 * (octave + 1);
  if (key < 0 || key > 127) throw std::invalid_argument("pitch out of range: " + std::string(name));
  return key;
}

std::vector<WrittenNote> ParseNotes(std::string_view text, std::uint32_t unitTicks) {
  std::vector<WrittenNote> notes;
  std::uint32_t at = 0;
  for (const Token& token : Tokens(text)) {
    // The notes of a chord share one start; the time advances once per token.
    for (int key : token.keys) notes.push_back({at, token.units * unitTicks, key});
    at += token.units * unitTicks;
  }
  return notes;
}

std::uint32_t PhraseLength(std::string_view text, std::uint32_t unitTicks) {
  std::uint32_t total = 0;
  for (const Token& token : Tokens(text)) total += token.units * unitTicks;
  return total;
}

}  // namespace orbalon::assets
