// Loading stage 0 over a generated install: the interface lists, telescope
// sheets, single sheets, the emoji and damage-style hand-overs and the fonts.
#include "client/core/loading/stages_interface.h"

#include "client/render/text/bitmap_font.h"
#include "client/render/text/font_table.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/options/emoji_sprite.h"
#include "tests/client/core/loading/stages_fixture.h"
#include "tests/support/net_log_capture.h"

namespace loading = qm::loading;
namespace text = qm::shared::text;
using loading::TableId;
using qm::test::StageRow;

namespace {

// Runs the interface stage with process-wide state put under test control. The stage leaves its
// results in the sprite tables and also in globals: the bitmap fonts, the emoji sprite and the
// damage text sprite. Those globals outlive a single test, so SetUp and TearDown bracket each run,
// and the tests clear fonts themselves when they run the stage more than once.
class InterfaceStage : public qm::test::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // The previous factory is remembered before it is replaced, so that TearDown can put it back.
    // Clearing the fonts afterwards keeps one registered by an earlier test from satisfying a
    // resolve_bitmap check here.
    saved_factory_ = text::get_bitmap_font_factory();
    text::set_bitmap_font_factory(&font_factory_);
    text::clear_bitmap_fonts();
  }
  // The globals are released before the base fixture tears down. font_factory_ is a member of this
  // object, so the global factory pointer must be switched back before the fixture is destroyed.
  // The two sprite setters drop pointers to sprites that the tables hold.
  void TearDown() override {
    text::clear_bitmap_fonts();
    text::set_bitmap_font_factory(saved_factory_);
    qm::options::set_emoji_sprite(nullptr);
    qm::hud::set_damage_text_sprite(nullptr, 0);
    StageFixture::TearDown();
  }

  text::SFMLBitmapFontFactory font_factory_;
  text::BitmapFontFactory* saved_factory_ = nullptr;
};

// Each row writes more sprites than the stage should store, so the number stored comes from the
// stage and not from the archive's size. For example telescope2 holds 9 sprites, but only keys 455
// to 458 are checked, with entries 0 to 3. The telescope rows together fill 420 to 466 without a
// gap, although not in the order of their names.
const std::vector<StageRow> kSheetRows = {
    {"interface/telescope", 40, TableId::sprites, 420, 32},
    {"interface/telescope2", 9, TableId::sprites, 455, 4},
    {"interface/telescope3", 9, TableId::sprites, 452, 2},
    {"interface/telescope4", 9, TableId::sprites, 454, 1},
    {"interface/telescope5", 9, TableId::sprites, 459, 1},
    {"interface/telescope6", 9, TableId::sprites, 460, 1},
    {"interface/telescope7", 9, TableId::sprites, 461, 1},
    {"interface/telescope8", 9, TableId::sprites, 462, 1},
    {"interface/telescope9", 9, TableId::sprites, 463, 1},
    {"interface/telescope10", 9, TableId::sprites, 464, 1},
    {"interface/telescope11", 9, TableId::sprites, 465, 1},
    {"interface/telescope12", 9, TableId::sprites, 466, 1},
    {"interface/gfxstyles", 3, TableId::sprites, 91, 1},
    {"interface/vamp_hud", 3, TableId::sprites, 92, 1},
    {"interface/talents", 3, TableId::sprites, 100, 1},
    {"interface/talent_tree", 3, TableId::sprites, 101, 1},
    {"interface/monster", 3, TableId::sprites, 50, 1},
    {"interface/achievements", 3, TableId::sprites, 93, 1},
    {"interface/fishing_rod", 3, TableId::sprites, 94, 1},
    {"interface/fish_emblems", 3, TableId::sprites, 95, 1},
    {"interface/city_emblems", 3, TableId::sprites, 96, 1},
    {"interface/tombstone", 3, TableId::sprites, 97, 1},
    {"interface/card_frames", 3, TableId::sprites, 98, 1},
    {"interface/card_skins", 3, TableId::sprites, 99, 1},
    {"interface/navi", 3, TableId::sprites, 10994, 1},
    {"interface/damage_styles", 3, TableId::sprites, 102, 1},
    {"interface/settings_previews", 3, TableId::sprites, 103, 1},
    {"interface/guildicon", 3, TableId::sprites, 18500, 1},
};

TEST_F(InterfaceStage, EverySheetLandsUnderItsKeys) {
  install(kSheetRows);
  // These two archives stay outside kSheetRows. The four font sheets go to keys 30, 31, 22 and 34,
  // which a row cannot express because its keys must be consecutive.
  write("interface/emoji_atlas.pak", 1);
  write("interface/sprite_fonts.pak", 4);
  loading::run_interface_stage(tables_);
  expect_rows(kSheetRows);
  EXPECT_EQ(at(TableId::sprites, 420)->follows_quality, false);
  EXPECT_EQ(at(TableId::sprites, 18500)->follows_quality, true);
  // The fixed lists land too: the emoji sheet and the four font sheets.
  const std::pair<std::int32_t, int> fixed[] = {{90, 0}, {30, 0}, {31, 1}, {22, 2}, {34, 3}};
  for (auto [key, entry] : fixed) EXPECT_EQ(entry_at(TableId::sprites, key), entry) << key;
  // Addresses are compared, not contents: the hand-over must pass on the very sprite the table
  // holds, not a second copy of the sheet.
  EXPECT_EQ(qm::options::emoji_sprite(), table(TableId::sprites).get(90));
  EXPECT_EQ(qm::hud::damage_text_sprite(), table(TableId::sprites).get(102));
}

TEST_F(InterfaceStage, SmoothedSheets) {
  // The emoji sheet and the talent tree are loaded at once and smoothed; the
  // guild icon only when it has HD rectangles (these have none); others stay.
  install(kSheetRows);
  write("interface/emoji_atlas.pak", 1);
  loading::run_interface_stage(tables_);
  struct Case {
    std::int32_t key;
    int loads;
    bool smooth;
  };
  // A load count of 0 means the sprite is registered under its key but the stage has not loaded it
  // yet. Key 90 is the emoji sheet, 101 the talent tree and 18500 the guild icon; 100 and 420
  // stand for the ordinary sheets.
  const Case cases[] = {{90, 1, true}, {101, 1, true}, {18500, 0, false}, {100, 0, false}, {420, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    qm::test::LoaderSprite* s = at(TableId::sprites, c.key);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->loads, c.loads);
    EXPECT_EQ(s->smooth, c.smooth);
  }
}

TEST_F(InterfaceStage, EmptyInstallLeavesNullsAndNoFonts) {
  qm::test::LogCapture log;
  // An earlier run's sheet must not survive a run without one.
  qm::test::LoaderSprite earlier("old", 0, false, &factory_.alive);
  // The pointer starts out non-null, so the null check after the run can pass only if the stage
  // itself overwrites it when the sheet is missing.
  qm::options::set_emoji_sprite(&earlier);
  loading::run_interface_stage(tables_);
  EXPECT_EQ(qm::options::emoji_sprite(), nullptr);
  EXPECT_EQ(qm::hud::damage_text_sprite(), nullptr);
  for (int font = 1; font <= 6; ++font) EXPECT_EQ(text::resolve_bitmap(font), nullptr) << font;
  EXPECT_EQ(table(TableId::sprites).size(), 0u);
  // The six first lists and the font sheets each leave one line; the guild
  // icon is silent.
  EXPECT_EQ(lines_with(log.text(), "Failed to load '").size(), 7u);
  // One name is picked from each group in the total of seven: the font sheets here, and one of the
  // six first lists below.
  EXPECT_EQ(log.count("Failed to load 'interface/sprite_fonts'"), 1u);
  EXPECT_EQ(log.count("Failed to load 'interface/emoji_atlas'"), 1u);
  EXPECT_EQ(log.count("guildicon"), 0u);
}

// A damaged archive must cost only its own sprites. The truncated case keeps the first 10 bytes of
// a 12-sprite archive, while the garbage case keeps the full length and overwrites every byte.
TEST_F(InterfaceStage, DamagedArchivesEndOnlyTheirStep) {
  struct Case {
    const char* name;
    bool truncate;  // else garbage of the same length
  };
  const Case cases[] = {{"truncated inside the index", true}, {"garbage", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, sheets stored by the first case would still be in the table and could hide a
    // failure in the second.
    table(TableId::sprites).clear();
    install(kSheetRows);
    write("interface/sprite_fonts.pak", 4);
    // The damage has to come after install, which writes a good telescope archive and would
    // otherwise replace the broken one.
    for (const char* damaged : {"interface/newmaps.pak", "interface/telescope.pak", "interface/game_dialogs.pak"}) {
      const qm::test::Bytes whole = qm::test::make_test_archive(12);
      qm::test::Bytes bytes(whole.begin(), whole.begin() + 10);
      if (!c.truncate) bytes.assign(whole.size(), 0xA5);
      qm::test::write_bytes(in_folder(damaged), bytes);
    }
    qm::test::LogCapture log;
    loading::run_interface_stage(tables_);
    EXPECT_EQ(log.count("Failed to load 'interface/newmaps': "), 1u);
    EXPECT_EQ(log.count("Failed to load 'interface/game_dialogs': "), 1u);
    EXPECT_EQ(at(TableId::sprites, 420), nullptr);
    EXPECT_EQ(at(TableId::sprites, 35), nullptr);
    // The rest of the stage still ran.
    EXPECT_EQ(entry_at(TableId::sprites, 455), 0);
    EXPECT_EQ(entry_at(TableId::sprites, 103), 0);
    EXPECT_NE(text::resolve_bitmap(1), nullptr);
  }
}

TEST_F(InterfaceStage, FontsOnlyFromPresentSheets) {
  struct Case {
    const char* name;
    int sheets;  // entries of "interface/sprite_fonts": keys 30, 31, 22, 34 in that order
    bool registered[6];
  };
  // A short font archive stops its list at the first missing entry, so the
  // fonts after it stay unregistered.
  const Case cases[] = {
      {"all four sheets", 4, {true, true, true, true, true, true}},
      {"first two", 2, {true, true, false, false, false, false}},
      {"none", 0, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    table(TableId::sprites).clear();
    // Fonts live outside the sprite table, so both are cleared. Otherwise the six fonts of the
    // first case would still resolve in the second, which expects only two.
    text::clear_bitmap_fonts();
    // With 0 sheets the archive exists but has no entries, unlike the empty install, where the
    // file is absent.
    write("interface/sprite_fonts.pak", static_cast<std::size_t>(c.sheets));
    loading::run_interface_stage(tables_);
    for (int font = 1; font <= 6; ++font) {
      // Font numbers start at 1 and the array at 0, so font 3 reads registered[2]. With two
      // sheets, keys 30 and 31 are filled and the list stops at 22, which leaves fonts 3 to 6
      // unregistered.
      EXPECT_EQ(text::resolve_bitmap(font) != nullptr, c.registered[font - 1]) << font;
    }
  }
}

TEST_F(InterfaceStage, FontOneUsesTheWidthTable) {
  write("interface/sprite_fonts.pak", 4);
  loading::run_interface_stage(tables_);
  text::IBitmapFont* font1 = text::resolve_bitmap(1);
  ASSERT_NE(font1, nullptr);
  // Spot checks, including characters outside the groups below: the space, '{' and '~' are covered
  // only here.
  const std::pair<char, int> widths[] = {{'A', 15}, {'W', 20}, {' ', 5},  {'!', 8}, {'0', 8},
                                         {'1', 6},  {'7', 10}, {'@', 8},  {'Z', 14}, {'[', 8},
                                         {'`', 8},  {'a', 8},  {'i', 4},  {'m', 11}, {'w', 14},
                                         {'z', 8},  {'{', 5},  {'~', 5}};
  for (auto [c, w] : widths) EXPECT_EQ(font1->char_width(c), w) << c;
  // Every character of the table, group by group.
  struct Group {
    char from;
    std::vector<int> widths;  // one per character from `from` on; a single value repeats
    int length;
  };
  // The groups follow one another in character order. The first runs 16 characters from '!' and so
  // ends with '0', which is why the next starts at '1'. In the last group 'm' is offset 12 and
  // gets width 11.
  const Group groups[] = {
      {'!', {8}, 16},
      {'1', {6, 8, 7, 8, 8, 9, 10, 9, 7}, 9},
      {':', {8}, 7},
      {'A', {15, 16, 12, 17, 14, 15, 14, 16, 10, 13, 19, 10, 17, 17, 15, 14, 15, 16, 13, 17, 16, 16, 20, 17, 16, 14},
       26},
      {'[', {8}, 6},
      {'a', {8, 6, 7, 8, 7, 7, 7, 7, 4, 7, 7, 4, 11, 7, 8, 8, 7, 8, 6, 5, 8, 9, 14, 8, 9, 8}, 26},
  };
  int covered = 0;
  for (const Group& g : groups) {
    for (int i = 0; i < g.length; ++i) {
      const char c = static_cast<char>(g.from + i);
      const int w = g.widths.size() == 1 ? g.widths[0] : g.widths[static_cast<std::size_t>(i)];
      EXPECT_EQ(font1->char_width(c), w) << c;
    }
    covered += g.length;
  }
  // Guards the table itself: 16 + 9 + 7 + 26 + 6 + 26 is 90, the number of characters from '!' to
  // 'z'. A dropped group or a wrong length shows up here.
  EXPECT_EQ(covered, 'z' - '!' + 1);
  // The text width is the plain sum of the character widths, 55, with nothing added between
  // characters and the space counted as 5.
  EXPECT_EQ(font1->text_width("AW A"), 15 + 20 + 5 + 15);

  text::IBitmapFont* digits = text::resolve_bitmap(3);
  ASSERT_NE(digits, nullptr);
  // In font 3 the '1' is narrower than the other characters checked, and the space and a letter
  // get the same 6 as the digits.
  const std::pair<char, int> digit_widths[] = {{'0', 6}, {'1', 4}, {'9', 6}, {' ', 6}, {'A', 6}};
  for (auto [c, w] : digit_widths) EXPECT_EQ(digits->char_width(c), w) << c;
}

}  // namespace
