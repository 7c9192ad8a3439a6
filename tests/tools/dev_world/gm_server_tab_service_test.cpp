// The Server tab's login control against the dev world: its state replies,
// the countdown every player is sent, and the closed login's refusal.
#include "tests/tools/dev_world/gm_service_fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/ui/frontend/front_end_state.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/selection_reply.h"
#include "tools/dev_world/login_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// ---- The Server tab: request 37 and its state reply 38 ----

// The tab's request as it lays it out: operation, value, name, reason, text.
Bytes login_request(std::uint8_t operation, std::int32_t value = 0, std::string_view name = {},
                    std::string_view reason = "Maintenance", std::string_view text = "Back soon.") {
  // The buffer starts zeroed, so the bytes no field below writes, such as 7 to 9 between the
  // operation and the value, go out as zero.
  Bytes out(dw::kLoginControlRequestSize, 0);
  net::put_u32(out.data(), dw::kMsgGmRequest);
  net::put_u16(out.data() + 4, dw::kGmLoginRequest);
  out[6] = operation;
  // The value travels as 32 raw bits. The cast keeps the pattern of a negative number, which the
  // -5 case of the countdown test needs to reach the service as -5.
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(value));
  // The three text fields lie end to end: the name takes 21 bytes from 14 to 35, the reason 24
  // from 35 to 59 and the text 244 from 59 to 303. Tests that overwrite a field byte by byte use
  // these same bounds, so a changed width must be changed there too.
  net::write_text_field(out.data() + 14, 21, name);
  net::write_text_field(out.data() + 35, 24, reason);
  net::write_text_field(out.data() + 59, 244, text);
  return out;
}

template <typename Array>
Bytes bytes_of(const Array& request) {
  // The client's request builders return a fixed-size array while the services take Bytes, so the
  // content is copied across.
  return Bytes(request.begin(), request.end());
}

// A state reply as the tab reads it.
struct LoginState {
  // In the replies checked here 0 means the request was taken, 1 that the sender is no game master
  // and 2 that the operation was refused. A refusal still carries the state in force, except for
  // status 1, where the rest is zero.
  std::uint8_t status = 0;
  bool show_line = false;
  // 0 is open, 1 is closing with a countdown under way and 2 is closed.
  std::uint8_t state = 0;
  // Whole seconds, rounded up: 34.5 s left is reported as 35. It is 0 when no countdown runs.
  std::int32_t seconds_left = 0;
  std::uint16_t online = 0;
  std::uint16_t staying = 0;
  std::uint16_t invited_count = 0;
  std::string reason;
  std::string text;
  std::string line;
  // Name and whether that person is online, in the order the invitations were made.
  std::vector<std::pair<std::string, bool>> invited;
};

// Reads the fixed 390-byte head and then one 24-byte entry per invitation, so a reply with two
// invitations is 390 + 2 * 24 = 438 bytes long.
LoginState read_login_state(const Bytes& reply) {
  LoginState out;
  EXPECT_GE(reply.size(), 390u);
  // EXPECT_GE records a failure but lets the function go on. This return keeps the fixed offsets
  // below from reading past the end of a short reply.
  if (reply.size() < 390) return out;
  EXPECT_EQ(id_of(reply), dw::kMsgGmReply);
  EXPECT_EQ(type_of(reply), 38);
  out.status = reply[6];
  out.show_line = reply[7] != 0;
  out.state = reply[8];
  out.seconds_left = static_cast<std::int32_t>(net::get_u32(reply.data() + 10));
  out.online = net::get_u16(reply.data() + 18);
  out.staying = net::get_u16(reply.data() + 20);
  out.invited_count = net::get_u16(reply.data() + 22);
  out.reason = field(reply, 26, 24);
  out.text = field(reply, 50, 244);
  out.line = field(reply, 294, 96);
  // An entry is a 21-byte name followed by its online byte; the last two of the 24 bytes are not
  // read. The bound admits whole entries, so a cut one at the end is left out and shows up as a
  // mismatch with the count below.
  for (std::size_t at = 390; at + 24 <= reply.size(); at += 24) out.invited.emplace_back(field(reply, at, 21), reply[at + 21] != 0);
  EXPECT_EQ(out.invited.size(), out.invited_count) << "every entry counted, and only whole ones";
  return out;
}

// Cora, the game master, and alba, a player, both in the map; the login
// service shares the game service's login state, as the server's loop has it.
class DevServerTab : public ::testing::Test {
 protected:
  // Both connections begin as Alba's, so this one is given its own names. The account line is what
  // the login service checks when cora signs in; the flag is what the game service checks on
  // requests sent over this connection. Tests that drop the flag leave the account as it is.
  DevServerTab() {
    world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
    cora.account = "cora";
    cora.character = "Cora";
    cora.game_master = true;
  }
  // Sends one request as cora and expects exactly one message back with the link left open. The
  // default time is the same for each call, so a countdown does not move between two calls that
  // leave it out. With no message at all a blank state is returned, so the caller fails on its
  // values instead of indexing an empty vector.
  LoginState ask(const Bytes& request, std::uint64_t now = 1000) {
    const dw::Reply reply = world.service.handle(cora, request, now);
    EXPECT_FALSE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? LoginState{} : read_login_state(reply.messages[0]);
  }
  std::string last_line() const { return world.record.lines().back(); }
  // Lets a test change or inspect the login control directly, without a request and its reply. It
  // is the same object the login service is given below.
  dw::LoginControl& control() { return world.service.login_control(); }

  GameWorld world;
  dw::GameConnection cora = alba_in_map(20, 21);
  dw::GameConnection alba = alba_in_map(30, 31);
  // Members are built in the order they are declared, and this one takes parts of world, so it
  // must stay below it. Sharing the one login control is what makes a close asked for over the
  // game service refuse entries at the login service.
  dw::LoginService login{world.accounts, world.tickets, world.record, 1, &world.service.login_control()};
};

TEST_F(DevServerTab, TheStatusOfAnOpenLoginCountsTheGameMasterAsOnlineAndStaying) {
  const LoginState state = ask(login_request(dw::kLoginStatus));
  EXPECT_EQ(state.status, 0);
  EXPECT_FALSE(state.show_line) << "a status request has no line to show";
  EXPECT_EQ(state.state, 0);
  EXPECT_EQ(state.seconds_left, 0);
  // Cora is counted through the request she has just sent. Alba has neither sent a message nor
  // been ticked, so she does not count yet.
  EXPECT_EQ(state.online, 1);
  EXPECT_EQ(state.staying, 1);
  EXPECT_EQ(state.invited_count, 0);
  // The request builder puts "Maintenance" into a status request as well, so the empty reason also
  // shows that a status request does not store its texts.
  EXPECT_EQ(state.reason, "") << "no close in force";
  EXPECT_EQ(last_line(), "gm server 0");

  // The tab asks every five seconds: the record keeps one line of it.
  const std::size_t lines = world.record.lines().size();
  // The polls come at 6000, 11000 and 16000 ms, and none of them may add a line after the first
  // status request.
  for (int poll = 0; poll < 3; ++poll) ask(login_request(dw::kLoginStatus), 6000 + 5000 * poll);
  EXPECT_EQ(world.record.lines().size(), lines);
}

TEST_F(DevServerTab, CloseCancelOpenRoundTripsThroughTheStatesWithTheirLines) {
  // The steps run in order against one login control, so each row's expected state follows from
  // the rows above it. Moving or inserting a row changes what the later ones must expect.
  struct Step {
    std::uint8_t operation;
    std::int32_t value;
    std::uint64_t at_ms;
    std::uint8_t status;
    std::uint8_t state;
    std::int32_t seconds_left;
    std::string_view line;
    std::string record;
  };
  // The 45 s close at 1000 ends at 46000, so at 11500 there are 34.5 s left, shown as 35, and at
  // 12000 exactly 34. The refused close for 30 s leaves that first countdown alone, which is why
  // its row still expects 34. The 5 s close at 14000 is over at 19000 itself, not one millisecond
  // later.
  const std::vector<Step> steps = {
      {dw::kLoginClose, 45, 1000, 0, 1, 45, "The login closes in 0:45.", "gm server 1 45 s"},
      {dw::kLoginStatus, 0, 11500, 0, 1, 35, "", "gm server 0"},
      {dw::kLoginClose, 30, 12000, 2, 1, 34, dw::login_line::kNotOpen, "gm server 1 30 s refused: not open"},
      {dw::kLoginOpen, 0, 12000, 2, 1, 34, dw::login_line::kNotClosed, "gm server 3 refused: not closed"},
      {dw::kLoginCancel, 0, 13000, 0, 0, 0, dw::login_line::kCancelled, "gm server 2"},
      {dw::kLoginCancel, 0, 13000, 2, 0, 0, dw::login_line::kNoCountdown, "gm server 2 refused: no countdown"},
      {dw::kLoginClose, 5, 14000, 0, 1, 5, "The login closes in 0:05.", "gm server 1 5 s"},
      // The countdown ran out between two requests: the reply says closed.
      {dw::kLoginStatus, 0, 19000, 0, 2, 0, "", "gm server 0"},
      {dw::kLoginOpen, 0, 20000, 0, 0, 0, dw::login_line::kOpened, "gm server 3"},
      {9, 0, 20000, 2, 0, 0, dw::login_line::kUnknownOperation, "gm server 9 unknown"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.record);
    const LoginState state = ask(login_request(step.operation, step.value), step.at_ms);
    EXPECT_EQ(state.status, step.status);
    EXPECT_EQ(state.state, step.state);
    EXPECT_EQ(state.seconds_left, step.seconds_left);
    EXPECT_EQ(state.line, step.line);
    EXPECT_EQ(state.show_line, !step.line.empty());
    EXPECT_EQ(last_line(), step.record);
    // The texts are held both while closing and once closed, so they are checked in either state.
    // Every close in the table uses the builder's default texts.
    if (state.state != 0) {
      EXPECT_EQ(state.reason, "Maintenance") << "the close in force";
      EXPECT_EQ(state.text, "Back soon.");
    }
  }
}

TEST_F(DevServerTab, ACountdownOutsideOneSecondTo9999MinutesIsRefused) {
  struct Case {
    std::int32_t seconds;
    bool taken;
  };
  // 9999 minutes are 9999 * 60 = 599940 seconds, so the last case is the longest length taken and
  // 599941 is one past it. At the low end 1 is taken while 0 and -5 are not.
  for (const Case& c : {Case{0, false}, Case{-5, false}, Case{599941, false}, Case{1, true}, Case{599940, true}}) {
    SCOPED_TRACE(c.seconds);
    const LoginState state = ask(login_request(dw::kLoginClose, c.seconds));
    EXPECT_EQ(state.status, c.taken ? 0 : 2);
    EXPECT_EQ(state.state, c.taken ? 1 : 0);
    if (c.taken) {
      // The close and its reply share the same millisecond, so the full length is still left.
      EXPECT_EQ(state.seconds_left, c.seconds);
    } else {
      EXPECT_EQ(state.line, dw::login_line::kBadLength);
    }
    // Puts the login back to open for the next case. Without it the countdown of the 1 s case
    // would still be running, and the 599940 s close would be refused as not open instead of being
    // judged by its length.
    control().cancel();
  }
}

TEST_F(DevServerTab, InvitationsAreAddedAndRemovedIgnoringCaseAndListedWithTheirState) {
  struct Step {
    std::uint8_t operation;
    std::string_view name;
    std::uint8_t status;
    std::string line;
    std::string record;
  };
  // The rows build on each other: the count goes to 1 with Bob, to 2 with alba and back to 1 when
  // BOB is removed, and a refusal leaves it as it was. The reply quotes the name as typed in that
  // request, hence "BOB" for an invitation made as "Bob".
  const std::vector<Step> steps = {
      {dw::kLoginInvite, "Bob", 0, "Invited Bob.", "gm server 4 added, 1 invited"},
      {dw::kLoginInvite, "bob", 2, "bob is already invited.", "gm server 4 refused: already invited, 1 invited"},
      {dw::kLoginInvite, "alba", 0, "Invited alba.", "gm server 4 added, 2 invited"},
      {dw::kLoginInvite, "", 2, std::string(dw::login_line::kBadName), "gm server 4 refused: bad name, 2 invited"},
      {dw::kLoginInvite, "two words", 2, std::string(dw::login_line::kBadName),
       "gm server 4 refused: bad name, 2 invited"},
      {dw::kLoginUninvite, "zed", 2, "Nobody named zed is invited.", "gm server 5 refused: not invited, 2 invited"},
      {dw::kLoginUninvite, "BOB", 0, "Removed the invitation of BOB.", "gm server 5 removed, 1 invited"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.record);
    const LoginState state = ask(login_request(step.operation, 0, step.name));
    EXPECT_EQ(state.status, step.status);
    EXPECT_EQ(state.line, step.line);
    EXPECT_EQ(last_line(), step.record) << "typed names stay out of the record";
  }
  // Alba is not in the world (the one asking is): listed offline.
  const LoginState state = ask(login_request(dw::kLoginStatus));
  // A fatal check, because the next line indexes the list.
  ASSERT_EQ(state.invited.size(), 1u);
  EXPECT_EQ(state.invited[0], (std::pair<std::string, bool>{"alba", false}));
  // Invited in capitals to show that the online lookup ignores case as well, while the list keeps
  // the spelling the invitation was made with.
  control().invite("CORA");
  const LoginState with_cora = ask(login_request(dw::kLoginStatus));
  ASSERT_EQ(with_cora.invited.size(), 2u);
  EXPECT_EQ(with_cora.invited[1], (std::pair<std::string, bool>{"CORA", true})) << "the one asking is online";
}

TEST_F(DevServerTab, TheInvitationListIsBoundedAndNamesAreCutToTheirField) {
  // Fills the list to its limit with distinct names, since a repeated one would be refused as
  // already invited. The fatal check stops at the first name that fails.
  for (std::size_t n = 0; n < dw::LoginControl::kMaxInvitations; ++n) {
    ASSERT_EQ(ask(login_request(dw::kLoginInvite, 0, "guest" + std::to_string(n))).status, 0) << n;
  }
  const LoginState full = ask(login_request(dw::kLoginInvite, 0, "onemore"));
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.line, dw::login_line::kListFull);
  // A refused invitation still gets the whole list back, so the tab can go on showing it.
  EXPECT_EQ(full.invited.size(), dw::LoginControl::kMaxInvitations);

  // A name field with no zero byte is taken up to the field's 21 bytes, which
  // no invitation may hold.
  control().uninvite("guest0");
  // One place has just been freed. On a full list the refusal below could be blamed on the limit
  // rather than on the name.
  Bytes unterminated = login_request(dw::kLoginInvite);
  std::fill(unterminated.begin() + 14, unterminated.begin() + 35, 'n');
  EXPECT_EQ(ask(unterminated).line, dw::login_line::kBadName);
  // Twenty characters are the longest name that leaves room for the closing zero byte in a 21-byte
  // field. It takes the freed place and so comes last in the list.
  const LoginState longest = ask(login_request(dw::kLoginInvite, 0, std::string(20, 'm')));
  EXPECT_EQ(longest.status, 0);
  EXPECT_EQ(longest.invited.back().first, std::string(20, 'm'));
}

TEST_F(DevServerTab, TheCloseTextsAreCutToTheFieldsTheyTravelIn) {
  Bytes request = login_request(dw::kLoginClose, 60);
  // Both fields filled to their end without a zero byte.
  std::fill(request.begin() + 35, request.begin() + 59, 'r');
  // From 59 to 303 is the whole 244-byte text field, so no zero byte is left in it to end the
  // text.
  std::fill(request.begin() + 59, request.begin() + 303, 't');
  const LoginState state = ask(request);
  // One byte of each field is kept for the closing zero, so 24 bytes hold 23 characters and 244
  // hold 243. The notice sent to players has fields of the same widths and must cut at the same
  // places.
  EXPECT_EQ(state.reason, std::string(23, 'r'));
  EXPECT_EQ(state.text, std::string(243, 't'));
  ASSERT_EQ(state.state, 1);
  // Alba's first tick during a countdown announces it at once, so the same millisecond is enough
  // to see the notice.
  const std::vector<CloseNotice> told = closes_in(world.service.tick(alba, 1000).messages);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].reason, std::string(23, 'r'));
  EXPECT_EQ(told[0].detail, std::string(243, 't'));
}

TEST_F(DevServerTab, AnyoneButTheGameMasterGetsStatusOneAndChangesNothing) {
  // An invitation is made beforehand so that there is a name to hide. A reply that listed it would
  // be 390 + 24 = 414 bytes long.
  control().invite("Bob");
  cora.game_master = false;
  // One operation that reads, one that would start a countdown and one that would change the list;
  // each is sent with a valid length and name, so the missing rank is the one ground for refusal.
  for (const std::uint8_t operation : {dw::kLoginStatus, dw::kLoginClose, dw::kLoginInvite}) {
    SCOPED_TRACE(int(operation));
    const dw::Reply reply = world.service.handle(cora, login_request(operation, 30, "Dan"), 1000);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& m = reply.messages[0];
    ASSERT_EQ(m.size(), 390u) << "no names for a player";
    EXPECT_EQ(m[6], 1);
    EXPECT_TRUE(std::all_of(m.begin() + 7, m.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(last_line(), "gm server " + std::to_string(operation) + " refused: not a game master");
  }
  EXPECT_EQ(control().state(), dw::LoginState::open);
  // Still Bob alone: Dan, whom the refused requests named, was not added.
  EXPECT_EQ(control().invitations().size(), 1u);
}

TEST_F(DevServerTab, ARequestOfAnotherSizeIsRecordedAndUnanswered) {
  // 6 bytes hold the message id and type and nothing more, while 305 and 307 lie one byte to
  // either side of 306. A longer request is turned away just like a shorter one.
  for (const std::size_t size : {std::size_t{6}, std::size_t{305}, std::size_t{307}}) {
    Bytes request = login_request(dw::kLoginClose, 30);
    request.resize(size);
    const dw::Reply reply = world.service.handle(cora, request, 1000);
    EXPECT_TRUE(reply.messages.empty()) << size;
    EXPECT_FALSE(reply.close) << size;
    EXPECT_EQ(last_line(), "gm server refused: " + std::to_string(size) + " bytes");
  }
  EXPECT_EQ(control().state(), dw::LoginState::open);
}

// ---- The countdown every player is sent ----

TEST_F(DevServerTab, ACloseIsAnnouncedEveryTenSecondsThenClosedAndAPlayersLinkEnds) {
  // The countdown starts at 1000 and runs for 25 s, so the login closes at 26000.
  ask(login_request(dw::kLoginClose, 25, {}, "Update", "A new update is coming."), 1000);
  struct Turn {
    std::uint64_t at_ms;
    std::vector<std::int32_t> seconds;  // one action 1 per entry
    bool closed;
  };
  // Notices fall due every ten seconds from the start: at 1000 with 25 s left, at 11000 with 15
  // and at 21000 with 5. The turns at 10999 and 25999 come one millisecond before something is due
  // and must stay silent.
  const std::vector<Turn> turns = {{1000, {25}, false},  {1500, {}, false},  {10999, {}, false},
                                   {11000, {15}, false}, {20000, {}, false}, {21000, {5}, false},
                                   {25999, {}, false},   {26000, {}, true}};
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.at_ms);
    // Both players are ticked at the same times, and each must hear each notice once. Telling cora
    // first must not use up the notice meant for alba.
    for (dw::GameConnection* player : {&cora, &alba}) {
      const std::vector<CloseNotice> told = closes_in(world.service.tick(*player, turn.at_ms).messages);
      // Fatal, because the entries below are read by index.
      ASSERT_EQ(told.size(), turn.seconds.size() + (turn.closed ? 1 : 0)) << player->character;
      for (std::size_t n = 0; n < turn.seconds.size(); ++n) {
        EXPECT_EQ(told[n].action, 1);
        EXPECT_EQ(told[n].seconds, turn.seconds[n]);
        // The total stays at the length first asked for while the seconds left go down.
        EXPECT_EQ(told[n].total, 25);
        EXPECT_EQ(told[n].reason, "Update");
        EXPECT_EQ(told[n].detail, "A new update is coming.");
      }
      if (turn.closed) {
        EXPECT_EQ(told.back().action, 3);
        EXPECT_EQ(told.back().gm, "Cora");
        EXPECT_EQ(told.back().reason, "Update");
        EXPECT_EQ(told.back().detail, "A new update is coming.");
      }
    }
  }
  EXPECT_EQ(control().state(), dw::LoginState::closed);

  // A moment later the server ends alba's link; cora, a game master, stays.
  EXPECT_FALSE(world.service.tick(alba, 26000 + dw::kEndLinkDelayMs - 1).close);
  // The link ends exactly when the delay has passed since the close at 26000; the tick one
  // millisecond earlier leaves it open. The notice went out with the close, so this reply ends the
  // link without a message.
  const dw::Reply ended = world.service.tick(alba, 26000 + dw::kEndLinkDelayMs);
  EXPECT_TRUE(ended.close);
  EXPECT_TRUE(ended.messages.empty());
  EXPECT_TRUE(alba.closing);
  EXPECT_EQ(last_line(), "gm link ended");
  EXPECT_FALSE(world.service.tick(cora, 30000).close);
  EXPECT_FALSE(cora.closing);
  EXPECT_TRUE(world.service.tick(cora, 40000).messages.empty()) << "nothing more is announced";
}

TEST_F(DevServerTab, AnInvitedPlayerHearsTheCloseAndStays) {
  control().invite("Alba");
  ask(login_request(dw::kLoginClose, 5), 1000);
  // Alba has to be ticked while the countdown runs. A connection whose first tick comes after the
  // close is told nothing of it, as the late arrival in the next test shows, and the single notice
  // expected at 6000 would be missing.
  world.service.tick(alba, 1000);
  ASSERT_EQ(closes_in(world.service.tick(alba, 6000).messages).size(), 1u);
  EXPECT_FALSE(world.service.tick(alba, 6000 + dw::kEndLinkDelayMs).close);
  EXPECT_FALSE(alba.closing);
}

TEST_F(DevServerTab, ACancelTellsEveryPlayerAndAPlayerArrivingLateHearsTheCountdownUnderWay) {
  ask(login_request(dw::kLoginClose, 60), 1000);
  world.service.tick(cora, 1000);
  world.service.tick(alba, 1000);
  // Bram comes into the map 12 s on: told at once, with what is left.
  dw::GameConnection bram = alba_in_map(40, 41);
  // The fixture hands out Alba's connection, so a third person needs names of his own.
  bram.account = "bram";
  bram.character = "Bram";
  const std::vector<CloseNotice> late = closes_in(world.service.tick(bram, 13000).messages);
  ASSERT_EQ(late.size(), 1u);
  EXPECT_EQ(late[0].action, 1);
  // The countdown ends at 61000, which leaves 48 s at 13000. The notice does not wait for the
  // ten-second mark at 21000.
  EXPECT_EQ(late[0].seconds, 48);
  EXPECT_EQ(late[0].total, 60);

  ask(login_request(dw::kLoginCancel), 14000);
  for (dw::GameConnection* player : {&cora, &alba, &bram}) {
    const std::vector<CloseNotice> told = closes_in(world.service.tick(*player, 14000).messages);
    ASSERT_EQ(told.size(), 1u) << player->character;
    EXPECT_EQ(told[0].action, 2) << player->character;
    // At 30000 the ten-second mark at 21000 has passed, so a countdown still running would have
    // been announced again.
    EXPECT_TRUE(closes_in(world.service.tick(*player, 30000).messages).empty()) << player->character;
  }
  // A player arriving after a cancel or while the login is closed hears nothing of it.
  dw::GameConnection dora = alba_in_map(42, 43);
  EXPECT_TRUE(closes_in(world.service.tick(dora, 30000).messages).empty());
  ask(login_request(dw::kLoginClose, 1), 31000);
  // The 1 s countdown ends at 32000. Nobody is ticked in between, so this status request sees the
  // login to its closed state before the next connection is first ticked.
  ask(login_request(dw::kLoginStatus), 32000);
  dw::GameConnection late_after_close = alba_in_map(44, 45);
  late_after_close.game_master = true;
  EXPECT_TRUE(closes_in(world.service.tick(late_after_close, 33000).messages).empty());
}

// ---- Entry while the login is closed ----

TEST_F(DevServerTab, WhileClosedAlbaIsRefusedWithTheCloseTextsAndCoraAndInviteesEnter) {
  ask(login_request(dw::kLoginClose, 10, {}, "Restart", "Back in a minute."), 1000);
  // Still closing: everyone enters.
  const dw::Reply early = login.handle(
      bytes_of(demo_enter_request("Alba", "alba", "alba-dev")), 5000);
  ASSERT_EQ(early.messages.size(), 1u);
  EXPECT_EQ(type_of(early.messages[0]), 0x0F22);

  // Tries to enter at 12000, one second after the countdown ended at 11000. The login service ends
  // the link after its answer whether it accepts or refuses, so both outcomes go through the same
  // checks.
  const auto enter = [&](std::string_view character, std::string_view account, std::string_view password) {
    const dw::Reply reply = login.handle(bytes_of(demo_enter_request(character, account, password)), 12000);
    EXPECT_TRUE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Bytes{} : reply.messages[0];
  };
  const Bytes refused = enter("Alba", "alba", "alba-dev");
  // A seven-byte head, the 24-byte reason at 7 and the 244-byte text at 31 make 7 + 24 + 244 =
  // 275.
  ASSERT_EQ(refused.size(), 275u);
  EXPECT_EQ(type_of(refused), 0x0F21);
  EXPECT_EQ(refused[6], 8);
  EXPECT_EQ(field(refused, 7, 24), "Restart");
  EXPECT_EQ(field(refused, 31, 244), "Back in a minute.");
  EXPECT_EQ(last_line(), "login-refused alba server-closed");

  // The selection screen shows the server-closed card for it.
  struct Host : qm::client::frontend::ISelectionReplyHost {
    // The mode changes are the one call this host keeps; the others are empty because the
    // interface demands them.
    void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
    void open_game_screen() override {}
    void set_entry_code(std::string_view) override {}
    void log_line(std::string_view) override {}
    std::vector<int> modes;
  } host;
  FrontEndState state;
  qm::client::frontend::CharacterSlots slots;
  int selected = 0;
  // The refusal goes unchanged from the login service into the client's own reader, so the two
  // sides must agree on its type, code and layout for this to pass.
  ASSERT_TRUE(qm::client::frontend::handle_selection_reply(state, slots, host, type_of(refused), refused.data(),
                                                           refused.size(), selected));
  EXPECT_EQ(std::string(state.result_code()), "3S");
  EXPECT_EQ(host.modes, std::vector<int>{14});

  EXPECT_EQ(type_of(enter("Cora", "cora", "cora-dev")), 0x0F22) << "the game master enters";
  // Refused first, so that the entry after the invitation can be put down to the invitation.
  EXPECT_EQ(type_of(enter("Bram", "bram", "bram-dev")), 0x0F21);
  control().invite("Bram");
  EXPECT_EQ(type_of(enter("Bram", "bram", "bram-dev")), 0x0F22) << "invited by character name";
  control().invite("alba");
  EXPECT_EQ(type_of(enter("Alba", "alba", "alba-dev")), 0x0F22) << "invited by account name";

  // Opened again: everyone enters.
  control().uninvite("alba");
  // Alba's invitation was taken back just before, so her entry below depends on the login being
  // open again.
  ask(login_request(dw::kLoginOpen), 13000);
  EXPECT_EQ(type_of(enter("Alba", "alba", "alba-dev")), 0x0F22);
}

TEST_F(DevServerTab, ATicketTakenWhileClosingDoesNotOutlastTheClose) {
  // The close comes at 11000. Both tickets are taken at 5000, while entry is still allowed, and
  // both are used at 12000.
  ask(login_request(dw::kLoginClose, 10), 1000);
  const auto ticket_of = [&](std::string_view character, std::string_view account, std::string_view password) {
    const dw::Reply reply = login.handle(bytes_of(demo_enter_request(character, account, password)), 5000);
    EXPECT_EQ(reply.messages.size(), 1u);
    // The accepting reply carries the ticket in 20 bytes from byte 24. Without a reply an empty
    // ticket is returned.
    return reply.messages.empty() ? std::string() : field(reply.messages[0], 24, 20);
  };
  const std::string alba_ticket = ticket_of("Alba", "alba", "alba-dev");
  const std::string cora_ticket = ticket_of("Cora", "cora", "cora-dev");
  // With an empty ticket the refusal below would prove nothing about the close.
  ASSERT_FALSE(alba_ticket.empty());

  dw::GameConnection alba_entering;
  const dw::Reply refused = world.service.handle(alba_entering, entry_message("Alba", "alba", alba_ticket), 12000);
  EXPECT_TRUE(refused.close);
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(net::get_u16(refused.messages[0].data() + 4), net::kInitDataRefused);
  // The recorded ground shows that the close turned alba away and not a bad or expired ticket.
  EXPECT_EQ(last_line(), "entry-refused server-closed alba");

  dw::GameConnection cora_entering;
  // Cora's ticket was issued and used at the same times as alba's, so its age cannot be what sets
  // the two apart.
  const dw::Reply entered = world.service.handle(cora_entering, entry_message("Cora", "cora", cora_ticket), 12000);
  EXPECT_FALSE(entered.close);
  EXPECT_EQ(cora_entering.phase, dw::GameConnection::Phase::entered) << "the game master enters";
}

TEST_F(DevServerTab, AClosedLoginWithoutTextsStillNamesItself) {
  // Both texts are sent empty. The countdown ends at 2000, so the entry at 3000 meets a closed
  // login.
  ask(login_request(dw::kLoginClose, 1, {}, "", ""), 1000);
  const dw::Reply reply = login.handle(bytes_of(demo_enter_request("Alba", "alba", "alba-dev")), 3000);
  ASSERT_EQ(reply.messages.size(), 1u);
  // The refusal falls back to the built-in texts, so the client does not receive an empty card.
  EXPECT_EQ(field(reply.messages[0], 7, 24), dw::kClosedReason);
  EXPECT_EQ(field(reply.messages[0], 31, 244), dw::kClosedDetail);
}

}  // namespace
