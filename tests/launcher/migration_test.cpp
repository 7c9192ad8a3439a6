// The start-up move from the old flat layout into the new folders, with its log.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/files/migration.h"
#include "tests/launcher/launcher_fixture.h"
#include "tests/launcher/launcher_test_util.h"

namespace qm::launcher {
namespace {

namespace fs = std::filesystem;
using qm::test::read_file;
using qm::test::write_file;

using Migration = qm::test::LauncherFolderTest;

TEST_F(Migration, NewLayoutWithNoOldPathsNeedsNothing) {
  make_new_layout();
  EXPECT_FALSE(needs_layout_migration());
  write_file(at("launcher.ini.old"), "x");
  EXPECT_TRUE(needs_layout_migration());
}

TEST_F(Migration, FreshFolderOnlyCreatesTheThreeFolders) {
  EXPECT_TRUE(needs_layout_migration());
  std::string log;
  EXPECT_EQ(migrate_legacy_layout(log), 0u);
  EXPECT_EQ(log, "");
  append_migration_log(log, 0);
  EXPECT_TRUE(detect_game_layout());
  EXPECT_EQ(read_file(at("system/logs/launcher_migrate.log")), "fallas: 0\r\n");
}

TEST_F(Migration, MovesFoldersFilesAndTheirCompanions) {
  write_file(at("sprites/items/a.pak"), "pak");
  write_file(at("Dunmarch.exe.update"), "u");
  write_file(at("launcher.ini.old"), "o");
  write_file(at("Pet_Sel_1.png"), "p");
  fs::create_directories(at("pet_sel_dir"));
  std::string log;
  EXPECT_EQ(migrate_legacy_layout(log), 0u);
  EXPECT_EQ(read_file(at("graphics/items/a.pak")), "pak");
  EXPECT_EQ(read_file(at("Play Oathmere.exe.update")), "u");
  EXPECT_EQ(read_file(at("system/launcher.ini.old")), "o");
  EXPECT_EQ(read_file(at("media/save/Pet_Sel_1.png")), "p");
  EXPECT_TRUE(fs::is_directory(at("pet_sel_dir")));
  EXPECT_EQ(log,
            "sprites -> graphics\n"
            "Dunmarch.exe.update -> Play Oathmere.exe.update\n"
            "launcher.ini.old -> system/launcher.ini.old\n"
            "Pet_Sel_1.png -> media/save/Pet_Sel_1.png\n");
  EXPECT_FALSE(needs_layout_migration());
}

TEST_F(Migration, MergesIntoAnExistingFolderKeepingTheNewerFile) {
  write_file(at("save/bank.cfg"), "old place, newer");
  write_file(at("save/same.cfg"), "old place, same time");
  write_file(at("save/only_old.cfg"), "moved");
  write_file(at("media/save/bank.cfg"), "new place, older");
  write_file(at("media/save/same.cfg"), "new place, same time");
  const auto base = fs::last_write_time(at("save/bank.cfg"));
  fs::last_write_time(at("media/save/bank.cfg"), base - std::chrono::hours(1));
  fs::last_write_time(at("save/same.cfg"), base);
  fs::last_write_time(at("media/save/same.cfg"), base);

  std::string log;
  EXPECT_EQ(migrate_entry("save", "media/save", &log), 0u);
  EXPECT_EQ(read_file(at("media/save/bank.cfg")), "old place, newer");
  EXPECT_EQ(read_file(at("media/save/same.cfg")), "new place, same time");
  EXPECT_EQ(read_file(at("media/save/only_old.cfg")), "moved");
  EXPECT_FALSE(fs::exists(at("save")));
  EXPECT_NE(log.find("save/bank.cfg -> media/save/bank.cfg (estaba en los dos)\n"), std::string::npos);
  EXPECT_NE(log.find("save/same.cfg -> media/save/same.cfg (estaba en los dos)\n"), std::string::npos);
  EXPECT_NE(log.find("save/only_old.cfg -> media/save/only_old.cfg\n"), std::string::npos);
}

TEST_F(Migration, AFileHeldOpenIsCountedLoggedAndRetriedNextTime) {
  write_file(at("logs/client.log"), "busy");
  hold_open(at("logs"));
  std::string log;
  EXPECT_EQ(migrate_legacy_layout(log), 1u);
  EXPECT_EQ(log, "FALLA logs -> system/logs\n");
  append_migration_log(log, 1);
  EXPECT_EQ(read_file(at("system/logs/launcher_migrate.log")),
            "FALLA logs -> system/logs\r\nfallas: 1\r\n");
  EXPECT_TRUE(needs_layout_migration());
  held_open_.clear();
  std::string again;
  EXPECT_EQ(migrate_legacy_layout(again), 0u);
  // The log file made system/logs meanwhile, so the folder is merged this time.
  EXPECT_EQ(again, "logs/client.log -> system/logs/client.log\n");
  EXPECT_EQ(read_file(at("system/logs/client.log")), "busy");
  EXPECT_FALSE(fs::exists(at("logs")));
}

}  // namespace
}  // namespace qm::launcher
