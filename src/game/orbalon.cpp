// Construction, start-up and close of the game, and the small helpers the
// handlers share.
#include "orbalon.h"

#include "pictures.h"

namespace orbalon {

Orbalon::Orbalon(Platform& platform) : p_(platform) {}

std::string Orbalon::AssetPath(const std::string& relativePath) const {
  return p_.ProgramDir() + relativePath;
}

void Orbalon::PlayWave(const std::string& relativePath, WaveMode mode) {
  p_.PlayWave(AssetPath(relativePath), mode);
}

void Orbalon::StartMusic(const std::string& relativePath) {
  // The replies are of no interest: a piece that cannot be opened leaves the
  // game silent.
  p_.SendMci("stop music");
  p_.SendMci("close music");
  p_.SendMci("Open " + AssetPath(relativePath) + " alias music");
  p_.SendMci("Play music");
}

void Orbalon::Form_Load() {
  // Start-up goes on past any failure: a background or title picture that
  // cannot be read leaves the window black there.
  const auto attempt = [](auto&& step) {
    try {
      step();
    } catch (const std::exception&) {
    }
  };
  attempt([&] { p_.SetPicture(Element::Orbalon, asset::kPlayfield); });
  attempt([&] {
    p_.Move(Element::Player1, 195, 45);
    p_.Move(Element::Player2, 195, 245);
  });
  s_.RoundOver = 0;
  s_.Running = 0;
  s_.RoundNo = 0;
  s_.Score1 = 0;
  s_.Score2 = 0;
  s_.SphereSpeed = 1;
  s_.OpponentSpeed = 1;
  s_.FireFrequency = 1;
  s_.PlayerSpeed = 1;
  attempt([&] { p_.SetPicture(Element::Scene, asset::kTitle); });
  attempt([&] { p_.SetVisible(Element::Scene, true); });
}

void Orbalon::Form_Unload() {
  p_.SendMci("stop music");
  p_.SendMci("close music");
}

void Orbalon::Form_DblClick() {
  if (RoundInPlay(s_)) return;
  OpenConfiguration();
}

void Orbalon::Form_KeyDown(int /*keyCode*/, int /*shift*/) {
  // Keys do nothing outside the configuration panel's boxes.
}

}  // namespace orbalon
