// The game's files as it reads them: pictures, waves and music, each read
// once and kept with what was made of it (a decoded picture, a decoded
// sound, the bytes themselves) for as long as the file is unchanged.
//
// A file counts as unchanged while nothing has been seen to change it
// since it was read. The file and the folders on its way are watched
// (inotify): a write, a cut, a change of mode, a name moved or removed,
// another case of a name looked for without case, is reported by the
// kernel before the call that made it returns, so it shows at the very
// next use, also in the same millisecond. Where a watch cannot be set (no
// inotify, no watches left, a link on the way), the file's stamp is taken
// at each use instead, and trusted only when the file had kept still for a
// while before it was read (a change within one tick of the file system's
// clock leaves the stamp as it was); a file found that way keeps its place
// while it is there, even when another case of its name appears beside
// it. Either way a file changed, cut, replaced or removed gives at its
// next use what a fresh read from disk would give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "media/asset_file.h"
#include "media/asset_path.h"

namespace orbalon::media {

struct AssetStoreOptions {
  bool watch = true;  // false: every use takes the stamp (as where no watch can be set)
  std::int64_t settleNanoseconds = kSettleNanoseconds;
  // Far more than the game's files; past either bound everything but the
  // file just read is forgotten. Bytes are counted as read from disk.
  std::size_t mostFiles = 2048;
  std::size_t mostBytes = std::size_t{256} << 20;
};

class AssetStore {
 public:
  explicit AssetStore(std::string programDir = ProgramDir(), AssetStoreOptions options = {});
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // Makes what is kept of a file from the file as just read (`file`, found
  // at `resolved`); `previous` is what it made of the last read, or null,
  // so that an equal result can be handed on as it was.
  using Make = std::shared_ptr<void> (*)(const std::string& resolved, AssetFile& file,
                                         const std::shared_ptr<void>& previous);

  // What `make` makes of the file at `path` (the program's folder followed
  // by a relative path such as "\data\title.bmp", found as ResolveAssetPath
  // finds it; any other path is translated whole) as a fresh read would
  // find it now. `kind` tells apart what is made for different users of
  // one file; null means `make` itself.
  std::shared_ptr<void> Get(const std::string& path, Make make, const void* kind = nullptr);
  template <typename T>
  std::shared_ptr<T> Get(const std::string& path, Make make, const void* kind = nullptr) {
    return std::static_pointer_cast<T>(Get(path, make, kind));
  }

  // The bytes of the regular file at `path`; null when it cannot be read.
  std::shared_ptr<const std::string> Bytes(const std::string& path);

  // Lets go of everything made for `kind`.
  void Forget(const void* kind);

  // How many times a file was looked up and read, and how many are kept.
  std::size_t Reads() const;
  std::size_t Size() const;

 private:
  struct Kept {
    const void* kind = nullptr;
    std::shared_ptr<void> made;
    std::string resolved;
    std::size_t bytes = 0;
    bool watched = false;
    std::uint64_t generation = 0;   // watched: the store's when it was read
    std::optional<FileStamp> stamp;  // not watched: the file had settled before its read
  };

  void TakeEvents();
  bool Watch(const std::filesystem::path& resolved,
             const std::vector<std::filesystem::path>& searched);
  bool Unchanged(const Kept& kept) const;

  const std::string programDir_;
  const AssetStoreOptions options_;
  mutable std::mutex mutex_;
  int inotify_ = -1;
  // The names that matter in each watched folder, without case.
  std::unordered_map<int, std::unordered_set<std::string>> names_;
  std::uint64_t generation_ = 0;  // counts the changes seen
  std::unordered_map<std::string, Kept> kept_;
  std::size_t bytes_ = 0;
  std::size_t reads_ = 0;
};

// The one store of the program, for the program's own folder.
AssetStore& SharedAssets();

}  // namespace orbalon::media
