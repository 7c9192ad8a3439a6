// The member menu: its entries by the player's rank, the member's rank, the
// column it was opened from, self and online; the summon label's cooldown;
// and the requests its entries send to the member the selection names.
#include <gtest/gtest.h>

#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {
namespace {

// The entries are tested in two ways: labels() builds the menu from the selection and menu_manage
// without drawing it, while open_menu and tap_entry go through the open window to see what an
// entry sends. Both depend on select_member, which must come after the members have been added.
class GuildMemberMenu : public GuildMenuFixture {
 protected:
  // Only the first n places of the fixed array are filled; the rest are left out of the result.
  std::vector<std::string> labels() {
    std::array<MemberMenuEntry, DialogBox_GuildMenu::kMaxMenuEntries> entries{};
    const int n = menu().build_member_menu(entries);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(entries[static_cast<std::size_t>(i)].label);
    return out;
  }
  // The menu open on member `index`, anchored at (20, 100) of the window.
  void open_menu(int index, bool manage) {
    menu().select_member(index);
    menu().menu_manage = manage;
    menu().menu_offset_x = 20;
    menu().menu_offset_y = 100;
    menu().mode = GuildMenuMode::MemberMenu;
    menu().page = GuildMenuPage::Members;
    // The summon cooldown is counted from this time, so it starts afresh with the opened menu.
    menu().last_members_request_ms = static_cast<std::uint32_t>(now);
  }
  // The middle of entry i.
  void tap_entry(int i) { tap_window(20 + 70, 100 + 2 + 19 * i + 9); }
};

TEST_F(GuildMemberMenu, EntriesFollowRanksColumnSelfAndOnline) {
  struct Case {
    int own;
    int member_rank;
    bool manage;
    bool self;
    bool online;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> cancel{"Cancel"};
  // From the rank column, a leader or Captain may offer the two other ranks below leader to
  // somebody ranked lower: a Veteran (2) gets "Captain" and "Member". "Make Leader" needs own rank
  // 0. From the name column, only those two ranks may summon, and only another member who is
  // online.
  const Case cases[] = {
      {0, 1, true, false, true, {"Veteran", "Member", "+ Raid Master", "+ Hunt Master", "Make Leader", "Cancel"}},
      {0, 3, true, false, false, {"Captain", "Veteran", "+ Raid Master", "+ Hunt Master", "Make Leader", "Cancel"}},
      {1, 2, true, false, true, {"Captain", "Member", "+ Raid Master", "+ Hunt Master", "Cancel"}},
      {1, 1, true, false, true, cancel},  // a Captain on a Captain
      {1, 0, true, false, true, cancel},
      {2, 3, true, false, true, cancel},
      {3, 3, true, true, true, {"+ Raid Master", "+ Hunt Master", "Cancel"}},  // oneself, not manageable
      {0, 0, true, true, true, {"+ Raid Master", "+ Hunt Master", "Cancel"}},
      {0, 2, false, false, true, {"Summon", "Cancel"}},
      {1, 3, false, false, true, {"Summon", "Cancel"}},
      {2, 3, false, false, true, cancel},
      {0, 2, false, false, false, cancel},  // offline
      {0, 0, false, true, true, cancel},    // oneself
  };
  for (const Case& c : cases) {
    join_guild(c.own);
    guild().members_listed = 0;
    // Takes index 0, so the member under test has index 1 and a menu built for the first member
    // would be noticed.
    add_member("Other", 1);
    // "Hero" is the player's own name; the self cases rest on this match.
    add_member(c.self ? "Hero" : "Target", c.member_rank, c.online);
    menu().select_member(1);
    menu().menu_manage = c.manage;
    EXPECT_EQ(labels(), c.expected) << c.own << " on " << c.member_rank << (c.manage ? " manage" : " name")
                                    << (c.self ? " self" : "") << (c.online ? "" : " offline");
  }
}

TEST_F(GuildMemberMenu, RoleEntriesSayWhatTheMemberHolds) {
  join_guild(0);
  GuildMember& m = add_member("Target", 2);
  // Holding a role turns its plus into a minus, while the entry keeps its place in the menu.
  m.raid_master = 1;
  menu().select_member(0);
  menu().menu_manage = true;
  EXPECT_EQ(labels(), (std::vector<std::string>{"Captain", "Member", "- Raid Master", "+ Hunt Master", "Make Leader", "Cancel"}));
}

TEST_F(GuildMemberMenu, SummonLabelCountsDownFromTheListsArrival) {
  join_guild(0);
  GuildMember& m = add_member("Target", 3);
  menu().select_member(0);
  struct Case {
    int cooldown_s;
    std::int64_t listed_ago_ms;
    const char* label;
  };
  // Whole elapsed seconds are taken off: 75 - 10 = 65 gives 1m 5s and 75 - 16 gives 59s without
  // minutes. After 999 ms no full second has passed, so 3s stays, and at zero the brackets
  // disappear.
  const Case cases[] = {{75, 10000, "Summon (1m 5s)"}, {75, 16000, "Summon (59s)"}, {75, 75000, "Summon"},
                        {0, 0, "Summon"},             {3, 999, "Summon (3s)"},     {120, 0, "Summon (2m 0s)"}};
  for (const Case& c : cases) {
    m.summon_cooldown_s = c.cooldown_s;
    menu().last_members_request_ms = static_cast<std::uint32_t>(now - c.listed_ago_ms);
    EXPECT_EQ(labels().front(), c.label) << c.cooldown_s << " after " << c.listed_ago_ms;
  }
}

TEST_F(GuildMemberMenu, EntriesSendTheirRequestsThenTheMemberList) {
  join_guild(0);
  open_guild();
  add_member("Hero", 0);
  add_member("Target", 2);
  struct Case {
    bool manage;
    int entry;
    int sub_type;
    std::size_t size;
  };
  // Entry 0 changes the rank, entries 2 and 3 give the raid and hunt roles, and entry 0 of the
  // other column summons. The role request is one byte longer because it also says whether to
  // assign.
  const Case cases[] = {{true, 0, 11, 20}, {true, 2, 63, 21}, {true, 3, 63, 21}, {false, 0, 71, 20}};
  for (const Case& c : cases) {
    open_menu(1, c.manage);
    const auto sent = guild_sent(2, [&] { tap_entry(c.entry); });
    // Each action is followed by 23, which asks for the member list again; the order matters, as
    // the list should already show the change.
    ASSERT_EQ(sub_types(sent), (std::vector<int>{c.sub_type, 23})) << c.entry;
    EXPECT_EQ(sent[0].size(), c.size);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 6)), "Target");
    if (c.sub_type == 11) {
      EXPECT_EQ(sent[0][17], 1) << "Captain";
    }
    if (c.sub_type == 63) {
      EXPECT_EQ(sent[0][17], c.entry == 2 ? 0 : 1) << "raid (0) or hunt (1)";
      EXPECT_EQ(sent[0][18], 1) << "assign: the member holds no role";
    }
    EXPECT_EQ(menu().mode, GuildMenuMode::None);
  }
}

TEST_F(GuildMemberMenu, MakeLeaderOpensTheTransferAndAClickOutsideCloses) {
  join_guild(0);
  open_guild();
  add_member("Target", 2);
  open_menu(0, true);
  // Leadership is not handed over by this tap: it only opens the confirmation, so no request may
  // go out yet.
  const auto none = guild_sent(0, [&] { tap_entry(4); });
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(menu().mode, GuildMenuMode::ConfirmTransfer);
  open_menu(0, true);
  // The menu starts at x 20 and this tap is 145 further right, past its edge but still level with
  // its entries.
  tap_window(20 + 145, 110);
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildMemberMenu, TheSelectionFollowsItsMemberThroughNewLists) {
  join_guild(0);
  open_guild();
  add_member("Alpha", 3);
  add_member("Target", 3);
  open_menu(1, true);
  // A new list: the member moved to the front, another took its index.
  guild().members_listed = 0;
  // Both members have rank 3 and so the same entries; only the name in the request can tell
  // whether the right one was kept.
  add_member("Target", 3);
  add_member("Alpha", 3);
  const auto sent = guild_sent(2, [&] { tap_entry(0); });
  ASSERT_EQ(sub_types(sent), (std::vector<int>{11, 23}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 6)), "Target");
  EXPECT_EQ(menu().selected_member, 0);

  // Gone from the next list: nothing to act on, the menu closes unsent.
  open_menu(0, true);
  guild().members_listed = 0;
  add_member("Alpha", 3);
  // Drawing is enough to notice that the member is gone; no tap is needed to close the menu.
  frame();
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
  EXPECT_EQ(menu().selected_member, -1);
}

}  // namespace
}  // namespace qm::test
