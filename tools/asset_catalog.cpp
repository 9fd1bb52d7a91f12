#include "asset_catalog.h"

#include <cstdio>

#include <QImage>
#include <QString>

#include "music_score.h"
#include "player_drawing.h"
#include "scene_pictures.h"
#include "sphere_drawing.h"
#include "wave_writer.h"

namespace orbalon::assets {
namespace {

bool SaveBitmap(const QImage& image, const std::string& path) {
  if (image.save(QString::fromStdString(path), "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

std::string Index(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", i);
  return text;
}

AssetJob Picture(std::string name, bool lettering, std::function<QImage()> draw) {
  return {std::move(name), lettering,
          [draw = std::move(draw)](const std::string& path) { return SaveBitmap(draw(), path); }};
}

}  // namespace

std::vector<AssetJob> AssetCatalog() {
  std::vector<AssetJob> jobs;
  // Each player: standing, two walking frames and the firing pose for every
  // six degrees of facing; index 60 (360 degrees) faces up like index 0.
  for (Side side : {Side::Computer, Side::Human}) {
    const std::string stem = side == Side::Computer ? "playred" : "playblue";
    for (int i = 0; i <= 60; ++i) {
      const double facing = (i % 60) * 6.0;
      jobs.push_back(Picture(stem + Index(i) + ".bmp", false,
                             [=] { return PlayerPicture(side, Pose::Standing, facing); }));
      jobs.push_back(Picture(stem + "1-" + Index(i) + ".bmp", false,
                             [=] { return PlayerPicture(side, Pose::Walking1, facing); }));
      jobs.push_back(Picture(stem + "2-" + Index(i) + ".bmp", false,
                             [=] { return PlayerPicture(side, Pose::Walking2, facing); }));
      jobs.push_back(Picture(stem + "-s" + Index(i) + ".bmp", false,
                             [=] { return PlayerPicture(side, Pose::Firing, facing); }));
    }
  }
  jobs.push_back(Picture("OrbalonPlayer1.bmp", false, [] { return NeutralPlayerPicture(Side::Computer); }));
  jobs.push_back(Picture("OrbalonPlayer2.bmp", false, [] { return NeutralPlayerPicture(Side::Human); }));
  jobs.push_back(Picture("OrbalonSphere1.bmp", false, [] { return SpherePicture(1); }));
  jobs.push_back(Picture("OrbalonSphere2.bmp", false, [] { return SpherePicture(2); }));

  jobs.push_back(Picture("playfield.bmp", true, PlayfieldPicture));
  jobs.push_back(Picture("title.bmp", true, TitlePicture));
  jobs.push_back(Picture("winner1.bmp", true, [] { return ResultPicture(1); }));
  jobs.push_back(Picture("winner2.bmp", true, [] { return ResultPicture(2); }));
  jobs.push_back(Picture("nowinner.bmp", true, [] { return ResultPicture(0); }));

  auto wave = [&](std::string name, Sound (*make)()) {
    jobs.push_back({std::move(name), false, [make](const std::string& path) { return WriteWave(path, make()); }});
  };
  wave("inputok.wav", InputOkSound);
  wave("start.wav", StartSound);
  wave("phaser.wav", PhaserSound);
  wave("holoorbalon1.wav", HoloTurnToComputer);
  wave("holoorbalon2.wav", HoloTurnToHuman);
  wave("holoorbalon3.wav", ImpactSound);

  // A beat of silence after the last note lets the instruments ring out.
  jobs.push_back({"music.mid", false,
                  [](const std::string& path) { return GameMusic().Write(path, kTicksPerQuarter); }});
  jobs.push_back({"victory.mid", false,
                  [](const std::string& path) { return VictoryFanfare().Write(path, kTicksPerQuarter); }});
  return jobs;
}

}  // namespace orbalon::assets
