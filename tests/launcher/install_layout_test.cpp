// The launcher's install layout: the table rules, game-folder detection and
// the data-pack names.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/files/install_layout.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;

TEST(InstallLayout, MapsOldPathsByTheTable) {
  struct Case {
    const char* path;
    const char* mapped;
  };
  const Case cases[] = {
      {"SPRITES\\a.pak", "graphics/a.pak"},
      {"./save/bank.cfg", "media/save/bank.cfg"},
      {"sprites", "graphics"},
      {"sprites/", "graphics/"},
      {"sprites/Items/A.pak", "graphics/Items/A.pak"},
      {"settings.ini", "media/save/settings.ini"},
      {"settings.ini/x", ""},
      {"Dunmarch.exe", "Play Oathmere.exe"},
      {"Dunmarch_beta.exe", "system/bin/Dunmarch_beta.exe"},
      {"pet_sel_2.png", "media/save/pet_sel_2.png"},
      {"PET_SEL_2.png", "media/save/PET_SEL_2.png"},
      {"pet_sel_", "media/save/pet_sel_"},
      {"x/pet_sel_2.png", ""},
      {"pet_sel.png", ""},
      {"C:/Games/a.txt", ""},
      {"/a.txt", ""},
      {"graphics/a.pak", ""},
      {"", ""},
      {"launcher_verify_cache.txt", "system/launcher_verify_cache.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_layout_path(c.path), c.mapped) << c.path;
  EXPECT_EQ(kInstallLayout.size(), 33u);
}

TEST(InstallLayout, PackCandidatesAndPackNames) {
  struct Case {
    const char* path;
    bool candidate;
  };
  const Case cases[] = {
      {"CONTENTS/News_Seen.txt", false}, {"sprites/a.vrn", false}, {"MAPDATA/x.edit.m3d", false},
      {"MAPDATA/x.amd", true},           {"./data/x.json", true},  {"spells.json", true},
      {"web/index.html", false},         {"sprites/", false},      {"sprites/a", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_pack_candidate(c.path), c.candidate) << c.path;
  EXPECT_EQ(pack_path_for("graphics/Mons.PAK"), "graphics/Mons.vrndata");
  EXPECT_EQ(pack_path_for("system/spells.json"), "system/spells.json.vrndata");
  EXPECT_EQ(pack_path_for("graphics/.png"), "graphics/.png.vrndata");
  EXPECT_EQ(pack_path_for("a.b/c"), "a.b/c.vrndata");
  EXPECT_EQ(normalize_pack_name("./././Sprites\\A.PAK"), "sprites/a.pak");
}

class InstallLayoutFolder : public ::testing::Test {
 protected:
  void SetUp() override { reset_game_layout_flag(); }
  void TearDown() override { reset_game_layout_flag(); }
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(InstallLayoutFolder, NewLayoutNeedsAllThreeFolders) {
  fs::create_directories("graphics");
  fs::create_directories("media");
  EXPECT_FALSE(detect_game_layout());
  EXPECT_EQ(resolve_layout_path("launcher.ini"), "launcher.ini");
  EXPECT_EQ(layout_write_path("launcher.ini"), "launcher.ini");
  fs::create_directories("system");
  EXPECT_FALSE(detect_game_layout()) << "the answer is kept for the process";
  reset_game_layout_flag();
  EXPECT_TRUE(detect_game_layout());
}

TEST_F(InstallLayoutFolder, ResolvesWithFallbacksInTheNewLayout) {
  for (const char* f : {"graphics", "media", "system"}) fs::create_directories(f);
  EXPECT_EQ(resolve_layout_path("launcher.ini"), "system/launcher.ini");
  qm::test::write_file("launcher.ini", "x");
  EXPECT_EQ(resolve_layout_path("launcher.ini"), "launcher.ini");
  EXPECT_EQ(layout_write_path("launcher.ini"), "system/launcher.ini");
  qm::test::write_file("system/launcher.ini", "x");
  EXPECT_EQ(resolve_layout_path("launcher.ini"), "system/launcher.ini");

  qm::test::write_file("graphics/a.pak", "p");
  EXPECT_EQ(resolve_layout_path("sprites/a.pak"), "graphics/a.pak");
  qm::test::write_file("graphics/a.vrndata", "v");
  EXPECT_EQ(resolve_layout_path("sprites/a.pak"), "graphics/a.vrndata");
  EXPECT_EQ(resolve_layout_path("settings.ini/x"), "settings.ini/x");
  EXPECT_EQ(resolve_layout_path(static_cast<const char*>(nullptr)), "");
}

}  // namespace
}  // namespace qm::launcher
