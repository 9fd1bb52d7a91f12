// The game's sound effects, synthesised sample by sample: mono, 22050
// samples a second, values in [-1, 1].
#pragma once

#include <vector>

namespace orbalon::assets {

inline constexpr int kSampleRate = 22050;

struct Sound {
  std::vector<float> samples;
  double Seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

Sound InputOkSound();     // short acknowledgement blip
Sound StartSound();       // rising get-ready jingle
Sound PhaserSound();      // beam zap with a falling sweep
Sound HoloTurnToComputer();  // hologram chirp: the sphere now hunts the computer
Sound HoloTurnToHuman();     // hologram chirp: the sphere now hunts the user
Sound ImpactSound();      // the sphere strikes a player

}  // namespace orbalon::assets
