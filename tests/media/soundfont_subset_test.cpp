// The soundfont cut down to a piece's presets, read back as FluidSynth
// reads a SoundFont 2 file (its sound, against the full soundfont's, is
// tested in media_control_test.cpp).
#include "media/soundfont_subset.h"

#include <fcntl.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "fifo_guard.h"
#include "media/sound_system.h"
#include "sound_files.h"

namespace orbalon::media::testing {
namespace {

// Goes from the last byte down, so the bytes 2C 01 give 0x01, then 0x012C = 300. The cast keeps a
// byte of 0x80 or more from being sign-extended over the higher bits. The caller must see to it
// that `count` bytes, four at most, exist from `at` on.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// What the tests look at in an SF2 file: its presets, in order, and for each
// sample header the sample words from its start to its end.
struct Sf2 {
  std::vector<PresetNumber> presets;
  std::map<std::string, std::string> samples;  // by name
  std::string info;
};

// Searches for the first occurrence of the id instead of walking the chunks. Four bytes of id and
// four of size come before the data; a size that runs past the end of the file gives only what is
// there.
std::optional<std::string> SubChunk(const std::string& file, const std::string& id) {
  const std::size_t at = file.find(id);
  if (at == std::string::npos || at + 8 > file.size()) return std::nullopt;
  return file.substr(at + 8, Little(file, at + 4, 4));
}

Sf2 Read(const std::string& file) {
  Sf2 font;
  const std::string phdr = SubChunk(file, "phdr").value_or("");
  // A record is 38 bytes and the last one only ends the list. With 114 bytes, the offsets 0 and 38
  // pass and 76 does not: two presets.
  for (std::size_t at = 0; at + 2 * 38 <= phdr.size(); at += 38) {  // all but the last
    // Bank first, then program, although the record stores them the other way round.
    font.presets.push_back({static_cast<int>(Little(phdr, at + 22, 2)), static_cast<int>(Little(phdr, at + 20, 2))});
  }
  const std::string smpl = SubChunk(file, "smpl").value_or("");
  const std::string shdr = SubChunk(file, "shdr").value_or("");
  for (std::size_t at = 0; at + 2 * 46 <= shdr.size(); at += 46) {
    const std::uint32_t start = Little(shdr, at + 20, 4);
    const std::uint32_t end = Little(shdr, at + 24, 4);
    // A name that fills all 20 bytes has no terminating zero, hence the bound.
    const std::string name(shdr.data() + at, strnlen(shdr.data() + at, 20));
    // Start and end count 16-bit words, so both are doubled for bytes. Keeping the words and not
    // the offsets lets samples be compared between files that place them differently. A range
    // outside the sample data becomes "?".
    font.samples[name] = end <= smpl.size() / 2 && start <= end ? smpl.substr(2 * start, 2 * (end - start)) : "?";
  }
  const std::size_t info = file.find("INFO");
  // The list's own id and size stand in the eight bytes before "INFO". The size counts from "INFO"
  // on, so eight more bytes take in the whole list, header included.
  if (info != std::string::npos) font.info = file.substr(info - 8, Little(file, info - 4, 4) + 8);
  return font;
}

// The General MIDI soundfont the game plays its music with.
std::string InstalledSoundFont() {
  for (const std::string& font : DefaultSoundFonts()) {
    if (font.ends_with(".sf2") && std::filesystem::is_regular_file(font)) return font;
  }
  return "";
}

class SoundFontSubsetTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can rely on a font and its
  // parsed contents.
  void SetUp() override {
    font_ = InstalledSoundFont();
    ASSERT_FALSE(font_.empty()) << "no General MIDI soundfont";
    full_ = Read(ReadBytes(font_));
  }

  // The subset of `font` for `wanted`, or nothing when none was written.
  std::optional<std::string> Subset(const std::string& font, const std::set<PresetNumber>& wanted) {
    const std::string path = dir_ / "subset.sf2";
    // Truncated on each call, so that a shorter subset keeps no bytes of the one before it.
    const int out = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    EXPECT_GE(out, 0);
    const bool written = WriteSoundFontSubset(font, wanted, out);
    close(out);
    if (!written) return std::nullopt;
    return ReadBytes(path);
  }

  bool FontHas(PresetNumber preset) const {
    return std::find(full_.presets.begin(), full_.presets.end(), preset) != full_.presets.end();
  }

  TempDir dir_{"orbalon-soundfont"};
  std::string font_;
  Sf2 full_;
};

TEST_F(SoundFontSubsetTest, HoldsTheSelectedPresetsWithTheirSamplesAsTheFontHasThem) {
  // The General MIDI programs are all in bank 0; of the drum kits, program 1
  // is in no soundfont this game knows of.
  ASSERT_TRUE(FontHas({0, 0}) && FontHas({0, 73}) && FontHas({128, 0}) && !FontHas({128, 1}));
  // `kept` differs from `wanted` where a substitute steps in: a missing kit falls back to program
  // 0 of bank 128, a missing bank to the same program in bank 0.
  const struct {
    const char* name;
    std::set<PresetNumber> wanted;
    std::set<PresetNumber> kept;
  } cases[] = {
      {"a piano, a flute and the standard kit", {{0, 0}, {0, 73}, {128, 0}}, {{0, 0}, {0, 73}, {128, 0}}},
      {"a kit the font lacks: the standard kit in its place", {{128, 1}}, {{128, 0}}},
      {"a bank the font lacks: bank 0", {{5, 73}}, {{0, 73}}},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> file = Subset(font_, c.wanted);
    ASSERT_TRUE(file.has_value());
    const Sf2 subset = Read(*file);
    // In the font's order.
    std::vector<PresetNumber> expected;
    for (const PresetNumber& preset : full_.presets) {
      if (c.kept.count(preset) != 0) expected.push_back(preset);
    }
    EXPECT_EQ(subset.presets, expected);
    EXPECT_EQ(subset.info, full_.info);
    // Asking for nothing still writes a readable file, one with no presets and no samples.
    EXPECT_EQ(subset.samples.empty(), c.kept.empty());
    for (const auto& [name, words] : subset.samples) {
      ASSERT_EQ(full_.samples.count(name), 1u) << name;
      // Compared inside EXPECT_TRUE so that a mismatch names the sample instead of printing its
      // binary data.
      EXPECT_TRUE(words == full_.samples.at(name)) << "the sample data of " << name << " differ";
    }
    EXPECT_LT(file->size(), ReadBytes(font_).size() / 4);
  }
}

TEST_F(SoundFontSubsetTest, FontsThatCannotBeCutDownExactlyAreLeftWhole) {
  const std::string whole = ReadBytes(font_);
  std::string version3 = whole;
  const std::size_t ifil = version3.find("ifil");
  ASSERT_NE(ifil, std::string::npos);
  version3[ifil + 8] = 3;  // compressed samples
  // A chunk of the samples' low bytes after the 16-bit samples.
  std::string sm24 = whole;
  const std::size_t smpl = sm24.find("smpl");
  const std::size_t sdta = sm24.find("sdta");
  ASSERT_TRUE(smpl != std::string::npos && sdta != std::string::npos);
  const std::uint32_t words = Little(sm24, smpl + 4, 4) / 2;
  // One low byte for each sample word, padded to an even length: 5 words take 6 bytes, 4 take 4.
  // The size field written below holds the count without the padding.
  const std::uint32_t lowBytes = words + (words & 1);
  std::string chunk = "sm24" + std::string(4, '\0') + std::string(lowBytes, '\0');
  // The inverse of Little for four bytes, lowest first.
  auto put = [](std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  put(chunk, 4, words);
  // The insertion lies behind both "sdta" and "smpl", so the offsets found earlier still hold.
  sm24.insert(smpl + 8 + 2 * words, chunk);
  // The enclosing list and the RIFF header must both grow by the whole chunk, its header and
  // padding included; otherwise the file would be malformed and not simply a 24-bit font.
  put(sm24, sdta - 4, Little(sm24, sdta - 4, 4) + static_cast<std::uint32_t>(chunk.size()));
  put(sm24, 4, Little(sm24, 4, 4) + static_cast<std::uint32_t>(chunk.size()));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"SoundFont 3", version3},
      {"24-bit samples", sm24},
      {"cut short in its presets", whole.substr(0, whole.size() - 1000)},
      {"cut short in its samples", whole.substr(0, whole.size() / 2)},
      {"not a soundfont", "RIFF\x24\0\0\0WAVEfmt "},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    WriteBytes(dir_ / "font.sf2", c.bytes);
    EXPECT_FALSE(Subset(dir_ / "font.sf2", {{0, 0}}).has_value()) << c.name;
  }
  EXPECT_FALSE(Subset(dir_ / "missing.sf2", {{0, 0}}).has_value());
  EXPECT_FALSE(Subset(dir_.Path(), {{0, 0}}).has_value());
  // Opening a pipe for reading normally blocks until a writer comes, so the refusal has to come
  // without such an open.
  ASSERT_TRUE(orbalon::testing::MakeFifo(dir_ / "pipe.sf2"));
  EXPECT_TRUE(orbalon::testing::ReturnsWithoutWaitingOn(dir_ / "pipe.sf2", [&] {
    EXPECT_FALSE(Subset(dir_ / "pipe.sf2", {{0, 0}}).has_value());
  })) << "waited on a named pipe";
}

TEST_F(SoundFontSubsetTest, PieceSoundFontIsAFileInMemoryOfThePiecesPresets) {
  // One program change to 0x49 = 73, the flute, then the end of the track. The length is given
  // because the bytes contain zeros.
  const std::string piece = StandardMidi({std::string("\0\xC0\x49\0\xFF\x2F\0", 7)});
  // Where a temporary file would go: it stays empty.
  const char* before = getenv("TMPDIR");
  // Copied because setenv may invalidate what getenv returned; afterwards `before` only tells
  // whether the variable was set.
  const std::string kept = before ? before : "";
  std::filesystem::create_directories(dir_ / "tmp");
  setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
  std::string path;
  {
    const PieceSoundFont pieceFont(font_, piece);
    path = pieceFont.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(Read(ReadBytes(path)).presets.size(), 3u) << "piano, flute and the standard kit";
    EXPECT_EQ(Read(ReadBytes(path)).presets.size(), 3u) << "read twice, each from its start";
    // In no folder: the name leads to an anonymous file in memory.
    EXPECT_TRUE(std::filesystem::read_symlink(path).string().starts_with("/memfd:")) << path;
    // Made while the first is still alive, since a name may be used again once its owner has gone.
    const PieceSoundFont second(font_, piece);
    EXPECT_NE(second.Path(), path) << "two live pieces share a name";
  }
  std::error_code gone;
  const std::filesystem::path after = std::filesystem::read_symlink(path, gone);
  // Once closed, the link is either gone or, if its descriptor number was taken again, leads to
  // some other file; both are accepted.
  EXPECT_TRUE(gone || !after.string().starts_with("/memfd:orbalon")) << "still open";
  EXPECT_TRUE(std::filesystem::is_empty(dir_ / "tmp"));
  if (before) setenv("TMPDIR", kept.c_str(), 1); else unsetenv("TMPDIR");

  // A well-formed piece whose only event before the end is a system exclusive message; it gets an
  // empty path instead of a subset.
  const std::string sysex = StandardMidi({std::string("\0\xF0\x02\x7D\xF7\0\xFF\x2F\0", 9)});
  EXPECT_TRUE(PieceSoundFont(font_, sysex).Path().empty()) << "a piece not followed";
  EXPECT_TRUE(PieceSoundFont("", piece).Path().empty()) << "no soundfont";
  EXPECT_TRUE(PieceSoundFont(dir_ / "missing.sf2", piece).Path().empty());
}

}  // namespace
}  // namespace orbalon::media::testing
