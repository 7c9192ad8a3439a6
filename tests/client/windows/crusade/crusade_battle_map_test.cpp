// The battlefield map drawn to a recording renderer: its background and the
// fallbacks when images are missing, the markers by kind, the hover tile and
// the legend.
#include "client/windows/crusade/crusade_battle_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/crusade/dialog_box_commander.h"
#include "tests/client/windows/crusade/crusade_role_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using Shape = qm::test::RecordingRenderer::ShapeCall;

constexpr const char* kMapImage = "sprites/effects/crusade_map_2ndmiddle.png";
constexpr const char* kStoneImage = "sprites/effects/cmdr_mana_stone.png";

// Each test sets up markers and images, calls draw() and then asks the recorders what was drawn.
// An image counts as present once image_sizes holds a size for it, so leaving the size out is how
// a test reaches a fallback.
class BattleMap : public qm::test::CrusadeRoleFixture {
 protected:
  BattleMap() {
    game.structure_map_name = kCrusadeBattleMap;
    interface_sheet = new qm::test::RecordingSprite(50, 10, 10);
    game.sprites.set(72, interface_sheet);
  }
  void with_map_image() { recorded().image_sizes[kMapImage] = {1024, 1024}; }
  // Empties the shape list, the call log and the sheet's draws first, so later checks see this one
  // drawing and not an earlier one in the same test.
  void draw(int x, int y, int w, int h, bool build_spot = false) {
    recorded().shapes.clear();
    recorded().calls().clear();
    interface_sheet->clear();
    draw_crusade_map(game, x, y, w, h, build_spot);
  }
  // Looks for a filled rectangle that matches exactly in position, size and all four colour
  // channels; one pixel off counts as not drawn. The const_cast is there because recorded() is
  // called on a const fixture.
  bool filled(int x, int y, int w, int h, std::uint32_t argb) const {
    const auto c = rgba_of(argb);
    for (const Shape& s : const_cast<BattleMap*>(this)->recorded().shapes) {
      if (s.kind == Shape::kFill && s.x == x && s.y == y && s.width == w && s.height == h && s.color.r == c.r &&
          s.color.g == c.g && s.color.b == c.b && s.color.a == c.a) {
        return true;
      }
    }
    return false;
  }
  // Unpacks alpha, red, green and blue from the high byte down; each cast keeps the low 8 bits.
  // 0xA00A0A0F gives r 0x0A, g 0x0A, b 0x0F and a 0xA0.
  static qm::shared::render::RgbaColor rgba_of(std::uint32_t argb) {
    return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
            static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
  }
  std::vector<int> sheet_frames() const {
    std::vector<int> out;
    for (const auto& d : interface_sheet->draws()) out.push_back(d.frame);
    return out;
  }
  bool drew_image(const std::string& path) {
    return recorded().calls().find("renderer.draw_image " + path) != nullptr;
  }
  void marker(std::size_t slot, std::uint8_t kind, std::int16_t x, std::int16_t y, std::uint8_t side) {
    crusade_structure_table()[slot] = CrusadeStructure{kind, x, y, side};
  }

  qm::test::RecordingSprite* interface_sheet = nullptr;
};

// With another map's name in place the markers stay hidden even though the image and a marker are
// available.
TEST_F(BattleMap, BeforeTheListArrivesOnlyAnEmptyBoxShows) {
  game.structure_map_name = "middleland";
  with_map_image();
  marker(0, 36, 100, 100, 1);
  draw(10, 20, 302, 302);
  EXPECT_TRUE(filled(10, 20, 302, 302, 0xA00A0A0F));
  EXPECT_FALSE(drew_image(kMapImage));
  // Where the marker would have been: 100 * 302 / 250 is 120 in whole numbers, so its 7 x 7 square
  // would start at (127, 137).
  EXPECT_FALSE(filled(10 + 100 * 302 / 250 - 3, 20 + 100 * 302 / 250 - 3, 7, 7, kCrusadeSideOneColour));
}

// Drawing at 250 x 250 makes one tile one pixel, so the expected corners are the tile minus half
// the marker: 100 - 3 = 97 for the 7 x 7 squares and 20 - 2 = 18 for the 4 x 4 one.
TEST_F(BattleMap, MarkersAreDrawnByKindAndSkippedWhenEmpty) {
  with_map_image();
  marker(0, 36, 100, 100, 1);
  marker(1, 39, 50, 60, 2);
  marker(2, 0, 70, 70, 1);
  marker(3, 7, 20, 30, 3);
  marker(4, 42, 200, 10, 1);
  // Off the map: drawn where it falls, nothing clips it.
  marker(5, 37, 300, -20, 2);
  draw(0, 0, 250, 250);
  EXPECT_TRUE(drew_image(kMapImage));
  EXPECT_TRUE(filled(97, 97, 7, 7, kCrusadeSideOneColour));
  EXPECT_TRUE(filled(47, 57, 7, 7, kCrusadeSideTwoColour));
  // The empty slot is checked against both marker sizes, since either would show that it was
  // drawn.
  EXPECT_FALSE(filled(67, 67, 7, 7, kCrusadeSideOneColour)) << "kind 0 is an empty slot";
  EXPECT_FALSE(filled(68, 68, 4, 4, kCrusadeSideOneColour)) << "kind 0 is an empty slot";
  EXPECT_TRUE(filled(18, 28, 4, 4, 0xFF5A5A64));
  EXPECT_TRUE(filled(297, -23, 7, 7, kCrusadeSideTwoColour));
  // No stone image: the stone falls back to its interface frame at the point.
  ASSERT_EQ(sheet_frames(), std::vector<int>{40});
  EXPECT_EQ(interface_sheet->draws()[0].x, 200);
  EXPECT_EQ(interface_sheet->draws()[0].y, 10);

  // Once the stone's image has a size it replaces the sheet frame, so the sheet must then draw
  // nothing.
  recorded().image_sizes[kStoneImage] = {64, 128};
  draw(0, 0, 250, 250);
  EXPECT_TRUE(sheet_frames().empty());
  EXPECT_TRUE(drew_image(kStoneImage));
}

// The three backgrounds are tried in order: the map image, sprite 444, then the interface sheet.
// No map image size is recorded in this test, so the first is passed over from the start.
TEST_F(BattleMap, AMissingImageFallsBackToTheMinimapThenToTheInterfaceSheet) {
  marker(0, 36, 100, 100, 1);
  auto* minimap = new qm::test::RecordingSprite(1, 125, 125);
  game.sprites.set(444, minimap);
  draw(0, 0, 500, 400);
  ASSERT_EQ(minimap->draws().size(), 1u);
  // The 125 x 125 minimap is scaled by the shorter side of the 500 x 400 area, giving 3.2 on both
  // axes.
  EXPECT_FLOAT_EQ(minimap->draws()[0].scale(), 400.0f / 125.0f);
  // Drawn 400 x 400: tile 100 is at 160.
  EXPECT_TRUE(filled(157, 157, 7, 7, kCrusadeSideOneColour));

  game.sprites.set(444, nullptr);
  draw(30, 80, 250, 250);
  ASSERT_FALSE(interface_sheet->draws().empty());
  EXPECT_EQ(interface_sheet->draws()[0].frame, 21);
  // The sheet frame is placed 15 left of and 60 above the map's corner: 30 - 15 = 15 and 80 - 60 =
  // 20. The markers still count from (30, 80) at the full 250 x 250.
  EXPECT_EQ(interface_sheet->draws()[0].x, 15);
  EXPECT_EQ(interface_sheet->draws()[0].y, 20);
  EXPECT_TRUE(filled(30 + 97, 80 + 97, 7, 7, kCrusadeSideOneColour));
}

// The three positions come from different places: the teleport point from TravelManager, the build
// spot and the player's own tile from the player record.
TEST_F(BattleMap, TheTeleportPointTheBuildSpotAndThePlayerShow) {
  with_map_image();
  TravelManager::instance().target_x = 40;
  TravelManager::instance().target_y = 50;
  player().crusade_site_x = 80;
  player().crusade_site_y = 90;
  game.map_key = kCrusadeBattleMap;
  player().x = 10;
  player().y = 20;
  draw(0, 0, 250, 250, true);
  ASSERT_EQ(sheet_frames(), std::vector<int>{42});
  EXPECT_EQ(interface_sheet->draws()[0].x, 40);
  EXPECT_TRUE(drew_image("sprites/effects/cmdr_tab_works.png"));
  // Without its image the player is a small square.
  EXPECT_TRUE(filled(8, 18, 5, 5, 0xFFFFD874));

  // The site coordinates are still set, so the flag alone decides whether the build spot shows.
  draw(0, 0, 250, 250, false);
  EXPECT_FALSE(drew_image("sprites/effects/cmdr_tab_works.png"));
}

// The hovered pixel becomes a tile as offset * 250 / 302, then each axis is held within 30 to 220.
// Offset 151 gives 125 and 40 gives 33 unchanged; 20 gives 16 and is raised to 30; 290 gives 240
// and is lowered to 220.
TEST_F(BattleMap, TheHoverTileIsClampedAtBothEdges) {
  with_map_image();
  open(DialogBox_Commander::kId);
  const IDialogBox& post = box(DialogBox_Commander::kId);
  struct Case {
    int dx, dy;
    const char* label;
  };
  for (const Case& c : {Case{0, 0, "30,30"}, Case{301, 301, "220,220"}, Case{151, 20, "125,30"},
                        Case{40, 290, "33,220"}}) {
    texts.clear();
    // The map begins 15 right of and 70 below the window's corner.
    hover(post.x + 15 + c.dx, post.y + 70 + c.dy);
    EXPECT_NE(texts.last(c.label), nullptr) << c.label;
  }
  texts.clear();
  // Offset 301 is the last column of the map, so 302 is the first one outside it and must give no
  // label.
  hover(post.x + 15 + 302, post.y + 70 + 10);
  // A tile label has a comma between its two numbers, so looking for a comma catches one with any
  // coordinates.
  for (const auto& t : texts.texts()) EXPECT_EQ(t.text.find(','), std::string::npos) << t.text;
}

TEST_F(BattleMap, TheLegendListsTheBuildSpotOnlyWhenAsked) {
  const char* rows[] = {"Mana Stone", "Teleport", "You", "Our structures", "Enemy structures"};
  for (const bool build_spot : {false, true}) {
    // Cleared on each pass, or the five-row results could satisfy the six-row checks.
    recorded().shapes.clear();
    texts.clear();
    draw_crusade_map_legend(game, 100, 100, build_spot);
    const int count = build_spot ? 6 : 5;
    bool box = false;
    for (const Shape& s : recorded().shapes) {
      // The box starts 6 outside the given corner and is 13 high for each row plus 6: 71 for five
      // rows, 84 for six. The width has just a lower bound here.
      if (s.kind == Shape::kFill && s.x == 94 && s.y == 94 && s.height == count * 13 + 6 && s.width >= 122) box = true;
    }
    EXPECT_TRUE(box) << build_spot;
    // Each label's box starts 3 above its row's top, beside the icon.
    int r = 0;
    for (const char* row : rows) {
      // Row 2 belongs to the build spot when it is listed, so "You" and the rows after it move
      // down by one.
      if (r == 2 && build_spot) ++r;
      const auto* label = texts.last(row);
      ASSERT_NE(label, nullptr) << row;
      EXPECT_EQ(label->x, 116) << row;
      EXPECT_EQ(label->y, 100 + 1 + 13 * r - 3) << row;
      EXPECT_EQ(label->h, 13) << row;
      ++r;
    }
    // The label must be absent as well as present, which is why the two truth values are compared.
    EXPECT_EQ(texts.last("Build spot") != nullptr, build_spot);
    if (build_spot) {
      EXPECT_EQ(texts.last("Build spot")->y, 100 + 1 + 13 * 2 - 3);
    }
    // Our city's colour first, then the other's.
    EXPECT_TRUE(filled(103, 100 + 1 + 13 * (count - 2) + 3 - 3, 7, 7, kCrusadeSideOneColour));
    EXPECT_TRUE(filled(103, 100 + 1 + 13 * (count - 1) + 3 - 3, 7, 7, kCrusadeSideTwoColour));
  }
  // Without the stone's image the legend's stone is the interface frame too.
  interface_sheet->clear();
  draw_crusade_map_legend(game, 100, 100, false);
  // The order follows the rows: frame 40 for the stone, then 42 for the teleport point.
  EXPECT_EQ(sheet_frames(), (std::vector<int>{40, 42}));
}

}  // namespace
