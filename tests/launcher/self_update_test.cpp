// The ".update" swap, the staged installs and the clean-up of old copies.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/files/self_update.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/launcher_update_server.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;
using qm::test::read_file;
using qm::test::write_file;

class SelfUpdate : public qm::test::LauncherFolderTest {
 protected:
  std::string exe() const { return at("Launcher.exe").string(); }
  void stage_update(const std::string& body, bool recorded = true) {
    write_file(exe() + ".update", body);
    if (recorded) record_pending_update(exe(), qm::test::sha256_hex_of(body));
  }
};

TEST_F(SelfUpdate, NothingWaitingTouchesNothing) {
  write_file(exe(), "old");
  EXPECT_FALSE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "old");
  EXPECT_FALSE(fs::exists(exe() + ".old"));
}

TEST_F(SelfUpdate, SwapsARecordedCopyAndKeepsTheOldOne) {
  write_file(exe(), "old");
  stage_update("new");
  EXPECT_TRUE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "new");
  EXPECT_EQ(read_file(exe() + ".old"), "old");
  EXPECT_FALSE(fs::exists(exe() + ".update"));
  EXPECT_FALSE(fs::exists(exe() + ".update.sha256"));
  remove_old_copies(exe());
  EXPECT_FALSE(fs::exists(exe() + ".old"));
}

TEST_F(SelfUpdate, MissingTargetSimplyTakesTheName) {
  stage_update("new");
  EXPECT_TRUE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "new");
}

// A copy that no checked update run placed, or one changed since, must never
// become the program that runs next.
TEST_F(SelfUpdate, RefusesACopyWithoutAMatchingRecordedDigest) {
  write_file(exe(), "old");
  stage_update("planted", /*recorded=*/false);
  EXPECT_FALSE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "old");

  record_pending_update(exe(), qm::test::sha256_hex_of("something else"));
  EXPECT_FALSE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "old");
  EXPECT_TRUE(fs::exists(exe() + ".update"));
}

TEST_F(SelfUpdate, AnOldCopyThatCannotGoGetsTheNextNumber) {
  write_file(exe(), "old");
  write_file(exe() + ".old", "older");
  write_file(exe() + ".old.1", "oldest");
  hold_open(exe() + ".old");
  stage_update("new");
  EXPECT_TRUE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe() + ".old.2"), "old");
  EXPECT_EQ(read_file(exe() + ".old"), "older");

  remove_old_copies(exe());
  EXPECT_TRUE(fs::exists(exe() + ".old")) << "held open";
  EXPECT_FALSE(fs::exists(exe() + ".old.1"));
  EXPECT_FALSE(fs::exists(exe() + ".old.2"));
  EXPECT_EQ(slept_ms_, 10u * 100u) << "ten attempts 100 ms apart, on the fake pause";
}

TEST_F(SelfUpdate, FailedRenameOfTheNewCopyPutsTheOldFileBack) {
  write_file(exe(), "old");
  stage_update("new");
  hold_open(exe() + ".update");
  EXPECT_FALSE(apply_self_update(exe()));
  EXPECT_EQ(read_file(exe()), "old");
  EXPECT_TRUE(fs::exists(exe() + ".update"));
}

TEST_F(SelfUpdate, InstallFileCopiesBesideOrOverTheTarget) {
  write_file(at("updates/a.bin"), "fresh");
  write_file(at("Game.exe"), "running");
  EXPECT_TRUE(install_file(at("updates/a.bin").string(), at("Game.exe").string(), true));
  EXPECT_EQ(read_file(at("Game.exe")), "running");
  EXPECT_EQ(read_file(at("Game.exe.update")), "fresh");

  EXPECT_TRUE(install_file(at("updates/a.bin").string(), at("deep/er/data.txt").string(), false));
  EXPECT_EQ(read_file(at("deep/er/data.txt")), "fresh");

  write_file(at("locked.txt"), "kept");
  hold_open(at("locked.txt"));
  EXPECT_FALSE(install_file(at("updates/a.bin").string(), at("locked.txt").string(), false));
  EXPECT_EQ(read_file(at("locked.txt")), "kept");
  EXPECT_EQ(slept_ms_, 5u * 150u);

  remove_staging_dir(dir_.path().string());
  EXPECT_FALSE(fs::exists(at("updates")));
  remove_staging_dir(dir_.path().string());  // nothing there: no error
}

}  // namespace
}  // namespace qm::launcher
