// The hotbar as the running game has it: the game screen made current by the
// mode manager, its windows, and the player's mouse reaching the bar.
#include <gtest/gtest.h>

#include <memory>

#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/bar_world_state.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/button_bar_host.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::hud::HotbarSlot;

constexpr int kPotion = 77;
constexpr int kPotionDisplay = 23;
constexpr int kPotionFrame = 50;

// The bar in the running game, with no cooldowns left from other tests.
class BarInGame : public qm::test::BarInGameFixture {
 protected:
  void SetUp() override {
    BarInGameFixture::SetUp();
    spell_cooldowns().clear();
    qm::hud::reset_global_cooldown();
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    spell_cooldowns().clear();
    qm::hud::reset_global_cooldown();
    BarInGameFixture::TearDown();
  }

  // The left button as the player's hand moves it, one frame per call.
  void mouse(int x, int y, bool left) { hand(x, y, left); }
  // Press at one point, drag and let go at another.
  void drag(int from_x, int from_y, int to_x, int to_y) {
    mouse(from_x, from_y, true);
    mouse(to_x, to_y, true);
    mouse(to_x, to_y, false);
  }
};

TEST_F(BarInGame, SlotHoldingAnItemDrawsItsPackIcon) {
  qm::test::TempDir meta;
  qm::test::SettingsTestHome::write(meta.path() / "meta.json",
                                    R"([{"id": 23, "inventory_frame_index": 50, "ground_frame_index": 51}])");
  ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (meta.path() / "meta.json").string()));
  auto definition = std::make_unique<CItem>();
  definition->name = "Red Potion";
  definition->display_id = kPotionDisplay;
  game.item_table[kPotion] = std::move(definition);
  auto* pack = new qm::test::RecordingSprite(64, 40, 20);
  game.item_sprites.set(2, pack);
  qm::hud::set_hotbar_item(3, kPotion);

  render();
  render();
  ASSERT_FALSE(pack->draws().empty()) << "the slot's item icon is drawn";
  const auto& icon = pack->draws().back();
  EXPECT_EQ(icon.frame, kPotionFrame);
  // Slot 3 is the square (425, 550) side 20: the icon's larger side is 0.76 of
  // it, centred at (435, 559.2); the item is in no inventory entry, so dimmed.
  EXPECT_FLOAT_EQ(icon.scale(), 20.0f * 0.76f / 40.0f);
  EXPECT_EQ(icon.x, 427);
  EXPECT_EQ(icon.y, 555);
  EXPECT_NEAR(icon.params.alpha, 0.35f, 1e-4);
}

TEST_F(BarInGame, SpellLetGoOverASlotFillsIt) {
  render();
  // A spell picked up elsewhere and carried to the bar.
  mouse_cursor::select(3, 21, 0, 0);
  mouse_cursor::set_press_state(3);
  mouse(slot_x(4), kSlotY, false);
  EXPECT_EQ(qm::hud::bar_slot_entry(4), (HotbarSlot{HotbarSlot::kSpell, 21}));
  EXPECT_EQ(mouse_cursor::selected_type(), 0) << "the cursor lets go of it";

  mouse_cursor::select(3, 22, 0, 0);
  mouse_cursor::set_press_state(3);
  mouse(100, 300, false);
  for (int i = 0; i < 10; ++i) EXPECT_NE(qm::hud::bar_slot_entry(i).id, 22) << "off the bar: no slot";
}

TEST_F(BarInGame, SlotDraggedByTheMouseMovesOrGoes) {
  struct Case {
    const char* label;
    int to_x, to_y;
    HotbarSlot at_2, at_6;
  };
  const HotbarSlot fire{HotbarSlot::kSpell, 9};
  const HotbarSlot ice{HotbarSlot::kSpell, 12};
  const Case cases[] = {
      {"onto another slot: the two change places", slot_x(6), kSlotY, ice, fire},
      {"off the bar: removed", 100, 300, HotbarSlot{}, ice},
      {"onto the bar's frame: kept", 300, 595, fire, ice},
  };
  for (const Case& c : cases) {
    qm::hud::set_hotbar_spell(2, 9);
    qm::hud::set_hotbar_spell(6, 12);
    render();
    now += 1000;
    drag(slot_x(2), kSlotY, c.to_x, c.to_y);
    EXPECT_EQ(qm::hud::bar_slot_entry(2), c.at_2) << c.label;
    EXPECT_EQ(qm::hud::bar_slot_entry(6), c.at_6) << c.label;
    EXPECT_EQ(mouse_cursor::selected_type(), 0) << c.label;
    EXPECT_EQ(mouse_cursor::press_state(), 0) << c.label;
  }
}

// The server's spell cooldown notice, as the bar then reads it.
TEST_F(BarInGame, ServerSpellCooldownReachesTheBar) {
  constexpr std::uint32_t kNotify = 0x0FA314D0;
  const auto notice = [&](std::uint16_t spell, std::uint16_t seconds, std::uint16_t total) {
    const qm::test::MessageBuilder m =
        qm::test::MessageBuilder(kNotify, 3599).u16(6, spell).u16(8, seconds).u16(10, total);
    return game.notify_dispatch(kNotify, m.data(), m.size());
  };
  qm::hud::ButtonBarHost& bar = qm::hud::button_bar_host();
  // The notice is taken on the frame clock the game screen samples.
  game.game_time_ms = static_cast<std::uint32_t>(now);
  ASSERT_TRUE(notice(5, 10, 30));
  EXPECT_EQ(bar.spell_cooldown_seconds(5, now), 10);
  EXPECT_FLOAT_EQ(bar.spell_cooldown_fraction(5, now), 10.0f / 30.0f);
  EXPECT_EQ(bar.spell_cooldown_seconds(5, now + 9001), 1);
  EXPECT_EQ(bar.spell_cooldown_seconds(5, now + 10000), 0);

  struct Case {
    const char* label;
    std::uint16_t spell, seconds, total;
    int seconds_left;
    float fraction;
  };
  const Case cases[] = {
      {"a new notice for the spell replaces its time", 5, 4, 8, 4, 0.5f},
      {"a total below the time left counts the time", 6, 20, 2, 20, 1.0f},
      {"zero ends a running cooldown at once", 5, 0, 8, 0, 0.0f},
      {"zero for a spell never seen starts none", 7, 0, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(notice(c.spell, c.seconds, c.total)) << c.label;
    EXPECT_EQ(bar.spell_cooldown_seconds(c.spell, now), c.seconds_left) << c.label;
    EXPECT_FLOAT_EQ(bar.spell_cooldown_fraction(c.spell, now), c.fraction) << c.label;
  }
  EXPECT_TRUE(spell_cooldowns().contains(7));

  // Cut short by a broken server: nothing changes, nothing breaks.
  const qm::test::MessageBuilder short_notice = qm::test::MessageBuilder(kNotify, 3599).u16(6, 8).u16(8, 9);
  EXPECT_TRUE(game.notify_dispatch(kNotify, short_notice.data(), short_notice.size()));
  EXPECT_FALSE(spell_cooldowns().contains(8));
}

// A spell cast at a target clicked on the map marks the global cooldown the
// bar's spell slots show.
TEST_F(BarInGame, TargetedCastStartsTheGlobalCooldown) {
  CPlayer& me = *game.player;
  me.ready = 1;
  me.hp = 10;
  get_game_screen()->pointing_mode = 1;
  get_game_screen()->pointing_action = 105;
  render();
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(now), 0.0f);
  mouse(400, 200, true);
  mouse(400, 200, false);
  EXPECT_EQ(get_game_screen()->pointing_mode, 0) << "the cast was sent";
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(now), 1.0f);
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(now + 500), 0.5f);
  EXPECT_FLOAT_EQ(qm::hud::global_cooldown_fraction(now + 1000), 0.0f);
}

// The crusade's start notice shows the bar's crusade button to a player with
// a role, and a tap on it opens that role's window.
TEST_F(BarInGame, CrusadeButtonShownWhileTheCrusadeRuns) {
  constexpr std::uint32_t kNotify = 0x0FA314D0;
  DialogManager& windows = *get_game_screen()->dialogs();
  const auto tap_crusade_button = [&] {
    for (const int id : {36, 37, 38}) windows.disable_dialog(id);
    render();
    now += 1000;
    mouse(357, 517, true);
    mouse(357, 517, false);
  };
  tap_crusade_button();
  EXPECT_FALSE(windows.is_enabled(36) || windows.is_enabled(37) || windows.is_enabled(38)) << "no crusade: no button";

  struct Case {
    std::int32_t role;
    int window;
  };
  for (const Case c : {Case{1, 38}, Case{3, 37}, Case{2, 36}}) {
    const qm::test::MessageBuilder start = qm::test::MessageBuilder(kNotify, 2964).i32(6, 1).i32(10, c.role);
    ASSERT_TRUE(game.notify_dispatch(kNotify, start.data(), start.size()));
    tap_crusade_button();
    EXPECT_TRUE(windows.is_enabled(c.window)) << c.role;
  }
}

}  // namespace
