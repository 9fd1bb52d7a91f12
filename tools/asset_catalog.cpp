/*
 * Builds the lists of files to make without drawing or composing anything yet. Each job pairs a
 * file name with a closure that does its work and writes the result when it is called with a path.
 * Pictures() describes the art with the scale left open, and AddPictures() binds a scale to it, so
 * both catalogs offer the same picture names in the same order. Sounds and music go into the plain
 * catalog alone.
 */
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

// Names the format outright, so it doesn't depend on the path's ending. A failure is printed and
// returned, which lets the caller count it and go on with other files.
bool SaveBitmap(const QImage& image, const std::string& path) {
  if (image.save(QString::fromStdString(path), "BMP")) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Pads to three digits: 7 becomes "007". The buffer has room for seven characters and the end
// mark, ample for 0 to 60.
std::string Index(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d", i);
  return text;
}

// A picture of the data directory: its file name and how to draw it with a
// number of pixels a unit.
struct PictureSource {
  std::string name;
  bool lettering;
  std::function<QImage(int scale)> draw;
};

std::vector<PictureSource> Pictures() {
  std::vector<PictureSource> pictures;
  // Each player: standing, two walking frames and the firing pose for every
  // six degrees of facing; index 60 (360 degrees) faces up like index 0.
  for (Side side : {Side::Computer, Side::Human}) {
    const std::string stem = side == Side::Computer ? "playred" : "playblue";
    for (int i = 0; i <= 60; ++i) {
      // Index 15 gives 90 degrees. The modulo turns 60 into exactly 0.0, so the closing picture is
      // drawn from the same number as the first.
      const double facing = (i % 60) * 6.0;
      // The inner closure copies side, pose and facing, because it runs long after these loop
      // variables are gone.
      auto add = [&](std::string name, Pose pose) {
        pictures.push_back({std::move(name), false,
                            [=](int scale) { return PlayerPicture(side, pose, facing, scale); }});
      };
      add(stem + Index(i) + ".bmp", Pose::Standing);
      add(stem + "1-" + Index(i) + ".bmp", Pose::Walking1);
      add(stem + "2-" + Index(i) + ".bmp", Pose::Walking2);
      add(stem + "-s" + Index(i) + ".bmp", Pose::Firing);
    }
  }
  pictures.push_back({"OrbalonPlayer1.bmp", false, [](int s) { return NeutralPlayerPicture(Side::Computer, s); }});
  pictures.push_back({"OrbalonPlayer2.bmp", false, [](int s) { return NeutralPlayerPicture(Side::Human, s); }});
  pictures.push_back({"OrbalonSphere1.bmp", false, [](int s) { return SpherePicture(1, s); }});
  pictures.push_back({"OrbalonSphere2.bmp", false, [](int s) { return SpherePicture(2, s); }});

  pictures.push_back({"playfield.bmp", true, [](int s) { return PlayfieldPicture(s); }});
  pictures.push_back({"title.bmp", true, [](int s) { return TitlePicture(s); }});
  pictures.push_back({"winner1.bmp", true, [](int s) { return ResultPicture(1, s); }});
  pictures.push_back({"winner2.bmp", true, [](int s) { return ResultPicture(2, s); }});
  pictures.push_back({"nowinner.bmp", true, [](int s) { return ResultPicture(0, s); }});
  return pictures;
}

// Pictures() returns a fresh list, so its names and closures can be moved out. The scale is copied
// into each job for the same reason.
void AddPictures(std::vector<AssetJob>& jobs, int scale) {
  for (PictureSource& picture : Pictures())
    jobs.push_back({std::move(picture.name), picture.lettering,
                    [draw = std::move(picture.draw), scale](const std::string& path) {
                      return SaveBitmap(draw(scale), path);
                    }});
}

}  // namespace

std::vector<AssetJob> AssetCatalog() {
  std::vector<AssetJob> jobs;
  AddPictures(jobs, 1);

  // The job keeps the function pointer and calls it when run, so a sound is made on the thread
  // that writes it.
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

// The names repeat those of AssetCatalog(), so writing both lists into one directory would
// overwrite pictures.
std::vector<AssetJob> RenditionCatalog() {
  std::vector<AssetJob> jobs;
  AddPictures(jobs, kRenditionScale);
  return jobs;
}

}  // namespace orbalon::assets
