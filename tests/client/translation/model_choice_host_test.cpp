// The model choice against the real translator program with the system's
// English-Spanish pair and nothing of the client's own: the install finds
// nothing to download, the system pair is chosen and a Spanish line comes
// back in English.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "client/translation/chat_translator.h"
#include "client/translation/model_choice.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "tests/client/translation/glossmill_host_home.h"
#include "tests/client/translation/translator_status_lines.h"
#include "tests/support/temp_dir.h"

namespace {

using chat_translator::lang;
using nlohmann::json;

bool system_pair_installed() {
  for (const char* dir : {"/usr/share/apertium/modes", "/usr/local/share/apertium/modes"}) {
    const std::filesystem::path modes(dir);
    if (std::filesystem::is_regular_file(modes / "spa-eng.mode") &&
        std::filesystem::is_regular_file(modes / "eng-spa.mode")) {
      return true;
    }
  }
  return false;
}

using qm::test::translator_status_lines;

TEST(ModelChoiceHost, TheSystemSpanishPairTranslatesAfterTheOwnInstallFails) {
  if (!qm::test::glossmill_built()) GTEST_SKIP() << "the translator program is not built";
  if (!system_pair_installed()) GTEST_SKIP() << "apertium-eng-spa is not installed";
  const qm::test::GlossmillHostHome home;
  qm::test::ScopedEnv data_dirs("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
  translator_status_lines();

  json selection;
  ASSERT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, (json{{"model", "apertium-spa-eng0"}}));
  EXPECT_EQ(chat_translator::failed_installs().count({lang::spanish, lang::english}), 1u);

  std::string text;
  json reply;
  ASSERT_EQ(chat_translator::translate(selection, "Hola amigo", text, reply), chat_translator::kRequestAnswered)
      << reply.dump();
  EXPECT_EQ(text.rfind("Hello", 0), 0u) << text;

  // Korean has no system pair: the chain through English ends without a
  // model, silently, since its installs failed.
  json untouched = "untouched";
  EXPECT_FALSE(chat_translator::ensure_model(lang::spanish, lang::korean, untouched));
  EXPECT_EQ(untouched, "untouched");
  EXPECT_EQ(chat_translator::unavailable_pairs().count({lang::spanish, lang::korean}), 1u);
  EXPECT_TRUE(translator_status_lines().empty());
  chat_translator::stop_process();
}

}  // namespace
