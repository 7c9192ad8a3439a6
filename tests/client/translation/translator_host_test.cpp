// The client's request client against the real translator program in its
// native-messaging mode: the framing, the ids and the answers both sides
// rely on, with the translator's per-user folders in a scratch home.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "tests/client/translation/glossmill_host_home.h"

namespace {

TEST(TranslatorHost, ListsModelsAndReportsAMissingModel) {
  if (!qm::test::glossmill_built()) GTEST_SKIP() << "the translator program is not built";
  const qm::test::GlossmillHostHome home;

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
