// The desktop's language from the locale variables.
#include "platform/desktop_language.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// For Chinese the region decides: CN and SG count as simplified, while TW, HK and a bare "zh" do
// not. Case is normalised, so "EN_us" gives "en" and "US". C, POSIX and names that do not start
// with a language give empty strings.
TEST(DesktopLanguage, LocaleNamesGiveLanguageAndRegion) {
  const struct {
    const char* name;
    const char* language;
    const char* region;
    bool simplified;
  } cases[] = {
      {"es_ES.UTF-8", "es", "ES", false}, {"zh_CN.UTF-8", "zh", "CN", true}, {"zh_SG", "zh", "SG", true},
      {"zh_TW.UTF-8", "zh", "TW", false}, {"zh_HK", "zh", "HK", false},     {"zh", "zh", "", false},
      {"pt_BR.utf8", "pt", "BR", false},  {"sr_RS@latin", "sr", "RS", false}, {"EN_us", "en", "US", false},
      {"C", "", "", false},               {"C.UTF-8", "", "", false},       {"POSIX", "", "", false},
      {"", "", "", false},                {"1x_Y", "", "", false},
  };
  for (const auto& c : cases) {
    const platform::DesktopLanguage got = platform::parse_locale_name(c.name);
    EXPECT_EQ(got.language, c.language) << c.name;
    EXPECT_EQ(got.region, c.region) << c.name;
    EXPECT_EQ(got.simplified_chinese(), c.simplified) << c.name;
  }
  EXPECT_EQ(platform::parse_locale_name("sr_RS@latin").script, "latin");
}

TEST(DesktopLanguage, FirstSetVariableDecides) {
  // An empty variable counts like an unset one: in the second row LC_ALL is "" and LC_MESSAGES
  // decides, giving "es".
  const struct {
    std::optional<std::string> all, messages, lang;
    const char* language;
  } cases[] = {
      {"ko_KR.UTF-8", "es_ES", "pl_PL", "ko"},
      {"", "es_ES", "pl_PL", "es"},
      {std::nullopt, "", "pl_PL", "pl"},
      {std::nullopt, std::nullopt, "ms_MY", "ms"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    // All three variables are set or removed for each row, so the locale of whoever runs the tests
    // cannot decide a result.
    qm::test::ScopedEnv all("LC_ALL", c.all);
    qm::test::ScopedEnv messages("LC_MESSAGES", c.messages);
    qm::test::ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(platform::desktop_language().language, c.language);
  }
}

}  // namespace
