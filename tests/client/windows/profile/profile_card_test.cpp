// The profile card's window in the running game screen: which records it
// takes, what it keeps of them, the request it sends and how its layouts
// follow the screen.
#include "client/windows/profile/profile_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using namespace profile_card;
using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Chosen to differ from 1, the number the own card's records carry in these tests.
constexpr std::uint16_t kBram = 4242;

// A card record of `length` bytes; every field the tests read is set.
Bytes card_bytes(std::uint32_t player, bool own, std::size_t length = kRecordSize) {
  // Built at full length whatever was asked for, so the writes below stay in bounds, and cut only
  // at the end. Numbers go in with the low byte first.
  Bytes b(kRecordSize, 0);
  const auto put16 = [&](std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  const auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, qm::test::kNotifyId);
  put16(4, dispatcher_payloads::kNotifyProfileCard);
  put32(6, player);
  b[10] = own ? 1 : 0;
  put16(12, kShowLevel | kShowPhrase | kShowShowcase);
  put16(26, 42);
  // The three showcase entries are at 50, 54 and 58. The middle one stays 0, which makes it an
  // empty slot between two used ones.
  put32(50, 7);
  put32(58, 9);
  for (std::size_t i = 0; i < 42; ++i) b[62 + i] = 'W';  // no terminator in the field
  for (std::size_t i = 0; i < 64; ++i) b[120 + i] = 'p';
  // A stray value that the window is expected to clear on arrival.
  b[25] = 0x55;
  b[184] = 5;
  b[185] = 3;
  b[186] = 0x21;
  put32(188, 400);
  // Slot 2 of the unlock table. The kinds take one byte each from 192, the prices four bytes each
  // from 208, so its price is at 208 + 2 * 4.
  b[192 + 2] = kUnlockByCoins;
  put32(208 + 8, 300);
  b.resize(length);
  return b;
}

// Runs the card inside a game that is already on screen. Records come in through the game's own
// dispatch, so the tests cover the way to the window as well as the window itself.
class ProfileCard : public qm::test::NpcWindowFixture {
 protected:
  // The screen layout is shared by the whole program. Without putting it back, a test that shrinks
  // the screen would change the results of those after it.
  ~ProfileCard() override {
    qm::shared::render::get_screen_layout().bottom_hud_reserve = saved_reserve;
    qm::shared::render::get_screen_layout().logical_height = saved_height;
  }
  DialogBox_ProfileCard& card() { return window<DialogBox_ProfileCard>(DialogBox_ProfileCard::kId); }
  bool deliver(const Bytes& m) { return game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  void open_bram() { card().open_player_card(kBram, "Bram", 1, {}, {}); }
  // Read while the fixture is constructed, before a test body can change the layout.
  int saved_reserve = qm::shared::render::get_screen_layout().bottom_hud_reserve;
  int saved_height = qm::shared::render::get_screen_layout().logical_height;
};

TEST_F(ProfileCard, EachOpenAsksForItsCard) {
  const auto other = commands(sent_by(1, [&] { open_bram(); }), kRequestCommand);
  ASSERT_EQ(other.size(), 1u);
  // The length is asserted first because the player number is read from bytes 11 to 14.
  ASSERT_EQ(other[0].size(), 27u);
  EXPECT_EQ(u32_at(other[0], 11), kBram);
  EXPECT_EQ(card().mode, kViewOther);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_ProfileCard::kId));

  const auto own = commands(sent_by(1, [&] { EXPECT_TRUE(DialogBox_ProfileCard::open_own_editor()); }),
                            kRequestCommand);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(u32_at(own[0], 11), 0u) << "the own card is asked for as 0";
  EXPECT_EQ(card().mode, kEditOwn);
  EXPECT_EQ(card().target_name, "Hero");
  // The cast lets a byte of 0xFF compare equal to -1 whether the tags are stored signed or not.
  EXPECT_EQ(static_cast<std::int8_t>(card().tags[39]), -1);
  EXPECT_EQ(static_cast<std::int8_t>(card().tags[62]), -1);
}

TEST_F(ProfileCard, TakesOnlyTheRecordOfTheCardItShows) {
  struct Case {
    const char* what;
    int mode;  // 0 Bram's card, 1 the own editor
    std::uint32_t player;
    bool own;
    std::size_t length;
    bool taken;
  };
  // A record has to match both the player and the own flag, and hold at least 184 bytes, where the
  // phrase field ends (120 + 64). Opening a card clears the loaded mark, which is why a refused
  // record can follow an accepted one in this loop.
  for (const Case c : {
           Case{"Bram's card", 0, kBram, false, kRecordSize, true},
           Case{"another player's", 0, 7, false, kRecordSize, false},
           Case{"an own record on Bram's card", 0, kBram, true, kRecordSize, false},
           Case{"the own card", 1, 1, true, kRecordSize, true},
           Case{"another player's on the own card", 1, kBram, false, kRecordSize, false},
           Case{"184 bytes", 0, kBram, false, 184, true},
           Case{"183 bytes", 0, kBram, false, 183, false},
       }) {
    SCOPED_TRACE(c.what);
    if (c.mode == 0) {
      open_bram();
    } else {
      card().open_own_card();
    }
    deliver(card_bytes(c.player, c.own, c.length));
    EXPECT_EQ(card().loaded, c.taken);
  }
}

TEST_F(ProfileCard, CleansTheRecordOnArrival) {
  open_bram();
  Bytes m = card_bytes(kBram, false);
  // Frame 9 and style 7 are out of range and fall back to 0. The stored bytes are checked too, so
  // code that reads the record directly sees the cleaned values.
  m[184] = 9;
  m[185] = 7;
  deliver(m);
  ASSERT_TRUE(card().loaded);
  const CardRecord r = card().record_view();
  EXPECT_EQ(r.frame(), 0);
  EXPECT_EQ(r.style(), 0);
  EXPECT_EQ(card().record[184], 0);
  EXPECT_EQ(card().record[185], 0);
  EXPECT_EQ(card().record[25], 0);
  // The fields were filled to the last byte, so reading must stop by itself, one short of the
  // field: 41 of 42 and 63 of 64. Otherwise the name would run into the bytes behind it.
  EXPECT_EQ(r.weapon_name(), std::string(41, 'W')) << "the name stops at its field";
  EXPECT_EQ(r.phrase(), std::string(63, 'p'));
  EXPECT_EQ(r.level(), 42);
  // A short record reads zeros past its end.
  open_bram();
  // 186 bytes are enough to be taken but end before the coins at 188. The 400 from the earlier
  // record must not show through.
  deliver(card_bytes(kBram, false, 186));
  EXPECT_EQ(card().record_view().coins(), 0);
  EXPECT_EQ(card().record_view().level(), 42);
}

TEST_F(ProfileCard, TheOwnUnlockTableIsKeptWhileAnotherCardIsOpenOrTheCardIsClosed) {
  open_bram();
  // 272 bytes is the shortest record with a whole unlock table: the prices end at 208 + 16 * 4. It
  // feeds the table even though Bram's card refuses it as a card.
  deliver(card_bytes(1, true, 272));
  EXPECT_FALSE(card().loaded) << "the own record is not Bram's";
  EXPECT_TRUE(card().unlocks.received);
  EXPECT_EQ(card().unlocks.kinds[2], kUnlockByCoins);
  EXPECT_EQ(card().unlocks.values[2], 300);

  // Emptied by hand, since the mark left by the first record would hide whether the short one was
  // taken.
  card().unlocks = {};
  deliver(card_bytes(1, true, 271));
  EXPECT_FALSE(card().unlocks.received) << "a table cut short is not taken";

  dialogs().disable_dialog(DialogBox_ProfileCard::kId);
  deliver(card_bytes(1, true));
  EXPECT_TRUE(card().unlocks.received);
  EXPECT_FALSE(card().loaded);
}

TEST_F(ProfileCard, TheFirstOwnRecordSeedsTheEditorAndASecondLeavesItAlone) {
  card().open_own_card();
  // Only the first own record after opening fills the editor. A later one may arrive while the
  // player is typing and must not overwrite the choices.
  deliver(card_bytes(1, true));
  EXPECT_EQ(card().edited_flags, kShowLevel | kShowPhrase | kShowShowcase);
  EXPECT_EQ(card().edited_showcase, (std::array<std::int32_t, 3>{7, 0, 9}));
  EXPECT_EQ(card().active_slot, 1) << "the first empty slot";
  EXPECT_EQ(card().selected_frame, 5);
  EXPECT_EQ(card().selected_style, 3);
  EXPECT_EQ(card().edited_phrase, std::string(63, 'p'));

  card().edited_phrase = "mine";
  card().selected_frame = 1;
  deliver(card_bytes(1, true));
  EXPECT_EQ(card().edited_phrase, "mine");
  EXPECT_EQ(card().selected_frame, 1);

  // Opening again asks again, and the next record replaces the choices.
  card().open_own_card();
  deliver(card_bytes(1, true));
  EXPECT_EQ(card().edited_phrase, std::string(63, 'p'));
  EXPECT_EQ(card().selected_frame, 5);
}

TEST_F(ProfileCard, TheEditorFollowsTheHudReserveAndShrinksBelowItsDesignHeight) {
  qm::shared::render::ScreenLayout& screen = qm::shared::render::get_screen_layout();
  // The panel takes the screen height less the reserve and 18 px: 600 - 4 - 18 = 578. That is
  // above the design height of 508, so the scale stays 1 and the item grid gets what is left over.
  screen.bottom_hud_reserve = 4;
  card().open_own_card();
  CardEditorLayout l = card().editor_layout();
  EXPECT_EQ(l.panel_height, 578);
  EXPECT_FLOAT_EQ(l.scale, 1.0f);
  EXPECT_EQ(l.panel_x, 800 - 276);
  EXPECT_EQ(l.content_x, 800 - 250);
  EXPECT_EQ(l.buttons_y, 12 + 578 - 28);
  EXPECT_EQ(l.grid_height, (l.buttons_y - 24 - 94) - (12 + 314) - 21);
  EXPECT_EQ(card().x, 800 - 250);
  EXPECT_EQ(card().h, 578);

  screen.bottom_hud_reserve = 53;
  // Now only 500 - 53 - 18 = 429 px remain. The editor is still laid out at 508 and then shrunk by
  // 429 / 508.
  screen.logical_height = 500;
  l = card().editor_layout();
  EXPECT_EQ(l.panel_height, 508) << "laid out at the design height";
  EXPECT_FLOAT_EQ(l.scale, 429.0f / 508.0f);
  // Asking for the layout does not move the window; this applies it. The shrinking holds the right
  // edge at 800, so x goes from 550 to about 589 and the width from 250 to 211.
  card().relayout();
  EXPECT_EQ(card().h, 429);
  EXPECT_EQ(card().w, static_cast<int>(std::lround(250 * 429.0 / 508.0)));
  EXPECT_EQ(card().x, static_cast<int>(std::lround((550 - 800) * 429.0 / 508.0 + 800)));
}

TEST_F(ProfileCard, TheViewGrowsAndShrinksWhenItsSectionsDoNotFit) {
  open_bram();
  deliver(card_bytes(kBram, false));
  CardViewLayout l = card().view_layout(false);
  // The record shows only the level among the statistics, so one 17 px row and a 6 px gap come
  // before the next header. The two used showcase slots count, the empty one does not.
  EXPECT_FALSE(l.anchored_right);
  EXPECT_EQ(l.panel_width, 252);
  EXPECT_EQ(l.stat_rows, 1) << "only the level is shown";
  EXPECT_EQ(l.equipment_header_y, l.stats_top + 17 + 6);
  EXPECT_FALSE(l.equipment_shown);
  EXPECT_EQ(l.showcase_count, 2);
  EXPECT_EQ(l.names_height, 22) << "neither achievement is known: no names";
  ASSERT_FALSE(l.phrase_lines.empty());
  EXPECT_EQ(l.phrase_lines.front().front(), '"');
  EXPECT_EQ(l.button_y[2], 12 + l.panel_height - 4 - 24);

  // With the default reserve only 229 px are free, too little for the sections. The layout keeps
  // the height they need and the scale makes up the difference.
  qm::shared::render::get_screen_layout().logical_height = 300;
  l = card().view_layout(false);
  EXPECT_LT(l.scale, 1.0f);
  EXPECT_GT(l.panel_height, 300 - 53 - 18) << "laid out taller, drawn shrunk";
}

TEST_F(ProfileCard, AShrunkCardMapsTheMouseBackOntoItsLayout) {
  WindowScaleState& state = window_scale_state();
  {
    WindowScaleScope scope(800, 12, 0.5f);
    EXPECT_TRUE(state.active);
    // The mouse is mapped by undoing the shrink around the anchor: 800 + (700 - 800) / 0.5 = 600.
    // Without this, clicks would miss the shrunk buttons.
    EXPECT_EQ(scale_mouse_coordinate(700, 800, 0.5f), 600);
  }
  EXPECT_FALSE(state.active);
  {
    WindowScaleScope unscaled(800, 12, 1.0f);
    EXPECT_TRUE(state.active) << "an unshrunk card still maps the mouse, one to one";
    EXPECT_EQ(scale_mouse_coordinate(700, 800, 1.0f), 700);
  }
  // A scale of 0 stands for no scaling at all: the scope leaves the state inactive, unlike a scale
  // of 1.
  WindowScaleScope none(0, 0, 0.0f);
  EXPECT_FALSE(state.active);
}

// The view leaves out rows that the editor's form still lists, which is why the same record gives
// eight rows here and ten there.
TEST_F(ProfileCard, StatisticsFollowTheFlagsAndTheForm) {
  open_bram();
  Bytes m = card_bytes(kBram, false);
  m[12] = 0xFF;
  m[13] = 0x03;  // every statistic, the hall of fame too
  // 0x05DC is 1500, low byte first: 25 hours, shown as one day and one hour.
  m[116] = 0xDC;  // 1500 minutes
  m[117] = 0x05;
  deliver(m);
  std::vector<CardStatRow> rows = card().stat_rows(false);
  std::vector<std::string> labels;
  for (const CardStatRow& r : rows) labels.push_back(r.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"Level", "Contribution", "Enemy Kills", "PvP Deaths", "Achievements",
                                              "Weapon", "Created", "Played"}))
      << "no majestic at 0, no hall of fame in the view";
  EXPECT_EQ(rows.back().value, "1d 1h");
  EXPECT_EQ(rows[6].value, "Unknown");
  EXPECT_EQ(card().stat_rows(true).size(), 10u);

  // Below a full day the text still starts with 0d's place taken by hours and minutes; from 1440
  // minutes, 24 * 60, it switches to days and hours.
  EXPECT_EQ(played_text(59), "0h 59m");
  EXPECT_EQ(played_text(1440), "1d 0h");
  // This is midnight UTC on the first of January, so a conversion in a time zone behind UTC would
  // say December 2023. A time of 0 means no date.
  EXPECT_EQ(created_text(1704067200), "Jan 2024");
  EXPECT_EQ(created_text(0), "Unknown");
}

}  // namespace
