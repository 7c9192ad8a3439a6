// Choosing the translator models for a chat line's pair from the
// translator's model list: the plan through English, which entry counts,
// the client's own installs preferred and tried once, and the chat lines the
// player gets.
#include "client/translation/model_choice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/translation/chat_translator.h"
#include "tests/client/translation/translator_status_lines.h"
#include "tests/support/fresh_statics.h"

namespace {

using chat_translator::lang;
using chat_translator::lang_pair;
using nlohmann::json;

// One installed model as the translator lists it.
json entry(const char* id, const char* src, const char* trg, bool ours) {
  // The source tags are the keys of an object, while the target is a single string. The lookup
  // goes by those keys, so the value "x" carries no meaning.
  json e{{"local", true}, {"id", id}, {"trgTag", trg}, {"srcTags", {{src, "x"}}}};
  // A client install gets two marks here, the short name's ending and the model name, though the
  // marks table below shows that either one is enough.
  e["shortname"] = std::string(src) + "-" + trg + (ours ? "-mozilla" : "-user");
  e["modelName"] = ours ? "Some (Mozilla)" : "Some";
  return e;
}

using qm::test::translator_status_lines;

// A translator whose model list is `before` until an install succeeds and
// `after` from then on; `null` lists stand for a failed ListModels.
class ModelChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reading the status lines also empties them, so this call drops whatever an earlier test left
    // behind.
    translator_status_lines();
    // The lists are read through the fixture at call time, so a test can set before and after once
    // SetUp has run. The returned pointer leads into the caller's reply and is good only as long
    // as that reply is kept unchanged.
    chat_translator::set_model_list_source([this](json& reply) -> const json* {
      // Failed listings are counted too, which lets a test tell one failed request from none at
      // all.
      ++lists;
      const json& shown = installs_done > 0 ? after : before;
      if (!shown.is_array()) return nullptr;
      reply = json{{"id", lists}, {"success", true}, {"data", shown}};
      return &reply["data"];
    });
    // The attempt is noted before its outcome is decided, so failed installs show up in attempts.
    // Only a successful one raises installs_done and thereby switches the list source over to
    // after.
    chat_translator::set_model_installer([this](lang source, lang target) {
      attempts.push_back({source, target});
      if (!install_works) return false;
      ++installs_done;
      return true;
    });
  }
  void TearDown() override { translator_status_lines(); }

  // The sets of failed and unavailable pairs live for the whole run. Without the reset, a pair
  // given up in one test would not be tried again in the next.
  qm::test::FreshStatics fresh;
  json before = json::array();
  json after = json::array();
  bool install_works = false;
  int installs_done = 0;
  int lists = 0;
  std::vector<lang_pair> attempts;
};

TEST_F(ModelChoice, PlansOneModelWithEnglishAndTwoThroughItOtherwise) {
  before = json::array({entry("esen", "es", "en", true), entry("enko", "en", "ko", true),
                        entry("koen", "ko", "en", true), entry("enes", "en", "es", true)});
  // The key "model" holds the first step and "pivot" the second. Korean to Spanish becomes koen
  // followed by enes, while a pair that has English on either side gets no pivot key at all.
  const struct {
    lang source;
    lang target;
    json selection;
  } cases[] = {
      {lang::spanish, lang::english, {{"model", "esen"}}},
      {lang::english, lang::korean, {{"model", "enko"}}},
      {lang::spanish, lang::korean, {{"model", "esen"}, {"pivot", "enko"}}},
      {lang::korean, lang::spanish, {{"model", "koen"}, {"pivot", "enes"}}},
  };
  for (const auto& c : cases) {
    // The leftover key shows that the selection is replaced as a whole and not merged into.
    json selection = {{"stale", 1}};
    EXPECT_TRUE(chat_translator::ensure_model(c.source, c.target, selection)) << c.selection.dump();
    EXPECT_EQ(selection, c.selection);
  }
  // Every step has one of the client's own models in the list, so there is no reason to install
  // and nothing to tell the player.
  EXPECT_TRUE(attempts.empty());
  EXPECT_TRUE(translator_status_lines().empty());
}

TEST(ModelChoiceEntries, WhichEntryAPairUses) {
  qm::test::FreshStatics fresh;
  // Three variants of one fault: local must be present, must be a boolean and must be true. Each
  // of these entries would match in all other ways.
  json not_local = entry("off", "es", "en", true);
  not_local["local"] = false;
  json odd_local = entry("odd", "es", "en", true);
  odd_local["local"] = "yes";
  json no_local = entry("none", "es", "en", true);
  no_local.erase("local");
  json tags_list = entry("list", "es", "en", true);
  // The right tag is there, but as an array element instead of an object key, which does not
  // count.
  tags_list["srcTags"] = json::array({"es"});
  json several = entry("multi", "pt", "en", false);
  // This entry now has two source keys, "pt" and "es", and must be found by the one that is not
  // its first-written tag.
  several["srcTags"]["es"] = "Spanish";
  // The client's own entry wins wherever it stands in the list, and among entries of equal
  // standing the earlier one wins. Tags are compared with their case, and odd elements are passed
  // over without ending the search.
  const struct {
    const char* what;
    json data;
    const char* chosen;  // null: nothing
  } cases[] = {
      {"the client's own after a user's", json::array({entry("user", "es", "en", false), entry("ours", "es", "en", true)}),
       "ours"},
      {"the first of two own", json::array({entry("first", "es", "en", true), entry("second", "es", "en", true)}),
       "first"},
      {"the first of two user's", json::array({entry("u1", "es", "en", false), entry("u2", "es", "en", false)}), "u1"},
      {"not local", json::array({not_local}), nullptr},
      {"local not a boolean", json::array({odd_local}), nullptr},
      {"local missing", json::array({no_local}), nullptr},
      {"target tag in capitals", json::array({entry("caps", "es", "EN", true)}), nullptr},
      {"other direction", json::array({entry("enes", "en", "es", true)}), nullptr},
      {"source tags not an object", json::array({tags_list}), nullptr},
      {"one of several sources", json::array({several}), "multi"},
      {"entries that are no objects", json::array({"esen", 7, nullptr, entry("real", "es", "en", false)}), "real"},
      {"not a list", json{{"id", "esen"}}, nullptr},
  };
  for (const auto& c : cases) {
    // The result points into the data handed in, so the list has to outlive it.
    const json* found = chat_translator::find_installed_model(c.data, lang::spanish, lang::english);
    if (c.chosen == nullptr) {
      EXPECT_EQ(found, nullptr) << c.what;
    } else {
      ASSERT_NE(found, nullptr) << c.what;
      EXPECT_EQ((*found)["id"], c.chosen) << c.what;
    }
  }
}

TEST(ModelChoiceEntries, TheMarksOfTheClientsOwnInstalls) {
  // Any one of three marks is enough: a short name ending in "-mozilla" under either spelling of
  // the key, a repository that is exactly "Mozilla", or a model name with "(Mozilla)" in it. Case
  // and trailing blanks matter. A mark of the wrong type is ignored without hiding the others, so
  // a short name of 7 next to a good repository still counts.
  const struct {
    json entry;
    bool ours;
  } cases[] = {
      {{{"shortName", "es-en-mozilla"}}, true},
      {{{"shortName", "-mozilla"}}, true},
      {{{"shortName", "es-en-Mozilla"}}, false},
      {{{"shortName", "mozilla"}}, false},
      {{{"shortname", "es-en-mozilla"}}, true},
      {{{"shortname", "es-en-mozilla "}}, false},
      {{{"repository", "Mozilla"}}, true},
      {{{"repository", "mozilla"}}, false},
      {{{"repository", "Mozilla "}}, false},
      {{{"modelName", "Spanish-English (Mozilla)"}}, true},
      {{{"modelName", "(Mozilla)"}}, true},
      {{{"modelName", "Mozilla"}}, false},
      {{{"modelName", "Spanish-English (mozilla)"}}, false},
      {{{"shortName", 7}, {"repository", "Mozilla"}}, true},
      {{{"shortName", json::array({"es-en-mozilla"})}}, false},
      {json::array({"-mozilla"}), false},
      {json{}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_translator::is_mozilla_model(c.entry), c.ours) << c.entry.dump();
}

TEST_F(ModelChoice, AUserModelServesOnceTheClientsOwnInstallFailed) {
  before = json::array({entry("user-esen", "es", "en", false)});
  // The first line finds only the user's model, tries the client's own install and falls back when
  // that fails. The second and third find the pair among the failed installs and go straight to
  // the user's model.
  for (int line = 0; line < 3; ++line) {
    json selection;
    EXPECT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
    EXPECT_EQ(selection, (json{{"model", "user-esen"}}));
  }
  ASSERT_EQ(attempts.size(), 1u);  // tried once in the run, however many lines come
  EXPECT_EQ(attempts[0], (lang_pair{lang::spanish, lang::english}));
  EXPECT_EQ(chat_translator::failed_installs().count({lang::spanish, lang::english}), 1u);
  EXPECT_TRUE(translator_status_lines().empty());
}

TEST_F(ModelChoice, AnInstallRestartsTheListAndSaysReadyOnce) {
  before = json::array({entry("user-esen", "es", "en", false)});
  after = json::array({entry("user-esen", "es", "en", false), entry("esen.mozilla", "es", "en", true),
                       entry("enko.mozilla", "en", "ko", true)});
  install_works = true;
  // A remembered choice for an unrelated pair. An install changes what the translator lists, so
  // every remembered choice has to go and not just those of the pair at hand.
  chat_translator::model_choices()[{lang::polish, lang::english}] = json{{"model", "plen"}};
  json selection;
  EXPECT_TRUE(chat_translator::ensure_model(lang::spanish, lang::korean, selection));
  EXPECT_EQ(selection, (json{{"model", "esen.mozilla"}, {"pivot", "enko.mozilla"}}));
  // One attempt for each step: Spanish to English has only a user's model, and English to Korean
  // has none.
  EXPECT_EQ(attempts.size(), 2u);
  // The list is asked for once before the installs and once after both, not after each of them.
  EXPECT_EQ(lists, 2);
  // The map is empty even of the pair just chosen, so ensure_model itself does not leave its
  // result there.
  EXPECT_TRUE(chat_translator::model_choices().empty());
  // One line covers the whole pair, although two models were installed for it.
  EXPECT_EQ(translator_status_lines(), (std::vector<std::string>{"Chat translation: Espanol -> Korean is ready."}));

  // Installed already: nothing more to do or say.
  EXPECT_TRUE(chat_translator::ensure_model(lang::spanish, lang::korean, selection));
  EXPECT_EQ(attempts.size(), 2u);
  EXPECT_TRUE(translator_status_lines().empty());
}

TEST_F(ModelChoice, APairStillMissingAfterTheInstallsNamesItsLanguage) {
  // The installs "work" but the restarted translator lists nothing new.
  install_works = true;
  // The line names the language of the step that is still missing. With Spanish to English listed,
  // Korean is to blame; with English to Korean listed, Polish is.
  const struct {
    lang source;
    lang target;
    json listed;
    const char* line;
  } cases[] = {
      {lang::spanish, lang::english, json::array(), "Chat translation: Espanol is not available."},
      {lang::english, lang::korean, json::array(), "Chat translation: Korean is not available."},
      {lang::spanish, lang::korean, json::array({entry("esen", "es", "en", true)}),
       "Chat translation: Korean is not available."},
      {lang::polish, lang::korean, json::array({entry("enko", "en", "ko", true)}),
       "Chat translation: Polski is not available."},
  };
  for (const auto& c : cases) {
    // installs_done stays above zero once the first case has installed something, so later cases
    // are shown after from the start. Setting both lists alike makes each case independent of
    // that.
    before = c.listed;
    after = c.listed;
    // A plain string is something ensure_model would not write, so finding it again proves that a
    // failed call leaves the caller's value alone.
    json selection = "untouched";
    EXPECT_FALSE(chat_translator::ensure_model(c.source, c.target, selection)) << c.line;
    EXPECT_EQ(selection, "untouched");
    EXPECT_EQ(translator_status_lines(), (std::vector<std::string>{c.line}));
    EXPECT_EQ(chat_translator::unavailable_pairs().count({c.source, c.target}), 1u) << c.line;
  }
}

TEST_F(ModelChoice, AFailedInstallLeavesTheNotAvailableLineOut) {
  json selection = "untouched";
  EXPECT_FALSE(chat_translator::ensure_model(lang::spanish, lang::korean, selection));
  EXPECT_EQ(selection, "untouched");
  // The second step is tried even though the first has already failed.
  EXPECT_EQ(attempts.size(), 2u);
  EXPECT_TRUE(translator_status_lines().empty());
  // The two sets hold different things: this one the pair that was asked for, the next one the
  // single steps whose installs failed.
  EXPECT_EQ(chat_translator::unavailable_pairs(), (std::set<lang_pair>{{lang::spanish, lang::korean}}));
  EXPECT_EQ(chat_translator::failed_installs(),
            (std::set<lang_pair>{{lang::english, lang::korean}, {lang::spanish, lang::english}}));
}

TEST_F(ModelChoice, NoListMeansNoModelAndNoWord) {
  // A null list makes the source report failure. That is not the same as an empty list: no install
  // is started and the pair is not marked as unavailable.
  before = json();
  json selection = "untouched";
  EXPECT_FALSE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, "untouched");
  EXPECT_TRUE(attempts.empty());
  EXPECT_TRUE(chat_translator::unavailable_pairs().empty());
  EXPECT_TRUE(translator_status_lines().empty());
}

TEST_F(ModelChoice, NoListAfterAnInstallMeansNoReadyLine) {
  // Here the first listing works and the install succeeds, but the listing after it fails. The
  // outcome is silence, neither ready nor not available, and the pair stays unmarked.
  install_works = true;
  after = json();
  json selection = "untouched";
  EXPECT_FALSE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, "untouched");
  EXPECT_EQ(lists, 2);
  EXPECT_TRUE(translator_status_lines().empty());
  EXPECT_TRUE(chat_translator::unavailable_pairs().empty());
}

TEST_F(ModelChoice, AnEntryWithoutAnIdGivesAnEmptyIdentifier) {
  json listed = entry("x", "es", "en", true);
  // The id plays no part in the match, so the entry is still chosen and the call succeeds.
  listed.erase("id");
  before = json::array({listed});
  json selection;
  EXPECT_TRUE(chat_translator::ensure_model(lang::spanish, lang::english, selection));
  EXPECT_EQ(selection, (json{{"model", ""}}));
}

TEST(ModelChoiceReset, AFreshStartForgetsTheRunsSets) {
  {
    // The sets are filled inside this block and read after it, so it is the end of the object's
    // life that has to clear them.
    qm::test::FreshStatics fresh;
    chat_translator::failed_installs().insert({lang::spanish, lang::english});
    chat_translator::unavailable_pairs().insert({lang::spanish, lang::english});
    chat_translator::model_choices()[{lang::spanish, lang::english}] = json::object();
  }
  EXPECT_TRUE(chat_translator::failed_installs().empty());
  EXPECT_TRUE(chat_translator::unavailable_pairs().empty());
  EXPECT_TRUE(chat_translator::model_choices().empty());
}

}  // namespace
