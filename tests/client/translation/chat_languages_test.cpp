// The chat languages: their names, the target a player's lines are translated
// into, the guess of a line's language and the folding it compares by.
#include "client/translation/chat_languages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using chat_translator::lang;

// Compares the chat language functions with tables of inputs and expected results, from names and
// locale mapping to the choice of a target and the guess from text. The target may depend on a
// process-wide desktop provider whose answer is remembered after the first call, so tests install
// a provider before resolving and their fixture clears it afterwards. The locale test also changes
// the environment, which a guard object restores. Word counters follow the order of the word
// lists: English, Spanish, Polish, Portuguese, Malay.
TEST(ChatLanguages, NativeNamesAndAQuestionMarkForTheRest) {
  const struct {
    int language;
    const char* name;
  } cases[] = {
      {1, "English"}, {2, "Espanol"}, {4, "Polski"}, {6, "Melayu"}, {7, "Portugues"}, {8, "Japanese"},
      {0, "?"},       {9, "?"},       {-1, "?"},     {255, "?"},    {-2147483647 - 1, "?"},
  };
  for (const auto& c : cases) EXPECT_STREQ(chat_translator::native_language_name(c.language), c.name) << c.language;
}

TEST(ChatLanguages, CodesAndNamesOfEveryValue) {
  // The values 0, 9, 200 and 255 have no language of their own and must still give text in all
  // three columns; the code is then an empty string, not null.
  const struct {
    int value;
    const char* code;
    const char* name;
    const char* native;
  } cases[] = {
      {0, "", "Unknown", "?"},
      {1, "en", "English", "English"},
      {2, "es", "Spanish", "Espanol"},
      {3, "ko", "Korean", "Korean"},
      {4, "pl", "Polish", "Polski"},
      {5, "zh", "Chinese (Simplified)", "Chinese"},
      {6, "ms", "Malay", "Melayu"},
      {7, "pt", "Portuguese", "Portugues"},
      {8, "ja", "Japanese", "Japanese"},
      {9, "", "Unknown", "?"},
      {200, "", "Unknown", "?"},
      {255, "", "Unknown", "?"},
  };
  for (const auto& c : cases) {
    // The cast lets numbers outside the known languages reach the functions, which must not use
    // them as an index unchecked.
    const auto value = static_cast<lang>(c.value);
    EXPECT_STREQ(chat_translator::language_code(value), c.code) << c.value;
    EXPECT_STREQ(chat_translator::language_name(value), c.name) << c.value;
    EXPECT_STREQ(chat_translator::native_language_name(value), c.native) << c.value;
  }
  EXPECT_EQ(sizeof(lang), 1U);
}

TEST(ChatLanguages, SettingFromLanguageOnlyForTheSixTargets) {
  // A setting is the language value minus one, for 1 to 6 only. Portuguese and Japanese can be
  // recognised but not chosen as a target, so they give -1 just as an unknown value does.
  const struct {
    int value;
    int setting;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {0, -1}, {7, -1}, {8, -1}, {9, -1}, {255, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(chat_translator::setting_from_language(static_cast<lang>(c.value)), c.setting) << c.value;
  }
}

TEST(ChatLanguages, DesktopLanguageFromLocale) {
  // Chinese needs its territory: CN and SG map to it, while TW, HK and a bare "zh" fall back to
  // English. The encoding after the dot changes nothing. Portuguese and Japanese give English
  // because they are not among the targets.
  const struct {
    const char* locale;
    lang expected;
  } cases[] = {
      {"es_ES.UTF-8", lang::spanish}, {"es", lang::spanish},          {"ko_KR.UTF-8", lang::korean},
      {"pl_PL", lang::polish},        {"ms_MY.UTF-8", lang::malay},   {"zh_CN", lang::chinese},
      {"zh_CN.UTF-8", lang::chinese}, {"zh_SG.GB2312", lang::chinese}, {"zh_TW", lang::english},
      {"zh_HK.UTF-8", lang::english}, {"zh", lang::english},          {"pt_BR", lang::english},
      {"ja_JP.UTF-8", lang::english}, {"en_GB.UTF-8", lang::english}, {"de_DE@euro", lang::english},
      {"C", lang::english},           {"C.UTF-8", lang::english},     {"POSIX", lang::english},
      {"", lang::english},            {"_CN", lang::english},         {"zh_", lang::english},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat_translator::desktop_language_from_locale(c.locale), c.expected) << c.locale;
  }
}

// Puts the default desktop back whatever a test did.
class ChatTargetLanguage : public ::testing::Test {
 protected:
  // The provider outlives a test, and some tests install one that refers to their local variables,
  // so it must not stay in place.
  void TearDown() override { chat_translator::set_desktop_language_provider({}); }
};

TEST_F(ChatTargetLanguage, ChatSettingThenInterfaceThenDesktop) {
  // A chat setting of 0 or more decides alone, and setting 3 means language 4, Polish. A negative
  // one, -2 as well as -1, passes the choice to the interface setting. A setting past the last
  // target, such as 6, gives English without asking the desktop.
  const struct {
    lang desktop;
    int chat_setting;
    int interface_setting;
    lang expected;
  } cases[] = {
      // Only an untouched chat setting and an English interface ask the desktop.
      {lang::spanish, -1, 0, lang::spanish},
      {lang::english, -1, 0, lang::english},
      {lang::chinese, -1, 0, lang::chinese},
      {lang::spanish, 3, 0, lang::polish},
      {lang::spanish, 3, 4, lang::polish},
      {lang::spanish, 0, 2, lang::english},
      {lang::spanish, 5, 0, lang::malay},
      {lang::spanish, 6, 0, lang::english},
      {lang::spanish, -1, 4, lang::chinese},
      {lang::spanish, -1, 1, lang::spanish},
      {lang::spanish, -1, 5, lang::malay},
      {lang::spanish, -1, 6, lang::english},
      // A broken interface setting still gives a language a player can get.
      {lang::spanish, -1, -3, lang::english},
      {lang::spanish, -2, 2, lang::korean},
  };
  for (const auto& c : cases) {
    const lang desktop = c.desktop;
    // Installing a provider also drops the remembered answer; without that, the rows that depend
    // on the desktop would all repeat the first row's language.
    chat_translator::set_desktop_language_provider([desktop] { return desktop; });
    EXPECT_EQ(chat_translator::resolve_target_language(c.chat_setting, c.interface_setting), c.expected)
        << static_cast<int>(c.desktop) << " " << c.chat_setting << " " << c.interface_setting;
  }
}

TEST_F(ChatTargetLanguage, DesktopLocalesDecideAsTheyMap) {
  const struct {
    const char* locale;
    lang expected;
  } cases[] = {
      {"es_ES.UTF-8", lang::spanish}, {"zh_TW.UTF-8", lang::english}, {"pt_PT.UTF-8", lang::english},
      {"ja_JP.UTF-8", lang::english}, {"zh_CN.UTF-8", lang::chinese}, {"zh_SG", lang::chinese},
  };
  for (const auto& c : cases) {
    const std::string locale = c.locale;
    chat_translator::set_desktop_language_provider(
        [locale] { return chat_translator::desktop_language_from_locale(locale); });
    // The pair -1 and 0 is what sends the question on to the desktop.
    EXPECT_EQ(chat_translator::resolve_target_language(-1, 0), c.expected) << c.locale;
  }
}

TEST_F(ChatTargetLanguage, DesktopIsAskedOnce) {
  int asked = 0;
  chat_translator::set_desktop_language_provider([&asked] {
    ++asked;
    return lang::korean;
  });
  for (int i = 0; i < 5; ++i) EXPECT_EQ(chat_translator::resolve_target_language(-1, 0), lang::korean);
  // Setting 2 is Korean by itself, so the answer is the same but comes without the desktop.
  EXPECT_EQ(chat_translator::resolve_target_language(2, 0), lang::korean);
  EXPECT_EQ(asked, 1);
}

TEST_F(ChatTargetLanguage, ThreadsAskingAtOnceStillAskTheDesktopOnce) {
  // Both counters are atomic because the provider and the checks run on several threads.
  std::atomic<int> asked{0};
  chat_translator::set_desktop_language_provider([&asked] {
    ++asked;
    return lang::polish;
  });
  std::vector<std::thread> threads;
  std::atomic<int> polish{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&polish] {
      // Matches are only counted here and checked after the join, which keeps the assertions on
      // the main thread.
      if (chat_translator::resolve_target_language(-1, 0) == lang::polish) ++polish;
    });
  }
  // The threads use polish by reference, and the provider uses asked, so all must finish before
  // the totals are read.
  for (std::thread& t : threads) t.join();
  // Needs the first call to be guarded: if threads merely tested a flag and then asked, two of
  // them could get through together.
  EXPECT_EQ(asked.load(), 1);
  // A thread that arrives while another is asking must wait for the real answer, not return a
  // default.
  EXPECT_EQ(polish.load(), 8);
}

// Sets the locale variables for one test and puts the old ones back.
class LocaleVariables {
 public:
  LocaleVariables() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      const char* value = std::getenv(kNames[i]);
      // Copies the text, since a later setenv may invalidate the pointer from getenv. A variable
      // that is not set leaves its slot empty, which differs from one set to "".
      if (value != nullptr) saved_[i] = value;
    }
  }
  // Runs on every way out of the test, so later tests in the process see the environment as it
  // was.
  ~LocaleVariables() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  // A null argument removes the variable and "" sets it to empty. All three are written on each
  // call, so nothing is left over from the row before.
  void set(const char* all, const char* messages, const char* language) {
    const char* values[] = {all, messages, language};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      if (values[i] != nullptr) {
        setenv(kNames[i], values[i], 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }

 private:
  // saved_ and the values in set go by the same index, so this order has to match the parameters
  // of set.
  static constexpr std::array<const char*, 3> kNames = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::array<std::optional<std::string>, 3> saved_;
};

TEST_F(ChatTargetLanguage, DefaultDesktopIsTheFirstLocaleVariableSet) {
  // LC_ALL comes before LC_MESSAGES and that before LANG. A variable set to "" counts as not set:
  // with LC_ALL empty, the Korean LC_MESSAGES wins. With none set, the result is English.
  const struct {
    const char* all;
    const char* messages;
    const char* language;
    lang expected;
  } cases[] = {
      {"es_ES.UTF-8", "ko_KR.UTF-8", "pl_PL.UTF-8", lang::spanish},
      {"", "ko_KR.UTF-8", "pl_PL.UTF-8", lang::korean},
      {nullptr, nullptr, "zh_SG.GB2312", lang::chinese},
      {nullptr, "", "ms_MY", lang::malay},
      {nullptr, nullptr, "zh_TW.UTF-8", lang::english},
      {nullptr, nullptr, nullptr, lang::english},
  };
  // Made once, outside the loop, so what it saves is the original environment and not a row's
  // values.
  LocaleVariables variables;
  for (const auto& c : cases) {
    variables.set(c.all, c.messages, c.language);
    // An empty provider brings back the default that reads the variables, and makes it read them
    // again for this row.
    chat_translator::set_desktop_language_provider({});
    EXPECT_EQ(chat_translator::resolve_target_language(-1, 0), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.language ? c.language : "-");
  }
}

TEST(ChatLanguages, WordListsHoldTheirWordsOnce) {
  const struct {
    lang language;
    std::size_t words;
  } expected[] = {
      {lang::english, 247}, {lang::spanish, 190}, {lang::polish, 101}, {lang::portuguese, 141}, {lang::malay, 118},
  };
  // Stops here on a different length, since the loop indexes word_lists by the positions in
  // expected.
  ASSERT_EQ(chat_translator::word_lists.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const std::string_view list = chat_translator::word_lists[i].words;
    EXPECT_EQ(chat_translator::word_lists[i].language, expected[i].language) << i;
    ASSERT_FALSE(list.empty());
    // With a space at both ends, the first and last words are delimited like all the others, and a
    // whole word can be told from a part of one.
    EXPECT_EQ(list.front(), ' ') << i;
    EXPECT_EQ(list.back(), ' ') << i;
    std::size_t words = 0;
    bool in_word = false;
    for (const char c : list) {
      if (c == ' ') {
        in_word = false;
        continue;
      }
      // The lists hold folded words only; an accent or a capital here could never match text that
      // has been through fold_text.
      EXPECT_TRUE(c >= 'a' && c <= 'z') << i << " '" << c << "'";
      // Counts a word at its first letter, when the character before it was a space or the start
      // of the list.
      if (!in_word) ++words;
      in_word = true;
    }
    EXPECT_EQ(words, expected[i].words) << i;
    // Exactly one space stands between neighbours, so there are no empty words.
    EXPECT_EQ(list.find("  "), std::string_view::npos) << i;
  }
  EXPECT_EQ(chat_translator::word_lists[0].words.substr(0, 13), " about after ");
  EXPECT_EQ(chat_translator::word_lists[2].words.substr(0, 12), " ale bardzo ");
  EXPECT_EQ(chat_translator::word_lists[4].words.substr(chat_translator::word_lists[4].words.size() - 9), " ya yang ");
}

TEST(ChatLanguages, GuessesLinesByScriptLettersAndWords) {
  // Script decides first: Hangul wins over Chinese characters, as does kana. Then come telling
  // letters: "ñ and the" is Spanish despite two English words, but ñ with ç points two ways and
  // leaves it to the words. "no" settles nothing, and punctuation parts words, so "the,the;the" is
  // English.
  const struct {
    const char* text;
    lang expected;
  } cases[] = {
      {"안녕 hello", lang::korean},
      {"こんにちは世界", lang::japanese},
      {"你好", lang::chinese},
      {"你好 ㅋㅋ", lang::korean},
      {"ｶﾀｶﾅ", lang::japanese},
      {"mañana", lang::spanish},
      {"¿qué?", lang::spanish},
      {"ação", lang::portuguese},
      {"cześć", lang::polish},
      {"hola que tal", lang::spanish},
      {"no", lang::unknown},
      {"don't worry", lang::english},
      {"ok gracias", lang::unknown},
      {"ñ and the", lang::spanish},
      {"ñ ç and the", lang::english},
      {"ñ ç tudo bem", lang::portuguese},
      {"", lang::unknown},
      {"HELLO THERE", lang::english},
      {"siema jak sie masz", lang::polish},
      {"jom pergi sekarang", lang::malay},
      {"where is the boss", lang::english},
      {"привет мир", lang::unknown},
      {"12345 !!!", lang::unknown},
      {"the,the;the", lang::english},
      {"Qué tal, amigo", lang::spanish},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_translator::guess_language(c.text), c.expected) << c.text;
}

TEST(ChatLanguages, BrokenUtf8IsReadNotRejected) {
  // The cases have lone continuation bytes, characters cut off by the end of the string, and bytes
  // that UTF-8 never uses. No particular guess is required, only a result within the known values.
  const std::string cases[] = {
      std::string("\xC3", 1), std::string("ma\xC3", 3), std::string("\xF0\x9F", 2), std::string("\x80\x80the", 5),
      std::string("\xFF\xFE hola", 7), std::string("\xEA\xB0", 2),
  };
  for (const std::string& text : cases) {
    const lang guessed = chat_translator::guess_language(text);
    EXPECT_LE(static_cast<int>(guessed), 8);
    const std::string folded = chat_translator::fold_text(text);
    // Folding broken input may add one byte at most: "ma" with a stray 0xC3 is 3 bytes and may
    // become 4.
    EXPECT_LE(folded.size(), text.size() + 1);
  }
}

TEST(ChatLanguages, ScoreWordCountsOnlyWordsOfOneList) {
  // "no" and "que" count for nobody, nor do parts of a word such as "hell", two words with a space
  // between, or an overlong run of letters.
  const struct {
    const char* word;
    chat_translator::WordCounters expected;
  } cases[] = {
      {"hello", {1, 0, 0, 0, 0}},
      {"gracias", {0, 1, 0, 0, 0}},
      {"dziekuje", {0, 0, 1, 0, 0}},
      {"obrigado", {0, 0, 0, 1, 0}},
      {"tolong", {0, 0, 0, 0, 1}},
      {"no", {0, 0, 0, 0, 0}},
      {"que", {0, 0, 0, 0, 0}},
      {"", {0, 0, 0, 0, 0}},
      {"hell", {0, 0, 0, 0, 0}},
      {"ell", {0, 0, 0, 0, 0}},
      {"hello there", {0, 0, 0, 0, 0}},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    chat_translator::WordCounters counters{};
    // score_word changes its argument, so it gets a copy. It empties the word whether or not it
    // counted, which leaves the string ready to collect the next one.
    std::string word = c.word;
    chat_translator::score_word(word, counters);
    EXPECT_EQ(counters, c.expected) << c.word;
    EXPECT_TRUE(word.empty()) << c.word;
  }
}

TEST(ChatLanguages, FoldLowersAsciiAndStripsLatinAccents) {
  // Each Latin letter becomes exactly one ASCII letter, even where two would be usual: ß gives s,
  // æ gives a and þ gives t. The signs × and ÷ become a space, so " × " turns into three spaces.
  // Other scripts, capitals included, pass through byte for byte.
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Ça VA × ŁÓDŹ", "ca va   lodz"},
      {"Straße ÷ Þórr", "strase   torr"},
      {"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß", "aaaaaaaceeeeiiiidnooooo ouuuuyts"},
      {"àáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ", "aaaaaaaceeeeiiiidnooooo ouuuuyty"},
      {"ĀāĂăĄąĆćĈĉĊċČčĎďĐđĒēĔĕĖėĘęĚěĜĝĞğĠġĢģĤĥĦħĨĩĪīĬĭĮįİıĲĳĴĵĶķĸĹĺĻļĽľĿ"
       "ŀŁłŃńŅņŇňŉŊŋŌōŎŏŐőŒœŔŕŖŗŘřŚśŜŝŞşŠšŢţŤťŦŧŨũŪūŬŭŮůŰűŲųŴŵŶŷŸŹźŻżŽžſ",
       "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssssttt"
       "tttuuuuuuuuuuuuwwyyyzzzzzzs"},
      {"ABC xyz 09 !?'", "abc xyz 09 !?'"},
      {"Привет, Мир", "Привет, Мир"},
      {"Ελληνικά", "Ελληνικά"},
      {"你好世界 안녕 こんにちは 😀", "你好世界 안녕 こんにちは 😀"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(chat_translator::fold_text(c.text), c.expected) << c.text;
}

}  // namespace
