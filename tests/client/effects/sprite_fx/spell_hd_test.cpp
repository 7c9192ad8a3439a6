/*
 * Checks how the list of high-definition spells becomes sprite sheets in the effects table. A test
 * writes the JSON list and small pack files into a temporary folder, then calls the loader, which
 * parses the list, opens the pack of each usable spell and files its sheets under keys of 3000 +
 * 32 * spell + sheet. The results show up in four places: the returned count, the table, the
 * shared definitions and the console text. Bad entries must cost no more than their own spell. The
 * last test feeds the parser text directly, without any files.
 */
#include "client/effects/sprite_fx/spell_hd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "client/effects/sprite_fx/spell_hd_definitions.h"
#include "client/world/player/player_record.h"
#include "tests/client/core/loading/loading_fixture.h"

namespace {

using qm::loading::TableId;

constexpr const char* kList = "effects/spells_hd/spells_hd.json";

// Spell 12 names sheets 0..2 (3 sheets), spell 7 sheets 0..1; the others are
// left out for an id out of range, no frames, or no parts.
constexpr const char* kGoodList = R"({"spells": {
  "12": {"n": 10, "parts": [{"cls": "T", "frames": [[0, 0, 1], [2, 0, 1]]}, {"frames": [[1, 0, 2]]}]},
  "7":  {"n": 4, "fms": 50, "parts": [{"cls": "C", "frames": [[1, 0, 1]]}]},
  "150": {"n": 4, "parts": [{"frames": [[0, 0, 1]]}]},
  "20": {"n": 0, "parts": [{"frames": [[0, 0, 1]]}]},
  "21": {"n": 3}
}})";

class SpellHdTest : public qm::test::LoadingFixture {
 protected:
  void SetUp() override {
    LoadingFixture::SetUp();
    // An output stream does not create missing folders, so without this write_list would silently
    // write nothing.
    std::filesystem::create_directories(dir_.path() / "effects/spells_hd");
  }
  void write_list(const std::string& text) {
    // Truncating matters because some tests write the list again for every case. The stream closes
    // on return, so the text is on disk before load() reads it.
    std::ofstream out(dir_.path() / kList, std::ios::binary | std::ios::trunc);
    out << text;
  }
  int load() { return spell_hd::load_definitions(table(TableId::effects)); }
};

TEST_F(SpellHdTest, MissingListLoadsNothingSilently) {
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(console_, "");
  EXPECT_EQ(table(TableId::effects).size(), 0u);
  EXPECT_EQ(spell_hd::kept_spell_sheet_count(), 0);
}

TEST_F(SpellHdTest, BrokenListPrintsOneLineAndLoadsNothing) {
  // The pack is present, so a count of 0 comes from the list and not from a missing file.
  write("effects/spells_hd/s012.vrn", 3);
  const char* cases[] = {
      "{\"spells\": {\"12\": ",                                              // truncated
      "// note\n{\"spells\": {}}",                                           // comments refused
      R"({"spells": 5})",                                                    // spells not an object
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    console_.clear();
    write_list(text);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(console_.rfind("[spell_hd] spells_hd.json: ", 0), 0u) << console_;
    // The first line break being the last character proves that exactly one line was printed.
    EXPECT_EQ(console_.find('\n'), console_.size() - 1) << console_;
    EXPECT_EQ(table(TableId::effects).size(), 0u);
  }
}

// A value of the wrong type costs its own entry and one line; the other
// entries still load and nothing escapes the loader.
TEST_F(SpellHdTest, WrongTypeSkipsItsEntryWithOneLine) {
  write("effects/spells_hd/s012.vrn", 3);
  write("effects/spells_hd/s007.vrn", 2);
  struct Case {
    const char* part;   // added to the part object
    const char* spell;  // added to the spell object
  };
  const Case cases[] = {
      {R"(, "frames": [5])", ""},             // entry not an array
      {R"(, "frames": [[0, 0]])", ""},        // entry too short
      {R"(, "cls": 3)", ""},                  // cls not a string
      {R"(, "unit": 1)", ""},                 // unit not a boolean
      {R"(, "keys": {"a": 1})", ""},          // keys not an array
      {"", R"(, "n": "ten")"},                // n not a number
      {"", R"(, "shake": [1, "x"])"},         // shake value not a number
      {"", R"(, "flash": {"T": [[1, 2]]})"},  // flash colour too short
      {"", R"(, "parts": [7])"},              // part not an object
  };
  // Some cases repeat a key already in the text, such as "frames" or "n". They work because the
  // later value replaces the good one before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + c.spell);
    console_.clear();
    table(TableId::effects).clear();
    write_list(std::string(R"({"spells": {"7": {"n": 4, "parts": [{"frames": [[1, 0, 1]]}]},
                           "12": {"n": 10, "parts": [{"frames": [[2, 0, 1]])") +
               c.part + "}]" + c.spell + "}}}");
    // Starting at -1 keeps a load that throws from looking like a count.
    int loaded = -1;
    EXPECT_NO_THROW(loaded = load());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(console_.rfind("[spell_hd] spells_hd.json: ", 0), 0u) << console_;
    const std::size_t end = console_.find('\n');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(console_.substr(end + 1), "[spell_hd] 1 magias en HD\n");
    // 3225 is 3000 + 32 * 7 + 1, the second sheet of spell 7; 3384 is 3000 + 32 * 12, the first
    // sheet of the skipped spell 12.
    EXPECT_NE(at(TableId::effects, 3225), nullptr);
    EXPECT_EQ(at(TableId::effects, 3384), nullptr);
    EXPECT_FALSE(spell_hd::definitions()[12].loaded);
    EXPECT_TRUE(spell_hd::definitions()[7].loaded);
  }
}

TEST_F(SpellHdTest, ListedSpellsLoadTheirPacksUnderTheirKeys) {
  write("effects/spells_hd/s012.vrn", 3);
  write("effects/spells_hd/s007.vrn", 2);
  write("effects/spells_hd/s007_hd.vrn", 2);
  write("effects/spells_hd/s020.vrn", 1);
  write_list(kGoodList);
  EXPECT_EQ(load(), 2);
  EXPECT_EQ(console_, "[spell_hd] 2 magias en HD\n");
  struct Row {
    std::int32_t key;
    const char* pack;
    int entry;
  };
  // Spell 7 has two packs on disk and the one ending in _hd is taken. Spell 20 has a pack too, but
  // its zero frames keep it out, which leaves 3 + 2 = 5 sheets.
  const Row rows[] = {
      {3384, "effects/spells_hd/s012.vrn", 0},    {3385, "effects/spells_hd/s012.vrn", 1},
      {3386, "effects/spells_hd/s012.vrn", 2},    {3224, "effects/spells_hd/s007_hd.vrn", 0},
      {3225, "effects/spells_hd/s007_hd.vrn", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    qm::test::LoaderSprite* s = at(TableId::effects, row.key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->path, in_folder(row.pack));
    EXPECT_EQ(s->entry, row.entry);
  }
  EXPECT_EQ(table(TableId::effects).size(), 5u);
  EXPECT_EQ(spell_hd::kept_spell_sheet_count(), 3);
}

TEST_F(SpellHdTest, ShortOrMissingPackSkipsThatSpellAlone) {
  write("effects/spells_hd/s012.vrn", 2);  // three sheets named
  write("effects/spells_hd/s007.vrn", 2);
  write_list(R"({"spells": {
    "12": {"n": 10, "parts": [{"frames": [[2, 0, 1]]}]},
    "5":  {"n": 1, "parts": [{"frames": [[0, 0, 1]]}]},
    "7":  {"n": 4, "parts": [{"frames": [[1, 0, 1]]}]}}})");
  EXPECT_EQ(load(), 1);
  // The pack does hold a first sheet, but sheet 2 is named and missing, so no sheet of the spell
  // is filed at all.
  EXPECT_EQ(at(TableId::effects, 3384), nullptr);
  EXPECT_NE(at(TableId::effects, 3225), nullptr);
  EXPECT_EQ(spell_hd::kept_spell_sheet_count(), 0);
  EXPECT_EQ(console_.rfind("[spell_hd] effects/spells_hd/s005.vrn: ", 0), 0u) << console_;
  EXPECT_NE(console_.find("[spell_hd] 1 magias en HD\n"), std::string::npos) << console_;
}

TEST_F(SpellHdTest, KeepsSpell12SheetsOnlyWhileTheSpellIsLearned) {
  write("effects/spells_hd/s012.vrn", 3);
  write_list(kGoodList);
  // Spell 7 is in the list but has no pack here, so one spell loads.
  ASSERT_EQ(load(), 1);
  struct Row {
    bool present;
    std::uint8_t learned;
    std::int32_t key;
    bool kept;
  };
  // Spell 12 owns 3384 to 3386. 3383 is the last key of spell 11 and 3387 would be a fourth sheet.
  // Any learned value but 0 counts, and a null player keeps nothing.
  const Row rows[] = {
      {true, 1, 3384, true},   {true, 3, 3386, true},   {true, 1, 3383, false},
      {true, 1, 3387, false},  {true, 0, 3384, false},  {false, 1, 3384, false},
      {true, 1, 3224, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    auto record = std::make_unique<CPlayer>();
    record->spells_known[12] = row.learned;
    EXPECT_EQ(keeps_hd_spell_sheet(row.present ? record.get() : nullptr, row.key), row.kept);
  }
}

TEST(SpellHdParse, IdsConvertLikeAtoiAndStayInRange) {
  const spell_hd::ParsedSpells parsed = spell_hd::parse_spells(R"({"spells": {
    "007x": {"n": 1, "parts": [{"frames": [[0, 0, 1]]}]},
    "-1": {"n": 1, "parts": [{"frames": [[0, 0, 1]]}]},
    "101": {"n": 1.9, "parts": [{"frames": [[31, 0, 1]]}]},
    "102": {"n": 1, "parts": [{"frames": [[0, 0, 1]]}]},
    "99999999999999": {"n": 1, "parts": [{"frames": [[0, 0, 1]]}]},
    "3": {"n": 1, "parts": [{"frames": [[32, 0, 1]]}]},
    "4": {"n": 1e300, "parts": [{"frames": [[0, 0, 1]]}]}}})");
  ASSERT_FALSE(parsed.parse_error);
  // Left are 7, 101 and 4. Sheet 31 is the highest allowed: sheet 32 of spell 3 would get key
  // 3128, which is the first key of spell 4. A frame count of 1e300 does not drop its entry.
  ASSERT_EQ(parsed.spells.size(), 3u);
  EXPECT_EQ(parsed.spells[0].id, 7);
  EXPECT_EQ(parsed.spells[1].id, 101);
  EXPECT_EQ(parsed.spells[1].sheet_count, 32);
  EXPECT_EQ(parsed.spells[2].id, 4);
}

}  // namespace
