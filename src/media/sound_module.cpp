#include "media/sound_module.h"

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>

#include <system_error>
#include <utility>

#include "media/asset_path.h"

namespace orbalon::media {

SoundModule::SoundModule(std::string directory, AssetStore& assets)
    : directory_(std::move(directory)), assets_(assets) {}

SoundModule::~SoundModule() {
  if (loader_.joinable()) loader_.join();
  // The sound goes before the program does; the module itself stays loaded,
  // as a linked library would, since SDL's threads may still be winding down.
  sound_.reset();
}

void SoundModule::BeginOpening() {
  if (begun_) return;
  begun_ = true;
  const std::string file = (directory_.empty() ? ProgramDir() : directory_) + '/' + kSoundModuleFile;
  const auto load = [this, file] {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return;
    using Entry = Sound* (*)(AssetStore*);
    auto open = reinterpret_cast<Entry>(dlsym(module, kSoundModuleEntry));
    if (open != nullptr) sound_.reset(open(&assets_));
  };
  // The thread takes no signals, nor do the threads the module starts from
  // it: they are the game's thread's to handle.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  try {
    loader_ = std::thread([load] {
      pthread_setname_np(pthread_self(), "orbalon-load");
      load();
    });
  } catch (const std::system_error&) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    load();  // no thread to be had: load here
    return;
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

Sound* SoundModule::Ready() {
  BeginOpening();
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
