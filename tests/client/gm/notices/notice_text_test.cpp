// The notice texts: duration words, local clock, placeholder fill, line
// splitting and wrapping, the font rule.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "client/gm/notices/notice_text.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_text.h"

namespace {

using gm_notices::format_duration_words;
using gm_notices::format_local_clock;

// Each test calls a gm_notices function directly and compares the returned text, so no window or
// frame is needed. The fixture pins the time zone before every test, which lets the clock cases
// expect fixed hours on whatever machine runs them. The conversion behind the clock can be
// replaced through a global setter, and the test that does so must put it back before it relies on
// the system's own.
class NoticeText : public ::testing::Test {
 protected:
  NoticeText() {
    // The 1 overwrites a zone already set, and tzset makes the C library read the new value. The
    // setting belongs to the process and outlasts the test.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  qm::test::FreshStatics statics;
  qm::test::RecordingText text;
};

TEST_F(NoticeText, DurationsInWords) {
  // Zero and negative mean no end. Other durations use the largest unit that divides them exactly,
  // otherwise minutes rounded up: 90000 is exactly 25 hours, while 86401 fits neither days nor
  // hours and becomes 1441 minutes. The last row is the largest 32-bit value, where adding 59
  // before dividing would overflow.
  const struct {
    std::int32_t seconds;
    const char* words;
  } cases[] = {
      {0, "permanently"},     {-5, "permanently"},     {30, "1 minute"},
      {61, "2 minutes"},      {90, "2 minutes"},       {3600, "1 hour"},
      {7200, "2 hours"},      {86400, "1 day"},        {172800, "2 days"},
      {90000, "25 hours"},    {86401, "1441 minutes"}, {2147483647, "35791395 minutes"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_duration_words(c.seconds), c.words) << c.seconds;
}

TEST_F(NoticeText, LocalClockWithAndWithoutTheDate) {
  // 7 March 2027, 14:05 UTC.
  const std::int64_t t = 1804428300;
  EXPECT_EQ(format_local_clock(t, true), "7 Mar, 14:05");
  EXPECT_EQ(format_local_clock(t, false), "14:05");
  EXPECT_EQ(format_local_clock(1804428300 - 7 * 3600, false), "07:05");
  // Zero is an ordinary time here, not a missing one. The day has no leading zero, the hour does.
  EXPECT_EQ(format_local_clock(0, true), "1 Jan, 00:00");
}

TEST_F(NoticeText, ARejectedConversionGivesNoText) {
  gm_notices::set_local_time_conversion(
      [](std::int64_t, int&, int&, int&, int&, int&) { return false; });
  EXPECT_EQ(format_local_clock(1804428300, true), "");
  EXPECT_EQ(format_local_clock(1804428300, false), "");
  // Without this reset the next check would pass on the stub's refusal and prove nothing about the
  // year.
  gm_notices::set_local_time_conversion(nullptr);
  // A year the system cannot hold in its calendar is rejected, not wrapped.
  EXPECT_EQ(format_local_clock(INT64_MAX, true), "");
}

TEST_F(NoticeText, PlaceholderFillsOnlyTheFirstMark) {
  EXPECT_EQ(gm_notices::fill_placeholder("You have been muted for {}", "2 hours"),
            "You have been muted for 2 hours");
  EXPECT_EQ(gm_notices::fill_placeholder("No mark here", "x"), "No mark here");
  EXPECT_EQ(gm_notices::fill_placeholder("{} and {}", "a"), "a and {}");
  EXPECT_EQ(gm_notices::fill_placeholder("{", "a"), "{");
  EXPECT_EQ(gm_notices::fill_placeholder("{}", "a"), "a");
}

TEST_F(NoticeText, FirstLineSplit) {
  EXPECT_EQ(gm_notices::split_first_line("one line"),
            (std::pair<std::string, std::string>{"one line", ""}));
  EXPECT_EQ(gm_notices::split_first_line("A\nB\nC"),
            (std::pair<std::string, std::string>{"A", "B\nC"}));
  // A trailing newline gives the same pair as no newline at all.
  EXPECT_EQ(gm_notices::split_first_line("A\n"), (std::pair<std::string, std::string>{"A", ""}));
}

TEST_F(NoticeText, WrappingAtSpaces) {
  // Six pixels a byte: 30 pixels hold five.
  using Lines = std::vector<std::string>;
  EXPECT_EQ(gm_notices::wrap_words(-4, "", 30, 10), Lines{});
  // "ab cd" is exactly 30 pixels, so a line may fill the width completely.
  EXPECT_EQ(gm_notices::wrap_words(-4, "ab cd ef", 30, 10), (Lines{"ab cd", "ef"}));
  // A word wider than the line stands alone and is never split.
  EXPECT_EQ(gm_notices::wrap_words(-4, "ab abcdefghij cd", 30, 10),
            (Lines{"ab", "abcdefghij", "cd"}));
  // Consecutive spaces make empty words that take part like any other.
  EXPECT_EQ(gm_notices::wrap_words(-4, "a  b", 30, 10), (Lines{"a  b"}));
  EXPECT_EQ(gm_notices::wrap_paragraphs(-4, "A\n\nB", 30, 10), (Lines{"A", "", "B"}));
  // Empty text is one empty paragraph here, although wrap_words gives no lines for it.
  EXPECT_EQ(gm_notices::wrap_paragraphs(-4, "", 30, 10), (Lines{""}));
  EXPECT_EQ(gm_notices::wrap_paragraphs(-4, "ab cd ef\n", 30, 10), (Lines{"ab cd", "ef", ""}));
}

TEST_F(NoticeText, FarCharactersTakeTheDefaultFont) {
  EXPECT_EQ(gm_notices::pick_notice_font("Caf\xC3\xA9 r\xC3\xA9sum\xC3\xA9", -4), -4);
  // One three-byte character is enough to switch the whole text to font 0; the two-byte ones above
  // keep the font asked for.
  EXPECT_EQ(gm_notices::pick_notice_font("spam \xE6\xBC\xA2", -3), 0);
  EXPECT_EQ(gm_notices::pick_notice_font("", -3), -3);
}

}  // namespace
