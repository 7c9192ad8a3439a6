// Old screenshots move from "save" into "save/Screenshots"; nothing else moves
// and nothing is overwritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/screenshot_tidy.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::test::SettingsTestHome;

TEST(ScreenshotTidy, MovesOnlyOldShotsToFreeNames) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd(folder.path());
  const fs::path save = folder.path() / "save";
  const fs::path shots = save / "Screenshots";
  fs::create_directories(shots);
  // The one entry that should move: it has the qmshot prefix and the .png ending, is a regular
  // file, and its name is free in the target folder. Each entry below misses one of these.
  SettingsTestHome::write(save / "qmshot20250303_140509_Vuzariv000.png", "old");
  SettingsTestHome::write(save / "holiday.png", "keep");
  SettingsTestHome::write(save / "qmshot_notes.txt", "keep");
  SettingsTestHome::write(save / "qmshot_taken.png", "old copy");
  SettingsTestHome::write(shots / "qmshot_taken.png", "newer");
  // A folder whose name fits the pattern, so matching by name alone would move it.
  fs::create_directories(save / "qmshot_folder.png");

  take_screenshot_tidy();

  EXPECT_EQ(SettingsTestHome::read(shots / "qmshot20250303_140509_Vuzariv000.png"), "old");
  EXPECT_FALSE(fs::exists(save / "qmshot20250303_140509_Vuzariv000.png"));
  EXPECT_TRUE(fs::exists(save / "holiday.png"));
  EXPECT_TRUE(fs::exists(save / "qmshot_notes.txt"));
  // When the name is taken, both files keep their place and content; the old copy is neither
  // renamed nor deleted.
  EXPECT_EQ(SettingsTestHome::read(save / "qmshot_taken.png"), "old copy");
  EXPECT_EQ(SettingsTestHome::read(shots / "qmshot_taken.png"), "newer");
  EXPECT_TRUE(fs::is_directory(save / "qmshot_folder.png"));
}

TEST(ScreenshotTidy, WithoutASaveFolderNothingHappens) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir cwd(folder.path());
  take_screenshot_tidy();
  // The tidy must not create the folder it looks in.
  EXPECT_FALSE(fs::exists(folder.path() / "save"));
}

}  // namespace
