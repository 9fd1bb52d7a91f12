// The sound module's one entry point (sound_module.h): the sound system and
// its media-control commands, made on the loading thread, reading their
// files through the program's own asset store.
#include "media/media_control.h"
#include "media/sound.h"
#include "media/sound_system.h"

namespace orbalon::media {
namespace {

class ModuleSound final : public Sound {
 public:
  // SDL and the soundfont are readied on a thread of the sound system's
  // own; the device opens at the first sound, so no audio thread wakes
  // while the game sits at its title.
  explicit ModuleSound(AssetStore& assets)
      : system_(DefaultSoundFonts(), SoundSystem::Opening::Later, assets) {
    system_.BeginOpening();
  }

  void PlayWave(const std::string& path, bool synchronous) override {
    system_.PlayWave(path, synchronous);
  }
  std::string SendMci(const std::string& command) override { return control_.SendMci(command); }
  void ExecuteMci(const std::string& command) override { control_.Execute(command); }
  void SilenceAll() override { system_.SilenceAll(); }

 private:
  SoundSystem system_;
  MediaControl control_{system_};
};

}  // namespace
}  // namespace orbalon::media

extern "C" __attribute__((visibility("default"))) orbalon::media::Sound* OrbalonOpenSound(
    orbalon::media::AssetStore* assets) {
  return new orbalon::media::ModuleSound(*assets);
}
