// The game's files as it reads them, each read once and kept with what was
// made of it (a picture, a wave, the bytes) until something is seen to
// change it: a use after a change gives what a fresh read would give.
// Changes are seen by inotify and the mount table, or where no watch can be
// set by the file's stamp, taken at each use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "media/asset_file.h"
#include "media/asset_path.h"

namespace orbalon::media {

struct AssetStoreOptions {
  bool watch = true;  // false: every use takes the stamp (as where no watch can be set)
  std::int64_t settleNanoseconds = kSettleNanoseconds;
  // Far more than the game's files; past either bound the least recently
  // used files go first. Bytes are counted as read from disk.
  std::size_t mostFiles = 2048;
  std::size_t mostBytes = std::size_t{256} << 20;
};

struct AssetKindBase {
  AssetKindBase() = default;
  AssetKindBase(const AssetKindBase&) = delete;  // a kind is its address
  AssetKindBase& operator=(const AssetKindBase&) = delete;
};

// One kind of thing made of asset files, told apart by the object's
// address: a sound device keeps its own kind, as its waves are decoded for
// it. `make` makes it of the file as just read (`file`, found at
// `resolved`); `previous` is what it made of the last read, or null, so
// that an equal result can be handed on as it was.
template <typename T>
struct AssetKind : AssetKindBase {
  using Make = std::shared_ptr<T> (*)(const std::string& resolved, AssetFile& file,
                                      const std::shared_ptr<T>& previous);
  explicit AssetKind(Make m) : make(m) {}
  Make make;
};

class AssetStore {
 public:
  explicit AssetStore(std::string programDir = ProgramDir(), AssetStoreOptions options = {});
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // What `kind` makes of the file at `path` (the program's folder followed
  // by a relative path such as "\data\title.bmp", found as ResolveAssetPath
  // finds it; any other path is translated whole) as a fresh read would
  // find it now. The file is read and made outside the store's lock: two
  // threads after one changed file may both read it, and the later result
  // is kept (both are what a fresh read gives, and nobody waits on a decode).
  template <typename T>
  std::shared_ptr<T> Get(const std::string& path, const AssetKind<T>& kind);

  // The bytes of the regular file at `path`; null when it cannot be read.
  std::shared_ptr<const std::string> Bytes(const std::string& path);

  // Lets go of everything made by `kind`.
  void Forget(const AssetKindBase& kind);

  // How many times a file was looked up and read, and how many are kept.
  std::size_t Reads() const;
  std::size_t Size() const;

 private:
  struct Made {
    explicit Made(const AssetKindBase& k) : kind(&k) {}
    virtual ~Made() = default;
    const AssetKindBase* kind;
  };
  template <typename T>
  struct MadeOf : Made {
    MadeOf(const AssetKindBase& k, std::shared_ptr<T> v) : Made(k), value(std::move(v)) {}
    std::shared_ptr<T> value;
  };
  // One read of a file: where it was found and how its changes are seen.
  struct Reading {
    std::string resolved;
    std::vector<int> watches;        // inotify watches it depends on
    bool watched = false;            // every change to it is reported
    std::optional<FileStamp> stamp;  // not watched: the file had settled before its read
    bool changed = false;            // a watch or the mount table has seen a change
    std::uint64_t losses = 0;        // the store's lost events when it began
  };
  struct Kept {
    std::unique_ptr<Reading> reading;
    std::unique_ptr<Made> made;
    std::size_t bytes = 0;
    std::list<std::string>::iterator recent;
  };
  // A Reading that depends on a watch, for the name looked for in that
  // folder without case, or for the watched folder or file itself (empty).
  struct Watcher {
    Reading* reading;
    std::string name;
  };

  // What `kind` made of `path` when it can still be used; else null, and
  // `previous` gets what `kind` made of the last read, if any.
  const Made* Current(const std::string& path, const AssetKindBase& kind, const Made** previous);
  // Looks `path` up and watches what the lookup depended on.
  std::unique_ptr<Reading> BeginRead(const std::string& path);
  void Keep(const std::string& path, std::unique_ptr<Reading> reading, std::size_t bytes,
            std::unique_ptr<Made> made);
  void Abandon(std::unique_ptr<Reading> reading);

  void TakeChanges();
  void TakeEvents();
  void TakeMountChanges();
  bool Watch(Reading& reading, const std::vector<std::filesystem::path>& searched);
  bool AddWatch(Reading& reading, const char* path, std::uint32_t mask, std::string name);
  void Unwatch(Reading& reading);
  void Drop(std::unordered_map<std::string, Kept>::iterator it,
            std::vector<std::unique_ptr<Made>>& dropped);

  const std::string programDir_;
  const AssetStoreOptions options_;
  mutable std::mutex mutex_;
  int inotify_ = -1;
  int mountTable_ = -1;  // /proc/self/mountinfo, which polls as changed when a mount comes or goes
  int changes_ = -1;     // epoll over the two: one call at each use while nothing changes
  std::vector<std::string> mounts_;  // the mount table's lines, sorted
  std::unordered_map<int, std::vector<Watcher>> watchers_;
  std::uint64_t losses_ = 0;  // counts the times changes may have gone unseen
  std::unordered_map<std::string, Kept> kept_;
  std::list<std::string> recent_;  // the kept paths, the last used first
  std::size_t bytes_ = 0;
  std::size_t reads_ = 0;
};

template <typename T>
std::shared_ptr<T> AssetStore::Get(const std::string& path, const AssetKind<T>& kind) {
  std::shared_ptr<T> previous;
  {
    std::lock_guard lock(mutex_);
    const Made* last = nullptr;
    if (const Made* made = Current(path, kind, &last))
      return dynamic_cast<const MadeOf<T>&>(*made).value;
    if (last) previous = dynamic_cast<const MadeOf<T>&>(*last).value;
  }
  std::unique_ptr<Reading> reading = BeginRead(path);
  try {
    AssetFile file = ReadAssetFile(reading->resolved);
    const std::size_t bytes = file.bytes.size();
    if (!reading->watched && file.outcome == AssetFile::Outcome::Read &&
        SettledBefore(file.stamp, file.openedAt, options_.settleNanoseconds))
      reading->stamp = file.stamp;
    auto made = std::make_unique<MadeOf<T>>(kind, kind.make(reading->resolved, file, previous));
    std::shared_ptr<T> value = made->value;
    Keep(path, std::move(reading), bytes, std::move(made));
    return value;
  } catch (...) {
    Abandon(std::move(reading));
    throw;
  }
}

// The one store of the program, for the program's own folder.
AssetStore& SharedAssets();

}  // namespace orbalon::media
