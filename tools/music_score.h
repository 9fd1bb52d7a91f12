// The game's two pieces of General MIDI music.
#pragma once

#include "midi_writer.h"

namespace orbalon::assets {

inline constexpr int kTicksPerQuarter = 480;

// The driving tune that plays through a game: A minor, 144 beats a
// minute, about a hundred seconds.
MidiFile GameMusic();
// The fanfare after a game the user has won: C major, about seventeen
// seconds.
MidiFile VictoryFanfare();

}  // namespace orbalon::assets
