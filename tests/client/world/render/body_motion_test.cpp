// Dying objects and dead bodies drawn onto recording sheets: the death
// motions, the poses bodies lie in, the fade, and what a few bosses leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/frame_sections.h"
#include "client/core/loading/npc_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/render/body_poses.h"
#include "client/world/render/layer_trace.h"
#include "client/world/render/motion_drawers.h"
#include "tests/client/effects/weather/bolt_capture.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/mount_file.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// Runs the screen's drawing for motions 10 and 101 and checks the sheets, frames, colours and
// rectangle that come out. A test loads sheets by number, fills game.current_object with
// reset_object, adds equipment or kinds, then calls draw; this order matters because reset_object
// wipes the state. Results return through the recording sheets, the observed layer steps, the
// captured bolts and the object's frame. That frame has two meanings: a step of the motion while
// dying, and a fade counter on a dead body, where -1 means not fading.
constexpr int kCell = 40;
// The tile handed to the draw call, whose cell holds the corpse fields. It is not the cell at
// kCell, which holds the animation times and the effect counter.
constexpr int kTileX = 10;
constexpr int kTileY = 12;
constexpr int kX = 300;
constexpr int kY = 200;
constexpr int kDeadBody = 101;
constexpr int kDying = 10;
constexpr int kLabelSection = 11;

// A player type has a block of 120 sheets, 15 motions of 8 directions. player_body(1, 11) is 380 +
// 120 + 88 = 588, and direction 3 adds 2 to give 590.
int player_body(int owner_type, int motion) { return 380 + owner_type * 120 + motion * 8; }
// A monster type has 56 sheets, 7 motions of 8 directions. block_of(40) is 16440 + 2240 = 18680,
// and its motion 4 starts 32 sheets later at 18712.
int block_of(int owner_type) { return 16440 + owner_type * 56; }
// The DEAD pictures of the first mount archive, direction 1.
constexpr int kMountDeadSheets = 40000 + 40;

// A sheet that also notes the sub-frame phase each draw was made under.
class PhaseSprite : public RecordingSprite {
 public:
  PhaseSprite() : RecordingSprite(32, 40, 60) {}
  // The phase is a global that the drawing code may change for one draw and then put back, so it
  // has to be read during the call.
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    phases.push_back(sprite::hd_subframe_phase);
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<float> phases;
};

// A body and its ground shadow can land on the same sheet. Dropping the shadow draws leaves the
// body alone to be counted.
std::vector<RecordingSprite::Draw> unshadowed(const RecordingSprite& sheet) {
  std::vector<RecordingSprite::Draw> out;
  for (const auto& d : sheet.draws()) {
    if (!d.params.shadow) out.push_back(d);
  }
  return out;
}

class Bodies : public ::testing::Test {
 protected:
  Bodies() : screen(&game) {}

  void SetUp() override {
    // The observer is kept outside the fixture and captures this, so it must be removed before the
    // fixture is destroyed.
    set_layer_step_observer([this](const LayerStepCall& call) { steps.push_back(call); });
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.current_cell_x = kCell;
    game.current_cell_y = kCell;
    reset_object(1, 3, -1);
  }
  // The observer, the manifest frames and the phase all live outside the fixture, so they are put
  // back by hand.
  void TearDown() override {
    set_layer_step_observer(nullptr);
    npc_dead_frames.clear();
    sprite::hd_subframe_phase = 0.0f;
  }

  // Starts from a fresh state, so nothing an earlier draw wrote back, such as frame or kind_a,
  // reaches the next one. Other fields a case needs must be set after this call. A frame of -1
  // stands for a body that is not fading.
  void reset_object(int owner_type, int direction, int frame, const char* name = "Corpse") {
    CEntityRenderState& s = game.current_object;
    s = CEntityRenderState{};
    s.object_id = 77;
    s.owner_type = static_cast<std::int16_t>(owner_type);
    s.direction = static_cast<std::int8_t>(direction);
    s.frame = static_cast<std::int8_t>(frame);
    // Copies at most one byte less than the array holds, so the last byte stays as the fresh state
    // left it.
    std::strncpy(s.name.data(), name, s.name.size() - 1);
  }

  // The cell that current_cell_x and current_cell_y point at. Tests set its frame_ms, last_step_ms
  // and status_frame to steer the timing.
  MapCell& cell() { return *game.map_data->cell_at_offset(kCell, kCell); }

  PhaseSprite* sheet(int number) {
    auto* s = new PhaseSprite();
    game.sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // The eight directions of one motion, from `base`.
  std::vector<PhaseSprite*> directions(int base) {
    // Index d holds direction d + 1, so a body facing direction 3 is found at [2].
    std::vector<PhaseSprite*> out;
    for (int d = 0; d < 8; ++d) out.push_back(sheet(base + d));
    return out;
  }
  // Effect sheets have a table of their own, so effect(33) and sheet(33) would be two different
  // pictures.
  RecordingSprite* effect(int number) {
    auto* s = new RecordingSprite(40, 20, 20);
    game.effect_sprites.set(static_cast<std::uint64_t>(number), s);
    return s;
  }

  // Gives the first step of that kind, or null when the layer was not drawn. The pointer leads
  // into steps, so it is dead after the next draw, which clears them.
  const LayerStepCall* step(LayerStep kind) const {
    for (const LayerStepCall& call : steps) {
      if (call.step == kind) return &call;
    }
    return nullptr;
  }

  // Clears the steps and bolts, so checks see one drawing only; draws on the sheets are kept, and
  // tests that draw again clear those themselves. The fixed time makes the phase predictable: with
  // last_step_ms 49950 and frame_ms 100 it is (50000 - 49950) / 100 = 0.5.
  ObjectRect draw(int motion, bool focus = false, std::uint32_t now = 50000) {
    steps.clear();
    bolts.clear();
    return screen.draw_object_for_motion(motion, kTileX, kTileY, kX, kY, focus, now);
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TempDir dir;
  qm::test::TestGame game;
  Screen_OnGame screen;
  std::vector<LayerStepCall> steps;
  // The lightning the weather layer draws.
  qm::test::BoltCapture bolts;
};

// ---- the player's death motion and body

TEST_F(Bodies, ADyingPlayerPlaysItsDeathMotionWithItsDyingCompanion) {
  std::vector<RecordingSprite*> companions;
  // Forty-eight sheets from 10800 on. The one expected below has index 3 * 8 + 2 = 26, sheet
  // 10826: the fourth group of eight, third direction.
  for (int i = 0; i < 48; ++i) {
    auto* s = new RecordingSprite(16, 16, 16);
    game.sprites.set(static_cast<std::uint64_t>(10800 + i), s);
    companions.push_back(s);
  }
  auto bodies = directions(player_body(1, 11));
  reset_object(1, 3, 6);
  game.current_object.combat_mode = 1;
  game.current_object.invisible = 1;  // no visibility test while dying
  game.current_object.companions[0] = 1;
  // A weapon is equipped, so its missing step below comes from the motion and not from an empty
  // hand.
  game.current_object.equipment[kPairRightHand] = {30, 4};

  const ObjectRect rect = draw(kDying);
  const LayerStepCall* body = step(LayerStep::kBody);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->sprite, player_body(1, 11) + 2);
  EXPECT_EQ(body->frame, 6);
  EXPECT_FALSE(body->ghost);
  EXPECT_EQ(step(LayerStep::kRightHand), nullptr) << "both hands are off";
  const RecordingSprite* companion = companions[3 * 8 + 2];
  ASSERT_EQ(companion->draws().size(), 1u);
  EXPECT_EQ(companion->draws()[0].frame, 6) << "the whole frame, no modulo";
  EXPECT_EQ(companion->draws()[0].x, kX + 20);
  EXPECT_EQ(companion->draws()[0].y, kY - 20);
  // The returned rectangle must be the bounds of the body sprite alone, not widened by the
  // companion drawn beside it.
  ObjectRect expected;
  ASSERT_TRUE(bodies[2]->last_bounds(expected.left, expected.top, expected.right, expected.bottom));
  EXPECT_EQ(rect, expected);

  // The focus pass draws no layers.
  draw(kDying, true);
  EXPECT_TRUE(steps.empty());
}

TEST_F(Bodies, AnUnfadedPlayerBodyLiesWholeInItsLastFrame) {
  auto bodies = directions(player_body(1, 11));
  // These times would give a phase of 0.5, and the global starts at 0.25. The 0.999 seen during
  // the draw can come from neither, and 0.25 must be back afterwards.
  cell().animation.frame_ms = 100;
  cell().animation.last_step_ms = 49950;
  sprite::hd_subframe_phase = 0.25f;
  reset_object(1, 5, -1);
  game.current_object.equipment[kPairBack] = {40, 2};
  game.current_object.equipment[kPairRightHand] = {30, 4};
  MapCell& body_cell = *game.map_data->cell_at(kTileX, kTileY);
  // As a signed byte 255 is -1, the same unfaded value that reset_object puts into the drawn copy.
  body_cell.corpse_fade = 255;

  draw(kDeadBody);
  const LayerStepCall* body = step(LayerStep::kBody);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->sprite, player_body(1, 11) + 4);
  EXPECT_EQ(body->frame, 7);
  const LayerStepCall* hair = step(LayerStep::kHair);
  ASSERT_NE(hair, nullptr);
  // Hair frames come in groups of eight per direction. Direction 5 is group 4, so frame 7 becomes
  // 4 * 8 + 7 = 39.
  EXPECT_EQ(hair->frame, 4 * 8 + 7);
  EXPECT_EQ(step(LayerStep::kRightHand), nullptr);
  EXPECT_EQ(game.current_object.frame, 7);
  EXPECT_EQ(body_cell.corpse_fade, 255) << "only the drawn copy changes";
  ASSERT_FALSE(bodies[4]->phases.empty());
  EXPECT_FLOAT_EQ(bodies[4]->phases.back(), 0.999f);
  EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.25f);
  // Facing down, the back comes in front of the body.
  int back = -1;
  int underwear = -1;
  // A step that never happened keeps its -1, so a back that was not drawn fails the comparison
  // below.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].step == LayerStep::kBack) back = static_cast<int>(i);
    if (steps[i].step == LayerStep::kUnderwear) underwear = static_cast<int>(i);
  }
  EXPECT_GT(back, underwear);
}

TEST(CorpseFade, AlphaAndTintByFadeCounter) {
  struct Case {
    int counter;
    bool red;
    bool whole;
    float alpha;
    int r, g, b;
  };
  // A negative counter means a whole body. From 0 on, alpha is 0.7 * (10 - counter) / 10 and the
  // colour shrinks by the same factor: counter 4 gives 0.7 * 0.6 = 0.42, and the red corpse's 202
  // becomes 121.2, kept as 121. From 10 on both stay at 0 instead of going negative.
  const Case cases[] = {
      {-1, false, true, 1.0f, 0, 0, 0},        {-1, true, true, 1.0f, 0, 0, 0},
      {-128, true, true, 1.0f, 0, 0, 0},       {0, false, false, 0.7f, 192, 192, 192},
      {0, true, false, 0.7f, 202, 182, 182},   {4, true, false, 0.42f, 121, 109, 109},
      {4, false, false, 0.42f, 115, 115, 115}, {9, true, false, 0.07f, 20, 18, 18},
      {10, true, false, 0.0f, 0, 0, 0},        {127, false, false, 0.0f, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const CorpseFade fade = corpse_fade(c.counter, c.red);
    EXPECT_EQ(fade.whole, c.whole) << c.counter;
    // A whole body is drawn without the fade, so its alpha and colour are not compared.
    if (c.whole) continue;
    EXPECT_NEAR(fade.alpha, c.alpha, 1e-6f) << c.counter;
    EXPECT_EQ(fade.r, c.r) << c.counter << " red " << c.red;
    EXPECT_EQ(fade.g, c.g) << c.counter << " red " << c.red;
    EXPECT_EQ(fade.b, c.b) << c.counter << " red " << c.red;
  }
}

TEST_F(Bodies, AFadingPlayerBodyDrawsOnlyItsBodySpriteInItsFade) {
  auto bodies = directions(player_body(2, 11));
  struct Case {
    int counter;
    bool red;
    float alpha;
    int r, g, b;
  };
  // Counter 12 lies past the end of the fade: the body is still drawn once, at alpha 0, and still
  // returns a rectangle.
  const Case cases[] = {{4, true, 0.42f, 121, 109, 109},
                        {4, false, 0.42f, 115, 115, 115},
                        {12, true, 0.0f, 0, 0, 0}};
  for (const Case& c : cases) {
    bodies[2]->clear();
    reset_object(2, 3, c.counter);
    game.current_object.corpse_tint = c.red ? 1 : 0;
    const ObjectRect rect = draw(kDeadBody);
    EXPECT_TRUE(steps.empty()) << "no layers while fading";
    ASSERT_EQ(bodies[2]->draws().size(), 1u) << c.counter;
    const auto& d = bodies[2]->draws()[0];
    EXPECT_EQ(d.x, kX);
    EXPECT_EQ(d.y, kY);
    // The pose is the last frame whatever the counter says; the counter decides only alpha and
    // colour.
    EXPECT_EQ(d.frame, 7);
    EXPECT_NEAR(d.params.alpha, c.alpha, 1e-6f);
    EXPECT_TRUE(d.params.tint);
    EXPECT_EQ(d.params.tint_r, c.r);
    EXPECT_EQ(d.params.tint_g, c.g);
    EXPECT_EQ(d.params.tint_b, c.b);
    EXPECT_EQ(game.current_object.frame, c.counter) << "the fade counter stays";
    EXPECT_NE(rect.top, -1);
  }
}

TEST_F(Bodies, AMountedPlayerBodyLiesOnFootBesideItsDeadMount) {
  // The id 5 written to the file is the one kind_a names below.
  const qm::test::ScopedMountFile mounts_file(dir.path(), qm::test::one_mount_file(5, "wolf", -40));
  ASSERT_TRUE(mounts_file.loaded());
  RecordingSprite* dead_mount = new RecordingSprite(32, 40, 60);
  // Direction 3 is the third sheet of the mount's DEAD pictures, hence + 2.
  game.sprites.set(kMountDeadSheets + 2, dead_mount);
  directions(player_body(1, 11));

  reset_object(1, 3, -1);
  game.current_object.kind_a = 5;
  draw(kDeadBody);
  std::vector<RecordingSprite::Draw> mounts = unshadowed(*dead_mount);
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].x, kX);
  EXPECT_EQ(mounts[0].y, kY);
  EXPECT_EQ(mounts[0].frame, 7) << "a body already dead shows the mount's last frame";
  EXPECT_FLOAT_EQ(mounts[0].params.alpha, 1.0f);
  EXPECT_FALSE(mounts[0].params.tint);
  EXPECT_EQ(dead_mount->draws().size(), 2u) << "with its ground shadow";
  // The draw takes the mount off the object, so each later draw has to set kind_a again.
  EXPECT_EQ(game.current_object.kind_a, 0);
  EXPECT_NE(step(LayerStep::kBody), nullptr) << "the rider is drawn on foot";

  // Fading, the mount fades in grey even under a red corpse, without shadow.
  dead_mount->clear();
  reset_object(1, 3, 4);
  game.current_object.kind_a = 5;
  game.current_object.corpse_tint = 1;
  draw(kDeadBody);
  mounts = unshadowed(*dead_mount);
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(dead_mount->draws().size(), 1u);
  EXPECT_NEAR(mounts[0].params.alpha, 0.42f, 1e-6f);
  EXPECT_TRUE(mounts[0].params.tint);
  // Grey starts at 192, and 192 * 0.6 is 115 in all three channels. The red corpse colours would
  // give 121, 109, 109.
  EXPECT_EQ(mounts[0].params.tint_r, 115);
  EXPECT_EQ(mounts[0].params.tint_g, 115);
  EXPECT_EQ(mounts[0].params.tint_b, 115);

  // Not in the focus pass; a monster's pose pair is no mount.
  dead_mount->clear();
  reset_object(1, 3, -1);
  game.current_object.kind_a = 5;
  draw(kDeadBody, true);
  // This pass draws no mount but still clears kind_a, so both passes treat the rider as being on
  // foot.
  EXPECT_EQ(game.current_object.kind_a, 0);
  reset_object(40, 3, -1);
  game.current_object.kind_a = 5;
  draw(kDeadBody);
  EXPECT_TRUE(dead_mount->draws().empty());
}

TEST_F(Bodies, ADeadBodyCarriesItsFloatingTextsOrDropsASlotItLost) {
  FloatingTextList& texts = screen.floating_texts();
  directions(player_body(1, 11));
  directions(block_of(40) + 4 * 8);
  struct Case {
    int owner_type;
    bool owned;
  };
  const Case cases[] = {{1, true}, {1, false}, {40, true}, {40, false}};
  for (const Case& c : cases) {
    texts.clear();
    FloatingText text;
    text.text = "Dead!";
    // reset_object gives every object the id 77, so owner 78 makes the slot somebody else's.
    text.owner = c.owned ? 77 : 78;
    ASSERT_NE(texts.place_slot(9, text), nullptr);
    MapCell& body_cell = *game.map_data->cell_at(kTileX, kTileY);
    body_cell.corpse_text_slot = 9;
    game.current_text_slot = 9;
    // Both passes share one setup, so the second runs on the slot and the cell as the first left
    // them. Frame 2 is a fade counter here, so the text must follow a fading body too.
    for (bool focus : {false, true}) {
      reset_object(c.owner_type, 3, 2);
      draw(kDeadBody, focus);
      const FloatingText* slot = texts.get_slot(9);
      ASSERT_NE(slot, nullptr);
      if (c.owned) {
        EXPECT_EQ(slot->anchor_x, kX) << c.owner_type;
        EXPECT_EQ(slot->anchor_y, kY) << c.owner_type;
        EXPECT_EQ(body_cell.corpse_text_slot, 9);
      } else {
        // The anchor stays where it started, since a body must not move another owner's text. Only
        // the cell's reference to the slot is dropped, by setting it to 0.
        EXPECT_EQ(slot->anchor_x, 0) << c.owner_type;
        EXPECT_EQ(body_cell.corpse_text_slot, 0) << c.owner_type;
        EXPECT_TRUE(texts.is_used(9)) << "the other owner keeps its text";
      }
    }
  }
}

// ---- the monster's death motion

TEST(MonsterDyingPose, MotionAndFrameByTypeAndFrame) {
  struct Case {
    int owner_type;
    int frame;
    bool sheet_21008;
    int motion;
    int shown;
  };
  // Type 40 holds motion 0 at frame 0 below frame 4, then plays motion 4 from its start: 6 becomes
  // 6 - 4 = 2. Types 35 and 43 keep their frame in the first half, and 51 shows frame 0 in both.
  // Types 66, 73, 91 and 101 use motion 2, and 81, 86, 87 and 89 use motion 3. With sheet 21008
  // present, type 81 keeps frame 6 unsplit. A negative frame comes through unchanged.
  const Case cases[] = {
      {40, 2, false, 0, 0},   {40, 6, false, 4, 2},   {36, 3, false, 0, 0},
      {42, 4, false, 4, 0},   {35, 2, false, 0, 2},   {43, 2, false, 0, 2},
      {10, 7, false, 4, 3},   {66, 2, false, 2, 2},   {66, 6, false, 2, 2},
      {73, 3, false, 2, 3},   {101, 5, false, 2, 1},  {91, 7, false, 2, 3},
      {81, 2, false, 3, 2},   {81, 6, false, 3, 2},   {81, 6, true, 3, 6},
      {81, 2, true, 3, 2},    {86, 1, false, 3, 1},   {87, 5, false, 3, 1},
      {89, 7, false, 3, 3},   {88, 5, false, 4, 1},   {51, 2, false, 0, 0},
      {51, 6, false, 4, 0},   {-1, 5, false, 4, 1},   {32767, -3, false, 0, -3},
  };
  for (const Case& c : cases) {
    const DyingPose pose = monster_dying_pose(c.owner_type, c.frame, false, 0, c.sheet_21008);
    EXPECT_EQ(pose.motion, c.motion) << c.owner_type << " frame " << c.frame;
    EXPECT_EQ(pose.frame, c.shown) << c.owner_type << " frame " << c.frame;
    EXPECT_FALSE(pose.fixed);
  }
  // A fixed pose wins over every row.
  for (int type : {40, 51, 66, 81, 86, 10}) {
    // Frame 6 would give 6 - 4 = 2 by the split, so a 3 can only be the fixed frame. Types 66, 81
    // and 86 also give up their own motion for motion 4.
    const DyingPose pose = monster_dying_pose(type, 6, true, 3, true);
    EXPECT_EQ(pose.motion, 4) << type;
    EXPECT_EQ(pose.frame, 3) << type;
    EXPECT_TRUE(pose.fixed);
  }
}

TEST_F(Bodies, ADyingMonsterShowsItsDeathMotionAndWritesTheFrameBack) {
  auto stand = directions(block_of(40));
  auto pose = directions(block_of(40) + 4 * 8);
  struct Case {
    int frame;
    bool fixed;
    PhaseSprite* expected;
    int shown;
  };
  cell().animation.frame_ms = 100;
  cell().animation.last_step_ms = 49950;
  // The last row is the fixed pose: kind_b 5 shows frame 4, where frame 6 alone gives 6 - 4 = 2.
  const Case cases[] = {{2, false, stand[2], 0}, {6, false, pose[2], 2}, {6, true, pose[2], 4}};
  for (const Case& c : cases) {
    for (PhaseSprite* s : stand) s->clear();
    for (PhaseSprite* s : pose) s->clear();
    // phases is a list of PhaseSprite's own, which the inherited clear() does not know, so it is
    // emptied separately.
    for (PhaseSprite* s : pose) s->phases.clear();
    stand[2]->phases.clear();
    reset_object(40, 3, c.frame);
    if (c.fixed) game.current_object.kind_b = 5;
    const ObjectRect rect = draw(kDying);
    const auto body = unshadowed(*c.expected);
    ASSERT_EQ(body.size(), 1u) << c.frame;
    EXPECT_EQ(body[0].frame, c.shown);
    EXPECT_EQ(body[0].x, kX);
    EXPECT_EQ(body[0].y, kY);
    // The object ends up with the shown frame in place of the incoming one. A second draw without
    // reset_object would therefore start from a different frame.
    EXPECT_EQ(game.current_object.frame, c.shown);
    ASSERT_FALSE(c.expected->phases.empty());
    // A moving pose gets (50000 - 49950) / 100 = 0.5. A fixed pose does not advance, so its phase
    // is 0 whatever the clock says.
    EXPECT_FLOAT_EQ(c.expected->phases.back(), c.fixed ? 0.0f : 0.5f);
    ObjectRect expected;
    ASSERT_TRUE(c.expected->last_bounds(expected.left, expected.top, expected.right,
                                        expected.bottom));
    EXPECT_EQ(rect, expected);
    EXPECT_EQ(game.last_drawn_rect.x, expected.left);
    EXPECT_EQ(game.last_drawn_rect.height, expected.bottom - expected.top);
  }
}

TEST_F(Bodies, TypeOneHundredFiveLiesFortyEightPixelsLower) {
  // Dying at frame 1 still uses motion 0, while the dead body uses motion 4, 32 sheets on. Both
  // need the same drop, or the body would jump when the death motion ends.
  auto dying = directions(block_of(105));
  auto dead = directions(block_of(105) + 4 * 8);
  reset_object(105, 3, 1);
  draw(kDying);
  ASSERT_EQ(unshadowed(*dying[2]).size(), 1u);
  EXPECT_EQ(unshadowed(*dying[2])[0].y, kY + 48);
  reset_object(105, 3, -1);
  draw(kDeadBody);
  ASSERT_EQ(unshadowed(*dead[2]).size(), 1u);
  EXPECT_EQ(unshadowed(*dead[2])[0].y, kY + 48);
}

TEST_F(Bodies, DyingBossesShowTheirOwnPictures) {
  // 66: its body at half alpha.
  auto ghost = directions(block_of(66) + 2 * 8);
  reset_object(66, 3, 5);
  draw(kDying);
  ASSERT_EQ(unshadowed(*ghost[2]).size(), 1u);
  // Past the first four frames the count starts again: 5 - 4 = 1, within motion 2.
  EXPECT_EQ(unshadowed(*ghost[2])[0].frame, 1);
  EXPECT_FLOAT_EQ(unshadowed(*ghost[2])[0].params.alpha, 0.5f);

  // 73 and 101: the shade, then the wisp of their direction.
  PhaseSprite* shade = sheet(33);
  std::vector<RecordingSprite*> wisps;
  // Sheets 140 and 148 lie just outside the expected range, so an index off by one lands on a
  // recording sheet and is noticed.
  for (int n = 140; n <= 148; ++n) wisps.push_back(effect(n));
  // Indexed by direction - 1. Direction 8 shares sheet 141 with direction 1 and does not go on to
  // 148.
  const int wisp_for[] = {141, 142, 143, 144, 145, 146, 147, 141};
  for (int type : {73, 101}) {
    for (int direction = 1; direction <= 8; ++direction) {
      shade->clear();
      for (RecordingSprite* w : wisps) w->clear();
      reset_object(type, direction, 2);
      draw(kDying);
      ASSERT_EQ(shade->draws().size(), 1u);
      EXPECT_EQ(shade->draws()[0].frame, 2);
      EXPECT_FLOAT_EQ(shade->draws()[0].params.alpha, 0.5f);
      for (int n = 140; n <= 148; ++n) {
        const auto& draws = wisps[static_cast<std::size_t>(n - 140)]->draws();
        if (n != wisp_for[direction - 1]) {
          EXPECT_TRUE(draws.empty()) << type << " facing " << direction;
          continue;
        }
        ASSERT_EQ(draws.size(), 1u) << type << " facing " << direction;
        EXPECT_EQ(draws[0].frame, 10);
        EXPECT_FLOAT_EQ(draws[0].params.alpha, 0.7f);
      }
    }
  }
}

TEST_F(Bodies, TheStormBossDiesInFlamesTimedByTheEffectCounter) {
  const struct {
    int sheet, dx, dy, frames;
  } spots[] = {{152, -80, -15, 27}, {152, 0, -15, 27},   {152, -40, 0, 27},  {163, -90, -80, 12},
               {160, -60, -50, 12}, {161, -30, -20, 12}, {162, 0, -100, 12}, {163, 30, -30, 12},
               {162, 60, -90, 12},  {163, 90, -50, 12}};
  std::vector<RecordingSprite::SharedLogEntry> log;
  // One log shared by all the effect sheets keeps the order of draws across them, which separate
  // lists could not show: ten flames first, then the body.
  for (int n : {140, 141, 142, 152, 160, 161, 162, 163}) effect(n)->set_log(&log, n);
  auto pose = directions(block_of(81) + 3 * 8);
  // Each flame wraps this counter by its own length: 30 % 27 = 3 on sheet 152 and 30 % 12 = 6 on
  // the others.
  cell().status_frame = 30;

  reset_object(81, 2, 6);
  draw(kDying);
  ASSERT_EQ(log.size(), 11u);
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(log[i].tag, spots[i].sheet) << i;
    EXPECT_EQ(log[i].draw.x, kX + spots[i].dx) << i;
    EXPECT_EQ(log[i].draw.y, kY + spots[i].dy) << i;
    EXPECT_EQ(log[i].draw.frame, 30 % spots[i].frames) << i;
    EXPECT_FLOAT_EQ(log[i].draw.params.alpha, 0.7f);
  }
  // Without its pose sheet the body is an effect sheet by direction.
  EXPECT_EQ(log[10].tag, 141);
  // The split at frame 4 still applies to the effect sheet: 6 - 4 = 2.
  EXPECT_EQ(log[10].draw.frame, 2);
  EXPECT_FLOAT_EQ(log[10].draw.params.alpha, 0.7f);
  for (PhaseSprite* s : pose) EXPECT_TRUE(unshadowed(*s).empty());

  // With it, the body layer itself, all frames of the motion.
  log.clear();
  // The pose sheets were loaded all along; it is the presence of sheet 21008 that switches the
  // body over to them. Frame 6 is then shown as it is, and only the ten flames remain in the
  // effect log.
  sheet(21008);
  reset_object(81, 2, 6);
  draw(kDying);
  ASSERT_EQ(log.size(), 10u);
  ASSERT_EQ(unshadowed(*pose[1]).size(), 1u);
  EXPECT_EQ(unshadowed(*pose[1])[0].frame, 6);

  // A counter gone negative draws no frame below 0.
  log.clear();
  // In C++ -5 % 12 is -5, so a plain modulo would pass a negative frame on to the sheet.
  cell().status_frame = -5;
  reset_object(81, 2, 1);
  draw(kDying);
  for (const auto& e : log) EXPECT_GE(e.draw.frame, 0) << e.tag;
}

// ---- the monster's dead body

TEST(MonsterDeadPose, FrameMotionAndBodyByType) {
  struct Case {
    int owner_type;
    int frame;
    int motion;
    bool body;
  };
  // Frame 3 of motion 4 is the fallback, also for type -1. Types 27 and 99 check that the
  // neighbours of 28 and 98 still get it. Where body is false, for 73, 81 and 101, the pose is
  // known but no body is to be drawn.
  const Case cases[] = {
      {28, 5, 4, true},  {31, 5, 4, true},   {63, 5, 4, true},  {32, 7, 4, true},
      {33, 7, 4, true},  {43, 7, 4, true},   {50, 7, 4, true},  {53, 7, 4, true},
      {62, 7, 4, true},  {64, 7, 4, true},   {65, 7, 4, true},  {70, 7, 4, true},
      {72, 7, 4, true},  {74, 7, 4, true},   {80, 7, 4, true},  {82, 7, 4, true},
      {85, 7, 4, true},  {88, 7, 4, true},   {98, 7, 4, true},  {51, 0, 4, true},
      {52, 11, 4, true}, {73, 7, 2, false},  {101, 7, 2, false}, {81, 0, 3, false},
      {86, 7, 3, true},  {87, 7, 3, true},   {89, 7, 3, true},  {91, 5, 2, true},
      {40, 3, 4, true},  {27, 3, 4, true},   {99, 3, 4, true},  {-1, 3, 4, true},
  };
  // A plain TEST has no fixture, so it guards the statics itself and clears the manifest frames at
  // the end.
  qm::test::FreshStatics statics;
  for (const Case& c : cases) {
    const DeadPose pose = monster_dead_pose(c.owner_type);
    EXPECT_EQ(pose.frame, c.frame) << c.owner_type;
    EXPECT_EQ(pose.motion, c.motion) << c.owner_type;
    EXPECT_EQ(pose.body, c.body) << c.owner_type;
  }
  // The manifest speaks only for types outside the rows, and only with a
  // frame the frame byte can hold.
  npc_dead_frames[140] = 9;
  npc_dead_frames[28] = 1;
  npc_dead_frames[141] = -1;
  // A signed byte ends at 127; cast to one, 1000 would turn into -24. Such an entry has to fall
  // back to frame 3, as the negative one does.
  npc_dead_frames[142] = 1000;
  EXPECT_EQ(monster_dead_pose(140).frame, 9);
  EXPECT_EQ(monster_dead_pose(28).frame, 5);
  EXPECT_EQ(monster_dead_pose(141).frame, 3);
  EXPECT_EQ(monster_dead_pose(142).frame, 3);
  npc_dead_frames.clear();
}

TEST_F(Bodies, AMonsterBodyLiesInItsPoseThenFades) {
  auto pose = directions(block_of(140) + 4 * 8);
  npc_dead_frames[140] = 9;
  game.current_object.side = 255;

  reset_object(140, 6, -1);
  // Has to follow reset_object, which would wipe it. The value is there to show that a dead body
  // ignores its side.
  game.current_object.side = 255;
  const ObjectRect rect = draw(kDeadBody);
  auto body = unshadowed(*pose[5]);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].frame, 9);
  EXPECT_FALSE(body[0].params.tint) << "side 0: no side colours on a corpse";
  EXPECT_EQ(game.current_object.frame, 9);
  ASSERT_FALSE(pose[5]->phases.empty());
  EXPECT_FLOAT_EQ(pose[5]->phases.back(), 0.999f);
  EXPECT_NE(rect.top, -1);

  pose[5]->clear();
  reset_object(140, 6, 4);
  game.current_object.corpse_tint = 1;
  draw(kDeadBody);
  body = unshadowed(*pose[5]);
  ASSERT_EQ(body.size(), 1u);
  // The manifest frame holds while fading too; counter 4 changes only the colours, 202 * 0.6 to
  // 121 and 182 * 0.6 to 109.
  EXPECT_EQ(body[0].frame, 9);
  EXPECT_NEAR(body[0].params.alpha, 0.42f, 1e-6f);
  EXPECT_EQ(body[0].params.tint_r, 121);
  EXPECT_EQ(body[0].params.tint_g, 109);
  EXPECT_EQ(game.current_object.frame, 4);

  // Without a manifest entry: frame 3 of motion 4.
  npc_dead_frames.clear();
  pose[5]->clear();
  reset_object(140, 6, -1);
  draw(kDeadBody);
  body = unshadowed(*pose[5]);
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].frame, 3);
}

TEST_F(Bodies, TheFadingBossLeavesNothingToDrawOrPick) {
  std::vector<PhaseSprite*> all;
  // Seven motions of eight directions are the type's whole block of 56 sheets, so a draw in any
  // motion would be recorded.
  for (int m = 0; m < 7; ++m) {
    for (PhaseSprite* s : directions(block_of(66) + m * 8)) all.push_back(s);
  }
  for (bool focus : {false, true}) {
    reset_object(66, 3, -1);
    // A top of -1 marks an empty rectangle. It is expected for a whole body and a fading one
    // alike, in both passes.
    EXPECT_EQ(draw(kDeadBody, focus).top, -1);
    reset_object(66, 3, 5);
    EXPECT_EQ(draw(kDeadBody, focus).top, -1);
  }
  for (PhaseSprite* s : all) EXPECT_TRUE(s->draws().empty());
}

TEST_F(Bodies, BossBodiesLeaveTheirEffectsAndNameInBothPasses) {
  directions(block_of(81) + 3 * 8);
  auto wisp_pose = directions(block_of(73) + 2 * 8);
  RecordingSprite* spark = effect(35);
  // The name labels a drawing asks for, seen through their timing section.
  auto labels = [&](bool focus) {
    // The two averaging calls enclose a single draw, and the second divides by one frame, so
    // calls_per_frame is the number of labels that this draw asked for.
    average_frame_sections(0);
    draw(kDeadBody, focus);
    average_frame_sections(1);
    return frame_section_average(kLabelSection).calls_per_frame;
  };

  for (bool focus : {false, true}) {
    reset_object(81, 3, -1, "Stormlord");
    EXPECT_EQ(labels(focus), 1.0) << "focus " << focus;
    ASSERT_FALSE(bolts.lists().empty()) << "focus " << focus;
    ASSERT_FALSE(bolts.lists()[0].segments.empty());
    // The burst runs on unscripted random values here, so only the start of its first bolt, 30 to
    // the right of the body, is checked.
    EXPECT_EQ(bolts.lists()[0].segments[0].x1, kX + 30);
    EXPECT_EQ(game.current_object.frame, -1) << "no body drawn, no pose written";

    // Created after the storm boss is drawn, so the burst cannot use up the value meant for the
    // spark. The 13 leads to spark frame 3.
    qm::test::RandScript rand({13});
    spark->clear();
    reset_object(73, 3, -1, "Wisp");
    EXPECT_EQ(labels(focus), 1.0) << "focus " << focus;
    EXPECT_TRUE(bolts.lists().empty());
    for (PhaseSprite* s : wisp_pose) EXPECT_TRUE(unshadowed(*s).empty());
    ASSERT_EQ(spark->draws().size(), 1u);
    EXPECT_EQ(spark->draws()[0].x, kX + 20);
    EXPECT_EQ(spark->draws()[0].y, kY - 15);
    EXPECT_EQ(spark->draws()[0].frame, 3);
    EXPECT_FLOAT_EQ(spark->draws()[0].params.alpha, 0.7f);
  }

  // An ordinary monster is named only in the focus pass.
  directions(block_of(40) + 4 * 8);
  reset_object(40, 3, -1, "Orcling");
  // There is no reset between these two calls. The first draw writes pose frame 3 into the object,
  // and the second reads that 3 as a fade counter, so the name is expected on a fading body.
  EXPECT_EQ(labels(false), 0.0);
  EXPECT_EQ(labels(true), 1.0);
}

// ---- bad input

TEST_F(Bodies, ServerValuesNeverReachAnotherSheet) {
  // Sheets around every block used, so a stray index would draw.
  for (int n = player_body(1, 0); n < player_body(1, 15); ++n) sheet(n);
  for (int n = block_of(39); n < block_of(42); ++n) sheet(n);
  for (int n = block_of(80); n < block_of(82); ++n) sheet(n);
  std::vector<RecordingSprite*> effects;
  for (int n = 0; n < 240; ++n) effects.push_back(effect(n));
  sheet(33);
  cell().status_frame = -7;
  // Mount id 3 matches the kind_a given to every case below, so a bad direction could reach the
  // mount sheets as well.
  const qm::test::ScopedMountFile mounts_file(dir.path(), qm::test::one_mount_file(3, "wolf", -40));
  ASSERT_TRUE(mounts_file.loaded());
  for (int d = 0; d < 8; ++d) game.sprites.set(kMountDeadSheets + d, new RecordingSprite(32, 40, 60));
  struct Case {
    int owner_type;
    int direction;
    int frame;
  };
  // Valid directions are 1 to 8; the rows add 0, 9 and the ends of the signed byte, and frames out
  // to both ends too. Every value fits its field, so the casts in reset_object change none of
  // them.
  const Case cases[] = {
      {1, 0, -1},   {1, 9, 3},     {1, -1, 4},   {1, 127, -1}, {1, -128, 0},  {1, 3, -128},
      {1, 3, 127},  {1, 3, -2},    {40, 0, -1},  {40, 9, 6},   {40, 3, -128}, {40, 3, 127},
      {81, 0, 6},   {81, 9, -1},   {81, 3, -7},  {73, 0, 2},   {73, 9, -1},   {101, -5, 7},
      {66, 9, 3},   {40, 3, -100},
  };
  for (const Case& c : cases) {
    for (int motion : {kDying, kDeadBody}) {
      for (bool focus : {false, true}) {
        // Empties every sheet before each draw, so whatever is found below belongs to this one
        // case, motion and pass.
        game.sprites.for_each([](std::uint64_t, sprite::ISprite* s) {
          if (auto* r = dynamic_cast<RecordingSprite*>(s)) r->clear();
        });
        for (RecordingSprite* e : effects) e->clear();
        reset_object(c.owner_type, c.direction, c.frame);
        game.current_object.kind_a = 3;
        game.current_object.corpse_tint = 1;
        const ObjectRect rect = draw(motion, focus);
        const bool valid = c.direction >= 1 && c.direction <= 8;
        const std::string what = std::to_string(c.owner_type) + " dir " +
                                 std::to_string(c.direction) + " frame " +
                                 std::to_string(c.frame) + " motion " + std::to_string(motion);
        // A bad direction must return the empty rectangle. Sheets that do not depend on the
        // direction may still be drawn, which the checks below allow for.
        if (!valid) {
          EXPECT_EQ(rect.top, -1) << what;
        }
        game.sprites.for_each([&](std::uint64_t n, sprite::ISprite* s) {
          auto* r = dynamic_cast<RecordingSprite*>(s);
          if (r == nullptr) return;
          for (const auto& d : r->draws()) {
            EXPECT_GE(d.frame, 0) << what << " sprite " << n;
            // A negative counter must not enter the fade formula: -128 would give an alpha of 0.7
            // * 138 / 10 = 9.66, and colours far above 255.
            EXPECT_LE(d.params.alpha, 1.0f) << what;
            EXPECT_LE(d.params.tint_r, 255) << what;
            // Sheet 33 is the shade shared by types 73 and 101. It lies outside every owner's
            // block, so the range checks below do not apply to it.
            if (n == 33) continue;
            if (n >= kMountDeadSheets && n < kMountDeadSheets + 8) {
              EXPECT_TRUE(valid) << what << " drew mount sprite " << n;
              EXPECT_LE(d.frame, 7) << what;
              continue;
            }
            const bool player_sheet = n >= static_cast<std::uint64_t>(player_body(1, 0)) &&
                                      n < static_cast<std::uint64_t>(player_body(1, 15));
            // The draw has to stay inside the owner's own block: 500 to 619 for player type 1,
            // 18680 to 18735 for monster type 40.
            const int base = c.owner_type == 1 ? player_body(1, 0) : block_of(c.owner_type);
            const int span = c.owner_type == 1 ? 120 : 56;
            EXPECT_TRUE(valid) << what << " drew sprite " << n;
            EXPECT_GE(static_cast<int>(n), base) << what;
            EXPECT_LT(static_cast<int>(n), base + span) << what;
            if (c.owner_type == 1) {
              EXPECT_TRUE(player_sheet);
            }
          }
        });
        for (std::size_t n = 0; n < effects.size(); ++n) {
          for (const auto& d : effects[n]->draws()) {
            EXPECT_GE(d.frame, 0) << what << " effect " << n;
            // These effect sheets are picked by direction, so a bad direction must draw none of
            // them. The storm boss's flames, at 152 and 160 to 163, do not depend on it.
            if (n >= 140 && n <= 147) {
              EXPECT_TRUE(valid) << what << " effect " << n;
            }
          }
        }
      }
    }
  }
}

}  // namespace
