// Plain and bold runs laid out into lines over the recording text back-end,
// whose glyphs leave a pixel blank on each side as a real face's do: the
// space at a change of style is one space, glued words touch, and texts from
// the server (a word longer than a line, empty words, long glued chains,
// multi-byte letters) stay inside the line and lose no byte.
#include "client/render/text/styled_runs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/render/text/styled_text.h"
#include "client/render/text/utf8_text.h"
#include "tests/support/recording_text.h"

namespace {

namespace text = qm::shared::text;
using text::StyledLine;
using text::StyledWord;

constexpr int kAdvance = 6;  // the recording face's pixels a byte

class StyledRuns : public ::testing::Test {
 protected:
  void SetUp() override { recording.truetype_side_bearing = 1; }
  static int advance(const std::string& s) { return static_cast<int>(s.size()) * kAdvance; }
  std::vector<StyledLine> lay_out(const std::vector<StyledWord>& words, int width) const {
    return text::lay_out_styled_words(words, 0, 13, width);
  }

  qm::test::RecordingText recording;
};

std::string shown(const std::vector<StyledLine>& lines) {
  std::string out;
  for (const StyledLine& line : lines) {
    out += "|";
    for (const auto& s : line) out += "[" + s.text + (s.bold ? " B" : "") + " @" + std::to_string(s.x) + "]";
  }
  return out;
}

TEST_F(StyledRuns, MeasuringTheAdvanceCountsTheBlankSidesOfTheGlyphs) {
  EXPECT_EQ(text::measure_text(0, "bold", 0, false) & 0xFFFFFFFFu, 4u * kAdvance - 2) << "the ink's box";
  EXPECT_EQ(text::measure_advance(0, "bold", 0, true), 4 * kAdvance);
  EXPECT_EQ(text::measure_advance(0, "a b", 0, false), 3 * kAdvance);
  EXPECT_EQ(text::measure_advance(0, "", 0, false), 0);
  EXPECT_EQ(text::measure_advance(0, nullptr, 0, false), 0);
  EXPECT_EQ(text::measure_advance(1, "abc", 0, false), 3 * recording.bitmap_char_width) << "bitmap widths are advances";
  EXPECT_EQ(text::measure_advance(16, "abc", 0, false), 0);
  EXPECT_EQ(text::styled_space_width(0, 13), kAdvance);
}

// Each segment starts one space after where the pen stood at the end of the
// segment before it (none for a glued word).
TEST_F(StyledRuns, AChangeOfStyleKeepsTheSpaceBetweenTheWords) {
  struct Case {
    std::vector<StyledWord> words;
    std::vector<text::StyledSegment> segments;
  };
  const std::vector<Case> cases = {
      {{{"a"}, {"bold", true}, {"part"}}, {{"a", false, 0}, {"bold", true, 12}, {"part", false, 42}}},
      {{{"Patch", true}, {"notes", true}, {"open"}, {"by"}, {"themselves"}},
       {{"Patch notes", true, 0}, {"open by themselves", false, 72}}},
      {{{"a"}, {"bold", true}, {"part", false, true}}, {{"a", false, 0}, {"bold", true, 12}, {"part", false, 36}}},
      {{{"pre"}, {"mid", true, true}, {"post", false, true}},
       {{"pre", false, 0}, {"mid", true, 18}, {"post", false, 36}}},
      {{{"one"}, {"two"}, {"three"}}, {{"one two three", false, 0}}},
  };
  for (const Case& c : cases) {
    const auto lines = lay_out(c.words, 400);
    ASSERT_EQ(lines.size(), 1u) << shown(lines);
    const StyledLine& line = lines[0];
    ASSERT_EQ(line.size(), c.segments.size()) << shown(lines);
    for (std::size_t i = 0; i < line.size(); ++i) {
      EXPECT_EQ(line[i].text, c.segments[i].text) << shown(lines);
      EXPECT_EQ(line[i].bold, c.segments[i].bold) << shown(lines);
      EXPECT_EQ(line[i].x, c.segments[i].x) << shown(lines);
      if (i == 0) continue;
      const int pen = line[i - 1].x + advance(line[i - 1].text);
      const bool glued = c.segments[i].x == pen;
      EXPECT_TRUE(glued || line[i].x == pen + kAdvance) << "one space, not less: " << shown(lines);
    }
  }
}

TEST_F(StyledRuns, WordsWrapWholeAndGluedWordsMoveWithTheirWord) {
  // "aa bb" ends at 30 of 40, and "cc" with "dd" glued to it (24 px) does
  // not fit after it: both go to the next line.
  const auto lines = lay_out({{"aa"}, {"bb"}, {"cc"}, {"dd", true, true}}, 40);
  ASSERT_EQ(lines.size(), 2u) << shown(lines);
  ASSERT_EQ(lines[1].size(), 2u) << shown(lines);
  EXPECT_EQ(lines[1][0].text, "cc");
  EXPECT_EQ(lines[1][0].x, 0);
  EXPECT_EQ(lines[1][1].x, 12);
}

// What a line holds: no segment ends past the width, and the words' bytes
// come back in order.
void expect_inside_and_whole(const std::vector<StyledLine>& lines, const std::vector<StyledWord>& words, int width) {
  std::string laid;
  for (const StyledLine& line : lines) {
    for (const auto& s : line) {
      EXPECT_GE(s.x, 0) << shown(lines);
      if (s.text.size() > 1) {
        EXPECT_LE(s.x + static_cast<int>(s.text.size()) * kAdvance, width) << shown(lines);
      }
      EXPECT_FALSE(!s.text.empty() && text::is_utf8_continuation(static_cast<unsigned char>(s.text[0])))
          << "a cut inside a character: " << shown(lines);
      for (char c : s.text) {
        if (c != ' ') laid += c;
      }
    }
  }
  std::string given;
  for (const StyledWord& w : words) given += w.text;
  EXPECT_EQ(laid, given);
}

TEST_F(StyledRuns, TextsFromTheServerStayInsideTheLine) {
  std::vector<StyledWord> glued_chain;
  for (int i = 0; i < 60; ++i) glued_chain.push_back({i % 2 == 0 ? "ab" : "cd", i % 2 == 1, i > 0});
  std::string accented;
  for (int i = 0; i < 90; ++i) accented += "\xC3\xA9";  // é
  struct Case {
    const char* name;
    std::vector<StyledWord> words;
    int width;
    std::size_t lines_at_least;
  };
  const std::vector<Case> cases = {
      {"a word longer than a line", {{"lead"}, {std::string(200, 'x'), true}, {"tail"}}, 100, 13},
      {"empty words", {{""}, {"a"}, {"", true}, {"b", false, true}, {""}}, 100, 1},
      {"no words", {}, 100, 1},
      {"a glued chain longer than a line", glued_chain, 100, 8},
      {"two-byte letters", {{accented}}, 100, 8},
      {"a line narrower than one letter", {{"abc"}, {"de", true}}, 3, 5},
      {"a word of twenty thousand letters", {{std::string(20000, 'y')}}, 100, 20000 / 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lines = lay_out(c.words, c.width);
    EXPECT_GE(lines.size(), c.lines_at_least) << shown(lines);
    expect_inside_and_whole(lines, c.words, c.width);
  }
  // A cut word goes on where it was cut: the next line starts with its rest.
  const auto lines = lay_out({{std::string(30, 'x')}}, 100);
  ASSERT_EQ(lines.size(), 2u) << shown(lines);
  EXPECT_EQ(lines[0][0].text.size() + lines[1][0].text.size(), 30u);
  EXPECT_EQ(lines[1][0].x, 0);
}

TEST_F(StyledRuns, FittingCountsWholeCharactersOfTheAdvance) {
  EXPECT_EQ(text::fit_advance(0, "abcdef", 13, false, 18), 3u);
  EXPECT_EQ(text::fit_advance(0, "abcdef", 13, false, 17), 2u);
  EXPECT_EQ(text::fit_advance(0, "abcdef", 13, false, 1000), 6u);
  EXPECT_EQ(text::fit_advance(0, "abcdef", 13, false, 5), 0u);
  EXPECT_EQ(text::fit_advance(0, "", 13, false, 100), 0u);
  EXPECT_EQ(text::fit_advance(0, "abc", 13, false, -1), 0u);
  // "é" is two bytes and 12 px here: 18 px hold one of them, not a half.
  EXPECT_EQ(text::fit_advance(0, "\xC3\xA9\xC3\xA9", 13, false, 18), 2u);
}

}  // namespace
