// The warehouse settings text: how each line's number is read, which values
// each key takes, and that what is written reads back the same.
#include "client/windows/commerce/bank_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(BankSettingsText, EachLineSetsItsKeyFromTheLeadingNumber) {
  // Tab 4 is not a value a failed read would give by chance: a skipped page line leaves 4, while
  // "page=" without digits gives 0.
  const BankSettings start{4, true, false};
  const struct {
    const char* name;
    const char* text;
    BankSettings expected;
  } cases[] = {
      {"nothing", "", start},
      {"a page without digits is tab 0", "page=\n", {0, true, false}},
      {"a sign before the digits", "page=+3\n", {3, true, false}},
      {"a negative page is ignored", "page=-1\n", start},
      {"digits stop at the first other byte", "page=3abc\n", {3, true, false}},
      {"a carriage return ends the digits", "page=6\r\ngrid=1\r\n", {6, true, true}},
      {"a huge number is ignored, not wrapped", "page=99999999999999999999999\n", start},
      {"a line shorter than its key", "page\ngrid\n", start},
      {"a key must start the line", " page=2\nxgrid=1\n", start},
      {"zero clears a flag", "grouping=0\n", {4, false, false}},
      {"a negative number sets a flag", "grid=-7\n", {4, true, true}},
      {"the last line needs no line end", "page=8", {8, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BankSettings got = read_bank_settings(c.text, start);
    EXPECT_EQ(got.tab, c.expected.tab);
    EXPECT_EQ(got.grouping, c.expected.grouping);
    EXPECT_EQ(got.grid_view, c.expected.grid_view);
  }
  // The length is given because a view made from the bare literal would end at the zero byte,
  // after 7 characters, and the grid line would never be looked at. 7 + 1 + 7 makes 15.
  const BankSettings zero_byte = read_bank_settings(std::string_view("page=1\n\0grid=1\n", 15), start);
  EXPECT_EQ(zero_byte.tab, 1);
  EXPECT_FALSE(zero_byte.grid_view) << "a line that starts with a zero byte is no key";
}

TEST(BankSettingsText, WhatIsWrittenReadsBack) {
  for (const BankSettings s : {BankSettings{0, false, false}, BankSettings{9, true, true}, BankSettings{5, false, true}}) {
    const std::string text = bank_settings_text(s);
    // The fallback differs from s in all three fields (no case uses tab 1), so a key that is not
    // written or not read back fails here instead of passing on the fallback's value.
    const BankSettings back = read_bank_settings(text, BankSettings{1, !s.grouping, !s.grid_view});
    EXPECT_EQ(back.tab, s.tab) << text;
    EXPECT_EQ(back.grouping, s.grouping) << text;
    EXPECT_EQ(back.grid_view, s.grid_view) << text;
  }
  // The round trip would accept any key order or spelling the reader knows; this pins the exact
  // text.
  EXPECT_EQ(bank_settings_text({7, true, false}), "page=7\ngrouping=1\ngrid=0\n");
}

}  // namespace
