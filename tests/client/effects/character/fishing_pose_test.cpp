// The angler's poses: the pose file's reading, the frame lookup, which packs
// a character needs and where they land, and the rewritten layers.
#include "client/effects/character/fishing_pose.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/assets/pak_file.h"
#include "client/assets/sprite_factory.h"
#include "client/effects/character/fishing_cast.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/map/map_data.h"
#include "client/world/render/layer_trace.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_sprite_factory.h"
#include "tests/support/temp_dir.h"

namespace {

// Follows an angler's pose from the JSON text to the layers that get drawn. The first tests cover
// the plain helpers: parsing, frame lookup, row and skin, pack names. The rest call apply_pose,
// which loads packs into the game's two sprite tables, rewrites the layers, entity and frame count
// it is handed, and returns false when it declines. While casting it fills the angler's entry in
// state_table; when idle it leaves a rod overlay for the scene to draw. Both are keyed by object
// id, and failed packs are remembered, so tests need fresh statics.
constexpr const char* kPoseFile = R"({
  "frames": {"LANZAR": [0, 10, 20, 30], "ESPERAR": [0, 40, 80]},
  "tip": {"LANZAR_3": [[1, 2], [3, 4], [5, 6], [7, 8]], "ESPERAR_3": [[-10, -50]], "ESPERAR_1": [[2.5, -40]]}
})";

TEST(FishingPoseFile, ShapesThatGiveAPoseAndShapesThatDoNot) {
  struct Case {
    const char* what;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"both lists and tips", kPoseFile, true},
      {"tips named by index", R"({"frames": {"LANZAR": [0], "ESPERAR": [0]}, "tip": [[[1, 2]], [[3, 4]]]})", true},
      {"root array", R"([{"frames": {}, "tip": {}}])", false},
      {"no tip", R"({"frames": {"LANZAR": [0], "ESPERAR": [0]}})", false},
      {"no frames", R"({"tip": {}})", false},
      {"an empty list", R"({"frames": {"LANZAR": [0], "ESPERAR": []}, "tip": {}})", false},
      {"a missing list", R"({"frames": {"LANZAR": [0]}, "tip": {}})", false},
      {"a tick of text", R"({"frames": {"LANZAR": ["0"], "ESPERAR": [0]}, "tip": {}})", false},
      {"a point of one number", R"({"frames": {"LANZAR": [0], "ESPERAR": [0]}, "tip": {"LANZAR_1": [[1]]}})", false},
      {"tip of another type", R"({"frames": {"LANZAR": [0], "ESPERAR": [0]}, "tip": 3})", false},
      {"broken text", R"({"frames": {"LANZAR": [0)", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fishing::pose_set set = fishing::parse_pose_file(c.text);
    // loaded is true even for broken or empty text; it says only that the file was dealt with.
    // valid tells whether the poses can be used.
    EXPECT_TRUE(set.loaded);
    EXPECT_EQ(set.valid, c.valid);
  }
  const fishing::pose_set set = fishing::parse_pose_file(kPoseFile);
  EXPECT_EQ(set.cast_ticks, (std::vector<std::int32_t>{0, 10, 20, 30}));
  EXPECT_EQ(set.wait_ticks, (std::vector<std::int32_t>{0, 40, 80}));
  ASSERT_EQ(set.tips.at("LANZAR_3").size(), 4u);
  EXPECT_FLOAT_EQ(set.tips.at("ESPERAR_1")[0].x, 2.5f);
  const fishing::pose_set indexed =
      fishing::parse_pose_file(R"({"frames": {"LANZAR": [0], "ESPERAR": [0]}, "tip": [[[1, 2]], [[3, 4]]]})");
  // Tips given as a plain array are stored under their index written as text, so the second list
  // is found as "1" and its point (3, 4) has y 4.
  EXPECT_FLOAT_EQ(indexed.tips.at("1")[0].y, 4.0f);
}

TEST(FishingPoseFrames, TheLastStartTickAtOrBeforeTheTime) {
  const std::vector<std::int32_t> ticks{0, 5, 10};
  const std::vector<std::int32_t> late{3, 6};
  struct Case {
    const std::vector<std::int32_t>* list;
    std::int64_t t;
    int frame;
  };
  const std::vector<std::int32_t> none;
  // A time before the first start, 1 against {3, 6}, gives frame 0, and so does an empty list. A
  // caller therefore can't take the result as proof that the list has such a frame.
  for (const Case& c : {Case{&ticks, 4, 0}, Case{&ticks, 5, 1}, Case{&ticks, 99, 2}, Case{&late, 1, 0},
                        Case{&late, 6, 1}, Case{&none, 7, 0}}) {
    EXPECT_EQ(fishing::frame_at_tick(*c.list, c.t), c.frame) << c.t;
  }
}

TEST(FishingPoseRows, OwnerTypesPickTheirRowAndSkin) {
  struct Case {
    int owner_type;
    int row;
    int skin;
  };
  // Types 1 to 3 are row 0 and 4 to 6 row 1, with the skin counting 0 to 2 inside the row: type 6
  // gives row 1, skin 2. Refused types also report row 0, so only the skin of -1 tells them apart.
  for (const Case& c : {Case{1, 0, 0}, Case{2, 0, 1}, Case{3, 0, 2}, Case{4, 1, 0}, Case{6, 1, 2},
                        Case{0, 0, -1}, Case{7, 0, -1}, Case{35, 0, -1}}) {
    EXPECT_EQ(fishing::row_of(c.owner_type), c.row) << c.owner_type;
    EXPECT_EQ(fishing::skin_of(c.owner_type), c.skin) << c.owner_type;
  }
}

TEST(FishingPoseRows, WornPackNamesAndTheOnesRefused) {
  struct Case {
    const char* pak_file;
    const char* name;
  };
  // A "+" is spelled "mas" and a lower-case ".pak" is dropped before ".vrn" is added; ".PAK" stays
  // in the name. A slash, a backslash or two dots in a row give an empty name, which means
  // refused. "cape..pak" has no separator and is refused for its dots alone.
  const Case cases[] = {
      {"cape+1.pak", "pesca_m_item_capemas1.vrn"},
      {"helm.PAK", "pesca_m_item_helm.PAK.vrn"},
      {"sword++", "pesca_m_item_swordmasmas.vrn"},
      {"../cape.pak", ""},
      {"sub/cape.pak", ""},
      {"sub\\cape.pak", ""},
      {"cape..pak", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fishing::worn_pack_name("pesca_m_", c.pak_file), c.name) << c.pak_file;
  }
}

// A game folder with the pose files, a recording sprite factory over its
// sprite folder and a game whose tables receive the packs.
class FishingPoseInGame : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kAngler = 12;
  static constexpr int kRod = 900;
  static constexpr int kCapeDisplay = 40;

  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::sprite::set_sprite_factory(&factory);
    qm::shared::sprite::prefer_hd_archives = false;
    // The clock is read through the fixture on every call, so a test moves time by assigning
    // clock_ms. The function holds this, which is why TearDown has to remove it.
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    qm::test::write_text(dir.path() / "sprites/effects/pesca_m.json", kPoseFile);
    qm::test::write_text(dir.path() / "sprites/effects/pesca_f.json", kPoseFile);
    // The body pack holds 16 sprites, eight directions for the cast pose and then eight for the
    // wait pose. The other packs hold one sprite per pose, cast first.
    write_pack("pesca_m_cuerpo_white-man.vrn", 16);
    write_pack("pesca_m_ropa_0.vrn", 2);
    write_pack("pesca_m_pelo_0.vrn", 2);
    write_pack("pesca_m_cana_x.vrn", 2);
    // Items are looked up by id, so the table has to reach past kRod.
    game.item_table.resize(7000);
    auto rod = std::make_unique<CItem>();
    rod->id = kRod;
    rod->item_kind = 10;
    game.item_table[kRod] = std::move(rod);
    layers.body = 500;
    layers.underwear = 600;
    layers.hair = 700;
    layers.right_hand = 800;
    layers.left_hand = 810;
    layers.right_hand_item_id = kRod;
    entity.object_id = kAngler;
    entity.owner_type = 2;
    entity.direction = 3;
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    // The tables let go of their sprites while the factory that made them is still installed. The
    // global pointer to it is cleared further down, because the factory is a member and dies with
    // the fixture.
    game.sprites.clear();
    game.equipment_sprites.clear();
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::sprite::set_sprite_factory(nullptr);
    qm::shared::data::reset_packaged_layout_cache();
  }

  void write_pack(const std::string& name, std::size_t count) {
    qm::test::write_test_archive(dir.path() / "sprites", "effects/" + name, count);
  }
  // Dresses the angler in a cape whose display id leads to the given pack through the metadata.
  // The name goes into the JSON unescaped, so a quote or a backslash would break the text. A
  // failed load leaves only this helper, with the back layer not yet set, and the calling test
  // runs on.
  void wear_cape(const char* pak_file) {
    qm::test::write_text(dir.path() / "meta.json", std::string(R"([{"id": 40, "pak_file": ")") + pak_file +
                                                       R"(", "equip_type": "mantle"}])");
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (dir.path() / "meta.json").string()));
    layers.back = 1234;
    entity.equipment[kPairBack].appearance = kCapeDisplay;
  }
  // Tells which sprite of its pack sits at an id. An empty slot and a sprite of another class both
  // give -1, since dynamic_cast yields null for either.
  int loaded_entry(SpriteTable& table, std::uint64_t key) {
    auto* s = dynamic_cast<qm::test::LoaderSprite*>(table.get(key));
    return s != nullptr ? s->entry : -1;
  }

  qm::test::FreshStatics statics;
  qm::test::TempDir dir;
  // Has to follow dir, whose path it takes; the pose files are then found under the relative name
  // sprites/effects.
  qm::test::ScopedWorkingDir in_dir{dir.path()};
  qm::test::RecordingSpriteFactory factory{dir.path() / "sprites"};
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CEntityRenderState entity;
  EquipmentIndices layers;
  std::int64_t clock_ms = 50000;
};

TEST_F(FishingPoseInGame, OwnerType2LoadsTheWhiteManBodyAt70016To70031) {
  // The frames per direction are passed by reference. The 8 becomes 3 for the wait pose and 4 for
  // the cast pose, the lengths of the two lists in the pose file, and stays 8 when the pose is
  // declined.
  int fpd = 8;
  ASSERT_TRUE(fishing::apply_pose(game, entity, layers, fpd));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(loaded_entry(game.sprites, 70016 + i), i) << i;
  // The ids just outside the block stay empty, so the pack's 16 sprites fill their own range and
  // no more.
  EXPECT_EQ(loaded_entry(game.sprites, 70015), -1);
  EXPECT_EQ(loaded_entry(game.sprites, 70032), -1);
  EXPECT_EQ(loaded_entry(game.sprites, 70100), 0);
  EXPECT_EQ(loaded_entry(game.sprites, 70301), 1);
  // Idle with a rod: the wait pose, the hands emptied, the rod over the body.
  EXPECT_EQ(layers.body, 70024);
  EXPECT_EQ(layers.underwear, 70101);
  EXPECT_EQ(layers.hair, 70201);
  EXPECT_EQ(layers.right_hand, -1);
  EXPECT_EQ(layers.left_hand, -1);
  EXPECT_EQ(fpd, 3);
  ASSERT_EQ(fishing::rod_overlays().count(kAngler), 1u);
  EXPECT_EQ(fishing::rod_overlays()[kAngler].sprite_id, 70301);

  // Casting: the cast pose's body, turned toward the bobber to the right.
  fishing::cast_state& cast = fishing::state_table()[kAngler];
  cast.state = fishing::kCast;
  cast.fisher_x = 10;
  cast.fisher_y = 10;
  cast.bobber_x = 14;
  cast.bobber_y = 10;
  cast.start_ms = 50000 - 170;
  EquipmentIndices again;
  again.body = 500;
  // Starts away from the expected direction, so the 3 checked below can only come from the turn
  // toward the bobber.
  entity.direction = 7;
  fpd = 8;
  ASSERT_TRUE(fishing::apply_pose(game, entity, again, fpd));
  EXPECT_EQ(again.body, 70016);
  EXPECT_EQ(entity.direction, 3);
  EXPECT_EQ(fpd, 4);
  // Tick 170 ms × 60 / 1000 = 10, looked up at 11: frame 1 and its tip.
  EXPECT_EQ(entity.frame, 1);
  EXPECT_EQ(cast.pose_active, 1);
  EXPECT_EQ(cast.pose_variant, 0);
  // Frames are laid out direction by direction, four to each in this pose. Direction 3 is the
  // third, so its frames begin at 4 * 2 = 8, and frame 1 makes 9.
  EXPECT_EQ(cast.rod_frame, 1 + 4 * 2);
  EXPECT_FLOAT_EQ(cast.tip_dx, 3.0f);
  EXPECT_FLOAT_EQ(cast.tip_dy, 4.0f);
  // The overlay left by the idle call above is taken away. During a cast the rod's frame lives in
  // the cast state, and a leftover overlay would show a second rod.
  EXPECT_FALSE(fishing::rod_overlays().count(kAngler));
}

TEST_F(FishingPoseInGame, TheCastPoseEndsAt4266MsAndTheBobberSetsTheFacing) {
  fishing::cast_state& cast = fishing::state_table()[kAngler];
  cast.state = fishing::kCast;
  cast.fisher_x = 10;
  cast.fisher_y = 10;
  struct Case {
    std::uint32_t elapsed;
    int bobber_dx;
    int bobber_dy;
    int variant;
    int direction;
    float tip_dy;
  };
  // At 4265 ms the cast pose holds its last frame, whose tip is (7, 8). From 4266 ms the wait pose
  // answers with the tip list of the direction faced: -50 for 3 and -40 for 1. Direction 5 has no
  // list and falls back to -60. A bobber on the angler's own cell gives no direction, so the 5 set
  // before the call is kept.
  const Case cases[] = {
      {4265, 3, 0, 0, 3, 8.0f}, {4266, 3, 0, 1, 3, -50.0f}, {4266, 0, -3, 1, 1, -40.0f},
      {4266, 0, 0, 1, 5, -60.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    cast.bobber_x = static_cast<std::uint16_t>(10 + c.bobber_dx);
    cast.bobber_y = static_cast<std::uint16_t>(10 + c.bobber_dy);
    cast.start_ms = static_cast<std::uint32_t>(clock_ms) - c.elapsed;
    // apply_pose writes the direction into the entity, so it is set again for each case; otherwise
    // the last case would start from the turn of the one before.
    entity.direction = 5;
    EquipmentIndices l;
    l.body = 1;
    l.back = -1;
    int fpd = 8;
    ASSERT_TRUE(fishing::apply_pose(game, entity, l, fpd));
    EXPECT_EQ(cast.pose_variant, c.variant);
    EXPECT_EQ(entity.direction, c.direction);
    EXPECT_EQ(l.body, 70016 + 8 * c.variant);
    EXPECT_FLOAT_EQ(cast.tip_dy, c.tip_dy);
    // A layer with nothing worn stays at -1. Only worn pieces are swapped for their fishing
    // sprites.
    EXPECT_EQ(l.back, -1);
  }
  // A missed cast keeps the ordinary look.
  cast.state = fishing::kMissed;
  int fpd = 8;
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  // Declining also clears the mark left by the casts above, so nothing goes on treating this
  // angler as posed.
  EXPECT_EQ(cast.pose_active, 0);
  EXPECT_EQ(fpd, 8);
}

TEST_F(FishingPoseInGame, AWornCapeLoadsItsOwnPackWithPlusSpelledOut) {
  write_pack("pesca_m_item_capemas1.vrn", 2);
  wear_cape("cape+1.pak");
  int fpd = 8;
  ASSERT_TRUE(fishing::apply_pose(game, entity, layers, fpd));
  // A worn piece has two ids of its own from 70000 + display * 2, so display 40 gets 70080 for the
  // cast and 70081 for the wait. They go into the equipment table, not the one that holds the
  // body. The angler is idle, so the layer takes the second.
  EXPECT_EQ(loaded_entry(game.equipment_sprites, 70000 + kCapeDisplay * 2), 0);
  EXPECT_EQ(loaded_entry(game.equipment_sprites, 70000 + kCapeDisplay * 2 + 1), 1);
  EXPECT_EQ(layers.back, 70000 + kCapeDisplay * 2 + 1);
}

TEST_F(FishingPoseInGame, AFailedPackIsNotTriedAgainAndLogsOnce) {
  qm::test::LogCapture log;
  wear_cape("cape+1.pak");
  int fpd = 8;
  // One missing piece declines the whole pose, although the body, hair and rod packs are there;
  // the angler is not drawn half in one look and half in the other.
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  EXPECT_EQ(log.count("[FishingFx] falta effects/pesca_m_item_capemas1.vrn: esa pieza pesca con la"), 1u);
  // The pack arriving later changes nothing this run.
  write_pack("pesca_m_item_capemas1.vrn", 2);
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  // Asking for the pack directly is refused too: the failure is remembered by the loader itself,
  // not just by apply_pose.
  EXPECT_FALSE(fishing::load_pose_pack(game.equipment_sprites, "pesca_m_item_capemas1.vrn", 70080, 2));
  EXPECT_EQ(game.equipment_sprites.get(70080), nullptr);
  EXPECT_EQ(log.count("pesca_m_item_capemas1"), 1u);
  EXPECT_EQ(fpd, 8);
}

TEST_F(FishingPoseInGame, AShortPackIsRefused) {
  qm::test::LogCapture log;
  // Replaces the full pack from SetUp with one sprite too few. This has to come before the first
  // apply_pose, which is when the pack is read.
  write_pack("pesca_m_cuerpo_white-man.vrn", 15);
  int fpd = 8;
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  // The first 15 sprites do exist, yet the first id stays empty: a pack of the wrong size is
  // refused as a whole.
  EXPECT_EQ(game.sprites.get(70016), nullptr);
  EXPECT_EQ(log.count("falta effects/pesca_m_cuerpo_white-man.vrn"), 1u);
}

TEST_F(FishingPoseInGame, APackNameReachingOutOfTheFolderIsRefusedWithThePackWarning) {
  qm::test::LogCapture log;
  // Were the name taken as it is, this one would open sprites/escape.vrn.
  write_pack("../escape.vrn", 2);
  // Gives the first name below a real folder to climb out of:
  // effects/pesca_m_item_/../../escape.vrn leads to sprites/escape.vrn. Without it that path would
  // fail to open for lack of the folder, and the test would pass for the wrong reason.
  std::filesystem::create_directories(dir.path() / "sprites/effects/pesca_m_item_");
  for (const char* pak : {"/../../escape.pak", "../escape.pak", "a/b.pak"}) {
    SCOPED_TRACE(pak);
    // Display 40 is described again for each name, so the entry of the round before is cleared
    // first.
    ItemSpriteMetadata::instance().clear();
    wear_cape(pak);
    int fpd = 8;
    EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
    EXPECT_EQ(game.equipment_sprites.size(), 0u);
  }
  // The warning quotes the metadata's name as it stands, ".pak" included, because there is no
  // converted name to show. Three different names give three lines.
  EXPECT_EQ(log.count("[FishingFx] falta effects/pesca_m_item_../escape.pak"), 1u);
  EXPECT_EQ(log.count("[FishingFx] falta effects/pesca_m_item_a/b.pak"), 1u);
  EXPECT_EQ(log.count("[FishingFx] falta effects/pesca_m_item_/../../escape.pak"), 1u);
}

TEST_F(FishingPoseInGame, WhatDeclinesThePoseWarnsOncePerText) {
  qm::test::LogCapture log;
  struct Case {
    const char* what;
    int owner_type;
    int weapon;
    const char* warning;
  };
  // An angler without a rod is the ordinary case and has no warning to look for. An owner type
  // outside 1 to 6 has one, and the second of the two calls below must not repeat it.
  const Case cases[] = {
      {"no rod", 2, 0, nullptr},
      {"unsupported owner", 9, kRod, "[FishingFx] sin la pose de Skarnfold: owner_type 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    entity.owner_type = static_cast<std::int16_t>(c.owner_type);
    layers.right_hand_item_id = static_cast<std::uint16_t>(c.weapon);
    int fpd = 8;
    EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
    EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1u);
    }
  }
  entity.owner_type = 2;
  layers.right_hand_item_id = kRod;
  wear_cape("cape+1.pak");
  // The metadata describes display 40 only, so 41 has no pack name to derive and the pose is
  // declined with the display in the warning.
  entity.equipment[kPairBack].appearance = 41;
  int fpd = 8;
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  EXPECT_EQ(log.count("[FishingFx] sin la pose de Skarnfold: display 41 sin ItemSpriteMetadata"), 1u);
}

TEST_F(FishingPoseInGame, ABrokenPoseFileLeavesTheOrdinaryLook) {
  qm::test::LogCapture log;
  qm::test::write_text(dir.path() / "sprites/effects/pesca_f.json", "[1, 2]");
  // Type 5 is in row 1, which reads pesca_f.json. The text put there is sound JSON but an array at
  // its root, so it parses to a set that is not valid.
  entity.owner_type = 5;
  int fpd = 8;
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  EXPECT_FALSE(fishing::apply_pose(game, entity, layers, fpd));
  EXPECT_EQ(log.count("sin la pose de Skarnfold: sprites/effects/pesca_f.json falta o esta mal"), 1u);
  // The layers are untouched after a refusal, so the caller can go on and draw them as they were.
  EXPECT_EQ(layers.body, 500);
}

TEST_F(FishingPoseInGame, TwoIdleAnglersAnimate977MsApart) {
  // 107 ticks at 30 a second loop every 3566.67 ms; id 1 sits 977 ms behind id 2.
  clock_ms = 0;
  CEntityRenderState first = entity;
  first.object_id = 1;
  CEntityRenderState second = entity;
  second.object_id = 2;
  int fpd = 8;
  // The pose is written into the layers it is given, so each angler gets a copy of the ordinary
  // ones.
  EquipmentIndices a = layers;
  ASSERT_TRUE(fishing::apply_pose(game, second, a, fpd));
  const int second_frame = second.frame;
  clock_ms = 977;
  EquipmentIndices b = layers;
  ASSERT_TRUE(fishing::apply_pose(game, first, b, fpd));
  EXPECT_EQ(first.frame, second_frame);
  // fpd is 3 by now, not the 8 it began with, so the overlay's frame for direction 3 is the
  // angler's frame plus 6. The overlay is stored under the object id, 1 for this angler.
  EXPECT_EQ(fishing::rod_overlays()[1].frame, first.frame + fpd * 2);
}

TEST_F(FishingPoseInGame, TheStandingDrawShowsTheWaitPoseAndTheSceneTakesTheRod) {
  Screen_OnGame screen(&game);
  game.map_data = std::make_unique<CMapData>(nullptr);
  game.current_cell_x = 40;
  game.current_cell_y = 40;
  std::vector<LayerStepCall> steps;
  // The observer is global and writes into the local vector, so it is removed right after the
  // draw, before the vector can go out of scope.
  set_layer_step_observer([&](const LayerStepCall& call) { steps.push_back(call); });
  CEntityRenderState& s = game.current_object;
  s = entity;
  s.equipment[kPairRightHand] = {kRod, 5};
  std::strcpy(s.name.data(), "Angler");
  PlayerMotionDrawer(screen).draw_stop(100, 120, 300, 200, false, static_cast<std::uint32_t>(clock_ms));
  set_layer_step_observer(nullptr);
  int body = -1;
  for (const LayerStepCall& call : steps) {
    if (call.step == LayerStep::kBody) body = call.sprite;
  }
  // The wait pose's body facing 3, and its rod overlay drawn and used up.
  EXPECT_EQ(body, 70024 + 2);
  EXPECT_EQ(fishing::rod_overlays().count(kAngler), 0u);
}

}  // namespace
