// orbalon_assetgen DIRECTORY: makes every picture, sound and piece of
// music of the game in DIRECTORY (created when missing). The output is the
// same bytes on every run. Exit status 0 when every file was written.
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

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA-DIRECTORY\n", argv[0]);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", out.c_str(), error.message().c_str());
    return 1;
  }

  // Drawing needs no screen: the offscreen platform serves a build machine.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!orbalon::assets::RegisterFonts())
    std::fprintf(stderr, "warning: DejaVu Sans not found, lettering uses a substitute font\n");

  const std::vector<orbalon::assets::AssetJob> jobs = orbalon::assets::AssetCatalog();
  std::atomic<std::size_t> next{0};
  std::atomic<int> failures{0};
  auto make = [&](const orbalon::assets::AssetJob& job) {
    if (!job.make((out / job.name).string())) ++failures;
  };
  // The workers share the pictures without lettering, the sounds and the
  // music; the main thread draws the lettered pictures meanwhile.
  auto worker = [&] {
    for (;;) {
      const std::size_t mine = next++;
      if (mine >= jobs.size()) return;
      if (!jobs[mine].needsMainThread) make(jobs[mine]);
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(worker);
  for (const auto& job : jobs)
    if (job.needsMainThread) make(job);
  for (std::thread& w : workers) w.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("orbalon_assetgen: %zu files in %s, %.2f s\n", jobs.size(), out.c_str(), seconds);
  return failures == 0 ? 0 : 1;
}
