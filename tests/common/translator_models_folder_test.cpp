// The translator's model folder as both the translator and the client's
// installer work it out from the environment.
#include "common/translator_models_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(TranslatorModelsFolder, FromAppDataElseTheUsersDataFolder) {
  struct Case {
    const char* name;
    std::optional<std::string> appdata;
    std::optional<std::string> data_home;
    std::optional<std::string> home;
    std::string folder;
  };
  const std::string longest(259, 'a');
  const Case cases[] = {
      {"APPDATA wins", "/users/p/roaming", "/xdg", "/home/p", "/users/p/roaming/Glossmill"},
      {"APPDATA of 259 characters", longest, std::nullopt, "/home/p", longest + "/Glossmill"},
      {"APPDATA of 260 characters", longest + "a", std::nullopt, "/home/p", ""},
      {"empty APPDATA", "", std::nullopt, "/home/p", ""},
      {"the data folder", std::nullopt, "/xdg", "/home/p", "/xdg/Glossmill"},
      {"a relative data folder is not used", std::nullopt, "rel", "/home/p", "/home/p/.local/share/Glossmill"},
      {"under HOME", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/Glossmill"},
      {"nothing known", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    qm::test::ScopedEnv appdata("APPDATA", c.appdata);
    qm::test::ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
    qm::test::ScopedEnv home("HOME", c.home);
    EXPECT_EQ(qm::common::translator_models_folder().string(), c.folder) << c.name;
  }
}

}  // namespace
