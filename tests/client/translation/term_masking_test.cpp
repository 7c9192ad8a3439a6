// Placeholders over emoji codes, abbreviations and the world's names, their
// return after translation, and the clean-up of the translator's output.
#include "client/translation/term_masking.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using chat_translator::masked_text;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The order matters: it has to match the table's, and the placeholder limit test below counts on
// "pt" at index 25 and "gm" at index 26.
const std::vector<std::string> kAbbreviations = {
    "pk", "pkr", "gg", "lvl", "exp", "xp", "hp",  "mp",  "sp",  "dmg", "def", "str", "dex", "vit", "int", "mag", "chr",
    "ek", "afk", "brb", "lol", "xd", "wtb", "wts", "wtt", "pt", "gm", "pvp", "pve", "npc", "toh", "lfg", "pot", "pots"};

TEST(TermMasking, TableHoldsTheNamesThenTheAbbreviations) {
  const auto& terms = chat_translator::protected_terms;
  // This has to be an assertion, because the loops below index the table up to this size.
  ASSERT_EQ(terms.size(), 27U + kAbbreviations.size());
  for (std::size_t i = 0; i < 27; ++i) {
    ASSERT_FALSE(terms[i].empty());
    // Names must be one capital followed by small letters, because this spelling replaces whatever
    // the player typed, as the masking cases show with "vuzariv".
    EXPECT_TRUE(terms[i][0] >= 'A' && terms[i][0] <= 'Z') << terms[i];
    for (const char c : terms[i].substr(1)) EXPECT_TRUE(c >= 'a' && c <= 'z') << terms[i];
  }
  for (std::size_t i = 0; i < kAbbreviations.size(); ++i) EXPECT_EQ(terms[27 + i], kAbbreviations[i]);
}

TEST(TermMasking, MasksLinesAsTheRulesSay) {
  // Terms count only as whole words in any case, so "ggg" and "ggé" stay, while "_" and "×" end a
  // word. An emoji code has 1 to 17 word characters between its colons. Names take the table's
  // spelling even when they are not protected. A placeholder already in the line, in any case, is
  // skipped: "gg QxA qXb" gets QXC. The plain text keeps everything else as typed.
  const struct {
    const char* text;
    bool protect_names;
    const char* masked;
    const char* plain;
    Pairs pairs;
  } cases[] = {
      {"gg wp", false, "QXA wp", "gg wp", {{"QXA", "gg"}}},
      {":smile: hi", false, "QXA hi", ":smile: hi", {{"QXA", ":smile:"}}},
      {"::", false, "::", "::", {}},
      {":a b:", false, ":a b:", ":a b:", {}},
      {":abcdefghijklmnopq:", false, "QXA", ":abcdefghijklmnopq:", {{"QXA", ":abcdefghijklmnopq:"}}},
      {":abcdefghijklmnopqr:", false, ":abcdefghijklmnopqr:", ":abcdefghijklmnopqr:", {}},
      {":a_1:", false, "QXA", ":a_1:", {{"QXA", ":a_1:"}}},
      {":smile", false, ":smile", ":smile", {}},
      {"qxa gg", false, "qxa QXB", "qxa gg", {{"QXB", "gg"}}},
      {"gg QxA qXb", false, "QXC QxA qXb", "gg QxA qXb", {{"QXC", "gg"}}},
      {"GG lvl 100", false, "QXA QXB 100", "GG lvl 100", {{"QXA", "GG"}, {"QXB", "lvl"}}},
      {"ggg pots pot", false, "ggg QXA QXB", "ggg pots pot", {{"QXA", "pots"}, {"QXB", "pot"}}},
      {"vuzariv", false, "Vuzariv", "Vuzariv", {}},
      {"to ZAZUVI now", false, "to Zazuvi now", "to Zazuvi now", {}},
      {"vuzariv", true, "QXA", "Vuzariv", {{"QXA", "Vuzariv"}}},
      {"go Middleland, gg", true, "go QXA, QXB", "go Middleland, gg", {{"QXA", "Middleland"}, {"QXB", "gg"}}},
      {"Vuzarivs", true, "Vuzarivs", "Vuzarivs", {}},
      {"héllo×gg", false, "héllo×QXA", "héllo×gg", {{"QXA", "gg"}}},
      {"ggé", false, "ggé", "ggé", {}},
      {"gg_wp", false, "QXA_wp", "gg_wp", {{"QXA", "gg"}}},
      {"", false, "", "", {}},
  };
  for (const auto& c : cases) {
    const masked_text m = chat_translator::mask_terms(c.text, c.protect_names);
    EXPECT_EQ(m.masked, c.masked) << c.text;
    EXPECT_EQ(m.plain, c.plain) << c.text;
    EXPECT_EQ(m.placeholders, c.pairs) << c.text;
  }
}

TEST(TermMasking, TwentySixPlaceholdersThenTermsGoAsTyped) {
  std::string line;
  // 27 abbreviations are one more than there are letters. QXA to QXZ go to "pk" through "pt", and
  // "gm", the name and the emoji code after it stay as they are.
  for (std::size_t i = 0; i < 27; ++i) line += kAbbreviations[i] + " ";
  line += "Vuzariv :smile:";
  const masked_text m = chat_translator::mask_terms(line, true);
  ASSERT_EQ(m.placeholders.size(), 26U);
  EXPECT_EQ(m.placeholders.front(), (std::pair<std::string, std::string>{"QXA", "pk"}));
  EXPECT_EQ(m.placeholders.back(), (std::pair<std::string, std::string>{"QXZ", kAbbreviations[25]}));
  const std::string tail = " " + kAbbreviations[26] + " Vuzariv :smile:";
  ASSERT_GE(m.masked.size(), tail.size());
  EXPECT_EQ(m.masked.substr(m.masked.size() - tail.size()), tail);
  // The name was already typed in the table's spelling, so the plain text is the line unchanged.
  EXPECT_EQ(m.plain, line);
}

TEST(TermMasking, NextPlaceholderSkipsWhatTheLineHolds) {
  // The letter is passed by reference and left just behind the one used. From 'A', QXA is taken,
  // so QXB is returned and the letter becomes 'C'; QXC is taken too, so QXD follows and leaves
  // 'E'.
  char letter = 'A';
  EXPECT_EQ(chat_translator::next_placeholder(letter, "QXA QXC"), "QXB");
  EXPECT_EQ(letter, 'C');
  EXPECT_EQ(chat_translator::next_placeholder(letter, "QXA QXC"), "QXD");
  EXPECT_EQ(letter, 'E');
  letter = 'Z';
  EXPECT_EQ(chat_translator::next_placeholder(letter, ""), "QXZ");
  // After 'Z' there is nothing left, and an empty string says so, even for an empty line.
  EXPECT_EQ(chat_translator::next_placeholder(letter, ""), "");
  letter = 'Y';
  EXPECT_EQ(chat_translator::next_placeholder(letter, "QXYQXZ"), "");
}

TEST(TermMasking, RestoresWholeSinglePlaceholders) {
  // The placeholders follow the order in the line, so in the second text QXA stands for "gg" and
  // QXB for ":smile:".
  const masked_text one = chat_translator::mask_terms("gg wp", false);
  const masked_text two = chat_translator::mask_terms("gg :smile:", false);
  const masked_text none = chat_translator::mask_terms("hello", false);
  // Every placeholder must appear exactly once as a whole word, in either case and in normal or
  // full-width letters. Missing, doubled or glued to a letter or digit, it makes the call fail,
  // and these rows then come back as they were. "QXAB QXA" passes because QXAB is a different
  // word. With no placeholders there is nothing to check, so a stray QXA stays.
  const struct {
    const masked_text* masked;
    const char* translation;
    bool restored;
    const char* result;
  } cases[] = {
      {&one, "QXA bien jugado", true, "gg bien jugado"},
      {&one, "qxa bien jugado", true, "gg bien jugado"},
      {&one, "\xEF\xBC\xB1\xEF\xBC\xB8\xEF\xBC\xA1 bien", true, "gg bien"},
      {&one, "\xEF\xBD\x91\xEF\xBD\x98\xEF\xBD\x81!", true, "gg!"},
      {&one, "(QXA)", true, "(gg)"},
      {&one, "QXAB bien", false, "QXAB bien"},
      {&one, "1QXA bien", false, "1QXA bien"},
      {&one, "QXA QXA", false, "QXA QXA"},
      {&one, "bien jugado", false, "bien jugado"},
      {&one, "QXAB QXA", true, "QXAB gg"},
      {&two, "QXB y QXA", true, ":smile: y gg"},
      {&two, "QXA y", false, "QXA y"},
      {&none, "hola QXA", true, "hola QXA"},
  };
  for (const auto& c : cases) {
    // The text is edited in place, so each case needs a copy of its own.
    std::string translation = c.translation;
    EXPECT_EQ(chat_translator::restore_placeholders(translation, *c.masked), c.restored) << c.translation;
    EXPECT_EQ(translation, c.result) << c.translation;
  }
}

TEST(TermMasking, FullWidthLettersOutsidePlaceholdersComeBackNarrow) {
  const masked_text m = chat_translator::mask_terms("gg", false);
  // The full-width letter lies outside the placeholder and still becomes a normal "A", while the
  // last character has no narrow form and stays.
  std::string translation = "\xEF\xBC\xA1 QXA \xE4\xBD\xA0";
  EXPECT_TRUE(chat_translator::restore_placeholders(translation, m));
  EXPECT_EQ(translation, "A gg \xE4\xBD\xA0");
}

TEST(TermMasking, CleanTranslation) {
  // Control characters turn into blanks, the ends are trimmed, and the rest is cut to 400 bytes
  // without splitting a UTF-8 character. 398 letters and a three-byte character make 401 bytes, so
  // the whole character goes; with 397 letters it fits exactly. A run of continuation bytes is
  // followed back to its lead byte, so 394 letters are left in one case and nothing in the other.
  // The split literal keeps the "b" from being read as part of the hex escape.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"\tword\n", "word"},
      {"  a\x01" "b  ", "a b"},
      {"   ", ""},
      {"", ""},
      {"\r\n\t", ""},
      {"x\x7F", "x\x7F"},
      {std::string(400, 'a'), std::string(400, 'a')},
      {std::string(401, 'a'), std::string(400, 'a')},
      {"  " + std::string(400, 'a') + "  ", std::string(400, 'a')},
      {std::string(398, 'a') + "\xE4\xBD\xA0", std::string(398, 'a')},
      {std::string(399, 'a') + "\xE4\xBD\xA0", std::string(399, 'a')},
      {std::string(397, 'a') + "\xE4\xBD\xA0" + "b", std::string(397, 'a') + "\xE4\xBD\xA0"},
      {std::string(396, 'a') + "\xF0\x9F\x98\x80" + "b", std::string(396, 'a') + "\xF0\x9F\x98\x80"},
      {std::string(397, 'a') + "\xF0\x9F\x98\x80" + "b", std::string(397, 'a')},
      {std::string(394, 'a') + "\xC3" + std::string(10, '\x80'), std::string(394, 'a')},
      {"\xC3" + std::string(410, '\x80'), ""},
      // Blanks are trimmed before the cut, so a cut line may end on one.
      {std::string(399, 'a') + "  b", std::string(399, 'a') + " "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(chat_translator::clean_translation(c.text), c.expected) << c.text.size();
  }
}

}  // namespace
