// The generator's tune notation: pitch names to key numbers, lengths to
// ticks, chords and rests.
#include <gtest/gtest.h>

#include <stdexcept>

#include "note_text.h"

namespace orbalon::assets {
namespace {

TEST(NoteText, PitchNamesGiveMidiKeys) {
  struct Case { const char* name; int key; };
  for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"C#5", 73}, Case{"Bb3", 58}, Case{"B3", 59},
                        Case{"C-1", 0}, Case{"G9", 127}, Case{"E2", 40}, Case{"Cb4", 59}})
    EXPECT_EQ(KeyOf(c.name), c.key) << c.name;
}

TEST(NoteText, RejectsWhatIsNotAPitch) {
  for (const char* bad : {"H4", "c4", "A", "G#9", "Cb-1"}) EXPECT_THROW(KeyOf(bad), std::invalid_argument) << bad;
  EXPECT_THROW(ParseNotes("A4", 120), std::invalid_argument);
}

TEST(NoteText, PhrasesLayNotesEndToEndWithChordsAndRests) {
  const auto notes = ParseNotes("A4:2 r:4 C4+E4:8", 120);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].start, 0u);
  EXPECT_EQ(notes[0].length, 240u);
  EXPECT_EQ(notes[0].key, 69);
  EXPECT_EQ(notes[1].start, 720u);  // after the rest
  EXPECT_EQ(notes[1].key, 60);
  EXPECT_EQ(notes[2].start, 720u);  // the chord's notes start together
  EXPECT_EQ(notes[2].length, 960u);
  EXPECT_EQ(PhraseLength("A4:2 r:4 C4+E4:8", 120), 1680u);
}

}  // namespace
}  // namespace orbalon::assets
