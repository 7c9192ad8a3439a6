// The teleport panel in the running game screen: the command hall window in
// its teleport mode, opened through the game's dialog manager, scrolled,
// pressed and double-clicked by the player's hand; trips read back at the
// scripted server.
#include "client/windows/teleport/teleport_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "client/windows/events/dialog_box_command_hall_menu.h"
#include "client/windows/teleport/teleport_previews.h"
#include "client/windows/stores/server_list_stores.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using Shape = qm::test::RecordingRenderer::ShapeCall;
namespace tp = qm::client::teleport_panel;

constexpr int kGold = 90;

// Holds what the teleport tests share. The destination list and the panel state live outside the
// window and survive its closing, so they are cleared both before and after each test; otherwise a
// selection or scroll would carry over.
class TeleportPanel : public qm::test::NpcWindowFixture {
 protected:
  TeleportPanel() {
    teleport_destination_store().clear();
    tp::teleport_panel_state() = {};
    tp::reset_teleport_previews();
    // Pictures decode at once: none is left running past the test.
    tp::set_backdrop_starter([](std::function<void()> body) {
      body();
      return true;
    });
    define_item(kGold, "Gold");
  }
  ~TeleportPanel() override {
    teleport_destination_store().clear();
    tp::teleport_panel_state() = {};
    tp::reset_teleport_previews();
  }

  static void offer(std::uint16_t id, std::int32_t cost, const std::string& name) {
    teleport_destination_store().append({id, cost, name, "nomap"});
  }
  // Gold is an ordinary item in the bag, and the panel adds up its stacks. Give different slots to
  // make separate stacks.
  void gold(std::uint64_t amount, int slot = 40) { give_item(slot, kGold, amount); }

  DialogBox_CommandHallMenu& hall() { return window<DialogBox_CommandHallMenu>(DialogBox_CommandHallMenu::kId); }
  void open() {
    // The 1 is what opens the command hall in its teleport mode.
    dialogs().enable_dialog(DialogBox_CommandHallMenu::kId, 1, 0, 0, nullptr);
    rest();
  }
  // A frame with the mouse away, and time enough that the next tap is no
  // double click.
  void rest() {
    now += 1000;
    hover(0, 0);
  }
  // Worked out anew on each call, because the window can move and the row boxes depend on the
  // current scroll. A box kept from before a scroll would point at another row.
  tp::TeleportPanelLayout layout() { return tp::teleport_panel_layout(hall().x, hall().y); }
  void press(const tp::Box& b) { tap(b.x + b.w / 2, b.y + b.h / 2); }
  void press_row(int i) { press(layout().row(i)); }
  void look() {
    // Clearing first limits drawn() to the one frame that follows, which the checks for absent
    // text rely on.
    texts.clear();
    recorded().shapes.clear();
    rest();
  }
  // One frame with the mouse at (x, y) and the wheel turned.
  void wheel(int x, int y, int turn) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    input()->feed_wheel(turn);
    // Drawing alone is enough here: the tests expect the scroll to have changed by the time
    // draw_all returns.
    dialogs().draw_all();
  }
  bool drawn(const std::string& text) const {
    // Spaced text is drawn in several pieces and has no single matching call, so both forms are
    // accepted.
    return texts.last(text) != nullptr || !texts.pieces_of(text).empty();
  }
  static std::vector<Bytes> trips(const std::vector<Bytes>& sent) { return commands(sent, 2741); }
  static void expect_trip(const Bytes& m, std::uint16_t id) {
    // Stops here on a wrong length, before the fixed offsets below are read.
    ASSERT_EQ(m.size(), 69u);
    // The player's tile, 120 and 130, travels with the request at offsets 6 and 8. The bytes after
    // the destination must stay zero to the end.
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(u32_at(m, 11), id) << "the destination at 11";
    for (std::size_t i = 15; i < 69; ++i) EXPECT_EQ(m[i], 0) << i;
  }
};

TEST_F(TeleportPanel, OpensCentredAboveTheBarAndShowsAnEmptyStoreAsSuch) {
  open();
  EXPECT_EQ(hall().mode, DialogBox_CommandHallMenu::kModeTeleport);
  EXPECT_EQ(hall().w, 520);
  EXPECT_EQ(hall().h, 385);
  // Centred across the screen: (800 - 520) / 2 = 140.
  EXPECT_EQ(tp::teleport_panel_left(800), 140);
  EXPECT_EQ(tp::teleport_panel_top(600), 79);
  EXPECT_EQ(tp::teleport_panel_top(450), 4) << "never closer than 5 to the top";
  look();
  EXPECT_TRUE(drawn("No destinations configured."));
  EXPECT_FALSE(drawn("Destinations"));
}

TEST_F(TeleportPanel, NineDestinationsShowSixRowsAndTheWheelScrollsZeroToThree) {
  for (std::uint16_t i = 0; i < 9; ++i) offer(static_cast<std::uint16_t>(10 + i), 0, "Place " + std::to_string(i));
  open();
  look();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(drawn("Place " + std::to_string(i)), i < 6) << i;
  const int track_x = hall().x + 165;
  auto thumb_height = [&] {
    for (const Shape& s : recorded().shapes) {
      // The track is drawn at the same x and is 296 high, so that height is skipped to find the
      // thumb.
      if (s.kind == Shape::kFill && s.x == track_x && s.height != 296) return s.height;
    }
    return -1;
  };
  // Six of nine rows are visible, so the thumb takes the same share of the track: 1776 / 9 = 197
  // after rounding down.
  EXPECT_EQ(thumb_height(), 6 * 296 / 9);

  const tp::Box list = layout().list;
  const int lx = list.x + 20;
  const int ly = list.y + 20;
  struct Turn {
    int wheel;
    int scroll;
  };
  // Less than a full notch still moves one row, as -30 does, while -240 moves two. Scroll ends at
  // 9 - 6 = 3 and at 0, so the fourth turn changes nothing and 1000 does not run below zero.
  const Turn turns[] = {{-120, 1}, {-30, 2}, {-240, 3}, {-120, 3}, {120, 2}, {1000, 0}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.wheel);
    wheel(lx, ly, t.wheel);
    EXPECT_EQ(tp::teleport_panel_state().scroll, t.scroll);
  }
  wheel(hall().x + 300, ly, -120);
  EXPECT_EQ(tp::teleport_panel_state().scroll, 0) << "the wheel away from the list leaves it";
  wheel(lx, ly, -360);
  look();
  EXPECT_FALSE(drawn("Place 2"));
  EXPECT_TRUE(drawn("Place 8"));
  const tp::Box last_shown = layout().row(8);
  // With scroll at 3, entry 8 is the sixth row shown, five rows of 50 below the first. press_row()
  // therefore takes the index in the list, not the place on the screen.
  EXPECT_EQ(last_shown.y, hall().y + 66 + 5 * 50) << "rows are placed from the first shown";
  press_row(8);
  EXPECT_EQ(tp::teleport_panel_state().selected, 8);
}

TEST_F(TeleportPanel, AFreeDestinationTravelsOnOnePressOrADoubleClick) {
  offer(7, 0, "Harbour");
  offer(0x1234, 0, "Far Isle");
  open();
  look();
  EXPECT_TRUE(drawn("Free"));
  // No row was pressed before this, so the trip goes to entry 0, which is selected from the start.
  const auto by_button = trips(sent_by(1, [&] { press(layout().teleport); }));
  ASSERT_EQ(by_button.size(), 1u);
  expect_trip(by_button[0], 7);
  EXPECT_FALSE(hall().enabled);

  open();
  const auto by_rows = trips(sent_by(1, [&] {
    // Two presses with no rest() between them make the double click. The id 0x1234 has two
    // different bytes, so a swapped or cut id would show.
    press_row(1);
    press_row(1);
  }));
  ASSERT_EQ(by_rows.size(), 1u);
  expect_trip(by_rows[0], 0x1234);
  EXPECT_FALSE(hall().enabled);
  EXPECT_EQ(tp::teleport_panel_state().selected, 1) << "the selection outlives the window";
}

TEST_F(TeleportPanel, APaidTripAsksFirstAndTravelsOnConfirm) {
  // Two stacks of 60 and 40 make exactly the price, so this also checks that the stacks are added
  // and that an equal amount is enough.
  gold(60, 3);
  gold(40, 4);
  offer(5, 0, "Harbour");
  offer(9, 100, "Far Isle");
  open();
  press_row(1);
  const auto asked = trips(sent_by(0, [&] { press(layout().teleport); }));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, 1);
  look();
  EXPECT_TRUE(drawn("Teleport to Far Isle for 100 Gold?"));
  EXPECT_TRUE(drawn("CONFIRM") || drawn("Confirm"));

  // The list is frozen: its rows and the panel's close button take nothing.
  const auto frozen = trips(sent_by(0, [&] {
    press_row(0);
    // The pauses keep these presses from being joined into a double click.
    rest();
    press(layout().close);
    rest();
    tap(hall().x + 5, hall().y + 370);
  }));
  EXPECT_TRUE(frozen.empty());
  EXPECT_TRUE(hall().enabled);
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, 1);
  EXPECT_EQ(tp::teleport_panel_state().selected, 1);

  // Cancel and the box's own close button end only the question; the panel stays open and can ask
  // again.
  press(layout().cancel);
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);
  EXPECT_TRUE(hall().enabled);
  rest();
  // Unlike on a free row, a double click here must not travel at once.
  press_row(1);
  press_row(1);
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, 1) << "a double click on a paid row asks too";
  rest();
  press(layout().confirm_close);
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);

  rest();
  press(layout().teleport);
  const auto confirmed = trips(sent_by(1, [&] { press(layout().confirm); }));
  ASSERT_EQ(confirmed.size(), 1u);
  expect_trip(confirmed[0], 9);
  EXPECT_FALSE(hall().enabled);
}

TEST_F(TeleportPanel, TooLittleGoldSaysSoAndGoesNowhere) {
  gold(99);
  offer(9, 100, "Far Isle");
  open();
  look();
  EXPECT_TRUE(drawn("Not enough Gold"));
  const auto sent = trips(sent_by(0, [&] {
    press(layout().teleport);
    // Separates the button press from the double click, so that both ways of asking are tried and
    // refused.
    rest();
    press_row(0);
    press_row(0);
  }));
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);
  EXPECT_TRUE(hall().enabled);
  // One more Gold in a second slot makes 100, and the warning goes without the window being
  // reopened.
  gold(1, 41);
  look();
  EXPECT_FALSE(drawn("Not enough Gold"));
}

TEST_F(TeleportPanel, ConfirmTravelsOnlyToTheDestinationTheBoxShowed) {
  gold(1000);
  offer(1, 100, "Harbour");
  offer(2, 200, "Far Isle");
  open();
  press_row(1);
  press(layout().teleport);
  ASSERT_EQ(tp::teleport_panel_state().confirm_index, 1);

  // The server lists again meanwhile, in another order.
  teleport_destination_store().clear();
  // Entry 1, which the box was opened for, is now Deep Woods with id 3, and Far Isle has moved to
  // entry 0. Confirm must go by the destination asked about and send id 2; going by index would
  // take the player elsewhere.
  offer(2, 200, "Far Isle");
  offer(3, 300, "Deep Woods");
  offer(4, 400, "Old Fort");
  look();
  EXPECT_TRUE(drawn("Teleport to Far Isle for 200 Gold?")) << "the box keeps what it asked about";
  const auto kept = trips(sent_by(1, [&] { press(layout().confirm); }));
  ASSERT_EQ(kept.size(), 1u);
  expect_trip(kept[0], 2);

  open();
  // Entry 0 is Far Isle after the new listing. Once it is gone, Deep Woods sits at that index and
  // must not be travelled to in its place.
  press_row(0);
  press(layout().teleport);
  ASSERT_EQ(tp::teleport_panel_state().confirm_index, 0);
  teleport_destination_store().clear();
  offer(3, 300, "Deep Woods");
  offer(4, 400, "Old Fort");
  const auto gone = trips(sent_by(0, [&] { press(layout().confirm); }));
  EXPECT_TRUE(gone.empty()) << "a destination the server no longer lists is not asked for";
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);
  EXPECT_TRUE(hall().enabled);
}

TEST_F(TeleportPanel, AShrinkingStoreMovesTheSelectionAndClosesTheBox) {
  gold(1000);
  for (std::uint16_t i = 0; i < 5; ++i) offer(static_cast<std::uint16_t>(20 + i), 50, "Place " + std::to_string(i));
  open();
  press_row(4);
  press(layout().teleport);
  ASSERT_EQ(tp::teleport_panel_state().confirm_index, 4);
  // Leaves entries 0 and 1. The box asked about entry 4, which no longer exists, so it closes, and
  // the selection falls back from 4 to 1.
  teleport_destination_store().entries.resize(2);
  look();
  EXPECT_EQ(tp::teleport_panel_state().selected, 1) << "the last entry";
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);
  EXPECT_FALSE(drawn("CONFIRM") || drawn("Confirm"));
  teleport_destination_store().clear();
  look();
  // An empty list gives 0 rather than -1, so the first destination to arrive is selected already.
  EXPECT_EQ(tp::teleport_panel_state().selected, 0);
  EXPECT_TRUE(drawn("No destinations configured."));
}

TEST_F(TeleportPanel, ReopeningClearsOnlyTheBoxAndTheCloseButtonCloses) {
  gold(1000);
  for (std::uint16_t i = 0; i < 9; ++i) offer(static_cast<std::uint16_t>(30 + i), 10, "Place " + std::to_string(i));
  open();
  // Two notches down, so entry 5 is the fourth row shown when it is pressed.
  wheel(layout().list.x + 20, layout().list.y + 20, -240);
  press_row(5);
  press(layout().teleport);
  ASSERT_EQ(tp::teleport_panel_state().confirm_index, 5);
  // Closed with the question still open. Reopening must drop the question, or a confirm could
  // appear that the player did not just ask for, but keep scroll and selection.
  dialogs().disable_dialog(DialogBox_CommandHallMenu::kId);
  open();
  EXPECT_EQ(tp::teleport_panel_state().confirm_index, -1);
  EXPECT_EQ(tp::teleport_panel_state().selected, 5);
  EXPECT_EQ(tp::teleport_panel_state().scroll, 2);
  press(layout().close);
  EXPECT_FALSE(hall().enabled);
}

TEST_F(TeleportPanel, RowNamesStepDownToFitAndTheSelectedOneIsBright) {
  const std::string long_name = "The Very Long Road Beyond The Northern Marshes";
  offer(1, 0, "Inn");
  offer(2, 0, long_name);
  open();
  look();
  const auto* shortest = texts.last("Inn");
  const auto* longest = texts.last(long_name);
  ASSERT_NE(shortest, nullptr);
  ASSERT_NE(longest, nullptr);
  EXPECT_EQ(shortest->size, 14);
  EXPECT_EQ(longest->size, 10) << "sizes 14 down to 11 are all too wide";
  EXPECT_EQ(shortest->x, hall().x + 83);
  EXPECT_EQ(shortest->w, 79);
  // The first entry is selected by default, which is why the short name is the bright one.
  EXPECT_EQ(shortest->colour.r, 234) << "selected";
  EXPECT_EQ(longest->colour.r, 200);
}

TEST_F(TeleportPanel, TheBannerSpacesWholeLettersOfTheShownName) {
  offer(1, 0, "Kō");
  open();
  look();
  // The banner draws its letters one by one. The second letter is the bytes C5 8D in UTF-8, and
  // stepping by byte would draw C5 alone, which is not valid text.
  EXPECT_NE(texts.last("K"), nullptr);
  EXPECT_NE(texts.last("\xC5\x8D"), nullptr) << "a two-byte letter stays whole";
  for (const auto& t : texts.texts()) EXPECT_NE(t.text, "\xC5") << "no letter cut in half";
}

TEST_F(TeleportPanel, TheGoldSumStopsAtTheLargestValue) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // A plain 64-bit sum would wrap round to 4 and make a rich player look poor. The sum must stay
  // at the largest value instead.
  gold(kMax - 5, 1);
  gold(10, 2);
  EXPECT_EQ(tp::teleport_player_gold(game), kMax);
  EXPECT_EQ(tp::teleport_gold_text(1500), "1500 Gold");
}

TEST(TeleportTravel, TheMessageCarriesTheTileAndTheIdZeroExtended) {
  // A negative tile and the largest id test the widths: -3 must survive as 16 bits, and 0xFFFF
  // must become 0x0000FFFF in the 32-bit field, not a sign-extended 0xFFFFFFFF.
  const auto m = tp::make_teleport_travel(-3, 77, 0xFFFF);
  const Bytes b(m.begin(), m.end());
  ASSERT_EQ(b.size(), 69u);
  EXPECT_EQ(u32_at(b, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(b, 4), 2741);
  EXPECT_EQ(static_cast<std::int16_t>(u16_at(b, 6)), -3);
  EXPECT_EQ(u16_at(b, 8), 77);
  EXPECT_EQ(b[10], 0);
  EXPECT_EQ(u32_at(b, 11), 0xFFFFu);
  for (std::size_t i = 15; i < 69; ++i) EXPECT_EQ(b[i], 0) << i;
}

}  // namespace
