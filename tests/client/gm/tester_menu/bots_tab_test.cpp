// The Bots tab's frame and its mirror of the server's bots: replies read from
// their bytes only as far as they go, the list in name order and the marks
// kept for bots still listed, the refusal and message lines, and the poll.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/tester_menu/bots_reply.h"
#include "tests/client/gm/tester_menu/bots_tab_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

// Checks the path from a server reply to the tab's state and on to the screen, and the timing of
// the requests that ask for a reply. Most tests set up a known state with one reply, send a second
// one that is cut, refused or changed, and then look at which parts of the state moved. The
// fixture has already sent one request when a test starts, and the timing tests count from it. Log
// lines are counted exactly, so a test empties the event log before the step it checks.
class BotsTabTest : public BotsTabFixture {
 protected:
  // Gives the names in the order the state holds them, so it checks the sorting as well as the
  // content.
  std::vector<std::string> listed_names() {
    std::vector<std::string> out;
    for (const auto& b : bots().bots) out.push_back(b.name);
    return out;
  }
  // Bots that differ in name alone, for tests where the other fields do not matter.
  static std::vector<Bot> named(const std::vector<std::string>& names) {
    std::vector<Bot> out;
    for (const auto& n : names) out.push_back(bot(n));
    return out;
  }
  // The bots requests of operation `op` among `sent`.
  static std::vector<Bytes> of_operation(const std::vector<Bytes>& sent, std::uint8_t op) {
    std::vector<Bytes> out;
    for (const Bytes& m : bots_requests(sent)) {
      if (m.size() > 6 && m[6] == op) out.push_back(m);
    }
    return out;
  }
};

TEST_F(BotsTabTest, RecordsAreReadOnlyAsFarAsTheyWereReceived) {
  struct Case {
    const char* what;
    int present;
    int announced;
    // Bytes of a cut record after the whole ones.
    std::size_t extra;
    std::size_t listed;
  };
  // The number listed is the smaller of the announced count and the whole records received, and a
  // count below zero lists none. With 2 whole records, 3 announced and 30 more bytes, the third is
  // dropped rather than half read. The last case has 58 bytes after the head, one short of the 59
  // a record's fields take.
  const Case cases[] = {
      {"40 announced, room for 10", 10, 40, 0, 10},
      {"fewer announced than sent", 5, 3, 0, 3},
      {"a cut last record", 2, 3, 30, 2},
      {"none announced", 4, 0, 0, 0},
      {"a negative count", 4, -5, 0, 0},
      {"a head alone", 0, 12, 58, 0},
  };
  for (const Case& c : cases) {
    std::vector<Bot> list;
    for (int i = 0; i < c.present; ++i) list.push_back(bot("bot" + std::to_string(10 + i)));
    MessageBuilder m = bots_reply(list, 77, true);
    // Written over the built message because bots_reply would turn -5 into the list's size.
    m.i16(22, static_cast<std::int16_t>(c.announced));
    m.length(m.size() + c.extra);
    reply(m);
    EXPECT_EQ(bots().bots.size(), c.listed) << c.what;
    EXPECT_TRUE(bots().bots_state_known) << c.what;
    // 77 matches no list here, which shows that the number in game comes from the head and not
    // from the records.
    EXPECT_EQ(bots().bots_in_game, 77) << c.what;
  }
}

TEST_F(BotsTabTest, EveryFieldOfARecordAndOfTheHeadIsKept) {
  // The texts fill their fields of 11, 11, 12 and 16 bytes exactly. Level 321 does not fit in one
  // byte and x is negative, so a wrong width or a lost sign would show.
  const Bot b = bot("Abcdefghijk", 4, 2, true, 321, -7, 190, "dungeon_b2x", "resupplyxyz1",
                    "estrategico_plus");
  // Three bots in game with one listed, and flags and aggression unlike the defaults, so a value
  // that was not read cannot pass by chance.
  reply(bots_reply({b}, 3, false, -1, 0, {}, 0x41, 35));
  ASSERT_EQ(bots().bots.size(), 1u);
  const auto& e = bots().bots[0];
  // Texts filling their whole field have no NUL and are taken whole.
  EXPECT_EQ(e.name, "Abcdefghijk");
  EXPECT_EQ(e.name_lower, "abcdefghijk");
  EXPECT_EQ(e.map, "dungeon_b2x");
  EXPECT_EQ(e.activity, "resupplyxyz1");
  EXPECT_EQ(e.personality, "estrategico_plus");
  EXPECT_EQ(e.bot_class, 4);
  EXPECT_EQ(e.town, 2);
  EXPECT_TRUE(e.dead);
  EXPECT_EQ(e.level, 321);
  EXPECT_EQ(e.x, -7);
  EXPECT_EQ(e.y, 190);
  EXPECT_FALSE(bots().bots_enabled);
  EXPECT_EQ(bots().bots_in_game, 3);
  EXPECT_EQ(bots().bot_aggression_default, 35);
  EXPECT_EQ(bots().bot_server_flags, 0x41);

  // The explicit length 7 keeps the characters after the NUL in the string; without it the text
  // would already end at "Ann" before being sent.
  reply(bots_reply({bot(std::string("Ann\0exx", 7))}));
  EXPECT_EQ(bots().bots.at(0).name, "Ann") << "a text ends at its first NUL";
}

TEST_F(BotsTabTest, TheListIsInLowerNameByteOrder) {
  reply(bots_reply(named({"zed", "Anna", "bob"})));
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"Anna", "bob", "zed"}));
  // Unsigned bytes: "_" before the letters, UTF-8 after them, a prefix first.
  reply(bots_reply(named({"bob", "\xC3\x89mile", "_x", "Bo", "Zara"})));
  // In lower case "_" (0x5F) comes before "b" (0x62), although it would follow "Z" if capitals
  // were compared as they are. The first byte of the last name, 0xC3, is above "z" only as an
  // unsigned value; as a signed one it would be negative and come first.
  EXPECT_EQ(listed_names(),
            (std::vector<std::string>{"_x", "Bo", "bob", "Zara", "\xC3\x89mile"}));
}

TEST_F(BotsTabTest, MarksOfBotsNoLongerListedAreDropped) {
  reply(bots_reply(named({"zed", "Anna", "bob"})));
  // The marks are written directly, which needs no list page and no taps.
  bots().marked_bots = {"zed", "Anna", "bob"};
  reply(bots_reply(named({"Anna", "Bob"})));
  // Names compare exactly: "bob" is not "Bob".
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"Anna"}));
  // An empty list counts as a real answer: no bot is listed, so no mark may stay.
  reply(bots_reply({}));
  EXPECT_TRUE(bots().marked_bots.empty());
}

TEST_F(BotsTabTest, ARefusalSaysSoAndChangesNothing) {
  // The state that has to survive; its values differ from those in the refused reply below, so a
  // field taken over by mistake shows up.
  reply(bots_reply(named({"Anna", "bob"}), 2, true, -1, 0, {}, 0x40, 60));
  bots().marked_bots = {"bob"};

  // Status 1 is the refusal. This reply also carries a list and a line of its own, and neither may
  // be used: the fixed text is shown instead.
  MessageBuilder full = bots_reply(named({"zed"}), 9, false, -1, 1, "Refused by the server", 0, 10);
  MessageBuilder seven = bots_reply({}, 0, false, -1, 1);
  // Seven bytes reach just as far as the status in byte 6, which is enough to recognise a refusal.
  seven.length(7);
  for (const MessageBuilder* m : {&full, &seven}) {
    EventMessageLog::instance().clear();
    reply(*m);
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u) << m->size();
    EXPECT_EQ(lines[0].text, "Only a GM can use the Bots tab.");
    EXPECT_EQ(lines[0].colour, 40);
  }
  EXPECT_EQ(listed_names(), (std::vector<std::string>{"Anna", "bob"}));
  EXPECT_EQ(bots().marked_bots, (std::set<std::string>{"bob"}));
  EXPECT_TRUE(bots().bots_enabled);
  EXPECT_EQ(bots().bots_in_game, 2);
  EXPECT_EQ(bots().bot_aggression_default, 60);
  EXPECT_EQ(bots().bot_server_flags, 0x40);
}

TEST_F(BotsTabTest, TheMessageLineShowsWhenAskedInTheStatusColour) {
  struct Case {
    const char* what;
    std::uint8_t status;
    std::uint8_t show;
    const char* line;
    int colour;  // 0: no line
  };
  // The line appears only if byte 7 asks for it and there is text. Status 0 gives colour 1, and
  // the failures 2 and 9 give colour 40.
  const Case cases[] = {
      {"success", 0, 1, "5 bots created in Huntzone", 1},
      {"a failed request", 2, 1, "No room on that map", 40},
      {"any other failure", 9, 1, "Try again later", 40},
      {"not asked for", 0, 0, "Hidden line", 0},
      {"asked for but empty", 2, 1, "", 0},
  };
  for (const Case& c : cases) {
    // Reset for each case, so the check below proves that this reply set it and not an earlier
    // one.
    bots().bots_state_known = false;
    EventMessageLog::instance().clear();
    MessageBuilder m = bots_reply(named({"Anna"}), 1, true, -1, c.status, c.line);
    // bots_reply derives this byte from the line, so the cases "not asked for" and "asked for but
    // empty" exist only by overwriting it.
    m.u8(7, c.show);
    reply(m);
    const auto lines = event_lines();
    if (c.colour == 0) {
      EXPECT_TRUE(lines.empty()) << c.what;
    } else {
      ASSERT_EQ(lines.size(), 1u) << c.what;
      EXPECT_EQ(lines[0].text, c.line) << c.what;
      EXPECT_EQ(lines[0].colour, c.colour) << c.what;
    }
    // A failed request still brings the server's state.
    EXPECT_TRUE(bots().bots_state_known) << c.what;
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Anna"})) << c.what;
  }
}

TEST_F(BotsTabTest, AReplyShorterThanItsHeadOnlyHasAStatus) {
  // A complete reply first, so there is a state that the cut ones could damage.
  reply(bots_reply(named({"Anna"}), 1));
  EventMessageLog::instance().clear();
  // Seven bytes still hold the status, while 6 and 3 do not reach it. Status 2 is not the refusal,
  // so no length here may log a line, even where the text's first bytes arrived.
  for (std::size_t length : {311u, 200u, 7u, 6u, 3u}) {
    MessageBuilder m = bots_reply(named({"zed", "bob"}), 5, false, -1, 2, "Cut line");
    m.length(length);
    reply(m);
    EXPECT_EQ(listed_names(), (std::vector<std::string>{"Anna"})) << length;
    EXPECT_TRUE(bots().bots_enabled) << length;
    EXPECT_EQ(bots().bots_in_game, 1) << length;
  }
  EXPECT_TRUE(event_lines().empty());

  // Before any state came, a short reply leaves the tab waiting.
  bots().bots_state_known = false;
  MessageBuilder m = bots_reply(named({"zed"}));
  m.length(311);
  reply(m);
  EXPECT_FALSE(bots().bots_state_known);
  text.clear();
  frame();
  EXPECT_NE(text.last("Waiting for the server..."), nullptr);
}

TEST_F(BotsTabTest, TheReaderNeverHoldsMoreThanOneMessageCarries) {
  // A buffer far longer than any message: the records stop at the limit.
  MessageBuilder m(kGmReplyId, tester_menu::kBotsReply);
  m.i16(22, 32000);
  // Both the announced 32000 and the room for 1200 records exceed the limit, so the limit alone
  // decides the result.
  m.length(tester_menu::kBotsReplyHeadLength + tester_menu::kBotRecordLength * 1200);
  const auto r = tester_menu::read_bots_reply(m.data(), m.size());
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->records.size(), tester_menu::kMostBotRecords);
  // Six bytes end just before the status, so there is nothing to report; a null pointer gives the
  // same empty result whatever length comes with it.
  EXPECT_FALSE(tester_menu::read_bots_reply(m.data(), 6).has_value());
  EXPECT_FALSE(tester_menu::read_bots_reply(nullptr, 400).has_value());
}

TEST_F(BotsTabTest, WaitingForTheServerUntilTheFirstReply) {
  text.clear();
  frame();
  const auto* waiting = text.last("Waiting for the server...");
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->x, kSettingsX);
  EXPECT_EQ(waiting->y, kSettingsY + 6);
  EXPECT_EQ(waiting->size, 10);
  // Still the settings page, which has no way back to offer.
  EXPECT_EQ(text.last("< Back"), nullptr);

  // The list page must wait in the same way: neither its back line nor its empty list message may
  // suggest that the server has answered.
  bots().bots_view = 1;
  text.clear();
  frame();
  EXPECT_NE(text.last("Waiting for the server..."), nullptr);
  EXPECT_EQ(text.last("< BACK"), nullptr) << "nothing else before the state is known";
  EXPECT_EQ(text.last("No bots here."), nullptr);

  // A reply without bots is enough to end the waiting, and now the empty list is a fact worth
  // showing.
  reply(bots_reply({}));
  text.clear();
  frame();
  EXPECT_EQ(text.last("Waiting for the server..."), nullptr);
  EXPECT_NE(text.last("No bots here."), nullptr);
}

TEST_F(BotsTabTest, TheStateIsAskedForOnceThreeSecondsPassedSinceTheLastRequest) {
  // Selecting the tab asked, at the fixture's start.
  const std::int64_t asked = now;
  EXPECT_EQ(bots().bots_request_ms, static_cast<std::uint32_t>(asked));
  // Exactly 3000 milliseconds is not enough; the request goes out at 3001.
  now = asked + 3000;
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { frame(); })).empty());
  now = asked + 3001;
  auto sent = of_operation(sent_by(1, [&] { frame(); }), 0);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), tester_menu::kBotsRequestLength);
  // The poll records its own time, and the next wait is measured from there.
  EXPECT_EQ(bots().bots_request_ms, static_cast<std::uint32_t>(now));

  // Any bots request restarts the wait, a create as much as a poll.
  reply(bots_reply({}));
  now += 1500;
  const std::int64_t created = now;
  const auto create = sent_by(1, [&] { tester().send_bots_create("huntzone1"); });
  EXPECT_EQ(of_operation(create, 3).size(), 1u);
  // This is 4500 milliseconds after the last poll but 3000 after the create, so silence here shows
  // that the create restarted the wait.
  now = created + 3000;
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { frame(); })).empty());
  now = created + 3001;
  EXPECT_EQ(of_operation(sent_by(1, [&] { frame(); }), 0).size(), 1u);
}

TEST_F(BotsTabTest, ThePollSurvivesTheClockWrapping) {
  // 2048 milliseconds before the 32 bit clock wraps to zero; this frame polls and stores that
  // time.
  now = 0xFFFFF800;
  sent_by(1, [&] { frame(); });
  // 2048 + 256 = 2304 milliseconds have passed. The stored time is far larger than the wrapped
  // clock, so only an unsigned 32 bit difference gives the right span.
  now = 0x100000000 + 0x100;
  EXPECT_TRUE(bots_requests(sent_by(0, [&] { frame(); })).empty());
  // 2048 + 1024 = 3072 milliseconds, past the limit of 3000.
  now = 0x100000000 + 0x400;
  EXPECT_EQ(of_operation(sent_by(1, [&] { frame(); }), 0).size(), 1u);
}

TEST_F(BotsTabTest, ActivityAndPersonalityKeysHaveNames) {
  struct Case {
    const char* key;
    const char* name;
  };
  // A key without a name of its own is shown as it came. The match is exact in case, so "Hunt"
  // stays "Hunt", while an empty activity reads "idle".
  const Case activities[] = {
      {"hunt", "hunting"},         {"resupply", "buying potions"}, {"return", "going home"},
      {"city", "walking in town"}, {"pvp", "fighting"},            {"party", "with its party"},
      {"gather", "mining"},        {"dk", "claiming the DK"},      {"sorcerer", "learning spells"},
      {"graduate", "choosing a city"}, {"afk", "AFK"},             {"", "idle"},
      {"patrol", "patrol"},        {"Hunt", "Hunt"},
  };
  for (const Case& c : activities) {
    EXPECT_EQ(tester_menu::bot_activity_name(c.key), c.name) << c.key;
  }
  // Unlike an activity, an empty personality stays empty, which lets a row leave it out.
  const Case personalities[] = {
      {"social", "Social"},         {"explorador", "Explorer"},   {"defensivo", "Defensive"},
      {"agresivo", "Aggressive"},   {"cazador", "Hunter"},        {"competitivo", "Competitive"},
      {"estrategico", "Strategic"}, {"aventurero", "Adventurer"}, {"Social", "Social"},
      {"loner", "loner"},           {"", ""},
  };
  for (const Case& c : personalities) {
    EXPECT_EQ(tester_menu::bot_personality_name(c.key), c.name) << c.key;
  }
}

}  // namespace
}  // namespace qm::test
