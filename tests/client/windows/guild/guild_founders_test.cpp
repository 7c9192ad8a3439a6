// Adding founding members in the create form: names cleaned and cut to the
// invitation's 10 characters before they are listed, repeats and the own
// name refused, the list's limit, and the invitation each new name sends.
#include <gtest/gtest.h>

#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

// The tests run on the create form's second step: they type a name, tap the add button, and
// compare the list, the typed text, the packets and the event lines.
class GuildFounders : public GuildFormsFixture {
 protected:
  void tap_add() { tap_form(274 + 17, 78 + 10); }
};

TEST_F(GuildFounders, TypedNamesAreCleanedTestedAndInvited) {
  // One row is one tap: `before` is put in the list by hand, `after` is the list expected from the
  // tap, and an empty `event` means that no event line may appear.
  struct Case {
    std::vector<std::string> before;
    std::string typed;
    std::vector<std::string> after;
    std::string invited;  // empty: nothing sent
    std::string event;
  };
  const std::vector<std::string> fifteen{"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8",
                                         "A9", "A10", "A11", "A12", "A13", "A14", "A15"};
  std::vector<std::string> fifteen_and_ann = fifteen;
  // Cutting comes before the search for repeats, and the search ignores case: "ABCDEFGHIJxyz"
  // becomes "ABCDEFGHIJ" and so matches the listed "Abcdefghij". A blank inside a name stays, as
  // in "Ann Bo".
  const Case cases[] = {
      {{}, "  Ann  ", {"Ann"}, "Ann", ""},
      {{"Ann"}, "aNN", {"Ann"}, "", ""},
      {{"Ann"}, "  ANN ", {"Ann"}, "", ""},
      {{}, "hERO", {}, "", "You are the founder already."},
      {fifteen, "Ann", fifteen, "", "Founder list is full."},
      {{}, "Abcdefghijklm", {"Abcdefghij"}, "Abcdefghij", ""},
      {{"Abcdefghij"}, "ABCDEFGHIJxyz", {"Abcdefghij"}, "", ""},
      {{}, "Ann Bo", {"Ann Bo"}, "Ann Bo", ""},
  };
  player().name = "Hero";
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    open_create();
    tap_step(2);
    // The list is overwritten after the step is opened, so names added by an earlier row cannot
    // leak into this one.
    menu().founders = c.before;
    type(c.typed);
    const auto sent = guild_sent(c.invited.empty() ? 0 : 1, [&] { tap_add(); });
    EXPECT_EQ(menu().founders, c.after) << "'" << c.typed << "'";
    EXPECT_TRUE(menu().founder_name.empty()) << "'" << c.typed << "'";
    if (c.invited.empty()) {
      EXPECT_TRUE(sent.empty()) << "'" << c.typed << "'";
    } else {
      // An ASSERT, because the lines below index sent[0].
      ASSERT_EQ(sent.size(), 1u) << "'" << c.typed << "'";
      // 6 bytes come before a name field of 12. A name of 10 characters fills bytes 6 to 15 and
      // still leaves two zeros, so it can be read as a C string.
      EXPECT_EQ(sent[0].size(), 18u);
      EXPECT_EQ(u16_at(sent[0], 4), 78);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), c.invited);
      for (std::size_t i = 6 + c.invited.size(); i < 18; ++i) EXPECT_EQ(sent[0][i], 0) << i;
      // The server echoes the name it was sent, and finds its entry.
      EXPECT_EQ(guild().founder_status[c.invited], 255);
      EXPECT_EQ(text_input_manager::instance().get_text(), "") << "the typed box is emptied";
    }
    EXPECT_EQ(events(), c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event})
        << "'" << c.typed << "'";
  }
}

// A refused repeat empties the typed name, but a name that is nothing once cleaned counts as not
// typed: the field and the box keep their three blanks.
TEST_F(GuildFounders, BlanksOnlyChangeNothingNotEvenTheTypedText) {
  open_create();
  tap_step(2);
  type("   ");
  const auto sent = guild_sent(0, [&] { tap_add(); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(menu().founders.empty());
  EXPECT_EQ(menu().founder_name, "   ");
  EXPECT_EQ(text_input_manager::instance().get_text(), "   ");
  EXPECT_TRUE(events().empty());
}

TEST_F(GuildFounders, TheSixteenthNameLeavesTheListAtFifteen) {
  open_create();
  tap_step(2);
  // P1 to P15 fill the list and P16 is refused, which is why exactly one event line is expected
  // after the loop.
  for (int i = 1; i <= 16; ++i) {
    type("P" + std::to_string(i));
    tap_add();
    text_input_manager::instance().set_text("");
  }
  EXPECT_EQ(menu().founders.size(), 15u);
  EXPECT_EQ(menu().founders.back(), "P15");
  EXPECT_EQ(events(), (std::vector<std::string>{"Founder list is full."}));
  frame();
  EXPECT_TRUE(drawn("Invite players (15/15)"));
  EXPECT_TRUE(drawn("P5"));
  EXPECT_FALSE(drawn("P6")) << "five founders show";
}

}  // namespace
}  // namespace qm::test
