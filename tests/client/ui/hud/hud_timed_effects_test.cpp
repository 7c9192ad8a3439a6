// The classic bar's timed effects as the server's boost notices and colour
// palette leave them, read through the game screen's own HUD panel.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_static_data.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::MessageBuilder;
using qm::test::RecordingSprite;

constexpr std::uint32_t kNotifyId = 0x0FA314D0;
constexpr std::uint16_t kTimedBoost = 3184;
constexpr std::int16_t kScrollItem = 500;
constexpr std::int16_t kTallItem = 390;
constexpr std::int16_t kWideItem = 867;
// All three test items carry this display id, and meta.json maps it to kIconFrame. The expected
// frame is therefore the same for each, and only the position can differ.
constexpr std::int16_t kIconId = 23;
constexpr int kIconFrame = 50;
constexpr int kPackAtlas = 2;
// 547: the bar fills the bottom 53 rows of a 600-pixel screen. Icons are expected at 547 + 32 =
// 579 and times at 547 + 36 = 583.
constexpr int kBarTop = 600 - 53;

// One boost notice as the server would send it. An active of 0 ends the boost in slot id, and a
// colour of 0 means no tint.
struct Boost {
  std::uint8_t id;
  std::uint8_t active;
  std::int16_t item;
  std::uint8_t colour;
  std::int32_t duration_ms;
};

// Runs a real game screen with recording sheets and text. Boosts go in as network messages through
// server_sends, draw_bar paints one frame, and the tests read what was recorded, so message
// parsing, stored state and drawing are checked together.
class HudTimedEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    qm::test::make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    ASSERT_NE(game.player, nullptr);
    ASSERT_NE(get_dialog_manager(), nullptr);
    // The panel belongs to the screen's dialog manager and is only borrowed here. It is valid
    // until TearDown resets the game mode.
    panel = dynamic_cast<DialogBox_HudPanel*>(get_dialog_manager()->get_dialog(dialog_id::kHudPanel));
    ASSERT_NE(panel, nullptr);
    ConfigManager::get().set_hud_style(0);

    game.sprites.set(qm::hud::kClassicBarSprite, new RecordingSprite(20, 101, 12));
    icons = new RecordingSprite(64, 32, 32);
    game.item_sprites.set(kPackAtlas, icons);
    // The table is indexed by item id, so it must be longer than the largest id used here, 867.
    game.item_table.resize(7000);
    for (const std::int16_t id : {kScrollItem, kTallItem, kWideItem}) {
      auto item = std::make_unique<CItem>();
      item->id = id;
      item->display_id = kIconId;
      game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    }
    qm::test::SettingsTestHome::write(folder.path() / "meta.json",
                                      R"([{"id": 23, "inventory_frame_index": 50}])");
    // The metadata is a process-wide instance, which is why TearDown clears it again.
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(),
                                         (folder.path() / "meta.json").string()));
    // The login server's palette: entry 3 is a deep blue.
    const qm::test::Bytes palette = qm::test::table_message(
        qm::shared::net::kMsgColorPalette, {qm::test::palette_record(3, 10, 20, 200)}, 1);
    // Sent through the game's own message entry, so the tint values checked later come from the
    // parsed palette and not from a test shortcut.
    game.on_game_message(palette.size(), palette.data());
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    // Drops the screen while game is still alive, since the screen was built with a pointer to it.
    GameModeManager::instance().reset();
    qm::shared::render::destroy_window();
    // The installed clock captures this fixture, so it must be gone before the fixture is.
    qm::shared::set_time_ms_source({});
  }

  // Builds the notice by byte offset: id at 6, active at 7, item at 8 and 9, colour at 10,
  // duration at 12 to 15 and a 24-byte name from 16. Byte 11 is not set. A change to the message
  // layout has to be repeated here.
  void server_sends(const Boost& b) {
    const MessageBuilder m = MessageBuilder(kNotifyId, kTimedBoost)
                                 .u8(6, b.id)
                                 .u8(7, b.active)
                                 .i16(8, b.item)
                                 .u8(10, b.colour)
                                 .i32(12, b.duration_ms)
                                 .text(16, "Luck", 24);
    game.on_game_message(m.size(), m.data());
  }
  // Empties both recordings first, so the checks see this frame alone.
  void draw_bar() {
    icons->clear();
    text.draws.clear();
    panel->on_draw();
  }
  // Picks the countdown texts out of everything the bar writes by their box: y 583, 32 wide, 14
  // high. The result keeps drawing order, which lets a test compare slot order too.
  std::vector<std::string> times_shown() const {
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      if (t.y == kBarTop + 36 && t.w == 32 && t.h == 14) out.push_back(t.text);
    }
    return out;
  }

  qm::test::SettingsHome home;
  // Member order matters: home, statics, folder and text are built before game and destroyed after
  // it.
  qm::test::FreshStatics statics;
  qm::test::TempDir folder;
  qm::test::RecordingText text;
  qm::test::TestGame game;
  DialogBox_HudPanel* panel = nullptr;
  RecordingSprite* icons = nullptr;
  std::int64_t now = 500'000;
};

TEST_F(HudTimedEffects, BoostNoticesShowOnTheClassicBar) {
  struct Icon {
    int x;
    int y;
    bool tinted;
  };
  struct Case {
    const char* name;
    std::vector<Boost> sent;
    std::vector<Icon> icons;
    std::vector<std::string> times;
  };
  // Times drop the part of a second: 61'250 ms is 61 whole seconds, shown as 1:01. In the
  // two-boost case slot 5 is sent first, yet slot 2 is drawn first at x 20 and slot 5 follows 36
  // pixels on at 56. A tall item is lifted 8 pixels, and the wide one is moved 6 to the right.
  const Case cases[] = {
      {"a boost with a palette colour", {{9, 1, kScrollItem, 3, 61'250}}, {{20, kBarTop + 32, true}}, {"1:01"}},
      {"a boost without a colour", {{1, 1, kScrollItem, 0, 5'000}}, {{20, kBarTop + 32, false}}, {"0:05"}},
      {"the tall items sit higher", {{1, 1, kTallItem, 0, 5'000}}, {{20, kBarTop + 24, false}}, {"0:05"}},
      {"the wide item sits further right", {{1, 1, kWideItem, 0, 5'000}}, {{26, kBarTop + 32, false}}, {"0:05"}},
      {"two boosts in slot order",
       {{5, 1, kScrollItem, 0, 120'000}, {2, 1, kScrollItem, 3, 30'000}},
       {{20, kBarTop + 32, true}, {56, kBarTop + 32, false}},
       {"0:30", "2:00"}},
      {"a boost the server ends", {{4, 1, kScrollItem, 0, 60'000}, {4, 0, 0, 0, 0}}, {}, {}},
      {"a boost already over", {{4, 1, kScrollItem, 0, 0}}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint8_t slot = 0; slot < 8; ++slot) server_sends({slot, 0, 0, 0, 0});
    for (const Boost& b : c.sent) server_sends(b);
    draw_bar();
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(icons->draws().size(), c.icons.size());
    for (std::size_t i = 0; i < c.icons.size(); ++i) {
      const auto& drawn = icons->draws()[i];
      EXPECT_EQ(drawn.x, c.icons[i].x) << i;
      EXPECT_EQ(drawn.y, c.icons[i].y) << i;
      EXPECT_EQ(drawn.frame, kIconFrame) << i;
      EXPECT_FLOAT_EQ(drawn.scale(), 0.5f) << i;
      EXPECT_EQ(drawn.params.tint, c.icons[i].tinted) << i;
      // The tint channels are compared only for tinted icons; 10, 20, 200 is entry 3 of the
      // palette sent in SetUp.
      if (c.icons[i].tinted) {
        EXPECT_EQ(drawn.params.tint_r, 10) << i;
        EXPECT_EQ(drawn.params.tint_g, 20) << i;
        EXPECT_EQ(drawn.params.tint_b, 200) << i;
      }
    }
    EXPECT_EQ(times_shown(), c.times);
  }
}

// No ending notice is sent here, so the boost can only leave through the clock.
TEST_F(HudTimedEffects, AnEndedBoostLeavesTheBarOnceItsTimeIsUp) {
  server_sends({3, 1, kScrollItem, 0, 2'000});
  draw_bar();
  EXPECT_EQ(times_shown(), std::vector<std::string>{"0:02"});
  // Lands exactly on the end, 500'000 + 2'000. A boost with no time left already counts as over,
  // with no extra millisecond needed.
  now += 2'000;
  draw_bar();
  EXPECT_TRUE(icons->draws().empty());
  EXPECT_TRUE(times_shown().empty());
  // The slot was active at the first draw and nothing but the clock changed since, so drawing the
  // bar also writes to the game's boost state.
  EXPECT_EQ(game.magic_stats.boosts[3].active, 0) << "the bar retires the ended slot";
}

}  // namespace
