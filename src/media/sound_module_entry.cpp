// The sound module's one entry point (sound_module.h): the sound system and
// its media-control commands, made on the loading thread, reading their
// files through the store the program gives.
#include <SDL.h>

#include "media/media_control.h"
#include "media/sound.h"
#include "media/sound_system.h"

namespace orbalon::media {
namespace {

class ModuleSound final : public Sound {
 public:
  explicit ModuleSound(AssetStore& assets) : system_(assets) {}

  void PlayWave(const std::string& path, bool synchronous) override {
    system_.PlayWave(path, synchronous);
  }
  std::string SendMci(const std::string& command) override { return control_.SendMci(command); }
  void ExecuteMci(const std::string& command) override { control_.ExecuteMci(command); }
  void SilenceAll() override { system_.SilenceAll(); }

 private:
  SoundSystem system_;
  MediaControl control_{system_};
};

}  // namespace
}  // namespace orbalon::media

extern "C" __attribute__((visibility("default"))) orbalon::media::Sound* OrbalonOpenSound(
    orbalon::media::AssetStore* assets) {
  auto* sound = new orbalon::media::ModuleSound(*assets);
  // The loading thread ends next: what SDL keeps for it goes now (a later
  // SDL call on this thread would make it afresh).
  SDL_TLSCleanup();
  return sound;
}
