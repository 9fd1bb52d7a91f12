#include "media/asset_store.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "media/ascii_case.h"

namespace orbalon::media {

namespace fs = std::filesystem;

namespace {

// A folder on the way moved or removed; for the file also a write, a cut,
// a change of mode or of its names. A folder's own watch reports nothing of
// what happens to the other files in it.
constexpr std::uint32_t kMoved = IN_MOVE_SELF | IN_DELETE_SELF | IN_MASK_ADD;
constexpr std::uint32_t kChanged = kMoved | IN_MODIFY | IN_ATTRIB;
// Names coming and going in a folder where a name was looked for without
// regard to case: another case of it may be what a fresh lookup finds.
constexpr std::uint32_t kNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MASK_ADD;

std::shared_ptr<void> BytesOf(const std::string&, AssetFile& file, const std::shared_ptr<void>&) {
  if (file.outcome != AssetFile::Outcome::Read) return nullptr;
  return std::make_shared<std::string>(std::move(file.bytes));
}

}  // namespace

AssetStore::AssetStore(std::string programDir, AssetStoreOptions options)
    : programDir_(std::move(programDir)), options_(options) {
  if (options_.watch) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

AssetStore::~AssetStore() {
  if (inotify_ >= 0) close(inotify_);
}

// Reads what the watches have seen since the last use: one read that finds
// nothing, while nothing changes.
void AssetStore::TakeEvents() {
  if (inotify_ < 0) return;
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = read(inotify_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      // No name: the folder itself, a lost watch or lost events.
      const auto names = names_.find(event->wd);
      if (event->len == 0 || names == names_.end() || names->second.count(AsciiLower(event->name)))
        ++generation_;
      if (event->mask & IN_IGNORED) names_.erase(event->wd);
    }
  }
}

// Watches what `resolved`, found with the case-blind lookups `searched`,
// depends on: every folder on the way and the file itself, and the names
// looked for in their folders. False where a watch cannot be set, or would
// not see every change (a link on the way: what it leads to can change
// unseen).
bool AssetStore::Watch(const fs::path& resolved, const std::vector<fs::path>& searched) {
  if (inotify_ < 0) return false;
  for (const fs::path& name : searched) {
    const int wd = inotify_add_watch(inotify_, name.parent_path().c_str(), kNames);
    if (wd < 0) return false;
    names_[wd].insert(AsciiLower(name.filename().string()));
  }
  fs::path at = resolved.has_root_path() ? resolved.root_path() : fs::path(".");
  if (inotify_add_watch(inotify_, at.c_str(), kMoved) < 0) return false;
  const fs::path way = resolved.relative_path();
  for (auto part = way.begin(); part != way.end(); ++part) {
    at /= *part;
    struct stat s {};
    // Not there: the lookup of its name was the last one searched.
    if (lstat(at.c_str(), &s) != 0) return !searched.empty() && searched.back() == at;
    const bool file = std::next(part) == way.end();
    if (S_ISLNK(s.st_mode) || inotify_add_watch(inotify_, at.c_str(), file ? kChanged : kMoved) < 0)
      return false;
  }
  return true;
}

bool AssetStore::Unchanged(const Kept& kept) const {
  if (kept.watched) return kept.generation == generation_;
  return kept.stamp && StampOf(kept.resolved) == kept.stamp;
}

std::shared_ptr<void> AssetStore::Get(const std::string& path, Make make, const void* kind) {
  if (kind == nullptr) kind = reinterpret_cast<const void*>(make);
  std::lock_guard lock(mutex_);
  TakeEvents();
  auto it = kept_.find(path);
  if (it != kept_.end() && it->second.kind == kind && Unchanged(it->second)) return it->second.made;

  ++reads_;
  Kept fresh;
  fresh.kind = kind;
  std::vector<fs::path> searched;
  const fs::path resolved = ResolveAssetPath(path, programDir_, &searched);
  // Watched before it is read: what changes from here on shows. What
  // changed while the watches were set shows in a second lookup.
  fresh.watched = Watch(resolved, searched) && ResolveAssetPath(path, programDir_) == resolved;
  fresh.generation = generation_;
  fresh.resolved = resolved.string();
  AssetFile file = ReadAssetFile(fresh.resolved);
  if (!fresh.watched && file.outcome == AssetFile::Outcome::Read &&
      SettledBefore(file.stamp, file.openedAt, options_.settleNanoseconds))
    fresh.stamp = file.stamp;
  fresh.bytes = file.bytes.size();
  const bool same = it != kept_.end() && it->second.kind == kind;
  fresh.made = make(fresh.resolved, file, same ? it->second.made : nullptr);

  if (it != kept_.end()) {
    bytes_ -= it->second.bytes;
    kept_.erase(it);
  }
  if (kept_.size() >= options_.mostFiles || bytes_ + fresh.bytes > options_.mostBytes) {
    kept_.clear();
    bytes_ = 0;
  }
  bytes_ += fresh.bytes;
  return kept_.emplace(path, std::move(fresh)).first->second.made;
}

std::shared_ptr<const std::string> AssetStore::Bytes(const std::string& path) {
  return Get<const std::string>(path, BytesOf);
}

void AssetStore::Forget(const void* kind) {
  std::lock_guard lock(mutex_);
  std::erase_if(kept_, [&](const auto& entry) {
    if (entry.second.kind != kind) return false;
    bytes_ -= entry.second.bytes;
    return true;
  });
}

std::size_t AssetStore::Reads() const {
  std::lock_guard lock(mutex_);
  return reads_;
}

std::size_t AssetStore::Size() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

AssetStore& SharedAssets() {
  static AssetStore assets;
  return assets;
}

}  // namespace orbalon::media
