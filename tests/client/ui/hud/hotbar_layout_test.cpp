/*
 * Checks the hotbar layout code by letting it read and write real files below a temporary working
 * directory. Layout text enters through a file or straight through read_hotbar_layout_text,
 * becomes a HotbarLayout, and is compared again as the exact text a save leaves on the disk. The
 * module holds its layout between calls, so a test that rewrites the file of a loaded character
 * must call reset_hotbar_layout before it reads again. The edit calls name no character: they act
 * on the one last passed to hotbar_layout, so that call has to come first.
 */
#include "client/ui/hud/hotbar_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_faults.h"

namespace {

using qm::hud::HotbarLayout;
using qm::hud::HotbarSlot;
using qm::test::WriteFault;

class HotbarFile : public ::testing::Test {
 protected:
  // The module works with relative paths such as save/layouts, so the working directory has to be
  // the temporary one before a test body runs.
  HotbarFile() : cwd(dir.path()) {}
  void SetUp() override {
    // These caches live outside the fixture, so they are dropped before and after each test to
    // keep one test's layout from reaching the next.
    qm::shared::data::reset_packaged_layout_cache();
    qm::hud::reset_hotbar_layout();
    qm::shared::set_time_ms_source([this] { return now; });
  }
  void TearDown() override {
    // The clock lambda captures this fixture, so it has to be removed before the fixture is
    // destroyed.
    qm::shared::set_time_ms_source({});
    qm::hud::reset_hotbar_layout();
    qm::shared::data::reset_packaged_layout_cache();
  }

  // hotbar_layout_path creates save/layouts as it builds the path, so the stream can open the file
  // without further setup. The stream is a temporary and closes at the end of the statement, which
  // puts the text on the disk before the module reads it. Binary mode keeps "\n" and "\r\n" as
  // given.
  void write_file(const std::string& name, const std::string& text) {
    std::ofstream(dir.path() / qm::hud::hotbar_layout_path(name), std::ios::binary) << text;
  }
  // A missing file gives an empty string, so it shows up as a failed comparison in the test.
  std::string read_file(const std::string& name) {
    std::ifstream in(dir.path() / qm::hud::hotbar_layout_path(name), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Must stay declared before cwd, which is built from its path; members are built in this order
  // and destroyed in reverse.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd;
  // Starts above zero, so a flash stamped with it differs from the 0 reported for a slot out of
  // range.
  std::int64_t now = 5000;
};

// Other characters are dropped one byte at a time: "a_b-9/../c" loses the hyphen, slashes and dots
// and becomes "a_b9c", so it adds no directory to the path. A name with nothing left falls back to
// "default", which means such characters share one file.
TEST_F(HotbarFile, PathKeepsAsciiLettersDigitsAndUnderscore) {
  struct Case {
    const char* name;
    const char* path;
  } cases[] = {{"Ana", "save/layouts/Ana_hotbar.cfg"},
               {"Dark Knight", "save/layouts/DarkKnight_hotbar.cfg"},
               {"a_b-9/../c", "save/layouts/a_b9c_hotbar.cfg"},
               {"\xC3\x89\xC3\xA9\xE6\x97\xA5", "save/layouts/default_hotbar.cfg"},
               {"", "save/layouts/default_hotbar.cfg"},
               {"x\xC3\xA9y", "save/layouts/xy_hotbar.cfg"}};
  for (const Case& c : cases) EXPECT_EQ(qm::hud::hotbar_layout_path(c.name), c.path) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "save/layouts"));
}

TEST_F(HotbarFile, MissingFileGivesDefaults) {
  const HotbarLayout& layout = qm::hud::hotbar_layout("Nobody");
  // loaded is true even though no file exists: it tells that the lookup was done, not that a file
  // was found.
  EXPECT_TRUE(layout.loaded);
  EXPECT_EQ(layout.name, "Nobody");
  EXPECT_EQ(layout.slot_count, 10);
  EXPECT_TRUE(layout.small);
  EXPECT_FALSE(layout.hidden);
  for (const HotbarSlot& slot : layout.slots) EXPECT_EQ(slot, HotbarSlot{});
}

// The count is held between 6 and 10: 3 and -4 rise to 6, 99 drops to 10. A word that is not a
// number leaves the default of 10.
TEST_F(HotbarFile, SlotCountsAreClampedAndWrittenBackClamped) {
  struct Case {
    const char* line;
    int count;
    const char* saved;
  } cases[] = {{"slots 3\n", 6, "slots 6\n"}, {"slots 99\n", 10, "slots 10\n"}, {"slots 7\n", 7, "slots 7\n"},
               {"slots -4\n", 6, "slots 6\n"}, {"slots x\n", 10, "slots 10\n"}};
  for (const Case& c : cases) {
    write_file("Ana", c.line);
    // The name stays "Ana" in each round, so without the reset the layout of the round before
    // could be returned.
    qm::hud::reset_hotbar_layout();
    EXPECT_EQ(qm::hud::hotbar_layout("Ana").slot_count, c.count) << c.line;
    qm::hud::save_hotbar_layout();
    EXPECT_EQ(read_file("Ana"), std::string(c.saved) + "small 1\n") << c.line;
  }
}

// Lines that do not parse are skipped without harming the rest. The slot is the leading number of
// the first word, so "5x" is 5 and "07" is 7. Slot 12 is refused and not wrapped, which is why
// that case looks at slot 2.
TEST_F(HotbarFile, LinesAndTheirEffect) {
  struct Case {
    const char* text;
    int slot;
    HotbarSlot expected;
  } cases[] = {
      {"4 spell 12\n4 item 300\n", 4, {HotbarSlot::kItem, 300}},  // a later line wins
      {"4 item 300\n4 spell 12\n", 4, {HotbarSlot::kSpell, 12}},
      {"12 item 5\n", 2, {}},
      {"-1 item 5\n", 0, {}},
      {"3 item\n", 3, {}},
      {"3 potion 4\n", 3, {}},
      {"3 item 40 trailing words\n", 3, {HotbarSlot::kItem, 40}},
      {"  9\tspell\t7  \r\n", 9, {HotbarSlot::kSpell, 7}},
      {"07 spell 1", 7, {HotbarSlot::kSpell, 1}},
      {"5x item 8\n", 5, {HotbarSlot::kItem, 8}},
      // A first word that is not a number is no slot: slot 0 stays empty.
      {"abc item 33\n", 0, {}},
      {"item 33\n", 0, {}},
      {"\n\n   \n", 0, {}},
  };
  for (const Case& c : cases) {
    HotbarLayout layout;
    qm::hud::read_hotbar_layout_text(c.text, layout);
    EXPECT_EQ(layout.slots[static_cast<std::size_t>(c.slot)], c.expected) << c.text;
    // A refused or misread slot word could end up as 0, so slot 0 is checked even when the case is
    // about another slot.
    if (c.slot != 0) {
      EXPECT_EQ(layout.slots[0], HotbarSlot{}) << c.text;
    }
  }
}

TEST_F(HotbarFile, FlagsLoneHiddenZeroAndRoundTrip) {
  write_file("Ana", "hidden 0\n");
  const HotbarLayout& layout = qm::hud::hotbar_layout("Ana");
  EXPECT_FALSE(layout.hidden);
  EXPECT_TRUE(layout.small);
  qm::hud::save_hotbar_layout();
  // The slots and small lines are written even at their defaults, while hidden appears only when
  // it is set.
  EXPECT_EQ(read_file("Ana"), "slots 10\nsmall 1\n");

  write_file("Bo", "small 0\nhidden 5\nslots 8\n9 item 1234\n0 spell 99\n");
  const HotbarLayout& bo = qm::hud::hotbar_layout("Bo");
  EXPECT_EQ(bo.name, "Bo");
  EXPECT_FALSE(bo.small);
  EXPECT_TRUE(bo.hidden);
  qm::hud::save_hotbar_layout();
  const std::string saved = read_file("Bo");
  // Saving normalises the text: "hidden 5" becomes "hidden 1", and the entries come out in slot
  // order although 9 was read before 0.
  EXPECT_EQ(saved, "slots 8\nsmall 0\nhidden 1\n0 spell 99\n9 item 1234\n");
  HotbarLayout again;
  qm::hud::read_hotbar_layout_text(saved, again);
  EXPECT_EQ(again.slots, bo.slots);
  EXPECT_EQ(again.slot_count, 8);
}

TEST_F(HotbarFile, TwoWordNameAndNonAsciiNameFiles) {
  qm::hud::hotbar_layout("Dark Knight");
  // The edit calls save by themselves; the file is read back with no call to save_hotbar_layout.
  qm::hud::set_hotbar_spell(1, 3);
  EXPECT_EQ(read_file("DarkKnight"), "slots 10\nsmall 1\n1 spell 3\n");
  qm::hud::hotbar_layout("\xC3\x89\xC3\xA9");
  qm::hud::set_hotbar_item(2, 55);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "save/layouts/default_hotbar.cfg"));
  EXPECT_EQ(read_file("default"), "slots 10\nsmall 1\n2 item 55\n");
}

TEST_F(HotbarFile, SwitchingCharactersReloads) {
  write_file("Ana", "3 spell 4\n");
  write_file("Bo", "3 item 9\n");
  EXPECT_EQ(qm::hud::hotbar_layout("Ana").slots[3], (HotbarSlot{HotbarSlot::kSpell, 4}));
  EXPECT_EQ(qm::hud::hotbar_layout("Bo").slots[3], (HotbarSlot{HotbarSlot::kItem, 9}));
  // Bo was looked up last, so only Bo's slot is cleared. Ana's entry survives, and the clear is
  // still there after switching away and back.
  qm::hud::clear_hotbar_slot(3);
  EXPECT_EQ(qm::hud::hotbar_layout("Ana").slots[3], (HotbarSlot{HotbarSlot::kSpell, 4}));
  EXPECT_EQ(qm::hud::hotbar_layout("Bo").slots[3], HotbarSlot{});
}

TEST_F(HotbarFile, EditsCheckRangesSaveAndFlash) {
  qm::hud::hotbar_layout("Ana");
  now = 7000;
  qm::hud::set_hotbar_item(2, 501);
  EXPECT_EQ(qm::hud::hotbar_flash_time(2), 7000u);
  now = 7500;
  qm::hud::set_hotbar_item(2, 501);  // the same item again: one entry, flash restarted
  EXPECT_EQ(qm::hud::hotbar_flash_time(2), 7500u);
  qm::hud::set_hotbar_spell(5, 99);
  // 99 is the highest spell accepted, item 0 is refused, and slots run from 0 to 9. The refused
  // calls leave no line in the file.
  qm::hud::set_hotbar_spell(6, 100);
  qm::hud::set_hotbar_spell(-1, 3);
  qm::hud::set_hotbar_spell(10, 3);
  qm::hud::set_hotbar_item(7, 0);
  qm::hud::set_hotbar_item(11, 5);
  EXPECT_EQ(read_file("Ana"), "slots 10\nsmall 1\n2 item 501\n5 spell 99\n");

  qm::hud::swap_hotbar_slots(2, 5);
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kSpell, 99}));
  EXPECT_EQ(qm::hud::bar_slot_entry(5), (HotbarSlot{HotbarSlot::kItem, 501}));
  EXPECT_EQ(qm::hud::hotbar_flash_time(2), 7500u);  // flash times stay with the slot
  EXPECT_EQ(qm::hud::hotbar_flash_time(5), 7500u);
  // One bad index, in either position, cancels the whole swap.
  qm::hud::swap_hotbar_slots(2, 10);
  qm::hud::swap_hotbar_slots(-2, 5);
  EXPECT_EQ(qm::hud::bar_slot_entry(2), (HotbarSlot{HotbarSlot::kSpell, 99}));

  qm::hud::clear_hotbar_slot(5);
  qm::hud::clear_hotbar_slot(-1);
  // The setter clamps as the parser does, so 4 is stored as 6.
  qm::hud::set_hotbar_slot_count(4);
  qm::hud::set_hotbar_small(false);
  qm::hud::set_hotbar_hidden(true);
  EXPECT_EQ(qm::hud::bar_slot_count(), 6);
  EXPECT_FALSE(qm::hud::bar_is_small());
  EXPECT_TRUE(qm::hud::bar_is_hidden());
  // Reading out of range is allowed and gives an empty slot, or 0 for the flash time.
  EXPECT_EQ(qm::hud::bar_slot_entry(-1), HotbarSlot{});
  EXPECT_EQ(qm::hud::bar_slot_entry(10), HotbarSlot{});
  EXPECT_EQ(qm::hud::hotbar_flash_time(10), 0u);
  EXPECT_EQ(read_file("Ana"), "slots 6\nsmall 0\nhidden 1\n2 spell 99\n");
}

// The count does not trim the entries: slot 8 lies past a count of 6 but is still written back.
// small was already true, yet the added "small 1" line shows that setting it again saves the file.
TEST_F(HotbarFile, SlotsPastTheCountAreKept) {
  write_file("Ana", "slots 6\n8 spell 2\n");
  qm::hud::hotbar_layout("Ana");
  qm::hud::set_hotbar_small(true);
  EXPECT_EQ(read_file("Ana"), "slots 6\nsmall 1\n8 spell 2\n");
}

// A save that cannot finish leaves the last saved layout on the disk, never
// an empty bar, and says so in the log; the bar in play keeps the edit.
TEST_F(HotbarFile, FailedSaveKeepsTheLastSavedLayout) {
  const std::string path = "save/layouts/Ana_hotbar.cfg";
  for (const WriteFault fault : qm::test::write_faults()) {
    SCOPED_TRACE(qm::test::fault_name(fault));
    qm::test::LogCapture log;
    write_file("Ana", "slots 8\n2 item 501\n");
    qm::hud::reset_hotbar_layout();
    qm::hud::hotbar_layout("Ana");
    // This good save rewrites the file in its full form, so the text kept in saved is what a later
    // failed save must leave untouched.
    ASSERT_TRUE(qm::hud::save_hotbar_layout());
    const std::string saved = read_file("Ana");
    {
      // The fault lasts only to the end of this block, so the checks and the reload below run with
      // normal file access.
      qm::test::ScopedWriteFault failing(fault, dir.path() / "save/layouts");
      qm::hud::set_hotbar_spell(4, 7);
      qm::hud::clear_hotbar_slot(2);
      EXPECT_FALSE(qm::hud::save_hotbar_layout());
    }
    EXPECT_EQ(qm::hud::bar_slot_entry(4), (HotbarSlot{HotbarSlot::kSpell, 7}));
    EXPECT_EQ(qm::hud::bar_slot_entry(2), HotbarSlot{});
    EXPECT_EQ(read_file("Ana"), saved);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "save/layouts")) {
      files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"Ana_hotbar.cfg"}) << "no temporary file is left";

    // Drops the edits held in memory, so the next lookup shows what the disk holds.
    qm::hud::reset_hotbar_layout();
    const HotbarLayout& reloaded = qm::hud::hotbar_layout("Ana");
    EXPECT_EQ(reloaded.slot_count, 8);
    EXPECT_EQ(reloaded.slots[2], (HotbarSlot{HotbarSlot::kItem, 501}));
    EXPECT_EQ(reloaded.slots[4], HotbarSlot{});

    // The two edits saved too, and failed alike.
    EXPECT_EQ(log.count(qm::test::fault_log_line(fault, path)), 3u) << log.text();
  }
}

}  // namespace
