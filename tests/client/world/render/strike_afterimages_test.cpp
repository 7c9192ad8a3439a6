// A strike notice's afterimages as the player-layer pass draws them: the
// attack pose toward the character hit, additive, turning from white to dark
// red, fading in, then dissolving, gone after 560 ms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;

// Sends a strike notice to a test game, moves a fake clock on and draws the striker through the
// player-layer pass, then checks what reached the body sheets. Only the eight attack sheets are
// traced, and they all write to the fixture's one log, so that log holds afterimages and not the
// standing body. The notice has to be dispatched before the clock moves, because ages count from
// it. A second test draws the character hit and expects no afterimage.
constexpr int kOwnerType = 1;
constexpr int kFramesPerDirection = 8;
constexpr int kTileX = 100;
constexpr int kTileY = 100;
constexpr std::uint16_t kStriker = 77;
constexpr std::uint16_t kStruck = 78;
constexpr int kPlainAttackMotion = 5;

// Each motion takes eight sheets, one per direction. For type 1 and motion 5 this gives 380 + 120
// + 40 = 540, so directions 1 to 8 use sheets 540 to 547.
int body_base(int motion) { return 380 + kOwnerType * 120 + motion * 8; }

// One draw, with a copy of the global draw state at that moment. It must be copied during the
// draw, since the pass puts the frame fraction back before it returns.
struct Seen {
  int direction = 0;
  int x = 0;
  int frame = 0;
  bool override_active = false;
  sprite::SpriteDrawParams params;
  float phase = 0.0f;
};

// A body sheet of one direction that notes every draw and the override then in force.
class TraceSprite : public qm::test::RecordingSprite {
 public:
  TraceSprite(int direction, std::vector<Seen>* log)
      : RecordingSprite(16, 40, 60), direction_(direction), log_(log) {}

  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    Seen seen;
    seen.direction = direction_;
    seen.x = x;
    seen.frame = frame;
    seen.override_active = sprite::sprite_draw_override.active;
    // Read from the global override, not from the params argument, which is only handed on to the
    // base class.
    seen.params = sprite::sprite_draw_override.params;
    seen.phase = sprite::hd_subframe_phase;
    log_->push_back(seen);
    RecordingSprite::draw(x, y, frame, params);
  }

 private:
  int direction_;
  std::vector<Seen>* log_;
};

class StrikeAfterimages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source captures this, so TearDown must clear it before the fixture is destroyed.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kTileX - 40, kTileY - 40);
    place(kStriker, kTileX, kTileY);
    place(kStruck, kTileX + 1, kTileY);
    for (int d = 1; d <= 8; ++d) {
      game.sprites.set(static_cast<std::uint64_t>(body_base(kPlainAttackMotion) + d - 1),
                       new TraceSprite(d, &drawn));
    }
    // Not zero, so that a fraction put back by the pass can be told from one merely reset.
    sprite::hd_subframe_phase = 0.25f;
  }
  void TearDown() override {
    qm::shared::set_time_ms_source(nullptr);
    sprite::hd_subframe_phase = 0.0f;
  }

  void place(std::uint16_t id, int x, int y) {
    MapCell* cell = game.map_data->cell_at(x, y);
    ASSERT_NE(cell, nullptr);
    cell->object_id = id;
    cell->object_type = kOwnerType;
  }

  // The striker standing and facing north, drawn at (200, 300) as the world
  // pass draws a character.
  std::vector<Seen> draw_striker() {
    // Emptied first, so the returned list holds this pass alone.
    drawn.clear();
    CEntityRenderState state;
    state.object_id = kStriker;
    state.owner_type = kOwnerType;
    // North, while the character hit stands to the east: a copy that used the striker's own facing
    // would log direction 1 instead of 3.
    state.direction = 1;
    std::strcpy(state.name.data(), "Striker");
    EquipmentIndices indices;
    build_player_equipment_indices(indices, state, 0, false, false);
    RenderHelpers::draw_player_layers(game, indices, state, 200, 300, false, kStandardBackOrder,
                                      kFramesPerDirection, false);
    return drawn;
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t clock_ms = 70000;
  std::vector<Seen> drawn;
};

TEST_F(StrikeAfterimages, TheAttackPoseLungesTowardTheCharacterHitAndFades) {
  // Only the striker's tile is written into the notice; the character hit is already placed one
  // tile east of it.
  const qm::test::MessageBuilder strike =
      qm::test::MessageBuilder(0x0FA314D0, 3142).i16(6, kTileX).i16(8, kTileY);
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, strike.data(), strike.size()));
  const std::int64_t struck_at = clock_ms;
  struct Case {
    std::int64_t age_ms;
    bool shown;
    int frame;
    float phase;
    int x;
    float alpha;
    float dissolve;
    std::int16_t red;
    std::int16_t green;
  };
  // A frame lasts 78 ms: 280 / 78 = 3.5897 gives frame 3 at phase 0.5897, while at 559 ms the last
  // frame, 7, is held at phase 0. The colour runs linearly over the 560 ms, so halfway green is
  // (255 + 15) / 2 = 135 and red is 196.5, rounded to 197. The lunge starts 15 pixels past the
  // striker's x of 200 and ends 25 past it.
  const Case cases[] = {
      {0, true, 0, 0.0f, 215, 0.0f, -1.0f, 255, 255},
      {30, true, 0, 0.3846f, 216, 0.2906f, -1.0f, 255, 255},
      {280, true, 3, 0.5897f, 223, 0.425f, 0.2038f, 197, 135},
      {559, true, 7, 0.0f, 225, 0.2506f, 1.0470f, 138, 15},
      {560, false, 0, 0.0f, 0, 0.0f, 0.0f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age_ms);
    // Set from the strike time rather than added up, so each age is independent of the row before.
    clock_ms = struck_at + c.age_ms;
    const std::vector<Seen> seen = draw_striker();
    if (!c.shown) {
      EXPECT_TRUE(seen.empty());
      continue;
    }
    ASSERT_EQ(seen.size(), 1u);
    const Seen& copy = seen[0];
    EXPECT_TRUE(copy.override_active);
    EXPECT_EQ(copy.direction, 3) << "toward the character to the east";
    EXPECT_EQ(copy.frame, c.frame);
    EXPECT_NEAR(copy.phase, c.phase, 1e-3);
    EXPECT_EQ(copy.x, c.x);
    EXPECT_NEAR(copy.params.alpha, c.alpha, 1e-3);
    EXPECT_NEAR(copy.params.dissolve, c.dissolve, 1e-3);
    EXPECT_TRUE(copy.params.tint);
    EXPECT_EQ(copy.params.tint_r, c.red);
    EXPECT_EQ(copy.params.tint_g, c.green);
    EXPECT_EQ(copy.params.tint_b, c.green);
    EXPECT_EQ(copy.params.blend_mode, 1u);
    EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.25f) << "the frame fraction comes back";
  }
}

TEST_F(StrikeAfterimages, OnlyTheStrikerThrowsThem) {
  const qm::test::MessageBuilder strike =
      qm::test::MessageBuilder(0x0FA314D0, 3142).i16(6, kTileX).i16(8, kTileY);
  EXPECT_TRUE(draw_striker().empty()) << "nothing before a strike";
  ASSERT_TRUE(game.notify_dispatch(0x0FA314D0, strike.data(), strike.size()));
  // Well inside the 560 ms life, so an empty log means this character has no afterimage, not that
  // it has expired.
  clock_ms += 100;
  drawn.clear();
  CEntityRenderState other;
  other.object_id = kStruck;
  other.owner_type = kOwnerType;
  other.direction = 1;
  EquipmentIndices indices;
  build_player_equipment_indices(indices, other, 0, false, false);
  RenderHelpers::draw_player_layers(game, indices, other, 200, 300, false, kStandardBackOrder,
                                    kFramesPerDirection, false);
  EXPECT_TRUE(drawn.empty());
}

}  // namespace
