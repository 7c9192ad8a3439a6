// The bag's settings file: what any content reads as, the per-character
// path, and a round trip through a real folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/assets/install_layout.h"
#include "client/windows/items/bag/bag_layout_file.h"
#include "tests/support/temp_dir.h"

namespace {

// The return value is the count of numbers used: ten, seven or none. Text that breaks off early
// takes nothing, so "1 2 3x" leaves x at its default although two good numbers come first. Width
// 5000 becomes 420, height 1 becomes 185, and a flag of 7 reads as true.
TEST(BagLayoutText, AnyContentGivesDefaultsOrClampedNumbers) {
  struct Case {
    const char* name;
    const char* text;
    int taken;
    // Same order as the numbers in the text, so a row can be compared with its string from left to
    // right.
    BagLayout want;
  } cases[] = {
      {"ten numbers", "12 34 300 250 1 0 1 1 -5 70\n", 10, {12, 34, 300, 250, true, false, true, true, -5, 70}},
      {"any white space", "12\t34\n300  250\r\n1 0 1 1 -5 70", 10, {12, 34, 300, 250, true, false, true, true, -5, 70}},
      {"seven numbers keep the item position", "1 2 210 190 0 1 0", 7, {1, 2, 210, 190, false, true, false, false, 40, 30}},
      {"nine numbers read as seven", "1 2 210 190 0 1 0 1 9", 7, {1, 2, 210, 190, false, true, false, false, 40, 30}},
      {"garbage", "hello world", 0, {}},
      {"a number glued to letters", "1 2 3x 4 5 6 7", 0, {}},
      {"empty", "", 0, {}},
      {"huge numbers are clamped", "99999 -99999 5000 1 7 0 0 1 40000 -40000", 10,
       {32767, -32768, 420, 185, true, false, false, true, 32767, -32768}},
      {"a number beyond 64 bits", "123456789012345678901234567890 0 0 0 0 0 0", 7,
       {32767, 0, 200, 185, false, false, false, false, 40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh layout per case, since fields that the text does not reach keep what they held: the
    // seven-number rows expect the item position 40, 30 from here.
    BagLayout got;
    EXPECT_EQ(parse_bag_layout(c.text, got), c.taken);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
    EXPECT_EQ(got.lock_window, c.want.lock_window);
    EXPECT_EQ(got.title_at_bottom, c.want.title_at_bottom);
    EXPECT_EQ(got.resize_enabled, c.want.resize_enabled);
    EXPECT_EQ(got.custom_position_set, c.want.custom_position_set);
    EXPECT_EQ(got.custom_x, c.want.custom_x);
    EXPECT_EQ(got.custom_y, c.want.custom_y);
  }
}

TEST(BagLayoutText, WritesOneLineOfTenNumbers) {
  // Width 260 and height 199 lie inside the clamping limits, so reading the line back can't alter
  // them.
  const BagLayout layout{-3, 44, 260, 199, true, true, false, true, 12, -7};
  EXPECT_EQ(format_bag_layout(layout), "-3 44 260 199 1 1 0 1 12 -7\n");
  BagLayout back;
  EXPECT_EQ(parse_bag_layout(format_bag_layout(layout), back), 10);
  EXPECT_EQ(format_bag_layout(back), format_bag_layout(layout));
}

// Other characters are dropped, not replaced, so "a_b/../c" loses its slashes and dots and stays
// one file name. A name with nothing left falls back to "default".
TEST(BagLayoutText, PathKeepsLettersDigitsAndUnderscore) {
  EXPECT_EQ(bag_layout_path("Ann-Lee"), "save/layouts/AnnLee_inventory.cfg");
  EXPECT_EQ(bag_layout_path("a_b/../c"), "save/layouts/a_bc_inventory.cfg");
  EXPECT_EQ(bag_layout_path("-.- "), "save/layouts/default_inventory.cfg");
  EXPECT_EQ(bag_layout_path(""), "save/layouts/default_inventory.cfg");
}

class BagLayoutFolder : public ::testing::Test {
 protected:
  BagLayoutFolder() : cwd(dir.path()) { qm::shared::data::reset_packaged_layout_cache(); }
  // This body runs before the members are destroyed, so the cache is reset while the temporary
  // folder still exists.
  ~BagLayoutFolder() override { qm::shared::data::reset_packaged_layout_cache(); }
  std::string read(const std::filesystem::path& relative) {
    std::ifstream in(dir.path() / relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Must stay above cwd: members are built in order of declaration, and cwd needs this path.
  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd;
};

TEST_F(BagLayoutFolder, SavesPerCharacterAndReadsItBack) {
  const BagLayout layout{5, 6, 300, 250, false, true, true, true, 17, 18};
  ASSERT_TRUE(save_bag_layout("Ann-Lee", layout));
  EXPECT_EQ(read("save/layouts/AnnLee_inventory.cfg"), "5 6 300 250 0 1 1 1 17 18\n");
  BagLayout got;
  load_bag_layout("Ann-Lee", got);
  EXPECT_EQ(format_bag_layout(got), format_bag_layout(layout));
  BagLayout other;
  load_bag_layout("Bob", other);
  EXPECT_EQ(format_bag_layout(other), format_bag_layout(BagLayout{})) << "another character keeps the defaults";
}

TEST_F(BagLayoutFolder, FallsBackToTheOldSharedFile) {
  // The unnamed stream closes at the end of the statement, so the text is on disk before the load.
  std::ofstream(dir.path() / "inventory_layout.cfg") << "7 8 250 220 1 0 0";
  BagLayout got;
  load_bag_layout("Nobody", got);
  EXPECT_EQ(got.x, 7);
  EXPECT_EQ(got.w, 250);
  EXPECT_TRUE(got.lock_window);
  EXPECT_EQ(got.custom_x, 40) << "a seven-number file leaves the item position";
}

TEST_F(BagLayoutFolder, WithoutAFolderTheDefaultsStay) {
  // A file where the folder should be: it cannot be made.
  std::filesystem::create_directories(dir.path() / "save");
  std::ofstream(dir.path() / "save/layouts") << "not a folder";
  // This old shared file is readable, yet its 7 and 8 must not show up: when the layouts folder
  // can't be made, the load leaves the layout untouched.
  std::ofstream(dir.path() / "inventory_layout.cfg") << "7 8 250 220 1 0 0";
  BagLayout got;
  load_bag_layout("Ann", got);
  EXPECT_EQ(format_bag_layout(got), format_bag_layout(BagLayout{}));
  EXPECT_FALSE(save_bag_layout("Ann", got));
}

}  // namespace
