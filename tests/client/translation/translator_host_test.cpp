// The client's request client against the real translator program in its
// native-messaging mode: the framing, the ids and the answers both sides
// rely on, with the translator's per-user folders in a scratch home.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

#ifdef QM_GLOSSMILL_BINARY
constexpr char kGlossmill[] = QM_GLOSSMILL_BINARY;
#else
constexpr char kGlossmill[] = "";
#endif

TEST(TranslatorHost, ListsModelsAndReportsAMissingModel) {
  if (!std::filesystem::exists(kGlossmill)) GTEST_SKIP() << "the translator program is not built";
  qm::test::FreshStatics fresh;
  qm::test::TempDir dir;
  qm::test::ScopedEnv home("HOME", dir.path().string());
  qm::test::ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
  qm::test::ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
  qm::test::ScopedEnv cache("XDG_CACHE_HOME", (dir.path() / "cache").string());
  qm::test::ScopedEnv qpa("QT_QPA_PLATFORM", "offscreen");
  chat_translator::worker_run_flag = true;
  chat_translator::set_translator_exe(kGlossmill);

  nlohmann::json reply;
  const nlohmann::json* models = chat_translator::list_models(reply);
  ASSERT_NE(models, nullptr) << reply.dump();
  EXPECT_TRUE(models->is_array());
  EXPECT_EQ(reply["id"], 1);
  const int pid = chat_translator::current_process().child.pid();

  std::string text = "stale";
  EXPECT_EQ(chat_translator::translate({{"model", "no-such-model0"}}, "hola", text, reply),
            chat_translator::kRequestFailed);
  EXPECT_EQ(text, "");
  EXPECT_EQ(reply["id"], 2);
  EXPECT_EQ(chat_translator::string_member(reply, "error"), "Failed to load the necessary translation models.");
  EXPECT_EQ(chat_translator::current_process().child.pid(), pid);
  chat_translator::stop_process();
}

}  // namespace
