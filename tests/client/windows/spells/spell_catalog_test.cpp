// The spell catalogue file and the cooldown list: entry defaults and skips,
// the shapes that make the file unusable, loading through the data layer,
// and the cooldown arithmetic on the frame clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/windows/spells/spell_catalog.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "tests/support/fresh_statics.h"

namespace {

// Checks two separate parts: the spell catalogue, filled from JSON text or a file, and the
// cooldown list. The catalogue tests parse small documents and look entries up by id or position.
// The cooldown tests pass the time in milliseconds to every call that depends on it, so they run
// without waiting.
class Catalog : public ::testing::Test {
 protected:
  qm::test::FreshStatics statics;
  SpellCatalog catalog;
};

TEST_F(Catalog, EntriesTakeTheirDefaultsAndSkipsCountOnlyStoredEntries) {
  ASSERT_TRUE(catalog.parse(R"({"spells": [
      {"id": 5, "name": "Fire Ball", "circle": 11, "element": "FIRE", "description": "d", "formula": "f"},
      {"id": 5.0, "name": "Float id"},
      {"id": "6"},
      "text",
      {"id": 7, "circle": 3, "element": 7, "name": 9},
      {"id": 8, "element": "Unholy", "circle": 10},
      {"id": 5, "name": "Second five"}
  ], "other": 1})"));
  EXPECT_TRUE(catalog.loaded());
  // Of seven elements four are stored: 5, 7, 8 and the second 5. An id must be a whole number, so
  // 5.0, the string "6" and the bare text are skipped.
  ASSERT_EQ(catalog.entries().size(), 4u);
  const SpellEntry& fire = catalog.entries()[0];
  EXPECT_EQ(fire.name, "Fire Ball");
  // Circle 11 is out of range and becomes 0, while the 10 of spell 8 is kept.
  EXPECT_EQ(fire.circle, 0);
  EXPECT_EQ(fire.element, 3);
  EXPECT_EQ(fire.description, "d");
  EXPECT_EQ(fire.formula, "f");
  const SpellEntry* seven = catalog.find(7);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->index, 1) << "the skipped elements do not count";
  // A field of the wrong type falls back to its default without losing the entry: here the element
  // and the name are both numbers.
  EXPECT_EQ(seven->element, 0);
  EXPECT_EQ(seven->circle, 3);
  EXPECT_EQ(seven->name, "");
  EXPECT_EQ(catalog.find(8)->element, 6);
  EXPECT_EQ(catalog.find(8)->circle, 10);
  EXPECT_EQ(catalog.find(5)->name, "Fire Ball") << "the first entry of an id wins";
  EXPECT_EQ(catalog.find(6), nullptr);
}

TEST_F(Catalog, UnusableFilesLeaveItEmptyAndUnloaded) {
  const char* cases[] = {
      R"([{"id": 1}])", R"({"spells": {"id": 1}})", R"({"magic": []})", R"({"spells": [{"id": 1})",
      "", "\xff\xfe", "42", R"("spells")",
  };
  for (const char* text : cases) {
    // A good document is parsed before each bad one, so the checks show that a failed parse clears
    // what was there before.
    ASSERT_TRUE(catalog.parse(R"({"spells": [{"id": 1}]})"));
    EXPECT_FALSE(catalog.parse(text)) << text;
    EXPECT_FALSE(catalog.loaded()) << text;
    EXPECT_TRUE(catalog.entries().empty()) << text;
  }
}

TEST_F(Catalog, LoadReadsThroughTheDataLayerAndAMissingFileKeepsTheCatalogue) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qm-spell-catalog-test";
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "spells.json";
  // The unnamed stream is destroyed at the end of this statement, which writes out and closes the
  // file before it is loaded.
  std::ofstream(file) << R"({"spells": [{"id": 3, "name": "Heal", "circle": 1, "element": "holy"}]})";
  ASSERT_TRUE(catalog.load(file.string()));
  ASSERT_NE(catalog.find(3), nullptr);
  EXPECT_EQ(catalog.find(3)->element, 5);
  // A file that cannot be read leaves the earlier entries alone, unlike text that is read but
  // cannot be used.
  EXPECT_FALSE(catalog.load((dir / "missing.json").string()));
  EXPECT_TRUE(catalog.loaded());
  EXPECT_NE(catalog.find(3), nullptr);
  std::filesystem::remove_all(dir);
}

TEST(SpellElements, NamesAndParsing) {
  const char* names[] = {"Neutral", "Earth", "Air", "Fire", "Water", "Holy", "Unholy", "Neutral"};
  for (int e = 0; e <= 7; ++e) EXPECT_STREQ(spell_element_name(e), names[e]) << e;
  EXPECT_STREQ(spell_element_name(-1), "Neutral");
  EXPECT_EQ(parse_spell_element("wAtEr"), 4);
  EXPECT_EQ(parse_spell_element("AIR"), 2);
  EXPECT_EQ(parse_spell_element("Neutral"), 0);
  // Names match in any letter case but are not trimmed, so the trailing space makes this unknown,
  // which gives 0 just as Neutral does.
  EXPECT_EQ(parse_spell_element("fire "), 0);
}

TEST(SpellCooldowns, TimeLeftAndFraction) {
  SpellCooldownList list;
  // The arguments are the id, seconds left, full duration in seconds and the time now. This
  // cooldown ends at 1000 + 10000 = 11000, and its fraction starts at a third.
  list.set(5, 10, 30, 1000);
  EXPECT_EQ(list.remaining_seconds(5, 1000), 10);
  EXPECT_EQ(list.remaining_seconds(5, 10000), 1);
  EXPECT_EQ(list.remaining_seconds(5, 11000), 0);
  EXPECT_FLOAT_EQ(list.remaining_fraction(5, 1000), 10000.0f / 30000.0f);
  EXPECT_EQ(list.remaining_fraction(5, 11000), 0.0f);

  list.set(9, 0, 0, 2000);
  EXPECT_TRUE(list.contains(9)) << "an entry that has already ended";
  EXPECT_EQ(list.remaining_seconds(9, 2000), 0);
  // With a duration of zero the fraction must be 0 and not the result of a division by zero.
  EXPECT_EQ(list.remaining_fraction(9, 2000), 0.0f);

  list.set(6, 5, 2, 0);
  EXPECT_FLOAT_EQ(list.remaining_fraction(6, 0), 1.0f) << "the duration is the longer 5 s";
  EXPECT_FLOAT_EQ(list.remaining_fraction(6, 2500), 0.5f);

  list.set(5, 0, 30, 4000);
  EXPECT_EQ(list.remaining_seconds(5, 4000), 0) << "zero ends a running cooldown";
  // A duration of 0 is raised to the 2 seconds left, so the fraction starts at 1.
  list.set(5, 2, 0, 4000);
  EXPECT_FLOAT_EQ(list.remaining_fraction(5, 4000), 1.0f);
  EXPECT_FALSE(list.contains(7));
  EXPECT_EQ(list.remaining_seconds(7, 0), 0);
}

TEST(SpellCooldowns, ExtremeValuesStayInRange) {
  SpellCooldownList list;
  // The clock stands 256 ms before its 32-bit wrap, so the end lies past it. Only the bounds of
  // the fraction are checked here.
  list.set(65535, 65535, 65535, 0xFFFFFF00u);
  EXPECT_TRUE(list.contains(65535));
  EXPECT_GE(list.remaining_fraction(65535, 0xFFFFFF00u), 0.0f);
  EXPECT_LE(list.remaining_fraction(65535, 0xFFFFFF00u), 1.0f);
  list.set(1, 65535, 0, 0);
  // From time 0 the end is 65,535,000 ms, which fits in 32 bits, so the full count comes back.
  EXPECT_EQ(list.remaining_seconds(1, 0), 65535);
}

}  // namespace
