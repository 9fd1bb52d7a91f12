#include "media/asset_path.h"

#include "media/ascii_case.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace orbalon::media {

namespace fs = std::filesystem;

std::string ProgramDir() {
  std::error_code error;
  fs::path program = fs::canonical("/proc/self/exe", error);
  if (error) {
    program = fs::read_symlink("/proc/self/exe", error);
  }
  if (error || program.empty()) {
    return ".";
  }
  std::string dir = program.parent_path().string();
  // The root directory without its separator is the empty text, so that
  // ProgramDir() + "\data\x" still names /data/x.
  while (!dir.empty() && dir.back() == '/') {
    dir.pop_back();
  }
  return dir;
}

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool Exists(const fs::path& path) {
  std::error_code error;
  // A dangling link still exists as written.
  return fs::symlink_status(path, error).type() != fs::file_type::not_found &&
         !error;
}

// The entry of `dir` whose name matches `name` without regard to case; when
// several do, the first in byte order, so the choice does not depend on the
// order in which the directory lists them. Empty when none does.
std::string FindIgnoringCase(const fs::path& dir, const std::string& name) {
  std::error_code error;
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, error);
  std::string best;
  for (; !error && it != fs::directory_iterator(); it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) {
      best = entry;
    }
  }
  return best;
}

std::vector<std::string> SplitComponents(const std::string& relative) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

fs::path ResolveAssetPath(const std::string& path, const std::string& programDir,
                          std::vector<fs::path>* searched) {
  std::string base;
  std::string relative = path;
  const bool insideProgramDir =
      path.compare(0, programDir.size(), programDir) == 0 &&
      (path.size() == programDir.size() || path[programDir.size()] == '\\' ||
       path[programDir.size()] == '/');
  if (insideProgramDir) {
    base = programDir;
    relative = path.substr(programDir.size());
    if (base.empty()) base = "/";
  } else if (!path.empty() && (path[0] == '\\' || path[0] == '/')) {
    base = "/";
  }

  fs::path result(base);
  bool searching = true;  // once a directory is missing, nothing below it exists
  for (const std::string& part : SplitComponents(relative)) {
    fs::path candidate = result / part;
    if (searching && part != "." && part != ".." && !Exists(candidate)) {
      if (searched) searched->push_back(candidate);
      std::string match = FindIgnoringCase(result, part);
      if (match.empty()) {
        searching = false;
      } else {
        candidate = result / match;
      }
    }
    result = candidate;
  }
  return result;
}

}  // namespace orbalon::media
