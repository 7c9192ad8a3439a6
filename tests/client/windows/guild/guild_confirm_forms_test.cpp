// The yes-or-no forms: disbanding and leaving send their request only on
// Confirm, and the leadership goes only to the member the selection still
// names in the newest member list.
#include <gtest/gtest.h>

#include "client/windows/guild/guild_palette.h"
#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

// Taps are given as offsets from the window's corner.
class GuildConfirmForms : public GuildFormsFixture {};

TEST_F(GuildConfirmForms, DisbandAndLeaveSendOnlyOnConfirm) {
  struct Case {
    GuildMenuMode mode;
    int dx;
    int dy;
    std::vector<int> sent;
    bool closes;
  };
  // Buttons are 80 wide: Confirm runs from 90 to 169, so 170 falls in the gap. They end at y 219
  // in the disband form and 179 in the leave form, so the last case taps where only the other form
  // has a button.
  const Case cases[] = {
      {GuildMenuMode::ConfirmDisband, 130, 209, {3}, true},
      {GuildMenuMode::ConfirmDisband, 90, 198, {3}, true},
      {GuildMenuMode::ConfirmDisband, 230, 209, {}, true},
      {GuildMenuMode::ConfirmDisband, 170, 209, {}, false},
      {GuildMenuMode::ConfirmDisband, 130, 220, {}, false},
      {GuildMenuMode::ConfirmLeave, 130, 169, {5}, true},
      {GuildMenuMode::ConfirmLeave, 269, 179, {}, true},
      {GuildMenuMode::ConfirmLeave, 130, 180, {}, false},
      {GuildMenuMode::ConfirmLeave, 130, 209, {}, false},
  };
  join_guild(0);
  open_guild();
  for (const Case& c : cases) {
    // Set anew for each case, because the one before may have closed the form or left it open.
    menu().mode = c.mode;
    const auto sent = guild_sent(c.sent.size(), [&] { tap_window(c.dx, c.dy); });
    EXPECT_EQ(sub_types(sent), c.sent) << static_cast<int>(c.mode) << " at " << c.dx << "," << c.dy;
    // Only the header: the request names neither guild nor character.
    for (const Bytes& m : sent) EXPECT_EQ(m.size(), 6u);
    // Cancel closes without sending, while a tap beside the buttons leaves the form as it was.
    EXPECT_EQ(menu().mode, c.closes ? GuildMenuMode::None : c.mode) << static_cast<int>(c.mode) << " at " << c.dx << "," << c.dy;
  }
}

// The warning has its own title colour, and the note about the bank is dimmed.
TEST_F(GuildConfirmForms, TheDisbandFormWarnsInItsColours) {
  join_guild(0);
  open_guild();
  menu().mode = GuildMenuMode::ConfirmDisband;
  frame();
  EXPECT_TRUE(same(drawn_text("Disband Guild?").colour, guild_palette::kWarningTitle));
  EXPECT_TRUE(same(drawn_text("Bank must be empty.").colour, guild_palette::kDimText));
  EXPECT_TRUE(drawn("CONFIRM"));
}

TEST_F(GuildConfirmForms, TransferGoesToTheSelectedMemberWhileTheyAreListed) {
  join_guild(0);
  add_member("Hero", 0);
  add_member("Bob", 1);
  open_guild();
  // Place 1 in the list is Bob at this moment. What must be remembered is the name, since places
  // shift with each new list.
  menu().select_member(1);
  menu().mode = GuildMenuMode::ConfirmTransfer;
  frame();
  EXPECT_TRUE(drawn("Make 'Bob' the Guild Master?"));
  // A new list puts someone else at Bob's place.
  guild().members_listed = 0;
  // Bob is now at place 0 and Cyd at place 1, so a selection kept by place would hand the guild to
  // Cyd.
  add_member("Bob", 1);
  add_member("Cyd", 2);
  // Tapped before another frame is requested, so the name is checked against the new list at the
  // tap itself.
  auto sent = guild_sent(1, [&] { tap_window(90 + 40, 184 + 11); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 20u);
  // The sub-type stands at byte 4 and the name starts at 6.
  EXPECT_EQ(u16_at(sent[0], 4), 67);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Bob");
  EXPECT_EQ(menu().mode, GuildMenuMode::None);

  // Bob has left since the menu opened.
  menu().mode = GuildMenuMode::ConfirmTransfer;
  // The selection is not touched again; it still names Bob, whom the new list lacks.
  guild().members_listed = 0;
  add_member("Hero", 0);
  add_member("Cyd", 2);
  frame();
  EXPECT_TRUE(drawn("Make '?' the Guild Master?"));
  sent = guild_sent(0, [&] { tap_window(90 + 40, 184 + 11); });
  EXPECT_TRUE(sent.empty());
  // Confirm sends nothing for a member who is gone, but it still closes the form.
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

}  // namespace
}  // namespace qm::test
