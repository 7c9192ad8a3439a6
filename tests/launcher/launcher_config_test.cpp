// launcher.ini and the key settings: reading by the file's rules and the exact
// text written.
#include <gtest/gtest.h>

#include "launcher/files/launcher_config.h"
#include "launcher/files/launcher_keys.h"
#include "tests/launcher/launcher_test_util.h"
#include "tests/support/temp_dir.h"

namespace qm::launcher {
namespace {

TEST(LauncherConfig, WritesTheNineLinesAndReadsThemBackByteExact) {
  qm::test::TempDir dir;
  const std::string path = (dir.path() / "launcher.ini").string();
  LauncherConfig config;
  launcher_config_defaults(config);
  save_launcher_config(path, config);
  const std::string expected = std::string("# Quellmark Oathmere Launcher config\r\n") + "host=" +
                               kDefaultUpdateHost +
                               "\r\nport=80\r\nmanifest=/update.manifest.json\r\n"
                               "banners=/banners.json\r\ngame_exe=Dunmarch\r\ngame_args=\r\n"
                               "title=Quellmark Oathmere\r\nversion=1.0.0\r\n";
  EXPECT_EQ(qm::test::read_file(path), expected);

  LauncherConfig read;
  launcher_config_defaults(read);
  read.title = "changed";
  load_launcher_config(path, read);
  EXPECT_EQ(read.title, "Quellmark Oathmere");
  save_launcher_config(path, read);
  EXPECT_EQ(qm::test::read_file(path), expected);
}

TEST(LauncherConfig, ReadsByTheFileRules) {
  qm::test::TempDir dir;
  const std::string path = (dir.path() / "launcher.ini").string();
  qm::test::write_file(path,
                       "# comment\n; other\n[section]\n  port  =  8080abc \r\n"
                       "HOST=ignored\nHost=ignored\nhost=first\nhost=last\n"
                       "title=a=b\n=empty key\nno equals sign\ngame_args=\nversion=2.0");
  LauncherConfig config;
  launcher_config_defaults(config);
  config.game_args = "old";
  load_launcher_config(path, config);
  EXPECT_EQ(config.port, 8080);
  EXPECT_EQ(config.host, "last");
  EXPECT_EQ(config.title, "a=b");
  EXPECT_EQ(config.game_args, "");
  EXPECT_EQ(config.version, "2.0");
  EXPECT_EQ(config.manifest, "/update.manifest.json");

  struct PortCase {
    const char* line;
    int32_t port;
  };
  for (const PortCase& c : {PortCase{"port=abc", 0}, PortCase{"port=-5", -5}, PortCase{"port=", 0}}) {
    qm::test::write_file(path, c.line);
    load_launcher_config(path, config);
    EXPECT_EQ(config.port, c.port) << c.line;
  }

  LauncherConfig untouched;
  launcher_config_defaults(untouched);
  untouched.host = "keep";
  load_launcher_config((dir.path() / "missing.ini").string(), untouched);
  EXPECT_EQ(untouched.host, "keep");
}

TEST(LauncherKeys, BuiltInValuesAreDefaultsThatTheSettingsFileOverrides) {
  qm::test::TempDir dir;
  const std::string path = (dir.path() / kLauncherKeysFile).string();
  const LauncherKeys defaults = launcher_keys_defaults();
  LauncherKeys keys = defaults;
  load_launcher_keys(path, keys);
  EXPECT_EQ(keys.manifest_public_key, defaults.manifest_public_key);

  qm::test::write_file(path,
                       "manifest_public_key = " + std::string(64, 'a') +
                           "\ndata_file_key=not hex\n");
  load_launcher_keys(path, keys);
  EXPECT_EQ(keys.manifest_public_key[0], 0xaa);
  EXPECT_EQ(keys.manifest_public_key[31], 0xaa);
  EXPECT_EQ(keys.data_file_key, defaults.data_file_key);
}

}  // namespace
}  // namespace qm::launcher
