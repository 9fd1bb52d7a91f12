#include "media/asset_store.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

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

std::shared_ptr<const std::string> BytesOf(const std::string&, AssetFile& file,
                                           const std::shared_ptr<const std::string>&) {
  if (file.outcome != AssetFile::Outcome::Read) return nullptr;
  return std::make_shared<const std::string>(std::move(file.bytes));
}

const AssetKind<const std::string> kBytes{BytesOf};

// The lines of the mount table, sorted, so that two can be compared.
std::vector<std::string> MountLines(int table) {
  std::string text;
  char buffer[8192];
  ssize_t got;
  if (lseek(table, 0, SEEK_SET) != 0) return {};
  while ((got = read(table, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(got));
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The mount point of a line of /proc/self/mountinfo: its fifth field, where
// a blank, a tab, a newline or a backslash is written as \ and three octal digits.
std::string MountPoint(const std::string& line) {
  std::size_t at = 0;
  for (int field = 0; field < 4 && at != std::string::npos; ++field) {
    at = line.find(' ', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return "/";  // unreadable: the whole tree
  std::string point;
  for (; at < line.size() && line[at] != ' '; ++at) {
    if (line[at] == '\\' && at + 3 < line.size()) {
      point += static_cast<char>((line[at + 1] - '0') * 64 + (line[at + 2] - '0') * 8 +
                                 (line[at + 3] - '0'));
      at += 3;
    } else {
      point += line[at];
    }
  }
  return point;
}

bool Under(const std::string& path, const std::string& mountPoint) {
  if (mountPoint == "/") return true;
  return path.starts_with(mountPoint) &&
         (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

AssetStore::AssetStore(std::string programDir, AssetStoreOptions options)
    : programDir_(std::move(programDir)), options_(options) {
  changes_ = epoll_create1(EPOLL_CLOEXEC);
  if (changes_ < 0) return;  // every use takes the stamp, which a mount over a file changes too
  if (options_.watch) inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  mountTable_ = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (mountTable_ >= 0) mounts_ = MountLines(mountTable_);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = inotify_;
  if (inotify_ >= 0) epoll_ctl(changes_, EPOLL_CTL_ADD, inotify_, &event);
  event.events = EPOLLPRI;
  event.data.fd = mountTable_;
  if (mountTable_ >= 0) epoll_ctl(changes_, EPOLL_CTL_ADD, mountTable_, &event);
}

AssetStore::~AssetStore() {
  for (int fd : {changes_, inotify_, mountTable_}) {
    if (fd >= 0) close(fd);
  }
}

void AssetStore::TakeChanges() {
  if (changes_ < 0) return;
  epoll_event events[2];
  const int ready = epoll_wait(changes_, events, 2, 0);
  for (int i = 0; i < ready; ++i) {
    if (events[i].data.fd == inotify_) TakeEvents();
    if (events[i].data.fd == mountTable_) TakeMountChanges();
  }
}

// Marks what the watches have seen change since the last use.
void AssetStore::TakeEvents() {
  alignas(inotify_event) char buffer[4096];
  ssize_t got;
  while ((got = read(inotify_, buffer, sizeof buffer)) > 0) {
    for (char* at = buffer; at < buffer + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + event->len;
      if (event->mask & IN_Q_OVERFLOW) {  // events lost: anything may have changed
        ++losses_;
        for (auto& [path, kept] : kept_) kept.reading->changed = true;
        continue;
      }
      const auto watchers = watchers_.find(event->wd);
      if (watchers == watchers_.end()) continue;
      // No name: the folder or file itself, or its watch lost.
      const std::string name = event->len == 0 ? std::string() : AsciiLower(event->name);
      for (Watcher& watcher : watchers->second) {
        if (event->len == 0 || watcher.name == name) watcher.reading->changed = true;
      }
      if (event->mask & IN_IGNORED) watchers_.erase(watchers);
    }
  }
}

// A mount that came or went changes what every path under it leads to.
void AssetStore::TakeMountChanges() {
  std::vector<std::string> now = MountLines(mountTable_);
  std::vector<std::string> changed;
  std::set_symmetric_difference(mounts_.begin(), mounts_.end(), now.begin(), now.end(),
                                std::back_inserter(changed));
  mounts_ = std::move(now);
  if (changed.empty()) return;
  ++losses_;  // reads under way may have looked their file up before it
  std::vector<std::string> points;
  for (const std::string& line : changed) points.push_back(MountPoint(line));
  for (auto& [path, kept] : kept_) {
    // The mount table names real paths; the path as resolved may lead through links.
    std::error_code error;
    const std::string real = fs::weakly_canonical(kept.reading->resolved, error).string();
    for (const std::string& point : points) {
      if (Under(kept.reading->resolved, point) || (!error && Under(real, point)))
        kept.reading->changed = true;
    }
  }
}

bool AssetStore::AddWatch(Reading& reading, const char* path, std::uint32_t mask,
                          std::string name) {
  const int wd = inotify_add_watch(inotify_, path, mask);
  if (wd < 0) return false;
  reading.watches.push_back(wd);
  watchers_[wd].push_back({&reading, std::move(name)});
  return true;
}

// Watches what `reading`, found with the case-blind lookups `searched`,
// depends on: every folder on the way and the file itself, and the names
// looked for in their folders. False where a watch cannot be set, or would
// not see every change (a link on the way: what it leads to can change
// unseen).
bool AssetStore::Watch(Reading& reading, const std::vector<fs::path>& searched) {
  if (inotify_ < 0) return false;
  for (const fs::path& name : searched) {
    const std::string folded = AsciiLower(name.filename().string());
    if (!AddWatch(reading, name.parent_path().c_str(), kNames, folded)) return false;
  }
  const fs::path resolved = reading.resolved;
  fs::path at = resolved.has_root_path() ? resolved.root_path() : fs::path(".");
  if (!AddWatch(reading, at.c_str(), kMoved, {})) return false;
  const fs::path way = resolved.relative_path();
  for (auto part = way.begin(); part != way.end(); ++part) {
    at /= *part;
    struct stat s {};
    // Not there: the lookup of its name was the last one searched.
    if (lstat(at.c_str(), &s) != 0) return !searched.empty() && searched.back() == at;
    const bool file = std::next(part) == way.end();
    if (S_ISLNK(s.st_mode) || !AddWatch(reading, at.c_str(), file ? kChanged : kMoved, {}))
      return false;
  }
  return true;
}

// Takes the watches of a reading that is no longer kept, and those no
// other reading needs.
void AssetStore::Unwatch(Reading& reading) {
  for (int wd : reading.watches) {
    const auto watchers = watchers_.find(wd);
    if (watchers == watchers_.end()) continue;
    std::erase_if(watchers->second, [&](const Watcher& w) { return w.reading == &reading; });
    if (watchers->second.empty()) {
      inotify_rm_watch(inotify_, wd);
      watchers_.erase(watchers);
    }
  }
  reading.watches.clear();
}

const AssetStore::Made* AssetStore::Current(const std::string& path, const AssetKindBase& kind,
                                            const Made** previous) {
  TakeChanges();
  const auto it = kept_.find(path);
  if (it == kept_.end() || it->second.made->kind != &kind) return nullptr;
  const Reading& reading = *it->second.reading;
  const bool unchanged =
      !reading.changed &&
      (reading.watched || (reading.stamp && StampOf(reading.resolved) == reading.stamp));
  if (!unchanged) {
    *previous = it->second.made.get();
    return nullptr;
  }
  recent_.splice(recent_.begin(), recent_, it->second.recent);
  return it->second.made.get();
}

std::unique_ptr<AssetStore::Reading> AssetStore::BeginRead(const std::string& path) {
  auto reading = std::make_unique<Reading>();
  std::vector<fs::path> searched;
  const fs::path resolved = ResolveAssetPath(path, programDir_, &searched);
  reading->resolved = resolved.string();
  bool watched = false;
  {
    std::lock_guard lock(mutex_);
    ++reads_;
    reading->losses = losses_;
    watched = Watch(*reading, searched);
  }
  // Watched before it is read: what changes from here on shows. What
  // changed while the watches were set shows in a second lookup.
  reading->watched = watched && ResolveAssetPath(path, programDir_) == resolved;
  return reading;
}

void AssetStore::Drop(std::unordered_map<std::string, Kept>::iterator it,
                      std::vector<std::unique_ptr<Made>>& dropped) {
  Unwatch(*it->second.reading);
  bytes_ -= it->second.bytes;
  recent_.erase(it->second.recent);
  dropped.push_back(std::move(it->second.made));
  kept_.erase(it);
}

void AssetStore::Keep(const std::string& path, std::unique_ptr<Reading> reading,
                      std::size_t bytes, std::unique_ptr<Made> made) {
  // Let go of after the lock: freeing a wave may wait for the audio thread.
  std::vector<std::unique_ptr<Made>> dropped;
  std::lock_guard lock(mutex_);
  TakeChanges();
  if (reading->losses != losses_) reading->changed = true;
  if (const auto it = kept_.find(path); it != kept_.end()) Drop(it, dropped);
  while (!kept_.empty() &&
         (kept_.size() >= options_.mostFiles || bytes_ + bytes > options_.mostBytes)) {
    Drop(kept_.find(recent_.back()), dropped);
  }
  recent_.push_front(path);
  bytes_ += bytes;
  kept_.emplace(path, Kept{std::move(reading), std::move(made), bytes, recent_.begin()});
}

void AssetStore::Abandon(std::unique_ptr<Reading> reading) {
  if (!reading) return;
  std::lock_guard lock(mutex_);
  Unwatch(*reading);
}

std::shared_ptr<const std::string> AssetStore::Bytes(const std::string& path) {
  return Get(path, kBytes);
}

void AssetStore::Forget(const AssetKindBase& kind) {
  std::vector<std::unique_ptr<Made>> dropped;
  std::lock_guard lock(mutex_);
  for (auto it = kept_.begin(); it != kept_.end();) {
    const auto next = std::next(it);
    if (it->second.made->kind == &kind) Drop(it, dropped);
    it = next;
  }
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
