/*
 * Cuts an SF2 soundfont down to the presets a piece of music needs and leaves the result in an
 * in-memory file. ReadSoundFont checks the RIFF structure and loads the INFO chunk and the nine
 * record lists, but only notes where the sample words lie. WriteSubset then follows references
 * from presets to instruments to samples, renumbers them, and copies the sample data straight from
 * the source descriptor, which must therefore stay open until it returns. PieceSoundFont drives
 * this and owns the memory file. A failure at any stage leaves its path empty.
 */
#include "media/soundfont_subset.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "media/midi_file.h"

namespace orbalon::media {

namespace {

// These two generator numbers mark the links to follow: 41 in a preset zone holds an index into
// inst, 53 in an instrument zone an index into shdr. Other generators hold plain values and are
// copied unchanged.
constexpr int kDrumBank = 128;
constexpr std::uint16_t kInstrumentGenerator = 41;
constexpr std::uint16_t kSampleGenerator = 53;
// Zero sample words that follow each sample in an SF2 file; copied along,
// whatever they hold, as a voice's interpolation may look a little past
// its sample's end.
constexpr std::uint32_t kSamplePad = 46;
// Bit of a sample's type field that says its data lie in a sound card's ROM. The file has no words
// to copy for such a sample.
constexpr std::uint16_t kRomSample = 0x8000;

// Does no bounds check: the caller makes sure that `at + count` lies within the string. The bytes
// 34 12 (hex) read with a count of 2 give 0x1234.
std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    // Without the cast a byte of 0x80 or more would be sign-extended where char is signed, and
    // would set all the higher bits.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// Overwrites in place and never grows the string. Bits of the value beyond `count` bytes are
// dropped.
void PutLittle(std::string& bytes, std::size_t at, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string LittleBytes(std::uint32_t value, int count) {
  std::string bytes(count, '\0');
  PutLittle(bytes, 0, value, count);
  return bytes;
}

// Fills `bytes` with exactly `size` bytes or fails. pread takes its own offset, so the
// descriptor's position plays no part and reads can come in any order.
bool ReadAt(int fd, std::uint64_t offset, std::size_t size, std::string& bytes) {
  bytes.resize(size);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = pread(fd, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended early, which counts as failure just as an error does.
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

// One write may take only part of the data, so it goes on from where the last one stopped. After a
// failure, part of the data may already be written.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// One of the record lists of the "pdta" chunk.
struct Records {
  std::string bytes;
  // Starts at 1 so that Count() does not divide by zero on a list that has not been filled yet.
  std::size_t size = 1;  // of one record
  std::size_t Count() const { return bytes.size() / size; }
  std::uint32_t Field(std::size_t record, std::size_t at, int count) const {
    return Little(bytes, record * size + at, count);
  }
  std::string Record(std::size_t record) const { return bytes.substr(record * size, size); }
};

// What of an SF2 file the subset is made from.
struct SoundFont {
  std::string info;  // the whole "LIST" chunk of type INFO
  // Byte offset in the file of the first sample word. The sample positions in shdr count 16-bit
  // words from here.
  std::uint64_t samplesAt = 0;
  std::uint32_t sampleWords = 0;
  // phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr
  Records lists[9];
};

// The order is that of the file and also of the List enum. Presets and instruments each have
// header, bag, modulator and generator lists in a row, so `list + 1` to `list + 3` find the
// matching lists for either kPhdr or kInst.
constexpr const char* kListNames[9] = {"phdr", "pbag", "pmod", "pgen", "inst",
                                       "ibag", "imod", "igen", "shdr"};
constexpr std::size_t kRecordSizes[9] = {38, 4, 10, 4, 22, 4, 10, 4, 46};
enum List { kPhdr, kPbag, kPmod, kPgen, kInst, kIbag, kImod, kIgen, kShdr };

// The sub-chunks of data[from, to): their ids and where their data lie.
struct Chunk {
  std::string id;
  std::size_t at;
  std::uint32_t size;
};
// Positions are relative to the start of `data`, not to `from`. Nothing is returned when a header
// is cut short or a chunk claims more than is left.
std::optional<std::vector<Chunk>> Chunks(const std::string& data, std::size_t from, std::size_t to) {
  std::vector<Chunk> chunks;
  while (from < to) {
    if (to - from < 8) return std::nullopt;
    const std::uint32_t size = Little(data, from + 4, 4);
    if (size > to - from - 8) return std::nullopt;
    chunks.push_back({data.substr(from, 4), from + 8, size});
    // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14. A pad byte missing after
    // the last chunk does no harm, as the loop just ends.
    from += 8 + size + (size & 1);
  }
  return chunks;
}

std::optional<SoundFont> ReadSoundFont(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);
  std::string header;
  if (fileSize < 12 || !ReadAt(fd, 0, 12, header) || header.compare(0, 4, "RIFF") != 0 ||
      header.compare(8, 4, "sfbk") != 0) {
    return std::nullopt;
  }
  // The RIFF length leaves out the first 8 bytes. Taking the smaller of the two ends ignores bytes
  // after the RIFF chunk and keeps a truncated file from being read past its end.
  const std::uint64_t end = std::min<std::uint64_t>(fileSize, 8 + std::uint64_t{Little(header, 4, 4)});
  SoundFont font;
  bool haveInfo = false;
  bool haveSamples = false;
  bool havePresets = false;
  for (std::uint64_t at = 12; at + 12 <= end;) {
    std::string chunk;
    if (!ReadAt(fd, at, 12, chunk)) return std::nullopt;
    const std::uint32_t size = Little(chunk, 4, 4);
    // The size counts what follows the 8-byte header, including the 4-byte list type, so a smaller
    // one than 4 cannot be a list.
    if (size < 4 || size > end - at - 8) return std::nullopt;
    const std::string type = chunk.substr(8, 4);
    if (chunk.compare(0, 4, "LIST") == 0 && type == "INFO") {
      if (!ReadAt(fd, at, 8 + size, font.info)) return std::nullopt;
      // The chunk is later written out as it is, so its pad byte has to come along for the next
      // chunk to start at an even offset.
      if (size & 1) font.info += '\0';
      // Skips the 8-byte header and the 4-byte type INFO.
      const auto parts = Chunks(font.info, 12, font.info.size());
      if (!parts) return std::nullopt;
      for (const Chunk& part : *parts) {
        // Version 2: samples of 16-bit words (version 3 holds compressed ones).
        if (part.id == "ifil" && part.size >= 4 && Little(font.info, part.at, 2) == 2) haveInfo = true;
      }
    } else if (chunk.compare(0, 4, "LIST") == 0 && type == "sdta") {
      // Walks the sub-chunks by file offset and reads only their headers. The samples, by far the
      // largest part, stay on disk.
      for (std::uint64_t sub = at + 12; sub + 8 <= at + 8 + size;) {
        std::string subHeader;
        if (!ReadAt(fd, sub, 8, subHeader)) return std::nullopt;
        const std::uint32_t subSize = Little(subHeader, 4, 4);
        if (subSize > at + 8 + size - sub - 8) return std::nullopt;
        if (subHeader.compare(0, 4, "smpl") == 0) {
          font.samplesAt = sub + 8;
          font.sampleWords = subSize / 2;
          haveSamples = true;
        } else if (subHeader.compare(0, 4, "sm24") == 0) {
          return std::nullopt;  // 24-bit samples: not cut down here
        }
        sub += 8 + subSize + (subSize & 1);
      }
    } else if (chunk.compare(0, 4, "LIST") == 0 && type == "pdta") {
      std::string data;
      if (!ReadAt(fd, at, 8 + size, data)) return std::nullopt;
      const auto parts = Chunks(data, 12, data.size());
      if (!parts || parts->size() != 9) return std::nullopt;
      for (int i = 0; i < 9; ++i) {
        const Chunk& part = (*parts)[i];
        // Whole records only, and at least one per list. That one is the terminal record, so
        // `Count() - 1` elsewhere cannot wrap below zero.
        if (part.id != kListNames[i] || part.size % kRecordSizes[i] != 0 ||
            part.size < kRecordSizes[i]) {
          return std::nullopt;
        }
        font.lists[i].bytes = data.substr(part.at, part.size);
        font.lists[i].size = kRecordSizes[i];
      }
      havePresets = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!haveInfo || !haveSamples || !havePresets) return std::nullopt;
  return font;
}

// The bag index of a phdr or inst record.
std::uint32_t BagOf(const SoundFont& font, List list, std::size_t record) {
  // Both records start with a 20-byte name. In a phdr record the program and the bank come next,
  // at 20 and 22, which puts the bag index at 24.
  return font.lists[list].Field(record, list == kPhdr ? 24 : 20, 2);
}

// Copies the zones of the preset or instrument records `kept` of `list` in
// their order, with the generator `reference` of each zone renumbered by
// `renumber`; false on an index out of range.
bool CopyZones(const SoundFont& font, List list, const std::vector<std::size_t>& kept,
               std::uint16_t reference, const std::map<std::uint32_t, std::uint32_t>& renumber,
               Records out[4]) {
  const List bags = static_cast<List>(list + 1);
  const List mods = static_cast<List>(list + 2);
  const List gens = static_cast<List>(list + 3);
  const std::size_t headerCount = font.lists[list].Count();
  for (int i = 0; i < 4; ++i) out[i].size = font.lists[list + i].size;
  for (std::size_t record : kept) {
    std::string header = font.lists[list].Record(record);
    // A header stores only where its zones start, so the index is the number of bags written so
    // far, taken before its own are added.
    PutLittle(header, list == kPhdr ? 24 : 20, static_cast<std::uint32_t>(out[1].Count()), 2);
    out[0].bytes += header;
    const std::uint32_t firstBag = BagOf(font, list, record);
    const std::uint32_t lastBag = BagOf(font, list, record + 1);
    // A record's zones end where the next record's begin, so the terminal record cannot be copied
    // as a kept one. `lastBag` itself must exist too, because the loop reads `bag + 1`.
    if (record + 1 >= headerCount || firstBag > lastBag || lastBag >= font.lists[bags].Count()) {
      return false;
    }
    for (std::uint32_t bag = firstBag; bag < lastBag; ++bag) {
      const std::uint32_t firstGen = font.lists[bags].Field(bag, 0, 2);
      const std::uint32_t lastGen = font.lists[bags].Field(bag + 1, 0, 2);
      const std::uint32_t firstMod = font.lists[bags].Field(bag, 2, 2);
      const std::uint32_t lastMod = font.lists[bags].Field(bag + 1, 2, 2);
      if (firstGen > lastGen || lastGen >= font.lists[gens].Count() || firstMod > lastMod ||
          lastMod >= font.lists[mods].Count()) {
        return false;
      }
      // A bag holds its first generator and then its first modulator, in that order. Both counts
      // are taken before the zone's own records are appended.
      out[1].bytes += LittleBytes(static_cast<std::uint32_t>(out[3].Count()), 2) +
                      LittleBytes(static_cast<std::uint32_t>(out[2].Count()), 2);
      for (std::uint32_t mod = firstMod; mod < lastMod; ++mod) out[2].bytes += font.lists[mods].Record(mod);
      for (std::uint32_t gen = firstGen; gen < lastGen; ++gen) {
        std::string generator = font.lists[gens].Record(gen);
        if (Little(generator, 0, 2) == reference) {
          const auto found = renumber.find(Little(generator, 2, 2));
          // A reference with no new number would point at an unrelated record in the new file, so
          // the whole copy is given up.
          if (found == renumber.end()) return false;
          PutLittle(generator, 2, found->second, 2);
        }
        out[3].bytes += generator;
      }
    }
  }
  // The terminal records, as the font has them, pointing past the last zone.
  std::string last = font.lists[list].Record(headerCount - 1);
  PutLittle(last, list == kPhdr ? 24 : 20, static_cast<std::uint32_t>(out[1].Count()), 2);
  out[0].bytes += last;
  out[1].bytes += LittleBytes(static_cast<std::uint32_t>(out[3].Count()), 2) +
                  LittleBytes(static_cast<std::uint32_t>(out[2].Count()), 2);
  out[2].bytes += font.lists[mods].Record(font.lists[mods].Count() - 1);
  out[3].bytes += font.lists[gens].Record(font.lists[gens].Count() - 1);
  return true;
}

// The records `referenced` by generator `reference` in the zones of
// `records` of `list`, in the font's order; empty on an index out of range.
std::optional<std::vector<std::size_t>> Referenced(const SoundFont& font, List list,
                                                   const std::vector<std::size_t>& records,
                                                   std::uint16_t reference, std::size_t limit) {
  const Records& bags = font.lists[list + 1];
  const Records& gens = font.lists[list + 3];
  // The set drops repeats and sorts by index, which keeps the font's order and gives each record
  // one place however many zones use it.
  std::set<std::size_t> found;
  for (std::size_t record : records) {
    if (record + 1 >= font.lists[list].Count()) return std::nullopt;
    const std::uint32_t lastBag = BagOf(font, list, record + 1);
    if (lastBag >= bags.Count()) return std::nullopt;
    for (std::uint32_t bag = BagOf(font, list, record); bag < lastBag; ++bag) {
      const std::uint32_t lastGen = bags.Field(bag + 1, 0, 2);
      if (lastGen >= gens.Count()) return std::nullopt;
      for (std::uint32_t gen = bags.Field(bag, 0, 2); gen < lastGen; ++gen) {
        if (gens.Field(gen, 0, 2) != reference) continue;
        const std::uint32_t index = gens.Field(gen, 2, 2);
        // The callers pass the count without the terminal record, so a reference to that record is
        // refused as well.
        if (index >= limit) return std::nullopt;
        found.insert(index);
      }
    }
  }
  return std::vector<std::size_t>(found.begin(), found.end());
}

// Everything is worked out and checked before the first write, so a font refused for its structure
// leaves `out` untouched. A read or write error later on can leave it partly written.
bool WriteSubset(int fd, const SoundFont& font, const std::set<PresetNumber>& wanted, int out) {
  const Records& phdr = font.lists[kPhdr];
  const std::size_t presetCount = phdr.Count() - 1;  // the last one ends the list
  auto has = [&](PresetNumber preset) {
    for (std::size_t i = 0; i < presetCount; ++i) {
      if (static_cast<int>(phdr.Field(i, 22, 2)) == preset.bank &&
          static_cast<int>(phdr.Field(i, 20, 2)) == preset.program) {
        return true;
      }
    }
    return false;
  };
  // What FluidSynth selects for each wanted preset.
  std::set<PresetNumber> selected;
  for (const PresetNumber& preset : wanted) {
    // Tried in order, and the first one present is taken. Bank 8 program 5 falls back to bank 0
    // program 5, then to bank 0 program 0. A drum kit 25 falls back to kit 0. When none exists,
    // the wanted preset adds nothing.
    const std::vector<PresetNumber> choices =
        preset.bank == kDrumBank
            ? std::vector<PresetNumber>{preset, {kDrumBank, 0}}
            : std::vector<PresetNumber>{preset, {0, preset.program}, {0, 0}};
    for (const PresetNumber& choice : choices) {
      if (has(choice)) {
        selected.insert(choice);
        break;
      }
    }
  }
  std::vector<std::size_t> presets;
  for (std::size_t i = 0; i < presetCount; ++i) {
    const PresetNumber number{static_cast<int>(phdr.Field(i, 22, 2)), static_cast<int>(phdr.Field(i, 20, 2))};
    // Goes through the font's own list, so presets keep their order, one chosen for several wanted
    // numbers is copied once, and records that share a number are all kept.
    if (selected.count(number) != 0) presets.push_back(i);
  }
  const auto instruments = Referenced(font, kPhdr, presets, kInstrumentGenerator,
                                      font.lists[kInst].Count() - 1);
  if (!instruments) return false;
  const auto samples = Referenced(font, kInst, *instruments, kSampleGenerator,
                                  font.lists[kShdr].Count() - 1);
  if (!samples) return false;

  // The new number is the position in the kept list: if instruments 3, 7 and 12 are kept, they
  // become 0, 1 and 2.
  std::map<std::uint32_t, std::uint32_t> newInstrument;
  for (std::size_t i = 0; i < instruments->size(); ++i) {
    newInstrument[static_cast<std::uint32_t>((*instruments)[i])] = static_cast<std::uint32_t>(i);
  }
  std::map<std::uint32_t, std::uint32_t> newSample;
  for (std::size_t i = 0; i < samples->size(); ++i) {
    newSample[static_cast<std::uint32_t>((*samples)[i])] = static_cast<std::uint32_t>(i);
  }
  // The first call fills the lists from phdr to pgen, the second those from inst to igen. shdr is
  // built below.
  Records lists[9];
  if (!CopyZones(font, kPhdr, presets, kInstrumentGenerator, newInstrument, lists) ||
      !CopyZones(font, kInst, *instruments, kSampleGenerator, newSample, lists + 4)) {
    return false;
  }

  // Each sample with the words it can reach, at its new place.
  struct Range {
    std::uint32_t from, to;
  };
  std::vector<Range> ranges;
  // Words laid out so far, which is also where the next sample begins in the new file.
  std::uint32_t words = 0;
  const Records& shdr = font.lists[kShdr];
  for (std::size_t sample : *samples) {
    std::string header = shdr.Record(sample);
    const std::uint32_t start = Little(header, 20, 4);
    const std::uint32_t end = Little(header, 24, 4);
    const std::uint32_t loopStart = Little(header, 28, 4);
    const std::uint32_t loopEnd = Little(header, 32, 4);
    if ((Little(header, 44, 2) & kRomSample) != 0) return false;
    // Loop points may lie outside the sample's start and end, so the range copied spans both
    // pairs.
    const std::uint32_t from = std::min(start, loopStart);
    const std::uint32_t last = std::max(end, loopEnd);
    if (last > font.sampleWords) return false;
    // The extra words stop at the end of the sample data: with a last word of 1000 and 1020 words
    // in the font, the range ends at 1020 and not at 1046.
    const auto to = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(std::uint64_t{last} + kSamplePad, font.sampleWords));
    // With 1000 words laid out and a range from 5000, this is -4000 modulo 2^32, and adding it to
    // a start of 5000 gives 1000.
    const std::uint32_t moved = words - from;  // wraps, as the field does
    PutLittle(header, 20, start + moved, 4);
    PutLittle(header, 24, end + moved, 4);
    PutLittle(header, 28, loopStart + moved, 4);
    PutLittle(header, 32, loopEnd + moved, 4);
    const auto link = newSample.find(Little(header, 42, 2));
    // The link names another sample by index. When that sample is not kept, its old index would
    // name a wrong one, so it becomes 0.
    PutLittle(header, 42, link == newSample.end() ? 0 : link->second, 2);
    lists[kShdr].bytes += header;
    ranges.push_back({from, to});
    // Keeps the total, final padding included, within 0x7FFFFFFF words, so that its size in bytes
    // still fits the chunk's 32-bit length.
    if (std::uint64_t{words} + (to - from) + kSamplePad > 0x7FFFFFFF) return false;
    words += to - from;
  }
  lists[kShdr].bytes += shdr.Record(shdr.Count() - 1);
  lists[kShdr].size = shdr.size;
  words += kSamplePad;  // zeros after the last sample

  std::string presetData = "pdta";
  for (int i = 0; i < 9; ++i) {
    // No pad bytes are needed between these chunks, since every record size is even.
    presetData += std::string(kListNames[i], 4) +
                  LittleBytes(static_cast<std::uint32_t>(lists[i].bytes.size()), 4) + lists[i].bytes;
  }
  const std::uint64_t sampleBytes = std::uint64_t{words} * 2;
  // Adds up what follows the RIFF length: the form type, INFO, the header and type of the sdta
  // list, the smpl header, the samples, then the header of the pdta list and its contents. It must
  // match what is written below byte for byte.
  const std::uint64_t riffSize = 4 + font.info.size() + 8 + 4 + 8 + sampleBytes + 8 + presetData.size();
  if (riffSize > 0xFFFFFFFF) return false;
  std::string head = "RIFF" + LittleBytes(static_cast<std::uint32_t>(riffSize), 4) + "sfbk" +
                     font.info + "LIST" +
                     LittleBytes(static_cast<std::uint32_t>(4 + 8 + sampleBytes), 4) + "sdta" +
                     "smpl" + LittleBytes(static_cast<std::uint32_t>(sampleBytes), 4);
  if (!WriteAll(out, head.data(), head.size())) return false;
  std::string piece;
  // Copies 64 KB at a time, so memory use does not grow with the samples. A range of 70000 words
  // goes in pieces of 32768, 32768 and 4464.
  constexpr std::uint32_t kPieceWords = 32768;
  for (const Range& range : ranges) {
    for (std::uint32_t at = range.from; at < range.to; at += kPieceWords) {
      const std::uint32_t count = std::min(kPieceWords, range.to - at);
      if (!ReadAt(fd, font.samplesAt + std::uint64_t{at} * 2, std::size_t{count} * 2, piece) ||
          !WriteAll(out, piece.data(), piece.size())) {
        return false;
      }
    }
  }
  // These zero words are already counted in `words`, and so in the smpl length written in the
  // head.
  const std::string tail = std::string(kSamplePad * 2, '\0') + "LIST" +
                           LittleBytes(static_cast<std::uint32_t>(presetData.size()), 4) + presetData;
  return WriteAll(out, tail.data(), tail.size());
}

}  // namespace

// Closes only the descriptor it opened; `out` stays open and remains the caller's on success and
// on failure.
bool WriteSoundFontSubset(const std::string& font, const std::set<PresetNumber>& wanted, int out) {
  // Not waited on when something other than a file is in its place.
  const int fd = open(font.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const std::optional<SoundFont> parsed = ReadSoundFont(fd);
  const bool written = parsed && WriteSubset(fd, *parsed, wanted, out);
  close(fd);
  return written;
}

// Each early return leaves `path_` empty and `fd_` at -1, so the destructor has nothing to close.
PieceSoundFont::PieceSoundFont(const std::string& font, const std::string& midi) {
  if (font.empty()) return;
  const std::optional<std::set<PresetNumber>> presets = MidiPresets(midi);
  if (!presets) return;
  // A file in memory that no folder holds: nothing is written to disk, and
  // nothing is left behind however the game ends.
  const int out = memfd_create("orbalon-piece.sf2", MFD_CLOEXEC);
  if (out < 0) return;
  if (!WriteSoundFontSubset(font, *presets, out)) {
    close(out);
    return;
  }
  // Taken over only after the whole subset is written, so a partly written file never gets a path.
  fd_ = out;
  // Opening this name gives a new file position at the start, although `out` itself now stands at
  // the end of what was written.
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

PieceSoundFont::~PieceSoundFont() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace orbalon::media
