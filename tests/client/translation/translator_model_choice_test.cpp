// The model choice over the request client and a scripted stand-in
// translator: what ListModels asks, and that an install restarts the
// translator so the fresh one lists the new model.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/translation/model_choice.h"
#include "tests/client/translation/translator_test_home.h"

namespace {

using chat_translator::lang;
using nlohmann::json;
using qm::test::TranslatorTestHome;

std::string list_script(const json& models) {
  return json::array({{{"read", true}},
                      {{"send", {{"id", "$id"}, {"success", true}, {"data", models}}}},
                      {{"repeat", true}}})
      .dump();
}

// A local Spanish to English entry; only the id and the short name differ between models.
json model(const char* id, const char* shortname) {
  return {{"local", true}, {"id", id}, {"trgTag", "en"}, {"srcTags", {{"es", "Spanish"}}}, {"shortname", shortname}};
}

TEST(TranslatorModelChoice, AnInstallRestartsTheTranslatorWhoseFreshListHasTheModel) {
  TranslatorTestHome home;
  home.script(list_script(json::array({model("user-esen", "es-en")})));
  int pid_at_install = 0;
  // The installer runs while the translator that gave the first list is still up, so its pid can
  // be kept here and compared with the one after the install.
  chat_translator::set_model_installer([&](lang source, lang target) {
    EXPECT_EQ(source, lang::spanish);
    EXPECT_EQ(target, lang::english);
    pid_at_install = chat_translator::current_process().child.pid();
    // What the translator lists once it starts again.
    home.script(list_script(json::array({model("user-esen", "es-en"), model("esen.mozilla", "es-en-mozilla")})));
    return true;
  });

  json selection;
  ASSERT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, (json{{"model", "esen.mozilla"}}));
  EXPECT_NE(pid_at_install, 0);
  EXPECT_NE(chat_translator::current_process().child.pid(), pid_at_install);
  // The second list request has id 2 although it went to a new process: a restart does not reset
  // the ids.
  EXPECT_EQ(home.requests(),
            (std::vector<std::string>{R"({"command":"ListModels","data":{"includeRemote":false},"id":1})",
                                      R"({"command":"ListModels","data":{"includeRemote":false},"id":2})"}));
  EXPECT_EQ(TranslatorTestHome::status_lines(),
            (std::vector<std::string>{"Chat translation: Espanol -> English is ready."}));
}

TEST(TranslatorModelChoice, AFailedListAnswerGivesNoModel) {
  TranslatorTestHome home;
  home.script(R"([{"read":true},{"send":{"id":"$id","success":false,"error":"no"}},{"repeat":true}])");
  int installs = 0;
  // Would report success if it were called, so a count of 0 shows that a failed list stops
  // ensure_model() before the installer, not that an install was tried and failed.
  chat_translator::set_model_installer([&](lang, lang) { return ++installs > 0; });
  json selection = "untouched";
  EXPECT_FALSE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, "untouched");
  EXPECT_EQ(installs, 0);
  EXPECT_TRUE(TranslatorTestHome::status_lines().empty());
}

}  // namespace
