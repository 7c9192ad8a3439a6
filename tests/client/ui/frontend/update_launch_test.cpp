// The hand-over to the Launcher with the platform's real process start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/ui/frontend/update_check.h"
#include "tests/client/ui/frontend/update_check_fixture.h"

namespace fe = qm::client::frontend;
namespace fs = std::filesystem;

namespace {

// Runs the hand-over with a real child process. The flag is set first so that it is already in
// place when install_seams() runs.
class LauncherHandOver : public ::testing::Test, public qm::test::UpdateCheckFixture {
 protected:
  LauncherHandOver() {
    real_spawn = true;
    install_seams();
  }
};

TEST_F(LauncherHandOver, StartsTheLauncherBesideTheExecutableInItsFolderThenCloses) {
  const fs::path launcher = dir.path() / "Launcher";
  // The script writes through a relative path, so where started.txt appears shows the child's
  // working directory as well as its text does.
  write_file(launcher, "#!/bin/sh\npwd > started.txt\n");
  fs::permissions(launcher, fs::perms::owner_all);
  // Moves the test itself out of the folder; a child that merely inherited this directory would
  // never create the marker below.
  qm::test::ScopedWorkingDir elsewhere(fs::temp_directory_path());
  EXPECT_TRUE(fe::launch_launcher_and_close());
  EXPECT_EQ(windows_closed, 1);
  EXPECT_FALSE(fe::launcher_start_failed());
  const fs::path marker = dir.path() / "started.txt";
  // The shell creates the file before pwd fills it, so existence alone would be too early to read.
  ASSERT_TRUE(eventually([&] { return fs::exists(marker) && fs::file_size(marker) > 0; }));
  std::string where = read_file(marker);
  while (!where.empty() && where.back() == '\n') where.pop_back();
  EXPECT_EQ(fs::canonical(where), fs::canonical(dir.path())) << "run from the executable's folder";
}

TEST_F(LauncherHandOver, AMissingLauncherLeavesTheClientOpen) {
  EXPECT_FALSE(fe::launch_launcher_and_close());
  EXPECT_EQ(windows_closed, 0);
  EXPECT_TRUE(fe::launcher_start_failed());
}

}  // namespace
