// The login side of the development server, driven by the client's own
// request builders, its replies read back by the client's own handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/net/net_session.h"
#include "client/net/net_session_host.h"
#include "client/net/net_session_state.h"
#include "client/ui/frontend/login_reply.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/selection_reply.h"
#include "tests/client/ui/frontend/fake_reply_host.h"
#include "tests/support/net_scripted_server.h"
#include "tools/dev_world/login_service.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace fe = qm::client::frontend;
namespace net = qm::shared::net;
using dw::Bytes;

// Passed to account_line for both prepared accounts; the expected names and tiles below belong to
// the accounts made with it.
constexpr std::uint32_t kSeed = 3;
constexpr std::uint8_t kLight = 2;
// Milliseconds: a ban given for 3600 seconds from here is over at kNow + 3600 * 1000. The service
// takes the time as an argument, so a test can move to any moment without waiting.
constexpr std::uint64_t kNow = 500'000;

// The client's builders return arrays of a fixed size. Copying one into Bytes gives requests of
// every kind one type, which the tests can then cut, overfill or enlarge.
template <std::size_t N>
Bytes bytes_of(const std::array<std::uint8_t, N>& request) {
  return Bytes(request.begin(), request.end());
}

// The built message holds the account at byte 6 and the password at 17, each 11 bytes wide, and
// the world name at 28, 30 bytes wide. The malformed cases further down overwrite exactly these
// ranges.
Bytes login(std::string_view account, std::string_view password) {
  return bytes_of(fe::build_login_request(account, password, "WS1"));
}

Bytes create(std::string_view account, std::string_view password, std::string_view email) {
  return bytes_of(fe::build_create_account_request(account, password, email));
}

// Arguments run character, account, password, so the character that is asked for can differ from
// the account that pays for it with a password. Map, level and world stay fixed because the
// refusals tested here turn on the other three.
Bytes enter(std::string_view character, std::string_view account, std::string_view password,
            std::uint16_t type = fe::kEnterTypeNormal) {
  fe::EnterFields fields;
  fields.character_name = character;
  fields.map_name = dw::kDemoMapKey;
  fields.account = account;
  fields.password = password;
  fields.level = 1;
  fields.world = "WS1";
  return bytes_of(fe::build_enter_request(type, fields));
}

// A reply of only the id the login server stamps on replies and a type.
Bytes bare_reply(std::uint16_t type) {
  // Low byte first: bare_reply(0x0F16) is 00 42 C9 0F 16 0F. The tests compare whole replies with
  // this, so a refusal with even one extra byte fails.
  return {0x00, 0x42, 0xC9, 0x0F, std::uint8_t(type), std::uint8_t(type >> 8)};
}

// The type follows the four-byte id. A reply under six bytes yields 0 instead of a read past its
// end, so a missing reply shows up as a failed comparison and not as a crash.
std::uint16_t type_of(const Bytes& reply) {
  return reply.size() >= 6 ? net::get_u16(reply.data() + 4) : 0;
}

// What the client's generic reply handler makes of a reply.
struct LoginOutcome {
  // Starts false and is set from the handler's return value, so it tells a reply the client took
  // from one it left alone.
  bool handled = false;
  std::string code;
  fe::CharacterSlots slots;
  FrontEndState state;
  qm::test::FakeReplyHost host;
};

// Fills an outcome the caller owns rather than returning one, so that a test can prepare it first;
// the ban test sets the host's clock this way before the reply is read.
void read_as_login_reply(const Bytes& reply, LoginOutcome& out) {
  out.handled = fe::handle_login_reply(out.state, out.slots, out.host, type_of(reply), reply.data(),
                                       reply.size());
  out.code = std::string(out.state.result_code());
}

// Notes what the selection handler asks of the game, so a test can tell an accepted entry (one
// game screen and an entry code) from a refused one (no game screen).
class SelectionHost : public fe::ISelectionReplyHost {
 public:
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  void open_game_screen() override { ++game_screens; }
  void set_entry_code(std::string_view code) override { entry_code = std::string(code); }
  void log_line(std::string_view) override {}
  std::vector<int> modes;
  int game_screens = 0;
  std::string entry_code;
};

// What the character selection screen makes of a reply to its enter request.
struct SelectionOutcome {
  bool handled = false;
  std::string code;
  SelectionHost host;
};

// State, slots and selection are new for each call, so a result code found afterwards was set by
// this reply and is not left over from an earlier one.
SelectionOutcome read_as_selection_reply(const Bytes& reply) {
  SelectionOutcome out;
  FrontEndState state;
  fe::CharacterSlots slots;
  int selected = 0;
  out.handled = fe::handle_selection_reply(state, slots, out.host, type_of(reply), reply.data(),
                                           reply.size(), selected);
  out.code = std::string(state.result_code());
  return out;
}

// The service works on the fixture's own books and record: accounts added after its construction
// can log in, and the tests read its effects straight from accounts, tickets and record.
class DevLoginService : public ::testing::Test {
 protected:
  DevLoginService() {
    // Gives account "alba" the password "alba-dev" and "bram" the password "bram-dev". Their
    // characters are Alba and Bram, with a capital, and the entry tests depend on that difference.
    for (const char* name : {"alba", "bram"}) {
      accounts.add_line(dw::account_line(name, std::string(name) + "-dev", kSeed));
    }
  }

  dw::Reply handle(const Bytes& request, std::uint64_t now = kNow) {
    return service.handle(request, now);
  }
  // The one reply of a request, which must close the link.
  Bytes only_reply(const Bytes& request, std::uint64_t now = kNow) {
    // The checks here are EXPECTs, since an ASSERT can't be used in a function that returns a
    // value. The test therefore runs on after a failure, and the empty case below keeps front()
    // off an empty vector.
    const dw::Reply reply = handle(request, now);
    EXPECT_TRUE(reply.close);
    EXPECT_EQ(reply.messages.size(), 1u);
    return reply.messages.empty() ? Bytes{} : reply.messages.front();
  }
  // Needs at least one recorded line, because back() on an empty vector is undefined. Call it
  // after a request has been handled.
  const std::string& last_line() const { return record.lines().back(); }

  // Declared before the service, as are the tickets and the record, because members are built in
  // order of declaration and the service is constructed from all three. The tile 30, 33 comes back
  // in the character list.
  dw::AccountBook accounts{dw::StartTile{30, 33}};
  dw::TicketBook tickets;
  dw::StageRecord record;
  dw::LoginService service{accounts, tickets, record, kLight};
};

TEST_F(DevLoginService, ARightLoginGetsTheConfigurationThenTheOneCharacter) {
  const dw::Reply reply = handle(login("alba", "alba-dev"));
  EXPECT_TRUE(reply.close);
  ASSERT_EQ(reply.messages.size(), 2u);

  // The configuration: the client reads its values up to byte 19 and the
  // light level from byte 20.
  const Bytes& config = reply.messages[0];
  // Byte 20 is the last one read, so 21 bytes is the smallest message that still carries the light
  // level.
  ASSERT_EQ(config.size(), 21u);
  EXPECT_EQ(net::get_u32(config.data()), net::kMsgServerConfig);
  EXPECT_EQ(net::get_u16(config.data() + 4), 0);
  EXPECT_EQ(net::get_u16(config.data() + 6), 200) << "the stat ceiling";
  EXPECT_EQ(net::get_u16(config.data() + 12), 200) << "the warehouse's usable slots";
  EXPECT_EQ(net::get_u16(config.data() + 14), 10) << "the value every attribute starts at";
  EXPECT_EQ(net::get_u16(config.data() + 16), 5) << "a class preset's main points";
  EXPECT_EQ(net::get_u16(config.data() + 18), 12) << "a class preset's total: the demo character's points";
  EXPECT_EQ(config[20], kLight);

  const Bytes& list = reply.messages[1];
  // Six bytes of id and type, a four-byte count and one character of 207 bytes make 217. The
  // offsets below count from the start of that character, at byte 10.
  ASSERT_EQ(list.size(), 10u + 207u);
  EXPECT_EQ(type_of(list), 0x0F14);
  EXPECT_EQ(net::get_u32(list.data() + 6), 1u);
  const std::uint8_t* wire = list.data() + 10;
  EXPECT_EQ(net::read_text_field(wire, 11), "Alba");
  EXPECT_EQ(net::read_text_field(wire + 89, 11), dw::kDemoMapKey);
  EXPECT_EQ(net::get_u16(wire + 79), 1);   // gender
  EXPECT_EQ(net::get_u16(wire + 83), 5);   // level
  // The last eight bytes of the character are its tile, x at 199 and y at 203, taken from the
  // StartTile of the account book.
  EXPECT_EQ(net::get_u32(wire + 199), 30u);
  EXPECT_EQ(net::get_u32(wire + 203), 33u);

  LoginOutcome client;
  // The same bytes go through the client's handler, so the offsets checked by hand above and the
  // ones the client reads must agree.
  read_as_login_reply(list, client);
  EXPECT_TRUE(client.handled);
  EXPECT_EQ(client.host.selection_opened, 1);
  EXPECT_EQ(client.state.character_count, 1);
  ASSERT_NE(client.slots[0], nullptr);
  EXPECT_EQ(client.slots[0]->name, "Alba");
  EXPECT_EQ(client.slots[0]->map_name, dw::kDemoMapKey);
  EXPECT_EQ(client.slots[0]->gender, 1);
  EXPECT_EQ(client.slots[0]->appearance, 1);
  EXPECT_EQ(client.slots[0]->selected_pet, -1);
  EXPECT_FALSE(client.slots[0]->online);
  EXPECT_EQ(client.slots[0]->tile_x, 30u);
  EXPECT_EQ(client.slots[0]->tile_y, 33u);
  EXPECT_EQ(client.slots[1], nullptr);

  // One login writes two lines, in the order of the two messages. Comparing the whole vector also
  // rules out extra lines.
  EXPECT_EQ(record.lines(), (std::vector<std::string>{"login alba", "character-list alba"}));
}

// Follows one account through a timed ban, its end, a permanent ban and its lifting. The steps
// share one ban book, so their order matters.
TEST_F(DevLoginService, ABannedAccountsLoginGetsTheBlockNoticeUntilTheBanEndsOrIsLifted) {
  dw::BanBook bans;
  // A second service over the same accounts, tickets and record, this one with a ban book.
  // last_line() and tickets.outstanding() therefore report on it as well.
  dw::LoginService guarded{accounts, tickets, record, kLight, nullptr, &bans};
  auto login_reply_at = [&](std::uint64_t now) {
    const dw::Reply reply = guarded.handle(login("alba", "alba-dev"), now);
    EXPECT_TRUE(reply.close);
    return reply.messages;
  };
  // The duration is in seconds while the time is in milliseconds. The ban names "Alba" and the
  // login uses "alba", so the refusal below also shows that bans disregard case.
  ASSERT_TRUE(bans.ban({"Alba", "Alba", 0, "Cora", "Scam", "The items were returned."}, 3600, kNow));

  std::vector<Bytes> replies = login_reply_at(kNow + 1000);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(type_of(replies[0]), 0x0A09);
  EXPECT_EQ(replies[0].size(), fe::kBlockNoticeLong);
  LoginOutcome client;
  // The client turns the seconds left into an end time on its own clock. One second into a ban of
  // 3600 leaves 3599, so with the clock at 1000 the end must be 4599.
  client.host.epoch_s = 1000;
  read_as_login_reply(replies[0], client);
  EXPECT_TRUE(client.handled);
  EXPECT_EQ(client.code, "5P") << "the suspension card";
  EXPECT_EQ(client.state.suspension_reason, "Scam");
  EXPECT_EQ(client.state.ban_gm(), "Cora");
  EXPECT_EQ(client.state.ban_text, "The items were returned.");
  EXPECT_FALSE(client.state.ban_permanent);
  EXPECT_EQ(client.state.ban_ends_at, 1000 + 3599) << "the seconds left";
  EXPECT_EQ(last_line(), "login-refused alba banned");
  // The entry is refused alike, the ticket kept back.
  const dw::Reply entry = guarded.handle(enter("Alba", "alba", "alba-dev"), kNow + 1000);
  ASSERT_EQ(entry.messages.size(), 1u);
  EXPECT_EQ(type_of(entry.messages[0]), 0x0A09);
  // The password was right, so without the ban this entry would have issued a ticket.
  EXPECT_EQ(tickets.outstanding(), 0u);
  EXPECT_EQ(guarded.handle(login("bram", "bram-dev"), kNow + 1000).messages.size(), 2u) << "bram is not banned";

  // Exactly 3600 seconds after the start: the end itself no longer counts as banned.
  replies = login_reply_at(kNow + 3600 * 1000);
  ASSERT_EQ(replies.size(), 2u) << "the ban is over";
  EXPECT_EQ(type_of(replies[1]), 0x0F14);

  // A duration of 0 makes the ban permanent.
  ASSERT_TRUE(bans.ban({"alba", "Alba", 0, "Cora", "Bot", ""}, 0, kNow));
  // 400 days are 34,560,000,000 ms, too many for 32 bits; the ull suffix makes the whole product
  // 64 bits wide.
  replies = login_reply_at(kNow + 400ull * 86400 * 1000);
  ASSERT_EQ(replies.size(), 1u) << "a permanent ban does not end";
  LoginOutcome permanent;
  read_as_login_reply(replies[0], permanent);
  EXPECT_TRUE(permanent.state.ban_permanent);

  // Spelled in a third way, again without regard to case. The login after it falls inside the
  // permanent ban's time, so it succeeds because of the lifting and not because the ban ran out.
  EXPECT_TRUE(bans.lift("ALBA", kNow));
  replies = login_reply_at(kNow + 2000);
  ASSERT_EQ(replies.size(), 2u) << "lifted";
  EXPECT_EQ(type_of(replies[1]), 0x0F14);
}

TEST_F(DevLoginService, RefusedLoginsGetTheReplyTheClientShowsForTheirCause) {
  struct Case {
    const char* account;
    const char* password;
    std::uint16_t type;
    const char* client_code;  // "11": password is not correct, "12": no such account
    const char* line;
  };
  // One password too short by a character and one too long show that the whole text is compared,
  // not a common prefix. The last row shows that a login distinguishes case: "Alba" is no account
  // although "alba" is.
  const Case cases[] = {
      {"alba", "bram-dev", 0x0F16, "11", "login-refused alba wrong-password"},
      {"alba", "alba-de", 0x0F16, "11", "login-refused alba wrong-password"},
      {"alba", "alba-devx", 0x0F16, "11", "login-refused alba wrong-password"},
      {"dora", "dora-dev", 0x0F17, "12", "login-refused dora no-account"},
      {"Alba", "alba-dev", 0x0F17, "12", "login-refused Alba no-account"},
  };
  for (const Case& c : cases) {
    const Bytes reply = only_reply(login(c.account, c.password));
    EXPECT_EQ(reply, bare_reply(c.type)) << c.account;
    LoginOutcome client;
    read_as_login_reply(reply, client);
    EXPECT_TRUE(client.handled);
    EXPECT_EQ(client.code, c.client_code) << c.account << " / " << c.password;
    EXPECT_EQ(last_line(), c.line);
  }
}

// Each attempt must give the right reply and record line, and a refused one must leave the account
// book as it was.
TEST_F(DevLoginService, CreatesAccountsInMemoryAndRefusesTakenOrInvalidOnes) {
  struct Case {
    const char* account;
    const char* password;
    const char* email;
    std::uint16_t type;  // 0x0F18 created, 0x0F19 not created, 0x0F1A name taken
    const char* line;
  };
  const Case cases[] = {
      {"dora", "pass1", "dora@example.org", 0x0F18, "create-account dora"},
      {"dora", "pass2", "dora@example.org", 0x0F1A, "login-refused dora account-exists"},
      {"ALBA", "pass1", "alba@example.org", 0x0F1A, "login-refused ALBA account-exists"},
      {"ed!", "pass1", "ed@example.org", 0x0F19, "login-refused ed! invalid-new-account"},
      {"ed", "pa ss", "ed@example.org", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "pass!", "ed@example.org", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "", "ed@example.org", 0x0F19, "login-refused ed invalid-new-account"},
      {"", "pass1", "ed@example.org", 0x0F19, "login-refused  invalid-new-account"},
      {"ed", "pass1", "e@x.io", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "pass1", "edexample.org", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "pass1", "ed@exampleorg", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "pass1", "ed+x@example.org", 0x0F19, "login-refused ed invalid-new-account"},
      {"ed", "pass1", ".x@y.io", 0x0F18, "create-account ed"},
  };
  for (const Case& c : cases) {
    const Bytes reply = only_reply(create(c.account, c.password, c.email));
    EXPECT_EQ(reply, bare_reply(c.type)) << c.account << " " << c.email;
    EXPECT_EQ(last_line(), c.line);
  }
  // The two prepared accounts plus dora and ed; no refused row added one.
  EXPECT_EQ(accounts.size(), 4u);

  // The new account logs in and owns its character.
  const dw::Reply reply = handle(login("dora", "pass1"));
  ASSERT_EQ(reply.messages.size(), 2u);
  LoginOutcome client;
  read_as_login_reply(reply.messages[1], client);
  ASSERT_NE(client.slots[0], nullptr);
  EXPECT_EQ(client.slots[0]->name, "Dora");
  // The refused second creation used pass2. Had it overwritten the account, this login would
  // succeed.
  EXPECT_EQ(type_of(only_reply(login("dora", "pass2"))), 0x0F16);
}

TEST_F(DevLoginService, AnAcceptedEntryCarriesAOneTimeTicketAsTheEntryCode) {
  // Both enter types must lead to the same reply. The second round also shows that an owner whose
  // ticket is spent can get a new one.
  for (std::uint16_t type : {fe::kEnterTypeNormal, fe::kEnterTypeForced}) {
    const Bytes reply = only_reply(enter("Alba", "alba", "alba-dev", type));
    ASSERT_EQ(reply.size(), 44u);
    EXPECT_EQ(type_of(reply), 0x0F22);
    // Bytes 6 to 23 are zero, which leaves the 20 bytes from 24 on of the 44.
    EXPECT_TRUE(std::all_of(reply.begin() + 6, reply.begin() + 24, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(last_line(), "ticket alba Alba");

    const SelectionOutcome client = read_as_selection_reply(reply);
    EXPECT_TRUE(client.handled);
    EXPECT_EQ(client.host.game_screens, 1);
    EXPECT_TRUE(client.host.modes.empty());
    ASSERT_EQ(client.host.entry_code.size(), dw::TicketBook::kTicketLength);

    // The client hands the code on in its game entry; that is what the game
    // side redeems, once.
    std::uint8_t entry[net::kGameEntrySize];
    net::GameEntryFields fields;
    fields.entry_ticket = client.host.entry_code;
    net::make_game_entry(entry, fields);
    // Read back from the built entry message rather than from the reply, so a code that is
    // shortened or moved on its way through the client would fail to redeem.
    const std::string sent = net::read_text_field(entry + 40, 20);
    EXPECT_EQ(tickets.redeem(sent, "alba", "Alba", kNow + 100), dw::TicketCheck::ok);
    // The second try is still in time and by the right owner, so the result can come from the
    // earlier use alone.
    EXPECT_EQ(tickets.redeem(sent, "alba", "Alba", kNow + 200), dw::TicketCheck::used);
  }
}

// Two tickets are outstanding together, so a mix-up of owners would show.
TEST_F(DevLoginService, EntryTicketsServeOnlyTheirOwnerInTime) {
  const std::string alba = read_as_selection_reply(only_reply(enter("Alba", "alba", "alba-dev")))
                               .host.entry_code;
  const std::string bram = read_as_selection_reply(only_reply(enter("Bram", "bram", "bram-dev")))
                               .host.entry_code;
  ASSERT_NE(alba, bram);
  EXPECT_EQ(tickets.redeem(bram, "alba", "Alba", kNow + 1), dw::TicketCheck::wrong_owner);
  // One character too many makes the code unknown; a matching beginning is not enough.
  EXPECT_EQ(tickets.redeem(alba + "x", "alba", "Alba", kNow + 1), dw::TicketCheck::unknown);
  // Exactly one lifetime after issue is already too late. The two failed tries above did not spend
  // alba's ticket, or this would report used instead of expired.
  EXPECT_EQ(tickets.redeem(alba, "alba", "Alba", kNow + dw::TicketBook::kLifetimeMs),
            dw::TicketCheck::expired);
}

TEST_F(DevLoginService, RefusedEntriesGetTheSelectionScreensCodesAndNoTicket) {
  struct Case {
    const char* character;
    const char* account;
    const char* password;
    std::uint16_t type;
    bool selection_takes_it;
    const char* client_code;
    const char* line;
  };
  // Passwords are right in the middle rows, so the character decides: another account's, the
  // account's own in the wrong case, and one nobody has all get 0x0F1B. The selection screen
  // doesn't take 0x0F17, hence the empty code in the last row.
  const Case cases[] = {
      {"Alba", "alba", "wrong", 0x0F16, true, "11", "login-refused alba wrong-password"},
      {"Bram", "alba", "alba-dev", 0x0F1B, true, fe::kNotExistingCharacter,
       "login-refused alba not-own-character Bram"},
      {"alba", "alba", "alba-dev", 0x0F1B, true, fe::kNotExistingCharacter,
       "login-refused alba not-own-character alba"},
      {"Zed", "alba", "alba-dev", 0x0F1B, true, fe::kNotExistingCharacter,
       "login-refused alba not-own-character Zed"},
      {"Dora", "dora", "dora-dev", 0x0F17, false, "", "login-refused dora no-account"},
  };
  for (const Case& c : cases) {
    const Bytes reply = only_reply(enter(c.character, c.account, c.password));
    EXPECT_EQ(reply, bare_reply(c.type)) << c.character;
    const SelectionOutcome client = read_as_selection_reply(reply);
    EXPECT_EQ(client.handled, c.selection_takes_it) << c.character;
    EXPECT_EQ(client.code, c.client_code) << c.character;
    EXPECT_EQ(client.host.game_screens, 0);
    EXPECT_EQ(last_line(), c.line);
  }
  // A reply the selection screen leaves goes to the generic handler.
  LoginOutcome generic;
  // The same missing account that left the selection screen without a code gives "12" here, as it
  // does for a plain login.
  read_as_login_reply(only_reply(enter("Dora", "dora", "dora-dev")), generic);
  EXPECT_EQ(generic.code, "12");
  EXPECT_EQ(tickets.outstanding(), 0u);
}

TEST_F(DevLoginService, MalformedRequestsAreRecordedAndClosedWithoutAReply) {
  const Bytes good_login = login("alba", "alba-dev");
  const Bytes good_create = create("dora", "pass1", "dora@example.org");
  const Bytes good_enter = enter("Alba", "alba", "alba-dev");
  // Takes the message by value, as fill does, so the good request stays intact for the cases after
  // it.
  auto cut = [](Bytes b, std::size_t size) {
    b.resize(size);
    return b;
  };
  // Overwrites a text field across its full width and so removes its terminating zero. For the
  // account that is 11 bytes from byte 6, up to where the password begins.
  auto fill = [](Bytes b, std::size_t at, std::size_t width) {
    std::fill_n(b.begin() + static_cast<std::ptrdiff_t>(at), width, std::uint8_t('a'));
    return b;
  };
  Bytes oversize = good_login;
  // One byte over the limit, padded with zeros behind a login that would otherwise be valid, so
  // that size is the one thing wrong with it.
  oversize.resize(dw::kMaxClientMessage + 1, 0);
  Bytes odd_enter_type = good_enter;
  // Keeps the enter message's id and changes just the type, which shows that the id alone doesn't
  // get a request accepted.
  net::put_u16(odd_enter_type.data() + 4, 0x0F1E);
  Bytes unknown = good_login;
  net::put_u32(unknown.data(), 0x12345678);
  Bytes create_character = good_login;
  net::put_u32(create_character.data(), fe::kMsgCreateCharacter);

  struct Case {
    const char* name;
    Bytes request;
  };
  const std::vector<Case> cases = {
      {"empty", {}},
      {"five bytes", cut(good_login, 5)},
      {"header only", cut(good_login, 6)},
      {"short login", cut(good_login, 63)},
      {"unterminated account", fill(good_login, 6, 11)},
      {"unterminated password", fill(good_login, 17, 11)},
      {"unterminated world", fill(good_login, 28, 30)},
      {"short creation", cut(good_create, 78)},
      {"unterminated e-mail", fill(good_create, 28, 51)},
      {"short enter", cut(good_enter, 89)},
      {"unterminated character", fill(good_enter, 6, 11)},
      {"unterminated enter password", fill(good_enter, 39, 11)},
      {"enter of another type", odd_enter_type},
      {"oversize", oversize},
      {"unknown id", unknown},
      {"character creation", create_character},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, as the record keeps growing; each bad message must add exactly
    // one line.
    const std::size_t lines_before = record.lines().size();
    dw::Reply reply;
    EXPECT_NO_THROW(reply = handle(c.request)) << c.name;
    EXPECT_TRUE(reply.messages.empty()) << c.name;
    EXPECT_TRUE(reply.close) << c.name;
    ASSERT_EQ(record.lines().size(), lines_before + 1) << c.name;
    // rfind with position 0 can match at the very start and nowhere else, so this tests for a
    // prefix. What follows it is left open and printed on failure.
    EXPECT_EQ(last_line().rfind("bad-message login ", 0), 0u) << c.name << ": " << last_line();
  }
  EXPECT_EQ(tickets.outstanding(), 0u);
  // Still the two prepared accounts: none of the broken creations got through.
  EXPECT_EQ(accounts.size(), 2u);
}

TEST_F(DevLoginService, TheRecordNeverHoldsAPasswordOrATicket) {
  // Includes a password that is wrong and one that belongs to a new account, since a refusal could
  // leak a password into its line as easily as a success. The tickets join the list below.
  std::vector<std::string> secrets = {"alba-dev", "bram-dev", "wrongpw1", "pass9"};
  handle(login("alba", "wrongpw1"));
  handle(login("alba", "alba-dev"));
  handle(create("dora", "pass9", "dora@example.org"));
  handle(create("dora", "pass9", "dora@example.org"));
  handle(login("dora", "pass9"));
  handle(enter("Alba", "alba", "wrongpw1"));
  handle(enter("Bram", "alba", "alba-dev"));
  for (const auto& [character, account, password] :
       {std::tuple{"Alba", "alba", "alba-dev"}, {"Bram", "bram", "bram-dev"}, {"Dora", "dora", "pass9"}}) {
    const Bytes reply = only_reply(enter(character, account, password));
    secrets.push_back(read_as_selection_reply(reply).host.entry_code);
    ASSERT_EQ(secrets.back().size(), dw::TicketBook::kTicketLength);
  }
  // A message with a valid password but no end to its world name, because the line for a bad
  // message could otherwise quote its contents.
  Bytes unterminated = login("alba", "alba-dev");
  std::fill_n(unterminated.begin() + 28, 30, std::uint8_t('a'));
  handle(unterminated);

  // Keeps the search below from passing on an empty record. The requests above give 13 lines: two
  // for each successful login and one for each other request.
  ASSERT_GE(record.lines().size(), 12u);
  for (const std::string& line : record.lines()) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
}

// The client's session host as far as a login needs it: the light level,
// and the reply given to the generic handler as the game object does.
class LoginSessionHost : public net::INetSessionHost {
 public:
  // Keeps a reference, so the state must be declared before the host and outlive it.
  explicit LoginSessionHost(::NetSessionState& state) : state_(state) {}
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  void apply_server_configuration(const std::uint8_t*, std::size_t) override { ++configurations; }
  void set_light_level(std::uint8_t level) override { light_levels.push_back(level); }
  // The callback carries no length, so it is taken from the state's last login message size. Each
  // reply gets an outcome of its own, which lets the test count the replies that arrived.
  bool on_front_end_response(std::uint16_t type, const std::uint8_t* bytes) override {
    LoginOutcome& out = outcomes.emplace_back();
    out.handled = fe::handle_login_reply(out.state, out.slots, out.host, type, bytes,
                                         state_.m_last_login_msg_size);
    out.code = std::string(out.state.result_code());
    return out.handled;
  }

  std::vector<std::uint8_t> modes;
  int configurations = 0;
  std::vector<std::uint8_t> light_levels;
  std::vector<LoginOutcome> outcomes;

 private:
  ::NetSessionState& state_;
};

// Runs the service behind a real local connection, so the client's own session code sends the
// request, reads the answer and drops the link.
TEST_F(DevLoginService, TheClientsLoginSocketTakesTheWholeAnswerBeforeTheClose) {
  // One request per connection. The server's end closes once the client has
  // dropped the link after the reply: closed first, the client's drain would
  // meet the end of the stream and report a lost connection before it acts
  // on the reply queued with it.
  qm::test::NetScriptedServer server;
  struct Case {
    Bytes request;
    std::vector<std::uint8_t> light_levels;
    const char* code;
    const char* character;  // empty: no list
  };
  // A right login brings the configuration first and so one light level; a refusal brings none.
  // The expected code is empty for the login that succeeds.
  const Case cases[] = {
      {login("alba", "alba-dev"), {kLight}, "", "Alba"},
      {login("alba", "nope"), {}, "11", ""},
      {login("dora", "dora-dev"), {}, "12", ""},
  };
  for (const Case& c : cases) {
    ::NetSessionState state;
    // State, host and session are new for each case, so modes and outcomes can be compared as
    // complete lists.
    LoginSessionHost host(state);
    net::NetSession session(state, host);
    // Stored before the connection is made; the session sends it from poll_login_socket, and the
    // test itself writes nothing to the socket.
    state.m_pending_login_message = c.request;
    state.m_login_socket = std::make_unique<net::ASIOSocket>(state.m_io_context->context(), 300);
    ASSERT_TRUE(state.m_login_socket->connect("127.0.0.1", server.port()));
    state.m_login_socket->set_max_message_size(net::kMaxMessageSize);
    // Ends when the session has released its login socket. The limit of 4000 turns makes a stalled
    // exchange fail at the assertion below instead of hanging.
    for (int i = 0; i < 4000 && state.m_login_socket != nullptr; ++i) {
      session.poll_login_socket();
      // Checked on every turn, but it acts only once the client has gone, which keeps the order of
      // closing described above.
      if (server.peer_closed()) server.close_peer();
      server.pump(1);
      for (const Bytes& request : server.received()) {
        const dw::Reply reply = handle(request);
        EXPECT_TRUE(reply.close);
        for (const Bytes& message : reply.messages) server.send_message(message);
      }
      // Without this the next turn would find the same request again and answer it twice.
      server.clear_received();
    }
    ASSERT_EQ(state.m_login_socket, nullptr);
    // Waiting for the reply, and no lost connection after it.
    EXPECT_EQ(host.modes, (std::vector<std::uint8_t>{12})) << c.code;
    EXPECT_EQ(host.light_levels, c.light_levels);
    // The configuration doesn't pass through the generic handler, so even the successful login,
    // with its two messages, gives one outcome.
    ASSERT_EQ(host.outcomes.size(), 1u);
    const LoginOutcome& outcome = host.outcomes[0];
    EXPECT_TRUE(outcome.handled);
    EXPECT_EQ(outcome.code, c.code);
    if (*c.character != '\0') {
      ASSERT_NE(outcome.slots[0], nullptr);
      EXPECT_EQ(outcome.slots[0]->name, c.character);
      EXPECT_EQ(outcome.host.selection_opened, 1);
    } else {
      EXPECT_EQ(outcome.slots[0], nullptr);
    }
  }
}

}  // namespace
