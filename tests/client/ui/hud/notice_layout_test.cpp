// The notices of the first minute in the world as the running game lays them
// out at 800 x 600 over the hotbar: the entry's lines, a new guild's answer
// over the character window's guild tab, the mail line and badge, the drop
// notice, and a war's bar, page and duty notice. Each reaches the screen
// through the game's own message handling and the game screen's frame, and
// no two of them share a pixel, nor any of them with the bar.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/clear_placement.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/hotbar_layout.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/f5_hosted.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/crusade/crusade_hud_state.h"
#include "client/windows/crusade/dialog_box_crusade_job.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/npc/dialog_box_text.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/ui/hud/bar_in_game_fixture.h"
#include "tests/client/windows/social/drop_log_messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_text.h"

namespace {

using clear_placement::Rect;
using qm::test::MessageBuilder;

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint32_t kGuildMessage = 0x1C000004;
constexpr std::uint32_t kMailReply = 0x1C000002;

constexpr char kArrival[] = "This is Demo Field.";
constexpr char kUpgrade[] = "Item upgrade is possible.";
constexpr char kGuildMade[] = "Guild created successfully!";
constexpr char kNewMail[] = "New mail from Bram!";

struct Placed {
  std::string name;
  Rect box;
};

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

class NoticeLayout : public qm::test::BarInGameFixture {
 protected:
  void SetUp() override {
    BarInGameFixture::SetUp();
    EventMessageLog::instance().clear();
    crusade_hud_state() = CrusadeHudState{};
    CPlayer& p = *game.player;
    p.hp = 100;
    p.level = 30;
    p.citizen = 1;
    p.is_vuzariv = 1;
    p.levelup_points = 3;  // a "Level Up!" prompt stands at the bottom right
    // About the width of the interface font's letters, so the entry's longer
    // lines reach as far right as the bar's left edge.
    text.truetype_char_width = 8;
  }
  void TearDown() override {
    EventMessageLog::instance().clear();
    crusade_hud_state() = CrusadeHudState{};
    BarInGameFixture::TearDown();
  }

  DialogManager& windows() { return *get_game_screen()->dialogs(); }
  void notify(const MessageBuilder& m) { ASSERT_TRUE(game.notify_dispatch(kNotify, m.data(), m.size())); }

  // One frame as the program draws it: the game screen, then the war bar
  // over it.
  void frame() {
    now += 50;
    text.clear();
    render();
    game.draw_war_layers(*get_game_screen());
  }

  // What the frame showed of the notices, the windows they meet and the bar.
  std::vector<Placed> shown() {
    std::vector<Placed> out;
    for (const char* line : {kArrival, kUpgrade, kGuildMade, kNewMail}) {
      if (const qm::test::RecordedText* t = text.last(line)) {
        out.push_back({line, {t->x, t->y, static_cast<int>(std::string(line).size()) * text.truetype_char_width,
                              text.truetype_height}});
      }
    }
    const auto window = [&](int id, const char* name) {
      const IDialogBox* w = windows().get_dialog(id);
      if (w != nullptr && w->enabled && w->w > 0 && w->h > 0) out.push_back({name, {w->x, w->y, w->w, w->h}});
    };
    window(qm::hud::kButtonBarWindowId, "hotbar");
    window(DialogBox_Character::kId, "character window");
    window(dialog_id::kItemDropNotify, "Item Drop");
    window(DialogBox_Text::kId, "war page");
    window(DialogBox_CrusadeJob::kId, "duty notice");
    const ScreenRect& badge = get_game_screen()->mail_badge_area;
    if (badge.width > 0) out.push_back({"mail badge", {badge.x, badge.y, badge.width, badge.height}});
    const CrusadeHudRect& bar = crusade_hud_state().bar_rect;
    if (bar.w > 0) out.push_back({"war bar", {bar.x, bar.y, bar.w, bar.h}});
    if (const auto* prompts =
            dynamic_cast<const DialogBox_StatusOverlay*>(windows().get_dialog(dialog_id::kStatusOverlay))) {
      for (const Rect& box : prompts->label_boxes()) out.push_back({"prompt", box});
    }
    return out;
  }
  bool has(const std::vector<Placed>& placed, const std::string& name) {
    for (const Placed& p : placed) {
      if (p.name == name) return true;
    }
    return false;
  }
  void expect_apart(const std::vector<Placed>& placed, const std::string& when) {
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(clear_placement::overlaps(placed[i].box, placed[j].box))
            << when << ": " << placed[i].name << " " << describe(placed[i].box) << " over " << placed[j].name << " "
            << describe(placed[j].box);
      }
    }
  }

  qm::test::RecordingText text;
};

TEST_F(NoticeLayout, TheFirstMinutesNoticesStandApartFromTheBarAndEachOther) {
  for (const bool small_bar : {true, false}) {
    SCOPED_TRACE(small_bar ? "small bar" : "full-size bar");
    qm::hud::set_hotbar_small(small_bar);
    EventMessageLog::instance().clear();
    for (const int id : {DialogBox_Character::kId, dialog_id::kItemDropNotify, DialogBox_Text::kId,
                         DialogBox_CrusadeJob::kId}) {
      windows().disable_dialog(id);
    }
    frame();

    // Entry: the map's line, the upgrade notice, the class page open on the
    // character window, and a mail waiting from Bram.
    game.add_event_message(kArrival, 10, true);
    notify(MessageBuilder(kNotify, 2980).i16(6, 5).i16(8, 1));
    MessageBuilder list(kMailReply, 2);
    list.u8(7, 1).u32(10, 1).text(14, "Bram", 11).text(25, "Hello", 61).length(10 + 84);
    game.on_game_message(list.size(), list.data());
    notify(MessageBuilder(kNotify, 3024).text(6, "Bram", 11));
    open_character_tab(&game, DialogBox_GuildMenu::kId);
    frame();
    std::vector<Placed> placed = shown();
    for (const char* name : {kArrival, kUpgrade, kNewMail, "hotbar", "character window", "mail badge"}) {
      EXPECT_TRUE(has(placed, name)) << "no " << name << " at entry";
    }
    expect_apart(placed, "entry");

    // The guild's answer arrives while its tab is shown.
    const MessageBuilder created = MessageBuilder(kGuildMessage, 2).u8(6, 0).length(10);
    game.on_guild_message(created.data(), created.size());
    frame();
    placed = shown();
    EXPECT_TRUE(has(placed, kGuildMade));
    expect_apart(placed, "guild founded");

    // A rare drop while the mail badge blinks.
    windows().disable_dialog(DialogBox_Character::kId);
    notify(qm::test::drop_added({1, 120, 1000, 2, "Slime"}));
    frame();
    placed = shown();
    EXPECT_TRUE(has(placed, "Item Drop"));
    expect_apart(placed, "drop");

    // Some time later a war: its page and duty notice at once, the bar with
    // the first report, and a line over the page.
    now += 6000;
    notify(MessageBuilder(kNotify, 2964).i32(6, 1).i32(10, 0));
    notify(MessageBuilder(kNotify, 2980).i16(6, 6).i16(8, 1));
    notify(MessageBuilder(kNotify, 3169).i32(6, 2).u16(10, 8).u16(12, 8).u16(14, 3).u16(16, 6).u16(18, 10).length(32));
    frame();
    frame();
    placed = shown();
    for (const char* name : {kUpgrade, "war page", "duty notice", "war bar"}) {
      EXPECT_TRUE(has(placed, name)) << "no " << name;
    }
    expect_apart(placed, "war");
    EXPECT_EQ(windows().draw_order(1).back(), DialogBox_CrusadeJob::kId) << "the duty notice opens in front";
    notify(MessageBuilder(kNotify, 2964).i32(6, 0).i32(10, 0).i32(18, 1));
  }
}

}  // namespace
