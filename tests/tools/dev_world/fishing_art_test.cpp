// The demo install's fishing sheets as the generator writes them, read back
// through the client's own description reader and decoded as pictures.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <string>

#include "client/effects/character/fishing_sheet_layout.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_fishing.h"

namespace {

namespace dw = qm::dev_world;

// Every test gets its own freshly written set of sheets in a temporary folder. The description is
// parsed by the client's reader and checked against the pictures: the grid must fit, the float's
// colours must meet at its pivot, and the animations must be short enough. No texture is made, so
// these tests need no display.
class FishingArt : public ::testing::Test {
 protected:
  // Members are initialised before the constructor's body runs, so the folder exists when the
  // sheets are written.
  FishingArt() { dw::write_fishing_art(dir.path()); }
  qm::test::TempDir dir;
};

TEST_F(FishingArt, EverySheetIsDescribedValidAndItsPictureHoldsTheGrid) {
  const fishing::fx_file file = fishing::parse_fx_file(qm::test::read_text(dir.path() / dw::kFishingSheetFile));
  ASSERT_TRUE(file.object);
  struct Case {
    const char* key;
    const fishing::fx_member* member;
    const char* image;
  };
  const Case cases[] = {
      {"boya", &file.boya, dw::kFishingBobberImage},
      {"onda", &file.onda, dw::kFishingRingImage},
      {"salpica", &file.salpica, dw::kFishingSplashImage},
      {"cana", &file.cana, dw::kFishingRodImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const fishing::fx_member& m = *c.member;
    ASSERT_TRUE(m.present);
    EXPECT_TRUE(m.typed);
    EXPECT_EQ(m.file, c.image);
    EXPECT_TRUE(fishing::fx_file_name_safe(m.file));
    EXPECT_TRUE(fishing::fx_values_valid(m.values));
    sf::Image image;
    ASSERT_TRUE(image.loadFromFile((dir.path() / "sprites/effects" / m.file).string()));
    // Rounded up, so a last row that is only partly filled still counts: 10 frames in 4 columns
    // give 13 / 4 = 3 rows. The picture may be larger than the grid but not smaller.
    const int rows = (m.values.count + m.values.cols - 1) / m.values.cols;
    EXPECT_LE(m.values.w * m.values.cols, static_cast<int>(image.getSize().x));
    EXPECT_LE(m.values.h * rows, static_cast<int>(image.getSize().y));
  }
}

TEST_F(FishingArt, TheFloatIsRedAboveItsWaterlineAndWhiteBelow) {
  sf::Image image;
  ASSERT_TRUE(image.loadFromFile((dir.path() / "sprites/effects" / dw::kFishingBobberImage).string()));
  for (int f = 0; f < dw::kBobberFrames; ++f) {
    // Samples the pivot's column in each frame. The pivot's row is the waterline, so six pixels
    // above it must be red and two below it white.
    const auto x = static_cast<unsigned>(f * dw::kBobberFrameW + dw::kBobberPivotX);
    const sf::Color above = image.getPixel(x, dw::kBobberPivotY - 6);
    const sf::Color below = image.getPixel(x, dw::kBobberPivotY + 2);
    EXPECT_EQ(above, sf::Color(dw::kBobberRed.r, dw::kBobberRed.g, dw::kBobberRed.b)) << f;
    EXPECT_EQ(below, sf::Color(dw::kBobberWhite.r, dw::kBobberWhite.g, dw::kBobberWhite.b)) << f;
    EXPECT_EQ(image.getPixel(static_cast<unsigned>(f * dw::kBobberFrameW), 0).a, 0) << "a clear corner";
  }
}

TEST_F(FishingArt, TheRingsAndSplashesEndBeforeTheyRepeat) {
  // The scene starts a ripple every 714 ms while a fish bites and a splash
  // every 1200 ms: each must have run out by then.
  const fishing::fx_file file = fishing::parse_fx_file(qm::test::read_text(dir.path() / dw::kFishingSheetFile));
  // Frames times 1000 over frames per second is the length in milliseconds. The multiplication
  // comes first because the division drops the remainder: 8 frames at 12 a second give 666, while
  // 8 / 12 alone would be 0.
  EXPECT_LT(file.onda.values.count * 1000 / file.onda.values.fps, 714);
  EXPECT_LT(file.salpica.values.count * 1000 / file.salpica.values.fps, 1200);
}

}  // namespace
