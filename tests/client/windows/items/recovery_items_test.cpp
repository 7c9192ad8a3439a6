// The recovery items window: its entries read from the server's bytes, and
// the window in the running game screen fed through the game's dispatcher,
// clicked by the player's hand and timed by the test's clock.
#include "client/windows/items/dialog_box_recovery_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "client/windows/items/recovery_entry.h"
#include "client/windows/items/recovery_entry_tooltip.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr std::uint16_t kList = 3075;
constexpr std::uint16_t kStatus = 3076;
constexpr int kHelm = 30;

// A list message of `count` entries (entry k: id 100 + k, price 10 × k, the
// helm), `declared` written as the count, cut to `length` when given.
MessageBuilder list_message(int count, int declared, std::size_t length = 0) {
  MessageBuilder m(qm::test::kNotifyId, kList);
  m.i16(6, static_cast<std::int16_t>(declared));
  for (int k = 0; k < count; ++k) {
    // Entry k starts at 10 + 43 * k, so entry 2 starts at byte 96.
    const std::size_t at = 10 + 43 * static_cast<std::size_t>(k);
    m.i32(at, 100 + k).i32(at + 4, 10 * k).i16(at + 8, kHelm).u8(at + 42, 0);
  }
  // Zero stands for the natural size, 139 bytes for three entries. A length of 138 drops the last
  // byte of the third one, while the declared count stays as it was.
  m.length(length != 0 ? length : 10 + 43 * static_cast<std::size_t>(count));
  return m;
}

// Neighbouring fields get different values, so a wrong offset shows up as a wrong number. The
// negative ones check that the sign survives, and 0xBEEF fills the two bytes between the count and
// the first entry, which must not disturb the result.
TEST(RecoveryEntries, EachFieldIsReadAtItsOffset) {
  MessageBuilder m(qm::test::kNotifyId, kList);
  m.i16(6, 1).u16(8, 0xBEEF);
  const std::size_t e = 10;
  m.i32(e, -7).i32(e + 4, 1234567).i16(e + 8, 412).i16(e + 10, 3);
  // These fields lie two bytes apart but are one byte wide. With 0xEE at offset 13, a 16-bit read
  // of primary_type would give 0xEE06 instead of 6.
  m.u8(e + 12, 6).u8(e + 13, 0xEE).u8(e + 14, 5).u8(e + 16, 9).u8(e + 18, 4).u8(e + 20, 7);
  m.i16(e + 22, -1).i16(e + 24, 8).i16(e + 26, -9).i16(e + 28, 11).u8(e + 30, 42).u8(e + 31, 0xEE);
  // The three gem ids lie at 32, 34 and 36 and their levels at 38 to 40. The empty middle gem must
  // keep its place, so that the third level still belongs to the third id.
  m.i16(e + 32, 2000).i16(e + 34, 0).i16(e + 36, 2005).u8(e + 38, 3).u8(e + 39, 0).u8(e + 40, 9);
  m.u8(e + 41, 1).u8(e + 42, 0xEE);
  const auto entries = recovery::read_entries(m.data(), m.size());
  ASSERT_EQ(entries.size(), 1u);
  const RecoveryEntry& r = entries[0];
  EXPECT_EQ(r.entry_id, -7);
  EXPECT_EQ(r.price, 1234567);
  EXPECT_EQ(r.item_id, 412);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.primary_type, 6) << "the second byte of a field is not read";
  EXPECT_EQ(r.primary_value, 5);
  EXPECT_EQ(r.secondary_type, 9);
  EXPECT_EQ(r.secondary_value, 4);
  EXPECT_EQ(r.upgrade_level, 7);
  EXPECT_EQ(r.durability, -1);
  EXPECT_EQ(r.special_a, 8);
  EXPECT_EQ(r.special_b, -9);
  EXPECT_EQ(r.damage_vs_bonus, 11);
  EXPECT_EQ(r.colour, 42);
  EXPECT_EQ(r.gem_ids, (std::array<std::int16_t, 3>{2000, 0, 2005}));
  EXPECT_EQ(r.gem_levels, (std::array<std::uint8_t, 3>{3, 0, 9}));
  EXPECT_EQ(r.epic, 1);
}

// The number read is the smallest of the declared count, the entries that fit whole and fifty. A
// message of 138 bytes has 128 after the header, which holds two entries of 43 and a rest that is
// dropped. Lengths 9 and 6 end inside the header, the latter just before the count.
TEST(RecoveryEntries, OnlyEntriesReceivedWholeAndAtMostFifty) {
  const struct {
    const char* what;
    int whole;
    int declared;
    std::size_t length;
    std::size_t read;
  } cases[] = {
      {"as declared", 3, 3, 0, 3},
      {"a count beyond the message", 2, 40, 0, 2},
      {"the last entry cut short", 3, 3, 10 + 43 * 3 - 1, 2},
      {"more than fifty", 60, 60, 0, 50},
      {"a negative count", 3, -1, 0, 0},
      {"no room for entries", 0, 5, 9, 0},
      {"not even a count", 0, 5, 6, 0},
  };
  for (const auto& c : cases) {
    const MessageBuilder m = list_message(c.whole, c.declared, c.length);
    EXPECT_EQ(recovery::read_entries(m.data(), m.size()).size(), c.read) << c.what;
  }
  // A null pointer gives an empty list even when the size claims 500 bytes.
  EXPECT_TRUE(recovery::read_entries(nullptr, 500).empty());
}

TEST(RecoveryEntries, TheStatusEndsAtItsNulOrTheMessage) {
  const struct {
    const char* what;
    // The explicit size of 20 in the first case keeps the NUL and the junk behind it; built from
    // the literal alone, the string would stop after 15 characters.
    std::string tail;
    std::string status;
  } cases[] = {
      {"terminated", std::string("Item recovered.\0junk", 20), "Item recovered."},
      {"without its NUL", "Not enough gold", "Not enough gold"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    MessageBuilder m(qm::test::kNotifyId, kStatus);
    m.length(12);
    // Written byte by byte so that no terminator is added: in the second case the end of the
    // message is what ends the text.
    for (std::size_t i = 0; i < c.tail.size(); ++i) m.u8(12 + i, static_cast<std::uint8_t>(c.tail[i]));
    EXPECT_EQ(recovery::read_status(m.data(), m.size()), c.status) << c.what;
  }
  // Nothing is written at offset 12 here, so there is no text to read and the status is empty.
  const MessageBuilder short_one(qm::test::kNotifyId, kStatus);
  EXPECT_EQ(recovery::read_status(short_one.data(), short_one.size()), "");
}

// Drives the window by clicks and wheel turns given relative to its own corner, so the tests hold
// wherever it stands on the screen.
class RecoveryWindow : public qm::test::NpcWindowFixture {
 protected:
  RecoveryWindow() {
    CItem& helm = define_item(kHelm, "Iron Helm");
    // The tooltip test depends on these values: a weight of 1500 is shown as 1.5 stones, the
    // effect value 12 as +12%, and the maximum 300 stands in for a durability of 0.
    helm.equip_position = 1;
    helm.category = 2;
    helm.max_durability = 300;
    helm.weight = 1500;
    helm.effect_value[0] = 12;
  }
  DialogBox_RecoveryItems& recovery() { return window<DialogBox_RecoveryItems>(DialogBox_RecoveryItems::kId); }
  void notify(const MessageBuilder& m) { game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  void status(const std::string& text) {
    MessageBuilder m(qm::test::kNotifyId, kStatus);
    // The extra byte makes room for the terminating NUL.
    m.text(12, text, text.size() + 1);
    notify(m);
  }
  // Opening sends a request for the list. It is collected here, so that a later sent_by in the
  // same test sees just what its own action sends.
  void open(int kind = 24) { sent_by(1, [&] { dialogs().enable_dialog(DialogBox_RecoveryItems::kId, kind, 0, 0, nullptr); }); }
  void at(int dx, int dy) { tap(recovery().x + dx, recovery().y + dy); }
  // Rows are 30 high and start 74 below the window's top; the 15 aims at the middle. The row is a
  // place on the screen, not an entry index: with the list scrolled by 2, row 5 is entry 7.
  void tap_row(int row) { at(100, 74 + 30 * row + 15); }
  void tap_clear() { at(190 + 65, 346 + 12); }
  // One notch is 120, and a negative delta moves down the list. The pointer is put over the list
  // first, and the scroll is checked after draw_all has let the window handle the input.
  void wheel(int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(recovery().x + 100, recovery().y + 100);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
};

TEST_F(RecoveryWindow, OpeningAsksForTheListOfThatNpc) {
  // The kind travels as a signed byte widened to 32 bits: 24 stays 24, but 200 is 0xC8, which is
  // -56 as a signed byte and arrives as 0xFFFFFFC8.
  const struct {
    int kind;
    std::uint32_t value1;
  } cases[] = {{24, 24}, {15, 15}, {200, 0xFFFFFFC8u}};
  for (const auto& c : cases) {
    // Closed before each case, so that every pass is a fresh opening.
    dialogs().disable_dialog(DialogBox_RecoveryItems::kId);
    const auto sent = sent_by(1, [&] { dialogs().enable_dialog(DialogBox_RecoveryItems::kId, c.kind, 0, 0, nullptr); });
    const auto asks = commands(sent, 2953);
    ASSERT_EQ(asks.size(), 1u) << c.kind;
    ASSERT_EQ(asks[0].size(), 27u);
    EXPECT_EQ(u16_at(asks[0], 6), 120);
    EXPECT_EQ(u16_at(asks[0], 8), 130);
    EXPECT_EQ(u32_at(asks[0], 11), c.value1) << "the kind's low byte, sign-extended";
  }
  // The framework's reopening under a dropped item keeps the list.
  notify(list_message(3, 3));
  EXPECT_TRUE(sent_by(0, [&] { dialogs().enable_dialog(DialogBox_RecoveryItems::kId, 0, 0, 0, nullptr); }).empty());
  EXPECT_EQ(recovery().entries.size(), 3u);
}

// Whether the window is open or not, the list reaches it, as far as the
// message carries it; a shortfall is logged.
TEST_F(RecoveryWindow, TheListReachesTheWindowAsFarAsItGoes) {
  // Capturing starts before the first list, so the count of zero shows that a complete list logs
  // nothing.
  qm::test::LogCapture log;
  notify(list_message(3, 3));
  EXPECT_EQ(recovery().entries.size(), 3u) << "a closed window takes the list too";
  EXPECT_EQ(log.count_in("client.log", "[notify] lista de recuperación"), 0u);
  notify(list_message(2, 40));
  EXPECT_EQ(recovery().entries.size(), 2u);
  EXPECT_EQ(log.count_in("client.log", "[notify] lista de recuperación"), 1u);
  status("Not enough gold.");
  EXPECT_EQ(recovery().status, "Not enough gold.");
}

// Nine rows of 30 fill a track of 270. With ten entries the thumb covers nine tenths of it, 243,
// and at the end of the scroll it sits 27 down. The turn of -240 asks for two rows but stops at
// the largest scroll, 1.
TEST_F(RecoveryWindow, NineEntriesFitTenScrollByOne) {
  open();
  notify(list_message(9, 9));
  EXPECT_EQ(recovery().largest_scroll(), 0);
  wheel(-120);
  EXPECT_EQ(recovery().scroll, 0);
  notify(list_message(10, 10));
  EXPECT_EQ(recovery().largest_scroll(), 1);
  EXPECT_EQ(recovery().thumb_height(), 243);
  wheel(-240);
  EXPECT_EQ(recovery().scroll, 1);
  EXPECT_EQ(recovery().thumb_offset(), 270 - 243);
}

TEST_F(RecoveryWindow, AShrinkingListResetsTheScrollAndTheSelection) {
  open();
  notify(list_message(20, 20));
  wheel(-240);
  ASSERT_EQ(recovery().scroll, 2);
  // Two notches have scrolled by 2, so row 5 selects entry 7. The list of five that follows has no
  // such entry and nothing to scroll, so neither value may survive.
  tap_row(5);
  ASSERT_EQ(recovery().selected, 7);
  notify(list_message(5, 5));
  EXPECT_EQ(recovery().scroll, 0);
  EXPECT_EQ(recovery().selected, -1);
}

TEST_F(RecoveryWindow, ClearFiresOnlyOnASecondClickWithinThreeSeconds) {
  open(15);
  notify(list_message(4, 4));
  // A row is selected first so that the selection has something to lose when the clear goes out.
  tap_row(1);
  EXPECT_TRUE(sent_by(0, [&] { tap_clear(); }).empty());
  // The label is looked up among the drawn texts, so the window must be drawn again after the
  // click.
  hover(0, 0);
  EXPECT_NE(texts.last("CONFIRM CLEAR?"), nullptr);
  // The late click sends nothing but starts a new three seconds, which is why the click 1000 later
  // counts as the second one.
  now += 3500;
  EXPECT_TRUE(sent_by(0, [&] { tap_clear(); }).empty()) << "too late: armed again";
  now += 1000;
  const auto sent = sent_by(1, [&] { tap_clear(); });
  const auto clears = commands(sent, 2955);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(u32_at(clears[0], 11), 15u);
  EXPECT_EQ(recovery().selected, -1);
  EXPECT_EQ(recovery().clear_armed_at, 0u);
  // A click on the list disarms it.
  tap_clear();
  // The clock stands still between these clicks, so the row click, not the time limit, is what
  // disarms the button.
  tap_row(0);
  EXPECT_TRUE(sent_by(0, [&] { tap_clear(); }).empty());
}

TEST_F(RecoveryWindow, RecoverBuysBackTheSelectedEntry) {
  open();
  notify(list_message(3, 3));
  EXPECT_TRUE(sent_by(0, [&] { at(40 + 65, 346 + 12); }).empty()) << "nothing selected";
  tap_row(2);
  const auto sent = sent_by(1, [&] { at(40 + 65, 346 + 12); });
  const auto recovers = commands(sent, 2954);
  ASSERT_EQ(recovers.size(), 1u);
  // The command carries the entry's own id, 100 + 2, rather than its row.
  EXPECT_EQ(u32_at(recovers[0], 11), 102u);
  EXPECT_EQ(recovery().selected, 2) << "the list waits for the server's next one";
}

TEST_F(RecoveryWindow, RowsShowTheGroupedPriceAndCutLongNames) {
  define_item(31, std::string(60, 'W')).equip_position = 1;
  open();
  MessageBuilder m = list_message(2, 2);
  // Overwrites the price of entry 0 at 10 + 4 and the item id of entry 1 at 10 + 43 + 8 = 61.
  m.i32(10 + 4, 1234567).i16(10 + 43 + 8, 31);
  notify(m);
  // Emptied so that the lookup below finds what the next draw writes, not an earlier price.
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("1,234,567"), nullptr);
  const std::string cut = recovery().shown_name(recovery().entries[1]);
  ASSERT_GE(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  // The dots count towards the width: the whole shortened name must fit in 213.
  EXPECT_LE(static_cast<int>(cut.size()) * texts.truetype_char_width, 213);
  EXPECT_EQ(recovery().shown_name(recovery().entries[0]), "Iron Helm");
}

TEST_F(RecoveryWindow, TheStatusShowsFiveSecondsGreenOnlyForARecovery) {
  open();
  const struct {
    const char* text;
    qm::shared::render::RgbaColor colour;
  } cases[] = {
      {"Item recovered.", {0x3A, 0xDA, 0x58, 0xFF}},
      {"Recovered all.", {0x3A, 0xDA, 0x58, 0xFF}},
      {"Not enough gold.", {0xDC, 0x32, 0x32, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    status(c.text);
    // The status is still drawn 4999 after its arrival and gone at 5000. The clock moves on
    // between cases, so each message must start its own five seconds.
    now += 4999;
    texts.clear();
    hover(0, 0);
    const auto* shown = texts.last(c.text);
    ASSERT_NE(shown, nullptr);
    const auto packed = [](const qm::shared::render::RgbaColor& k) {
      return std::array<int, 4>{k.r, k.g, k.b, k.a};
    };
    EXPECT_EQ(packed(shown->colour), packed(c.colour));
    now += 1;
    texts.clear();
    hover(0, 0);
    EXPECT_EQ(texts.last(c.text), nullptr);
  }
}

TEST_F(RecoveryWindow, TheHoveredEntryShowsItsTooltip) {
  open();
  MessageBuilder m = list_message(1, 1);
  // Offset 14 is the price of entry 0, and 10 + 22 its durability, set to 0 to call up the
  // maximum.
  m.i32(14, 900).i16(10 + 22, 0);
  notify(m);
  hover(recovery().x + 100, recovery().y + 74 + 15);
  EXPECT_EQ(recovery().hovered, 0);

  const ItemTooltip tip = build_recovery_tooltip(game, recovery().entries[0]);
  std::vector<std::string> lines;
  for (const TooltipLine& line : tip.lines) lines.push_back(line.text());
  const auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_EQ(lines.front(), "Iron Helm");
  EXPECT_TRUE(has("Armor - Head"));
  EXPECT_TRUE(has("Defense Ratio: +12%"));
  EXPECT_TRUE(has("Weight: 1.5 stones"));
  EXPECT_TRUE(has("Durability: 300/300")) << "a durability of 0 shows the maximum";
  EXPECT_TRUE(has("Buyback: 900 Gold"));
  RecoveryEntry unknown;
  // No item is defined under 999, and without a definition the tooltip stays empty.
  unknown.item_id = 999;
  EXPECT_TRUE(build_recovery_tooltip(game, unknown).empty());
}

}  // namespace
