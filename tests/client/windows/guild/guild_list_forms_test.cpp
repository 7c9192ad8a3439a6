// The list forms: join requests answered only when one is pending, and the
// one selected; the join log and back, the vault log's rows and local times,
// and the top donors' short amounts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "client/windows/guild/guild_list_forms.h"
#include "client/render/rgba_word.h"
#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// The tests write requests, log entries and donors straight into guild(), open a form, and read
// back the drawn texts and the sub types sent. Setting a count to 0 and adding again stands for a
// new list from the server, since the entries are then overwritten from the front.
class GuildListForms : public GuildFormsFixture {
 protected:
  // Appends at the current count, so the order of the calls is the order of the rows. The level is
  // stored in 16 bits and the date is the same for every request.
  void add_request(const std::string& name, int level) {
    GuildJoinRequest& r = guild().join_requests[static_cast<std::size_t>(guild().join_request_count++)];
    set_guild_text(r.name, name);
    r.level = static_cast<std::uint16_t>(level);
    set_guild_text(r.requested, "2026-12-01");
  }
  // The join requests form's button row.
  static constexpr int kButtonsDy = 493 - 34 + 11;
};

TEST_F(GuildListForms, JoinRequestAnswersNeedAPendingRequest) {
  struct Case {
    int pending;
    int button_dx;
    // The sub types in the order they must be sent: 19 accepts, 21 rejects, and 17 then asks for
    // the requests again. Empty means that the tap sends nothing.
    std::vector<int> sent;
  };
  // The last two taps, at x 78 and 158, fall between the buttons that start at 8, 88 and 168; they
  // must send nothing although a request is pending.
  const Case cases[] = {
      {0, 8 + 35, {}}, {0, 88 + 35, {}}, {1, 8 + 35, {19, 17}}, {2, 88 + 35, {21, 17}}, {1, 78, {}}, {1, 158, {}},
  };
  join_guild(0);
  open_guild();
  for (const Case& c : cases) {
    guild().join_request_count = 0;
    if (c.pending > 0) add_request("Wanda", 120);
    if (c.pending > 1) add_request("Xeno", 80);
    open_from_info("PENDING");
    const auto sent = guild_sent(c.sent.size(), [&] { tap_window(c.button_dx, kButtonsDy); });
    EXPECT_EQ(sub_types(sent), c.sent) << c.pending << " at " << c.button_dx;
    EXPECT_EQ(menu().mode, GuildMenuMode::JoinRequests) << "the form stays";
    // Nothing was picked, so the answer names Wanda even with Xeno pending as well. The follow-up
    // request is 6 bytes long and carries no name.
    if (!c.sent.empty()) {
      EXPECT_EQ(sent[0].size(), 18u);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Wanda") << "the first request";
      EXPECT_EQ(sent[1].size(), 6u);
    }
  }
}

TEST_F(GuildListForms, AcceptAndRejectAnswerTheSelectedRequest) {
  struct Case {
    int row;
    int button_dx;
    int answer;
    const char* name;
  };
  // The rows are picked out of order and the last case picks none. It follows a pick of row 0 and
  // runs on a freshly opened form, where the answer falls back to the first request.
  const Case cases[] = {
      {1, 8 + 35, 19, "Xeno"}, {2, 88 + 35, 21, "Yuri"}, {0, 8 + 35, 19, "Wanda"}, {-1, 88 + 35, 21, "Wanda"},
  };
  join_guild(0);
  open_guild();
  for (const Case& c : cases) {
    // Every round starts from the same three names, whatever the round before has answered.
    guild().join_request_count = 0;
    add_request("Wanda", 120);
    add_request("Xeno", 80);
    add_request("Yuri", 40);
    open_from_info("PENDING");
    frame();
    // Rows are 18 pixels from y + 132; -1 picks none.
    if (c.row >= 0) {
      EXPECT_TRUE(guild_sent(0, [&] { tap_window(180, 132 + 18 * c.row + 9); }).empty()) << "a pick sends nothing";
    }
    const auto sent = guild_sent(2, [&] { tap_window(c.button_dx, kButtonsDy); });
    // Stops the test on a wrong count or order, because the name is read from the first message
    // next.
    ASSERT_EQ(sub_types(sent), (std::vector<int>{c.answer, 17})) << c.row;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), c.name) << "row " << c.row;
    EXPECT_EQ(menu().mode, GuildMenuMode::JoinRequests) << "the form stays";
  }
}

TEST_F(GuildListForms, TheSelectionFollowsTheNameThroughANewList) {
  join_guild(0);
  open_guild();
  add_request("Wanda", 120);
  add_request("Xeno", 80);
  open_from_info("PENDING");
  frame();
  // Row 1 is Xeno at this moment.
  tap_window(180, 132 + 18 + 9);
  // The answer's new list puts Xeno first; the selection stays on Xeno.
  guild().join_request_count = 0;
  // Row 1 now holds Zora, so a selection kept as a row number would accept the wrong player.
  add_request("Xeno", 80);
  add_request("Zora", 10);
  frame();
  auto sent = guild_sent(2, [&] { tap_window(8 + 35, kButtonsDy); });
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Xeno");
  // Once Xeno has left the list, the first row is answered again.
  guild().join_request_count = 0;
  add_request("Zora", 10);
  frame();
  sent = guild_sent(2, [&] { tap_window(88 + 35, kButtonsDy); });
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Zora");
  // Opened again from the INFO page, no earlier pick carries over.
  guild().join_request_count = 0;
  add_request("Wanda", 120);
  add_request("Zora", 10);
  // This picks Zora, and the next tap closes the form by its Back button. Zora is still listed
  // when the form opens again, so the answer to Wanda shows that the pick was forgotten and not
  // merely lost with its name.
  tap_window(180, 132 + 18 + 9);
  tap_window(292 + 30, kButtonsDy);
  open_from_info("PENDING");
  sent = guild_sent(2, [&] { tap_window(8 + 35, kButtonsDy); });
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Wanda");
}

TEST_F(GuildListForms, AJoinRequestCountPastTheListIsReadAsTheList) {
  join_guild(0);
  open_guild();
  add_request("Wanda", 120);
  // Only one entry has been filled; the count must be limited to the size of the list before it is
  // used to walk it.
  guild().join_request_count = 9999;
  open_from_info("PENDING");
  frame();
  EXPECT_TRUE(drawn("Wanda"));
  EXPECT_TRUE(drawn("120"));
  // A negative count is treated like an empty list: Accept finds nobody to answer.
  guild().join_request_count = -3;
  const auto sent = guild_sent(0, [&] { tap_window(8 + 35, kButtonsDy); });
  EXPECT_TRUE(sent.empty());
}

TEST_F(GuildListForms, TheLogButtonShowsTheJoinLogAndBackReturns) {
  join_guild(0);
  open_guild();
  open_from_info("PENDING");
  auto sent = guild_sent(1, [&] { tap_window(168 + 25, kButtonsDy); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{49}));
  EXPECT_EQ(menu().mode, GuildMenuMode::JoinLog);
  // The entry is written by hand after the request for the log (sub type 49) has gone out, in
  // place of the server's reply.
  GuildJoinLogEntry& e = guild().join_log[0];
  set_guild_text(e.player, "Wanda");
  set_guild_text(e.accepted_by, "Chief");
  set_guild_text(e.date, "12/01");
  guild().join_log_count = 1;
  frame();
  EXPECT_EQ(drawn_text("Chief").x, wx(100));
  EXPECT_EQ(drawn_text("12/01").x, wx(200));
  // Back from the log asks for the requests again with 17. The same spot is tapped once more below
  // and then closes the form, so what it does depends on the mode.
  sent = guild_sent(1, [&] { tap_window(292 + 30, kButtonsDy); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{17}));
  EXPECT_EQ(menu().mode, GuildMenuMode::JoinRequests);
  tap_window(292 + 30, kButtonsDy);
  EXPECT_EQ(menu().mode, GuildMenuMode::None) << "Back in the requests closes the form";
}

// The vault log shows local times, so the process's time zone is set to UTC for each of these
// tests and put back afterwards. Without this the expected hour would depend on the machine.
class GuildBankLog : public GuildListForms {
 protected:
  void SetUp() override {
    const char* zone = std::getenv("TZ");
    // Copied into a string because the pointer from getenv may no longer be valid after the setenv
    // below.
    saved_zone = zone != nullptr ? zone : "";
    // Kept apart from the text: a TZ that is set but empty must be restored as such, while one
    // that was not set must be removed.
    had_zone = zone != nullptr;
    setenv("TZ", "UTC", 1);
    // The C library takes over the changed TZ at this call; TearDown needs the same call after
    // restoring it.
    tzset();
  }
  void TearDown() override {
    if (had_zone) {
      setenv("TZ", saved_zone.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Appends one row; an `at` of 0 means that the entry has no time.
  GuildBankLogEntry& log_entry(const std::string& player, bool withdrawal, const std::string& item, std::int64_t at) {
    GuildBankLogEntry& e = guild().bank_log[static_cast<std::size_t>(guild().bank_log_count++)];
    set_guild_text(e.player, player);
    e.withdrawal = withdrawal ? 1 : 0;
    set_guild_text(e.item, item);
    e.time = at;
    return e;
  }
  std::string saved_zone;
  bool had_zone = false;
};

TEST_F(GuildBankLog, RowsShowWhoWhatAndWhen) {
  join_guild(0);
  open_guild();
  // 1700000000 is 22:13:20 UTC on 14 November 2023, drawn as "11/14 22:13". The item name is
  // longer than its column allows and is cut after 23 characters.
  log_entry("Ann", false, "Long Sword of the Northern Wastes", 1700000000);
  log_entry("Bo", true, "Arrow", 0);
  const auto sent = guild_sent(1, [&] { open_bank_log(menu()); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{54}));
  frame();
  EXPECT_TRUE(same(drawn_text("+").colour, rgba(0xFF58D53A)));
  EXPECT_TRUE(same(drawn_text("-").colour, rgba(0xFF5050DC)));
  EXPECT_EQ(drawn_text("Long Sword of the North").x, wx(105)) << "23 characters of the item";
  EXPECT_EQ(drawn_text("11/14 22:13").x, wx(272));
  EXPECT_EQ(drawn_text("11/14 22:13").y, wy(132 + 2));
  EXPECT_EQ(drawn_text("Bo").y, wy(132 + 18 + 2));
  int times = 0;
  // Counts what stands in the time column: the second entry has time 0 and must leave its cell
  // empty instead of showing a date in 1970.
  for (const RecordedText& r : texts.texts()) times += r.x == wx(272) ? 1 : 0;
  EXPECT_EQ(times, 1) << "no time for an entry without one";
}

TEST_F(GuildBankLog, TheWheelScrollsWithinTheEntriesAndCloseKeepsTyping) {
  join_guild(0);
  open_guild();
  for (int i = 0; i < 25; ++i) log_entry("P" + std::to_string(i), false, "Gem", 0);
  open_bank_log(menu());
  // Nine steps are asked for, but 25 - 19 leaves six; the rows then run from P6 to P24.
  wheel_at(100, 200, 9);
  EXPECT_EQ(menu().bank_log_scroll, 6) << "25 entries, 19 rows";
  frame();
  EXPECT_FALSE(drawn("P5"));
  EXPECT_TRUE(drawn("P6"));
  EXPECT_TRUE(drawn("P24"));
  std::string typed;
  // Some other field is being typed into while the log is open. Unlike the typed forms, closing
  // the log must leave that input running.
  text_input_manager::instance().start_input(10, 10, 20, typed);
  tap_window(150 + 30, 493 - 34 + 11);
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(typed));
  // The input manager is still bound to the local string, so the input has to end before `typed`
  // goes out of scope.
  text_input_manager::end_input();
}

TEST_F(GuildListForms, TopDonorsShortenTheirAmounts) {
  // The unit is chosen from the full value before rounding: 999999 is below a million, so it stays
  // in thousands and rounds to 1000.0k. One decimal is kept, and 1550 becomes 1.6k.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1.0k"}, {1550, "1.6k"}, {999999, "1000.0k"}, {1000000, "1.0m"}, {1500000, "1.5m"}};
  join_guild(0);
  open_guild();
  const auto sent = guild_sent(1, [&] { open_from_info("TOP DONORS"); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{69}));
  frame();
  EXPECT_TRUE(drawn("No donations recorded yet."));
  for (const auto& [value, shown] : cases) {
    GuildDonor& d = guild().top_donors[0];
    set_guild_text(d.name, "Ann");
    d.gold = value;
    guild().top_donor_count = 1;
    frame();
    // A short text such as "0" may stand elsewhere too, so the column and the colour must match as
    // well.
    bool found = false;
    for (const RecordedText& r : texts.all(shown)) found = found || (r.x == wx(110) && same(r.colour, rgba(0xFF78C8DC)));
    EXPECT_TRUE(found) << value << " as " << shown;
  }
  EXPECT_FALSE(drawn("No donations recorded yet."));
  tap_window(8 + 40, 493 - 30 + 11);
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildListForms, TopDonorsShowTwentyRowsAtMost) {
  join_guild(0);
  open_guild();
  for (int i = 0; i < 30; ++i) set_guild_text(guild().top_donors[static_cast<std::size_t>(i)].name, "D" + std::to_string(i));
  guild().top_donor_count = 30;
  open_from_info("TOP DONORS");
  frame();
  EXPECT_TRUE(drawn("D19"));
  EXPECT_FALSE(drawn("D20"));
  // Row 19 is the twentieth and last one: 134 + 19 * 18 + 2 = 478.
  EXPECT_EQ(drawn_text("D19").y, wy(134 + 19 * 18 + 2));
}

}  // namespace
}  // namespace qm::test
