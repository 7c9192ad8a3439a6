// The high-definition spell records as the loader reads them from the two
// content files, the pack registration, and the sprite lookups over them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_definitions.h"
#include "tests/client/core/loading/loading_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::loading::TableId;

// Builds a list of one spell: key 5 with body B gives {"spells": {"5": B}}. The body goes in as
// raw JSON, so a case can pass any record.
std::string one_spell(const std::string& key, const std::string& body) {
  return R"({"spells": {")" + key + R"(": )" + body + "}}";
}

// About the least a record needs to be kept: a frame count above 0 and a part that names a sprite.
constexpr const char* kPlain = R"({"n": 3, "parts": [{"frames": [[0, 0, 1]]}]})";

TEST(SpellHdDefinitions, WhichEntriesAreKept) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> ids;
  };
  // The key is read as a leading number, so "012" is 12 and "abc" is 0, and ids 0 to 101 fit the
  // table. Sprites go up to 31, and a single part naming sprite 32 drops the whole spell, not just
  // that part. Two spellings of one id give two entries here; the loader settles later which one
  // wins.
  const Case cases[] = {
      {"leading zero", one_spell("012", kPlain), {12}},
      {"no digits", one_spell("abc", kPlain), {0}},
      {"past the table", one_spell("102", kPlain), {}},
      {"negative", one_spell("-1", kPlain), {}},
      {"last in table", one_spell("101", R"({"n": 1, "parts": [{"frames": [[31, 0, 1]]}]})"), {101}},
      {"no frames", one_spell("5", R"({"n": 0, "parts": [{"frames": [[0, 0, 1]]}]})"), {}},
      {"no parts", one_spell("5", R"({"n": 4, "fms": 30, "d0": [1, 2]})"), {}},
      {"parts name no sprite", one_spell("5", R"({"n": 4, "parts": [{"keys": [[0, 0]]}]})"), {}},
      {"sprite 32", one_spell("5", R"({"n": 4, "parts": [{"frames": [[0, 0, 1]]}, {"frames": [[32, 0, 1]]}]})"), {}},
      {"both spellings, key order", R"({"spells": {"12": )" + std::string(kPlain) + R"(, "012": )" + kPlain + "}}",
       {12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const spell_hd::ParsedSpells parsed = spell_hd::parse_spells(c.text);
    ASSERT_FALSE(parsed.parse_error) << parsed.error;
    // A dropped entry is neither an error nor a skipped one: it just does not appear among the
    // spells.
    EXPECT_TRUE(parsed.skipped.empty());
    std::vector<int> ids;
    for (const auto& spell : parsed.spells) ids.push_back(spell.id);
    EXPECT_EQ(ids, c.ids);
  }
}

// Spell 1 leaves out the optional fields and shows the defaults, spell 2 sets them and adds values
// that have to be narrowed, and spell 3 gives wrong shapes that fall back to the defaults.
TEST(SpellHdDefinitions, SpellAndPartFieldsWithTheirDefaults) {
  const spell_hd::ParsedSpells parsed = spell_hd::parse_spells(R"({"spells": {
    "1": {"n": 2, "parts": [{"frames": [[0, 0, 1]]}]},
    "2": {"n": 2.9, "fms": 50.5, "d0": [10, -20], "oct_def": 3,
          "parts": [{"cls": "Pole", "u": 0.25, "v": -4, "unit": true, "oct": 5, "d0": [7, 8], "rot": true,
                     "lift": -12, "layer": "g", "mode": "mul", "up": 3,
                     "keys": [[0, 1, 99], [4, -1]], "frames": [[2, 3, 4], [65537, 1, 1]]}],
          "flash": {"T": [[255, 256, -1]], "C": [[1, 2, 3], [4, 5, 6]], "X": [[9, 9, 9]]},
          "shake": [0.5, 2]},
    "3": {"n": 1, "d0": [1], "parts": [{"cls": "", "d0": [1, 2, 3], "up": 0, "frames": [[0, 0, 1]]},
                                       {"up": -3, "d0": "x", "frames": [[0, 0, 1]]}]}}})");
  ASSERT_FALSE(parsed.parse_error) << parsed.error;
  ASSERT_EQ(parsed.spells.size(), 3u);

  const spell_hd::spell_def& plain = parsed.spells[0].def;
  EXPECT_FLOAT_EQ(plain.fms, 41.667f);
  EXPECT_EQ(plain.d0, (std::array<float, 2>{103.0f, 163.0f}));
  // The flag tells a missing oct_def from one given as 0, since the value reads 0 when the field
  // is absent. A part does without a flag and uses -1 for "not given".
  EXPECT_FALSE(plain.has_oct);
  EXPECT_EQ(plain.oct_def, 0);
  const spell_hd::part_def& p0 = plain.parts.at(0);
  EXPECT_EQ(p0.cls, 'T');
  EXPECT_EQ(p0.oct, -1);
  EXPECT_EQ(p0.d0, (std::array<float, 2>{0.0f, 0.0f}));
  EXPECT_FALSE(p0.unit || p0.rot || p0.ground || p0.multiply);
  EXPECT_EQ(p0.up, 1);
  EXPECT_TRUE(plain.flash[0].empty() && plain.flash[1].empty() && plain.shake.empty());

  const spell_hd::spell_def& full = parsed.spells[1].def;
  // 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(full.n, 2);
  EXPECT_FLOAT_EQ(full.fms, 50.5f);
  EXPECT_EQ(full.d0, (std::array<float, 2>{10.0f, -20.0f}));
  EXPECT_EQ(full.oct_def, 3);
  EXPECT_TRUE(full.has_oct);
  // 65537 narrows to 1, so sprite 2 stays the highest named.
  EXPECT_EQ(full.sprite_count, 3);
  const spell_hd::part_def& p = full.parts.at(0);
  // The class is the first letter of its name, so "Pole" gives P; an empty name falls back to T.
  EXPECT_EQ(p.cls, 'P');
  EXPECT_FLOAT_EQ(p.u, 0.25f);
  EXPECT_FLOAT_EQ(p.v, -4.0f);
  // Layer "g" sets ground and mode "mul" sets multiply; both flags are off when the fields are
  // left out.
  EXPECT_TRUE(p.unit && p.rot && p.ground && p.multiply);
  EXPECT_EQ(p.oct, 5);
  EXPECT_EQ(p.d0, (std::array<float, 2>{7.0f, 8.0f}));
  EXPECT_EQ(p.lift, -12);
  EXPECT_EQ(p.up, 3);
  ASSERT_EQ(p.keys.size(), 2u);
  // A key is a time and an index. The third number of [0, 1, 99] is ignored, and an index of -1 is
  // kept as it stands.
  EXPECT_EQ(p.keys[0].time, 0);
  EXPECT_EQ(p.keys[0].index, 1);
  EXPECT_EQ(p.keys[1].time, 4);
  EXPECT_EQ(p.keys[1].index, -1);
  ASSERT_EQ(p.frames.size(), 2u);
  EXPECT_EQ(p.frames[0].sprite, 2);
  EXPECT_EQ(p.frames[0].first, 3);
  EXPECT_EQ(p.frames[0].count, 4);
  // 65537 is 65536 + 1, and 16 bits keep the 1. Read at full width it would be past sprite 31, and
  // the whole spell would be dropped.
  EXPECT_EQ(p.frames[1].sprite, 1);
  // Colour channels are kept as bytes: 255 stays, 256 wraps to 0 and -1 wraps to 255. Slot 0 holds
  // list "T" and slot 1 list "C"; "X" is ignored.
  EXPECT_EQ(full.flash[0], (std::vector<spell_hd::colour3>{{255, 0, 255}}));
  EXPECT_EQ(full.flash[1], (std::vector<spell_hd::colour3>{{1, 2, 3}, {4, 5, 6}}));
  EXPECT_EQ(full.shake, (std::vector<float>{0.5f, 2.0f}));

  // d0 of one or three numbers (or not an array) keeps the default; up 0 and −3 give 1.
  const spell_hd::spell_def& odd = parsed.spells[2].def;
  EXPECT_EQ(odd.d0, (std::array<float, 2>{103.0f, 163.0f}));
  ASSERT_EQ(odd.parts.size(), 2u);
  for (const spell_hd::part_def& part : odd.parts) {
    EXPECT_EQ(part.cls, 'T');
    EXPECT_EQ(part.up, 1);
    EXPECT_EQ(part.d0, (std::array<float, 2>{0.0f, 0.0f}));
  }
}

// Lift serves as a label here, numbering the parts in file order so that the sorted order can be
// read back. The parts without frames stay because others in the spell name a sprite.
TEST(SpellHdDefinitions, PartsSortByLayerThenBlendKeepingFileOrder) {
  const spell_hd::ParsedSpells parsed = spell_hd::parse_spells(R"({"spells": {"4": {"n": 1, "parts": [
    {"lift": 0, "frames": [[0, 0, 1]]},
    {"lift": 1, "mode": "mul", "frames": [[0, 0, 1]]},
    {"lift": 2, "layer": "g"},
    {"lift": 3, "layer": "g", "mode": "mul"},
    {"lift": 4},
    {"lift": 5, "layer": "g", "mode": "mul"},
    {"lift": 6, "layer": "o", "mode": "mul"},
    {"lift": 7, "layer": "g", "mode": "add"}]}}})");
  ASSERT_EQ(parsed.spells.size(), 1u);
  std::vector<int> order;
  for (const auto& part : parsed.spells[0].def.parts) order.push_back(part.lift);
  // Ground parts come first and, within each layer, multiplied parts come before the rest: 3 and
  // 5, then 2 and 7, then 1 and 6, then 0 and 4. Equal parts keep their file order. Layer "o" and
  // mode "add" sort like a field left out.
  EXPECT_EQ(order, (std::vector<int>{3, 5, 2, 7, 1, 6, 0, 4}));
}

TEST(SpellHdDefinitions, LightKeysComeInWholeGroupsOfSeven) {
  // Builds the list 0 to 14, one number more than two groups of seven, so the last has to be cut
  // off.
  std::string fifteen = "[";
  for (int i = 0; i < 15; ++i) fifteen += (i ? ", " : "") + std::to_string(i);
  fifteen += "]";
  const spell_hd::ParsedLights parsed = spell_hd::parse_lights(R"({"step": 0.5, "spells": {
    "12": )" + fifteen + R"(, "3": [1, 2, 3, 4, 5, 6], "102": [1, 2, 3, 4, 5, 6, 7], "-1": [1, 2, 3, 4, 5, 6, 7],
    "4": 7, "5": [1, 2, 3, "x", 5, 6, 7]}})");
  ASSERT_TRUE(parsed.valid);
  // A step below 1 is raised to 1.
  EXPECT_FLOAT_EQ(parsed.step, 1.0f);
  // Spells 102 and -1 are outside the table, and neither mistyped entry is kept. Keys come in text
  // order, which puts "12" before "3". Six numbers make no whole group, so spell 3 stays in the
  // result with an empty list.
  ASSERT_EQ(parsed.spells.size(), 2u);
  EXPECT_EQ(parsed.spells[0].first, 12);
  EXPECT_EQ(parsed.spells[0].second.size(), 14u);
  EXPECT_FLOAT_EQ(parsed.spells[0].second[13], 13.0f);
  EXPECT_EQ(parsed.spells[1].first, 3);
  EXPECT_TRUE(parsed.spells[1].second.empty());
  EXPECT_EQ(parsed.skipped.size(), 1u);

  struct Step {
    const char* text;
    bool valid;
    float step;
  };
  // A missing or non-numeric step gives 40, and -3 is raised to 1. Without a "spells" object the
  // file is not valid, and then even a good step of 10 is not taken over.
  const Step steps[] = {
      {R"({"spells": {}})", true, 40.0f},          {R"({"step": 1, "spells": {}})", true, 1.0f},
      {R"({"step": 25.5, "spells": {}})", true, 25.5f}, {R"({"step": -3, "spells": {}})", true, 1.0f},
      {R"({"step": "x", "spells": {}})", true, 40.0f},  {R"({"step": 10})", false, 40.0f},
      {"{\"spells\": {", false, 40.0f},               {"[1, 2]", false, 40.0f},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.text);
    const spell_hd::ParsedLights light = spell_hd::parse_lights(s.text);
    EXPECT_EQ(light.valid, s.valid);
    EXPECT_FLOAT_EQ(light.step, s.step);
  }
}

// The key works out as 3000 + 32 * spell + slot: 3000 + 384 = 3384 for spell 12, slot 0, and 3000
// + 3232 + 31 = 6263 for the last one. Spells therefore follow each other without gap or overlap.
TEST(SpellHdDefinitions, SpriteKeysOfTheFirstAndLastSlots) {
  EXPECT_EQ(spell_hd::sprite_key(12, 0), 3384);
  EXPECT_EQ(spell_hd::sprite_key(101, 31), 6263);
  EXPECT_EQ(spell_hd::sprite_key(13, 0), spell_hd::sprite_key(12, 31) + 1);
}

class SpellHdLoad : public qm::test::LoadingFixture {
 protected:
  void SetUp() override {
    LoadingFixture::SetUp();
    std::filesystem::create_directories(dir_.path() / "effects/spells_hd");
  }
  // The list has to be gone before load() runs, because a load without it is what empties the
  // tables. The base fixture is taken down last, since load() still uses its folder and sprite
  // table.
  void TearDown() override {
    std::filesystem::remove(dir_.path() / "effects/spells_hd/spells_hd.json");
    load();  // leaves the tables empty for the tests after
    LoadingFixture::TearDown();
  }
  void write_file(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so a load on the next
    // line reads the full text. A second write under the same name replaces the first.
    std::ofstream(dir_.path() / "effects/spells_hd" / name, std::ios::binary | std::ios::trunc) << text;
  }
  int load() { return spell_hd::load_definitions(table(TableId::effects)); }
};

TEST_F(SpellHdLoad, LaterSpellingOfAnIdReplacesTheEarlier) {
  write("effects/spells_hd/s012.vrn", 3);
  // "012" sorts before "12", so "12" is read last.
  write_file("spells_hd.json", R"({"spells": {
    "12": {"n": 5, "fms": 20, "parts": [{"frames": [[0, 0, 1]]}]},
    "012": {"n": 5, "fms": 10, "parts": [{"frames": [[2, 0, 1]]}]}}})");
  // The result counts the records read, so the two spellings give 2 although they share one place
  // in the table.
  EXPECT_EQ(load(), 2);
  const spell_hd::spell_def& record = spell_hd::definitions()[12];
  EXPECT_TRUE(record.loaded);
  EXPECT_FLOAT_EQ(record.fms, 20.0f);
  // The earlier record named sprite 2 and so needed three sprites. A count of 1 shows that it was
  // replaced as a whole and not merged.
  EXPECT_EQ(record.sprite_count, 1);
  EXPECT_EQ(spell_hd::kept_spell_sheet_count(), 1);
}

TEST_F(SpellHdLoad, HdMarkerScalesTwoToEightSetTheLayout) {
  write_file("spells_hd.json", R"({"spells": {"10": {"n": 4, "parts": [{"frames": [[1, 0, 1]]}]}}})");
  for (int scale : {0, 1, 2, 5, 8, 9}) {
    SCOPED_TRACE(scale);
    // The table is emptied for each scale, so the sprites checked below come from this round's
    // archive.
    table(TableId::effects).clear();
    const qm::test::TestHdMarker marker{static_cast<std::uint8_t>(scale), 1, 6};
    qm::test::write_test_archive(dir_.path(), "effects/spells_hd/s010.vrn", 2, &marker);
    ASSERT_EQ(load(), 1);
    qm::test::LoaderSprite* first = at(TableId::effects, spell_hd::sprite_key(10, 0));
    qm::test::LoaderSprite* second = at(TableId::effects, spell_hd::sprite_key(10, 1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Scales 0, 1 and 9 are outside the range and count as no marker: the sprite gets scale 1 and
    // 0 HD frames. Inside the range, the 6 frames come from the marker's last number.
    const bool hd = scale >= 2 && scale <= 8;
    EXPECT_EQ(first->hd_scale, hd ? scale : 1);
    EXPECT_EQ(first->hd_frames, hd ? 6 : 0);
    EXPECT_EQ(second->hd_scale, 1);  // no marker on this entry
  }
}

TEST_F(SpellHdLoad, LightFileFollowsTheListAndLogsItsCount) {
  write("effects/spells_hd/s012.vrn", 1);
  write_file("spell_lights.json", R"({"step": 0.5, "spells": {
    "12": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15], "3": [1, 2, 3, 4, 5, 6], "200": [1, 2, 3, 4, 5, 6, 7]}})");
  // No list: the light file is not read either.
  EXPECT_EQ(load(), 0);
  EXPECT_EQ(console_, "");
  EXPECT_TRUE(spell_hd::light_keys().spells[12].empty());

  write_file("spells_hd.json", R"({"spells": {"12": {"n": 2, "parts": [{"frames": [[0, 0, 1]]}]}}})");
  console_.clear();
  EXPECT_EQ(load(), 1);
  // The light count is 1 because spell 3 has too few numbers for a group and spell 200 is outside
  // the table. Of spell 12's 15 numbers, 14 are kept.
  EXPECT_EQ(console_, "[spell_hd] 1 magias en HD\n[spell_hd] luz de noche de 1 magias\n");
  EXPECT_FLOAT_EQ(spell_hd::light_keys().step, 1.0f);
  EXPECT_EQ(spell_hd::light_keys().spells[12].size(), 14u);
  EXPECT_TRUE(spell_hd::light_keys().spells[3].empty());

  // A malformed light file gives no lights and no line.
  write_file("spell_lights.json", R"({"spells": {"12": [1, 2)");
  console_.clear();
  EXPECT_EQ(load(), 1);
  EXPECT_EQ(console_, "[spell_hd] 1 magias en HD\n");
  // The lights and the step of the load before are gone, so a load starts from empty lights and
  // the default step of 40. The spell list itself is not affected by a broken light file.
  EXPECT_TRUE(spell_hd::light_keys().spells[12].empty());
  EXPECT_FLOAT_EQ(spell_hd::light_keys().step, 40.0f);

  // A wrongly typed list costs that spell alone, with one line.
  write_file("spell_lights.json", R"({"spells": {"12": [1, 2, 3, 4, 5, 6, 7], "4": [1, 2, 3, 4, 5, 6, {}]}})");
  console_.clear();
  EXPECT_EQ(load(), 1);
  // Only the start of the output is compared, because the rest of the second line is the reason
  // for the error, whose wording is not fixed here.
  EXPECT_EQ(console_.find("[spell_hd] 1 magias en HD\n[spell_hd] spell_lights.json: "), 0u) << console_;
  EXPECT_NE(console_.find("\n[spell_hd] luz de noche de 1 magias\n"), std::string::npos) << console_;
  EXPECT_EQ(spell_hd::light_keys().spells[12].size(), 7u);
  EXPECT_TRUE(spell_hd::light_keys().spells[4].empty());
}

TEST_F(SpellHdLoad, PreloadReadyAndFindFollowTheRecord) {
  write("effects/spells_hd/s012.vrn", 3);
  // Naming sprite 1 makes the record need two sprites, slots 0 and 1, even though no part uses
  // slot 0.
  write_file("spells_hd.json", R"({"spells": {"12": {"n": 2, "parts": [{"frames": [[1, 0, 1]]}]}}})");
  ASSERT_EQ(load(), 1);
  SpriteTable& sprites = table(TableId::effects);
  auto* first = new qm::test::RecordingSprite();
  auto* second = new qm::test::RecordingSprite();
  auto* beyond = new qm::test::RecordingSprite();
  sprites.set(3384, first);
  sprites.set(3385, second);
  sprites.set(3386, beyond);  // the record names two sprites
  second->unload();
  beyond->unload();

  EXPECT_FALSE(spell_hd::sprites_ready(sprites, 12));
  spell_hd::preload(sprites, 12);
  // Preload asks only for what is needed: the first sprite is already loaded, and the third lies
  // past the record's count. The request alone does not make the spell ready; that takes the
  // loaded sprite.
  EXPECT_TRUE(first->async_loads().empty());
  EXPECT_EQ(second->async_loads().size(), 1u);
  EXPECT_TRUE(beyond->async_loads().empty());
  second->ensure_loaded();
  EXPECT_TRUE(spell_hd::sprites_ready(sprites, 12));
  sprites.erase(3384);
  // A needed sprite missing from the table makes the spell not ready, though the other is loaded.
  // The test does not use the erased sprite's pointer after this.
  EXPECT_FALSE(spell_hd::sprites_ready(sprites, 12));
  spell_hd::preload(sprites, 12);  // a missing sprite is skipped

  EXPECT_TRUE(spell_hd::sprites_ready(sprites, 13));  // no sprites
  EXPECT_EQ(spell_hd::find_sprite(sprites, 12, 1), second);
  // The lookup goes by the 32 slots of a spell and not by the record's count, so slot 2 is found
  // although the record needs only two sprites.
  EXPECT_EQ(spell_hd::find_sprite(sprites, 12, 2), beyond);
  EXPECT_EQ(spell_hd::find_sprite(sprites, 12, 0), nullptr);
  // Outside the tables nothing is found, even where another spell's key lies.
  EXPECT_EQ(spell_hd::find_sprite(sprites, 11, 32), nullptr);
  // By the key formula this would be 3415, which is slot 31 of spell 12, so the slot has to be
  // checked before the key is worked out.
  EXPECT_EQ(spell_hd::find_sprite(sprites, 13, -1), nullptr);
  EXPECT_EQ(spell_hd::find_sprite(sprites, 102, 0), nullptr);
  EXPECT_EQ(spell_hd::find_sprite(sprites, -1, 0), nullptr);
  spell_hd::preload(sprites, 102);
  // An id outside the table has nothing to wait for and counts as ready, like a spell without
  // sprites.
  EXPECT_TRUE(spell_hd::sprites_ready(sprites, -5));
}

}  // namespace
