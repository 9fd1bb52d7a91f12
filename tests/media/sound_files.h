// Small wave and MIDI files that the media tests make for themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace orbalon::media::testing {

// A mono 16-bit sine wave of `seconds` at `hertz` with the peak `amplitude`
// (a fraction of full scale), written with libsndfile.
void WriteSineWave(const std::string& path, double hertz, double seconds,
                   double amplitude = 0.5, int sampleRate = 22050);

struct MidiNote {
  int key;             // MIDI key number; 69 is A4 (440 Hz)
  double startSeconds;
  double seconds;
};

// A format-0 MIDI file at 120 beats a minute playing the notes on a flute
// (a nearly pure tone), ending `endSeconds` after its start, or with its
// last note when that is later.
void WriteMidi(const std::string& path, const std::vector<MidiNote>& notes,
               double endSeconds = 0);

// A standard MIDI file (480 ticks a beat) of `tracks`, each given as the
// bytes of its events, delta times and all, without its chunk header.
std::string StandardMidi(const std::vector<std::string>& tracks, int format = 1);

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& name = "orbalon-media");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const {
    return path_ + "/" + name;
  }

 private:
  std::string path_;
};

}  // namespace orbalon::media::testing
