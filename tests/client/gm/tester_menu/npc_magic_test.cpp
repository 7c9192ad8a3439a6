// The Magic sub-tab as a game master uses it: the type's spells from reply
// 43 beside the magic table's other spells, the warnings about mana and
// magic level, adds up to the limit and removal behind a second click.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/npc_tab_fixture.h"

namespace qm::test {
namespace {

// Feeds byte-built spell replies to the Magic sub-tab, then checks what it draws, logs and sends.
// The constructor fills the game's magic table and stands one type in the list; load() or reply()
// then brings in sub-command 43. The drawing lookups clear the recorded text and run a fresh
// frame, so a pointer they return has to be used before the next lookup. Clicks find their row by
// its drawn name, and spell_sends() keeps the sub-command 42 requests they caused.
constexpr std::int32_t kType = 9;
const std::uint32_t kRed = tester_menu::rgba(255, 138, 120, 255);
const std::uint32_t kGold = tester_menu::rgba(255, 210, 122, 255);

struct SpellReply {
  std::uint8_t status = 0;
  std::uint8_t show = 0;
  std::int32_t type = kType;
  std::vector<std::uint8_t> spells;
  std::uint8_t magic_level = 0;
  std::int16_t on_map = 0;
  std::int32_t max_mana = 100;
  std::string message;

  // Byte 10 announces the full size of the list while the ids stop at 32, because 114 + 32 is the
  // fixed length of 146. A longer list would therefore announce more ids than it carries.
  MessageBuilder build() const {
    MessageBuilder m(0x1E000002, 43);
    m.u8(6, status).u8(7, show).i16(8, static_cast<std::int16_t>(type));
    m.u8(10, static_cast<std::uint8_t>(spells.size())).u8(11, magic_level).i16(12, on_map);
    m.i32(14, max_mana).text(18, message, 96);
    for (std::size_t k = 0; k < spells.size() && k < 32; ++k) m.u8(114 + k, spells[k]);
    m.length(146);
    return m;
  }
};

class NpcMagicTest : public NpcTabFixture {
 protected:
  static constexpr int X = kPanelX;
  static constexpr int Y = kSubtabContentY;
  static constexpr int W = kPanelW;
  static constexpr int kColumn = (W - 12) / 2;
  // The two columns share what a 12-pixel gap leaves of the panel: a width of 408 gives columns of
  // 198, the right one starting at X + 210.
  static constexpr int kRightX = X + kColumn + 12;

  NpcMagicTest() {
    define(1, "Fire Ball", 30);
    define(2, "Ice Spike", 80);
    define(3, "Heal", 10);
    // Without a name: never offered.
    define(5, "", 5);
    // An id far from the others shows that the candidates come from the whole table and not from
    // its first few entries.
    define(99, "Doom", 200);
    tester_menu::NpcTypeEntry mage;
    mage.type_id = kType;
    mage.tier = 2;
    mage.name = "Mage";
    // Set by hand because this entry goes straight into the catalogue and does not pass through
    // the reply reader, which fills the lower-case name.
    mage.name_lower = "mage";
    show_type(mage, tester_menu::kNpcSubtabMagic);
  }

  void define(int id, const std::string& name, std::int32_t cost) {
    auto magic = std::make_unique<CMagic>();
    magic->name = name;
    magic->mana_cost = cost;
    // The table takes ownership, and defining an id again replaces its earlier record.
    game.magic_table[static_cast<std::size_t>(id)] = std::move(magic);
  }
  void reply(const SpellReply& r) { NpcTabFixture::reply(r.build()); }
  // Sends an accepted reply for the shown type with show left at 0 and no message, then draws once
  // so that the sub-tab has handled the new list.
  void load(const std::vector<std::uint8_t>& spells, std::int32_t max_mana = 100,
            std::uint8_t magic_level = 0) {
    SpellReply r;
    r.spells = spells;
    r.max_mana = max_mana;
    r.magic_level = magic_level;
    reply(r);
    frame();
  }
  std::vector<Bytes> spell_sends(std::size_t expected, const std::function<void()>& act) {
    return gm_requests(sent_by(expected, act), 42);
  }

  const RecordedText* drawn(const std::string& label) {
    // Without the clear, a label from an earlier frame would still be found and shown() could not
    // prove that it has gone.
    text.clear();
    frame();
    return text.last(label);
  }
  bool shown(const std::string& label) { return drawn(label) != nullptr; }
  // The spell names of the list (left) or the candidates (right).
  std::vector<std::string> names(bool candidates) {
    text.clear();
    frame();
    std::vector<std::string> out;
    // Names start 4 pixels into the left column but 16 into the right one. Text size 9 and height
    // 20 keep out other text drawn at the same x.
    const int name_x = candidates ? kRightX + 16 : X + 4;
    for (const RecordedText& t : text.texts()) {
      if (t.x == name_x && t.size == 9 && t.h == 20) out.push_back(t.text);
    }
    return out;
  }
  // The cost drawn on the row of a listed spell.
  const RecordedText* cost_of(const std::string& spell) {
    const RecordedText* name = drawn(spell);
    if (name == nullptr) return nullptr;
    // Reads the frame drawn() has just recorded; the name's y picks the row, and size 8 at the
    // panel's left edge picks the cost on it.
    for (const RecordedText& t : text.texts()) {
      if (t.x == X && t.y == name->y && t.size == 8) return text.last(t.text);
    }
    return nullptr;
  }
  void tap_remove(const std::string& spell) {
    const RecordedText* name = drawn(spell);
    // A failed ASSERT ends this helper only, so the test goes on without the tap.
    ASSERT_NE(name, nullptr) << spell;
    // Lands 16 pixels left of the column's right edge (5 + 18 - 7) and halfway down the 20-pixel
    // row.
    tap(X + kColumn - 5 - 18 + 7, name->y + 10);
  }
  void tap_candidate(const std::string& spell) {
    const RecordedText* name = drawn(spell);
    ASSERT_NE(name, nullptr) << spell;
    tap(name->x + 10, name->y + 10);
  }
  // Wants the log to hold exactly one line, so a test has to clear it before the action it checks.
  void expect_one_line(const std::string& line, int colour) {
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, line);
    EXPECT_EQ(lines[0].colour, colour);
  }
};

TEST_F(NpcMagicTest, ASpellAboveTheMaxManaIsDimWithItsCostInRed) {
  EXPECT_TRUE(shown("Waiting for the server..."));
  load({1, 2}, 50);
  EXPECT_EQ(tester_menu::pack(drawn("Ice Spike")->colour), tester_menu::kMutedText);
  EXPECT_EQ(tester_menu::pack(drawn("Fire Ball")->colour), tester_menu::kListText);
  // Ice Spike costs 80 against a max mana of 50, so its cost turns red; Fire Ball at 30 stays
  // within it.
  const RecordedText* costly = cost_of("Ice Spike");
  ASSERT_NE(costly, nullptr);
  EXPECT_EQ(costly->text, "80 MP");
  EXPECT_EQ(tester_menu::pack(costly->colour), kRed);
  const RecordedText* cheap = cost_of("Fire Ball");
  ASSERT_NE(cheap, nullptr);
  EXPECT_EQ(tester_menu::pack(cheap->colour), tester_menu::kHighlight);
  EXPECT_TRUE(shown("CASTS (2)"));
  EXPECT_EQ(tester_menu::pack(drawn("Max mana 50")->colour), tester_menu::kListText);
  EXPECT_FALSE(shown("Max mana is 0: it never casts these. Set it in Combat."));
}

// Zero is not compared with the costs, or each spell with a cost would be dim and red. One warning
// line speaks for the whole list instead, and an empty list needs none.
TEST_F(NpcMagicTest, MaxManaZeroMarksNoneCostlyButWarnsOnceTheListHasSpells) {
  load({}, 0);
  EXPECT_FALSE(shown("Max mana is 0: it never casts these. Set it in Combat."));
  EXPECT_TRUE(shown("None: it doesn't cast spells."));
  EXPECT_EQ(tester_menu::pack(drawn("Max mana 0")->colour), kRed);

  load({2, 99}, 0);
  const RecordedText* warning = drawn("Max mana is 0: it never casts these. Set it in Combat.");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->y, Y + 28);
  EXPECT_EQ(tester_menu::pack(warning->colour), kRed);
  EXPECT_EQ(tester_menu::pack(drawn("Ice Spike")->colour), tester_menu::kListText);
  EXPECT_EQ(tester_menu::pack(cost_of("Doom")->colour), tester_menu::kHighlight);
}

TEST_F(NpcMagicTest, AMagicLevelByteOfFFIsMinusOneAndWarns) {
  load({}, 10, 0xFF);
  // The byte is read as signed, so 0xFF becomes -1 and counts as "not 0" just as 3 does further
  // down.
  EXPECT_EQ(npcs().npc_spells.magic_level, -1);
  EXPECT_EQ(tester_menu::pack(drawn("Magic level -1")->colour), kGold);
  const char* warning =
      "Magic level is not 0: it also casts its fixed spells. Set it to 0 in Combat to use only "
      "this list.";
  ASSERT_TRUE(shown(warning));
  EXPECT_EQ(drawn(warning)->y, Y + 28);
  EXPECT_TRUE(shown("None: only its fixed spells."));

  // Under the mana warning when both show.
  load({1}, 0, 3);
  // The mana warning keeps the first place at Y + 28 and pushes this one 12 pixels down.
  EXPECT_EQ(drawn(warning)->y, Y + 40);
  EXPECT_EQ(drawn("Max mana is 0: it never casts these. Set it in Combat.")->y, Y + 28);

  load({1}, 10, 0);
  EXPECT_FALSE(shown(warning));
  EXPECT_EQ(tester_menu::pack(drawn("Magic level 0")->colour), tester_menu::kListText);
}

TEST_F(NpcMagicTest, CandidatesAreTheTablesNamedSpellsNotListedYet) {
  load({1, 150, 3});
  // The list keeps the reply's order, with 150 before 3, and an id without a definition is shown
  // by its number.
  EXPECT_EQ(names(false), (std::vector<std::string>{"Fire Ball", "Spell 150", "Heal"}));
  EXPECT_EQ(names(true), (std::vector<std::string>{"Ice Spike", "Doom"}));
  // A spell the client has no definition for costs nothing.
  const RecordedText* unknown = cost_of("Spell 150");
  ASSERT_NE(unknown, nullptr);
  EXPECT_EQ(unknown->text, "0 MP");

  // The search ignores case and matches inside a name. "heal" finds nothing because Heal is
  // already listed and so is no candidate.
  npcs().spell_search = "SPI";
  EXPECT_EQ(names(true), (std::vector<std::string>{"Ice Spike"}));
  npcs().spell_search = "heal";
  EXPECT_TRUE(names(true).empty());
  EXPECT_TRUE(shown("No spell with that name."));
}

TEST_F(NpcMagicTest, AddingStopsAtThirtyTwoSpellsWithoutSending) {
  std::vector<std::uint8_t> full;
  // Ids 10 to 41 miss all those the constructor defines, which keeps Heal among the candidates.
  for (int k = 0; k < 32; ++k) full.push_back(static_cast<std::uint8_t>(10 + k));
  load(full);
  EventMessageLog::instance().clear();
  EXPECT_TRUE(spell_sends(0, [&] { tap_candidate("Heal"); }).empty());
  expect_one_line("Too many spells (32 max).", 40);

  // With 31 spells there is room for one more, so the same click now sends.
  full.pop_back();
  load(full);
  const auto sent = spell_sends(1, [&] { tap_candidate("Heal"); });
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 10u);
  EXPECT_EQ(u16_at(sent[0], 6), kType);
  // Byte 8 holds the operation, 1 to add and 2 to remove, and byte 9 the spell id.
  EXPECT_EQ(sent[0][8], 1);
  EXPECT_EQ(sent[0][9], 3);
}

TEST_F(NpcMagicTest, TwoClicksOnOneXRemoveAndClicksOnTwoArmOnlyTheSecond) {
  load({1, 2, 3});
  EventMessageLog::instance().clear();
  EXPECT_TRUE(spell_sends(0, [&] { tap_remove("Fire Ball"); }).empty());
  expect_one_line("Click the x again to remove the spell.", 16);
  EXPECT_TRUE(spell_sends(0, [&] { tap_remove("Ice Spike"); }).empty());
  // One key is armed at a time, built from the spell id, so arming Ice Spike takes back the first
  // click on Fire Ball.
  EXPECT_EQ(tester().armed_key, "magic2");
  const auto sent = spell_sends(1, [&] { tap_remove("Ice Spike"); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][8], 2);
  EXPECT_EQ(sent[0][9], 2);
}

TEST_F(NpcMagicTest, WhatEachReplyStatusDoes) {
  load({1});
  EventMessageLog::instance().clear();

  // Not a game master: the line only.
  SpellReply denied;
  denied.status = 1;
  denied.show = 1;
  // The reply's own text and list must both be dropped: a fixed line is logged and Fire Ball
  // stays.
  denied.message = "ignored";
  denied.spells = {2};
  reply(denied);
  expect_one_line("Only a GM can use the NPCs tab.", 40);
  EXPECT_EQ(names(false), (std::vector<std::string>{"Fire Ball"}));

  // Another type: its message shows, the view stays.
  EventMessageLog::instance().clear();
  SpellReply other;
  other.type = kType + 1;
  other.show = 1;
  other.on_map = 3;
  other.message = "Added";
  other.spells = {2};
  reply(other);
  expect_one_line("Added (3 on the map)", 1);
  EXPECT_EQ(names(false), (std::vector<std::string>{"Fire Ball"}));

  // An error still replaces the list.
  EventMessageLog::instance().clear();
  SpellReply failed;
  failed.status = 3;
  failed.show = 1;
  // The count is set here too, yet the expected line lacks it: unlike the accepted reply above, an
  // error shows its message alone.
  failed.on_map = 3;
  failed.message = "Unknown spell";
  failed.spells = {3};
  reply(failed);
  expect_one_line("Unknown spell", 40);
  EXPECT_EQ(names(false), (std::vector<std::string>{"Heal"}));

  // Still waiting on the server's side.
  SpellReply pending;
  // Status 2 takes the loaded mark away again, which brings back the waiting text even though a
  // list was shown before.
  pending.status = 2;
  reply(pending);
  EXPECT_FALSE(npcs().npc_spells.loaded);
  EXPECT_TRUE(shown("Waiting for the server..."));
}

TEST_F(NpcMagicTest, AnEmptyMagicTableNeverHoldsUpAFrame) {
  // Drops the constructor's definitions too, so both listed ids have to be drawn without a record.
  for (auto& magic : game.magic_table) magic.reset();
  load({1, 120});
  // The table is asked for in the background; meanwhile every frame draws
  // the list by id and stays in the game.
  const auto mode = game.current_game_mode();
  for (int i = 0; i < 3; ++i) {
    const auto listed = names(false);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1], "Spell 120");
  }
  EXPECT_EQ(game.current_game_mode(), mode);
}

}  // namespace
}  // namespace qm::test
