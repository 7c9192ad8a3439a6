// The area map in the running game screen: the server's 2859 notice opens it
// (or says there is no map), and the marker lands where the player's tile
// scales into the picture.
#include "client/windows/npc/dialog_box_map.h"

#include <gtest/gtest.h>

#include "client/world/map/map_data.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::MessageBuilder;
using qm::test::RecordingSprite;

// Each picture has its own offset and size, and the tile is scaled by picture size over map size.
// For index 4, row 340 of 680 is half of 220, so 110. With 751 rows there is no substitution, and
// 340 * 220 / 751 = 99.6 is cut to 99. Indexes outside 0 to 9 and sizes of zero or less give no
// marker.
TEST(AreaMapMarker, ScalesTheTileIntoThePicture) {
  const struct {
    int index, tile_x, tile_y, map_w, map_h;
    bool placed;
    int x, y;
  } cases[] = {
      {0, 100, 50, 200, 200, true, 19 + 130, 20 + 65},
      {4, 0, 340, 300, 752, true, 40, 40 + 110},  // 752 rows count as 680
      {4, 0, 340, 300, 751, true, 40, 40 + 99},
      {2, 199, 199, 200, 200, true, 11 + 278, 31 + 251},  // truncated toward zero
      {9, 0, 0, 10, 10, true, 40, 38},
      {-1, 1, 1, 10, 10, false, 0, 0},
      {10, 1, 1, 10, 10, false, 0, 0},
      {0, 1, 1, 0, 10, false, 0, 0},  // a map without a size has no scale
      {0, 1, 1, 10, 0, false, 0, 0},
      {0, 1, 1, -5, 10, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.map_w << "x" << c.map_h);
    const auto marker = area_map_marker(c.index, c.tile_x, c.tile_y, c.map_w, c.map_h);
    ASSERT_EQ(marker.has_value(), c.placed);
    // A refused case holds no value, so there is nothing to read below.
    if (!c.placed) continue;
    EXPECT_EQ(marker->x, c.x);
    EXPECT_EQ(marker->y, c.y);
  }
}

class AreaMap : public qm::test::NpcWindowFixture {
 protected:
  AreaMap() {
    // Both pointers are already set here: member initialisers run before the constructor's body
    // although they are written further down.
    game.sprites.set(35, picture);
    game.sprites.set(63, marker);
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 200;
    game.map_data->map_size_y = 200;
    player().x = 100;
    player().y = 50;
  }
  // Sends the notice through the game's own message handler, with the show flag at byte 6 and the
  // map number at byte 8.
  void notice(std::uint16_t show, std::uint16_t map) {
    MessageBuilder m(qm::test::kNotifyId, 2859);
    m.u16(6, show).u16(8, map);
    game.on_game_message(m.size(), m.data());
  }
  DialogBox_Map& area_map() { return window<DialogBox_Map>(DialogBox_Map::kId); }
  RecordingSprite* picture = new RecordingSprite(2, 290, 290);
  // Holds 44 frames because the marker is drawn from frame 43, the last one.
  RecordingSprite* marker = new RecordingSprite(44, 8, 8);
};

// Map numbers in the notice count from one: number 1 draws frame 0 and uses the offsets of index
// 0, hence 19 + 130 = 149 and 20 + 65 = 85. The window takes its size from the picture, and the
// tile's label stands 5 px right of the marker and 4 px below it.
TEST_F(AreaMap, NoticeOpensThePictureWithTheMarkerAndTheTile) {
  notice(1, 1);
  ASSERT_TRUE(window_open(DialogBox_Map::kId));
  EXPECT_EQ(area_map().w, 290);
  EXPECT_EQ(area_map().h, 290);
  hover(0, 0);
  const int x = area_map().x;
  const int y = area_map().y;
  ASSERT_EQ(picture->draws().size(), 1u);
  EXPECT_EQ(picture->draws()[0].x, x);
  EXPECT_EQ(picture->draws()[0].frame, 0);
  ASSERT_EQ(marker->draws().size(), 1u);
  EXPECT_EQ(marker->draws()[0].x, x + 149);
  EXPECT_EQ(marker->draws()[0].y, y + 85);
  EXPECT_EQ(marker->draws()[0].frame, 43);
  const auto* label = texts.last("100,50");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->font, 6);
  EXPECT_EQ(label->x, x + 149 + 5);
  EXPECT_EQ(label->y, y + 85 + 4);
}

// Number 0 names no picture, so the player gets a line of text instead of an empty window.
TEST_F(AreaMap, MapNumberZeroSaysSoAndOpensNothing) {
  notice(1, 0);
  EXPECT_FALSE(window_open(DialogBox_Map::kId));
  EXPECT_TRUE(posted("There isn't any map for this area.."));
}

// The flag must be exactly 1, as 2 draws nothing either. Number 11 would be index 10, one past the
// last picture.
TEST_F(AreaMap, DrawsNothingWithoutTheShowFlagOrAPicture) {
  const struct {
    std::uint16_t show, map;
  } cases[] = {{0, 1}, {2, 1}, {1, 11}, {1, 65535}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.show << " " << c.map);
    notice(c.show, c.map);
    // Cleared after the notice, so the checks see only the frame drawn by the next hover.
    picture->clear();
    marker->clear();
    texts.clear();
    hover(0, 0);
    EXPECT_TRUE(picture->draws().empty());
    EXPECT_TRUE(marker->draws().empty());
    EXPECT_EQ(texts.last("100,50"), nullptr);
    dialogs().disable_dialog(DialogBox_Map::kId);
  }
}

TEST_F(AreaMap, AMapWithoutASizeShowsThePictureWithoutAMarker) {
  // A width of zero has no scale, so the marker is left out instead of dividing by it; the picture
  // does not depend on the map's size.
  game.map_data->map_size_x = 0;
  notice(1, 1);
  hover(0, 0);
  EXPECT_EQ(picture->draws().size(), 1u);
  EXPECT_TRUE(marker->draws().empty());
}

// on_click answers false even with the map open and drawn.
TEST_F(AreaMap, TakesNoClicks) {
  notice(1, 1);
  hover(0, 0);
  EXPECT_FALSE(area_map().on_click());
}

}  // namespace
