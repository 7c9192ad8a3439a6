// The selection backdrop drawn into real render textures from a small map
// file made by the test.
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/ui/frontend/select_background.h"
#include "client/world/map/map_data.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::client::frontend;
using qm::test::RecordingSprite;

// An object to place on the test map: its tile and its sprite number.
struct Object {
  int x, y, sprite;
};

// Writes a map file: a text header padded with zeros to 256 bytes, then one 10-byte record per
// tile, row by row. `sizes` is what the header claims and w and h are what is really written, so a
// test can make the two disagree.
void write_map(const std::filesystem::path& file, const std::string& sizes, int w, int h,
               const std::vector<Object>& objects) {
  std::string bytes = sizes;
  bytes.resize(256, '\0');
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int object = 0;
      for (const Object& o : objects) {
        // There is no break, so with two objects on one tile the later entry wins.
        if (o.x == x && o.y == y) object = o.sprite;
      }
      // The frame runs through 0 to 3 along x + y, so neighbouring tiles differ and a draw can be
      // matched to its tile: (20, 15) gives 35 % 4 = 3.
      const int frame = (x + y) % 4;
      // Numbers are stored low byte first with the high byte fixed at 0, so an object's sprite
      // number must not exceed 255. 200 becomes negative where char is signed, but the byte
      // written is the same.
      const char record[10] = {1, 0, static_cast<char>(frame), 0, static_cast<char>(object), 0,
                               2, 0, 0, 0};
      bytes.append(record, sizeof record);
    }
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

class SelectBackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Three neighbouring tiles hold the three object kinds: 150 borrows another sprite as its
    // shadow, 200 is its own shadow, and 7 has none.
    write_map(folder_.path() / "mapdata" / "field.amd", "MAPSIZEX = 40 MAPSIZEY = 30", 40, 30,
              {{20, 15, 150}, {21, 15, 200}, {22, 15, 7}});
    // The header claims a width of 0, which makes the build fail although the file exists.
    write_map(folder_.path() / "mapdata" / "flat.amd", "MAPSIZEX = 0 MAPSIZEY = 30", 1, 1, {});
    // No sprite is registered for 150, so that object shows up only through the shadow drawn with
    // sprite 200.
    ground_ = add_sprite(1);
    shadow_ = add_sprite(200);
    object_ = add_sprite(7);
    game_.map_data = std::make_unique<CMapData>(&game_);
    ASSERT_TRUE(screen_.create(800, 600));
    frame_.game = &game_;
    frame_.target = &screen_;
    // The capital letter is deliberate in effect: the file is field.amd, so on a case-sensitive
    // file system the name has to be lowered to find it.
    frame_.map_name = "Field";
    frame_.tile_x = 20;
    frame_.tile_y = 15;
  }

  // Registers a recording sprite under a tile sprite number. The fixture keeps the pointer only to
  // read the draws and never deletes it.
  RecordingSprite* add_sprite(int id) {
    auto* sprite = new RecordingSprite();
    game_.tile_sprites.set(static_cast<std::uint64_t>(id), sprite);
    return sprite;
  }

  sf::Color pixel(unsigned x, unsigned y) {
    // An SFML render texture has to be displayed before its texture holds what was drawn. The copy
    // to an image then brings the pixels into memory.
    screen_.display();
    return screen_.getTexture().copyToImage().getPixel(x, y);
  }

  // The order of these members matters: in_folder_ needs the path of folder_, and since
  // destruction runs in reverse, the working directory guard goes before the folder it points
  // into.
  qm::test::TempDir folder_;
  qm::test::ScopedWorkingDir in_folder_{folder_.path()};
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  sf::RenderTexture screen_;
  BackgroundFrame frame_;
  SelectBackground background_;
  RecordingSprite* ground_ = nullptr;
  RecordingSprite* shadow_ = nullptr;
  RecordingSprite* object_ = nullptr;
};

TEST_F(SelectBackgroundTest, BuildsTheTileCanvasesAroundTheHero) {
  // The result is false although the canvases were built, and it is false for a missing map as
  // well, so background_ready is the flag that tells whether a build succeeded.
  EXPECT_FALSE(background_.render_background(frame_));
  ASSERT_TRUE(background_.background_ready);
  EXPECT_EQ(background_.background_canvas->getSize(), sf::Vector2u(1312, 984));
  // The blur canvas has a sixth of each side, rounded down: 1312 / 6 = 218 and 984 / 6 = 164.
  EXPECT_EQ(background_.background_blur_canvas->getSize(), sf::Vector2u(218, 164));
  EXPECT_EQ(game_.map_data->map_size_x, 40);
  EXPECT_EQ(game_.map_data->map_size_y, 30);

  // Ground: 40 x 30 map tiles all fall inside the 43 x 32 grid; the hero tile
  // (20, 15) sits with its centre on (656, 496).
  EXPECT_EQ(ground_->draws().size(), 40u * 30u);
  bool hero_tile = false;
  for (const auto& d : ground_->draws()) {
    // The corner of a 32 pixel tile centred on (656, 496) is 16 less each way, (640, 480).
    if (d.x == 640 && d.y == 480) hero_tile = d.frame == (20 + 15) % 4;
  }
  EXPECT_TRUE(hero_tile);

  // Object 150 casts sprite 200 as a shadow 16 px down-right; object 200
  // shadows itself and is drawn again; object 7 has no shadow.
  ASSERT_EQ(shadow_->draws().size(), 3u);
  EXPECT_EQ(shadow_->draws()[0].x, 656);
  EXPECT_EQ(shadow_->draws()[0].y, 496);
  EXPECT_TRUE(shadow_->draws()[0].params.shadow);
  // The tile at x = 21 starts at 640 + 32 = 672, so a sprite that shadows itself gets no 16 pixel
  // offset. Its shadow comes first and the normal draw second.
  EXPECT_EQ(shadow_->draws()[1].x, 672);
  EXPECT_TRUE(shadow_->draws()[1].params.shadow);
  EXPECT_FALSE(shadow_->draws()[2].params.shadow);
  ASSERT_EQ(object_->draws().size(), 1u);
  // Two tiles right of the hero: 640 + 2 × 32 = 704.
  EXPECT_EQ(object_->draws()[0].x, 704);
  EXPECT_EQ(object_->draws()[0].y, 480);
}

TEST_F(SelectBackgroundTest, TheSameMapAndTileNeverRebuild) {
  background_.render_background(frame_);
  background_.render_background(frame_);
  background_.render_background(frame_);
  EXPECT_EQ(background_.build_count, 1);
  EXPECT_EQ(ground_->draws().size(), 40u * 30u);
  // The tile alone is part of what identifies a build; the map name stays the same here.
  frame_.tile_x = 21;
  background_.render_background(frame_);
  EXPECT_EQ(background_.build_count, 2);
  EXPECT_TRUE(background_.background_ready);
}

TEST_F(SelectBackgroundTest, AFailedBuildIsRetriedOnlyForAnotherMapOrTile) {
  frame_.map_name = "flat";  // map sides of 0
  background_.render_background(frame_);
  background_.render_background(frame_);
  background_.render_background(frame_);
  EXPECT_FALSE(background_.background_ready);
  // build_count includes failed attempts, so 1 after three calls shows that the failure was
  // remembered and not tried again on each frame.
  EXPECT_EQ(background_.build_count, 1);
  frame_.map_name = "Field";
  background_.render_background(frame_);
  EXPECT_TRUE(background_.background_ready);
  EXPECT_EQ(background_.build_count, 2);
}

TEST_F(SelectBackgroundTest, WithoutMapFileOrVideoTheScreenIsFilledNearBlack) {
  // Starting from white makes sure the dark pixels come from the call under test.
  screen_.clear(sf::Color::White);
  frame_.map_name = "nowhere";
  EXPECT_FALSE(background_.render_background(frame_));
  EXPECT_FALSE(background_.background_ready);
  EXPECT_EQ(pixel(10, 10), sf::Color(4, 4, 8, 255));
  EXPECT_EQ(pixel(799, 599), sf::Color(4, 4, 8, 255));
}

// Seen from mapdata, "../other/field" would lead to a valid copy of the map, so only the check of
// the name can stop it. build_count stays 0 because the refusal comes before an attempt is
// counted, unlike a bad map, which counts 1.
TEST_F(SelectBackgroundTest, UnsafeMapNamesNeverReachTheMapFile) {
  std::filesystem::create_directories(folder_.path() / "other");
  std::filesystem::copy_file(folder_.path() / "mapdata" / "field.amd",
                             folder_.path() / "other" / "field.amd");
  frame_.map_name = "../other/field";
  background_.render_background(frame_);
  EXPECT_FALSE(background_.background_ready);
  EXPECT_EQ(background_.build_count, 0);
}

TEST_F(SelectBackgroundTest, DrawsTheBlurredAndSharpLayersDimmed) {
  // A white ground makes the canvases white; the dimmed copy shows 0.74.
  background_.render_background(frame_);
  // The first call has built the canvases, so the test can paint them white directly. The second
  // call has the same map and tile and therefore does not rebuild over them.
  ASSERT_TRUE(background_.background_ready);
  background_.background_canvas->clear(sf::Color::White);
  background_.background_canvas->display();
  background_.background_blur_canvas->clear(sf::Color::White);
  background_.background_blur_canvas->display();
  screen_.clear(sf::Color::Black);
  background_.render_background(frame_);
  const sf::Color centre = pixel(400, 304);
  EXPECT_NEAR(centre.r, 188, 2);  // 0.74 * 255
  EXPECT_EQ(centre.r, centre.g);
  // Zoomed out to 0.78 the canvas still covers the whole screen.
  EXPECT_NEAR(pixel(0, 0).r, 188, 2);
  // At 0.78 the canvas measures about 1023 × 767, still larger than the 800 × 600 screen.
  EXPECT_NEAR(pixel(799, 599).r, 188, 2);
}

TEST_F(SelectBackgroundTest, CreationScreenSceneIsNotDrawnWithout3D) {
  EXPECT_FALSE(game_.draw_front_background());
  // Nothing is checked after this call; it only has to return without a scene to update.
  game_.update_front_background();
}

}  // namespace
