/*
 * Checks how bar art reaches the renderer: which source rectangle a frame takes, where it lands on
 * screen, and which points count as hits on an image's alpha mask. The fixture writes a small art
 * folder, loads it and looks pieces up by name, and the draw functions run against a recording
 * renderer. Nothing clears the record within a test, so an assertion sees the image draws made up
 * to that point. Slot icons are covered too, spells through the atlas and items through an
 * installed callback.
 */
#include "client/ui/hud/bar_piece_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/hotbar_layout.h"
#include "tests/client/ui/hud/bar_art_fixture.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::hud::BarClip;
using qm::hud::BarPiece;

std::vector<std::string> image_draws(const qm::test::CallRecord& record) {
  std::vector<std::string> out;
  for (const auto& call : record.calls()) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the arguments later in the name do not matter.
    if (call.name.rfind("renderer.draw_image", 0) == 0) out.push_back(call.name);
  }
  return out;
}

// Art at P = 2 with a 4-frame strip, a 2-column grid and a mask image.
class BarDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without cols the strip lies in one row of four, while the grid wraps after two and carries
    // its own offset of 1,2. "lost" names a file that is not written below and "bare" names none,
    // giving two different ways to have no image.
    folder.write("pieces.json", R"({"scale": 2,
        "layouts": {"8": {}}, "layouts_r": {"8": {}},
        "shared": {"strip": {"img": "strip.png", "w": 4, "h": 4, "n": 4},
                   "grid": {"img": "grid.png", "w": 4, "h": 4, "n": 4, "cols": 2, "x": 1, "y": 2},
                   "lost": {"img": "missing.png", "w": 4, "h": 4},
                   "mask": {"img": "mask.png", "w": 6, "h": 4},
                   "bare": {"w": 4, "h": 4}}})");
    // Four frames of 4 pixels need 16 across; the grid's two columns and two rows need 8×8.
    folder.write_png("strip.png", 16, 4, [](unsigned, unsigned) { return 255; });
    folder.write_png("grid.png", 8, 8, [](unsigned, unsigned) { return 255; });
    // Cells are 2×2 art pixels; the centre pixel of cell (i, j) is (2i+1, 2j+1).
    folder.write_png("mask.png", 6, 4, [](unsigned x, unsigned y) {
      if (x == 1 && y == 1) return 25;  // solid: just above the threshold
      if (x == 3 && y == 1) return 24;  // clear: at the threshold
      if (x == 4 && y == 2) return 255; // not a centre pixel
      if (x == 5 && y == 3) return 200; // solid
      return 0;
    });
    // A fatal failure in SetUp keeps the test body from running on art that did not load.
    ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
  }

  const BarPiece& piece(const char* name) { return qm::hud::find_shared_bar_piece(name); }

  qm::test::BarArtFolder folder;
  // Declared before the renderer, since members are initialised in declaration order and the
  // renderer is built from this pointer.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record};
};

TEST_F(BarDraw, FrameCellsOfRowsAndGrids) {
  // Frame f sits at column f % cols and row f / cols, after f is clamped to 0..n-1. Grid frame 2
  // is column 0, row 1, so 0,4; strip frame 9 becomes 3, so 12,0; strip frame -3 becomes 0.
  struct Case {
    const char* name;
    int frame;
    int x, y;
  } cases[] = {{"strip", 0, 0, 0},  {"strip", 2, 8, 0},  {"strip", 3, 12, 0}, {"strip", 9, 12, 0},
               {"strip", -3, 0, 0}, {"grid", 1, 4, 0},   {"grid", 2, 0, 4},   {"grid", 3, 4, 4},
               {"grid", 7, 4, 4}};
  for (const Case& c : cases) {
    const auto cell = qm::hud::bar_frame_cell(piece(c.name), c.frame);
    EXPECT_EQ(cell.x, c.x) << c.name << " " << c.frame;
    EXPECT_EQ(cell.y, c.y) << c.name << " " << c.frame;
    EXPECT_EQ(cell.w, 4);
    EXPECT_EQ(cell.h, 4);
  }
}

TEST_F(BarDraw, PieceOffsetScaleAndFrame) {
  // The piece's own 1,2 is added to the offset 10,20 before scaling: 100 + 11 × 0.5 = 105.5 and 50
  // + 22 × 0.5 = 61.
  qm::hud::draw_bar_piece(renderer, piece("grid"), 100, 50, 0.5f, 10, 20, 1.0f, 3, std::nullopt, false);
  // Frame 99 clamps to the last one at x 12, and opacity 0.5 gives 127.5, rounded to alpha 128.
  qm::hud::draw_bar_piece(renderer, piece("strip"), 0, 0, 1.0f, 0, 0, 0.5f, 99, std::nullopt, false);
  const auto draws = image_draws(*record);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(draws[0].find("grid.png 105.5,61 2x2 src 4,4 4x4 a255"), std::string::npos) << draws[0];
  EXPECT_NE(draws[1].find("strip.png 0,0 4x4 src 12,0 4x4 a128"), std::string::npos) << draws[1];
}

TEST_F(BarDraw, ClipShowsWholeArtPixels) {
  // At scale 2 the strip's frame covers 0..8 on screen; a clip edge at 3 cuts
  // art pixel 1, which is shown whole.
  qm::hud::draw_bar_piece(renderer, piece("strip"), 0, 0, 2.0f, 0, 0, 1.0f, 1, BarClip{3, 0, 5.5f, 8}, false);
  const auto draws = image_draws(*record);
  ASSERT_EQ(draws.size(), 1u);
  // In art pixels the clip runs from 1.5, lowered to 1, to 2.75, raised to 3. Those two columns
  // land at x 2 with width 4, and the source starts at frame 1's x of 4 plus 1.
  EXPECT_NE(draws[0].find("strip.png 2,0 4x8 src 5,0 2x4"), std::string::npos) << draws[0];
}

TEST_F(BarDraw, EmptyClipsDrawNothing) {
  // In turn: past the right edge, no width, no height, and touching only the corner. The second
  // must be rejected before its edges are widened to whole art pixels, or 1.5..1.5 would grow to
  // 1..2 and draw a column.
  const BarClip clips[] = {{20, 0, 30, 8}, {3, 0, 3, 8}, {0, 5, 8, 5}, {-10, -10, 0, 0}};
  for (const BarClip& clip : clips) {
    qm::hud::draw_bar_piece(renderer, piece("strip"), 0, 0, 2.0f, 0, 0, 1.0f, 0, clip, false);
  }
  EXPECT_TRUE(image_draws(*record).empty());
}

TEST_F(BarDraw, MissingOrNoImageNeverDrawsNorHits) {
  qm::hud::draw_bar_piece(renderer, piece("lost"), 0, 0, 1, 0, 0, 1, 0, std::nullopt, false);
  qm::hud::draw_bar_piece(renderer, piece("bare"), 0, 0, 1, 0, 0, 1, 0, std::nullopt, false);
  qm::hud::draw_bar_piece_region(renderer, piece("lost"), 0, 0, 4, 4, 0, 0, 4, 4, 1, false);
  EXPECT_TRUE(image_draws(*record).empty());
  for (float x = 0; x < 4; x += 0.5f) {
    for (float y = 0; y < 4; y += 0.5f) {
      EXPECT_FALSE(qm::hud::bar_piece_hit(piece("lost"), x, y));
      EXPECT_FALSE(qm::hud::bar_piece_hit(piece("bare"), x, y));
    }
  }
  // The draws and hits above have already tried the missing file, so the count taken here shows
  // whether a failed load is remembered or tried again.
  const std::size_t reads = qm::hud::bar_image_reads();
  qm::hud::draw_bar_piece(renderer, piece("lost"), 0, 0, 1, 0, 0, 1, 0, std::nullopt, false);
  EXPECT_TRUE(qm::hud::bar_piece_hit(piece("mask"), 1, 1));
  EXPECT_EQ(qm::hud::bar_image_reads(), reads + 1);  // only the mask image is new
  qm::hud::bar_piece_hit(piece("lost"), 1, 1);
  EXPECT_EQ(qm::hud::bar_image_reads(), reads + 1);
}

TEST_F(BarDraw, RegionAndTextureRegionLimits) {
  // A source narrower than one pixel draws nothing, and neither does zero opacity in the next
  // call.
  qm::hud::draw_bar_piece_region(renderer, piece("strip"), 4, 0, 0.5f, 4, 0, 0, 8, 8, 1, false);
  qm::hud::draw_bar_piece_region(renderer, piece("strip"), 4, 0, 4, 4, 0, 0, 8, 8, 0.0f, false);
  EXPECT_TRUE(image_draws(*record).empty());
  qm::hud::draw_bar_piece_region(renderer, piece("strip"), 4, 0, 4, 4, 10, 20, 8, 6, 1, false);
  const auto draws = image_draws(*record);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find("strip.png 10,20 8x6 src 4,0 4x4"), std::string::npos) << draws[0];
}

TEST_F(BarDraw, MaskCellsFollowTheCentrePixel) {
  const auto& mask = qm::hud::bar_mask("mask.png");
  ASSERT_EQ(mask.width, 3);
  ASSERT_EQ(mask.height, 2);
  struct Case {
    float x, y;
    bool hit;
  } cases[] = {{0, 0, true},   {1.9f, 1.9f, true}, {2, 0, false}, {3.5f, 1, false}, {4, 2, true},
               {5.9f, 3.9f, true}, {4, 0, false},  {0, 2, false}, {6, 0, false},    {-0.5f, 0, false},
               {0, 4, false}};
  // Points map to 2-pixel cells: 1.9 is still cell 0, 2 is cell 1. The point at -0.5 must miss
  // although cell 0 is solid, so rounding towards zero would wrongly hit.
  for (const Case& c : cases) {
    EXPECT_EQ(qm::hud::bar_piece_hit(piece("mask"), c.x, c.y), c.hit) << c.x << "," << c.y;
  }
}

TEST(BarMask, BuiltFromPixels) {
  // 3×3 cells at P = 3 over a 10×7 image: the spare column and row are ignored.
  std::vector<std::uint8_t> rgba(10 * 7 * 4, 0);
  // Returns the alpha byte of a pixel by reference, the last of its four; pixel (1, 1) is at (10 +
  // 1) × 4 + 3 = 47.
  auto alpha = [&](int x, int y) -> std::uint8_t& { return rgba[(y * 10 + x) * 4 + 3]; };
  alpha(1, 1) = 255;
  alpha(4, 4) = 25;
  alpha(7, 1) = 24;
  alpha(0, 0) = 255;
  const auto mask = qm::hud::build_bar_mask(rgba.data(), 10, 7, 3);
  ASSERT_EQ(mask.width, 3);
  ASSERT_EQ(mask.height, 2);
  // The centres are (3i+1, 3j+1), so the opaque pixel (0, 0) decides nothing. Cell (1, 1) is solid
  // with 25 at (4, 4), and cell (2, 0) is clear with 24 at (7, 1). Cells outside the mask read as
  // clear.
  EXPECT_TRUE(mask.at(0, 0));
  EXPECT_TRUE(mask.at(1, 1));
  EXPECT_FALSE(mask.at(2, 0));
  EXPECT_FALSE(mask.at(0, 1));
  EXPECT_FALSE(mask.at(3, 0));
  EXPECT_FALSE(mask.at(-1, 0));
  // An image smaller than one cell yields an empty mask.
  EXPECT_EQ(qm::hud::build_bar_mask(rgba.data(), 2, 2, 3).width, 0);
}

TEST_F(BarDraw, SpellIconFromTheAtlas) {
  folder.write("spell_icons.json", R"({"size": 4, "ids": {"5": [4, 0]}})");
  folder.write_png("spell_icons.png", 8, 4, [](unsigned, unsigned) { return 255; });
  qm::hud::draw_slot_icon(renderer, {qm::hud::HotbarSlot::kSpell, 5}, 100, 200, 40, 0.5f, 1);
  // Spell 6 has no atlas entry and the next slot is empty; neither adds an image, so one draw is
  // expected. It is inset by 4 on each side of the 40-pixel slot, leaving 32.
  qm::hud::draw_slot_icon(renderer, {qm::hud::HotbarSlot::kSpell, 6}, 100, 200, 40, 1.0f, 1);
  qm::hud::draw_slot_icon(renderer, {qm::hud::HotbarSlot::kEmpty, 0}, 100, 200, 40, 1.0f, 1);
  const auto draws = image_draws(*record);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].find("spell_icons.png 104,204 32x32 src 4,0 4x4 a128"), std::string::npos) << draws[0];
}

struct ItemDraw {
  int id;
  float cx, cy, side, opacity;
};
std::vector<ItemDraw> g_item_draws;

TEST_F(BarDraw, ItemIconPlacementAndEmptyStackDimming) {
  g_item_draws.clear();
  // The lambda captures nothing, so its calls are collected in the file-level vector, which is
  // cleared first.
  qm::hud::set_slot_item_icon_drawer([](qm::shared::render::IRenderer&, int id, float cx, float cy, float side,
                                        float opacity) { g_item_draws.push_back({id, cx, cy, side, opacity}); });
  qm::hud::draw_slot_icon(renderer, {qm::hud::HotbarSlot::kItem, 77}, 10, 20, 50, 0.8f, 3);
  qm::hud::draw_slot_icon(renderer, {qm::hud::HotbarSlot::kItem, 78}, 10, 20, 50, 0.8f, 0);
  // Removed before the first ASSERT, because an early return there would leave the callback
  // installed for later tests.
  qm::hud::set_slot_item_icon_drawer(nullptr);
  ASSERT_EQ(g_item_draws.size(), 2u);
  EXPECT_EQ(g_item_draws[0].id, 77);
  EXPECT_FLOAT_EQ(g_item_draws[0].cx, 35.0f);
  // For a slot at 10,20 of side 50 the centre is 35,45; the icon sits 2 higher, and its side is 50
  // × 0.76 = 38.
  EXPECT_FLOAT_EQ(g_item_draws[0].cy, 43.0f);
  EXPECT_FLOAT_EQ(g_item_draws[0].side, 38.0f);
  EXPECT_FLOAT_EQ(g_item_draws[0].opacity, 0.8f);
  // A count of 0 still draws the item, but multiplies the opacity by 0.35, here 0.8 down to 0.28.
  EXPECT_FLOAT_EQ(g_item_draws[1].opacity, 0.8f * 0.35f);
}

}  // namespace
