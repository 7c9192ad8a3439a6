// The ground pass: the ground layers of effects 166 and 195, in slot order,
// from the game's sprite table.
#include <climits>
#include <vector>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/spell_fx.h"
#include "tests/client/effects/engine/procedural_fixture.h"

namespace {

namespace spell_fx = qm::client::spell_fx;

class GroundPass : public qm::test::ProceduralFixture {
 protected:
  GroundPass() {
    // The ground sheets, each with 10 frames, so frame 9 is the last. Each is tagged with its
    // index, which lets tags() be compared with sheet numbers.
    for (int index : {55, 250, 252, 254, 256}) {
      add_sprite(game.effect_sprites, index, 10).set_log(&log, index);
    }
    // Overlays and unrelated sheets must stay untouched by this pass.
    for (int index : {251, 255, 8}) add_sprite(game.effect_sprites, index, 10).set_log(&log, index);
  }

  // An area mark at the start of its run, on the given tile. With frame_max 9 a running effect's
  // frame equals the expected sheet frame.
  CEffect& mark(int slot, int type, int tile_x, int tile_y) {
    CEffect& e = put(slot, type);
    e.dst_x = tile_x;
    e.dst_y = tile_y;
    e.frame = 0;
    e.frame_max = 9;
    return e;
  }

  // Reduces the log to sheet numbers in draw order, so one comparison covers both which layers
  // appear and their sequence.
  std::vector<int> tags() const {
    std::vector<int> out;
    for (const auto& entry : log) out.push_back(entry.tag);
    return out;
  }

  // Nothing empties this between passes; a test that draws more than once clears it itself.
  std::vector<qm::test::RecordingSprite::SharedLogEntry> log;
};

TEST_F(GroundPass, DrawsOnlyTheGroundLayersOfAreaMarksInSlotOrder) {
  // Tile (10, 10) is world (320, 320), less this view (288, 256). Tile (3, 4) is (96, 128) and
  // becomes (64, 64).
  game.camera.x = 32;
  game.camera.y = 64;
  // Slot 5 is filled before slot 2, so the expected order can only come from the slot numbers.
  mark(5, 195, 3, 4);
  mark(2, 166, 10, 10);
  put(0, 1);
  put(1, 254);
  // Same type as the mark in slot 2 but suppressed, so sheets 55, 256 and 254 must appear once
  // each.
  mark(3, 166, 1, 1).suppressed = 1;
  manager.draw_ground_pass();

  EXPECT_EQ(tags(), (std::vector<int>{55, 256, 254, 252, 250}));
  ASSERT_EQ(log.size(), 5u);
  // Type 166 at D = (288, 256): the black shadow 35 pixels lower at alpha 0.7.
  EXPECT_EQ(log[0].draw.x, 288);
  EXPECT_EQ(log[0].draw.y, 256 + 35);
  EXPECT_FLOAT_EQ(log[0].draw.params.alpha, 0.7f);
  EXPECT_EQ(log[0].draw.params.blend_mode, 0u);
  EXPECT_TRUE(log[0].draw.params.tint);
  EXPECT_EQ(log[0].draw.params.tint_r + log[0].draw.params.tint_g + log[0].draw.params.tint_b, 0);
  // The ground darkens what lies under it; the glow adds.
  EXPECT_EQ(log[1].draw.y, 256);
  EXPECT_EQ(log[1].draw.params.blend_mode, 5u);
  EXPECT_FLOAT_EQ(log[1].draw.params.alpha, 1.0f);
  EXPECT_EQ(log[2].draw.params.blend_mode, 1u);
  // Type 195 at D = (64, 64).
  EXPECT_EQ(log[3].draw.x, 64);
  EXPECT_EQ(log[3].draw.y, 64);
  EXPECT_EQ(log[3].draw.params.blend_mode, 5u);
  EXPECT_EQ(log[4].draw.params.blend_mode, 1u);
}

TEST_F(GroundPass, FramesFollowTheProgressAndNegativeFramesDrawNothing) {
  const struct {
    int frame;
    int frame_max;
    int sprite_frame;
  } cases[] = {{0, 9, 0}, {5, 9, 5}, {9, 9, 9}, {40, 9, 9}, {3, 0, 9}, {3, -1, 9}, {0, -128, 9}};
  // Frames past the end stop at 9, as 40 of 9 shows. A frame_max of zero or below counts as
  // finished, so even frame 0 of -128 shows 9.
  for (const auto& c : cases) {
    log.clear();
    CEffect& e = mark(0, 195, 2, 2);
    e.frame = static_cast<std::int8_t>(c.frame);
    e.frame_max = static_cast<std::int8_t>(c.frame_max);
    manager.draw_ground_pass();
    ASSERT_EQ(log.size(), 2u) << c.frame << "/" << c.frame_max;
    EXPECT_EQ(log[0].draw.frame, c.sprite_frame) << c.frame << "/" << c.frame_max;
  }
  log.clear();
  mark(0, 166, 2, 2).frame = -1;
  manager.draw_ground_pass();
  // Called directly, since the ground pass does not reach the main layer; a delayed mark must show
  // neither.
  spell_fx::draw_main(game, *manager.slot(0));
  EXPECT_TRUE(log.empty());
}

TEST_F(GroundPass, MissingSheetsAndExtremeTilesAreHarmless) {
  game.effect_sprites.erase(55);
  game.effect_sprites.erase(256);
  // Tile to pixel conversion has to clamp here. Sheet 254 is still drawn although the two layers
  // before it lack their sheets.
  mark(0, 166, INT_MAX, INT_MIN);
  manager.draw_ground_pass();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].tag, 254);
  EXPECT_EQ(log[0].draw.x, INT_MAX);
  EXPECT_EQ(log[0].draw.y, INT_MIN);

  // Neither layer function draws for other types.
  log.clear();
  CEffect& other = put(1, 167);
  spell_fx::draw_ground(game, other);
  spell_fx::draw_main(game, other);
  EXPECT_TRUE(log.empty());
}

}  // namespace
