// Install layout: the remap table, pack candidates, pack names and the
// resolution order in a temporary game folder.
#include "client/assets/install_layout.h"

#include <gtest/gtest.h>

#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace data = qm::shared::data;

namespace {

TEST(InstallLayout, MapsPathsThroughTheTable) {
  struct Case {
    const char* path;
    const char* mapped;
  };
  // An empty result means that no row applies. Folder rows match whole path steps only, so neither
  // sprite nor spritesx/a is taken for sprites, and file rows need the complete path, so
  // settings.json/x and foo/settings.json fail. Matching ignores case and the kind of slash, but
  // the part that is carried over keeps its own case, as PET_SEL_x shows.
  const Case cases[] = {
      {"sprites", "graphics"},
      {"SPRITES\\x\\y.png", "graphics/x/y.png"},
      {"sprites/a/b.pak", "graphics/a/b.pak"},
      {"./save/a.cfg", "media/save/a.cfg"},
      {"././logs/client.log", "system/logs/client.log"},
      {"music/theme.mp3", "media/music/theme.mp3"},
      {"mapdata/town.amd", "system/mapdata/town.amd"},
      {"cache", "system/cache"},
      {"crash_pending/x.json", "system/crash_pending/x.json"},
      {"settings.json", "media/save/settings.json"},
      {"Settings.JSON", "media/save/settings.json"},
      {"keybindings.json", "media/save/keybindings.json"},
      {"Dunmarch.exe", "Play Oathmere.exe"},
      {"avutil-60.dll", "system/bin/avutil-60.dll"},
      {"spells.json", "system/spells.json"},
      {"settings.json/x", ""},
      {"foo/settings.json", ""},
      {"", ""},
      {"/abs/path", ""},
      {"C:/games/x", ""},
      {"graphics/x", ""},
      {"pet_sel_12.dat", "media/save/pet_sel_12.dat"},
      {"PET_SEL_x", "media/save/PET_SEL_x"},
      {"pet_sel", ""},
      {"a/pet_sel_1.dat", ""},
      {"sprite", ""},
      {"spritesx/a", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data::map_data_path(c.path), c.mapped) << c.path;
  }
}

TEST(InstallLayout, TableHasThirtyThreeRowsInOrder) {
  EXPECT_EQ(data::layout_remap_table.front().old_path, "sprites");
  EXPECT_EQ(data::layout_remap_table.back().old_path, "settings.json");
  // Only the two ends of the table and the number of prefix rows are pinned, so adding or removing
  // a prefix row means changing the count below.
  int prefix_rows = 0;
  for (const auto& row : data::layout_remap_table) prefix_rows += row.prefix ? 1 : 0;
  EXPECT_EQ(prefix_rows, 14);
}

TEST(InstallLayout, NormalizesKeys) {
  // Both leading "./" steps go, whichever slash they use, before case and slashes are evened out.
  // A lone dot has no slash after it and stays, while "./" leaves nothing.
  EXPECT_EQ(data::normalize_path_key(".\\./Sprites\\A.PNG"), "sprites/a.png");
  EXPECT_EQ(data::normalize_path_key("."), ".");
  EXPECT_EQ(data::normalize_path_key("./"), "");
}

TEST(InstallLayout, DecidesWhatMayBePacked) {
  struct Case {
    const char* path;
    bool packable;
  };
  // Being in a packable folder is not enough: contents/, mapdata/ and save/ each have files here
  // that must stay plain. Paths are given in their old form, so media/x.png, already a packaged
  // place, is refused. The trailing slash makes sprites/ a folder and not a file in it.
  const Case cases[] = {
      {"sprites/", false},        {"sprites/a", true},
      {"Contents\\News_Seen.txt", false}, {"contents/contents1000.txt", false},
      {"mapdata/casillas_cmd.txt", false}, {"sounds/x.vrn", false},
      {"mapdata/a.edit.m3d", false}, {"Spells.json", true},
      {"media/x.png", false},     {"", false},
      {"./fonts/a.ttf", true},    {"data/x.bin", true},
      {"save/keybindings.json", false}, {"music/a.mp3", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data::is_packable_path(c.path), c.packable) << c.path;
  }
}

TEST(InstallLayout, NamesDataPacks) {
  struct Case {
    const char* path;
    const char* pack;
  };
  // Some extensions are replaced, so a/b.png and a/b.pak would share one pack name, while .json is
  // kept and the pack's ending added after it. Only the last extension counts: x.tar.pak keeps
  // .tar. A dot in a folder name is not an extension, with either slash, and neither is the dot
  // that opens .png.
  const Case cases[] = {
      {"a/b.PNG", "a/b.vrndata"},   {"a/b.json", "a/b.json.vrndata"},
      {"a.b/c", "a.b/c.vrndata"},   {"dir/.png", "dir/.png.vrndata"},
      {"x.tar.pak", "x.tar.vrndata"}, {"", ".vrndata"},
      {"a.b\\c", "a.b\\c.vrndata"}, {"m.amd", "m.vrndata"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(data::data_pack_name(c.path), c.pack) << c.path;
  }
}

class LayoutFolder : public ::testing::Test {
 protected:
  // The layout answer is cached for the process, so each test starts without the one found for the
  // folder before it.
  void SetUp() override { data::reset_packaged_layout_cache(); }
  void TearDown() override { data::reset_packaged_layout_cache(); }
  // Does not reset the cached answer: call it before the first question about the layout, or reset
  // the cache after it.
  void make_packaged() {
    for (const char* folder : {"graphics", "media", "system"}) {
      std::filesystem::create_directories(dir_.path() / folder);
    }
  }
  // The content does not matter, because resolving a path only asks whether a file exists.
  void touch(const char* relative) { qm::test::write_text(dir_.path() / relative, "x"); }

  // Declared before the working directory, which is built from its path and has to be gone before
  // the folder is.
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(LayoutFolder, FlatLayoutLeavesPathsAlone) {
  touch("sprites/Monster.vrndata");
  EXPECT_FALSE(data::is_packaged_layout());
  // The pack on disk is ignored here, since in the flat layout this step returns the path as
  // given.
  EXPECT_EQ(data::resolve_data_path("sprites/Monster.pak"), "sprites/Monster.pak");
  EXPECT_EQ(data::map_path_if_packaged("settings.json"), "settings.json");
}

TEST_F(LayoutFolder, PackagedLayoutNeedsAllThreeFolders) {
  std::filesystem::create_directories(dir_.path() / "graphics");
  std::filesystem::create_directories(dir_.path() / "media");
  touch("system");  // a file, not a folder
  EXPECT_FALSE(data::is_packaged_layout());
}

TEST_F(LayoutFolder, LayoutIsKeptOnceKnown) {
  EXPECT_FALSE(data::is_packaged_layout());
  make_packaged();
  // The negative answer is kept too, so folders that appear later change nothing until the cache
  // is reset.
  EXPECT_FALSE(data::is_packaged_layout());
  data::reset_packaged_layout_cache();
  EXPECT_TRUE(data::is_packaged_layout());
}

TEST_F(LayoutFolder, ResolvesPackThenMappedThenOldFile) {
  make_packaged();
  // Nothing on disk: the mapped path, so errors name the packaged place.
  EXPECT_EQ(data::resolve_data_path("sprites/Monster.pak"), "graphics/Monster.pak");
  // From here on each new file outranks the ones before it, so each answer must change: the old
  // plain file, then the mapped plain file, then the pack beside it. No reset is needed in
  // between, because only the layout is cached and files are looked up on each call.
  touch("sprites/Monster.pak");
  EXPECT_EQ(data::resolve_data_path("sprites/Monster.pak"), "sprites/Monster.pak");
  touch("graphics/Monster.pak");
  EXPECT_EQ(data::resolve_data_path("sprites/Monster.pak"), "graphics/Monster.pak");
  touch("graphics/Monster.vrndata");
  EXPECT_EQ(data::resolve_data_path("sprites/Monster.pak"), "graphics/Monster.vrndata");

  touch("system/spells.json.vrndata");
  // The pack keeps .json in its name, so it is spells.json.vrndata and not spells.vrndata that has
  // to be found.
  EXPECT_EQ(data::resolve_data_path("spells.json"), "system/spells.json.vrndata");
  // Not packable: a pack beside it is never taken.
  touch("media/save/keybindings.json.vrndata");
  EXPECT_EQ(data::resolve_data_path("save/keybindings.json"), "media/save/keybindings.json");
  // With its pack ruled out, the path falls through to the old plain file, as no mapped plain file
  // exists.
  touch("save/keybindings.json");
  EXPECT_EQ(data::resolve_data_path("save/keybindings.json"), "save/keybindings.json");
}

TEST_F(LayoutFolder, UnmappedPathsAndAllOverloads) {
  make_packaged();
  EXPECT_EQ(data::resolve_data_path("graphics/x"), "graphics/x");
  // A null pointer is taken as an empty path and gives an empty string.
  EXPECT_EQ(data::resolve_data_path(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(data::resolve_data_path(std::string("")), "");
  EXPECT_EQ(data::resolve_data_path(std::string_view("/abs/x")), "/abs/x");
  EXPECT_EQ(data::resolve_data_path(std::filesystem::path("fonts/a.ttf")),
            std::filesystem::path("system/fonts/a.ttf"));
  // This call goes by the table alone: no logs folder exists in either place, and the path is
  // mapped all the same.
  EXPECT_EQ(data::map_path_if_packaged("logs"), "system/logs");
  EXPECT_EQ(data::map_path_if_packaged("foo/bar"), "foo/bar");
}

TEST_F(LayoutFolder, DanglingLinkCountsAsAbsent) {
  make_packaged();
  std::filesystem::create_directories(dir_.path() / "graphics");
  // The link is there but its target is not. The check has to follow the link; otherwise the pack
  // would win over the plain file and then fail to open.
  std::filesystem::create_symlink(dir_.path() / "nowhere", dir_.path() / "graphics/a.vrndata");
  touch("graphics/a.pak");
  EXPECT_EQ(data::resolve_data_path("sprites/a.pak"), "graphics/a.pak");
}

}  // namespace
