// The closing banner and the map-closed card drawn by the program's own
// renderer (Xvfb) and read back: the bar's gold and red columns over the
// track, a tiny JPEG minimap picture fitted into the card's picture box, and
// the map's preview sprite when there is no picture.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/assets/sfml_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/gm/notices/closing_banner.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/notices/minimap_picture.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::colour_near;

// The banner's bar starts at (800 - 500) / 2 + 14; the card at (200, 177).
constexpr int kBarX = 164;
constexpr int kBarRow = 51;
constexpr int kCx = 200;
constexpr int kCy = 177;
// huntzone1's map index is 1: its preview sprite is 422.
constexpr std::uint64_t kPreviewSprite = 422;

// Pictures come in through the reader seam and preview sprites through the game's sprite store, so
// each test picks its source, draws the card once and samples pixels.
class MapNoticesGl : public qm::test::FreshGameScreenGl {
 protected:
  // The sprite was added to the game's own store and built on its renderer, so it is taken out
  // before the base class tears down.
  void TearDown() override {
    game.sprites.erase(kPreviewSprite);
    FreshGameScreenGl::TearDown();
  }

  // SFML picks the file format from the extension in `name`: a .jpg name gives JPEG bytes, a .png
  // name gives PNG bytes. JPEG is lossy, so picture colours are compared with a tolerance of 12
  // rather than exactly.
  qm::test::Bytes encoded(int w, int h, sf::Color colour, const char* name) {
    sf::Image image;
    image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), colour);
    const std::filesystem::path file = dir.path() / name;
    EXPECT_TRUE(image.saveToFile(file.string()));
    std::ifstream in(file, std::ios::binary);
    return qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Every picture read answers these bytes.
  void serve_picture(const qm::test::Bytes& jpeg) {
    // The lambda keeps its own copy of the bytes, so the reader stays usable after the caller's
    // temporary is gone.
    gm_notices::set_minimap_picture_reader(
        [jpeg](const std::string&, std::vector<std::uint8_t>& out) {
          out = jpeg;
          return true;
        });
  }
  void serve_no_picture() {
    gm_notices::set_minimap_picture_reader(
        [](const std::string&, std::vector<std::uint8_t>&) { return false; });
  }
  // A one-frame preview sheet of one colour.
  void add_preview_sprite(int w, int h, sf::Color colour) {
    qm::test::TestSprite sprite;
    sprite.image = encoded(w, h, colour, "preview.png");
    // The single frame starts at (0, 0) and covers the whole sheet, so the frame's shape is the
    // image's shape.
    sprite.rects.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, 0});
    const std::filesystem::path archive = dir.path() / "preview.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    game.sprites.set(kPreviewSprite,
                     new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
  }
  sf::Image card_shot() {
    return shot_drawing(0, 0, [this] { gm_notices::draw_map_closed_notice(game); });
  }

  qm::test::TempDir dir;
};

TEST_F(MapNoticesGl, TheBannerBarIsGoldThenRedAndEndsWhereTimeDoes) {
  // 300 of 600 seconds is half, so 236 of the bar's 472 columns are filled: offsets 0 to 235 carry
  // the gold gradient and 236 to 471 show the track.
  sf::Image image = shot_drawing(0, 0, [this] {
    gm_notices::draw_server_closing_banner(renderer, 300, 600, "", "");
  });
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX, kBarRow), sf::Color(199, 167, 90), 6));
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX + 235, kBarRow), sf::Color(241, 217, 142), 6));
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX + 236, kBarRow), sf::Color(26, 28, 32), 6))
      << "the track past 236 columns";
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX + 471, kBarRow), sf::Color(26, 28, 32), 6));

  // 5 of 10 seconds is again half, so the filled width stays at 236 columns and only the colour
  // tells the two shots apart.
  image = shot_drawing(0, 0, [this] {
    gm_notices::draw_server_closing_banner(renderer, 5, 10, "", "");
  });
  // 236 columns of red, from (255, 90, 58) to (255, 154, 106).
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX, kBarRow), sf::Color(255, 90, 58), 6));
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX + 235, kBarRow), sf::Color(255, 154, 106), 6));

  // With no time left even the first column must show the track, not a leftover sliver of bar.
  image = shot_drawing(0, 0, [this] {
    gm_notices::draw_server_closing_banner(renderer, 0, 600, "", "");
  });
  EXPECT_TRUE(colour_near(pixel_at(image, kBarX, kBarRow), sf::Color(26, 28, 32), 6)) << "empty";
}

TEST_F(MapNoticesGl, ATinyJpegPictureFillsThePictureBox) {
  // The width limits the scale: 102 / 8 = 12.75 is less than 112 / 8 = 14. The picture becomes 102
  // x 102, and the 10 spare rows are split 5 above and 5 below.
  serve_picture(encoded(8, 8, sf::Color(40, 90, 220), "square.jpg"));
  const sf::Texture* picture = gm_notices::load_minimap_picture("HuntZone1");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getSize(), sf::Vector2u(8, 8));
  EXPECT_TRUE(picture->isSmooth());
  // Comparing pointers proves that both spellings of the key share one cached texture; an equal
  // picture loaded twice would fail here.
  EXPECT_EQ(gm_notices::load_minimap_picture("huntzone1"), picture) << "one entry";

  gm_notices::show_map_closed_notice("huntzone1", "", false);
  const sf::Image image = card_shot();
  // Fitted to 102 x 102 at (214, 216) in the box (214, 211, 102, 112).
  for (const auto& [x, y] : {std::pair{265, 267}, std::pair{216, 218}, std::pair{313, 315}}) {
    // The points are the centre and two opposite corners, each two pixels inside the fitted
    // picture, so a wrong scale or offset shows up.
    EXPECT_TRUE(colour_near(pixel_at(image, x, y), sf::Color(40, 90, 220), 12)) << x << "," << y;
  }
  EXPECT_TRUE(colour_near(pixel_at(image, 212, 267), sf::Color(199, 167, 90), 6)) << "gold frame";
  // Row 212 lies inside the box but above the picture, which starts at row 216. The wider
  // tolerance of 40 makes this negative check stricter.
  EXPECT_FALSE(colour_near(pixel_at(image, 265, 212), sf::Color(40, 90, 220), 40)) << "above it";
}

TEST_F(MapNoticesGl, AWidePictureIsFittedByItsWidthAndCentred) {
  // Here 102 / 16 = 6.375 is the smaller scale, so the height becomes 51 and the picture covers
  // rows 241.5 to 292.5. Rows 232 and 300 are still in the box, which ends at 323.
  serve_picture(encoded(16, 8, sf::Color(230, 40, 40), "wide.jpg"));
  gm_notices::show_map_closed_notice("huntzone1", "", false);
  const sf::Image image = card_shot();
  // 102 x 51 from y = 211 + 30.5.
  EXPECT_TRUE(colour_near(pixel_at(image, 265, 267), sf::Color(230, 40, 40), 12));
  EXPECT_TRUE(colour_near(pixel_at(image, 265, 290), sf::Color(230, 40, 40), 12));
  EXPECT_FALSE(colour_near(pixel_at(image, 265, 232), sf::Color(230, 40, 40), 40)) << "above";
  EXPECT_FALSE(colour_near(pixel_at(image, 265, 300), sf::Color(230, 40, 40), 40)) << "below";
}

TEST_F(MapNoticesGl, PicturesThatAreNoJpegOrClaimAHugeSizeAreRefused) {
  qm::test::Bytes huge = encoded(8, 8, sf::Color(40, 90, 220), "huge.jpg");
  bool patched = false;
  // Looks for the baseline frame marker FF C0. After it come two length bytes and one precision
  // byte, so height and width sit at i + 5 to i + 8; the loop bound keeps those indexes in range.
  for (std::size_t i = 0; i + 9 < huge.size() && !patched; ++i) {
    if (huge[i] != 0xFF || huge[i + 1] != 0xC0) continue;
    // Height and width in the frame header: 5000 x 5000.
    huge[i + 5] = 0x13, huge[i + 6] = 0x88, huge[i + 7] = 0x13, huge[i + 8] = 0x88;
    patched = true;
  }
  // Without this stop, an encoder that wrote another frame type would leave an ordinary, loadable
  // 8 x 8 picture in the "huge" case.
  ASSERT_TRUE(patched);
  // Each case has its own key because a refused picture is remembered as none: under a shared key
  // the later bytes would not be read at all.
  const struct {
    const char* key;
    qm::test::Bytes bytes;
  } cases[] = {
      {"huge", huge},
      {"png", encoded(8, 8, sf::Color(40, 90, 220), "picture.png")},
      {"truncated", qm::test::Bytes(huge.begin(), huge.begin() + 12)},
  };
  for (const auto& c : cases) {
    serve_picture(c.bytes);
    EXPECT_EQ(gm_notices::load_minimap_picture(c.key), nullptr) << c.key;
  }
  // The same picture without the patch loads, so the refusals above come from the bytes and not
  // from the reader or the fixture.
  serve_picture(encoded(8, 8, sf::Color(40, 90, 220), "fine.jpg"));
  EXPECT_NE(gm_notices::load_minimap_picture("fine"), nullptr);
}

TEST_F(MapNoticesGl, ACorruptPictureFallsBackToThePreviewSprite) {
  // A JPEG start whose first segment claims 16 bytes but holds only 6, so the reader succeeds and
  // the decoding fails.
  serve_picture({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'});
  EXPECT_EQ(gm_notices::load_minimap_picture("huntzone1"), nullptr);
  add_preview_sprite(16, 12, sf::Color(30, 200, 60));
  gm_notices::show_map_closed_notice("huntzone1", "", false);
  const sf::Image image = card_shot();
  // 16 x 12 fitted to 102 x 76.5 in the middle of the box.
  EXPECT_TRUE(colour_near(pixel_at(image, 265, 267), sf::Color(30, 200, 60), 12));
}

TEST_F(MapNoticesGl, APreviewSpriteOfNoSensibleShapeLeavesTheBoxToTheLogo) {
  serve_no_picture();
  // At 4:1 this sheet is refused, while the 4:3 sheet of the previous test is drawn.
  add_preview_sprite(40, 10, sf::Color(30, 200, 60));
  gm_notices::show_map_closed_notice("huntzone1", "", false);
  // Called directly with the card's picture box, at (214, 211) and 102 x 112, to see the refusal
  // itself; the shot below then checks that the card shows none of the sprite's colour.
  EXPECT_FALSE(gm_notices::draw_map_closed_picture(game, kCx + 14.0f, kCy + 34.0f, 102.0f, 112.0f));
  const sf::Image image = card_shot();
  EXPECT_FALSE(colour_near(pixel_at(image, 265, 267), sf::Color(30, 200, 60), 40));
}

}  // namespace
