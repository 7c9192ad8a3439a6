// Players drawn in each action: which sprite motion and frame they show,
// where they stand, what they leave for the label and the cursor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/windows/items/item.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_trace.h"
#include "client/world/render/motion_drawers.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// The sheet and equipment numbers expected in these tests are worked out from this type, so
// changing it moves the body sheets by 120 for each step.
constexpr int kOwnerType = 1;
// The object's cell in the map (40, 40) and its tile (100, 120) differ on purpose, so a drawer
// that mixes up the two coordinate systems shows up in the results.
constexpr int kCell = 40;
constexpr int kX = 300;
constexpr int kY = 200;
constexpr int kTileX = 100;
constexpr int kTileY = 120;

// Body sheets are numbered with 120 per owner type, which is 15 motions of 8 directions. The
// result is the sheet for direction 1, so a direction from 1 to 8 adds direction - 1. For motion
// 10 the base is 380 + 120 + 80 = 580, and direction 3 uses sheet 582.
int body_base(int motion) { return 380 + kOwnerType * 120 + motion * 8; }
// Hair has one sheet per motion, not one per direction. The direction is found inside the sheet,
// as a block of frames.
int hair_sprite(int motion) { return 1600 + motion; }

// A body sheet that notes the sub-frame phase of every draw.
class PhaseSprite : public RecordingSprite {
 public:
  // The 40 by 60 size comes back in the drawn rectangle, which the stand test checks as kX + 40
  // and kY + 60.
  PhaseSprite() : RecordingSprite(16, 40, 60) {}
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    // The phase is a global that the drawer puts back after drawing, so it has to be read during
    // the draw call. Reading it after the draw would give the caller's value.
    phases.push_back(sprite::hd_subframe_phase);
    RecordingSprite::draw(x, y, frame, params);
  }
  std::vector<float> phases;
};

// Draws one prepared object through the real Screen_OnGame and checks the outcome in three places:
// the layer calls the observer collects in steps, the draws the recording sheets keep, and the
// rectangle that is returned.
class PlayerDrawer : public ::testing::Test {
 protected:
  PlayerDrawer() : screen(&game) {}

  void SetUp() override {
    // Tests move time by changing clock_ms, with no waiting. draw() passes the same value as its
    // time argument, so both ways of reading the time agree.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    // The observer reports a layer even when no sheet is loaded for it, so many tests can check
    // sheet numbers and frames without loading any sprites.
    set_layer_step_observer([this](const LayerStepCall& call) { steps.push_back(call); });
    game.map_data = std::make_unique<CMapData>(nullptr);
    // These must name the same cell that cell() returns, or changes a test makes to the cell would
    // not reach the drawer.
    game.current_cell_x = kCell;
    game.current_cell_y = kCell;
    // Valid item ids therefore run from 0 to 6999. The attack motion test uses 6999 as an empty
    // slot and 7000 as the first id past the end.
    game.item_table.resize(7000);
    CEntityRenderState& s = game.current_object;
    s = CEntityRenderState{};
    s.object_id = 77;
    s.owner_type = kOwnerType;
    s.direction = 3;
    std::strcpy(s.name.data(), "Walker");
  }
  // The observer and the time source both capture this, and they are installed globally. They must
  // be removed before the fixture is destroyed, or a later call would use a dead object. The phase
  // is global as well and would carry over into the next test.
  void TearDown() override {
    set_layer_step_observer(nullptr);
    qm::shared::set_time_ms_source(nullptr);
    sprite::hd_subframe_phase = 0.0f;
  }

  // Dereferences the map directly, so it must not be called after a test has reset map_data.
  MapCell& cell() { return *game.map_data->cell_at_offset(kCell, kCell); }

  // Bodies of every direction of a sprite motion.
  std::vector<RecordingSprite*> add_bodies(int motion) {
    std::vector<RecordingSprite*> out;
    for (int d = 0; d < 8; ++d) {
      auto* sheet = new RecordingSprite(16, 40, 60);
      // Index d holds the sheet for direction d + 1, so the default direction 3 is found at
      // bodies[2].
      game.sprites.set(static_cast<std::uint64_t>(body_base(motion) + d), sheet);
      out.push_back(sheet);
    }
    return out;
  }

  RecordingSprite* add_effect(int number, int frames = 16) {
    auto* sheet = new RecordingSprite(frames, 20, 20);
    game.effect_sprites.set(static_cast<std::uint64_t>(number), sheet);
    return sheet;
  }

  CItem& add_item(int id, int equip_position, int attack_style) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->equip_position = static_cast<std::uint8_t>(equip_position);
    item->appearance_class = static_cast<std::uint16_t>(attack_style);
    // The reference stays valid after the move below, because moving a unique_ptr hands over the
    // pointer and leaves the item where it is on the heap. The id must be inside the resized
    // table.
    CItem& ref = *item;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    return ref;
  }

  // The two values do different jobs. The id finds the item record that decides the kind of
  // attack, and the appearance picks the equipment sheet, appearance * 13 + motion.
  void hold_right_hand(int id, int appearance) {
    game.current_object.equipment[kPairRightHand].item_id = static_cast<std::int16_t>(id);
    game.current_object.equipment[kPairRightHand].appearance =
        static_cast<std::int16_t>(appearance);
  }

  // Returns the first call of that layer, or null when there was none. The pointer goes into
  // steps, so the next draw() makes it invalid.
  const LayerStepCall* step(LayerStep kind) const {
    for (const LayerStepCall& call : steps) {
      if (call.step == kind) return &call;
    }
    return nullptr;
  }
  // The figure's own layer when a faded copy was drawn before it.
  const LayerStepCall* last_step(LayerStep kind) const {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
      if (it->step == kind) return &*it;
    }
    return nullptr;
  }

  // The sprite motion the body layer was drawn with; -1 when none was.
  int body_motion() const {
    const LayerStepCall* body = step(LayerStep::kBody);
    if (body == nullptr) return -1;
    // Reverses body_base. The integer division drops the direction: sheet 582 gives (582 - 380 -
    // 120) / 8 = 82 / 8 = 10.
    return (body->sprite - 380 - kOwnerType * 120) / 8;
  }

  ObjectRect draw(int motion, bool focus_pass = false) {
    // Keeps the calls of one drawing apart from the last. Drawing can also write to the object, as
    // the stand does with its frame, so loops set the frame again before they call this.
    steps.clear();
    return screen.draw_object_for_motion(motion, kTileX, kTileY, kX, kY, focus_pass,
                                         static_cast<std::uint32_t>(clock_ms));
  }

  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  // Members are built in the order they are declared, and screen receives a pointer to game, so
  // game has to stay above it.
  qm::test::TestGame game;
  Screen_OnGame screen;
  std::int64_t clock_ms = 50000;
  std::vector<LayerStepCall> steps;
};

// ---- which drawing each motion code gets

TEST_F(PlayerDrawer, EachMotionCodeDrawsItsSpriteMotion) {
  // All rows use frame 0, which matters for codes 6 and 9: damage starts with the standing motion
  // 1 and changes to motion 10 from frame 4. Codes with no drawing of their own, such as 11, 50,
  // 255 and -1, end up as the stand.
  const struct {
    int code;
    int motion;  // sprite motion of the body, in combat mode; -1 no layers (a fading body)
  } cases[] = {
      {0, 1},  {1, 3},  {2, 4},   {3, 6},  {4, 8},   {5, 9},   {6, 1},   {7, 10},
      {8, 6},  {9, 1},  {10, 11}, {11, 1}, {50, 1},  {101, -1}, {255, 1}, {-1, 1},
  };
  for (const auto& c : cases) {
    game.current_object.combat_mode = 1;
    game.current_object.direction = 3;
    game.current_object.frame = 0;
    draw(c.code);
    EXPECT_EQ(body_motion(), c.motion) << "code " << c.code;
  }
}

TEST_F(PlayerDrawer, OutOfCombatTheStandWalkAndSwingChangeMotion) {
  const struct {
    int code;
    // Compared with the combat table above, code 0 goes from 1 to 0, code 1 from 3 to 2 and code 3
    // from 6 to 5. Codes 6 and 8 follow the stand and the swing.
    int motion;
  } cases[] = {{0, 0}, {1, 2}, {3, 5}, {6, 0}, {8, 5}};
  for (const auto& c : cases) {
    game.current_object.direction = 3;
    game.current_object.frame = 0;
    draw(c.code);
    EXPECT_EQ(body_motion(), c.motion) << "code " << c.code;
  }
}

TEST_F(PlayerDrawer, CodeNineDrawsExactlyAsCodeSix) {
  auto bodies = add_bodies(10);
  // The frames lie on both sides of frame 4, where damage changes from the standing motion to the
  // hit motion, so both halves are compared.
  for (int frame : {0, 2, 5, 7}) {
    std::vector<std::vector<LayerStepCall>> runs;
    std::vector<ObjectRect> rects;
    for (int code : {6, 9}) {
      game.current_object.combat_mode = 1;
      game.current_object.direction = 4;
      game.current_object.frame = static_cast<std::int8_t>(frame);
      rects.push_back(draw(code));
      // This has to be a copy, since the next draw() clears steps.
      runs.push_back(steps);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    // Two empty runs would compare as equal, so this makes sure that something was drawn.
    ASSERT_FALSE(runs[0].empty());
    for (std::size_t i = 0; i < runs[0].size(); ++i) {
      EXPECT_EQ(runs[0][i].step, runs[1][i].step);
      EXPECT_EQ(runs[0][i].sprite, runs[1][i].sprite);
      EXPECT_EQ(runs[0][i].frame, runs[1][i].frame);
      EXPECT_EQ(runs[0][i].x, runs[1][i].x);
    }
    EXPECT_EQ(rects[0].top, rects[1].top);
    EXPECT_EQ(rects[0].left, rects[1].left);
  }
}

TEST_F(PlayerDrawer, OtherOwnerTypesNeverReachThePlayerLayers) {
  add_bodies(0);
  // Covers values on both sides of the type used here, including negative ones and the largest
  // 16-bit value. None of them may be treated as a player.
  for (int owner_type : {0, 7, 10, 50, 91, 300, -3, 32767}) {
    for (int code : {0, 1, 3, 4, 6, 8, 101}) {
      game.current_object.owner_type = static_cast<std::int16_t>(owner_type);
      game.current_object.direction = 3;
      game.current_object.frame = 0;
      draw(code);
      EXPECT_TRUE(steps.empty()) << owner_type << " " << code;
    }
  }
}

// ---- frames, phases and offsets by action

TEST_F(PlayerDrawer, TheStandShowsEachSpriteFrameForTwoMotionFrames) {
  auto* body = new PhaseSprite();
  game.sprites.set(static_cast<std::uint64_t>(body_base(0) + 2), body);
  cell().animation.frame_ms = 100;
  // With the clock at 50000, 50 of the 100 ms have passed, so the motion frame is at 0.5. Two
  // motion frames share one sprite frame, which gives a phase of (frame % 2 + 0.5) / 2. Frame 7
  // shows sprite frame 3 at (1 + 0.5) / 2 = 0.75, and frame 6 shows the same sprite frame at 0.25.
  cell().animation.last_step_ms = 49950;  // half the frame shown
  // A value set by the caller, which must still be there after the draw. The rows with odd frames
  // prove that the drawer worked out its own phase, because they expect 0.75.
  sprite::hd_subframe_phase = 0.25f;
  const struct {
    int frame;
    int shown;
    float phase;
  } cases[] = {{7, 3, 0.75f}, {6, 3, 0.25f}, {0, 0, 0.25f}, {14, 7, 0.25f}, {1, 0, 0.75f}};
  for (const auto& c : cases) {
    body->clear();
    // The base class knows nothing of this list, so clear() on the sheet does not empty it.
    body->phases.clear();
    game.current_object.frame = static_cast<std::int8_t>(c.frame);
    const ObjectRect rect = draw(0);
    // The ground shadow and the body, both from the body sheet.
    ASSERT_EQ(body->draws().size(), 2u) << c.frame;
    EXPECT_TRUE(body->draws()[0].params.shadow);
    EXPECT_FALSE(body->draws()[1].params.shadow);
    EXPECT_EQ(body->draws()[1].frame, c.shown);
    EXPECT_FLOAT_EQ(body->phases[1], c.phase) << c.frame;
    // The halved frame is written back to the object. Drawing twice without setting the frame
    // again would halve it twice.
    EXPECT_EQ(game.current_object.frame, c.shown);
    EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.25f);
    EXPECT_EQ(rect.left, kX);
    EXPECT_EQ(rect.top, kY);
    EXPECT_EQ(rect.right, kX + 40);
    EXPECT_EQ(rect.bottom, kY + 60);
  }
}

TEST_F(PlayerDrawer, DamageFromFrameFourShowsTheHitMotionFromItsStart) {
  std::vector<RecordingSprite*> companions;
  // The 48 sheets are blocks of eight directions, numbered 10800 + group * 8 + direction - 1.
  for (int i = 0; i < 48; ++i) {
    auto* sheet = new RecordingSprite(16, 16, 16);
    game.sprites.set(static_cast<std::uint64_t>(10800 + i), sheet);
    companions.push_back(sheet);
  }
  // From frame 4 on, the hit motion 10 is used and its frame is the object's frame minus 4, so
  // frame 5 shows 1 and frame 7 shows 3. Before that the stand is shown with the frame unchanged,
  // as motion 1 in combat and 0 outside it.
  const struct {
    int frame;
    bool combat;
    int motion;
    int shown;
    int frames_per_direction;
  } cases[] = {
      {5, true, 10, 1, 4}, {2, true, 1, 2, 8}, {2, false, 0, 2, 8},
      {4, false, 10, 0, 4}, {7, true, 10, 3, 4}, {3, true, 1, 3, 8},
  };
  for (const auto& c : cases) {
    for (RecordingSprite* sheet : companions) sheet->clear();
    CEntityRenderState& s = game.current_object;
    s.direction = 3;
    s.frame = static_cast<std::int8_t>(c.frame);
    s.combat_mode = c.combat ? 1 : 0;
    s.companions = {};
    s.companions[0] = 1;
    draw(6);
    EXPECT_EQ(body_motion(), c.motion) << c.frame;
    const LayerStepCall* body = step(LayerStep::kBody);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->frame, c.shown);
    const LayerStepCall* hair = step(LayerStep::kHair);
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->sprite, hair_sprite(c.motion));
    // Skips the blocks of directions 1 and 2. A hit has four frames per direction, so frame 5
    // gives 2 * 4 + 1 = 9. The stand has eight, so frame 2 gives 2 * 8 + 2 = 18.
    EXPECT_EQ(hair->frame, 2 * c.frames_per_direction + c.shown);
    // Hit companions are group 2.
    const RecordingSprite* companion = companions[2 * 8 + 2];
    ASSERT_EQ(companion->draws().size(), 1u) << c.frame;
    EXPECT_EQ(companion->draws()[0].frame, c.shown);
    EXPECT_EQ(companion->draws()[0].x, kX + 20);
    EXPECT_EQ(companion->draws()[0].y, kY - 20);
  }
}

TEST_F(PlayerDrawer, LungeTableByFrameAndDirection) {
  // Rows are frames and columns are direction - 1. The figure starts 32 pixels behind its target
  // point and closes in through 26 and 16 to 0, while dy gains 0, 1, 2, 1 and 0. For frame 1,
  // direction 1 has 26 + 1 = 27 and direction 5 has -26 + 1 = -25.
  const int expected[5][8][2] = {
      {{0, 32}, {-32, 32}, {-32, 0}, {-32, -32}, {0, -32}, {32, -32}, {32, 0}, {32, 32}},
      {{0, 27}, {-26, 27}, {-26, 1}, {-26, -25}, {0, -25}, {26, -25}, {26, 1}, {26, 27}},
      {{0, 18}, {-16, 18}, {-16, 2}, {-16, -14}, {0, -14}, {16, -14}, {16, 2}, {16, 18}},
      {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}},
      {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
  };
  for (int frame = 0; frame < 5; ++frame) {
    for (int direction = 1; direction <= 8; ++direction) {
      const LungeOffset o = lunge_offset(frame, direction);
      EXPECT_EQ(o.dx, expected[frame][direction - 1][0]) << frame << "/" << direction;
      EXPECT_EQ(o.dy, expected[frame][direction - 1][1]) << frame << "/" << direction;
    }
  }
}

TEST_F(PlayerDrawer, AttackWhileMovingStandsWhereTheLungeIsAndMovesItsLabel) {
  const struct {
    int frame;
    int dx;
    int dy;
  } cases[] = {{0, -32, 0}, {1, -26, 1}, {2, -16, 2}, {3, 0, 1}, {4, 0, 0}};
  for (const auto& c : cases) {
    game.current_object.direction = 3;
    game.current_object.frame = static_cast<std::int8_t>(c.frame);
    // A value that no row expects, so the test fails if the drawer leaves the label alone,
    // including at frame 4 where the right answer is 0.
    game.label_offset_x = 99;
    game.label_offset_y = 99;
    draw(8);
    // The swing may draw a faded copy first, and the lunge is checked on the figure itself, so the
    // last body call is the one to look at.
    const LayerStepCall* body = last_step(LayerStep::kBody);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->x, kX + c.dx) << c.frame;
    EXPECT_EQ(body->y, kY + c.dy) << c.frame;
    EXPECT_EQ(game.label_offset_x, c.dx);
    EXPECT_EQ(game.label_offset_y, c.dy);
  }
}

TEST_F(PlayerDrawer, MovingDrawingsFollowTheCellsSlide) {
  // The fractions show that offsets are cut toward zero: -12.7 becomes -12, where rounding or
  // flooring would give -13, and 5.4 becomes 5.
  cell().motion.offset_x = -12.7f;
  cell().motion.offset_y = 5.4f;
  const struct {
    int code;
    // The stand in code 0 slides with the cell but leaves the label offset unwritten, so its label
    // stays at the 0 set before the draw.
    bool label_written;
  } cases[] = {{0, false}, {1, true}, {2, true}, {7, true}, {3, false}, {6, false}};
  for (const auto& c : cases) {
    game.current_object.direction = 3;
    game.current_object.frame = 0;
    game.label_offset_x = 0;
    game.label_offset_y = 0;
    draw(c.code);
    const LayerStepCall* body = step(LayerStep::kBody);
    ASSERT_NE(body, nullptr) << c.code;
    const bool slides = c.code == 0 || c.code == 1 || c.code == 2 || c.code == 7;
    EXPECT_EQ(body->x, kX + (slides ? -12 : 0)) << c.code;
    EXPECT_EQ(body->y, kY + (slides ? 5 : 0)) << c.code;
    EXPECT_EQ(game.label_offset_x, c.label_written ? -12 : 0) << c.code;
    EXPECT_EQ(game.label_offset_y, c.label_written ? 5 : 0) << c.code;
  }
}

TEST_F(PlayerDrawer, DamageWhileMovingFacesWhereThePushCameFrom) {
  // The opposite is four steps round the circle of eight, so 3 gives 7 and 7 gives 3. Entry 0 only
  // fills the place before direction 1.
  const int opposite[9] = {0, 5, 6, 7, 8, 1, 2, 3, 4};
  for (int direction = 1; direction <= 8; ++direction) {
    EXPECT_EQ(opposite_direction(direction), opposite[direction]);
    game.current_object.direction = static_cast<std::int8_t>(direction);
    game.current_object.frame = 1;
    draw(7);
    const LayerStepCall* body = step(LayerStep::kBody);
    ASSERT_NE(body, nullptr);
    // For direction 3 this is 580 + 7 - 1 = 586. The body faces against the direction stored in
    // the object.
    EXPECT_EQ(body->sprite, body_base(10) + opposite[direction] - 1);
  }
}

TEST_F(PlayerDrawer, RunningDrawsTheBackInFront) {
  game.current_object.direction = 5;
  game.current_object.equipment[kPairBack] = {40, 2};
  draw(2);
  ASSERT_FALSE(steps.empty());
  int back = -1;
  int underwear = -1;
  // The positions in steps are the drawing order, and a layer drawn later covers the earlier ones.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].step == LayerStep::kBack) back = static_cast<int>(i);
    if (steps[i].step == LayerStep::kUnderwear) underwear = static_cast<int>(i);
  }
  EXPECT_GT(back, underwear);
  // The standard order draws the back first when facing down.
  game.current_object.direction = 5;
  draw(3);
  back = underwear = -1;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].step == LayerStep::kBack) back = static_cast<int>(i);
    if (steps[i].step == LayerStep::kUnderwear) underwear = static_cast<int>(i);
  }
  EXPECT_LT(back, underwear);
}

// ---- the attack motion

TEST_F(PlayerDrawer, TwoHandedSwingOnlyWithEveryOneOfItsSheets) {
  // Equip position 9 makes this the two-handed item. The swing then asks for motion 12, and falls
  // back to the plain swing 6 unless the sheets of the body, hair, underwear and worn equipment
  // are all there.
  add_item(300, 9, 0);
  hold_right_hand(300, 4);
  game.current_object.equipment[kPairHead] = {20, 6};
  game.current_object.combat_mode = 1;
  const auto fill = [this] {
    for (int d = 0; d < 8; ++d) {
      game.sprites.set(static_cast<std::uint64_t>(body_base(12) + d), new RecordingSprite());
    }
    game.sprites.set(1400 + 12, new RecordingSprite());
    game.sprites.set(1600 + 12, new RecordingSprite());
    // Equipment sheets come in blocks of 13 motions per appearance: the hand is 4 * 13 + 12 = 64
    // and the helm is 6 * 13 + 12 = 90.
    game.equipment_sprites.set(4 * 13 + 12, new RecordingSprite());
    game.equipment_sprites.set(6 * 13 + 12, new RecordingSprite());
  };
  const struct {
    const char* missing;
    SpriteTable* table;
    int number;
    int motion;
  } cases[] = {
      {"nothing", nullptr, 0, 12},
      {"the right hand", &game.equipment_sprites, 4 * 13 + 12, 6},
      {"the helm", &game.equipment_sprites, 6 * 13 + 12, 6},
      {"the hair", &game.sprites, 1600 + 12, 6},
      {"the underwear", &game.sprites, 1400 + 12, 6},
      {"the body facing 3", &game.sprites, body_base(12) + 2, 6},
  };
  for (const auto& c : cases) {
    // Puts back the sheet that the row before erased, so one sheet at most is missing at a time.
    fill();
    if (c.table != nullptr) c.table->erase(static_cast<std::uint64_t>(c.number));
    EXPECT_EQ(two_hand_attack_motion(game, game.current_object), c.motion) << c.missing;
    EXPECT_EQ(player_attack_motion(game, game.current_object), c.motion) << c.missing;
    game.current_object.frame = 0;
    game.current_object.direction = 3;
    draw(3);
    EXPECT_EQ(body_motion(), c.motion) << c.missing;
  }
  // An empty sheet counts as missing.
  fill();
  game.equipment_sprites.set(6 * 13 + 12, new RecordingSprite(0));
  EXPECT_EQ(two_hand_attack_motion(game, game.current_object), 6);
}

TEST_F(PlayerDrawer, AttackMotionByTheRightHandItem) {
  add_item(300, 9, 0);
  add_item(301, 8, 6);
  add_item(302, 8, 0);
  const struct {
    int item;
    // Appearance class 6 gives motion 7. Item 300 is two-handed but has no motion 12 sheets
    // loaded, so it falls back to 6. An empty slot (6999), a negative id and an id past the table
    // (7000) count as no special weapon. Combat mode is off here and the answer is still 6, so the
    // change to motion 5 is not made by this function.
    int motion;
  } cases[] = {{0, 6}, {301, 7}, {302, 6}, {300, 6}, {6999, 6}, {-5, 6}, {7000, 6}};
  for (const auto& c : cases) {
    hold_right_hand(c.item, 3);
    EXPECT_EQ(player_attack_motion(game, game.current_object), c.motion) << c.item;
  }
}

TEST_F(PlayerDrawer, TheSwingTrailShowsTheWeaponsPreviousFrame) {
  add_item(302, 8, 0);
  add_item(301, 8, 6);
  // The 64 frames are eight for each of eight directions, enough for direction 4 at 24 to 31.
  auto* weapon = new RecordingSprite(64, 10, 10);
  game.equipment_sprites.set(3 * 13 + 6, weapon);
  auto* bow = new RecordingSprite(64, 10, 10);
  game.equipment_sprites.set(3 * 13 + 7, bow);
  const struct {
    int code;
    int item;
    int frame;
    bool trail;
  } cases[] = {{3, 302, 3, true},  {3, 302, 2, false}, {3, 301, 3, false},
               {8, 302, 3, true},  {0, 302, 3, false}, {6, 302, 3, false}};
  for (const auto& c : cases) {
    weapon->clear();
    bow->clear();
    hold_right_hand(c.item, 3);
    game.current_object.combat_mode = 1;
    game.current_object.direction = 4;
    game.current_object.frame = static_cast<std::int8_t>(c.frame);
    draw(c.code);
    int trails = 0;
    for (const RecordingSprite* sheet : {weapon, bow}) {
      for (const auto& d : sheet->draws()) {
        // The tint tells the trail apart from the weapon's own draw on the same sheet.
        if (d.params.tint && d.params.tint_r == 126) {
          ++trails;
          // Direction 4 starts at 3 * 8 = 24. The object is at frame 3, so the weapon itself is at
          // 27 and the trail shows the frame before it, 26.
          EXPECT_EQ(d.frame, 3 * 8 + 2);
          EXPECT_FLOAT_EQ(d.params.alpha, 0.7f);
          EXPECT_EQ(d.params.tint_g, 192);
          EXPECT_EQ(d.params.tint_b, 242);
        }
      }
    }
    EXPECT_EQ(trails, c.trail ? 1 : 0) << c.code << " " << c.item << " " << c.frame;
  }
}

// ---- the cast

TEST_F(PlayerDrawer, TheElementalCircleOutlastsItsSpellCode) {
  RecordingSprite* ice = add_effect(223);
  RecordingSprite* plain = add_effect(30);
  // The rows build on each other and must stay in this order. A remembered circle lasts while the
  // gap since its last drawing is at most 1000 ms, and drawing it starts the wait again: the third
  // row still shows it 1060 ms after the code was seen, and a gap of 1001 ms ends it. In the sixth
  // row the frame falls from 4 to 2, which counts as a new cast, so the circle is dropped after
  // just 10 ms.
  const struct {
    std::int64_t advance;
    int code;
    int frame;
    bool ice;
  } steps_in_order[] = {
      {0, 97, 0, true},     {60, 0, 1, true},   {1000, 0, 2, true}, {1001, 0, 3, false},
      {10, 97, 4, true},    {10, 0, 2, false},  {10, 50, 3, false}, {10, 97, 5, true},
  };
  for (const auto& s : steps_in_order) {
    ice->clear();
    plain->clear();
    clock_ms += s.advance;
    cell().action_args[0] = static_cast<std::int16_t>(s.code);
    game.current_object.frame = static_cast<std::int8_t>(s.frame);
    game.current_object.direction = 3;
    draw(4);
    if (s.ice) {
      // The special circle is drawn twice from one sheet, first solid and then as a fainter glow
      // over it. The plain circle has a single draw and sits lower, at kY + 8 instead of kY + 1.
      ASSERT_EQ(ice->draws().size(), 2u) << s.code << "/" << s.frame;
      EXPECT_TRUE(plain->draws().empty());
      const auto& solid = ice->draws()[0];
      const auto& glow = ice->draws()[1];
      EXPECT_EQ(solid.x, kX);
      EXPECT_EQ(solid.y, kY + 1);
      EXPECT_EQ(solid.frame, s.frame);
      EXPECT_FLOAT_EQ(solid.params.alpha, 1.0f);
      EXPECT_EQ(solid.params.blend_mode, 0u);
      EXPECT_TRUE(solid.params.smooth);
      EXPECT_TRUE(solid.params.no_depth_list);
      EXPECT_FLOAT_EQ(glow.params.alpha, 0.4f);
      EXPECT_EQ(glow.params.blend_mode, 1u);
    } else {
      EXPECT_TRUE(ice->draws().empty()) << s.code << "/" << s.frame;
      ASSERT_EQ(plain->draws().size(), 1u);
      EXPECT_EQ(plain->draws()[0].x, kX);
      EXPECT_EQ(plain->draws()[0].y, kY + 8);
      EXPECT_EQ(plain->draws()[0].frame, s.frame);
      EXPECT_EQ(plain->draws()[0].params.blend_mode, 1u);
    }
  }
}

TEST_F(PlayerDrawer, SpellCodesChooseTheirCircles) {
  const struct {
    int code;
    int sheet;  // -1: the plain circle
  } cases[] = {{79, 222}, {89, 221}, {93, 221}, {96, 220}, {97, 223},
               {98, 224}, {99, 225}, {1, -1},   {-97, -1}, {32767, -1}};
  std::vector<RecordingSprite*> sheets;
  for (int n = 220; n <= 225; ++n) sheets.push_back(add_effect(n));
  RecordingSprite* plain = add_effect(30);
  for (const auto& c : cases) {
    for (RecordingSprite* sheet : sheets) sheet->clear();
    plain->clear();
    // Circles are remembered per caster, and the clock stands still in this loop. A new id for
    // each row keeps code 1 from showing the circle left by code 99.
    game.current_object.object_id = static_cast<std::uint16_t>(1000 + c.code);
    cell().action_args[0] = static_cast<std::int16_t>(c.code);
    game.current_object.frame = 0;
    draw(4);
    for (int n = 220; n <= 225; ++n) {
      // Checks all six sheets, so a code that draws a second, wrong circle fails too.
      EXPECT_EQ(sheets[static_cast<std::size_t>(n - 220)]->draws().size(), n == c.sheet ? 2u : 0u)
          << c.code;
    }
    EXPECT_EQ(plain->draws().size(), c.sheet < 0 ? 1u : 0u) << c.code;
  }
}

TEST_F(PlayerDrawer, AnUnloadedCircleIsRequestedAndStandsInForThePlainOne) {
  RecordingSprite* fire = add_effect(221);
  RecordingSprite* plain = add_effect(30);
  fire->unload();
  // Code 89 selects sheet 221. While that sheet loads, nothing is drawn in its place, so the plain
  // circle does not flash up first.
  cell().action_args[0] = 89;
  draw(4);
  EXPECT_TRUE(fire->draws().empty());
  EXPECT_EQ(fire->async_loads().size(), 1u);
  EXPECT_TRUE(plain->draws().empty());
  // No map: the plain circle.
  game.map_data.reset();
  // Called directly, because without a map there is no cell to read the spell code from. False
  // tells the caller that no special circle was handled.
  EXPECT_FALSE(game.draw_magic_circle(game.current_object, 0, 0));
}

TEST_F(PlayerDrawer, AnInvisibleCasterIsUnseenButItsTextsFollowIt) {
  CPlayer me;
  me.name = "Someone";
  game.player = &me;
  // Makes pivot plus cell equal the tile: 60 + 40 = 100 across and 80 + 40 = 120 down.
  game.map_data->pivot_x = static_cast<std::int16_t>(kTileX - kCell);
  game.map_data->pivot_y = static_cast<std::int16_t>(kTileY - kCell);
  add_bodies(8);
  game.current_object.invisible = 1;
  FloatingTextList& texts = screen.floating_texts();
  FloatingText text;
  // Matches the object id set in SetUp, which ties the text to this caster.
  text.owner = 77;
  texts.place_slot(7, text);
  game.current_text_slot = 7;
  cell().text_slot = 7;

  ObjectRect rect = draw(4);
  // A top of -1 is how the drawer reports that no figure was drawn, so there is nothing for the
  // cursor to hit.
  EXPECT_EQ(rect.top, -1);
  EXPECT_TRUE(steps.empty());
  ASSERT_NE(texts.get_slot(7), nullptr);
  EXPECT_EQ(texts.get_slot(7)->anchor_x, kX);
  EXPECT_EQ(texts.get_slot(7)->anchor_y, kY);
  EXPECT_EQ(texts.get_slot(7)->lift, 0);
  EXPECT_EQ(cell().text_slot, 7);

  // A slot that no longer holds a text is let go by the cell.
  game.current_text_slot = 9;
  // Nothing was placed in slot 9, so the cell's reference is stale and is expected to go back to
  // 0.
  cell().text_slot = 9;
  rect = draw(4);
  EXPECT_EQ(rect.top, -1);
  EXPECT_EQ(cell().text_slot, 0);

  // The caster itself sees its ghost.
  me.name = "Walker";
  rect = draw(4);
  const LayerStepCall* body = step(LayerStep::kBody);
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->ghost);
  EXPECT_NE(rect.top, -1);
  // The player is a local of this test while game belongs to the fixture, so the pointer must not
  // outlive this scope.
  game.player = nullptr;
}

TEST_F(PlayerDrawer, AnInvisiblePlayerIsHiddenInEveryOtherAction) {
  CPlayer me;
  me.name = "Someone";
  game.player = &me;
  add_bodies(0);
  // Code 4 is left out because the cast has its own test above, where the texts are followed as
  // well.
  for (int code : {0, 1, 2, 3, 5, 6, 7, 8}) {
    game.current_object.invisible = 1;
    game.current_object.direction = 3;
    game.current_object.frame = 0;
    const ObjectRect rect = draw(code);
    EXPECT_EQ(rect.top, -1) << code;
    EXPECT_TRUE(steps.empty()) << code;
  }
  game.player = nullptr;
}

TEST_F(PlayerDrawer, TheFocusPassDrawsNoFigure) {
  auto bodies = add_bodies(0);
  game.current_object.name = {};
  const ObjectRect rect = draw(0, true);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(bodies[2]->draws().empty());
  // Nothing recorded this time: the sheet was never drawn.
  EXPECT_EQ(rect.top, -1);
}

TEST_F(PlayerDrawer, TheStandNeedsTheCellItIsDrawnFrom) {
  add_bodies(0);
  for (int cell_x : {-1, 81, 1000}) {
    game.current_cell_x = cell_x;
    EXPECT_EQ(draw(0).top, -1);
    EXPECT_TRUE(steps.empty());
  }
  // Back to a good cell, so the missing map is the one reason left for drawing nothing.
  game.current_cell_x = kCell;
  game.map_data.reset();
  EXPECT_EQ(draw(0).top, -1);
  EXPECT_TRUE(steps.empty());
}

// ---- overlays around the figure

TEST_F(PlayerDrawer, OverlaysComeInTheirFixedOrder) {
  // All tagged sheets write to one log, which gives the order across different sheets. Their own
  // lists could not show that.
  std::vector<RecordingSprite::SharedLogEntry> log;
  enum Tag { kRing = 1, kBody, kCompanion, kMarker, kSparkle, kSide };
  const auto tag = [&log](RecordingSprite* sheet, int t) { sheet->set_log(&log, t); };
  tag(add_effect(26), kRing);
  tag(add_effect(45), kMarker);
  tag(add_effect(85, 32), kSparkle);
  tag(add_effect(38), kSide);
  // The motions that codes 0, 3, 4 and 5 use in combat mode.
  for (int motion : {1, 6, 8, 9}) {
    for (RecordingSprite* body : add_bodies(motion)) tag(body, kBody);
  }
  for (int i = 0; i < 48; ++i) {
    auto* sheet = new RecordingSprite(16, 16, 16);
    tag(sheet, kCompanion);
    game.sprites.set(static_cast<std::uint64_t>(10800 + i), sheet);
  }
  const struct {
    int code;
    bool marker;
  } cases[] = {{3, true}, {4, false}, {5, false}, {0, true}};
  for (const auto& c : cases) {
    log.clear();
    CEntityRenderState& s = game.current_object;
    s.direction = 3;
    s.frame = 0;
    s.combat_mode = 1;
    s.side = 255;
    s.ground_circle = 1;
    s.marker = 1;
    s.sparkle = 1;
    s.companions[0] = 1;
    draw(c.code);
    std::vector<int> order;
    for (const auto& entry : log) {
      // Joins repeated draws from one kind of sheet, since the ground shadow and the body both
      // come from the body sheet. A return to an earlier kind would still show as a new entry.
      if (order.empty() || order.back() != entry.tag) order.push_back(entry.tag);
    }
    std::vector<int> expected = {kSide, kRing, kBody, kCompanion};
    // The cast and code 5 leave the marker out, and the rest of the order stays the same.
    if (c.marker) expected.push_back(kMarker);
    expected.push_back(kSparkle);
    EXPECT_EQ(order, expected) << "code " << c.code;
  }
}

TEST_F(PlayerDrawer, TheFocusPassKeepsOnlyTheGroundAndTheMarks) {
  std::vector<RecordingSprite::SharedLogEntry> log;
  add_effect(26)->set_log(&log, 1);
  add_effect(45)->set_log(&log, 2);
  for (RecordingSprite* body : add_bodies(6)) body->set_log(&log, 3);
  CEntityRenderState& s = game.current_object;
  s.combat_mode = 1;
  s.ground_circle = 1;
  s.marker = 1;
  s.name = {};
  draw(3, true);
  // The body sheets are loaded and tagged 3, so a figure drawn in this pass would add entries
  // here.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].tag, 1);
  EXPECT_EQ(log[1].tag, 2);
}

// ---- the side marker

TEST_F(PlayerDrawer, TheSideMarkerShowsForHostileSidesInItsFirstFiveFrames) {
  // Eight frames are more than the marker uses, so the row with frame 5 proves that the limit of
  // five is the drawer's own and not the end of the sheet.
  RecordingSprite* marker = add_effect(38, 8);
  const struct {
    int side;
    int frame;
    bool shown;
  } cases[] = {{254, 0, true}, {255, 4, true}, {254, 5, false}, {1, 0, false},
               {0, 2, false},  {253, 1, false}, {255, -1, false}};
  for (const auto& c : cases) {
    marker->clear();
    game.current_object.side = static_cast<std::uint8_t>(c.side);
    screen.draw_side_marker(10, 20, c.frame);
    ASSERT_EQ(marker->draws().size(), c.shown ? 1u : 0u) << c.side << "/" << c.frame;
    if (c.shown) {
      EXPECT_EQ(marker->draws()[0].frame, c.frame);
      EXPECT_EQ(marker->draws()[0].x, 10);
      EXPECT_EQ(marker->draws()[0].y, 20);
      EXPECT_FLOAT_EQ(marker->draws()[0].params.alpha, 0.5f);
    }
  }
  // Players always ask for it, at their own point.
  marker->clear();
  game.current_object.side = 255;
  game.current_object.frame = 2;
  draw(3);
  ASSERT_EQ(marker->draws().size(), 1u);
  EXPECT_EQ(marker->draws()[0].x, kX);
  // A sheet with fewer frames is not asked for frames it lacks.
  RecordingSprite* short_marker = add_effect(38, 2);
  screen.draw_side_marker(0, 0, 3);
  EXPECT_TRUE(short_marker->draws().empty());
}

// ---- what the server may send

TEST_F(PlayerDrawer, ServerFedStatesNeverReachPastATable) {
  // Body sheets refuse frames past their end themselves; the rest are
  // indexed by the drawing's own arithmetic.
  std::vector<RecordingSprite*> bodies;
  for (int motion = 0; motion < 15; ++motion) {
    for (RecordingSprite* sheet : add_bodies(motion)) bodies.push_back(sheet);
  }
  std::vector<RecordingSprite*> sheets;
  for (int n : {30, 38, 220, 221, 222, 223, 224, 225}) sheets.push_back(add_effect(n));
  // Directions run from 1 to 8. These are the values just outside and the ends of the signed 8-bit
  // range, and with them no action may draw a figure.
  const int directions[] = {0, 9, -1, -128, 127};
  const int frames[] = {-1, -2, -128, 127};
  const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 101, 255};
  for (int code : codes) {
    for (int direction : directions) {
      game.current_object.direction = static_cast<std::int8_t>(direction);
      game.current_object.frame = 0;
      const ObjectRect rect = draw(code);
      EXPECT_EQ(rect.top, -1) << code << " facing " << direction;
      EXPECT_TRUE(steps.empty());
    }
    // With a good direction, a bad frame may still draw something. What counts is checked after
    // the loops: no recorded frame is negative or, for the effect sheets, past the end.
    for (int frame : frames) {
      game.current_object.direction = 2;
      game.current_object.frame = static_cast<std::int8_t>(frame);
      game.current_object.side = 255;
      // Code 97 brings the special circle into the cast, so its frame arithmetic is tested with
      // the bad frames too.
      cell().action_args[0] = 97;
      draw(code);
    }
  }
  for (RecordingSprite* sheet : bodies) {
    for (const auto& d : sheet->draws()) EXPECT_GE(d.frame, 0);
  }
  for (RecordingSprite* sheet : sheets) {
    for (const auto& d : sheet->draws()) {
      EXPECT_GE(d.frame, 0);
      EXPECT_LT(d.frame, sheet->frame_count());
    }
  }
  // The helpers must cope with these values themselves: the lunge gives no offset, and the
  // opposite of an unknown direction is that direction unchanged.
  for (int direction : directions) {
    const LungeOffset o = lunge_offset(0, direction);
    EXPECT_EQ(o.dx, 0);
    EXPECT_EQ(o.dy, 0);
    EXPECT_EQ(opposite_direction(direction), direction);
  }
  // The lunge table has frames 0 to 4, so 5 is the first one past its end.
  for (int frame : {-1, -128, 5, 127}) {
    const LungeOffset o = lunge_offset(frame, 3);
    EXPECT_EQ(o.dx, 0);
    EXPECT_EQ(o.dy, 0);
  }
}

}  // namespace
