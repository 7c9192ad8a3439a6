// The bounty board in the running game screen: board answers through the
// dispatcher, the form typed into and tapped as a player does, the bounty
// commands read back at the scripted server.
#include "client/windows/bounties/dialog_box_bounties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// One bounty as the server would list it. The defaults describe a target anyone may pick: level
// 120 is above the board's minimum of 100, and a stake of 0 means that the player has no part in
// it.
struct Row {
  std::string name = {};
  int town = 1;
  int online = 1;
  int level = 120;
  int hunters = 2;
  int own_stake = 0;
  std::uint64_t pool = 500000;
};

// The contents of one board answer. Tests name only the fields they care about; the defaults leave
// five free slots, a fee of 10 percent and a minimum of 100000 gold.
struct Board {
  std::vector<Row> rows = {};
  int count = -1;  // the rows' number unless set
  int own_active = 0;
  int max_active = 5;
  int fee = 10;
  std::uint32_t min_gold = 100000;
  std::uint32_t min_level = 100;
  // Makes the message long enough for the block that follows the thirty record slots; its bytes
  // stay zero unless a test sets them.
  bool figures = false;
};

// Writes the lowest `bytes` bytes of a value, least significant first, and is used for widths of
// 2, 4 and 8. For example 3201, 0x0C81, becomes 81 0C. The buffer must already be long enough.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The 3201 notification, laid out by offset.
std::vector<std::uint8_t> board_bytes(const Board& board) {
  // An 18 byte head and 27 bytes a record: thirty records end at 828, the least length used here.
  // A 31st row pushes the end to 855, and the buffer grows with it.
  const std::size_t records_end = 18 + 27 * board.rows.size();
  std::vector<std::uint8_t> b(board.figures ? std::max<std::size_t>(2928, records_end) : std::max<std::size_t>(828, records_end));
  put32(b, 0, 0x0FA314D0, 4);
  put32(b, 4, 3201, 2);
  // The count is a claim of its own and may exceed the rows that are really there, which is how a
  // cut-off answer is made.
  b[6] = static_cast<std::uint8_t>(board.count >= 0 ? board.count : static_cast<int>(board.rows.size()));
  b[7] = static_cast<std::uint8_t>(board.own_active);
  b[8] = static_cast<std::uint8_t>(board.max_active);
  b[9] = static_cast<std::uint8_t>(board.fee);
  put32(b, 10, board.min_gold, 4);
  put32(b, 14, board.min_level, 4);
  for (std::size_t i = 0; i < board.rows.size(); ++i) {
    const Row& r = board.rows[i];
    const std::size_t at = 18 + 27 * i;
    // Up to 11 bytes are copied without a terminator. Shorter names are followed by the zeros the
    // buffer was made with, but one of exactly 11 letters fills the field to its end.
    std::memcpy(b.data() + at, r.name.data(), std::min<std::size_t>(r.name.size(), 11));
    b[at + 11] = static_cast<std::uint8_t>(r.town);
    b[at + 12] = static_cast<std::uint8_t>(r.online);
    put32(b, at + 13, static_cast<std::uint64_t>(r.level), 2);
    put32(b, at + 15, static_cast<std::uint64_t>(r.hunters), 2);
    put32(b, at + 17, static_cast<std::uint64_t>(r.own_stake), 2);
    put32(b, at + 19, r.pool, 8);
  }
  return b;
}

// Plays the bounty window through the running screen: `open` asks for the board, `answer` feeds a
// server message to the dispatcher, the tap helpers turn window offsets into clicks, and `sent`
// returns the commands that an action produced. Helpers fetch the window by its id each time, so
// they hold no pointer to it.
class BountyBoard : public qm::test::NpcWindowFixture {
 protected:
  BountyBoard() {
    // The tap offsets are in unscaled window pixels, so the scale is pinned to 100 percent. The
    // setting is shared by the whole process and is given back in the destructor.
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
  }
  ~BountyBoard() override { ConfigManager::get().display.f5ScalePct = saved_scale_pct_; }
  int saved_scale_pct_ = 0;

  DialogBox_Bounties& board() { return window<DialogBox_Bounties>(DialogBox_Bounties::kId); }
  void dispatch(const std::vector<std::uint8_t>& bytes) {
    game.notify_dispatch(qm::shared::net::kMsgNotify, bytes.data(), bytes.size());
  }
  void answer(const Board& b) { dispatch(board_bytes(b)); }
  // Runs the action with the number of messages expected of it, then keeps only those with this
  // command, so that a board request sent along the way does not count as a placement.
  std::vector<Bytes> sent(std::uint16_t command, std::size_t expected, const std::function<void()>& act) {
    return commands(sent_by(expected, act), command);
  }
  void open() {
    // Opening sends one board request. It is taken up here, so later counts begin without it.
    sent(2757, 1, [&] { dialogs().enable_dialog(DialogBox_Bounties::kId, 0, 0, 0, nullptr); });
  }
  // One frame with the mouse parked away from the window.
  void frame() {
    // Old texts go first, so what is found afterwards was drawn in this frame.
    texts.clear();
    hover(795, 595);
  }
  void tap_in(int dx, int dy) { tap(board().x + dx, board().y + dy); }
  // Tabs are 134 pixels apart, starting at 14; the tap lands 60 pixels inside, so tab 1 is hit at
  // 208,53.
  void tap_tab(int t) { tap_in(14 + 134 * t + 60, 42 + 11); }
  void tap_place() { tap_in(150, 366); }
  // Four buttons, 71 pixels apart: index 2 adds a million and index 3 clears the amount.
  void tap_quick(int i) { tap_in(14 + 71 * i + 30, 186); }
  void tap_cancel() { tap_in(400, 359); }
  // The form with this target and amount typed into its boxes.
  void fill_form(const std::string& name, const std::string& amount) {
    // The two boxes share one text input, so each has to be tapped before its text is typed. The
    // name is committed when the amount box is tapped; the amount is still live in the input when
    // this returns.
    tap_tab(1);
    tap_in(100, 98);
    // Typing adds to what the box already holds, so text left from an earlier case is removed
    // first.
    text_input_manager::instance().set_text("");
    type(name);
    tap_in(100, 152);
    text_input_manager::instance().set_text("");
    type(amount);
  }
  // Draws a fresh frame and returns the last text that matches, or null. The record belongs to
  // that frame, so read it before drawing another.
  const qm::test::RecordedText* drawn(const std::string& text) {
    frame();
    return texts.last(text);
  }
};

// Enter moves from the name to the amount whatever the name is. The check comes with Enter on the
// amount: two letters are too few, so the focus goes back to the name, which is kept for
// correction.
TEST_F(BountyBoard, ATwoCharacterNameAndEnterTwiceReturnToTheNameWithoutSending) {
  open();
  tap_tab(1);
  ASSERT_EQ(board().active_input, DialogBox_Bounties::kNameInput);
  type("ab");
  const auto placed = sent(2758, 0, [&] {
    enter();
    EXPECT_EQ(board().active_input, DialogBox_Bounties::kAmountInput);
    EXPECT_TRUE(text_input_manager::instance().is_bound_to(board().amount_text));
    // A frame between the two key presses lets the window settle on the new input before the next
    // Enter arrives.
    frame();
    enter();
    frame();
  });
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(board().active_input, DialogBox_Bounties::kNameInput);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(board().target_name));
  EXPECT_EQ(board().target_name, "ab");
}

// The first click arms the button for 4000 ms and the second one sends. The limit is inclusive:
// 4000 ms later still confirms, while at 4001 the click counts as a first one and arms the button
// anew.
TEST_F(BountyBoard, PlacingNeedsASecondClickWithinTheConfirmTime) {
  const struct {
    std::int64_t wait;
    std::size_t sends;
  } cases[] = {{4000, 1}, {4001, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    open();
    fill_form("Grimbold", "250000");
    const auto placed = sent(2758, c.sends, [&] {
      tap_place();
      EXPECT_NE(drawn("Click again to confirm"), nullptr);
      now += c.wait;
      tap_place();
    });
    ASSERT_EQ(placed.size(), c.sends);
    if (c.sends == 0) {
      EXPECT_EQ(board().place_confirm_deadline, now + 4000) << "armed again";
    } else {
      EXPECT_EQ(board().placement_pending, 1);
      EXPECT_EQ(board().place_confirm_deadline, 0);
    }
    dialogs().disable_dialog(DialogBox_Bounties::kId);
    // Twenty seconds is past the ten that a placement waits for its answer, so the next case does
    // not start inside that wait.
    now += 20000;
  }
}

TEST_F(BountyBoard, ThePlaceAndCancelMessagesCarryTheNameInAFixedField) {
  open();
  // A stake of its own in the only listed bounty gives the player something to cancel.
  answer({.rows = {{.name = "Brakka", .own_stake = 3}}});
  fill_form("Grimbold", "250000");
  const auto placed = sent(2758, 1, [&] {
    // The first tap arms and the second sends, so two taps make one message. Cancelling works the
    // same way.
    tap_place();
    tap_place();
  });
  ASSERT_EQ(placed.size(), 1u);
  tap_tab(0);
  frame();
  ASSERT_EQ(board().selected_name, "Brakka");
  const auto cancelled = sent(2759, 1, [&] {
    tap_cancel();
    tap_cancel();
  });
  ASSERT_EQ(cancelled.size(), 1u);

  // Both commands share one layout of 69 bytes: the amount at 11, eight zero bytes from 15, and
  // the name in a 46 byte field from 23. Cancelling sends an amount of 0.
  const struct {
    const Bytes& bytes;
    std::uint16_t command;
    std::uint32_t amount;
    std::string name;
  } cases[] = {{placed[0], 2758, 250000, "Grimbold"}, {cancelled[0], 2759, 0, "Brakka"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Bytes& m = c.bytes;
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
    EXPECT_EQ(u16_at(m, 4), c.command);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(u32_at(m, 11), c.amount);
    for (std::size_t i = 15; i < 23; ++i) EXPECT_EQ(m[i], 0) << i;
    // Reads up to the first zero byte; the loop below then proves that everything after the name
    // is zero as well.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), c.name);
    for (std::size_t i = 23 + c.name.size(); i < 69; ++i) EXPECT_EQ(m[i], 0) << "padding and no time stamp at " << i;
  }
}

TEST_F(BountyBoard, ClearShowsTheMinimumAsAGreyPlaceholder) {
  open();
  // A minimum other than the default shows that the placeholder comes from the answer and not from
  // a constant.
  answer({.min_gold = 250000});
  tap_tab(1);
  tap_quick(2);
  EXPECT_EQ(board().amount_text, "1000000");
  tap_quick(3);
  // The amount itself stays empty: the grey minimum is only drawn and is never taken as typed
  // input.
  EXPECT_TRUE(board().amount_text.empty());
  const auto* placeholder = drawn("250,000");
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->x, board().x + 22);
  EXPECT_EQ(placeholder->y, board().y + 145);
  EXPECT_EQ(placeholder->colour.r, 0xA9);
  EXPECT_EQ(placeholder->colour.g, 0x9F);
  EXPECT_EQ(placeholder->colour.b, 0x8E);
}

// The third tab lists only bounties in which the player has a stake. A selection made elsewhere
// that is not among them gives way to the first that is, Bryn rather than Corwen, or to none at
// all.
TEST_F(BountyBoard, TheMineTabReplacesSomeoneElsesSelection) {
  const struct {
    std::vector<Row> rows;
    std::string expected;
  } cases[] = {
      {{{.name = "Alder"}, {.name = "Bryn", .own_stake = 1}, {.name = "Corwen", .own_stake = 1}}, "Bryn"},
      {{{.name = "Alder"}, {.name = "Bryn"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    open();
    answer({.rows = c.rows});
    // The list starts 92 pixels down, so this hits the first row, a bounty without an own stake.
    tap_in(100, 92 + 10);
    ASSERT_EQ(board().selected_name, "Alder");
    tap_tab(2);
    frame();
    EXPECT_EQ(board().selected_name, c.expected);
    if (c.expected.empty()) {
      EXPECT_NE(texts.last("No active bounties."), nullptr);
      EXPECT_NE(texts.last("Select a target"), nullptr);
    }
    dialogs().disable_dialog(DialogBox_Bounties::kId);
  }
}

// Waiting and empty are two states: the loading text stands until the first answer, and an answer
// without rows then replaces it with its own message.
TEST_F(BountyBoard, AnswersKeepThirtyRecordsAndAnEmptyOneSaysSo) {
  open();
  EXPECT_NE(drawn("Loading..."), nullptr);
  Board many;
  // One row more than the window keeps. Both the count byte and the message length allow for 31,
  // so only the window's own limit can stop it at 30.
  for (int i = 0; i < 31; ++i) many.rows.push_back({.name = "Hunter" + std::to_string(i)});
  answer(many);
  EXPECT_EQ(board().record_count, 30);
  EXPECT_NE(drawn("Bounties (30)"), nullptr);
  answer({});
  EXPECT_EQ(board().record_count, 0);
  EXPECT_NE(drawn("No active bounties."), nullptr);
}

TEST_F(BountyBoard, NamesAreCutAtTenCharactersAndShortAnswersToWholeRecords) {
  open();
  // Eleven letters leave no terminator in the field, so the window has to cut the name to ten and
  // end it itself.
  auto bytes = board_bytes({.rows = {{.name = "Abcdefghijk"}, {.name = "Second"}, {.name = "Third"}}, .count = 5});
  // The message claims five records, but its 82 bytes hold two whole ones and 10 bytes of a third.
  // The count must follow the bytes, or the rest would be read past the end.
  bytes.resize(18 + 27 * 2 + 10);
  dispatch(bytes);
  EXPECT_EQ(board().record_count, 2);
  EXPECT_STREQ(board().records[0].name, "Abcdefghij");
  EXPECT_STREQ(board().records[1].name, "Second");
  EXPECT_EQ(board().loaded, 1);
  EXPECT_EQ(board().figures_present, 0);
}

// The extra block is taken whole or not at all. One byte short of 2928 leaves it out while the
// records are still read, and a longer message is accepted.
TEST_F(BountyBoard, FiguresComeOnlyWithAFullLengthAnswer) {
  const struct {
    std::size_t length;
    std::uint8_t figures_present;
    std::uint8_t kind;
  } cases[] = {{2927, 0, 0}, {2928, 1, 4}, {3000, 1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    open();
    auto bytes = board_bytes({.rows = {{.name = "Brakka"}}, .figures = true});
    // The first byte after thirty record slots, 18 + 27 * 30, holds the first figure's kind.
    bytes[828] = 4;
    bytes.resize(c.length);
    dispatch(bytes);
    EXPECT_EQ(board().record_count, 1);
    EXPECT_EQ(board().figures_present, c.figures_present);
    EXPECT_EQ(board().figures[0].kind, c.kind);
    dialogs().disable_dialog(DialogBox_Bounties::kId);
    // Cleared by hand so that the next case has to read the kind from its own message instead of
    // finding the last one.
    board().figures[0].kind = 0;
  }
}

TEST_F(BountyBoard, TheBoardIsAskedForOnOpeningAndEverySecond) {
  const auto first = sent(2757, 1, [&] { dialogs().enable_dialog(DialogBox_Bounties::kId, 0, 0, 0, nullptr); });
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].size(), 27u);
  // The advances add up: nothing at 999 ms, a request at 1000 and another at 2000, and none at
  // 2500. Requests are made by a drawn frame, so each step draws one.
  const struct {
    std::int64_t advance;
    std::size_t asks;
  } steps[] = {{999, 0}, {1, 1}, {1000, 1}, {500, 0}};
  for (const auto& s : steps) {
    now += s.advance;
    EXPECT_EQ(sent(2757, s.asks, [&] { frame(); }).size(), s.asks) << "at +" << s.advance;
  }
}

TEST(BountyLowerCopy, OnlyAsciiCapitalsChange) {
  // The two leading bytes are a capital E with an acute accent in UTF-8 and must pass through
  // unchanged. The literal is split because B and C are hex digits and would otherwise be read as
  // part of the escape before them.
  EXPECT_EQ(to_lower_copy("\xC3\x89" "BC-x"), "\xC3\x89" "bc-x");
}

// The form holds ten digits; only the message's i32 field stops at its top.
TEST_F(BountyBoard, AmountsKeepTenDigitsAndTheMessageCarriesWhatItsFieldHolds) {
  const struct {
    const char* typed;
    std::int64_t amount;
    const char* shown;
    const char* fee;
    const char* hunter_gets;
    std::uint32_t sent;
  } cases[] = {
      {"2147000000", 2147000000, "2,147,000,000", "214,700,000", "1,932,300,000", 2147000000u},
      {"2147483648", 2147483648, "2,147,483,648", "214,748,364", "1,932,735,284", 2147483647u},
      {"9999999999", 9999999999, "9,999,999,999", "999,999,999", "9,000,000,000", 2147483647u},
  };
  // The fee is a tenth, rounded down, and the hunter gets the rest: 2147483648 gives 214748364 and
  // 1932735284. The two always add up to the amount, even where it no longer fits 32 bits.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    open();
    fill_form("Grimbold", c.typed);
    frame();
    EXPECT_EQ(text_input_manager::instance().get_text(), c.typed) << "while typing";
    // The amount is right before it has been committed, because it is taken from the live input
    // while that box is active.
    EXPECT_EQ(board().current_amount(), c.amount);
    EXPECT_NE(texts.last(c.fee), nullptr) << "the fee";
    EXPECT_NE(texts.last(c.hunter_gets), nullptr) << "what the hunter gets, and the future pool";
    // Tapping the other box ends the typing and writes the text into `amount_text`.
    tap_in(100, 98);
    EXPECT_EQ(board().amount_text, c.typed) << "typed and committed";
    EXPECT_NE(drawn(c.shown), nullptr);
    const auto placed = sent(2758, 1, [&] {
      tap_place();
      tap_place();
    });
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(u32_at(placed[0], 11), c.sent);
    dialogs().disable_dialog(DialogBox_Bounties::kId);
    now += 20000;
  }
}

TEST_F(BountyBoard, QuickAmountsStopAtTenNines) {
  open();
  // Only 499999 short of the limit, so adding a million has to stop at ten nines instead of
  // growing to eleven digits.
  fill_form("Grimbold", "9999500000");
  tap_quick(2);
  EXPECT_EQ(board().current_amount(), 9999999999);
  // With the amount box active the button changes the live input; once the input has ended the
  // same button changes `amount_text` directly.
  EXPECT_EQ(text_input_manager::instance().get_text(), "9999999999");
  board().end_input();
  board().amount_text.clear();
  // Ten thousand millions come to 10000000000, one more than the limit, so the last step is the
  // one that is cut.
  for (int i = 0; i < 10000; ++i) board().add_quick_amount(1000000);
  EXPECT_EQ(board().amount_text, "9999999999");
  tap_quick(2);
  EXPECT_EQ(board().amount_text, "9999999999");
  const auto placed = sent(2758, 1, [&] {
    tap_place();
    tap_place();
  });
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(u32_at(placed[0], 11), 2147483647u);
}

TEST_F(BountyBoard, AMinimumPastTheI32RangeIsKeptWhole) {
  open();
  // Above 2147483647: held as a signed 32 bit number it would turn negative, and 2500000000 would
  // then pass as enough.
  answer({.min_gold = 3000000000u});
  const struct {
    const char* typed;
    bool enough;
  } cases[] = {{"2500000000", false}, {"3000000000", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    fill_form("Grimbold", c.typed);
    frame();
    const auto* check = texts.last("Minimum: 3,000,000,000 gold");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(board().can_place(), c.enough);
  }
}

// A sent placement stays pending until an answer shows it or ten seconds have gone. Success moves
// to the first tab, selects the target and empties the name box; after a timeout the form stays as
// it was and the late answer is not reported as a success.
TEST_F(BountyBoard, APlacementEndsWhenTheBoardShowsItOrAfterTenSeconds) {
  const struct {
    std::int64_t answer_after;
    bool placed;
  } cases[] = {{9000, true}, {10001, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer_after);
    open();
    // One own bounty beforehand, so the later answer with two shows a rise and not just a number.
    answer({.own_active = 1});
    fill_form("Grimbold", "250000");
    sent(2758, 1, [&] {
      tap_place();
      tap_place();
    });
    ASSERT_EQ(board().placement_pending, 1);
    now += c.answer_after;
    // A frame after the wait lets the pending state run out before the answer is read.
    frame();
    answer({.rows = {{.name = "Grimbold", .own_stake = 1}}, .own_active = 2});
    EXPECT_EQ(board().placement_pending, 0);
    EXPECT_EQ(drawn("Bounty placed.") != nullptr, c.placed);
    EXPECT_EQ(board().tab, c.placed ? 0 : 1);
    if (c.placed) {
      EXPECT_EQ(board().selected_name, "Grimbold");
      EXPECT_TRUE(board().target_name.empty());
    }
    dialogs().disable_dialog(DialogBox_Bounties::kId);
    now += 20000;
  }
}

// The message depends on the server's list, not on the click. An answer that still shows the stake
// keeps the window waiting; one without it ends the wait with the message, provided that it comes
// within ten seconds.
TEST_F(BountyBoard, ACancelIsToldOnlyWhenTheBoardDropsTheStake) {
  const struct {
    std::int64_t answer_after;
    bool told;
  } cases[] = {{3000, true}, {10001, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer_after);
    open();
    answer({.rows = {{.name = "Brakka", .own_stake = 3}}, .own_active = 1});
    frame();
    sent(2759, 1, [&] {
      tap_cancel();
      tap_cancel();
    });
    EXPECT_EQ(drawn("Bounty cancelled."), nullptr) << "not before the server answers";
    answer({.rows = {{.name = "Brakka", .own_stake = 3}}, .own_active = 1});
    EXPECT_EQ(drawn("Bounty cancelled."), nullptr) << "the stake is still shown";
    now += c.answer_after;
    frame();
    // The bounty itself is still listed, as others may have a stake in it; only the player's own
    // part has gone to 0.
    answer({.rows = {{.name = "Brakka", .own_stake = 0}}});
    EXPECT_EQ(drawn("Bounty cancelled.") != nullptr, c.told);
    dialogs().disable_dialog(DialogBox_Bounties::kId);
    now += 20000;
  }
}

TEST_F(BountyBoard, ThePlaceButtonAndEnterActOnlyWhileEnabled) {
  const struct {
    const char* why;
    Board limits;
    std::string name;
    std::string amount;
  } cases[] = {
      {"no free slot", {.own_active = 5, .max_active = 5}, "Grimbold", "250000"},
      {"below the minimum", {}, "Grimbold", "50000"},
      {"target below the level", {.rows = {{.name = "Grimbold", .level = 40}}}, "grimbold", "250000"},
  };
  // Each case breaks one condition and leaves the others met. The last one is typed in lower case
  // and still finds the listed level 40, so names are matched without regard to case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    open();
    answer(c.limits);
    fill_form(c.name, c.amount);
    // Both ways of sending are tried twice, since a single click or Enter would at most arm the
    // button.
    const auto placed = sent(2758, 0, [&] {
      tap_place();
      tap_place();
      enter();
      enter();
    });
    EXPECT_TRUE(placed.empty());
    // A disabled button is not even armed; otherwise a click made now could confirm as soon as the
    // form became valid.
    EXPECT_EQ(board().place_confirm_deadline, 0);
    dialogs().disable_dialog(DialogBox_Bounties::kId);
  }
}

TEST_F(BountyBoard, TheWantedListsNameOpensTheFormAtTheAmount) {
  open();
  // Fills in the name and goes straight to the amount, so only the sum has to be typed. The first
  // Enter then arms and the second sends.
  board().prefill_target("Brakka");
  EXPECT_EQ(board().tab, 1);
  EXPECT_EQ(board().active_input, DialogBox_Bounties::kAmountInput);
  type("300000");
  const auto placed = sent(2758, 1, [&] {
    enter();
    enter();
  });
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(u32_at(placed[0], 11), 300000u);
}

TEST_F(BountyBoard, RecordsWithoutFiguresShowASilhouette) {
  open();
  answer({.rows = {{.name = "Brakka"}}});
  frame();
  // Corner of the picture area in the first row. The head comes out at 36,98 and the shoulders at
  // 28,111 from the window's corner.
  const int px = board().x + 22;
  const int py = board().y + 112 - 18;
  struct Part {
    int x, y, w, h, radius;
  };
  const Part parts[] = {{px + 14, py + 4, 9, 11, 4}, {px + 6, py + 17, 25, 13, 6}};
  for (const Part& part : parts) {
    SCOPED_TRACE(part.y);
    bool found = false;
    // The frame holds many other shapes, so each part is searched for by its full geometry and
    // colour, not by its place in the drawing order.
    for (const auto& s : recorded().shapes) {
      found = found || (s.kind == qm::test::RecordingRenderer::ShapeCall::kRoundFill && s.x == part.x &&
                        s.y == part.y && s.width == part.w && s.height == part.h && s.radius == part.radius &&
                        s.color.r == 0x2E && s.color.g == 0x32 && s.color.b == 0x3A && s.color.a == 0xE6);
    }
    EXPECT_TRUE(found);
  }
}

// Twelve rows with a furthest scroll of 4 mean that eight are visible. The third notch down
// therefore changes nothing, and one notch back up gives 2 at once, with no overshoot to undo.
TEST_F(BountyBoard, TheWheelScrollsTwoRowsANotchWithinTheList) {
  open();
  Board many;
  for (int i = 0; i < 12; ++i) many.rows.push_back({.name = "Hunter" + std::to_string(i)});
  answer(many);
  const int mx = board().x + 100;
  const int my = board().y + 200;
  const struct {
    int wheel;
    int scroll;
  } steps[] = {{-120, 2}, {-120, 4}, {-120, 4}, {120, 2}};
  for (const auto& s : steps) {
    // Each notch belongs to its own input frame, and the mouse has to be over the list when it is
    // handled.
    input()->begin_frame();
    input()->feed_wheel(s.wheel);
    hover(mx, my);
    EXPECT_EQ(board().scroll, s.scroll);
  }
  tap(mx, board().y + 92 + 5);
  EXPECT_EQ(board().selected_name, "Hunter2") << "rows count from the scroll";
}

// A data folder with one of the board's icon images, made the working folder
// and the process statics reset before the screen is built: the icons seen
// are kept process-wide, and a reset under a live screen would free the
// player record its windows read.
class BountyIconFolder {
 protected:
  BountyIconFolder() {
    // The members are already built when this body runs, so the temporary folder is the working
    // folder before any path is looked up.
    std::filesystem::create_directories(data.path() / "sprites" / "effects");
    // The content is no real picture: the recording renderer notes the path, so the file only has
    // to exist.
    std::ofstream(data.path() / "sprites" / "effects" / "npci_coins.png", std::ios::binary) << "image";
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::reset_process_statics();
  }
  ~BountyIconFolder() {
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }
  qm::test::TempDir data;
  // Declared after the folder it points to, so it is destroyed first: the process leaves the
  // folder before that is removed.
  qm::test::ScopedWorkingDir here{data.path()};
};

// The board in the game screen built over that folder; the folder goes last.
class BountyBoardIcons : protected BountyIconFolder, public BountyBoard {};

// Only the coins image exists in the folder, so the same frame shows both outcomes: one button
// with its icon and one with its label alone.
TEST_F(BountyBoardIcons, AMissingIconImageIsLeftOutOfItsButton) {
  open();
  frame();
  EXPECT_NE(recorded().calls().find("renderer.draw_image sprites/effects/npci_coins.png"), nullptr);
  EXPECT_EQ(recorded().calls().find("renderer.draw_image sprites/effects/npci_list.png"), nullptr);
  EXPECT_NE(texts.last("Bounties (0)"), nullptr) << "the label stays";
}

}  // namespace
