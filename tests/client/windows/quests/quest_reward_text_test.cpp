// The quest giver's texts: durations, reward texts and labels, word-by-word
// translation and the justified description layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/render/text/font_table.h"
#include "client/windows/options/tr.h"
#include "client/windows/options/ui_language.h"
#include "client/windows/quests/quest_giver_offer.h"
#include "client/windows/quests/quest_reward_text.h"
#include "tests/client/windows/quests/fixed_width_measure.h"

namespace {

// Runs the quest text helpers over tables of input and expected output. The catalogue gives item
// names for the reward texts: one short, one longer than eight characters, one empty, and null for
// every other id. Translations come from a language table shared by the whole process, so each
// test that fills it also empties it again. Layout results pass through `plain`, which turns the
// lines into nested pairs that can be compared whole.
const char* catalogue(std::int32_t id) {
  switch (id) {
    case 10: return "Sword";
    case 20: return "Dragon Blade";  // twelve characters
    case 30: return "";
    default: return nullptr;
  }
}

TEST(QuestText, DurationsKeepTheirLargestUnits) {
  // Seconds vanish once a full minute is reached (119 gives "1m"), and a zero minute part is left
  // out (3600 gives "1h"). Hours do not roll over into days: 90061 is 25 * 3600 + 60 + 1, shown as
  // "25h 1m".
  struct Case {
    std::int32_t seconds;
    const char* text;
  } cases[] = {{0, "0s"},     {1, "1s"},        {59, "59s"},      {60, "1m"},      {119, "1m"},
               {3599, "59m"}, {3600, "1h"},     {3660, "1h 1m"},  {7199, "1h 59m"}, {7200, "2h"},
               {90061, "25h 1m"}};
  for (const Case& c : cases) EXPECT_EQ(format_duration(c.seconds), c.text) << c.seconds;
}

TEST(QuestText, RewardTexts) {
  // Only the type 5 rows depend on the item name. There an amount of 0 or 1 shows no count, while
  // the other types here print "x1" as well.
  struct Case {
    const char* what;
    std::int32_t type;
    std::int32_t item_id;
    std::int32_t amount;
    const char* sent;
    const char* display;
    // Expected to be 1 when the sent text has something before the item's name, as "Timed " before
    // "Sword"; only then is the text in parentheses kept as the detail. The name may also be found
    // by its first eight characters: "Event Dragon B" contains "Dragon B", so the lead "Event " is
    // joined to the full catalogue name.
    int fragile;
    const char* detail;
  } cases[] = {
      {"gold of one keeps its count", 0, 0, 1, "", "x1 Gold", 0, ""},
      {"coins", 1, 0, 250, "", "x250 Oathmere Coins", 0, ""},
      {"contribution", 3, 0, 1, "", "x1 Contribution", 0, ""},
      {"one item: its name", 5, 10, 1, "Sword", "Sword", 0, ""},
      {"no amount: its name", 5, 10, 0, "Sword", "Sword", 0, ""},
      {"three items", 5, 10, 3, "Sword", "x3 Sword", 0, ""},
      {"unknown item: the server's name", 5, 99, 3, "Mystery Box", "Mystery Box", 0, ""},
      {"leading text and a detail", 5, 10, 1, "Timed Sword (7 days)", "Timed Sword", 1, "7 days"},
      {"detail without its closing parenthesis", 5, 10, 2, "Timed Sword (7 days", "x2 Timed Sword", 1, "7 days"},
      {"leading text, no parentheses", 5, 10, 1, "Event Sword", "Event Sword", 1, ""},
      {"name first, with parentheses", 5, 10, 1, "Sword (7 days)", "Sword", 0, ""},
      {"name not in the sent text", 5, 10, 1, "Axe (7 days)", "Sword", 0, ""},
      {"found by its eight-character prefix", 5, 20, 1, "Event Dragon B", "Event Dragon Blade", 1, ""},
      {"prefix at the start", 5, 20, 1, "Dragon Bl (1 day)", "Dragon Blade", 0, ""},
      {"seven characters are too few", 5, 20, 1, "Event Dragon (1 day)", "Dragon Blade", 0, ""},
      {"a catalogue entry without a name: the server's name", 5, 30, 2, "Thing", "Thing", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QuestReward reward;
    reward.type = c.type;
    reward.item_id = c.item_id;
    reward.amount = c.amount;
    reward.sent_name = c.sent;
    // Both output fields start with wrong values, so a row expecting 0 and an empty detail fails
    // if `build_reward_text` leaves them untouched.
    reward.fragile = 1;
    reward.detail = "stale";
    build_reward_text(reward, catalogue);
    EXPECT_EQ(reward.display_text, c.display);
    EXPECT_EQ(reward.fragile, c.fragile);
    EXPECT_EQ(reward.detail, c.detail);
  }
}

// The destructor puts an empty table back, so these words cannot leak into tests that expect
// English.
class TranslatedText : public ::testing::Test {
 protected:
  TranslatedText() {
    // "x5 Gold" has an entry of its own beside "Gold", which shows that a whole phrase wins over
    // translating the name behind the count.
    replace_language_table({{"Sword", "Espada"},
                            {"days", "dias"},
                            {"left", "quedan"},
                            {"Gold", "Oro"},
                            {"x5 Gold", "cinco de oro"},
                            {"Timed Sword", "Espada temporal"}});
  }
  ~TranslatedText() override { replace_language_table({}); }
};

TEST_F(TranslatedText, RewardLabels) {
  // "x12 Gold" has no entry, so the count stays and only "Gold" is looked up. Without digits ("x
  // Sword") or without the blank ("x3Sword") nothing is split off and the text stays as it is,
  // though "Sword" has a translation.
  struct Case {
    const char* display;
    const char* detail;
    const char* label;
  } cases[] = {
      {"Sword", "", "Espada"},
      {"x5 Gold", "", "cinco de oro"},
      {"x3 Sword", "", "x3 Espada"},
      {"x12 Gold", "", "x12 Oro"},
      {"x Sword", "", "x Sword"},
      {"x3Sword", "", "x3Sword"},
      {"Axe", "", "Axe"},
      {"", "", ""},
      {"Timed Sword", "7 days", "Espada temporal (7 dias)"},
      {"x2 Timed Sword", "7  days left", "x2 Espada temporal (7 dias quedan)"},
  };
  for (const Case& c : cases) EXPECT_EQ(compose_reward_label(c.display, c.detail), c.label) << c.display;
}

TEST_F(TranslatedText, WordsAreTranslatedOneByOne) {
  EXPECT_EQ(translate_words("7 days left"), "7 dias quedan");
  EXPECT_EQ(translate_words("  days   left "), "dias quedan") << "runs of blanks become one";
  EXPECT_EQ(translate_words(""), "");
  EXPECT_EQ(translate_words("   "), "");
}

TEST(FormatCheck, CountsPrintfConversionsAndBraceFields) {
  // Equal counts are not enough: "{}" against "{:02}" differs in its format, and "%d" against "{}"
  // in its style. Doubled braces are literal text and do not count as a field.
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"x{} Gold", "x{} Oro", true},
      {"Progress: {} / {}", "{} de {}", true},
      {"Progress: {} / {}", "Progreso: {}", false},
      {"Available in {}", "Disponible", false},
      {"{}", "{:02}", false},
      {"{{literal}} {}", "{}", true},
      {"{}", "{", false},
      {"%d days", "%d dias", true},
      {"%d days", "{} dias", false},
  };
  for (const Case& c : cases) EXPECT_EQ(same_format_conversions(c.a, c.b), c.same) << c.a << " | " << c.b;
}

TEST(FormatCheck, MismatchedPatternTranslationsFallBackToEnglish) {
  // The first translation drops a field and must be ignored, so 3660 seconds still give "1h 1m".
  // The second keeps its one field and is used for 120 seconds.
  replace_language_table({{"{}h {}m", "{}h"}, {"{}m", "{} min"}});
  EXPECT_EQ(format_duration(3660), "1h 1m");
  EXPECT_EQ(format_duration(120), "2 min");
  EXPECT_STREQ(tr_pattern("Not translated {}"), "Not translated {}");
  // No fixture cleans up here, so the table is emptied by hand.
  replace_language_table({});
}

struct Layout {
  const char* what;
  const char* text;
  int width;
  std::vector<std::vector<std::pair<std::string, int>>> lines;
};

std::vector<std::vector<std::pair<std::string, int>>> plain(const std::vector<JustifiedLine>& lines) {
  std::vector<std::vector<std::pair<std::string, int>>> out;
  for (const JustifiedLine& line : lines) {
    // Added before the words, so a line without words would still show up as an empty entry in the
    // comparison.
    out.emplace_back();
    for (const JustifiedWord& word : line) out.back().emplace_back(word.text, word.x);
  }
  return out;
}

// Three words of 12 pixels in a width of 60 leave 24 for two gaps, so they start at 0, 24 and 48.
// With 61 each gap is 12.5, and the second word's 24.5 becomes 25. A gap may grow to 18 pixels,
// three blanks; one that would need 48 falls back to a single blank.
TEST(JustifiedText, Layouts) {
  // Six pixels a character, so a blank is six pixels too.
  const Layout cases[] = {
      {"justified lines, the last one not", "aa bb cc dd ee ff", 60,
       {{{"aa", 0}, {"bb", 24}, {"cc", 48}}, {{"dd", 0}, {"ee", 18}, {"ff", 36}}}},
      {"stretched gaps round half up", "aa bb cc dd ee", 61,
       {{{"aa", 0}, {"bb", 25}, {"cc", 49}}, {{"dd", 0}, {"ee", 18}}}},
      {"gaps above three blanks keep normal spacing", "a b cccccccccc dd", 60,
       {{{"a", 0}, {"b", 12}}, {{"cccccccccc", 0}}, {{"dd", 0}}}},
      {"a gap of exactly three blanks is stretched", "a bbbbbb cccccccccc", 60,
       {{{"a", 0}, {"bbbbbb", 24}}, {{"cccccccccc", 0}}}},
      {"runs of blanks are skipped", "  aa    bb  ", 60, {{{"aa", 0}, {"bb", 18}}}},
      {"a long word is broken where it fits", "aaaaaaaaaaaaaaa b", 60,
       {{{"aaaaaaaaaa", 0}}, {{"aaaaa", 0}, {"b", 36}}}},
      {"an unbreakable word overflows its line", "aa #zzzzzzzzzzzzzz bb", 60,
       {{{"aa", 0}}, {{"#zzzzzzzzzzzzzz", 0}}, {{"bb", 0}}}},
      {"a single line", "one two", 242, {{{"one", 0}, {"two", 24}}}},
      {"nothing to lay out", "", 60, {}},
  };
  const FixedWidthMeasure measure;
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plain(layout_justified_text(c.text, c.width, measure)), c.lines);
  }
}

const char* shown_instead(const char* text) { return std::strcmp(text, "hola") == 0 ? "hi there" : text; }

TEST(JustifiedText, LaysOutWhatTheTranslationHookShows) {
  // The hook is global; it is taken off right after the layout, whose words `plain` has already
  // copied into strings of their own.
  qm::shared::text::set_text_translator(&shown_instead);
  const FixedWidthMeasure measure;
  const auto lines = plain(layout_justified_text("hola", 242, measure));
  qm::shared::text::set_text_translator(nullptr);
  EXPECT_EQ(lines, (std::vector<std::vector<std::pair<std::string, int>>>{{{"hi", 0}, {"there", 18}}}));
}

TEST(QuestText, DefaultGiverLines) {
  // Comparing whole vectors also pins the order and the number of the lines.
  EXPECT_EQ(default_giver_lines(), (std::vector<std::string>{"So... a challenger stands before me.",
                                                           "I have tasks that demand a strong hand.",
                                                           "Complete one, and claim your reward."}));
}

}  // namespace
