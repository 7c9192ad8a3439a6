// The development world's hotbar art, read back through the client's own
// readers: the bar loads, its slots are where the road test looks for them,
// and the taught spell has an icon of the seed's colour.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/assets/install_layout.h"
#include "client/render/screen_layout.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_textures.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/hotbar_layout.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;

constexpr std::uint32_t kSeed = 5;

class DevWorldBarArt : public ::testing::Test {
 protected:
  void SetUp() override {
    dw::generate_demo_world(dir.path(), kSeed);
    qm::shared::data::reset_packaged_layout_cache();
    qm::hud::reset_bar_art();
    qm::hud::reset_hotbar_layout();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
  }
  void TearDown() override {
    qm::hud::reset_bar_art();
    qm::hud::reset_hotbar_layout();
    qm::shared::data::reset_packaged_layout_cache();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(DevWorldBarArt, TheBarLoadsAndTheTaughtSpellHasAnIconOfTheSeedsColour) {
  ASSERT_TRUE(qm::hud::button_bar_pieces_loaded());
  EXPECT_EQ(qm::hud::find_bar_layout(dw::kBarSlots, false).slots.size(), static_cast<std::size_t>(dw::kBarSlots));
  EXPECT_EQ(qm::hud::find_bar_layout(dw::kBarSlots, true).slots.size(), static_cast<std::size_t>(dw::kBarSlots));
  EXPECT_NE(qm::hud::bar_piece_texture(qm::hud::find_sized_bar_piece(dw::kBarSlots, false, "frame")), nullptr);

  const qm::hud::SpellIconAtlas& atlas = qm::hud::spell_icon_atlas();
  ASSERT_TRUE(atlas.ids.count(dw::kDemoSpell)) << "an icon for the spell the server teaches";
  EXPECT_EQ(atlas.size, dw::kSpellIconCell);
  const qm::hud::BarTexture* icons = qm::hud::bar_piece_texture(qm::hud::spell_icon_piece());
  ASSERT_NE(icons, nullptr);
  const qm::hud::SpellIconCell cell = atlas.ids.at(dw::kDemoSpell);
  ASSERT_LT(cell.x + dw::kSpellIconCell / 2, icons->width);
  ASSERT_LT(cell.y + dw::kSpellIconCell / 2, icons->height);
  const std::size_t at =
      (static_cast<std::size_t>(cell.y + dw::kSpellIconCell / 2) * static_cast<std::size_t>(icons->width) +
       static_cast<std::size_t>(cell.x + dw::kSpellIconCell / 2)) * 4;
  const dw::Rgb8 colour = dw::archive_colour(dw::kSpellIconArt, kSeed);
  EXPECT_EQ((dw::Rgb8{icons->rgba[at], icons->rgba[at + 1], icons->rgba[at + 2]}), colour);
  EXPECT_EQ(icons->rgba[at + 3], 255);
  EXPECT_FALSE(colour == dw::archive_colour(dw::kSpellIconArt, kSeed + 1)) << "the seed picks the colour";
}

TEST_F(DevWorldBarArt, EachSlotIsWhereTheClientsHitTestFindsIt) {
  qm::test::FakeBarHost host;
  host.style = 2;
  qm::hud::hotbar_layout("Alba");
  for (const bool small : {true, false}) {
    qm::hud::set_hotbar_small(small);
    const qm::hud::BarPlacement place = qm::hud::place_bar(host);
    for (int i = 0; i < dw::kBarSlots; ++i) {
      const dw::ScreenBox box = dw::demo_bar_slot(i, small, 800, 600);
      const qm::hud::BarHit hit =
          qm::hud::bar_hit_test(host, place, box.x + box.side / 2.0f, box.y + box.side / 2.0f);
      EXPECT_EQ(hit, (qm::hud::BarHit{qm::hud::kBarSlot, i})) << (small ? "small" : "full") << " bar, slot " << i;
    }
  }
}

}  // namespace
