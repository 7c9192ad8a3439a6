// The item stats a game master gives created items: the kinds per category
// and their limits from the server over the attribute table over the built-in
// values, typed and listed levels, "Max", the summary, "Copy to all" and the
// encoding into the creation message's words and colour text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using tester_menu::stat_editor_state;
using tester_menu::stat_option;
using tester_menu::stat_option_lists;
using tester_menu::stats;

// The ids go out in little-endian order: the request begins with the bytes 01 00 00 1E, as the
// window test below spells out.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;
// Written as UTF-8 bytes so that the expected text does not depend on the encoding the compiler
// assumes for the source.
constexpr char kEmDash[] = "\xE2\x80\x94";
constexpr char kDot[] = " \xC2\xB7 ";

// One slot of the limits reply. Primary kinds use their own number as slot and secondary kinds use
// 32 plus their number, so CrushDamage (25) is slot 57. The order here is max, min, step, whereas
// a stat_option lists step, min, max.
struct SlotLimit {
  int slot;
  std::uint16_t max;
  std::uint16_t min;
  std::uint8_t step;
};

// Builds the reply from three arrays of 58 entries: 16-bit maxima from byte 10, 16-bit minima from
// 126 and 8-bit steps from 242, which ends exactly at 300. Slot 8, for example, has its max at 26,
// its min at 142 and its step at 250. Slots that are not listed stay 0, which the reader takes as
// "no limit given".
MessageBuilder limits_reply(const std::vector<SlotLimit>& limits, std::uint8_t status = 0,
                            std::size_t length = 300) {
  MessageBuilder m(kReplyId, 28);
  m.u8(6, status);
  for (const SlotLimit& l : limits) {
    m.u16(10 + 2 * l.slot, l.max).u16(126 + 2 * l.slot, l.min).u8(242 + l.slot, l.step);
  }
  // Set after the fields, so that a test can cut the message one byte short or make it longer than
  // its arrays.
  m.length(length);
  return m;
}

// Reads a reply into a fresh state. An empty list still makes a valid reply of zeros, which counts
// as received but overrides nothing.
stat_editor_state received(const std::vector<SlotLimit>& limits) {
  stat_editor_state state;
  const MessageBuilder m = limits_reply(limits);
  EXPECT_TRUE(tester_menu::read_stat_limits(m.data(), m.size(), state));
  return state;
}

// Finds a kind or fails the test without ending it. The static empty option gives the caller
// something valid to read after a miss; otherwise the result points into the list passed in, so it
// must not be used once that list is gone.
const stat_option& option(const std::vector<stat_option>& list, int kind) {
  const stat_option* o = tester_menu::find_stat_option(list, kind);
  EXPECT_NE(o, nullptr) << kind;
  static const stat_option none{};
  return o != nullptr ? *o : none;
}

std::vector<std::string> names(const std::vector<stat_option>& list) {
  std::vector<std::string> out;
  for (const stat_option& o : list) out.push_back(o.name);
  return out;
}

// With no attribute table and no reply, only the built-in limits are left. Category 0 is weapons,
// 1 armor and 2 wands; the order of the names matters too, because "Max" takes the first kind of a
// list.
TEST(ItemStatOptions, EachCategoryListsItsKindsInOrderWithTheBuiltInLimits) {
  const stat_editor_state none;
  const stat_option_lists weapons = tester_menu::stat_options_for(0, nullptr, none);
  EXPECT_EQ(names(weapons.primary),
            (std::vector<std::string>{"Critical", "Poisoning", "Righteous", "Agile", "Light",
                                      "Sharp", "Strong", "Ancient", "CrushChance", "Vampiric"}));
  EXPECT_EQ(names(weapons.secondary), (std::vector<std::string>{"HitProb", "ConsecAtk", "ExpBonus",
                                                                "GoldBonus", "CrushDamage"}));
  EXPECT_EQ(names(weapons.slaying),
            (std::vector<std::string>{"SlimeSlay", "DemonSlay", "DragonSlay", "OrcSlay",
                                      "GolemSlay", "PlantSlay", "GiantSlay", "UndeadSlay",
                                      "MysticSlay"}));
  const stat_option_lists armor = tester_menu::stat_options_for(1, nullptr, none);
  EXPECT_EQ(names(armor.primary),
            (std::vector<std::string>{"Strong", "Light", "ManaConvert", "CritChance"}));
  EXPECT_EQ(armor.secondary.size(), 14u);
  EXPECT_EQ(armor.secondary.front().id, 3);
  EXPECT_EQ(armor.secondary.back().name, std::string("UnholyAbsorb"));
  EXPECT_TRUE(armor.slaying.empty());
  const stat_option_lists wands = tester_menu::stat_options_for(2, nullptr, none);
  EXPECT_EQ(wands.primary.size(), 9u);
  EXPECT_EQ(wands.primary.front().name, std::string("Special"));
  EXPECT_EQ(names(wands.secondary),
            (std::vector<std::string>{"HitProb", "ConsecAtk", "ExpBonus", "GoldBonus"}));
  EXPECT_EQ(wands.slaying.size(), 9u);
  // Any category without stats, negative numbers included, must give three empty lists rather than
  // fall back to another category's.
  for (const int other : {3, -1, 4, 99}) {
    const stat_option_lists lists = tester_menu::stat_options_for(other, nullptr, none);
    EXPECT_TRUE(lists.primary.empty() && lists.secondary.empty() && lists.slaying.empty())
        << other;
  }

  struct Case {
    int category;
    char list;  // p, s or k (slaying)
    int kind;
    int step, min, max;
  };
  // Limits are levels, not shown values. The step turns one into the other: a slaying kind with
  // step 100 and max 10 shows values up to 1000. The same kind may differ by list or category, so
  // each row names both.
  for (const Case& c : {Case{0, 'p', 1, 1, 3, 9}, Case{0, 'p', 13, 1, 2, 28},
                        Case{0, 'p', 20, 1, 1, 10}, Case{0, 's', 25, 1, 3, 41},
                        Case{1, 's', 5, 1, 3, 13}, Case{1, 's', 18, 1, 1, 13},
                        Case{2, 'p', 19, 1, 1, 24}, Case{0, 'k', 2, 100, 1, 10},
                        Case{2, 'k', 9, 100, 1, 10}}) {
    const stat_option_lists lists = tester_menu::stat_options_for(c.category, nullptr, none);
    const auto& list = c.list == 'p' ? lists.primary : c.list == 's' ? lists.secondary : lists.slaying;
    const stat_option& o = option(list, c.kind);
    EXPECT_EQ(o.step, c.step) << c.category << c.list << c.kind;
    EXPECT_EQ(o.min, c.min) << c.category << c.list << c.kind;
    EXPECT_EQ(o.max, c.max) << c.category << c.list << c.kind;
  }
}

TEST(ItemStatOptions, TheServersLimitsWinOverTheTableWhichWinsOverTheBuiltIns) {
  AttributeParams table = AttributeParams::built_in();
  // Table entries are step first, then max. The two are judged separately: HitProb below takes its
  // step of 3 from the table, but its max of 0 leaves the built-in 13.
  table.primary[8] = {7, 20};     // Strong: step 7, max 20
  table.primary[1] = {0, 0};      // Critical: nothing received
  table.secondary[2] = {3, 0};    // HitProb: a step, no max
  table.secondary[25] = {2, 50};  // CrushDamage
  struct Case {
    const char* what;
    std::vector<SlotLimit> reply;
    char list;
    int kind;
    int step, min, max;
  };
  // Each row starts from the table above and lays one reply over it. A max of 0 switches off the
  // whole slot, so {8, 0, 4, 2} also loses its min 4 and step 2. With a max above 0, a step or min
  // of 0 keeps the lower layer's value. In the "never passes" row the base min of 3 is lowered to
  // the received max of 2. In the last row 4000 and 300 both stop at 255, the most an 8-bit level
  // field can hold.
  const std::vector<Case> cases = {
      {"table step and max", {}, 'p', 8, 7, 1, 20},
      {"nothing received keeps the fallback", {}, 'p', 1, 1, 3, 9},
      {"table step, fallback max", {}, 's', 2, 3, 1, 13},
      {"reply over the table", {{8, 30, 4, 2}}, 'p', 8, 2, 4, 30},
      {"a max of 0 keeps the table", {{8, 0, 4, 2}}, 'p', 8, 7, 1, 20},
      {"a step of 0 keeps the table's", {{8, 12, 2, 0}}, 'p', 8, 7, 2, 12},
      {"a min of 0 keeps the base", {{1, 12, 0, 5}}, 'p', 1, 5, 3, 12},
      {"the min never passes the max", {{1, 2, 0, 0}}, 'p', 1, 1, 2, 2},
      {"secondary kinds from slot 32", {{32 + 25, 60, 5, 4}}, 's', 25, 4, 5, 60},
      {"a primary slot leaves the secondary", {{2, 60, 5, 4}}, 's', 2, 3, 1, 13},
      {"levels stop at the word's 8 bits", {{8, 4000, 300, 1}}, 'p', 8, 1, 255, 255},
  };
  for (const Case& c : cases) {
    const stat_editor_state limits = received(c.reply);
    const stat_option_lists lists = tester_menu::stat_options_for(0, &table, limits);
    const stat_option& o = option(c.list == 'p' ? lists.primary : lists.secondary, c.kind);
    EXPECT_EQ(o.step, c.step) << c.what;
    EXPECT_EQ(o.min, c.min) << c.what;
    EXPECT_EQ(o.max, c.max) << c.what;
  }
  // Slaying kinds take no table and no limits.
  const stat_option_lists lists =
      tester_menu::stat_options_for(0, &table, received({{1, 5, 1, 1}, {33, 5, 1, 1}}));
  // Slots 1 and 33 belong to primary and secondary kind 1. Slaying kind 1 has the same number, so
  // a lookup by number alone would wrongly give it a max of 5.
  EXPECT_EQ(option(lists.slaying, 1).step, 100);
  EXPECT_EQ(option(lists.slaying, 1).max, 10);
}

// The reader must refuse a reply before it writes anything, so that a bad one leaves the earlier
// limits whole.
TEST(ItemStatOptions, AShortReplyOrOneWithAStatusChangesNothing) {
  struct Case {
    std::uint8_t status;
    std::size_t length;
    bool taken;
  };
  // 300 bytes is the least that holds all three arrays; extra bytes at the end are accepted. At
  // length 6 the message ends before the status byte at offset 6, so the length has to be checked
  // before the status is read.
  for (const Case& c : {Case{0, 300, true}, Case{0, 340, true}, Case{0, 299, false},
                        Case{1, 300, false}, Case{2, 300, false}, Case{0, 6, false}}) {
    stat_editor_state state;
    const MessageBuilder m = limits_reply({{8, 30, 4, 2}}, c.status, c.length);
    EXPECT_EQ(tester_menu::read_stat_limits(m.data(), m.size(), state), c.taken) << c.length;
    EXPECT_EQ(state.stat_limits_received, c.taken);
    EXPECT_EQ(state.stat_max_override[8], c.taken ? 30 : 0);
  }
  stat_editor_state state;
  // A null pointer is refused even when the length given with it would be enough.
  EXPECT_FALSE(tester_menu::read_stat_limits(nullptr, 300, state));
  // A later reply takes the place of the first whole.
  state = received({{8, 30, 4, 2}});
  const MessageBuilder again = limits_reply({{9, 11, 0, 0}});
  ASSERT_TRUE(tester_menu::read_stat_limits(again.data(), again.size(), state));
  // Slot 8 goes back to 0 because the second reply did not list it; replies are not merged slot by
  // slot.
  EXPECT_EQ(state.stat_max_override[8], 0);
  EXPECT_EQ(state.stat_max_override[9], 11);
}

// The attribute word holds the upgrade from bit 27, the primary kind from bit 22 and its value
// from bit 14, the secondary kind from bit 9 and its value from bit 1, and the custom flag in bit
// 0. Strong 7 with upgrade 3 is 0x02000000 + 0x0001C000 + 0x18000000 = 0x1A01C000.
TEST(ItemStatEncoding, TheWordsAndTheColourText) {
  struct Case {
    stats s;
    std::uint32_t attribute_word;
    std::uint32_t slaying_word;
    const char* colour_text;
  };
  // Starts each case from default stats, so a row names only the fields it is about.
  auto with = [](auto set) {
    stats s;
    set(s);
    return s;
  };
  // The slaying word holds the kind less one in its high half and the level times 100 in its low
  // half: kind 2 at level 10 gives 0x0001 and 1000 (0x03E8). Level 900 would be 90000, which is
  // held at 0xFFFF so that it cannot spill into the kind. A kind without a value, or a value
  // without a kind, encodes as 0. Secondary kind 33 keeps only its low five bits and becomes 1, so
  // it cannot reach the primary value's bits.
  const std::vector<Case> cases = {
      {with([](stats& s) { s.primary_kind = 8, s.primary_value = 7, s.upgrade = 3; }),
       0x1A01C000u, 0, ""},
      {with([](stats& s) {
         s.primary_kind = 8, s.primary_value = 7, s.upgrade = 3, s.custom = true;
       }),
       0x1A01C001u, 0, ""},
      {with([](stats& s) { s.slaying_kind = 2, s.slaying_value = 10; }), 0, 0x000103E8u, ""},
      {with([](stats& s) { s.slaying_kind = 9, s.slaying_value = 1; }), 0, 0x00080064u, ""},
      {with([](stats& s) { s.slaying_kind = 2, s.slaying_value = 0; }), 0, 0, ""},
      {with([](stats& s) { s.slaying_kind = 1, s.slaying_value = 900; }), 0, 0x0000FFFFu, ""},
      {with([](stats& s) { s.primary_kind = 8, s.primary_value = 0; }), 0, 0, ""},
      {with([](stats& s) { s.primary_kind = 0, s.primary_value = 9; }), 0, 0, ""},
      {with([](stats& s) { s.secondary_kind = 25, s.secondary_value = 41; }),
       (25u << 9) | (41u << 1), 0, ""},
      {with([](stats& s) { s.secondary_kind = 33, s.secondary_value = 0x1FF; }),
       (1u << 9) | (0xFFu << 1), 0, ""},
      {with([](stats& s) { s.upgrade = 15; }), 0x78000000u, 0, ""},
      {with([](stats& s) { s.upgrade = 31; }), 0x78000000u, 0, ""},
      {with([](stats& s) { s.colour1 = 5, s.colour2 = 0; }), 0, 0, "c=5,0"},
      {with([](stats& s) { s.colour1 = 0, s.colour2 = 12; }), 0, 0, "c=0,12"},
      {with([](stats& s) { s.colour1 = 255, s.colour2 = 255; }), 0, 0, "c=255,255"},
  };
  for (const Case& c : cases) {
    const tester_menu::encoded_stats e = tester_menu::encode_stats(c.s);
    EXPECT_EQ(e.attribute_word, c.attribute_word) << std::hex << c.attribute_word;
    EXPECT_EQ(e.slaying_word, c.slaying_word) << std::hex << c.slaying_word;
    EXPECT_EQ(std::string(e.colour_text.data()), c.colour_text);
    // The rest of the field is zero, so the text always ends inside it.
    const std::size_t used = std::strlen(c.colour_text);
    // Checks each byte after the text, terminator included, and stops at the first that is not
    // zero.
    for (std::size_t i = used; i < e.colour_text.size(); ++i) {
      ASSERT_EQ(e.colour_text[i], 0) << c.colour_text << " at " << i;
    }
  }
  // No colours: forty-two zero bytes.
  EXPECT_EQ(tester_menu::encode_stats({}).colour_text, (std::array<char, 42>{}));
}

// The player types the shown value and the level is that value divided by the step, rounded up.
// With step 3, 10 gives 4 and 9 gives 3; 999 gives 333, held at the max of 13. Empty text, 0 and
// letters give level 0, meaning no stat, and are not raised to the minimum. A typed 1 for Critical
// is raised to its minimum of 3.
TEST(ItemStatLevels, TypedValuesDivideByTheStepAndStayInTheOptionsRange) {
  const stat_option step3{8, "Strong", 3, 1, 13};
  const stat_option critical{1, "Critical", 1, 3, 9};
  const stat_option slaying{2, "DemonSlay", 100, 1, 10};
  struct Case {
    const stat_option* o;
    const char* typed;
    int level;
  };
  for (const Case& c : {Case{&step3, "10", 4}, Case{&step3, "9", 3}, Case{&step3, "1", 1},
                        Case{&step3, "", 0}, Case{&step3, "0", 0}, Case{&step3, "abc", 0},
                        Case{&step3, "999", 13}, Case{&critical, "1", 3},
                        Case{&critical, "5", 5}, Case{&critical, "200", 9},
                        Case{&slaying, "150", 2}, Case{&slaying, "999", 10}}) {
    EXPECT_EQ(tester_menu::typed_level(c.typed, *c.o), c.level) << c.o->name << " " << c.typed;
  }
}

TEST(ItemStatLevels, MaxPicksTheFirstKindsWhereNoneIsChosen) {
  const stat_editor_state none;
  stats s;
  // Only the primary and secondary lists get a first kind chosen for them. Slaying stays empty
  // unless a kind was picked before.
  tester_menu::apply_max_stats(s, tester_menu::stat_options_for(0, nullptr, none));
  EXPECT_EQ(s.primary_kind, 1);
  EXPECT_EQ(s.primary_value, 9);
  EXPECT_EQ(s.secondary_kind, 2);
  EXPECT_EQ(s.secondary_value, 13);
  EXPECT_EQ(s.slaying_kind, 0);
  EXPECT_EQ(s.slaying_value, 0);
  EXPECT_EQ(s.upgrade, 15);

  // Kinds already chosen are kept and only their values rise to the max; the colours are left
  // alone.
  stats chosen;
  chosen.primary_kind = 13;
  chosen.secondary_kind = 25;
  chosen.slaying_kind = 4;
  chosen.colour1 = 7;
  tester_menu::apply_max_stats(chosen, tester_menu::stat_options_for(0, nullptr, none));
  EXPECT_EQ(chosen.primary_value, 28);
  EXPECT_EQ(chosen.secondary_value, 41);
  EXPECT_EQ(chosen.slaying_value, 10);
  EXPECT_EQ(chosen.colour1, 7);

  // A category with no stats stays wholly untouched: even the upgrade, which needs no kind, is not
  // raised.
  stats other;
  tester_menu::apply_max_stats(other, tester_menu::stat_options_for(3, nullptr, none));
  EXPECT_EQ(other, stats{});
}

TEST(ItemStatSummary, NamesTheStatsTheCategoryKnows) {
  const stat_editor_state none;
  // The last argument is the text for an item that could have stats but has none. Categories
  // without stats give an empty string instead, as category 3 shows below.
  auto summary = [&](int category, const stats& s) {
    return tester_menu::stats_summary(category, s, tester_menu::stat_options_for(category, nullptr, none),
                                      "no stats");
  };
  stats s;
  EXPECT_EQ(summary(0, s), "no stats");
  EXPECT_EQ(summary(3, s), "");
  s.primary_kind = 8;
  s.primary_value = 7;
  s.secondary_kind = 11;
  s.secondary_value = 2;
  s.slaying_kind = 2;
  s.slaying_value = 3;
  s.upgrade = 4;
  s.colour1 = 5;
  s.colour2 = 9;
  s.custom = true;
  // Levels are shown times their step, so DemonSlay at level 3 reads 300, while Strong with its
  // built-in step of 1 reads 7. The custom flag is set here but is not part of the text.
  EXPECT_EQ(summary(0, s), std::string("Strong 7") + kDot + "ExpBonus 2" + kDot + "DemonSlay 300" +
                               kDot + "+4" + kDot + "Color 5/9");
  // Armor knows neither kind 11 as a secondary nor any slaying.
  EXPECT_EQ(summary(1, s), std::string("Strong 7") + kDot + "+4" + kDot + "Color 5/9");
  // The slash and the second number appear only when colour2 is set as well.
  stats colour_only;
  colour_only.colour1 = 5;
  EXPECT_EQ(summary(2, colour_only), "Color 5");
  // The summary names colours only when colour1 is set, and it does not count the custom flag, so
  // this record reads as having no stats.
  stats second_colour_only;
  second_colour_only.colour2 = 5;
  second_colour_only.custom = true;
  EXPECT_EQ(summary(2, second_colour_only), "no stats");
  EXPECT_EQ(summary(7, s), "");
}

TEST(ItemStatCopy, EveryItemOfTheCategoryTakesTheStatsOfTheOneAtTheIndex) {
  // Ids below 100 are category 0 and 101 is category 1. Id 99 stands for an item without a known
  // category, which must not be taken for one of category 0.
  auto category_of = [](std::int16_t id) { return id == 99 ? -1 : id / 100; };
  std::vector<tester_menu::selected_item> selection = {{1, {}}, {101, {}}, {2, {}}, {99, {}}};
  selection[2].stats.primary_kind = 8;
  selection[2].stats.primary_value = 5;
  selection[2].stats.colour1 = 3;
  // Item 2 is the source, and item 0 shares its category and gets the whole record, colour
  // included. Items 1 and 3 are of other categories and keep their empty stats.
  EXPECT_TRUE(tester_menu::copy_stats_to_type(selection, 2, 0, category_of));
  EXPECT_EQ(selection[0].stats, selection[2].stats);
  EXPECT_EQ(selection[1].stats, stats{});
  EXPECT_EQ(selection[3].stats, stats{});
  // With four items, index 4 is the first one past the end.
  for (const int index : {-1, 4, 50}) {
    EXPECT_FALSE(tester_menu::copy_stats_to_type(selection, index, 0, category_of)) << index;
  }
}

class ItemStatWindowTest : public TesterMenuFixture {
 protected:
  // Sends the reply through the game's message dispatch rather than straight to the reader, so the
  // tests also cover the way it reaches the window.
  void reply(const MessageBuilder& m) { EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size())); }

  static std::vector<Bytes> limit_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size is checked first so that a shorter message is not read past its end. The 16-bit
      // type 27 after the id then picks the limits request from whatever else was sent.
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 27) out.push_back(m);
    }
    return out;
  }
};

TEST_F(ItemStatWindowTest, TheLimitsAreAskedForOnceForTheWindowsLife) {
  const auto first = limit_requests(sent_by(1, [&] {
    tester().request_stat_limits();
    tester().request_stat_limits();
  }));
  ASSERT_EQ(first.size(), 1u);
  // Ten bytes: the id in four, low byte first, the type 27 in two, then four zero bytes.
  EXPECT_EQ(first[0], (Bytes{0x01, 0x00, 0x00, 0x1E, 27, 0, 0, 0, 0, 0}));
  // Closing and opening again does not ask again.
  dialogs().disable_dialog(dialog_id::kTesterMenu);
  // The record that the limits were asked for must outlive closing the dialog; were it reset on
  // opening, the call below would send a second request.
  dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
  EXPECT_TRUE(limit_requests(sent_by(0, [&] { tester().request_stat_limits(); })).empty());
}

TEST_F(ItemStatWindowTest, TheCatalogueBuildAsksForTheLimitsBeforeAnythingElse) {
  // No definitions yet: each frame tries the build again, the limits go once.
  const auto sent = limit_requests(sent_by(1, [&] {
    tester().build_item_catalog();
    tester().build_item_catalog();
  }));
  EXPECT_EQ(sent.size(), 1u);
  // The catalogue is still not ready after two tries, so the one request did not wait for a build
  // to succeed.
  EXPECT_FALSE(tester().catalog.catalog_ready);
}

TEST_F(ItemStatWindowTest, ReplyTwentyEightReachesTheWindowOpenOrClosed) {
  // The table is changed before any reply, so a max of 20 shows that the window reads the game's
  // table, and 30 later shows that the reply has taken over.
  game.attribute_params.primary[8] = {7, 20};
  EXPECT_EQ(option(tester().stat_options_for(1).primary, 8).max, 20);
  // A reply with a status and one that is a byte short are both refused, so the table's max of 20
  // must still hold.
  reply(limits_reply({{8, 30, 4, 2}}, 1));
  reply(limits_reply({{8, 30, 4, 2}}, 0, 299));
  EXPECT_FALSE(tester().stat_editor.stat_limits_received);
  EXPECT_EQ(option(tester().stat_options_for(1).primary, 8).max, 20);

  // The reply may arrive after the window was closed. It has to be stored all the same, because
  // the request is not sent again on reopening.
  dialogs().disable_dialog(dialog_id::kTesterMenu);
  reply(limits_reply({{8, 30, 4, 2}}));
  EXPECT_TRUE(tester().stat_editor.stat_limits_received);
  const stat_option& strong = option(tester().stat_options_for(1).primary, 8);
  EXPECT_EQ(strong.max, 30);
  EXPECT_EQ(strong.min, 4);
  EXPECT_EQ(strong.step, 2);
}

TEST_F(ItemStatWindowTest, WithStepThreeTypingTenStoresFourAndShowsTwelve) {
  const stat_option strong{8, "Strong", 3, 1, 13};
  const tester_menu::rect box{200, 200, 58, 17};
  std::int32_t level = 0;
  // The pattern of these tests: set the mouse for the frame, draw so that the control registers
  // its clickable area, then feed the position and click. A click before the draw would find no
  // area to hit.
  frame(210, 208);
  tester().stat_value(box, level, &strong);
  input()->feed_mouse_position(210, 208);
  tester().on_click();
  ASSERT_TRUE(tester().is_editing());
  EXPECT_EQ(tester().edit_field_id, DialogBox_TesterMenu::kStatFieldId);
  type("10");
  // While the field is being edited, drawing it again is what turns the typed text into a level:
  // 10 divided by 3, rounded up, is 4.
  tester().stat_value(box, level, &strong);
  EXPECT_EQ(level, 4);

  // Editing must end first, since the shown value is worked out from the stored level only then: 4
  // times 3 is 12, not the 10 that was typed.
  tester().end_edit();
  text.clear();
  tester().stat_value(box, level, &strong);
  ASSERT_NE(text.last("12"), nullptr);
  EXPECT_EQ(tester_menu::pack(text.last("12")->colour), tester_menu::kBrightText);

  // Typing again starts from the shown value; emptying the text clears it.
  frame(210, 208);
  tester().stat_value(box, level, &strong);
  input()->feed_mouse_position(210, 208);
  tester().on_click();
  EXPECT_EQ(tester().stat_editor.stat_text, "12");
  // Empty text stores 0 and not the option's minimum of 1, so the field can be used to remove a
  // value.
  tester().stat_editor.stat_text.clear();
  tester().stat_value(box, level, &strong);
  EXPECT_EQ(level, 0);
}

TEST_F(ItemStatWindowTest, TheArrowListsEveryLevelFromTheMinimum) {
  const stat_option crush{13, "CrushChance", 2, 2, 28};
  const tester_menu::rect box{200, 200, 58, 17};
  std::int32_t level = 10;
  // The box runs from x 200 to 258. A click at 252 lands on the arrow at its right end and opens
  // the list, while 210 in the test above lands on the text and starts typing.
  frame(252, 208);
  tester().stat_value(box, level, &crush);
  input()->feed_mouse_position(252, 208);
  tester().on_click();
  ASSERT_TRUE(tester().dropdown.open);
  // Levels 2 to 28 make 27 rows, shown times the step of 2 as "4" to "56". Level 10 is row 8,
  // because rows count from the minimum.
  ASSERT_EQ(tester().dropdown.options.size(), 27u);
  EXPECT_EQ(tester().dropdown.options.front(), "4");
  EXPECT_EQ(tester().dropdown.options.back(), "56");
  EXPECT_EQ(tester().dropdown.selected, 8);
  EXPECT_EQ(tester().dropdown.first_visible, 4);
  // Choosing happens after stat_value has returned and writes to the caller's variable, so that
  // variable must live as long as the open list. Row 0 gives the minimum of 2, not level 0.
  tester().dropdown.on_select(0);
  EXPECT_EQ(level, 2);
}

TEST_F(ItemStatWindowTest, AKindOutsideTheListShowsADimDashAndTakesNoClick) {
  const tester_menu::rect box{200, 200, 58, 17};
  std::int32_t level = 7;
  frame(210, 208);
  const std::size_t before = tester().hit_regions.size();
  // A null option means that the stored kind is not in the category's list. The level is kept as
  // it is, and no clickable area is added, so there is nothing to edit or open.
  tester().stat_value(box, level, nullptr);
  EXPECT_EQ(tester().hit_regions.size(), before);
  ASSERT_NE(text.last(kEmDash), nullptr);
  EXPECT_EQ(tester_menu::pack(text.last(kEmDash)->colour), tester_menu::kMutedText);
  EXPECT_EQ(level, 7);

  // The selection's summary says nothing of it, yet the kind is encoded.
  stats s;
  s.primary_kind = 25;
  s.primary_value = 7;
  EXPECT_EQ(tester().stats_summary(1, s), "no stats");
  // Kind 25 is no primary kind of armor, but encode_stats gets no category and so writes it
  // unchecked.
  EXPECT_EQ(tester_menu::encode_stats(s).attribute_word, (25u << 22) | (7u << 14));
}

TEST_F(ItemStatWindowTest, CopyToAllReportsOnTheEventLine) {
  std::vector<tester_menu::selected_item> selection = {{1, {}}, {2, {}}};
  selection[0].stats.upgrade = 5;
  // This category function puts all items in category 0, so the copy depends on the index alone.
  tester().copy_stats_to_type(selection, 0, 0, [](std::int16_t) { return 0; });
  EXPECT_EQ(selection[1].stats.upgrade, 5);
  const auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Stats copied");
  EXPECT_EQ(lines[0].colour, 1);
  // Index 5 is outside the two items. Nothing is copied, so no second event line may appear.
  tester().copy_stats_to_type(selection, 5, 0, [](std::int16_t) { return 0; });
  EXPECT_EQ(event_lines().size(), lines.size());
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST(ItemPalette, ThePanelHasARowPerSixteenColoursAndStaysOnScreen) {
  std::array<std::uint8_t, 256> defined{};
  // Marks 33 colours, the indices 7 to 231 in steps of 7. Colour 0 is not marked but always leads
  // the result, which makes 34.
  for (int i = 1; i <= 33; ++i) defined[static_cast<std::size_t>(i * 7)] = 1;
  const std::vector<std::int32_t> colours = tester_menu::palette_colours(defined);
  ASSERT_EQ(colours.size(), 34u);
  EXPECT_EQ(colours.front(), 0);
  EXPECT_EQ(colours[1], 7);
  EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end()));
  // Even with no colour defined, the list holds 0, so there is always a way back to the default
  // colour.
  EXPECT_EQ(tester_menu::palette_colours({}), std::vector<std::int32_t>{0});

  struct Case {
    int anchor_x, anchor_y;
    std::size_t colours;
    int x, y, h;
  };
  // The height is 24 plus 18 per row of sixteen: 34 colours need 3 rows and 78 pixels, 16 fit in
  // one row and 17 need two. The panel opens 2 pixels below a button 17 high, so 200 becomes 219.
  // At x 700 it would pass the right edge and moves to 800 - 298 - 4 = 498. From y 500 it would
  // end at 597, too near the bottom, so it opens above the button at 500 - 78 - 2 = 420.
  for (const Case& c : {Case{100, 200, 34, 100, 219, 78}, Case{100, 200, 1, 100, 219, 42},
                        Case{100, 200, 16, 100, 219, 42}, Case{100, 200, 17, 100, 219, 60},
                        Case{700, 100, 34, 498, 119, 78}, Case{100, 500, 34, 100, 420, 78},
                        Case{100, 501, 34, 100, 421, 78}}) {
    const tester_menu::palette_box box =
        tester_menu::palette_panel(c.anchor_x, c.anchor_y, 17, c.colours, 800, 600);
    EXPECT_EQ(box.w, 298);
    EXPECT_EQ(box.h, c.h) << c.colours;
    EXPECT_EQ(box.x, c.x) << c.anchor_x;
    EXPECT_EQ(box.y, c.y) << c.anchor_y;
  }
}

using ItemStatEditorTest = ItemStatWindowTest;

// The editor drawn at a fixed place, as a tab would in its frame.
constexpr int kEditorX = 120;
constexpr int kEditorY = 150;
// Later tests work out their click positions from these three values and the row heights, so a
// change to the editor's layout has to be followed in each of them.
constexpr int kEditorW = 300;

TEST_F(ItemStatEditorTest, WeaponsAndWandsHaveASlayingRowAndArmorNone) {
  struct Case {
    int category;
    bool slaying;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
    stats s;
    text.clear();
    frame();
    const int bottom =
        tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, c.category, s, true, -1, nullptr);
    // The buttons at the top take 19 pixels and each stat row takes 20. With the slaying row the
    // upgrade row is at 150 + 19 + 60 = 229, without it at 209. The 40 pixels added below are the
    // upgrade row and the colour row.
    const int upgrade_y = kEditorY + 19 + (c.slaying ? 3 : 2) * 20;
    EXPECT_EQ(bottom, upgrade_y + 40) << c.category;
    EXPECT_NE(text.last("STAT 1"), nullptr);
    EXPECT_NE(text.last("STAT 2"), nullptr);
    EXPECT_EQ(text.last("SLAYING") != nullptr, c.slaying) << c.category;
    ASSERT_NE(text.last("UPGRADE"), nullptr);
    EXPECT_EQ(text.last("UPGRADE")->y, upgrade_y);
    EXPECT_NE(text.last("+0"), nullptr);
    EXPECT_NE(text.last("Custom"), nullptr);
    // One "Default" for each of the two colour buttons, as both colours are 0.
    EXPECT_EQ(text.all("Default").size(), 2u);
    EXPECT_EQ(text.last("Copy to all Weapons"), nullptr);
  }
}

TEST_F(ItemStatEditorTest, OneItemGetsCopyToAllWithItsCategorysName) {
  stats s;
  int copied = 0;
  frame();
  const int bottom = tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 2, s, false, 0,
                                               [&] { ++copied; });
  // The copy button adds 24 pixels under the two last rows, hence 64 where the editor without it
  // adds 40. The click at upgrade_y + 50 falls inside that strip.
  const int upgrade_y = kEditorY + 19 + 60;
  EXPECT_EQ(bottom, upgrade_y + 64);
  ASSERT_NE(text.last("COPY TO ALL WANDS"), nullptr);
  frame(kEditorX + 5, upgrade_y + 50);
  // Drawn a second time with the mouse over the button, so the click below acts on the areas of
  // this frame; the first draw is only for the layout checks.
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 2, s, false, 0, [&] { ++copied; });
  input()->feed_mouse_position(kEditorX + 5, upgrade_y + 50);
  tester().on_click();
  EXPECT_EQ(copied, 1);
}

// The two buttons differ in what they leave: Max keeps the colour set here, while Clear resets the
// whole record, colour and custom flag included.
TEST_F(ItemStatEditorTest, MaxFillsTheFirstKindsAndClearEmptiesTheRecord) {
  stats s;
  s.colour1 = 4;
  const int max_x = kEditorX + 3;
  frame(max_x, kEditorY + 7);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(max_x, kEditorY + 7);
  tester().on_click();
  EXPECT_EQ(s.primary_kind, 1);
  EXPECT_EQ(s.primary_value, 9);
  EXPECT_EQ(s.secondary_kind, 2);
  EXPECT_EQ(s.secondary_value, 13);
  EXPECT_EQ(s.slaying_kind, 0);
  EXPECT_EQ(s.upgrade, 15);
  EXPECT_EQ(s.colour1, 4);

  // Clear comes after Max and a gap of 3 pixels, and the second 3 puts the mouse inside it. Its
  // place depends on the width of the "Max" text, so it is measured rather than fixed.
  const int clear_x = kEditorX + tester().chip_width("Max") + 3 + 3;
  s.custom = true;
  frame(clear_x, kEditorY + 7);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(clear_x, kEditorY + 7);
  tester().on_click();
  EXPECT_EQ(s, stats{});
}

TEST_F(ItemStatEditorTest, ChoosingAKindStartsAtItsMinimumAndNoneClearsIt) {
  stats s;
  const int box_x = kEditorX + 60;
  const int row_y = kEditorY + 19 + 8;
  frame(box_x, row_y);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(box_x, row_y);
  tester().on_click();
  ASSERT_TRUE(tester().dropdown.open);
  // The ten primary kinds of weapons with "None" in front, so row n of the list is the kind at n -
  // 1 in the options.
  ASSERT_EQ(tester().dropdown.options.size(), 11u);
  EXPECT_EQ(tester().dropdown.options[0], "None");
  EXPECT_EQ(tester().dropdown.options[1], "Critical");
  EXPECT_EQ(tester().dropdown.selected, 0);
  // A newly chosen kind starts at its minimum, 3 for Critical, because a kind with value 0 would
  // be encoded as no stat at all.
  tester().dropdown.on_select(1);
  EXPECT_EQ(s.primary_kind, 1);
  EXPECT_EQ(s.primary_value, 3);
  // "None" has to clear the value together with the kind, or a leftover value would remain for the
  // next kind.
  tester().dropdown.on_select(0);
  EXPECT_EQ(s.primary_kind, 0);
  EXPECT_EQ(s.primary_value, 0);

  // A kind of another category reads "None" with a dash that takes no click.
  s.primary_kind = 14;
  s.primary_value = 5;
  text.clear();
  frame();
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  bool stat1_none = false;
  // Rows without a kind also read "None", so the text is matched by its y, the first stat row at
  // 169, to prove that it comes from STAT 1.
  for (const auto& t : text.all("None")) stat1_none = stat1_none || t.y == kEditorY + 19;
  EXPECT_TRUE(stat1_none);
  EXPECT_NE(text.last(kEmDash), nullptr);
  // Drawing must not correct the record: the foreign kind is only hidden and stays stored.
  EXPECT_EQ(s.primary_kind, 14);
}

TEST_F(ItemStatEditorTest, ACustomClickTogglesAndTheUpgradeListGoesToFifteen) {
  stats s;
  // Armor has two stat rows and no slaying row, so the upgrade row is 40 pixels below the first
  // one, not 60.
  const int upgrade_y = kEditorY + 19 + 40;
  frame(kEditorX + 150, upgrade_y + 8);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 1, s, true, -1, nullptr);
  input()->feed_mouse_position(kEditorX + 150, upgrade_y + 8);
  tester().on_click();
  EXPECT_TRUE(s.custom);

  frame(kEditorX + 60, upgrade_y + 8);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 1, s, true, -1, nullptr);
  input()->feed_mouse_position(kEditorX + 60, upgrade_y + 8);
  tester().on_click();
  ASSERT_TRUE(tester().dropdown.open);
  // Rows "+0" to "+15", so the row number is the upgrade itself and needs no offset, unlike the
  // level lists.
  ASSERT_EQ(tester().dropdown.options.size(), 16u);
  EXPECT_EQ(tester().dropdown.options.back(), "+15");
  tester().dropdown.on_select(12);
  EXPECT_EQ(s.upgrade, 12);
}

TEST_F(ItemStatEditorTest, AColourButtonOpensThePaletteAndASwatchSetsTheColour) {
  // Only colours marked in palette_set get a swatch. The RGB value of 9 alone would not make it
  // appear.
  for (const int i : {3, 9, 40}) game.palette_set[static_cast<std::size_t>(i)] = 1;
  game.palette[9] = {200, 10, 20, 255};
  stats s;
  // The colour row lies under three stat rows and the upgrade row: 150 + 19 + 60 + 20 = 249. The
  // second button starts 122 pixels from the editor's left edge.
  const int colour_y = kEditorY + 19 + 60 + 20;
  const int second_x = kEditorX + 122 + 10;
  frame(second_x, colour_y + 8);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(second_x, colour_y + 8);
  tester().on_click();
  ASSERT_TRUE(tester().palette_open);
  // The palette keeps a pointer to the field it will write, so the stats record must stay in place
  // while the palette is open.
  EXPECT_EQ(tester().stat_editor.palette_target, &s.colour2);

  // The panel below the button: Default, 3, 9 and 40 in one row.
  const int panel_x = kEditorX + 122;
  const int panel_y = colour_y + 17 + 2;
  // Colour 9 is the third swatch after 0 and 3, so it is two steps of 18 along: 242 + 36 + 6 + 8 =
  // 292, where the last 8 aims inside the swatch. The y is 268 + 20 + 8 = 296.
  const int swatch9_x = panel_x + 2 * 18 + 6 + 8;
  const int swatch_y = panel_y + 20 + 8;
  text.clear();
  frame(swatch9_x, swatch_y);
  // The palette is drawn by a call of its own after the editor, so a test that wants its swatches
  // to take clicks has to make both calls.
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  tester().draw_palette();
  EXPECT_NE(text.last("Color 9"), nullptr);
  input()->feed_mouse_position(swatch9_x, swatch_y);
  tester().on_click();
  EXPECT_EQ(s.colour2, 9);
  EXPECT_FALSE(tester().palette_open);

  text.clear();
  frame();
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  EXPECT_NE(text.last("9"), nullptr);
  // The second button now shows 9, so only colour1 still reads "Default".
  EXPECT_EQ(text.all("Default").size(), 1u);

  // Open again: a click anywhere else closes it and leaves the colour.
  frame(second_x, colour_y + 8);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(second_x, colour_y + 8);
  tester().on_click();
  ASSERT_TRUE(tester().palette_open);
  frame(790, 10);
  // While the palette is open the window claims even a point far outside itself. Without that the
  // click would not reach it and the palette would stay open.
  EXPECT_TRUE(tester().contains(790, 10));
  hand(790, 10, true);
  hand(790, 10, false);
  EXPECT_FALSE(tester().palette_open);
  EXPECT_EQ(s.colour2, 9);

  // Its own button, clicked while it is open, closes it rather than opening it again.
  frame(second_x, colour_y + 8);
  tester().draw_stat_editor(kEditorX, kEditorY, kEditorW, 0, s, true, -1, nullptr);
  input()->feed_mouse_position(second_x, colour_y + 8);
  tester().on_click();
  ASSERT_TRUE(tester().palette_open);
  // The mouse goes down and up over the palette's own button. If one half closed the palette and
  // the other then counted as a click on the button, it would open again at once; the whole click
  // must leave it closed.
  frame(second_x, colour_y + 8);
  hand(second_x, colour_y + 8, true);
  hand(second_x, colour_y + 8, false);
  EXPECT_FALSE(tester().palette_open);
}

}  // namespace
}  // namespace qm::test
