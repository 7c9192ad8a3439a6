// Another program's INI settings file: where it is, and single values
// changed with every other line kept as written.
#include "platform/user_settings.h"

#include <gtest/gtest.h>

#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::read_text;
using qm::test::write_text;

TEST(UserSettings, FileFollowsTheConfigFolderRules) {
  // An empty XDG_CONFIG_HOME counts as unset and falls back to .config under HOME. With neither
  // variable there is no path at all.
  const struct {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string file;
  } cases[] = {
      {"/x/config", "/home/u", "/x/config/Org/App.conf"},
      {"", "/home/u", "/home/u/.config/Org/App.conf"},
      {std::nullopt, "/home/u", "/home/u/.config/Org/App.conf"},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    qm::test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    qm::test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(platform::user_settings_file("Org", "App").string(), c.file);
  }
}

TEST(UserSettings, ValuesAreFoundInTheirOwnSectionOnly) {
  qm::test::TempDir dir;
  // The text holds several traps: a commented-out cpu_cores=3, spaces around a key and its value,
  // and a carriage return before one newline. The value must still come out as a plain "4".
  write_text(dir.path() / "a.conf", "top = 1\n[General]\n; cpu_cores=3\n  cpu_cores = 4 \r\n[Other]\nworkspace=5\n");
  platform::IniFile ini;
  ASSERT_TRUE(ini.load(dir.path() / "a.conf"));
  // The empty section name stands for the lines ahead of the first section header.
  EXPECT_EQ(ini.value("", "top"), "1");
  EXPECT_EQ(ini.value("General", "cpu_cores"), "4");
  EXPECT_EQ(ini.value("Other", "cpu_cores"), std::nullopt);
  EXPECT_EQ(ini.value("General", "workspace"), std::nullopt);
  EXPECT_EQ(ini.value("Other", "workspace"), "5");
}

TEST(UserSettings, SettingAValueKeepsEveryOtherLine) {
  // In the third row the new key goes after a=1 and before the blank line that precedes [B], and
  // the missing final newline stays missing. In the fourth, the k in [B] is left alone and a new
  // section is appended. In the last, an unsectioned key lands ahead of [B].
  const struct {
    const char* before;
    const char* section;
    const char* after;
  } cases[] = {
      {"", "General", "[General]\nk=v\n"},
      {"[General]\nk=old\nz=1\n", "General", "[General]\nk=v\nz=1\n"},
      {"[General]\na=1\n\n[B]\nb=2", "General", "[General]\na=1\nk=v\n\n[B]\nb=2"},
      {"[B]\nk=2\n", "General", "[B]\nk=2\n\n[General]\nk=v\n"},
      {"[General]\n", "General", "[General]\nk=v\n"},
      {"x=1\n[B]\ny=2\n", "", "x=1\nk=v\n[B]\ny=2\n"},
  };
  for (const auto& c : cases) {
    qm::test::TempDir dir;
    const auto file = dir.path() / "sub" / "a.conf";
    platform::IniFile ini;
    // With empty text neither the file nor its folder is created, so load has to accept a missing
    // file and save has to make the folder.
    if (*c.before) {
      std::filesystem::create_directories(file.parent_path());
      write_text(file, c.before);
    }
    ASSERT_TRUE(ini.load(file));
    ini.set_value(c.section, "k", "v");
    ASSERT_TRUE(ini.save(file));
    EXPECT_EQ(read_text(file), c.after) << c.before;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";
  }
}

TEST(UserSettings, AnUnreadableFileIsNeverReplaced) {
  qm::test::TempDir dir;
  // A folder under the file's name exists but cannot be read as a file, unlike a missing one.
  // After the failed load, save must refuse although a value has been set since.
  std::filesystem::create_directories(dir.path() / "a.conf");
  platform::IniFile ini;
  EXPECT_FALSE(ini.load(dir.path() / "a.conf"));
  ini.set_value("General", "k", "v");
  EXPECT_FALSE(ini.save(dir.path() / "a.conf"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "a.conf"));
}

}  // namespace
