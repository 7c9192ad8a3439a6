/*
 * Checks how a player character is drawn in layers: which layers appear, in which order, and with
 * which sprite, frame, colour and alpha. Most tests install an observer that notes each layer step
 * together with the layer flags and the sprite override in force, then draw one character and
 * compare the notes. The last group puts recording sheets into the sprite tables and reads the
 * order of the real draws. The flag word, the sprite override and the hooks are shared global
 * state, so the fixtures and guards put the flags and the override back, and tests check that
 * drawing does the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/assets/sprite_draw_params.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/character/fishing_line.h"
#include "client/effects/character/weapon_stow.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "client/world/render/layer_trace.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/mount_file.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;
using Steps = std::vector<LayerStep>;

// Indexed by direction 1 to 8; entry 0 is a filler, as direction 0 draws nothing. In the order
// cases below, 0 puts the back item right after the body, 1 puts it after the left hand, and 2
// puts it between the head and the left hand.
constexpr char kStandardOrder[9] = {0, 1, 1, 1, 0, 0, 0, 2, 2};
constexpr char kBackInFront[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1};

// Every layer present, sprite numbers told apart by layer.
EquipmentIndices full_indices() {
  EquipmentIndices indices;
  indices.body = 500;
  indices.underwear = 1400;
  indices.hair = 1630;
  indices.body_item = 2 * 13;
  indices.arms = 3 * 13;
  indices.leggings = 4 * 13;
  indices.boots = 5 * 13;
  indices.right_hand = 6 * 13;
  indices.left_hand = 7 * 13;
  indices.back = 8 * 13;
  indices.head = 9 * 13;
  indices.right_hand_item_id = 77;
  return indices;
}

// A male-type player with id 42, standing, at frame 2. The non-zero frame makes a forgotten frame
// offset visible in the expected numbers.
CEntityRenderState facing(int direction) {
  CEntityRenderState state;
  state.object_id = 42;
  state.owner_type = 1;
  state.direction = static_cast<std::int8_t>(direction);
  state.motion = 0;
  state.frame = 2;
  return state;
}

// Collects one entry per layer step in three lists that run in parallel: entry i of the flags and
// override lists was taken during step i.
class PlayerLayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // -1 has every bit set, so no layer is filtered out to begin with.
    set_draw_flags(-1);
    // The observer writes into this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    set_layer_step_observer([this](const LayerStepCall& call) {
      steps_.push_back(call);
      flags_seen_.push_back(layer_flags());
      override_seen_.push_back(sprite::sprite_draw_override.active);
    });
  }
  void TearDown() override {
    set_layer_step_observer(nullptr);
    set_draw_flags(-1);
    // The override is global; a test that stops halfway would otherwise hand its style to the next
    // one.
    sprite::sprite_draw_override = sprite::SpriteDrawOverride{};
  }

  Steps kinds() const {
    Steps out;
    for (const LayerStepCall& call : steps_) out.push_back(call.step);
    return out;
  }
  // Returns the first step of that kind, or null if it did not happen. The pointer goes into
  // steps_, so it must not be used after another draw or a clear.
  const LayerStepCall* find(LayerStep step) const {
    for (const LayerStepCall& call : steps_) {
      if (call.step == step) return &call;
    }
    return nullptr;
  }
  // Draws at (100, 200), which the position checks count on. Mind the argument order: here frames
  // comes last, while the draw call takes it before red_ghost.
  void once(const EquipmentIndices& indices, const CEntityRenderState& state,
            const char* order = kStandardOrder, bool ghost = false, bool red_ghost = false,
            int frames = 8) {
    RenderHelpers::draw_player_layers_once(game_, indices, state, 100, 200, ghost, order,
                                           frames, red_ghost);
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::vector<LayerStepCall> steps_;
  std::vector<int> flags_seen_;
  std::vector<bool> override_seen_;
};

using S = LayerStep;

// ---- the stacking order

struct OrderCase {
  int direction;
  const char* order;
  Steps expected;
};

TEST_F(PlayerLayersTest, LayerOrderFollowsTheFacingAndTheBackOrder) {
  // These layers stay together in this order for each facing. Only the weapon, the left hand and
  // the back item move around them.
  const Steps front = {S::kUnderwear, S::kLeggings, S::kArms, S::kBoots, S::kBodyItem, S::kHead};
  const auto join = [](std::initializer_list<Steps> parts) {
    Steps out;
    for (const Steps& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  // The fishing line step comes straight after the right hand, wherever the facing puts that hand.
  // Facings 1, 7 and 8 put the pair before even the shadow; 2 to 6 put it last.
  const Steps weapon = {S::kRightHand, S::kFishingLine};
  const Steps base = {S::kShadow, S::kBody};
  const std::vector<OrderCase> cases = {
      {1, kStandardOrder, join({weapon, base, front, {S::kLeftHand, S::kBack}})},
      {2, kStandardOrder, join({base, front, {S::kLeftHand, S::kBack}, weapon})},
      {3, kStandardOrder, join({base, front, {S::kLeftHand, S::kBack}, weapon})},
      {4, kStandardOrder, join({base, {S::kBack}, front, {S::kLeftHand}, weapon})},
      {5, kStandardOrder, join({base, {S::kBack}, front, {S::kLeftHand}, weapon})},
      {6, kStandardOrder, join({base, {S::kBack}, front, {S::kLeftHand}, weapon})},
      {7, kStandardOrder, join({weapon, base, front, {S::kBack, S::kLeftHand}})},
      {8, kStandardOrder, join({weapon, base, front, {S::kBack, S::kLeftHand}})},
      {5, kBackInFront, join({base, front, {S::kLeftHand, S::kBack}, weapon})},
      {8, kBackInFront, join({weapon, base, front, {S::kLeftHand, S::kBack}})},
      // No order given: the standard one.
      {5, nullptr, join({base, {S::kBack}, front, {S::kLeftHand}, weapon})},
  };
  for (const OrderCase& c : cases) {
    steps_.clear();
    once(full_indices(), facing(c.direction), c.order);
    EXPECT_EQ(kinds(), c.expected) << "direction " << c.direction;
  }
}

// A body sheet holds one direction, so the sprite number is 500 + direction - 1 and the frame
// stays 2. Equipment sheets hold all directions in a row: the frame is (direction - 1) * frames +
// 2, so facing 3 with 8 frames gives 2 * 8 + 2 = 18.
TEST_F(PlayerLayersTest, BodyAndEquipmentFramesComeFromTheFacing) {
  struct Case {
    int direction;
    int frames;
    int body_sprite;
    int equipment_frame;
  };
  for (const Case& c : {Case{1, 8, 500, 2}, Case{3, 8, 502, 18}, Case{8, 8, 507, 58},
                        Case{5, 4, 504, 18}, Case{2, 16, 501, 18}}) {
    steps_.clear();
    once(full_indices(), facing(c.direction), kStandardOrder, false, false, c.frames);
    const LayerStepCall* body = find(S::kBody);
    const LayerStepCall* boots = find(S::kBoots);
    const LayerStepCall* weapon = find(S::kRightHand);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(boots, nullptr);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(body->sprite, c.body_sprite);
    EXPECT_EQ(body->frame, 2) << "the body sheet holds one direction";
    EXPECT_EQ(boots->frame, c.equipment_frame);
    EXPECT_EQ(weapon->frame, c.equipment_frame);
    EXPECT_EQ(body->x, 100);
    EXPECT_EQ(body->y, 200);
  }
}

TEST_F(PlayerLayersTest, BootsGoUnderTheLeggingsOnlyWithTheFlag) {
  for (int flag : {0, 1}) {
    steps_.clear();
    EquipmentIndices indices = full_indices();
    indices.boots_under_leggings = flag;
    once(indices, facing(5));
    const Steps k = kinds();
    // Positions in the step list stand for drawing order; a smaller index is drawn earlier and so
    // lies underneath.
    const auto boots = std::find(k.begin(), k.end(), S::kBoots) - k.begin();
    const auto leggings = std::find(k.begin(), k.end(), S::kLeggings) - k.begin();
    const auto arms = std::find(k.begin(), k.end(), S::kArms) - k.begin();
    if (flag == 1) {
      EXPECT_LT(boots, leggings);
    } else {
      EXPECT_GT(boots, arms) << "after the arms, before the body item";
    }
  }
}

TEST_F(PlayerLayersTest, AHelmHidesTheHairWhateverItsStyle) {
  struct Case {
    int head;
    int hair;
    bool hair_drawn;
  };
  // A helm number of 0 still counts as a helm; only -1 leaves the head bare. A bare head with hair
  // -1 draws no hair either.
  for (const Case& c : {Case{117, 1600, false}, Case{117, 1630, false}, Case{0, 1630, false},
                        Case{-1, 1630, true}, Case{-1, 1600 + 14 * 15, true},
                        Case{-1, -1, false}}) {
    steps_.clear();
    EquipmentIndices indices = full_indices();
    indices.head = c.head;
    indices.hair = c.hair;
    once(indices, facing(3));
    EXPECT_EQ(find(S::kHair) != nullptr, c.hair_drawn) << c.head << " " << c.hair;
    if (c.hair_drawn) {
      const Steps k = kinds();
      // Facing 3 draws the weapon last, so indices 0 to 2 are shadow, body and underwear, and the
      // hair is at 3.
      EXPECT_EQ(k[3], S::kHair) << "right after the underwear";
    }
  }
}

TEST_F(PlayerLayersTest, AMissingLayerLeavesTheOthers) {
  // Pairs each index field with the step it feeds, so one loop can switch the layers off one at a
  // time through the member pointer.
  const std::vector<std::pair<int EquipmentIndices::*, LayerStep>> layers = {
      {&EquipmentIndices::underwear, S::kUnderwear}, {&EquipmentIndices::body_item, S::kBodyItem},
      {&EquipmentIndices::arms, S::kArms},           {&EquipmentIndices::leggings, S::kLeggings},
      {&EquipmentIndices::boots, S::kBoots},         {&EquipmentIndices::right_hand, S::kRightHand},
      {&EquipmentIndices::left_hand, S::kLeftHand},  {&EquipmentIndices::back, S::kBack},
      {&EquipmentIndices::head, S::kHead},           {&EquipmentIndices::body, S::kBody},
  };
  for (const auto& [field, step] : layers) {
    steps_.clear();
    once(full_indices(), facing(5));
    // The count with everything present is the yardstick: taking away one sprite may cost its own
    // step and no other. Without the right hand the fishing line step is therefore still counted.
    const std::size_t all = steps_.size();
    steps_.clear();
    EquipmentIndices indices = full_indices();
    indices.*field = -1;
    once(indices, facing(5));
    EXPECT_EQ(find(step), nullptr);
    if (step == S::kBody) {
      // The shadow is the body sprite too.
      EXPECT_EQ(find(S::kShadow), nullptr);
      EXPECT_EQ(steps_.size() + 2, all);
    } else if (step == S::kHead) {
      EXPECT_NE(find(S::kHair), nullptr) << "no helm: the hair shows instead";
      // The hair step takes the place of the helm step, so the total does not change.
      EXPECT_EQ(steps_.size(), all);
    } else {
      EXPECT_EQ(steps_.size() + 1, all);
    }
  }
}

// The flags only filter. What remains keeps the stacking order of facing 5, so the left hand comes
// before the fishing line whichever way the bits are written.
TEST_F(PlayerLayersTest, LayerFlagsPickTheLayers) {
  struct Case {
    int flags;
    Steps expected;
  };
  const std::vector<Case> cases = {
      {layer_bits::kBody, {S::kBody}},
      {layer_bits::kShadow | layer_bits::kRightHand, {S::kShadow, S::kRightHand}},
      {layer_bits::kBack | layer_bits::kHead, {S::kBack, S::kHead}},
      {layer_bits::kFishingLine | layer_bits::kLeftHand, {S::kLeftHand, S::kFishingLine}},
      {0, {}},
  };
  for (const Case& c : cases) {
    steps_.clear();
    // The guard lives for one pass of the loop, so the next case starts from the flags that were
    // set before.
    const LayerFlagsGuard flags(c.flags);
    once(full_indices(), facing(5));
    EXPECT_EQ(kinds(), c.expected) << c.flags;
  }
}

TEST_F(PlayerLayersTest, TheFishingLineNeedsAStillOrWalkingMotionAndNoGhost) {
  std::vector<FishingLineBody> lines;
  std::vector<int> items;
  // Called when the rod layer has a line to show, which makes the number of entries in lines the
  // sign that it drew.
  fishing::set_rod_in_hand_observer([&](std::uint16_t id, int item, int direction, const FishingLineBody& body) {
    EXPECT_EQ(id, 42);
    EXPECT_EQ(direction, 5);
    items.push_back(item);
    lines.push_back(body);
  });
  // Facing 5 uses body sprite 500 + 4 = 504. Its frame of 30 by 50 at the foot point (100, 200)
  // gives the box 100, 200, 130, 250 checked at the end.
  auto* body = new RecordingSprite(8, 30, 50);
  game_.sprites.set(504, body);
  struct Case {
    int motion;
    bool ghost;
    bool red_ghost;
    bool drawn;
  };
  // Motions 0, 1 and 2 show the line, 3 and 10 do not. Either ghost flag alone is enough to hide
  // it, even in motion 0.
  for (const Case& c : {Case{0, false, false, true}, Case{1, false, false, true},
                        Case{2, false, false, true}, Case{3, false, false, false},
                        Case{10, false, false, false}, Case{0, true, false, false},
                        Case{0, true, true, false}, Case{0, false, true, false}}) {
    // Only lines is emptied per case. items keeps growing, so its first entry still belongs to the
    // first case after the loop.
    lines.clear();
    CEntityRenderState state = facing(5);
    state.motion = static_cast<std::uint8_t>(c.motion);
    once(full_indices(), state, kStandardOrder, c.ghost, c.red_ghost);
    EXPECT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.motion << c.ghost << c.red_ghost;
  }
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items.front(), 77);
  // The first case drew: the body sprite's box at the foot point.
  lines.clear();
  // The loop ended on a case without a line, so the plain case is drawn once more to have a box to
  // check.
  once(full_indices(), facing(5));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].left, 100);
  EXPECT_EQ(lines[0].top, 200);
  EXPECT_EQ(lines[0].right, 130);
  EXPECT_EQ(lines[0].bottom, 250);
}

TEST_F(PlayerLayersTest, OwnerType35WearsTheRingAfterItsShadow) {
  auto* ring = new RecordingSprite(4, 10, 10);
  game_.effect_sprites.set(0, ring);
  CEntityRenderState state = facing(5);
  once(full_indices(), state);
  // The ring sheet is already in place, so for owner type 1 it is the type and not a missing
  // sprite that keeps the ring away.
  EXPECT_TRUE(ring->draws().empty());

  state.owner_type = 35;
  steps_.clear();
  once(full_indices(), state);
  ASSERT_EQ(ring->draws().size(), 1u);
  EXPECT_EQ(ring->draws()[0].x, 100);
  EXPECT_EQ(ring->draws()[0].y, 200);
  EXPECT_EQ(ring->draws()[0].frame, 1);
  EXPECT_FLOAT_EQ(ring->draws()[0].params.alpha, 0.5f);
  const Steps k = kinds();
  ASSERT_GE(k.size(), 3u);
  // Facing 5 starts with the shadow, so the ring lands between shadow and body and stays under the
  // character.
  EXPECT_EQ((Steps{k[0], k[1], k[2]}), (Steps{S::kShadow, S::kRing, S::kBody}));
}

TEST_F(PlayerLayersTest, HairTakesItsPaletteColourAndTheGhostLook) {
  auto* hair = new RecordingSprite(64, 20, 20);
  game_.sprites.set(1630, hair);
  game_.palette[12] = {200, 100, 50, 0};
  EquipmentIndices indices = full_indices();
  // The helm has to go, or the hair would not be drawn at all.
  indices.head = -1;
  CEntityRenderState state = facing(2);
  state.hair_colour = 12;
  once(indices, state);
  ASSERT_EQ(hair->draws().size(), 1u);
  // A reference into the recorded draws; it is valid only until the clear below.
  const sprite::SpriteDrawParams& p = hair->draws()[0].params;
  EXPECT_TRUE(p.tint);
  EXPECT_EQ(p.tint_r, 200);
  EXPECT_EQ(p.tint_g, 100);
  EXPECT_EQ(p.tint_b, 50);
  // Hair frames are laid out like equipment frames: facing 2 gives (2 - 1) * 8 + 2.
  EXPECT_EQ(hair->draws()[0].frame, 8 + 2);

  hair->clear();
  once(indices, state, kStandardOrder, true);
  ASSERT_EQ(hair->draws().size(), 1u);
  EXPECT_FLOAT_EQ(hair->draws()[0].params.alpha, 0.45f);
}

TEST_F(PlayerLayersTest, LayersTakeTheirOwnColourPairs) {
  EquipmentIndices indices = full_indices();
  // The array holds eight first colours followed by eight second ones. The values 10 to 17 and 20
  // to 27 do not overlap, so a wrong slot or a swapped pair shows up as a wrong number.
  for (int slot = 0; slot < 8; ++slot) {
    indices.colours[static_cast<std::size_t>(slot)] = 10 + slot;
    indices.colours[static_cast<std::size_t>(slot + 8)] = 20 + slot;
  }
  once(indices, facing(5));
  struct Case {
    LayerStep step;
    int slot;
  };
  for (const Case& c : {Case{S::kBodyItem, kColourBody}, Case{S::kBack, kColourBack},
                        Case{S::kArms, kColourArms}, Case{S::kLeggings, kColourLeggings},
                        Case{S::kBoots, kColourBoots}, Case{S::kHead, kColourHead}}) {
    const LayerStepCall* call = find(c.step);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->primary, 10 + c.slot);
    EXPECT_EQ(call->secondary, 20 + c.slot);
  }
  const LayerStepCall* underwear = find(S::kUnderwear);
  ASSERT_NE(underwear, nullptr);
  EXPECT_EQ(underwear->primary, 0) << "underwear is never dyed";
  EXPECT_EQ(underwear->secondary, 0);
}

// ---- ghosts and stowed weapons

TEST_F(PlayerLayersTest, GhostsCastNoShadowButKeepTheirHands) {
  for (bool red : {false, true}) {
    steps_.clear();
    once(full_indices(), facing(3), kStandardOrder, true, red);
    // The shadow layer itself refuses ghosts.
    const LayerStepCall* shadow = find(S::kShadow);
    // The step is still reported for a ghost, with the ghost flag on it. The absence of an actual
    // shadow draw is tested on the recording sheets further down.
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->ghost);
    EXPECT_EQ(find(S::kFishingLine), nullptr);
    const LayerStepCall* weapon = find(S::kRightHand);
    const LayerStepCall* shield = find(S::kLeftHand);
    ASSERT_NE(weapon, nullptr) << "its glow and aura are drawn by the hand layer";
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(weapon->ghost);
    EXPECT_TRUE(shield->ghost);
  }
}

// expected_mask uses the bits of profile: 1 is the right hand, 2 the left, 3 both. The mask holds
// only the stowed weapons whose layer flag is set.
struct StowCase {
  int direction;
  int profile;
  bool ghost;
  int flags;
  LayerStep expected_step;  // kBody: no stowed step at all
  int expected_mask;
};

TEST_F(PlayerLayersTest, StowedWeaponsLeaveTheHandsAndComeOverOrBehind) {
  WeaponStow::Hooks hooks;
  int profile = 0;
  int behind_calls = 0;
  int over_calls = 0;
  // Reads the local variable at each draw, so a case changes the stowed hands just by assigning
  // profile.
  hooks.profile = [&](const CEntityRenderState&, const EquipmentIndices&) { return profile; };
  hooks.draw = [&](const CEntityRenderState&, int, int, int, int, int) { ++over_calls; };
  hooks.draw_behind = [&](const CEntityRenderState&, int, int, int, int, int,
                          const WeaponStow::RedrawCharacter&) { ++behind_calls; };
  WeaponStow::set_hooks(hooks);

  const std::vector<StowCase> cases = {
      {1, WeaponStow::kRightHand, false, -1, S::kStowedOver, 1},
      {2, WeaponStow::kLeftHand, false, -1, S::kStowedOver, 2},
      {8, 3, false, -1, S::kStowedOver, 3},
      {3, 3, false, -1, S::kStowedBehind, 3},
      {5, WeaponStow::kRightHand, false, -1, S::kStowedBehind, 1},
      {5, 3, false, ~layer_bits::kLeftHand, S::kStowedBehind, 1},
      {5, 3, false, ~(layer_bits::kLeftHand | layer_bits::kRightHand), S::kBody, 0},
      {5, 3, true, -1, S::kBody, 0},
      {1, 0, false, -1, S::kBody, 0},
  };
  // Facings 1, 2 and 8 show the stowed weapon over the character, 3 and 5 behind it. With profile
  // 3 and the left-hand flag off, the mask shrinks from 3 to 1; with both flags off nothing is
  // left to stow and the step disappears.
  for (const StowCase& c : cases) {
    steps_.clear();
    profile = c.profile;
    over_calls = behind_calls = 0;
    {
      // The guard ends with this block, so the checks below run with the flags back in place.
      const LayerFlagsGuard flags(c.flags);
      once(full_indices(), facing(c.direction), kStandardOrder, c.ghost);
    }
    const std::string label = "direction " + std::to_string(c.direction) + " profile " +
                              std::to_string(c.profile);
    // A hand layer is missing if its weapon is stowed or its flag is off; 0x800 is the right
    // hand's bit and 0x400 the left's. The ghost case follows the same rule: its hands stay empty
    // although no stowed step comes.
    EXPECT_EQ(find(S::kRightHand) == nullptr, (c.profile & 1) != 0 || !(c.flags & 0x800))
        << label;
    EXPECT_EQ(find(S::kLeftHand) == nullptr, (c.profile & 2) != 0 || !(c.flags & 0x400))
        << label;
    if (c.expected_step == S::kBody) {
      EXPECT_EQ(find(S::kStowedOver), nullptr) << label;
      EXPECT_EQ(find(S::kStowedBehind), nullptr) << label;
      EXPECT_EQ(over_calls + behind_calls, 0) << label;
      continue;
    }
    ASSERT_FALSE(steps_.empty());
    // The stowed step has to be last, because a weapon drawn behind needs a finished character to
    // work with.
    EXPECT_EQ(steps_.back().step, c.expected_step) << label << ": after every layer";
    EXPECT_EQ(steps_.back().mask, c.expected_mask) << label;
    EXPECT_EQ(over_calls, c.expected_step == S::kStowedOver ? 1 : 0) << label;
    EXPECT_EQ(behind_calls, c.expected_step == S::kStowedBehind ? 1 : 0) << label;
  }
}

// To show a weapon behind, the hook gets a callback that draws the character again at a place of
// its choice. That second draw must leave no trace in the flags or in the last drawn rectangle.
TEST_F(PlayerLayersTest, TheBehindRedrawDrawsBodyToHeadAndPutsEverythingBack) {
  WeaponStow::Hooks hooks;
  hooks.profile = [](const CEntityRenderState&, const EquipmentIndices&) {
    return WeaponStow::kRightHand;
  };
  std::vector<LayerStepCall> redraw_steps;
  int flags_after = 0;
  DrawnRect rect_after;
  hooks.draw_behind = [&](const CEntityRenderState&, int body_sprite, int x, int y, int frame,
                          int mask, const WeaponStow::RedrawCharacter& redraw) {
    EXPECT_EQ(body_sprite, 504);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(frame, 2);
    EXPECT_EQ(mask, 1);
    // A made-up rectangle that no draw here would produce. If it is unchanged after the redraw,
    // the callback has restored it.
    game_.last_drawn_rect = DrawnRect{1, 2, 3, 4};
    // Kept as an index and not as an iterator, since the redraw appends to steps_ and may move its
    // storage.
    const std::size_t before = steps_.size();
    redraw(110, 190);
    redraw_steps.assign(steps_.begin() + static_cast<std::ptrdiff_t>(before), steps_.end());
    flags_after = layer_flags();
    rect_after = game_.last_drawn_rect;
  };
  WeaponStow::set_hooks(hooks);
  EquipmentIndices indices = full_indices();
  // With the helm gone, the hair has to show up in the redraw as well.
  indices.head = -1;
  once(indices, facing(5));

  Steps redrawn;
  for (const LayerStepCall& call : redraw_steps) {
    redrawn.push_back(call.step);
    EXPECT_EQ(call.x, 110);
    EXPECT_EQ(call.y, 190);
  }
  // Shadow, hands, back item and fishing line are left out of the redraw, although the flags
  // outside it allow every layer.
  EXPECT_EQ(redrawn, (Steps{S::kBody, S::kUnderwear, S::kHair, S::kLeggings, S::kArms, S::kBoots,
                            S::kBodyItem}));
  EXPECT_EQ(flags_after, -1);
  EXPECT_EQ(rect_after.x, 1);
  EXPECT_EQ(rect_after.height, 4);
}

// ---- bad input

TEST_F(PlayerLayersTest, DirectionsFramesAndFrameCountsOutsideTheTablesDrawNothing) {
  // A rider on a known mount whose pictures would note any draw.
  qm::test::TempDir dir;
  const qm::test::ScopedMountFile mounts_file(dir.path(), qm::test::one_mount_file(4, "wolf", -40));
  ASSERT_TRUE(mounts_file.loaded());
  std::vector<qm::test::RecordingSprite*> mount_sheets;
  // With 96 sheets in place from 40000 on, a mount drawn despite the bad input would have
  // somewhere to leave a record.
  for (int n = 0; n < 96; ++n) {
    mount_sheets.push_back(new qm::test::RecordingSprite(32, 40, 60));
    game_.sprites.set(static_cast<std::uint64_t>(40000 + n), mount_sheets.back());
  }
  struct Case {
    int direction;
    int frame;
    int frames;
  };
  // -128 and 127 are the ends of the signed 8-bit fields, so the casts below change none of these
  // values.
  for (const Case& c : {Case{0, 0, 8}, Case{9, 0, 8}, Case{-1, 0, 8}, Case{127, 0, 8},
                        Case{-128, 0, 8}, Case{3, -1, 8}, Case{3, -128, 8}, Case{3, 0, 0},
                        Case{3, 0, -8}}) {
    steps_.clear();
    CEntityRenderState state = facing(3);
    state.kind_a = 4;
    state.direction = static_cast<std::int8_t>(c.direction);
    state.frame = static_cast<std::int8_t>(c.frame);
    // Four ways into the same drawing follow, and each must refuse the input by itself.
    RenderHelpers::draw_player_layers(game_, full_indices(), state, 0, 0, false, kStandardOrder,
                                      c.frames, false);
    RenderHelpers::draw_player_layers_once(game_, full_indices(), state, 0, 0, false,
                                           kStandardOrder, c.frames, false);
    game_.draw_equipment_layers(full_indices(), state, 0, 0, false, kStandardOrder, c.frames);
    draw_player_with_override_params(game_, full_indices(), state, 0.5f, 0.5f,
                                     sprite::SpriteDrawParams{}, c.frames);
    EXPECT_TRUE(steps_.empty()) << c.direction << " " << c.frame << " " << c.frames;
  }
  for (const qm::test::RecordingSprite* sheet : mount_sheets) EXPECT_TRUE(sheet->draws().empty());
  // Refusing must not leave the flags or the override half set.
  EXPECT_EQ(layer_flags(), -1);
  EXPECT_FALSE(sprite::sprite_draw_override.active);
}

TEST_F(PlayerLayersTest, NonFiniteOrHugeOverridePositionsDrawNothing) {
  // 3.0e9 is beyond the 32-bit int limit of 2147483647, and converting such a float, an infinity
  // or NaN to int is undefined in C++. Each value is tried once as x and once as y.
  for (float bad : {NAN, INFINITY, -INFINITY, 3.0e9f, -3.0e9f}) {
    steps_.clear();
    draw_player_with_override_params(game_, full_indices(), facing(3), bad, 1.0f,
                                     sprite::SpriteDrawParams{}, 8);
    draw_player_with_override_params(game_, full_indices(), facing(3), 1.0f, bad,
                                     sprite::SpriteDrawParams{}, 8);
    EXPECT_TRUE(steps_.empty()) << bad;
  }
}

// ---- the override pass

TEST_F(PlayerLayersTest, TheOverridePassDrawsOneFlatStyleAndRestoresEverySwitch) {
  sprite::SpriteDrawParams before;
  before.alpha = 0.25f;
  sprite::sprite_draw_override.active = false;
  sprite::sprite_draw_override.params = before;
  // Unlike the usual -1, this value shows whether the old flags are really restored or just reset
  // to the default.
  set_draw_flags(0x7FF);

  sprite::SpriteDrawParams flat;
  flat.tint = true;
  flat.tint_r = 255;
  flat.blend_mode = 0;
  std::vector<sprite::SpriteDrawParams> seen;
  // Replaces the fixture's observer to note the override's parameters as well. It refers to the
  // local list seen, so it must not be called once this test has returned.
  set_layer_step_observer([&](const LayerStepCall& call) {
    steps_.push_back(call);
    flags_seen_.push_back(layer_flags());
    seen.push_back(sprite::sprite_draw_override.params);
    override_seen_.push_back(sprite::sprite_draw_override.active);
  });
  draw_player_with_override_params(game_, full_indices(), facing(3), 10.25f, -3.5f, flat, 8);

  ASSERT_FALSE(steps_.empty());
  EXPECT_EQ(find(S::kShadow), nullptr);
  EXPECT_EQ(find(S::kFishingLine), nullptr);
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    // -12290 is ~0x3001: all bits are set except 0x1, 0x1000 and 0x2000. The pass uses its own
    // word and ignores the caller's 0x7FF.
    EXPECT_EQ(flags_seen_[i], -12290);
    EXPECT_TRUE(override_seen_[i]);
    EXPECT_FALSE(steps_[i].ghost);
    // The position is split by rounding down, with the rest going into the offset: 10.25 gives 10
    // and 0.25, and -3.5 gives -4 and 0.5. Cutting towards zero would give -3 and a negative
    // offset.
    EXPECT_EQ(steps_[i].x, 10);
    EXPECT_EQ(steps_[i].y, -4);
    EXPECT_TRUE(seen[i].tint);
    EXPECT_FLOAT_EQ(seen[i].offset_x, 0.25f);
    EXPECT_FLOAT_EQ(seen[i].offset_y, 0.5f);
  }
  EXPECT_EQ(layer_flags(), 0x7FF);
  EXPECT_FALSE(sprite::sprite_draw_override.active);
  EXPECT_FLOAT_EQ(sprite::sprite_draw_override.params.alpha, 0.25f);

  // The whole-pixel form keeps the caller's record as it is.
  steps_.clear();
  seen.clear();
  flat.offset_x = 0.75f;
  // Integer arguments pick the other form of the call, which has no fraction to store, so the 0.75
  // set by the caller gets through.
  draw_player_with_override_params(game_, full_indices(), facing(3), 7, 8, flat, 8);
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen[0].offset_x, 0.75f);
  EXPECT_EQ(steps_[0].x, 7);
  EXPECT_EQ(layer_flags(), 0x7FF);
  EXPECT_FALSE(sprite::sprite_draw_override.active);
}

TEST_F(PlayerLayersTest, TheOverridePassKeepsTheCapePictureOff) {
  const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
  custom_cape_cache::store(99, pixels.data(), 4, 4, 60, 100, pixels.size());
  CEntityRenderState state = facing(5);
  state.custom_cape_key = 99;
  // The normal draw comes first to prove that the stored cape does have a picture; without this
  // the later check could pass for the wrong reason.
  once(full_indices(), state);
  ASSERT_NE(find(S::kBack), nullptr);
  EXPECT_TRUE(find(S::kBack)->has_overlay);

  steps_.clear();
  draw_player_with_override_params(game_, full_indices(), state, 0, 0,
                                   sprite::SpriteDrawParams{}, 8);
  ASSERT_NE(find(S::kBack), nullptr);
  EXPECT_FALSE(find(S::kBack)->has_overlay);
}

// ---- the custom cape

TEST_F(PlayerLayersTest, TheCustomCapeSetsTheBackAlphaAndItsPicture) {
  // The frame sizes fix the expected aspects: 40 by 80 is 0.5 and 60 by 30 is 2.0. The female
  // sheet has the male number plus 10000.
  auto* male_cape = new RecordingSprite(16, 40, 80);
  auto* female_cape = new RecordingSprite(16, 60, 30);
  game_.equipment_sprites.set(8 * 13, male_cape);
  game_.equipment_sprites.set(8 * 13 + 10000, female_cape);
  const std::vector<std::uint8_t> pixels(2 * 3 * 4, 9);
  // picture and alpha are percentages. Alpha 40 gives 0.4, and 250 is held at 1.0. A picture value
  // of 0 means no overlay, while the alpha still applies.
  struct Case {
    std::uint64_t key;
    int picture;
    int alpha;
    int owner_type;
    float expected_alpha;
    bool overlay;
    float aspect;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, 1, 1.0f, false, 0.0f},        // no custom cape
      {5, 0, 40, 1, 0.4f, false, 0.0f},       // alpha only
      {6, 70, 100, 1, 1.0f, true, 0.5f},      // male motion-0 sprite 104
      {7, 30, 80, 4, 0.8f, true, 2.0f},       // female motion-0 sprite 10104
      {8, 30, 250, 1, 1.0f, true, 0.5f},      // opacity never above full
  };
  for (const Case& c : cases) {
    // Key 0 stands for "no custom cape", so there is nothing to store for it.
    if (c.key != 0) {
      custom_cape_cache::store(c.key, pixels.data(), 2, 3, static_cast<std::uint8_t>(c.picture),
                               static_cast<std::uint8_t>(c.alpha), pixels.size());
    }
    steps_.clear();
    CEntityRenderState state = facing(5);
    state.owner_type = static_cast<std::int16_t>(c.owner_type);
    state.custom_cape_key = c.key;
    // The aspect is taken from the sprite of this appearance, 8 * 13 = 104, and not from the back
    // index handed to the draw.
    state.equipment[kPairBack].appearance = 8;
    once(full_indices(), state);
    const LayerStepCall* back = find(S::kBack);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->alpha, c.expected_alpha) << c.key;
    EXPECT_EQ(back->has_overlay, c.overlay) << c.key;
    if (c.overlay) {
      EXPECT_FLOAT_EQ(back->overlay.opacity, c.picture / 100.0f);
      EXPECT_FLOAT_EQ(back->overlay.aspect, c.aspect);
      EXPECT_EQ(back->overlay.width, 2);
      EXPECT_EQ(back->overlay.height, 3);
      EXPECT_NE(back->overlay.pixels, nullptr);
    }
  }
  // Without the custom-cape bit the alpha stays, the picture goes.
  steps_.clear();
  CEntityRenderState state = facing(5);
  // Key 6 is still in the cache from the loop above, so only the missing flag can take its picture
  // away.
  state.custom_cape_key = 6;
  state.equipment[kPairBack].appearance = 8;
  {
    const LayerFlagsGuard flags(~layer_bits::kCustomCape);
    once(full_indices(), state);
  }
  ASSERT_NE(find(S::kBack), nullptr);
  EXPECT_FALSE(find(S::kBack)->has_overlay);
}

TEST_F(PlayerLayersTest, ARestoredCapeGetsANewPictureId) {
  const std::vector<std::uint8_t> pixels(4, 1);
  custom_cape_cache::store(3, pixels.data(), 1, 1, 50, 100, pixels.size());
  // The id is copied out before the second store, since that store replaces the entry it was read
  // from.
  const std::uint64_t first = custom_cape_cache::find(3)->id;
  custom_cape_cache::store(3, pixels.data(), 1, 1, 50, 100, pixels.size());
  // Even the same bytes under the same key get a new id, so whoever remembers the old id can tell
  // that the cape was stored again.
  EXPECT_NE(custom_cape_cache::find(3)->id, first);
  // Too few bytes for the size: the picture is dropped, the bytes kept.
  custom_cape_cache::store(4, pixels.data(), 2, 2, 50, 30, pixels.size());
  ASSERT_NE(custom_cape_cache::find(4), nullptr);
  EXPECT_TRUE(custom_cape_cache::find(4)->pixels.empty());
  EXPECT_EQ(custom_cape_cache::find(4)->alpha, 30);
  custom_cape_cache::store(0, pixels.data(), 1, 1, 50, 100, pixels.size());
  EXPECT_EQ(custom_cape_cache::find(0), nullptr);
}

TEST_F(PlayerLayersTest, CapeFrameAspectIsWidthOverHeightOfFrameZero) {
  auto* hd_cape = new RecordingSprite(4, 64, 32);
  game_.equipment_sprites.set(130, hd_cape);
  // A height of 0 must give 0.0 and not a division by zero. A sheet without frames, a negative
  // number and an unknown one give 0.0 too.
  auto* flat = new RecordingSprite(4, 64, 0);
  game_.equipment_sprites.set(131, flat);
  auto* empty = new RecordingSprite(0, 64, 32);
  game_.equipment_sprites.set(132, empty);
  struct Case {
    int sprite;
    float aspect;
  };
  // A value other than the default, so the check after the loop can tell that asking for an aspect
  // leaves this global as it was.
  sprite::hd_subframe_phase = 0.7f;
  for (const Case& c : {Case{130, 2.0f}, Case{131, 0.0f}, Case{132, 0.0f}, Case{-1, 0.0f},
                        Case{-13, 0.0f}, Case{999, 0.0f}}) {
    EXPECT_FLOAT_EQ(game_.cape_frame_aspect(c.sprite), c.aspect) << c.sprite;
  }
  EXPECT_FLOAT_EQ(sprite::hd_subframe_phase, 0.7f);
  // Put back by hand, since the fixture's TearDown does not touch it.
  sprite::hd_subframe_phase = 0.0f;
}

// ---- the full draw

TEST_F(PlayerLayersTest, TimedEffectsAreTriedInOrderUntilOneDraws) {
  std::vector<std::string> log;
  int drawing = -1;  // index of the effect that draws; -1 none
  // Builds one fake effect. index and name are captured by value because they end with this call;
  // drawing and log are shared by reference, so a case can pick which effect draws.
  const auto effect = [&](int index, const char* name) {
    return [&, index, name](const CEntityRenderState&, int x, int y, bool hidden,
                            const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
      log.push_back(std::string(name) + (hidden ? "/hidden" : ""));
      // Returning false means "not mine" and hands the character on to the next effect; true ends
      // the search and replaces the plain pass.
      if (index != drawing) return false;
      steps_.clear();
      // Shifted by one pixel and turned to facing 4, so the steps show whether the callback uses
      // what the effect passes or the original call: sprite 503 at x = 101 against 502 at x = 100.
      body(x + 1, y + 1, facing(4));
      shadow(x, y);
      EXPECT_EQ(layer_flags(), -1) << "the body draw puts the word back";
      return true;
    };
  };
  CharacterShaderFxHooks hooks;
  hooks.flash = effect(0, "flash");
  hooks.rim = effect(1, "rim");
  hooks.tint = effect(2, "tint");
  hooks.colour = effect(3, "colour");
  hooks.predraw = [&](const CEntityRenderState&, int, int, bool hidden) {
    log.push_back(hidden ? "pre/hidden" : "pre");
  };
  hooks.afterdraw = [&](const CEntityRenderState&, int, int) { log.push_back("after"); };
  // Called for look 0 and look 1, with the sprite, place and frame of the original call even if an
  // effect has drawn something else.
  hooks.over_body = [&](int look, const CEntityRenderState&, int sprite_number, int x, int y,
                        int frame) {
    EXPECT_EQ(sprite_number, 502);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(frame, 2);
    log.push_back("look" + std::to_string(look));
  };
  set_character_shader_fx_hooks(hooks);
  auto* body_sheet = new RecordingSprite(8, 30, 40);
  game_.sprites.set(502, body_sheet);

  // These calls end each case, whether an effect drew or the plain pass did.
  const std::vector<std::string> tail = {"look0", "look1", "after"};
  struct Case {
    int drawing;
    bool ghost;
    std::vector<std::string> tried;
  };
  const std::vector<Case> cases = {
      {-1, false, {"pre", "flash", "rim", "tint", "colour"}},
      {0, false, {"pre", "flash"}},
      {2, false, {"pre", "flash", "rim", "tint"}},
      {3, false, {"pre", "flash", "rim", "tint", "colour"}},
      {-1, true, {"pre/hidden", "flash/hidden", "rim/hidden", "tint/hidden", "colour/hidden"}},
  };
  for (const Case& c : cases) {
    log.clear();
    steps_.clear();
    drawing = c.drawing;
    // Reset so that a rectangle left by the previous case cannot satisfy the check.
    game_.last_drawn_rect = DrawnRect{};
    RenderHelpers::draw_player_layers(game_, full_indices(), facing(3), 100, 200, c.ghost,
                                      kStandardOrder, 8, false);
    std::vector<std::string> expected = c.tried;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(log, expected) << c.drawing;
    if (c.drawing >= 0) {
      // The effect's own body draw: everything but the shadow, at its point.
      EXPECT_EQ(find(S::kShadow), nullptr);
      ASSERT_NE(find(S::kBody), nullptr);
      EXPECT_EQ(find(S::kBody)->x, 101);
      EXPECT_EQ(find(S::kBody)->sprite, 503) << "the state the effect handed back";
      // The rectangle is that of sheet 502 at the unshifted point (100, 200), although the effect
      // drew its body as sprite 503 at (101, 201).
      EXPECT_EQ(game_.last_drawn_rect.x, 100);
      EXPECT_EQ(game_.last_drawn_rect.y, 200);
      EXPECT_EQ(game_.last_drawn_rect.width, 30);
      EXPECT_EQ(game_.last_drawn_rect.height, 40);
    } else {
      EXPECT_NE(find(S::kShadow), nullptr) << "the plain pass";
    }
  }
}

// Effects run only for a full, ordinary draw. With a bit missing from the flags, as in -2, or an
// override active, none of the hooks may be called. flash returns true here, so running it would
// also suppress the plain pass.
TEST_F(PlayerLayersTest, EffectsStayOffUnderAnOverrideOrASelection) {
  std::vector<std::string> log;
  CharacterShaderFxHooks hooks;
  hooks.flash = [&](const CEntityRenderState&, int, int, bool, const CharacterBodyDraw&,
                    const CharacterShadowDraw&) {
    log.push_back("flash");
    return true;
  };
  hooks.predraw = [&](const CEntityRenderState&, int, int, bool) { log.push_back("pre"); };
  hooks.afterdraw = [&](const CEntityRenderState&, int, int) { log.push_back("after"); };
  hooks.over_body = [&](int, const CEntityRenderState&, int, int, int, int) {
    log.push_back("look");
  };
  set_character_shader_fx_hooks(hooks);
  {
    const LayerFlagsGuard flags(-2);
    RenderHelpers::draw_player_layers(game_, full_indices(), facing(3), 0, 0, false,
                                      kStandardOrder, 8, false);
  }
  {
    // The block ends the previous guard first, so this case tests the override alone with all
    // flags set.
    const SpriteOverrideGuard flat(sprite::SpriteDrawParams{});
    RenderHelpers::draw_player_layers(game_, full_indices(), facing(3), 0, 0, false,
                                      kStandardOrder, 8, false);
  }
  EXPECT_TRUE(log.empty());
  EXPECT_NE(find(S::kBody), nullptr) << "the plain pass drew both times";
}

// ---- on recording sheets, through the layers' own drawing

enum Tag { kShadowTag = 1, kBodyTag, kUnderwearTag, kHairTag, kBodyItemTag, kArmsTag,
           kLeggingsTag, kBootsTag, kRightTag, kLeftTag, kBackTag, kHeadTag };

// Here the layers draw onto sheets that write to one common log, so the tests see what was really
// drawn and not only which steps were announced. No observer is installed.
class PlayerLayersOnSheets : public ::testing::Test {
 protected:
  PlayerLayersOnSheets() {
    for (int d = 0; d < 8; ++d) body_[d] = sheet(game_.sprites, 500 + d, kBodyTag);
    sheet(game_.sprites, 1400, kUnderwearTag);
    sheet(game_.sprites, 1630, kHairTag);
    // Female looks use the equipment numbers plus 10000, so both sets get sheets and owner types
    // of either kind can be drawn.
    for (int female : {0, 10000}) {
      sheet(game_.equipment_sprites, female + 2 * 13, kBodyItemTag);
      sheet(game_.equipment_sprites, female + 3 * 13, kArmsTag);
      sheet(game_.equipment_sprites, female + 4 * 13, kLeggingsTag);
      sheet(game_.equipment_sprites, female + 5 * 13, kBootsTag);
      sheet(game_.equipment_sprites, female + 6 * 13, kRightTag);
      sheet(game_.equipment_sprites, female + 7 * 13, kLeftTag);
      sheet(game_.equipment_sprites, female + 8 * 13, kBackTag);
      sheet(game_.equipment_sprites, female + 9 * 13, kHeadTag);
    }
  }
  ~PlayerLayersOnSheets() override { set_draw_flags(-1); }

  RecordingSprite* sheet(SpriteTable& table, int number, int tag) {
    // 128 frames are enough for eight directions of eight frames; the highest frame used here is 7
    // * 8 + 2 = 58.
    auto* s = new RecordingSprite(128, 20, 30);
    s->set_log(&log_, tag);
    table.set(static_cast<std::uint64_t>(number), s);
    return s;
  }
  // Tags in drawing order; the body sheet's shadow draws count as kShadowTag.
  std::vector<int> tags() const {
    std::vector<int> out;
    for (const RecordingSprite::SharedLogEntry& e : log_) {
      out.push_back(e.tag == kBodyTag && e.draw.params.shadow ? kShadowTag : e.tag);
    }
    return out;
  }

  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::vector<RecordingSprite::SharedLogEntry> log_;
  RecordingSprite* body_[8] = {};
};

TEST_F(PlayerLayersOnSheets, TheWeaponComesFirstFacing7AndLastFacing3) {
  struct Case {
    int direction;
    std::vector<int> expected;
  };
  // Hair is absent because the helm is on. The fishing line has no sheet with a tag, so it does
  // not appear in these lists either.
  const std::vector<Case> cases = {
      {7, {kRightTag, kShadowTag, kBodyTag, kUnderwearTag, kLeggingsTag, kArmsTag, kBootsTag,
           kBodyItemTag, kHeadTag, kBackTag, kLeftTag}},
      {3, {kShadowTag, kBodyTag, kUnderwearTag, kLeggingsTag, kArmsTag, kBootsTag, kBodyItemTag,
           kHeadTag, kLeftTag, kBackTag, kRightTag}},
      {5, {kShadowTag, kBodyTag, kBackTag, kUnderwearTag, kLeggingsTag, kArmsTag, kBootsTag,
           kBodyItemTag, kHeadTag, kLeftTag, kRightTag}},
  };
  for (const Case& c : cases) {
    log_.clear();
    RenderHelpers::draw_player_layers(game_, full_indices(), facing(c.direction), 100, 200, false,
                                      kStandardOrder, 8, false);
    EXPECT_EQ(tags(), c.expected) << "direction " << c.direction;
  }
  EXPECT_EQ(layer_flags(), -1);
}

TEST_F(PlayerLayersOnSheets, GhostsCastNoShadowYetShowTheirHands) {
  RenderHelpers::draw_player_layers(game_, full_indices(), facing(3), 100, 200, true,
                                    kStandardOrder, 8, false);
  const std::vector<int> t = tags();
  // The step observer still reports a shadow step for ghosts; here it is clear that the step puts
  // nothing on the sheet.
  EXPECT_EQ(std::count(t.begin(), t.end(), kShadowTag), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), kRightTag), 1);
  EXPECT_EQ(std::count(t.begin(), t.end(), kLeftTag), 1);
  for (const RecordingSprite::SharedLogEntry& e : log_) {
    if (e.tag == kRightTag || e.tag == kLeftTag) {
      // The hands of a ghost are drawn in blend mode 1, so being present in the log is not enough.
      EXPECT_EQ(e.draw.params.blend_mode, 1u);
    }
  }
}

TEST_F(PlayerLayersOnSheets, BootsGoUnderLeggingsOnlyOnAFemaleLookWithTheFlag) {
  struct Case {
    int owner_type;
    int flag;
    bool boots_first;
  };
  // Owner types 4 and 6 are female looks and 1 is a male one. The flag has an effect only for the
  // female types.
  for (const Case& c : {Case{4, 1, true}, Case{1, 1, false}, Case{4, 0, false},
                        Case{6, 1, true}}) {
    CEntityRenderState state = facing(5);
    state.owner_type = static_cast<std::int16_t>(c.owner_type);
    state.boots_under_leggings = static_cast<std::uint8_t>(c.flag);
    // The second numbers 4, 5 and 3 are the appearances; times 13 they give the sheets the fixture
    // has filled, such as 4 * 13 = 52 for the leggings or 10052 on a female look.
    state.equipment[kPairLeggings] = EquipmentPair{10, 4};
    state.equipment[kPairBoots] = EquipmentPair{11, 5};
    state.equipment[kPairArms] = EquipmentPair{12, 3};
    EquipmentIndices indices;
    // The indices are built from the state here and not set by hand, because the rule about female
    // looks is applied on the way from state to indices.
    build_player_equipment_indices(indices, state, 0, true, true);
    fill_equipment_colours(indices, state);
    log_.clear();
    RenderHelpers::draw_player_layers_once(game_, indices, state, 0, 0, false, kStandardOrder, 8,
                                           false);
    const std::vector<int> t = tags();
    const auto boots = std::find(t.begin(), t.end(), kBootsTag);
    const auto leggings = std::find(t.begin(), t.end(), kLeggingsTag);
    const auto arms = std::find(t.begin(), t.end(), kArmsTag);
    // A layer that was not drawn would give end(), which sorts after everything and could make a
    // comparison below pass by accident.
    ASSERT_NE(boots, t.end());
    ASSERT_NE(leggings, t.end());
    ASSERT_NE(arms, t.end());
    if (c.boots_first) {
      EXPECT_LT(boots, leggings) << c.owner_type;
    } else {
      EXPECT_GT(boots, arms) << c.owner_type;
    }
  }
}

}  // namespace
