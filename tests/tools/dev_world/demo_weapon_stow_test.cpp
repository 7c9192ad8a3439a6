// The demo world's weapon-stow settings read back through the client's own
// reader: on, with the bag's sword and shield, anchors for the demo body's
// stand and walk in every direction and sub-frame, and a walking character of
// the demo look carrying both on its back.
#include "tools/dev_world/demo_weapon_stow.h"

#include <gtest/gtest.h>

#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/effects/character/weapon_stow.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace gen = qm::dev_world;

namespace {

// Checks the generated settings as data: the text is parsed into a local config, so no game, item
// table or working directory is involved.
TEST(DevWorldWeaponStow, TheWrittenFileLoadsWithTheSwordShieldAndBothMotions) {
  qm::test::TempDir dir;
  gen::generate_demo_world(dir.path(), 5);
  const std::string text = qm::test::read_text(dir.path() / gen::kWeaponStowFile);
  ASSERT_FALSE(text.empty());

  WeaponStowConfig config;
  WeaponStow::load_text(config, text);
  EXPECT_TRUE(config.enabled);
  // Each item must be listed under both its display id and its worn appearance, since a
  // character's equipment may carry either number; the test below uses one form for each hand.
  for (const std::int16_t item : {gen::kDemoSword, gen::kDemoShield}) {
    EXPECT_EQ(config.items.count(static_cast<std::uint16_t>(gen::demo_display_id(item))), 1u) << item;
    EXPECT_EQ(config.items.count(static_cast<std::uint16_t>(gen::demo_worn_appearance(item))), 1u) << item;
  }
  EXPECT_EQ(config.items.at(gen::demo_display_id(gen::kDemoShield)).kind, "escudo");
  // Male and female bodies have separate anchor tables, and each needs both motions. The count is
  // asserted first because at() throws on a missing motion.
  for (const auto* anchors : {&config.anchors_m, &config.anchors_f}) {
    for (const int motion : {gen::kStowStandMotion, gen::kStowWalkMotion}) {
      SCOPED_TRACE(motion);
      ASSERT_EQ(anchors->count(motion), 1u);
      for (const StowAnchor& slot : anchors->at(motion)) {
        ASSERT_TRUE(slot.present);
        EXPECT_LE(slot.y, static_cast<float>(gen::kStowAnchorY));
      }
    }
  }
}

TEST(DevWorldWeaponStow, ADemoCharacterWalkingCarriesBothOnItsBack) {
  qm::test::TempDir dir;
  gen::write_weapon_stow(dir.path());
  // The cached layout and the process statics may stem from an earlier test's directory. Both are
  // reset so that the settings are looked up afresh in this one.
  qm::shared::data::reset_packaged_layout_cache();
  qm::test::ScopedWorkingDir cwd(dir.path());
  qm::shared::reset_process_statics();
  {
    qm::test::SettingsHome home;
    qm::test::TestGame game;
    // The table is indexed by item id, so it must be longer than the sword's id. No entry is added
    // for the shield, whose placement has to come from the settings.
    game.item_table.resize(100);
    auto sword = std::make_unique<CItem>();
    sword->id = gen::kDemoSword;
    sword->equip_position = 8;
    game.item_table[static_cast<std::size_t>(gen::kDemoSword)] = std::move(sword);

    CEntityRenderState state;
    state.owner_type = 1;
    state.direction = 3;
    state.equipment[kPairRightHand] = {gen::kDemoSword, gen::demo_worn_appearance(gen::kDemoSword)};
    state.equipment[kPairLeftHand] = {gen::kDemoShield, gen::demo_display_id(gen::kDemoShield)};
    EquipmentIndices indices;
    // The body sprites of kind 1: 380 + 120 + motion x 8.
    for (const int motion : {gen::kStowStandMotion, gen::kStowWalkMotion}) {
      // Eight sprites to a motion: motion 2, for example, would give 500 + 16 = 516.
      indices.body = 500 + motion * 8;
      // Equality, not a bit test: both hands must be stowed and no other flag set.
      EXPECT_EQ(WeaponStow::profile_for(game, state, indices), WeaponStow::kRightHand | WeaponStow::kLeftHand);
    }
    // The one-handed demo sword takes the "espada" placement.
    EXPECT_GT(WeaponStow::item_depth(game, gen::demo_display_id(gen::kDemoSword), gen::kDemoSword), 0.0f);
  }
  // Leaves nothing loaded from the temporary directory to later tests, which would otherwise see
  // its settings.
  qm::shared::reset_process_statics();
  qm::shared::data::reset_packaged_layout_cache();
}

}  // namespace
