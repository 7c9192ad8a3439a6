// The party window in the running game: its model, the modal machine driven
// by taps, the notifications that fill it and the requests it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/social/party_window_fixture.h"

namespace qm::test {
namespace {

using Requests = std::vector<PartyRequest>;

// Notifications delivered to the game change the party window and the game screen's party status
// and count, and taps or direct do_action calls move the modal state and send requests. Both
// directions are checked together: what the model holds afterwards and which requests, as command,
// value and name, reached the server. The modal state, page and pending name persist between
// steps, so the table-driven cases set them anew for each row. A frame has to be drawn before a
// tap on a newly shown control, because drawing registers the hit areas.
class PartyWindow : public PartyWindowFixture {
 protected:
  // Sets the status directly, without a notification, so no request is sent and the window does
  // not open. 0 is out of a party; 1 and 2 both count as being in one.
  void in_party(int status = 2) { on_game->party_status = status; }
  void list(const std::vector<std::string>& names, int locked = 0) { deliver(member_list(names, locked)); }
};

// ------------------------------------------------------------------ model

TEST_F(PartyWindow, InvitationsBeyondTenOrRepeatedChangeOnlyThePendingName) {
  for (int i = 0; i < 10; ++i) deliver(invitation("P" + std::to_string(i)));
  struct Case {
    const char* from;
  };
  for (const Case& c : {Case{"Eleventh"}, Case{"P4"}}) {
    SCOPED_TRACE(c.from);
    // Closed and on page 0 beforehand, so the checks below show that even an invitation that is
    // not stored opens the window on the invites page.
    dialogs().disable_dialog(kPartyWindowId);
    party().page = 0;
    deliver(invitation(c.from));
    EXPECT_EQ(party().invite_count, 10);
    EXPECT_EQ(party().invites[0], "P0");
    EXPECT_EQ(party().invites[9], "P9");
    EXPECT_EQ(party().pending(), c.from);
    EXPECT_TRUE(party_open());
    EXPECT_EQ(party().page, 2);
  }
}

TEST_F(PartyWindow, MemberListMakesTheFirstNameLeaderAndShowsItOnce) {
  list({"Boss", "Ann", "Boss", "Cid"}, 1);
  EXPECT_EQ(party().leader_name, "Boss");
  EXPECT_TRUE(party().kick_locked);
  // The count is the number the message announced, with the repeated "Boss" in it, while the rows
  // below show that name once.
  EXPECT_EQ(on_game->party_member_count, 4);
  std::vector<std::pair<std::string, bool>> rows;
  for (const PartyRow& r : party().display_order()) rows.emplace_back(party().member(r.slot), r.leader);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, bool>>{{"Boss", true}, {"Ann", false}, {"Cid", false}}));

  list({});
  EXPECT_TRUE(party().display_order().empty());
  EXPECT_EQ(party().leader_name, "");
  EXPECT_FALSE(party().kick_locked);
  EXPECT_FALSE(party().is_party_member("Ann"));
  EXPECT_EQ(on_game->party_member_count, 0);
}

TEST_F(PartyWindow, NamesCompareOnTheirFirstElevenBytesEverywhere) {
  struct Case {
    const char* added;
    const char* asked;
    bool member;
  };
  // "Abcdefghijk" is exactly eleven bytes, so whatever follows it is ignored. "Ann" and "Anne"
  // differ at the fourth byte, within the compared part, and case matters.
  const Case cases[] = {
      {"Abcdefghijklmn", "Abcdefghijklmn", true}, {"Abcdefghijklmn", "Abcdefghijk", true},
      {"Abcdefghijk", "Abcdefghijkzz", true},     {"Ann", "Anne", false},
      {"Ann", "", false},                         {"Ann", "ann", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.added) + " / " + c.asked);
    // Rows whose name does not match leave their member in place, so the list is emptied before
    // the next row.
    party().clear_party();
    ASSERT_TRUE(party().add_member(c.added));
    EXPECT_EQ(party().is_party_member(c.asked), c.member);
    EXPECT_EQ(party().remove_member(c.asked), c.member);
    EXPECT_EQ(party().is_party_member(c.added), !c.member);
  }
}

TEST_F(PartyWindow, JoinsAndWithdrawalsOfLongNamesKeepTheCountTrue) {
  in_party();
  deliver(status(4, 1, "Abcdefghijk"));
  deliver(status(4, 1, "Abcdefghijk"));
  // Two joins under one cut name count as two members. One withdrawal lowers the count to 1 and
  // leaves no entry of that name.
  EXPECT_EQ(on_game->party_member_count, 2);
  deliver(status(6, 1, "Abcdefghijk"));
  EXPECT_EQ(on_game->party_member_count, 1);
  EXPECT_FALSE(party().is_party_member("Abcdefghijk"));
  EXPECT_FALSE(on_game->is_party_member("Abcdefghijk"));
}

TEST_F(PartyWindow, AcceptingTheSecondOfThreeSendsItsNameAndMovesTheThirdUp) {
  for (const char* name : {"Ann", "Bob", "Cid"}) deliver(invitation(name));
  frame();
  // The first row starts at 113 and rows are 24 px apart, so this is 10 px into the second row.
  const int second_accept_y = 113 + 24 + 10;
  const Requests got = party_sent(1, [&] { tap_window(204 + 36, second_accept_y); });
  EXPECT_EQ(got, (Requests{{2608, 1, "Bob"}}));
  EXPECT_EQ(party().invite_count, 2);
  EXPECT_EQ(party().invites[0], "Ann");
  EXPECT_EQ(party().invites[1], "Cid");
  EXPECT_EQ(party().invites[2], "");
  // Accepting also makes the accepted name the pending one, replacing "Cid" from the last
  // invitation.
  EXPECT_EQ(party().pending(), "Bob");
}

TEST_F(PartyWindow, StaleAnswersDoNothing) {
  deliver(invitation("Ann"));
  // Accept and decline codes carry the row number as an offset. With one invitation only row 0
  // exists, so offsets 1 and 5 point past the end and are refused.
  EXPECT_FALSE(party().do_action(party_action::kAccept + 1));
  EXPECT_FALSE(party().do_action(party_action::kDecline + 5));
  EXPECT_FALSE(party().do_action(999));
  EXPECT_EQ(party().invite_count, 1);
}

// ---------------------------------------------------------- modal machine

TEST_F(PartyWindow, ModalButtonsMoveTheMachineAndSendTheirRequests) {
  constexpr int kYes = 85 + 45;
  constexpr int kNo = 185 + 45;
  constexpr int kSingle = 135 + 45;
  constexpr int kButtonsY = 266 + 11;
  struct Case {
    const char* what;
    std::uint8_t state;
    int tap_x;
    std::uint8_t after;
    Requests sent;
    bool open_after;
  };
  // Answering an invitation closes the window and leaves state 1 behind; the next opening sets the
  // state again. Leaving moves to state 5 and keeps the window open until the server's answer
  // turns it into 6 (left) or 7 (refused).
  const Case cases[] = {
      {"invitation YES", 1, kYes, 1, {{2608, 1, "Inviter"}}, false},
      {"invitation NO", 1, kNo, 1, {{2608, 0, "Inviter"}}, false},
      {"waiting CANCEL", 3, kSingle, 0, {{2608, 2, "Inviter"}}, false},
      {"leave YES", 11, kYes, 5, {{2609, 0, ""}}, true},
      {"leave NO", 11, kNo, 0, {}, true},
      {"massive YES", 12, kYes, 0, {{2612, 0, ""}}, true},
      {"massive NO", 12, kNo, 0, {}, true},
      {"pick CANCEL", 2, kSingle, 0, {}, true},
      {"left OK", 6, kSingle, 0, {}, true},
      {"full OK", 7, kSingle, 0, {}, true},
      {"joined OK", 8, kSingle, 0, {}, true},
      {"already OK", 9, kSingle, 0, {}, true},
      {"disbanded OK", 10, kSingle, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The state is handed over as an argument of the opening, so the window is closed first to
    // make each row a real opening.
    dialogs().disable_dialog(kPartyWindowId);
    open_party(c.state);
    party().set_pending_name("Inviter");
    ASSERT_EQ(party().modal_state, c.state);
    const Requests got = party_sent(c.sent.size(), [&] { tap_window(c.tap_x, kButtonsY); });
    EXPECT_EQ(got, c.sent);
    EXPECT_EQ(party().modal_state, c.after);
    EXPECT_EQ(party_open(), c.open_after);
  }
}

TEST_F(PartyWindow, ClicksBesideTheModalButtonsAreTakenAndChangeNothing) {
  open_party(11);
  // The third spot is the MEMBERS tab, which would turn to page 1 if the modal let the click
  // through.
  const struct {
    int dx, dy;
  } spots[] = {{10, 70}, {60 + 120, 128 + 12}, {8 + 114 + 10, 70}, {180, 200}, {340, 480}};
  for (const auto& s : spots) {
    const Requests got = party_sent(0, [&] { tap_window(s.dx, s.dy); });
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(party().modal_state, 11);
    EXPECT_EQ(party().page, 0);
    EXPECT_TRUE(party_open());
  }
  frame();
  // While the modal shows, the page's own controls register no hit areas, leaving YES and NO.
  EXPECT_EQ(actions(), (std::vector<int>{party_action::kYes, party_action::kNo}));
}

TEST_F(PartyWindow, MembersTabRequestsTheListOnlyInAParty) {
  struct Case {
    int status;
    Requests sent;
  };
  const Case cases[] = {{0, {}}, {1, {{2609, 2, ""}}}, {2, {{2609, 2, ""}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    in_party(c.status);
    open_party();
    // The previous row ended on page 1, so without this the page check would pass even if the tap
    // did nothing.
    party().page = 0;
    const Requests got = party_sent(c.sent.size(), [&] { tap_window(8 + 114 + 50, 70); });
    EXPECT_EQ(got, c.sent);
    EXPECT_EQ(party().page, 1);
  }
}

TEST_F(PartyWindow, KickButtonsShowOnlyForTheLeaderWithoutTheLock) {
  struct Case {
    const char* what;
    const char* leader;
    int locked;
    int status;
    bool kicks;
  };
  // Each refused row breaks one condition of the first: the lock, the leader's name or the party
  // status.
  const Case cases[] = {
      {"leader", "Hero", 0, 2, true},
      {"locked", "Hero", 1, 2, false},
      {"not the leader", "Boss", 0, 2, false},
      {"out of a party", "Hero", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    in_party(c.status);
    list({c.leader, "Ann", "Bob"}, c.locked);
    open_party();
    party().modal_state = 0;
    party().page = 1;
    frame();
    EXPECT_EQ(drawn("KICK"), c.kicks);
    // Called directly instead of tapped, so the refusal is tested even where no button is drawn.
    // Row 0 is the leader, which makes offset 1 "Ann".
    const Requests got = party_sent(c.kicks ? 1 : 0, [&] { party().do_action(party_action::kKickRow + 1); });
    const Requests expected = c.kicks ? Requests{{2611, 13, "Ann"}} : Requests{};
    EXPECT_EQ(got, expected);
    // The leader's own row never kicks.
    EXPECT_TRUE(party_sent(0, [&] { party().do_action(party_action::kKickRow); }).empty());
  }
}

// This button on the main page kicks nobody by itself: it turns to the members page and asks for a
// fresh list, so neither the lock nor another leader blocks it.
TEST_F(PartyWindow, KickAPlayerShowsMembersAndRequestsTheListEvenWhenLocked) {
  in_party();
  list({"Boss", "Hero"}, 1);
  open_party();
  frame();
  const Requests got = party_sent(1, [&] { tap_window(60 + 120, 158 + 12); });
  EXPECT_EQ(got, (Requests{{2609, 2, ""}}));
  EXPECT_EQ(party().page, 1);
}

TEST_F(PartyWindow, MainPageSwitchesAndPingKinds) {
  in_party();
  open_party();
  frame();
  tap_window(60 + 5, 194 + 5);
  EXPECT_EQ(on_game->party_pings_enabled, 0);
  tap_window(60 + 5, 216 + 5);
  EXPECT_EQ(on_game->party_hp_bars, 0);
  // The mode is not the button's position: from left to right the buttons give 1, 2 and 0.
  const int kinds[] = {1, 2, 0};
  for (int i = 2; i >= 0; --i) {
    tap_window(8 + 116 * i + 50, 272 + 10);
    EXPECT_EQ(on_game->party_ping_mode, kinds[i]);
  }
}

TEST_F(PartyWindow, AutoAcceptToggleSitsOnMainOutOfAPartyAndOnInvitesInOne) {
  struct Case {
    int status;
    int page;
    bool shown;
  };
  // In either status one of the two pages has the toggle and the other lacks it.
  const Case cases[] = {{0, 0, true}, {0, 2, false}, {2, 0, false}, {2, 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " page " << c.page);
    in_party(c.status);
    open_party();
    party().page = c.page;
    frame();
    const std::vector<int> a = actions();
    EXPECT_EQ(std::count(a.begin(), a.end(), party_action::kAutoAccept), c.shown ? 1 : 0);
  }
  const bool before = party().auto_accept;
  EXPECT_TRUE(party().do_action(party_action::kAutoAccept));
  EXPECT_NE(party().auto_accept, before);
  // The toggle also writes the setting, so window and configuration must agree after each change.
  EXPECT_EQ(ConfigManager::get().interface.partyAutoAccept, party().auto_accept);
}

TEST_F(PartyWindow, JoinArmsThePickAndCancelDisarmsIt) {
  open_party();
  frame();
  tap_window(60 + 120, 164 + 12);
  EXPECT_EQ(party().modal_state, 2);
  EXPECT_EQ(on_game->target_pick_active, 1);
  EXPECT_EQ(on_game->target_pick_code, 200);
  // The tap has just brought up the modal; its CANCEL button can be hit only after a frame has
  // drawn it.
  frame();
  tap_window(135 + 45, 266 + 11);
  EXPECT_EQ(party().modal_state, 0);
  EXPECT_EQ(on_game->target_pick_active, 0);
}

TEST_F(PartyWindow, ThePickInvitesTheCharacterOrExplainsWhyNot) {
  struct Case {
    const char* hovered;
    std::uint8_t modal;
    Requests sent;
  };
  // Only another player's character is invited. The player's own name, a name starting with an
  // underscore and an empty name end the pick at state 0 and send nothing.
  const Case cases[] = {{"Friend", 3, {{2609, 1, "Friend"}}}, {"Hero", 0, {}}, {"_npc", 0, {}}, {"", 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hovered);
    EventMessageLog::instance().clear();
    party().modal_state = 2;
    on_game->target_pick_code = 200;
    game.hover_name = c.hovered;
    const Requests got = party_sent(c.sent.size(), [&] { game.send_party_request(0, 0, 0); });
    EXPECT_EQ(got, c.sent);
    EXPECT_EQ(party().modal_state, c.modal);
    if (c.modal == 3) {
      // The invited name becomes the pending one, which is the name CANCEL sends while waiting.
      EXPECT_EQ(party().pending(), c.hovered);
    }
  }
}

// ---------------------------------------------------------- notifications

TEST_F(PartyWindow, InvitationResultSetsThePickOrWaitingModalWithoutOpening) {
  struct Case {
    std::int16_t value;
    std::uint8_t modal;
  };
  // Zero moves to the waiting state 3. Other values, negative ones included, go back to picking,
  // state 2.
  for (const Case& c : {Case{1, 2}, Case{-3, 2}, Case{0, 3}}) {
    deliver(MessageBuilder(kNotifyId, 2944).i16(6, c.value));
    EXPECT_EQ(party().modal_state, c.modal);
    EXPECT_FALSE(party_open());
  }
}

TEST_F(PartyWindow, StatusNoticesSetStatusCountAndModal) {
  // Forming a party (kind 1, result 1) resets the count to 0 but keeps the old rows until a new
  // list arrives. A withdrawal by someone not listed, such as "Stranger", leaves the count at 3.
  // Kinds 2 and 8 both empty the party, but 8 does so without opening the window or setting a
  // modal. Kinds 3 and 9 change nothing.
  struct Case {
    int kind;
    int result;
    const char* name;
    int status;
    int count;
    bool open;
    int modal;
    std::size_t members;
  };
  // Starting in a party of 3 (status 2), window closed at modal 0.
  const Case cases[] = {
      {1, 1, "", 1, 0, true, 8, 3},         {1, 0, "", 2, 3, true, 9, 3},
      {2, 0, "", 0, 0, true, 10, 0},        {4, 1, "Dan", 2, 4, false, 0, 4},
      {4, 1, "Hero", 2, 4, true, 8, 3},     {4, 0, "Dan", 2, 3, true, 9, 3},
      {6, 1, "Ann", 2, 2, false, 0, 2},     {6, 1, "Stranger", 2, 3, false, 0, 3},
      {6, 1, "Hero", 0, 3, true, 6, 0},     {6, 0, "Ann", 2, 3, true, 7, 3},
      {7, 0, "", 2, 3, true, 9, 3},         {8, 0, "", 0, 0, false, 0, 0},
      {3, 1, "", 2, 3, false, 0, 3},        {9, 1, "", 2, 3, false, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " result " << c.result << " " << c.name);
    // Each row starts from the same party of three; the list comes first, and the window, modal
    // and status are then set over whatever it changed.
    list({"Hero", "Ann", "Bob"});
    dialogs().disable_dialog(kPartyWindowId);
    party().modal_state = 0;
    in_party(2);
    deliver(status(c.kind, c.result, c.name));
    EXPECT_EQ(on_game->party_status, c.status);
    EXPECT_EQ(on_game->party_member_count, c.count);
    EXPECT_EQ(party_open(), c.open);
    EXPECT_EQ(party().modal_state, c.modal);
    EXPECT_EQ(party().display_order().size(), c.members);
  }
}

TEST_F(PartyWindow, MemberListCountIsCappedAndReadOnlyWithinTheMessage) {
  std::vector<std::string> names;
  for (int i = 0; i < 230; ++i) names.push_back("M" + std::to_string(i));
  list(names);
  // Names past the 200th are dropped, so M199, at index 199, is the last one kept.
  EXPECT_EQ(on_game->party_member_count, 200);
  EXPECT_TRUE(party().is_party_member("M199"));
  EXPECT_FALSE(party().is_party_member("M200"));

  // 150 announced, 2 carried.
  MessageBuilder short_list(kNotifyId, 2978);
  // Names take 11 bytes each from byte 12 on, so two of them end at byte 34. The announced 150 is
  // cut to the two that fit in the message, and nothing is read beyond its end.
  short_list.i16(6, 5).i16(8, 0).i16(10, 150).text(12, "Ann", 11).text(23, "Bob", 11);
  deliver(short_list);
  EXPECT_EQ(on_game->party_member_count, 2);
  EXPECT_EQ(party().display_order().size(), 2u);
  EXPECT_EQ(party().leader_name, "Ann");

  // A negative count is taken as an empty list.
  deliver(MessageBuilder(kNotifyId, 2978).i16(6, 5).i16(8, 0).i16(10, -7));
  EXPECT_EQ(on_game->party_member_count, 0);
}

TEST_F(PartyWindow, FormingThePartyRequestsTheMemberList) {
  // The notice of forming carries no names, so the window asks for the list at once.
  const Requests got = party_sent(1, [&] { deliver(status(1, 1)); });
  EXPECT_EQ(got, (Requests{{2609, 2, ""}}));
}

TEST_F(PartyWindow, AutoAcceptAnswersAtOnceExceptForIgnoredInviters) {
  party().auto_accept = true;
  const Requests got = party_sent(1, [&] { deliver(invitation("Friend")); });
  EXPECT_EQ(got, (Requests{{2608, 1, "Friend"}}));
  EXPECT_FALSE(party_open());
  // An invitation answered automatically is not stored and does not open the window.
  EXPECT_EQ(party().invite_count, 0);

  ChatManager::instance().add_ignored("Pest");
  // An ignored inviter takes the ordinary path even with auto-accept on: no answer is sent, and
  // the invitation is listed for the player to decide.
  EXPECT_TRUE(party_sent(0, [&] { deliver(invitation("Pest")); }).empty());
  EXPECT_TRUE(party_open());
  EXPECT_EQ(party().page, 2);
  EXPECT_EQ(party().invite_count, 1);
  EXPECT_EQ(party().invites[0], "Pest");
  // The ignore list belongs to a process-wide instance and would outlast this case.
  ChatManager::instance().remove_ignored("Pest");
}

TEST_F(PartyWindow, InviterNameKeepsAtMost31CharactersForTheModal) {
  MessageBuilder m(kNotifyId, 2945);
  // The name fills 40 bytes of a 50-byte field, so the cut to 31 comes from the client and not
  // from the message.
  m.text(6, std::string(40, 'x'), 50);
  deliver(m);
  EXPECT_EQ(party().pending(), std::string(31, 'x'));
}

}  // namespace
}  // namespace qm::test
