// orbalon_assetgen DATA-DIRECTORY [RENDITION-DIRECTORY]: makes every
// picture, sound and piece of music of the game in DATA-DIRECTORY, and the
// high-resolution renditions of the pictures in RENDITION-DIRECTORY (by
// default the sibling "<name>@2x" of DATA-DIRECTORY, "data@2x" beside
// "data"). Directories are created when missing. The output is the same
// bytes on every run. Exit status 0 when every file was written.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <QGuiApplication>

#include "asset_catalog.h"
#include "scene_effects.h"

namespace {

namespace fs = std::filesystem;

fs::path SiblingRenditionDir(fs::path data) {
  data = data.lexically_normal();
  if (data.filename().empty()) data = data.parent_path();
  return data.parent_path() / (data.filename().string() + "@2x");
}

bool MakeDirectory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), error.message().c_str());
  return !error;
}

struct Target {
  const orbalon::assets::AssetJob* job;
  const fs::path* dir;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s DATA-DIRECTORY [RENDITION-DIRECTORY]\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const fs::path out = argv[1];
  const fs::path renditionsOut = argc == 3 ? fs::path(argv[2]) : SiblingRenditionDir(out);
  if (!MakeDirectory(out) || !MakeDirectory(renditionsOut)) return 1;

  // Drawing needs no screen: the offscreen platform serves a build machine.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!orbalon::assets::RegisterFonts())
    std::fprintf(stderr, "warning: DejaVu Sans not found, lettering uses a substitute font\n");

  const std::vector<orbalon::assets::AssetJob> jobs = orbalon::assets::AssetCatalog();
  const std::vector<orbalon::assets::AssetJob> renditions = orbalon::assets::RenditionCatalog();
  std::vector<Target> targets;
  for (const auto& job : jobs) targets.push_back({&job, &out});
  for (const auto& job : renditions) targets.push_back({&job, &renditionsOut});

  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  auto make = [&](const Target& target) {
    if (!target.job->make((*target.dir / target.job->name).string())) ++failures;
  };
  // The workers share the pictures without lettering, the sounds and the
  // music; the main thread draws the lettered pictures meanwhile.
  auto worker = [&] {
    for (;;) {
      const std::size_t mine = next++;
      if (mine >= targets.size()) return;
      if (!targets[mine].job->needsMainThread) make(targets[mine]);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(worker);
  for (const Target& target : targets)
    if (target.job->needsMainThread) make(target);
  for (std::thread& w : workers) w.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("orbalon_assetgen: %zu files in %s, %zu renditions in %s, %.2f s\n", jobs.size(),
              out.c_str(), renditions.size(), renditionsOut.c_str(), seconds);
  return failures == 0 ? 0 : 1;
}
