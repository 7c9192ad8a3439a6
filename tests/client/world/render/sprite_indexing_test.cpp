// Sprite numbers of an object's layers, the loaded-motion fallback, head
// heights, type predicates and the fitted portrait.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "client/assets/null_sprite.h"
#include "client/core/loading/npc_tables.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::RecordingSprite;

// Sets only the type and the two styles; the tests add equipment, colours and glows as they need
// them.
CEntityRenderState player_look(std::int16_t owner_type) {
  CEntityRenderState state;
  state.owner_type = owner_type;
  state.hair_style = 2;
  state.underwear_style = 1;
  return state;
}

TEST(SpriteNumbers, PlayerBodyHairAndUnderwearFollowTheLook) {
  struct Case {
    std::int16_t owner_type;
    int motion;
    std::int32_t body, hair, underwear;
  };
  // Bodies start at 500 with 120 numbers a type and 8 a motion: type 6 in motion 3 is 500 + 5 x
  // 120 + 3 x 8 = 1124. Hair is 1600 + 15 x style + motion and underwear 1400 + 15 x style +
  // motion, with 10000 more for types 4 to 6: style 2 in motion 3 gives 11633.
  const Case cases[] = {
      {4, 0, 860, 11630, 11415},  // female looks take the second set
      {1, 0, 500, 1630, 1415},
      {6, 3, 1124, 11633, 11418},
      {3, 12, 836, 1642, 1427},
  };
  for (const Case& c : cases) {
    EquipmentIndices indices;
    build_player_equipment_indices(indices, player_look(c.owner_type), c.motion, true, true);
    EXPECT_EQ(indices.body, c.body) << c.owner_type << "/" << c.motion;
    EXPECT_EQ(indices.hair, c.hair) << c.owner_type << "/" << c.motion;
    EXPECT_EQ(indices.underwear, c.underwear) << c.owner_type << "/" << c.motion;
  }
}

TEST(SpriteNumbers, EquipmentLayersNeedAnItemAndAPicture) {
  CEntityRenderState state = player_look(4);
  state.equipment[kPairHead] = {10, 3};          // 3 x 13 + 10001
  state.equipment[kPairBody] = {11, 4};          // hidden below
  state.equipment[kPairArms] = {0, 5};           // nothing equipped
  state.equipment[kPairLeggings] = {12, 6};
  state.equipment[kPairBoots] = {13, -1};        // no picture
  state.equipment[kPairRightHand] = {5, -1};     // weapon without a picture
  state.equipment[kPairLeftHand] = {14, 8};
  state.equipment[kPairBack] = {15, 9};
  state.hide_body_item = 1;
  state.boots_under_leggings = 1;
  EquipmentIndices indices;
  // The motion is 1, which is the last 1 in 10001: a layer's number is 13 x picture + motion, plus
  // 10000 for the second set.
  build_player_equipment_indices(indices, state, 1, true, true);
  EXPECT_EQ(indices.head, 3 * 13 + 10001);
  EXPECT_EQ(indices.body_item, -1);
  EXPECT_EQ(indices.arms, -1);
  EXPECT_EQ(indices.leggings, 6 * 13 + 10001);
  EXPECT_EQ(indices.boots, -1);
  EXPECT_EQ(indices.right_hand, -1);
  // The weapon's item id is kept although it has no picture and its layer is -1, so the two must
  // be tested separately.
  EXPECT_EQ(indices.right_hand_item_id, 5);
  EXPECT_EQ(indices.left_hand, 8 * 13 + 10001);
  EXPECT_EQ(indices.back, 9 * 13 + 10001);
  EXPECT_EQ(indices.boots_under_leggings, 1);

  // Hands switched off: no layers and no weapon id; a male look never puts
  // boots under leggings.
  state.owner_type = 1;
  build_player_equipment_indices(indices, state, 1, false, false);
  EXPECT_EQ(indices.right_hand, -1);
  EXPECT_EQ(indices.right_hand_item_id, 0);
  EXPECT_EQ(indices.left_hand, -1);
  // The same picture without the 10000 of the second set: 3 x 13 + 1 = 40.
  EXPECT_EQ(indices.head, 3 * 13 + 1);
  EXPECT_EQ(indices.boots_under_leggings, 0);
}

TEST(SpriteNumbers, MonsterBodyBlockAndOtherLayersAbsent) {
  CEntityRenderState state;
  state.owner_type = 95;
  state.equipment[kPairHead] = {10, 3};
  EquipmentIndices indices;
  // Leftovers from an earlier object. The builder must overwrite them, or a monster would wear the
  // last player's head and boots order.
  indices.head = 7;
  indices.boots_under_leggings = 1;
  build_npc_equipment_indices(indices, state, 4);
  // A monster type has a block of 56 numbers, 7 motions of 8 directions, so motion 4 starts 32
  // into it: 16440 + 5320 + 32 = 21792.
  EXPECT_EQ(indices.body, 16440 + 95 * 56 + 32);
  for (std::int32_t layer : {indices.underwear, indices.hair, indices.body_item, indices.arms,
                             indices.leggings, indices.boots, indices.right_hand,
                             indices.left_hand, indices.back, indices.head}) {
    EXPECT_EQ(layer, -1);
  }
  EXPECT_EQ(indices.boots_under_leggings, 0);
}

TEST(SpriteNumbers, OutOfRangeTypesAndMotionsNameNoSprite) {
  struct Case {
    std::int16_t owner_type;
    int motion;
    bool player;
  };
  // Players are types 1 to 6 with motions below 15, monsters have motions 0 to 6. Without the
  // limits the sums would run into a neighbour: hair style 2 in motion 15 would be 1645, the first
  // number of style 3, and motion 7 of type 10 would be the first of type 11.
  const Case cases[] = {
      {0, 0, true},   {7, 0, true},    {-3, 0, true},  {1, -1, true},  {1, 15, true},
      {-1, 0, false}, {10, -1, false}, {10, 7, false}, {-32768, 2, false},
  };
  for (const Case& c : cases) {
    CEntityRenderState state = player_look(c.owner_type);
    // A wearable head item, so that a head of -1 comes from the bad type or motion and not from an
    // empty slot.
    state.equipment[kPairHead] = {10, 3};
    EquipmentIndices indices;
    if (c.player) {
      build_player_equipment_indices(indices, state, c.motion, true, true);
    } else {
      build_npc_equipment_indices(indices, state, c.motion);
    }
    EXPECT_EQ(indices.body, -1) << c.owner_type << "/" << c.motion;
    EXPECT_EQ(indices.hair, -1) << c.owner_type << "/" << c.motion;
    EXPECT_EQ(indices.head, -1) << c.owner_type << "/" << c.motion;
  }
}

TEST(SpriteNumbers, ColoursCopiedUnlessDetailIsLowestGlowsAlwaysKept) {
  qm::test::SettingsHome home;
  CEntityRenderState state = player_look(1);
  for (std::size_t i = 0; i < state.colours.size(); ++i) {
    state.colours[i] = static_cast<std::uint8_t>(i + 1);
  }
  state.right_glow_kind = 2;
  state.left_glow_kind = 3;
  state.right_aura_colour = 7;
  state.equipment[kPairLeftHand] = {-4, 2};
  for (int detail : {2, 1, 0}) {
    // Level 0 leaves the item colours at 0, while levels 1 and 2 copy them. The glow kinds, the
    // aura colour and the left hand's id do not depend on it.
    ConfigManager::get().display.detailLevel = detail;
    EquipmentIndices indices;
    fill_equipment_colours(indices, state);
    for (std::size_t i = 0; i < indices.colours.size(); ++i) {
      EXPECT_EQ(indices.colours[i], detail == 0 ? 0 : static_cast<int>(i + 1)) << detail;
    }
    EXPECT_EQ(indices.right_glow_kind, 2);
    EXPECT_EQ(indices.left_glow_kind, 3);
    EXPECT_EQ(indices.right_aura_colour, 7);
    EXPECT_EQ(indices.left_hand_item_id, -4);
  }
}

class LoadedMotions : public ::testing::Test {
 protected:
  void load(int owner_type, int motion, int direction) {
    // Directions count from 1, so direction 3 is the third number of its motion: type 95, motion
    // 2, direction 3 is 21760 + 16 + 2 = 21778.
    game.sprites.set(static_cast<std::uint64_t>(16440 + owner_type * 56 + motion * 8 +
                                                direction - 1),
                     new RecordingSprite());
  }
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(LoadedMotions, MissingMotionFallsBackToTheNearestLowerLoadedOne) {
  const int base = 16440 + 95 * 56;
  load(95, 0, 3);
  load(95, 2, 3);
  load(95, 4, 5);  // another direction does not count
  struct Case {
    int index, direction, owner_type, expected;
  };
  // The search takes the motion from the index, then steps down in the wanted direction until a
  // sprite is loaded. Asked for base + 32 + 2, it tries motions 4 and 3, finds neither and returns
  // motion 2 at base + 16 + 2. An index before the block ends at motion 0, and -1 means that
  // nothing was found.
  const Case cases[] = {
      {base + 32 + 2, 3, 95, base + 16 + 2},  // motions 3 and 4 missing → motion 2
      {base + 16 + 2, 3, 95, base + 16 + 2},  // loaded as asked
      {base + 8 + 2, 3, 95, base + 2},        // motion 1 missing → motion 0
      {base + 32 + 4, 5, 95, base + 32 + 4},
      {base + 24 + 3, 4, 95, -1},             // nothing of direction 4 loaded
      {-5, 3, 95, -1},
      {12345, 3, 91, 12345},                  // built-in types are never searched
      {base + 200 * 8, 3, 95, base + 16 + 2}, // past the block starts at its last motion
      {base - 100, 3, 95, base + 2},
      {base + 32 + 2, 0, 95, -1},             // directions outside 1..8
      {base + 32 + 2, 9, 95, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game.find_loaded_sprite_index(c.index, c.direction, c.owner_type), c.expected)
        << c.index << " dir " << c.direction;
  }
}

TEST(HeadHeight, TableThenManifestThenDefault) {
  // The table of heights is shared by the whole process, so the entry is removed again at the end
  // of the test.
  npc_attacker_heights[151] = 77;
  struct Case {
    int owner_type, height;
  };
  // Type 151 takes its 77 from the entry added above, while type 150 has no entry and gets the
  // default of 35. Zero and negative types have no height.
  const Case cases[] = {{0, 0},    {1, 35},   {10, 5},    {22, 10}, {66, 190}, {73, 200},
                        {81, 200}, {91, 35},  {90, 35},   {150, 35}, {151, 77}, {92, 35},
                        {-1, 0},   {-32768, 0}};
  for (const Case& c : cases) EXPECT_EQ(npc_label_height(c.owner_type), c.height) << c.owner_type;
  npc_attacker_heights.erase(151);
}

TEST(TypePredicates, PeacefulSpecialAndStatic) {
  struct Case {
    int owner_type, npc_id;
    bool peaceful, special, fixed;
  };
  // An npc id of 138 makes an object special whatever its type and takes away its peaceful state:
  // type 15 is peaceful with id 0 and not with 138. Whether it is fixed depends on the type alone,
  // so type 10 stays movable with either id.
  const Case cases[] = {
      {15, 0, true, false, true},    {36, 0, true, false, false},  {42, 0, true, false, true},
      {64, 0, true, false, false},   {90, 0, true, false, true},   {93, 0, true, false, true},
      {94, 0, false, false, true},   {96, 0, false, false, true},  {97, 0, false, false, false},
      {104, 0, true, false, true},   {112, 0, false, true, true},  {113, 0, false, true, true},
      {114, 0, true, false, true},   {15, 138, false, true, true}, {10, 138, false, true, false},
      {10, 0, false, false, false},  {1, 0, false, false, false},  {-1, 0, false, false, false},
      {35, 0, false, false, false},  {43, 0, false, false, false},
  };
  for (const Case& c : cases) {
    // The two predicates take their arguments in opposite order, npc id first here and type first
    // below. Both are plain integers, so a swapped call still compiles.
    EXPECT_EQ(is_peaceful_npc(c.npc_id, c.owner_type), c.peaceful) << c.owner_type;
    EXPECT_EQ(is_special_npc(c.owner_type, c.npc_id), c.special) << c.owner_type;
    EXPECT_EQ(is_static_object_type(c.owner_type), c.fixed) << c.owner_type;
  }
}

TEST(TypePredicates, Type91HasOneDirection) {
  for (int type : {91, 90, 1}) {
    CEntityRenderState state;
    state.owner_type = static_cast<std::int16_t>(type);
    state.direction = 6;
    entity_type91_flag(state);
    // Type 91 is turned to direction 1 whatever it held, and other types keep their 6.
    EXPECT_EQ(state.direction, type == 91 ? 1 : 6) << type;
  }
}

TEST(LayerSelection, WordStoredAndRestoredByTheGuard) {
  qm::test::FreshStatics fresh;
  // At rest the word is -1, which has all bits set and so selects all layers.
  EXPECT_EQ(layer_flags(), -1);
  {
    LayerFlagsGuard guard(layer_bits::kBody | layer_bits::kHair);
    EXPECT_TRUE(layer_on(layer_bits::kHair));
    EXPECT_FALSE(layer_on(layer_bits::kShadow));
    {
      // Guards nest: the inner one selects nothing, and its end brings back the outer guard's
      // word, not the resting -1.
      LayerFlagsGuard inner(0);
      EXPECT_FALSE(layer_on(layer_bits::kBody));
    }
    EXPECT_TRUE(layer_on(layer_bits::kBody));
  }
  EXPECT_EQ(layer_flags(), -1);
  // Set without a guard, so nothing restores it at the end of a scope; the reset of the process
  // statics has to.
  set_draw_flags(5);
  qm::shared::reset_process_statics();
  EXPECT_EQ(layer_flags(), -1);
}

TEST(NullSprite, OneSharedDoNothingSprite) {
  // Compares addresses: callers may keep the reference and test against it, because each call
  // returns the same object.
  EXPECT_EQ(&null_sprite_instance(), &null_sprite_instance());
  EXPECT_EQ(&null_sprite_instance(), &qm::shared::sprite::NullSprite::instance());
}

class Portrait : public ::testing::Test {
 protected:
  RecordingSprite* add_portrait(int owner_type, int width, int height) {
    auto* sheet = new RecordingSprite(4, width, height);
    // The portrait is the fifth number of the type's block, 16440 + 4, which is motion 0 in
    // direction 5.
    game.sprites.set(static_cast<std::uint64_t>(16444 + owner_type * 56), sheet);
    return sheet;
  }
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(Portrait, FittedCentredTopLeftAnchored) {
  struct Case {
    int frame_w, frame_h, box_w, box_h;
    float scale;
    int x, y;
    float drawn_scale;
  };
  // With a scale of 0 or less the frame is shrunk to fit but not enlarged. A 100 x 50 frame in a
  // 50 x 50 box gets 0.5 and becomes 50 x 25, so y is 200 + 12.5, cut to 212. A given scale is
  // used as it is: 30 x 2 is wider than the box of 20, and the frame stays at its corner instead
  // of moving left of it.
  const Case cases[] = {
      {20, 10, 60, 40, 0.0f, 120, 215, 1.0f},    // smaller than the box: own size, centred
      {100, 50, 50, 50, 0.0f, 100, 212, 0.5f},   // shrunk to the box width
      {40, 40, 20, 80, 0.0f, 100, 230, 0.5f},
      {30, 30, 20, 20, 2.0f, 100, 200, 2.0f},    // too wide at the given scale: stays put
      {30, 30, 100, 100, -1.0f, 135, 235, 1.0f},
  };
  for (const Case& c : cases) {
    // Each round puts a new sheet under the same number, so the count of one draw below covers
    // this case only.
    RecordingSprite* sheet = add_portrait(20, c.frame_w, c.frame_h);
    game.draw_npc_portrait(100, 200, c.box_w, c.box_h, 20, c.scale);
    ASSERT_EQ(sheet->draws().size(), 1u) << c.frame_w << "x" << c.frame_h;
    const RecordingSprite::Draw& d = sheet->draws()[0];
    EXPECT_EQ(d.x, c.x) << c.frame_w << "x" << c.frame_h;
    EXPECT_EQ(d.y, c.y) << c.frame_w << "x" << c.frame_h;
    EXPECT_EQ(d.frame, 0);
    EXPECT_FLOAT_EQ(d.params.scale, c.drawn_scale);
    // The place worked out is the frame's top left corner; applying the sprite's own pivot as well
    // would shift it out of the box.
    EXPECT_TRUE(d.params.ignore_pivot);
    EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
  }
}

TEST_F(Portrait, NothingForPlayersMissingSheetsOrEmptyFrames) {
  // A frame of width 0 has no scale that fits it to a box, so it must be turned away before the
  // division.
  RecordingSprite* empty = add_portrait(30, 0, 10);
  RecordingSprite* player = new RecordingSprite();
  // A sheet is loaded at the number that type 5 would give, so an empty record shows that players
  // are refused by type and not for want of a sprite.
  game.sprites.set(16444 + 5 * 56, player);
  game.draw_npc_portrait(0, 0, 50, 50, 30, 0.0f);
  game.draw_npc_portrait(0, 0, 50, 50, 5, 0.0f);
  game.draw_npc_portrait(0, 0, 50, 50, 31, 0.0f);  // not loaded
  game.draw_npc_portrait(0, 0, 50, 50, -7, 0.0f);
  EXPECT_TRUE(empty->draws().empty());
  EXPECT_TRUE(player->draws().empty());
}

}  // namespace
