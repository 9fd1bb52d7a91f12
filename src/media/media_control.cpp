#include "media/media_control.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <optional>

#include "media/ascii_case.h"
#include "media/asset_store.h"
#include "media/midi_file.h"
#include "media/sound_system.h"
#include "media/soundfont_subset.h"
#include "media/synth_threads.h"

namespace orbalon::media {

namespace {

constexpr std::size_t kReplyBufferBlanks = 255;
constexpr std::size_t kReplyBufferLength = 254;  // one less than the blanks

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

bool IsOneWord(const std::string& text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), IsBlank);
}

// A MIDI piece open under an alias.
struct Piece {
  // The file as it was when it was opened. The music is loaded from these
  // bytes, which outlive it, also each time it is played again.
  std::shared_ptr<const std::string> bytes;
  Mix_Music* music = nullptr;
  std::unique_ptr<PieceSoundFont> font;  // the music's own soundfont, if any
  bool played = false;  // the music has been started since it was loaded
};

// The mixer's music for a standard MIDI file held in memory, with the
// soundfont the mixer is given now; null when it cannot be loaded.
Mix_Music* MusicOf(const std::string& bytes) {
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (source == nullptr) return nullptr;
  return Mix_LoadMUSType_RW(source, MUS_MID, 1);
}

// Loads a standard MIDI file held in memory for the mixer; null when it
// cannot. The soundfont's samples are read on this thread alone. The mixer
// gives each piece a synthesizer of its own and loads the soundfont into it
// as it loads the piece; it is given the soundfont `soundFont` (the one the
// sound system set up for the mixer, empty for none) cut down to what the
// piece plays, when that can be had, and then `soundFont` again. `font`
// gets the cut-down soundfont, to be kept as long as the music.
Mix_Music* LoadMidi(const std::string& bytes, const std::string& soundFont,
                    std::unique_ptr<PieceSoundFont>& font) {
  font.reset();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
  KeepOpenMpToTheCallingThread();
  auto pieceFont = std::make_unique<PieceSoundFont>(soundFont, bytes);
  if (pieceFont->Path().empty()) return MusicOf(bytes);
  Mix_SetSoundFonts(pieceFont->Path().c_str());
  Mix_Music* music = MusicOf(bytes);
  Mix_SetSoundFonts(soundFont.c_str());
  // Whatever kept the piece from its own soundfont, the full one is tried.
  if (music == nullptr) return MusicOf(bytes);
  font = std::move(pieceFont);
  return music;
}

}  // namespace

struct MediaControl::Impl {
  explicit Impl(SoundSystem& system) : sound(system) {}

  SoundSystem& sound;
  std::map<std::string, Piece> open;  // by alias in lower case
  std::string sounding;  // the alias whose piece holds the mixer's music

  int Open(const std::string& arguments);
  int Play(const std::string& alias);
  int Stop(const std::string& alias);
  int Close(const std::string& alias);
  int Status(const std::string& arguments, std::string& reply);
  void Silence(const std::string& alias);
};

int MediaControl::Impl::Open(const std::string& arguments) {
  const std::string lower = AsciiLower(arguments);
  const std::size_t split = lower.rfind(" alias ");
  if (split == std::string::npos) return kMciBadArguments;
  const std::string path = arguments.substr(0, split);
  const std::string alias = AsciiLower(Trim(arguments.substr(split + 7)));
  if (path.empty() || !IsOneWord(alias)) return kMciBadArguments;
  if (open.count(alias) != 0) return kMciAliasInUse;
  if (!sound.HasDevice()) return kMciNoDevice;

  // Read whole, and only when it is a regular file: a named pipe in its
  // place must not hold the game.
  Piece piece;
  piece.bytes = sound.Assets().Bytes(path);
  if (piece.bytes == nullptr || !IsStandardMidi(*piece.bytes)) return kMciCannotOpenFile;
  piece.music = LoadMidi(*piece.bytes, sound.SoundFont(), piece.font);
  if (piece.music == nullptr) return kMciNoDevice;  // no soundfont or synthesizer
  open.emplace(alias, std::move(piece));
  return kMciOk;
}

void MediaControl::Impl::Silence(const std::string& alias) {
  if (!sounding.empty() && sounding == alias) {
    Mix_HaltMusic();
    sounding.clear();
  }
}

int MediaControl::Impl::Play(const std::string& alias) {
  auto it = open.find(alias);
  if (it == open.end()) return kMciNotOpen;
  Piece& piece = it->second;
  // The MIDI player neither rewinds nor seeks: a piece that has been
  // started before is loaded afresh to play from its beginning.
  Mix_Music* fresh = piece.music;
  std::unique_ptr<PieceSoundFont> freshFont;
  if (piece.played) {
    fresh = LoadMidi(*piece.bytes, sound.SoundFont(), freshFont);
    if (fresh == nullptr) return kMciCannotPlay;
  }
  // The mixer sounds one piece at a time.
  if (!sounding.empty()) Mix_HaltMusic();
  sounding.clear();
  if (fresh != piece.music) {
    Mix_FreeMusic(piece.music);
    piece.music = fresh;
    piece.font = std::move(freshFont);
  }
  piece.played = true;
  if (Mix_PlayMusic(piece.music, 1) != 0) return kMciCannotPlay;
  sounding = alias;
  return kMciOk;
}

int MediaControl::Impl::Stop(const std::string& alias) {
  if (open.count(alias) == 0) return kMciNotOpen;
  Silence(alias);
  return kMciOk;
}

int MediaControl::Impl::Close(const std::string& alias) {
  auto it = open.find(alias);
  if (it == open.end()) return kMciNotOpen;
  Silence(alias);
  Mix_FreeMusic(it->second.music);
  open.erase(it);
  return kMciOk;
}

int MediaControl::Impl::Status(const std::string& arguments,
                               std::string& reply) {
  const std::size_t blank = arguments.find_first_of(" \t");
  if (blank == std::string::npos) return kMciBadArguments;
  const std::string alias = AsciiLower(arguments.substr(0, blank));
  if (AsciiLower(Trim(arguments.substr(blank))) != "mode") return kMciBadArguments;
  if (open.count(alias) == 0) return kMciNotOpen;
  reply = (sounding == alias && Mix_PlayingMusic()) ? "playing" : "stopped";
  return kMciOk;
}

MediaControl::MediaControl(SoundSystem& sound)
    : impl_(std::make_unique<Impl>(sound)) {}

MediaControl::~MediaControl() {
  if (!impl_->sounding.empty()) Mix_HaltMusic();
  for (auto& [alias, piece] : impl_->open) Mix_FreeMusic(piece.music);
}

int MediaControl::Send(const std::string& command, std::string& reply) {
  reply.clear();
  const std::string text = Trim(command);
  const std::size_t blank = text.find_first_of(" \t");
  const std::string verb = AsciiLower(text.substr(0, blank));
  // Everything after the command word and the one blank that follows it.
  const std::string arguments =
      blank == std::string::npos ? std::string() : text.substr(blank + 1);

  if (verb == "open") return impl_->Open(arguments);
  if (verb == "status") return impl_->Status(Trim(arguments), reply);
  if (verb != "play" && verb != "stop" && verb != "close") {
    return kMciUnknownCommand;
  }
  const std::string alias = AsciiLower(Trim(arguments));
  if (!IsOneWord(alias)) return kMciBadArguments;
  if (verb == "play") return impl_->Play(alias);
  if (verb == "stop") return impl_->Stop(alias);
  return impl_->Close(alias);
}

std::string MediaControl::SendMci(const std::string& command) {
  std::string buffer(kReplyBufferBlanks, ' ');
  std::string reply;
  Send(command, reply);
  // The reply and its terminator must fit the buffer length given.
  const std::size_t room = kReplyBufferLength - 1;
  buffer.replace(0, std::min(reply.size(), room), reply, 0, room);
  return Trim(buffer);
}

void MediaControl::ExecuteMci(const std::string& command) {
  std::string reply;
  Send(command, reply);
}

}  // namespace orbalon::media
