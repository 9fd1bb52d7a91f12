// The data directory holds exactly the files the game asks for, each one
// readable by an ordinary decoder and of the size the window leaves for it.
#include <filesystem>
#include <set>
#include <string>

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <sndfile.h>

#include "data_dir.h"

namespace orbalon::test {
namespace {

// Eight families of 61 pictures make 488 names, and the 17 single files bring the total to 505. A
// new file must be added here and to the count checked by the directory test.
std::set<std::string> ExpectedNames() {
  std::set<std::string> names;
  for (const PlayerFamily& family : PlayerFamilies())
    for (int i = 0; i <= 60; ++i) names.insert(family.File(i));
  for (const char* name :
       {"playfield.bmp", "title.bmp", "winner1.bmp", "winner2.bmp", "nowinner.bmp",
        "OrbalonPlayer1.bmp", "OrbalonPlayer2.bmp", "OrbalonSphere1.bmp", "OrbalonSphere2.bmp",
        "inputok.wav", "start.wav", "phaser.wav", "holoorbalon1.wav", "holoorbalon2.wav",
        "holoorbalon3.wav", "music.mid", "victory.mid"})
    names.insert(name);
  return names;
}

TEST(AssetFiles, DirectoryHoldsExactlyTheGamesFiles) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(DataDir())) {
    EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    found.insert(entry.path().filename().string());
  }
  const std::set<std::string> expected = ExpectedNames();
  // A set drops duplicates, so two families that produced the same file name would show up here as
  // a smaller count.
  ASSERT_EQ(expected.size(), 505u);
  // Comparing in both directions names each missing and each unexpected file, where comparing the
  // sets whole would give one long mismatch.
  for (const std::string& name : expected) EXPECT_TRUE(found.count(name)) << "missing " << name;
  for (const std::string& name : found) EXPECT_TRUE(expected.count(name)) << "unexpected " << name;
}

struct PictureSize {
  std::string name;
  int width, height;
};

// Sizes are in pixels. This list is kept apart from ExpectedNames, so a picture added only there
// is checked for presence but not for its size or format.
std::vector<PictureSize> AllPictures() {
  std::vector<PictureSize> pictures = {
      {"playfield.bmp", 520, 456}, {"title.bmp", 420, 325},        {"winner1.bmp", 420, 325},
      {"winner2.bmp", 420, 325},   {"nowinner.bmp", 420, 325},     {"OrbalonPlayer1.bmp", 40, 40},
      {"OrbalonPlayer2.bmp", 40, 40}, {"OrbalonSphere1.bmp", 20, 20}, {"OrbalonSphere2.bmp", 20, 20}};
  for (const PlayerFamily& family : PlayerFamilies())
    for (int i = 0; i <= 60; ++i) pictures.push_back({family.File(i), 40, 40});
  return pictures;
}

// Every picture is an opaque BMP of its size. The sprites are drawn as
// whole rectangles over the black field, so their corners must be black
// or the sprite would show as a box.
TEST(AssetFiles, PicturesAreOpaqueBitmapsOfTheirSize) {
  for (const PictureSize& expected : AllPictures()) {
    SCOPED_TRACE(expected.name);
    QImageReader reader(QString::fromStdString(DataFile(expected.name)));
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    // A fatal check, since the size and pixel checks below mean nothing on a null image. It ends
    // the whole test, so the pictures after a broken one are not looked at.
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.width(), expected.width);
    EXPECT_EQ(image.height(), expected.height);
    EXPECT_FALSE(image.hasAlphaChannel());
    // The width picks out the sprites, 20 or 40 pixels wide; the other pictures are 420 or more
    // and may have any colour in their corners.
    if (expected.width <= 40) {
      for (QPoint corner : {QPoint(0, 0), QPoint(expected.width - 1, 0), QPoint(0, expected.height - 1),
                            QPoint(expected.width - 1, expected.height - 1)})
        EXPECT_EQ(image.pixel(corner) & 0xFFFFFF, 0u) << "corner " << corner.x() << "," << corner.y();
    }
  }
}

TEST(AssetFiles, WavesAre16BitPcmAtAPlayableRate) {
  for (const char* name : {"inputok.wav", "start.wav", "phaser.wav", "holoorbalon1.wav",
                           "holoorbalon2.wav", "holoorbalon3.wav"}) {
    SCOPED_TRACE(name);
    // libsndfile wants the format field to be zero when it opens a file for reading, hence the
    // braces.
    SF_INFO info{};
    SNDFILE* file = sf_open(DataFile(name).c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // One integer packs the container and the sample encoding, and the two masks take them apart.
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
    EXPECT_TRUE(info.samplerate == 22050 || info.samplerate == 44100) << info.samplerate;
    EXPECT_TRUE(info.channels == 1 || info.channels == 2) << info.channels;
    // The checks after the open are non-fatal, so a wrong rate or channel count still reaches this
    // close.
    sf_close(file);
  }
}

}  // namespace
}  // namespace orbalon::test
