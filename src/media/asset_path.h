// Where the game's files are: the program's own directory, and the
// translation of the game's relative paths ("\data\title.bmp") into paths
// of this file system.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "media/asset_file.h"

namespace orbalon::media {

// The absolute directory of the running program file, symlinks resolved,
// without a trailing separator.
std::string ProgramDir();

// Translates a path formed as programDir followed by a relative path with
// backslashes into a path on this file system: the part after programDir
// has its backslashes turned into '/', and every component of it that does
// not exist as written is matched against its directory's entries without
// regard to the case of ASCII letters ("\Data\" and "\data\" reach the
// same folder; of several matches the first in byte order wins). What is
// not found stays as written. Nothing is cached. A path that does not start
// with programDir is translated whole.
std::filesystem::path ResolveAssetPath(const std::string& path,
                                       const std::string& programDir);
// The same with ProgramDir().
std::filesystem::path ResolveAssetPath(const std::string& path);

// ResolveAssetPath with its findings remembered: the case-blind lookup runs
// once for a path, and its result is used again for as long as something
// exists there. When it no longer does (the file or a folder on the way was
// removed or renamed), the path is looked up afresh. A path that was not
// found stays not found, without a lookup, while the folder in which the
// lookup ended has not changed since (its entries are the same). Unlike a
// fresh lookup, a path that is still found keeps its place when a folder
// spelt exactly as asked appears beside the one it found ("Data" beside
// "data"). Safe to use from several threads.
class AssetPathCache {
 public:
  // Far more paths than the game forms; past it, everything is forgotten.
  static constexpr std::size_t kMostPaths = 4096;

  // A folder changed less than `settleNanoseconds` before a lookup in it
  // may have changed again unseen (SettledBefore): what was not found in it
  // is then looked for again at the next call.
  explicit AssetPathCache(std::int64_t settleNanoseconds = kSettleNanoseconds)
      : settleNanoseconds_(settleNanoseconds) {}

  std::filesystem::path Resolve(const std::string& path, const std::string& programDir);

  // The same, for a caller that looks at the file next: when a path found
  // before is checked and is still there, its check is a StampOf (links
  // followed) and `stamp` gets what it saw, so that one look at the file
  // serves both. `stamp` is left empty otherwise (a fresh lookup, a path
  // not found, or one that is there only as a dangling link). The result
  // is always what Resolve gives.
  std::filesystem::path Resolve(const std::string& path, const std::string& programDir,
                                std::optional<FileStamp>& stamp);

  // How many times the case-blind lookup ran, and how many paths are kept.
  std::size_t Lookups() const;
  std::size_t Size() const;

 private:
  // With `stamp`, a found path is checked by StampOf and *stamp gets it.
  std::filesystem::path Resolve(const std::string& path, const std::string& programDir,
                                std::optional<FileStamp>* stamp);

  struct Finding {
    std::filesystem::path resolved;
    bool found = false;
    std::filesystem::path lastFolder;  // not found: where the lookup ended
    FileStamp lastFolderStamp;
  };

  const std::int64_t settleNanoseconds_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Finding> findings_;
  std::size_t lookups_ = 0;
};

// The one AssetPathCache of the program: pictures and waves alike.
AssetPathCache& SharedAssetPaths();

}  // namespace orbalon::media
