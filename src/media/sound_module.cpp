#include "media/sound_module.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <functional>
#include <system_error>
#include <utility>

#include "media/asset_path.h"

namespace orbalon::media {

namespace {

// Runs `work` on a thread of its own that takes no signals (nor do the
// threads it starts: they are the game's thread's to handle); runs it here
// when no thread is to be had, and then returns no thread.
std::thread StartQuietThread(const char* name, std::function<void()> work) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  std::thread thread;
  try {
    thread = std::thread([name, work] {
      pthread_setname_np(pthread_self(), name);
      work();
    });
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (!thread.joinable()) work();
  return thread;
}

}  // namespace

SoundModule::SoundModule(AssetStore& assets, std::string directory)
    : assets_(assets), directory_(std::move(directory)) {}

SoundModule::~SoundModule() {
  if (loader_.joinable()) loader_.join();
  // The sound goes before the program does; the module itself stays loaded,
  // as a linked library would, since SDL's threads may still be winding down.
  sound_.reset();
}

void SoundModule::StartLoading() {
  if (begun_) return;
  begun_ = true;
  const std::string file = (directory_.empty() ? ProgramDir() : directory_) + '/' + kSoundModuleFile;
  loader_ = StartQuietThread("orbalon-sound", [this, file] {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return;
    using Entry = Sound* (*)(AssetStore*);
    auto open = reinterpret_cast<Entry>(dlsym(module, kSoundModuleEntry));
    if (open != nullptr) sound_.reset(open(&assets_));
  });
}

Sound* SoundModule::Ready() {
  StartLoading();
  if (loader_.joinable()) loader_.join();
  return sound_.get();
}

bool SoundModule::Loaded() { return Ready() != nullptr; }

void SoundModule::PlayWave(const std::string& path, bool synchronous) {
  if (Sound* sound = Ready()) sound->PlayWave(path, synchronous);
}

std::string SoundModule::SendMci(const std::string& command) {
  Sound* sound = Ready();
  return sound ? sound->SendMci(command) : std::string();
}

void SoundModule::ExecuteMci(const std::string& command) {
  if (Sound* sound = Ready()) sound->ExecuteMci(command);
}

void SoundModule::SilenceAll() {
  // Nothing has sounded before the module was asked for anything.
  if (!begun_) return;
  if (Sound* sound = Ready()) sound->SilenceAll();
}

}  // namespace orbalon::media
