// The development server's message handling. Input: byte 0 picks where the
// bytes go, the rest is a list of messages, each a little-endian u16 length
// and that many bytes (the last one cut short where the input ends).
//   0  the login service, one request after another
//   1  the game service from a fresh connection
//   2  the game service after a good ticketed entry
//   3  the game service in the map (entry and an all-current cache check
//      first), its own turn taken after every message
//   4  the server-role session fed the raw bytes in chunks, its messages to
//      the game service
//   5  the same session after a good greeting, each message sealed as the
//      client would; a message's first byte, when odd, flips a bit of its frame
//   6  as 3, with Alba the world's game master (her Server tab's login
//      control, her item tabs', her map editor's, her NPCs tab's, her live
//      NPC editor's, her teleports' and her bots' requests among what she
//      may send)
// Each message is a buffer of its exact size, so any read past it is caught.
// A reply never carries more than a bounded number of messages, and the
// record never holds the entry ticket.
// With QM_WRITE_SEEDS=DIR set, the target writes its seed inputs (good
// requests in each mode) into DIR and exits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/messages.h"
#include "client/net/session_crypto.h"
#include "client/net/static_data_messages.h"
#include "client/ui/frontend/login_requests.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/support/server_session.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/gm_admin_npc_service.h"
#include "tools/dev_world/gm_bots_service.h"
#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/map_editor_service.h"
#include "tools/dev_world/login_control.h"
#include "tools/dev_world/login_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/tickets.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Tables and the map enter are the largest answers; nothing answers with more.
constexpr std::size_t kMostReplyMessages = 64;
constexpr std::size_t kMostMessages = 64;

std::vector<Bytes> split(const std::uint8_t* data, std::size_t size) {
  std::vector<Bytes> out;
  std::size_t at = 0;
  while (at < size && out.size() < kMostMessages) {
    std::size_t length = data[at];
    if (at + 1 < size) length |= std::size_t(data[at + 1]) << 8;
    at += 2;
    if (at > size) at = size;
    if (length > size - at) length = size - at;
    out.emplace_back(data + at, data + at + length);
    at += length;
  }
  return out;
}

void check(const dw::Reply& reply) {
  if (reply.messages.size() > kMostReplyMessages) std::abort();
}

struct World {
  World() {
    for (int i = 0; i < map.width(); ++i) {
      map.set_blocked(i, 0, true);
      map.set_blocked(i, map.height() - 1, true);
      map.set_blocked(0, i, true);
      map.set_blocked(map.width() - 1, i, true);
    }
    accounts.add_account("alba", "albadev1");
    accounts.add_account("bram", "bramdev1");
  }
  void check_record() const {
    if (ticket.empty()) return;
    for (const std::string& line : record.lines()) {
      if (line.find(ticket) != std::string::npos) std::abort();
    }
  }

  dw::AccountBook accounts{dw::StartTile{32, 32}};
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::TicketBook tickets;
  dw::StageRecord record;
  // Shared as the server's loop shares it: a close reaches the login's entry.
  dw::LoginControl login_control;
  dw::LoginService login{accounts, tickets, record, 1, &login_control};
  dw::GameService game{accounts, map, tickets, record, 0, false, false, &login_control};
  dw::GameConnection connection;
  std::string ticket;
};

Bytes entry_message(const std::string& ticket) {
  Bytes out(net::kGameEntrySize);
  net::GameEntryFields fields;
  fields.character_name = "Alba";
  fields.account_name = "alba";
  fields.password = "albadev1";
  fields.entry_ticket = ticket;
  net::make_game_entry(out.data(), fields);
  return out;
}

Bytes current_cache_check() {
  Bytes out = entry_message("");
  out.resize(net::kInitDataRequestSize, 0);
  net::put_u32(out.data(), net::kMsgInitDataRequest);
  out[60] = 38;
  for (int n = 0; n < dw::kStaticTableCount; ++n) {
    net::write_text_field(out.data() + 61 + 65 * n, 65, dw::server_tables().hashes[n]);
  }
  return out;
}

void game_message(World& w, const Bytes& message, std::uint64_t now) {
  check(w.game.handle(w.connection, message, now));
}

// Chunks of 1 to 64 bytes, their sizes drawn from the bytes themselves.
void feed_in_chunks(qm::test::ServerSession& session, const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const std::size_t chunk = std::min<std::size_t>(1 + (data[at] & 63), size - at);
    session.feed(data + at, chunk);
    at += chunk;
  }
}

void drain_session(World& w, qm::test::ServerSession& session, std::uint64_t now) {
  for (const Bytes& message : session.take_messages()) {
    if (message.size() > dw::kMaxClientMessage) std::abort();
    game_message(w, message, now);
  }
  (void)session.take_outgoing();
}

template <typename Array>
Bytes bytes_of(const Array& request) {
  return Bytes(request.begin(), request.end());
}

// A seed: the mode byte, then each message with its length.
Bytes seed(std::uint8_t mode, const std::vector<Bytes>& messages) {
  Bytes out{mode};
  for (const Bytes& m : messages) {
    out.push_back(std::uint8_t(m.size() & 0xFF));
    out.push_back(std::uint8_t(m.size() >> 8));
    out.insert(out.end(), m.begin(), m.end());
  }
  return out;
}

void write_seeds(const std::string& folder) {
  namespace fe = qm::client::frontend;
  fe::EnterFields enter;
  enter.character_name = "Alba";
  enter.map_name = "huntzone1";
  enter.account = "alba";
  enter.password = "albadev1";
  enter.level = 1;
  enter.world = "WS1";
  Bytes keep(net::kKeepAliveSize);
  net::make_keep_alive(keep.data(), 5);
  MotionMessage step{};
  make_motion_message(step, 1, 32, 32, 3, 0, 0, 0, 9);
  const Bytes chat = make_chat_plain(32, 32, "Alba", "hello");
  Bytes cache_check = current_cache_check();
  for (int n = 0; n < dw::kStaticTableCount; ++n) net::write_text_field(cache_check.data() + 61 + 65 * n, 65, "");

  // The blacksmith's services: a repair list, a cost and a repair, a sale
  // of two rows, the recovery list and a buy-back.
  std::vector<Bytes> trade;
  for (const std::uint16_t command : {3856, 2580, 2582, 2953, 2954}) {
    Bytes m(command == 2580 || command == 2582 ? 69 : net::kCommonCommandSize, 0);
    make_common_command(m.data(), command, 32, 32, 0);
    net::put_u32(m.data() + 11, command == 2954 ? 1u : 0u);
    trade.push_back(m);
  }
  Bytes sale(70, 0);
  net::put_u32(sale.data(), 0x2900AD30);
  for (std::size_t i = 0; i < 12; ++i) sale[6 + 5 * i] = 255;
  sale[6] = 1;
  net::put_u32(sale.data() + 7, 1);
  sale[11] = 3;
  net::put_u32(sale.data() + 12, 5);
  sale[66] = 24;
  trade.insert(trade.begin() + 3, sale);

  Bytes raw(net::kGreetingSize);
  std::uint8_t nonce[net::kNonceSize];
  net::make_greeting(raw.data(), nonce);
  raw.insert(raw.end(), {40, 0, 1, 2, 3, 4, 5, 6, 7, 8});

  // Enchant, disenchant, withdraw, deposit, upgrade and recover, in the map.
  const auto enchanting = [](std::uint16_t command, std::uint32_t v1, std::uint32_t v2, std::uint32_t v3) {
    Bytes m(net::kCommonCommandSize);
    make_common_command(m.data(), command, 32, 32, 0);
    net::put_u32(m.data() + 11, v1);
    net::put_u32(m.data() + 15, v2);
    net::put_u32(m.data() + 19, v3);
    return m;
  };

  // A guild founded, shown, listed, fed and set up, a founder asked, then disbanded.
  const auto guild = [](std::uint16_t type, std::size_t size, std::size_t at = 0, std::string_view field = {}) {
    Bytes m(size, 0);
    net::put_u32(m.data(), 0x1C000003);
    net::put_u16(m.data() + 4, type);
    std::copy(field.begin(), field.end(), m.begin() + static_cast<std::ptrdiff_t>(at));
    return m;
  };
  Bytes donation = guild(27, 14);
  net::put_u32(donation.data() + 10, 500);
  const std::vector<Bytes> guild_life = {guild(1, 30, 6, "Ironwood"), guild(25, 6), guild(23, 6), donation,
                                         guild(52, 44, 6, "Raid at nine"), guild(56, 7, 6, "\x03"), guild(65, 10),
                                         guild(61, 10), guild(78, 18, 6, "Bram"), guild(29, 6), guild(3, 6)};

  // A live duel watched (arena op 14 on the first arena), a second watch of
  // a 2 VS 2, Exit (2935); "/spec" of another demo character and "/dev level".
  const auto arena_op = [](std::uint8_t op, std::uint32_t value) {
    Bytes m(25, 0);
    net::put_u32(m.data(), 0x0FA314EB);
    m[6] = op;
    net::put_u32(m.data() + 10, value);
    return m;
  };
  Bytes leave(net::kCommonCommandSize);
  make_common_command(leave.data(), 2935, 32, 32, 0);
  const std::vector<Bytes> watching = {arena_op(14, 1), arena_op(14, 3), leave,
                                       make_chat_plain(32, 32, "Alba", "/spec Bram"), leave,
                                       make_chat_plain(32, 32, "Alba", "/dev level")};

  // A belt of fire, frost and alarm; throws from a filled, an empty and a
  // foreign slot, a disarm of the first trap, and "/dev alarm".
  const auto trap_command = [](std::uint16_t command, std::int16_t x, std::int16_t y, std::uint32_t value) {
    Bytes m(net::kCommonCommandSize);
    make_common_command(m.data(), command, x, y, 0);
    net::put_u32(m.data() + 11, value);
    return m;
  };
  const std::vector<Bytes> traps = {trap_command(2722, 32, 32, 0x00060201), trap_command(2723, 34, 30, 0),
                                    trap_command(2723, 33, 33, 3),          trap_command(2723, 33, 33, 9),
                                    trap_command(2780, 32, 32, 1),          make_chat_plain(32, 32, "Alba", "/dev alarm")};

  // The wanted list and the board asked for, a placement, one cut short, and
  // a cancel of the player's own stake.
  const auto bounty = [](std::uint16_t command, std::int32_t amount, std::string_view name) {
    Bytes m(net::kLongCommandSize);
    make_long_common_command(m.data(), command, 32, 32, 0, amount, 0, 0, name, 0);
    return m;
  };
  Bytes board_request(net::kCommonCommandSize);
  make_common_command(board_request.data(), 2757, 32, 32, 0);
  Bytes list_request(net::kCommonCommandSize);
  make_common_command(list_request.data(), 2721, 32, 32, 0);
  Bytes cut = bounty(2758, 100000, "Vex");
  cut.resize(30);
  const std::vector<Bytes> bounties = {list_request, board_request, bounty(2758, 250000, "Brakka"), cut,
                                       bounty(2759, 0, "Vex"), board_request};

  // The officer's proposal taken (2594), one cut short, a slime slain; the
  // citizenship asked for and its prize taken; a war's meteor cast at once.
  Bytes take_offer(net::kCommonCommandSize);
  make_common_command(take_offer.data(), 2594, 32, 32, 0);
  Bytes short_offer = take_offer;
  short_offer.resize(20);
  Bytes prize(net::kCommonCommandSize);
  make_common_command(prize.data(), 2576, 32, 32, 0);
  const std::vector<Bytes> officer_and_city_hall = {
      make_chat_plain(32, 32, "Alba", "/dev officer"), short_offer, take_offer,
      make_chat_plain(32, 32, "Alba", "/dev hunt"),    make_chat_plain(32, 32, "Alba", "/dev citizen"),
      prize,                                           make_chat_plain(32, 32, "Alba", "/dev crusade"),
      make_chat_plain(32, 32, "Alba", "/dev crusade meteor")};

  // The game master's tester menu: the map list, the gold card, the level
  // set, out of range and cut short, a teleport by key; a map command.
  Bytes map_list(net::kCommonCommandSize);
  make_common_command(map_list.data(), 2681, 32, 32, 0);
  const auto tester = [](std::int32_t operation, std::int32_t first, std::string_view text) {
    Bytes m(net::kLongCommandSize);
    make_long_common_command(m.data(), 2678, 32, 32, 0, operation, first, 0, text, 0);
    return m;
  };
  Bytes cut_tester = tester(7, 50, {});
  cut_tester.resize(40);
  const std::vector<Bytes> tester_menu = {map_list,          tester(4, 0, {}),         tester(7, 50, {}),
                                          tester(7, 900, {}), cut_tester,               tester(9, 0, "fightzone9"),
                                          make_chat_plain(32, 32, "Alba", "/settile huntzone1 33 32 0")};

  // The Server tab: the status, a close of 5 s, a cancel, an invitation
  // added and removed (one name unterminated), a close that runs out, the
  // opening; then a player's view of a game master's measures.
  const auto login_control = [](std::uint8_t operation, std::int32_t value, std::string_view name) {
    Bytes m(dw::kLoginControlRequestSize, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, dw::kGmLoginRequest);
    m[6] = operation;
    net::put_u32(m.data() + 10, static_cast<std::uint32_t>(value));
    net::write_text_field(m.data() + 14, 21, name);
    net::write_text_field(m.data() + 35, 24, "Maintenance");
    net::write_text_field(m.data() + 59, 244, "Back soon.");
    return m;
  };
  Bytes unterminated_invite = login_control(4, 0, {});
  std::fill(unterminated_invite.begin() + 14, unterminated_invite.end(), 'x');
  const std::vector<Bytes> server_tab = {login_control(0, 0, {}),        login_control(1, 5, {}),
                                         login_control(2, 0, {}),        login_control(4, 0, "Bram"),
                                         unterminated_invite,            login_control(5, 0, "bram"),
                                         login_control(1, 1, {}),        login_control(0, 0, {}),
                                         login_control(3, 0, {})};
  // The item tabs: the stat limits, then items created with stats, one cut
  // short and one with a word the menu never writes.
  Bytes stat_limits(dw::kStatLimitsRequestSize, 0);
  net::put_u32(stat_limits.data(), dw::kMsgGmRequest);
  net::put_u16(stat_limits.data() + 4, dw::kGmStatLimitsRequest);
  const auto create = [](std::int32_t id, std::uint32_t attributes, std::int32_t quantity, std::string_view colours,
                         std::uint32_t slaying) {
    Bytes m(net::kLongCommandSize);
    make_long_common_command(m.data(), dw::kCmdCreateItem, 32, 32, 0, id, static_cast<std::int32_t>(attributes),
                             quantity, colours, static_cast<std::int32_t>(slaying));
    return m;
  };
  Bytes cut_create = create(dw::kDemoKnightSword, 0, 1, {}, 0);
  cut_create.resize(30);
  const std::vector<Bytes> item_tabs = {stat_limits,
                                        create(dw::kDemoKnightSword, 0x1A01C000u, 3, "c=5,0", 0x000103E8u),
                                        create(dw::kDemoIronwoodMailMan, 0, 1, {}, 0),
                                        create(dw::kDemoPotion, 0, 10, {}, 0),
                                        cut_create,
                                        create(dw::kDemoOakWand, 0x80000000u, 1, {}, 0)};
  // The Players tab: both lists, both grids, a shield put on and taken off,
  // an unknown target, two requests cut short, then a kick of oneself.
  const auto players = [](std::uint16_t sub, std::size_t size, std::string_view target, std::uint8_t kind,
                          std::int32_t value) {
    Bytes m(size, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, sub);
    if (sub == dw::kGmPlayerListRequest) {
      m[dw::kListBannedAt] = kind;
      return m;
    }
    net::write_text_field(m.data() + 6, dw::kPlayerNameWidth, target);
    m[17] = kind;
    if (sub == dw::kGmDetailsRequest) net::put_u16(m.data() + 18, static_cast<std::uint16_t>(value));
    if (sub == dw::kGmPlayerAction) net::put_u32(m.data() + 18, static_cast<std::uint32_t>(value));
    return m;
  };
  Bytes cut_list = players(dw::kGmPlayerListRequest, dw::kPlayerListRequestSize, {}, 0, 0);
  cut_list.resize(8);
  Bytes cut_details = players(dw::kGmDetailsRequest, dw::kDetailsRequestSize, "Alba", 0, 0);
  cut_details.resize(12);
  const std::vector<Bytes> players_tab = {
      players(dw::kGmPlayerListRequest, dw::kPlayerListRequestSize, {}, 0, 0),
      players(dw::kGmPlayerListRequest, dw::kPlayerListRequestSize, {}, 1, 0),
      players(dw::kGmDetailsRequest, dw::kDetailsRequestSize, "Alba", dw::kDetailsInventory, 0),
      players(dw::kGmDetailsRequest, dw::kDetailsRequestSize, "Alba", dw::kDetailsWarehouse, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionShield, dw::kDemoSword),
      players(dw::kGmDetailsRequest, dw::kDetailsRequestSize, "alba", dw::kDetailsInventory, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionUnshield, dw::kDemoSword),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Nobody", 9, 60),
      cut_list,
      cut_details,
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionKick, 0)};
  const auto pets = [](std::string_view target, std::uint8_t operation, std::uint8_t kind, std::uint8_t slot) {
    Bytes m(dw::kPetsRequestSize, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, dw::kGmPetsRequest);
    net::write_text_field(m.data() + dw::kPetsTargetAt, dw::kPlayerNameWidth, target);
    m[dw::kPetsOperationAt] = operation;
    m[dw::kPetsKindAt] = kind;
    m[dw::kPetsSlotAt] = slot;
    return m;
  };
  Bytes cut_pets = pets("Alba", dw::kPetsQuery, 0, 0);
  cut_pets.pop_back();
  const std::vector<Bytes> players_acting = {
      pets("Alba", dw::kPetsQuery, 0, 0),
      pets("Alba", dw::kPetsGive, 12, 0),
      pets("Bram", dw::kPetsGive, 3, 0),
      pets("Alba", dw::kPetsRelease, 0, 1),
      pets("Nobody", dw::kPetsQuery, 0, 0),
      cut_pets,
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionGold, -1000000),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Bram", dw::kActionReputation, -25),
      players(dw::kGmDetailsRequest, dw::kDetailsRequestSize, "Bram", dw::kDetailsInventory, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionMute, 300),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionUnmute, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Bram", dw::kActionBan, 3600),
      players(dw::kGmPlayerListRequest, dw::kPlayerListRequestSize, {}, 1, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "bram", dw::kActionUnban, 0),
      players(dw::kGmPlayerAction, dw::kPlayerActionSize, "Alba", dw::kActionBan, 0)};
  // The map editor: the snapshot with its monster list, the safe zone, a
  // new spot, a teleport, a close and an opening, painted tiles, a request
  // cut short and another map's snapshot.
  const auto editor = [](std::uint16_t sub, std::size_t size) {
    Bytes m(size, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, sub);
    return m;
  };
  Bytes snapshot = editor(dw::kGmMapRequest, dw::kMapRequestSize);
  snapshot[dw::kMapRequestMonstersAt] = 1;
  Bytes arena_snapshot = editor(dw::kGmMapRequest, dw::kMapRequestSize);
  net::write_text_field(arena_snapshot.data() + dw::kMapRequestKeyAt, 11, "fightzone9");
  Bytes new_spot = editor(dw::kGmSpotEdit, dw::kSpotEditSize);
  new_spot[dw::kSpotIdAt] = dw::kNewSpotId;
  new_spot[dw::kSpotMaxAliveAt] = 6;
  net::put_u16(new_spot.data() + dw::kSpotXAt, 30);
  net::put_u16(new_spot.data() + dw::kSpotYAt, 30);
  net::put_u16(new_spot.data() + dw::kSpotWidthAt, 4);
  net::put_u16(new_spot.data() + dw::kSpotHeightAt, 3);
  new_spot[dw::kSpotShapeAt] = 3;
  new_spot[dw::kSpotCornerCountAt] = 3;
  for (std::size_t k = 0; k < 3; ++k) {
    net::put_u16(new_spot.data() + dw::kSpotCornerXAt + 2 * k, static_cast<std::uint16_t>(30 + k));
    net::put_u16(new_spot.data() + dw::kSpotCornerYAt + 2 * k, static_cast<std::uint16_t>(30 + 2 * (k % 2)));
  }
  Bytes teleport = editor(dw::kGmTeleportEdit, dw::kTeleportEditSize);
  net::put_u16(teleport.data() + dw::kTeleportFromXAt, 0xFFFF);
  net::put_u16(teleport.data() + dw::kTeleportFromYAt, 0xFFFF);
  net::put_u16(teleport.data() + dw::kTeleportToXAt, 40);
  net::put_u16(teleport.data() + dw::kTeleportToYAt, 41);
  net::put_u16(teleport.data() + dw::kTeleportDestXAt, 32);
  net::put_u16(teleport.data() + dw::kTeleportDestYAt, 32);
  net::write_text_field(teleport.data() + dw::kTeleportDestMapAt, 11, "fightzone9");
  const auto access = [&](std::uint8_t op) {
    Bytes m = editor(dw::kGmAccessEdit, dw::kAccessEditSize);
    m[dw::kAccessOpAt] = op;
    m[dw::kAccessSendToCityAt] = 1;
    m[dw::kAccessInvitedCountAt] = 1;
    net::write_text_field(m.data() + dw::kAccessKeyAt, 11, "huntzone1");
    net::write_text_field(m.data() + dw::kAccessReasonAt, 128, "Checking the spawns");
    net::write_text_field(m.data() + dw::kAccessInvitedAt, 11, "Bram");
    return m;
  };
  const auto tiles = [&](std::uint16_t sub, std::uint8_t value) {
    Bytes m = editor(sub, dw::kTileBatchSize);
    m[sub == dw::kGmSafeZone ? dw::kSafeValueAt : dw::kBlockedValueAt] = value;
    if (sub == dw::kGmSafeZone) m[dw::kSafeOpAt] = dw::kSafeChange;
    net::put_u16(m.data() + dw::kBatchCountAt, 2);
    for (std::size_t k = 0; k < 2; ++k) {
      net::put_u16(m.data() + dw::kBatchXsAt + 2 * k, static_cast<std::uint16_t>(33 + k));
      net::put_u16(m.data() + dw::kBatchYsAt + 2 * k, 32);
    }
    return m;
  };
  Bytes cut_snapshot = snapshot;
  cut_snapshot.resize(12);
  const std::vector<Bytes> map_editor = {snapshot,
                                         editor(dw::kGmSafeZone, dw::kTileBatchSize),
                                         new_spot,
                                         teleport,
                                         access(dw::kAccessClose),
                                         tiles(dw::kGmBlockedBatch, 1),
                                         tiles(dw::kGmSafeZone, 0),
                                         editor(dw::kGmSafeZone, dw::kTileBatchSize),
                                         access(dw::kAccessOpen),
                                         cut_snapshot,
                                         arena_snapshot};
  // The NPCs tab: the catalogue, Demon's detail, its table and spells; an
  // HP change, drops added, changed and removed, a table made for the guard,
  // spells added and removed; a change out of range, an unknown type and
  // requests cut short.
  const auto npc = [](std::uint16_t sub, std::size_t size, std::int16_t type) {
    Bytes m(size, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, sub);
    if (sub != dw::kGmNpcTypesRequest) net::put_u16(m.data() + (sub == dw::kGmDropTableOp ? 10 : 6), static_cast<std::uint16_t>(type));
    return m;
  };
  const auto field_change = [&](std::int16_t type, std::uint8_t field, std::int32_t value) {
    Bytes m = npc(dw::kGmNpcFieldChange, dw::kNpcFieldChangeSize, type);
    m[dw::kFieldChangeFieldAt] = field;
    net::put_u32(m.data() + dw::kFieldChangeValueAt, static_cast<std::uint32_t>(value));
    return m;
  };
  const auto drop_op = [&](std::int32_t table, std::int16_t type, std::uint8_t op, std::uint8_t tier, std::int16_t item,
                           std::int32_t weight) {
    Bytes m = npc(dw::kGmDropTableOp, dw::kDropOpSize, type);
    net::put_u32(m.data() + dw::kDropOpTableAt, static_cast<std::uint32_t>(table));
    m[dw::kDropOpOperationAt] = op;
    m[dw::kDropOpTierAt] = tier;
    net::put_u32(m.data() + dw::kDropOpItemAt, static_cast<std::uint32_t>(item));
    net::put_u32(m.data() + dw::kDropOpWeightAt, static_cast<std::uint32_t>(weight));
    net::put_u32(m.data() + dw::kDropOpMinAt, 1);
    net::put_u32(m.data() + dw::kDropOpMaxAt, 2);
    return m;
  };
  const auto spell_op = [&](std::int16_t type, std::uint8_t op, std::uint8_t spell) {
    Bytes m = npc(dw::kGmNpcSpellOp, dw::kNpcSpellOpSize, type);
    m[dw::kSpellOpOperationAt] = op;
    m[dw::kSpellOpSpellAt] = spell;
    return m;
  };
  Bytes cut_detail_npc = npc(dw::kGmNpcDetailRequest, dw::kNpcDetailRequestSize, 31);
  cut_detail_npc.resize(8);
  Bytes cut_drop = drop_op(1, 31, 1, 1, dw::kDemoHelm, 100);
  cut_drop.resize(20);
  const std::vector<Bytes> npcs_tab = {npc(dw::kGmNpcTypesRequest, dw::kNpcTypesRequestSize, 0),
                                       npc(dw::kGmNpcDetailRequest, dw::kNpcDetailRequestSize, 31),
                                       drop_op(1, 31, 0, 1, 0, 0),
                                       spell_op(31, 0, 0),
                                       field_change(1, 1, 55),
                                       field_change(1, 3, 9),
                                       drop_op(1, 31, 1, 2, dw::kDemoHelm, 100),
                                       drop_op(1, 31, 3, 2, dw::kDemoHelm, 40),
                                       drop_op(1, 31, 2, 2, dw::kDemoHelm, 40),
                                       drop_op(0, 3, 1, 1, dw::kDemoPotion, 100),
                                       spell_op(6, 1, 12),
                                       spell_op(6, 2, 0),
                                       spell_op(999, 1, 0),
                                       field_change(999, 1, 5),
                                       cut_detail_npc,
                                       cut_drop,
                                       npc(dw::kGmNpcDetailRequest, dw::kNpcDetailRequestSize, 1)};
  // The live NPC editor and the drop window: the Slime's snapshot, its
  // health set and killed, a value out of range, steps both ways, its
  // table's pages, row changes kept and refused, a table that does not
  // exist, requests cut short; then the item creator's searches.
  const auto live = [](std::uint16_t sub, std::size_t size, std::int32_t index, std::uint8_t field,
                       std::int32_t value) {
    Bytes m(size, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, sub);
    net::put_u16(m.data() + dw::kLiveIndexAt, static_cast<std::uint16_t>(index));
    m[dw::kLiveSetFieldAt] = field;
    if (sub == dw::kGmLiveNpcSet) net::put_u32(m.data() + dw::kLiveSetValueAt, static_cast<std::uint32_t>(value));
    return m;
  };
  const auto drop_page = [](std::int32_t table, std::uint8_t page) {
    Bytes m(dw::kDropPageRequestSize, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, dw::kGmDropPageRequest);
    net::put_u32(m.data() + dw::kDropPageTableAt, static_cast<std::uint32_t>(table));
    m[dw::kDropPageIndexAt] = page;
    return m;
  };
  const auto drop_row = [](std::int32_t table, std::int32_t key, std::uint8_t column, std::int32_t value) {
    Bytes m(dw::kDropRowChangeSize, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, dw::kGmDropRowChange);
    net::put_u32(m.data() + dw::kDropChangeTableAt, static_cast<std::uint32_t>(table));
    net::put_u32(m.data() + dw::kDropChangeKeyAt, static_cast<std::uint32_t>(key));
    m[dw::kDropChangeColumnAt] = column;
    net::put_u32(m.data() + dw::kDropChangeValueAt, static_cast<std::uint32_t>(value));
    return m;
  };
  const auto item_search = [](std::string_view text) {
    Bytes m(net::kLongCommandSize);
    make_long_common_command(m.data(), dw::kCmdItemSearch, 32, 32, 0, 0, 0, 0, text, 0);
    return m;
  };
  Bytes cut_live = live(dw::kGmLiveNpcRequest, dw::kLiveNpcRequestSize, 1, 0, 0);
  cut_live.resize(8);
  Bytes cut_row = drop_row(3, 1, 1, 5);
  cut_row.resize(18);
  const std::vector<Bytes> live_npcs = {live(dw::kGmLiveNpcRequest, dw::kLiveNpcRequestSize, 1, 0, 0),
                                        live(dw::kGmLiveNpcSet, dw::kLiveNpcSetSize, 1, 1, 50),
                                        live(dw::kGmLiveNpcRequest, dw::kLiveNpcRequestSize, 1, 0, 0),
                                        live(dw::kGmLiveNpcSet, dw::kLiveNpcSetSize, 2, 1, 0),
                                        live(dw::kGmLiveNpcSet, dw::kLiveNpcSetSize, 1, 7, 200),
                                        live(dw::kGmLiveNpcStep, dw::kLiveNpcStepSize, 1, 1, 0),
                                        live(dw::kGmLiveNpcStep, dw::kLiveNpcStepSize, 1, 0xFF, 0),
                                        live(dw::kGmLiveNpcRequest, dw::kLiveNpcRequestSize, 999, 0, 0),
                                        drop_page(3, 0),
                                        drop_row(3, 1, 1, 2500),
                                        drop_row(3, 2, 2, 0),
                                        drop_row(3, 1, 4, 2),
                                        drop_page(3, 7),
                                        drop_page(77, 0),
                                        cut_live,
                                        cut_row,
                                        item_search("sword"),
                                        item_search(""),
                                        item_search("SHIELD")};
  // The Teleport tab: both kinds of teleport to both maps with ground, a
  // tile off the map, a key the world lacks, one that fills its field, then
  // a step from the new tile.
  const auto teleport_to = [](std::int32_t operation, std::int32_t x, std::int32_t y, std::string_view key) {
    Bytes m(net::kLongCommandSize);
    make_long_common_command(m.data(), 2678, 32, 32, 0, operation, x, y, key, 0);
    return m;
  };
  Bytes full_key = teleport_to(9, 0, 0, {});
  std::fill(full_key.begin() + 23, full_key.begin() + 65, 'h');
  MotionMessage step_after{};
  make_motion_message(step_after, 1, 30, 30, 3, 0, 0, 0, 10);
  const std::vector<Bytes> teleports = {teleport_to(11, 30, 30, "huntzone1"), bytes_of(step_after),
                                        teleport_to(9, 0, 0, "fightzone9"),   teleport_to(11, 40, 41, "fightzone9"),
                                        teleport_to(11, 0, 0, "huntzone1"),   teleport_to(11, 900, -4, "huntzone1"),
                                        teleport_to(9, 0, 0, "sandbox1"),     full_key,
                                        teleport_to(9, 0, 0, "huntzone1")};
  // The Bots tab: the state, two groups on the demo map (one of 200), a
  // stop and a removal by name, the arena's bots, a map's and all of them
  // removed, a request cut short, the switch off.
  const auto bots = [](std::uint8_t operation, std::string_view target) {
    Bytes m(dw::kBotsRequestSize, 0);
    net::put_u32(m.data(), dw::kMsgGmRequest);
    net::put_u16(m.data() + 4, dw::kGmBotsRequest);
    m[dw::kBotsOperationAt] = operation;
    if (operation == dw::kBotsAct) m[15] = 1;
    if (operation == dw::kBotsRemove || operation == dw::kBotsAct) {
      net::write_text_field(m.data() + dw::kBotsTargetAt, dw::kBotsTargetWidth, target);
    }
    return m;
  };
  const auto create_bots = [&](std::uint8_t first_cell, std::uint8_t second_cell, std::string_view map, std::uint8_t flags) {
    Bytes m = bots(dw::kBotsCreate, {});
    m[dw::kBotsFlagsAt] = flags;
    net::put_u16(m.data() + dw::kBotsTotalAt, static_cast<std::uint16_t>(std::min(first_cell + second_cell, 200)));
    net::put_u32(m.data() + 20, 0xFFFFFFFFu);
    m[dw::kBotsCountsAt] = first_cell;
    m[dw::kBotsCountsAt + 3] = second_cell;
    net::write_text_field(m.data() + dw::kBotsMapAt, dw::kBotsMapWidth, map);
    net::write_text_field(m.data() + dw::kBotsRoleAt, dw::kBotsRoleWidth, "hunter");
    return m;
  };
  Bytes cut_bots = create_bots(5, 5, "huntzone1", 0x28);
  cut_bots.resize(50);
  Bytes switch_off = bots(dw::kBotsSwitch, {});
  const std::vector<Bytes> bots_tab = {bots(dw::kBotsState, {}),
                                       create_bots(5, 5, "huntzone1", 0x28),
                                       bots(dw::kBotsState, {}),
                                       bots(dw::kBotsAct, "Alric"),
                                       bots(dw::kBotsRemove, "alric"),
                                       create_bots(150, 150, "huntzone1", 0xA8),
                                       create_bots(2, 0, "fightzone9", 0x38),
                                       bots(dw::kBotsRemove, "map:huntzone1"),
                                       bots(dw::kBotsRemove, "all"),
                                       create_bots(1, 0, "sandbox1", 0x28),
                                       cut_bots,
                                       bots(dw::kBotsRemove, "Nobody"),
                                       switch_off};
  const std::vector<Bytes> measures = {
      make_chat_plain(32, 32, "Alba", "/dev mute 90"), make_chat_plain(32, 32, "Alba", "/dev closing 12"),
      make_chat_plain(32, 32, "Alba", "/dev mapclose"), keep, make_chat_plain(32, 32, "Alba", "/dev ban 0"), keep};

  const std::pair<const char*, Bytes> seeds[] = {
      {"login", seed(0, {bytes_of(fe::build_login_request("alba", "albadev1", "WS1"))})},
      {"login_then_enter", seed(0, {bytes_of(fe::build_login_request("alba", "nope", "WS1")),
                                    bytes_of(fe::build_enter_request(fe::kEnterTypeNormal, enter))})},
      {"create_account", seed(0, {bytes_of(fe::build_create_account_request("cora", "coradev1", "cora@example.org"))})},
      {"entry_without_ticket", seed(1, {entry_message(""), keep})},
      {"entered_cache_check", seed(2, {cache_check})},
      {"in_map_walk_chat", seed(3, {bytes_of(step), chat, keep})},
      {"in_map_enchanting", seed(3, {enchanting(2675, 0, 0, 0), enchanting(2677, 1, 0, 0), enchanting(2683, 0, 2, 256),
                                     enchanting(2673, 0, 0, 0), enchanting(2682, 0, 2, 512),
                                     enchanting(2676, 1, 13, 0)})},
      {"in_map_trade", seed(3, trade)},
      // A trade with another demo character: opened, two offers, Ready; opened again and cancelled.
      {"in_map_player_trade", seed(3, {make_chat_plain(32, 32, "Alba", "/dev trade"), enchanting(2591, 3, 10, 0),
                                       enchanting(2591, 0, 1, 0), enchanting(2592, 0, 10, 0),
                                       make_chat_plain(32, 32, "Alba", "/dev trade"), enchanting(2593, 0, 0, 0)})},
      {"in_map_guild", seed(3, guild_life)},
      {"in_map_arena_watch", seed(3, watching)},
      {"in_map_traps", seed(3, traps)},
      {"in_map_bounties", seed(3, bounties)},
      {"in_map_officer_and_city_hall", seed(3, officer_and_city_hall)},
      {"in_map_game_master", seed(6, tester_menu)},
      {"in_map_server_tab", seed(6, server_tab)},
      {"in_map_gm_items", seed(6, item_tabs)},
      {"in_map_players_tab", seed(6, players_tab)},
      {"in_map_players_acting", seed(6, players_acting)},
      {"in_map_map_editor", seed(6, map_editor)},
      {"in_map_npcs_tab", seed(6, npcs_tab)},
      {"in_map_live_npcs", seed(6, live_npcs)},
      {"in_map_gm_teleports", seed(6, teleports)},
      {"in_map_gm_bots", seed(6, bots_tab)},
      // The same tab's requests from a player who is not the game master.
      {"in_map_bots_not_gm", seed(3, {bots_tab.begin(), bots_tab.begin() + 4})},
      // The same tab's requests from a player who is not the game master.
      {"in_map_npcs_not_gm", seed(3, {npcs_tab.begin(), npcs_tab.begin() + 7})},
      // The live NPC editor's, drop window's and item search's requests from a player who is not the game master.
      {"in_map_live_npcs_not_gm", seed(3, {live_npcs.begin(), live_npcs.begin() + 10})},
      {"in_map_gm_measures", seed(3, measures)},
      {"session_raw", Bytes{4}},
      {"session_sealed", seed(5, {keep, entry_message("")})},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    Bytes out = bytes;
    if (std::string(name) == "session_raw") out.insert(out.end(), raw.begin(), raw.end());
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("QM_WRITE_SEEDS")) {
    write_seeds(folder);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int mode = data[0] % 7;
  const std::uint8_t* rest = data + 1;
  const std::size_t rest_size = size - 1;
  World w;
  std::uint64_t now = 1000;

  switch (mode) {
    case 0:
      for (const Bytes& request : split(rest, rest_size)) check(w.login.handle(request, now += 700));
      break;
    case 1:
    case 2:
    case 3:
    case 6: {
      const bool in_map = mode == 3 || mode == 6;
      if (mode == 6 && !w.accounts.set_game_master("alba")) std::abort();
      if (mode >= 2) {
        w.ticket = w.tickets.issue("alba", "Alba", now);
        game_message(w, entry_message(w.ticket), now);
        if (w.connection.phase != dw::GameConnection::Phase::entered) std::abort();
      }
      if (in_map) {
        game_message(w, current_cache_check(), now);
        if (w.connection.phase != dw::GameConnection::Phase::in_map) std::abort();
      }
      for (const Bytes& message : split(rest, rest_size)) {
        game_message(w, message, now += 300);
        // What the server says of its own accord (laid traps going off among it).
        if (in_map) check(w.game.tick(w.connection, now += 4000));
      }
      break;
    }
    case 4: {
      qm::test::ServerSession session;
      session.set_max_message_size(dw::kMaxClientMessage);
      feed_in_chunks(session, rest, rest_size);
      if (session.pending_bytes() > dw::kMaxClientMessage + net::kFrameOverhead + 64) std::abort();
      drain_session(w, session, now);
      break;
    }
    case 5: {
      qm::test::ServerSession session;
      session.set_max_message_size(dw::kMaxClientMessage);
      std::uint8_t greeting[net::kGreetingSize];
      std::uint8_t nonce[net::kNonceSize];
      net::make_greeting(greeting, nonce);
      session.feed(greeting, sizeof greeting);
      const Bytes server_greeting = session.take_outgoing();
      std::uint8_t server_nonce[net::kNonceSize];
      if (server_greeting.size() < net::kGreetingSize ||
          !net::check_greeting(server_greeting.data(), net::kGreetingSize, server_nonce)) {
        std::abort();
      }
      net::SessionCrypto crypto;
      net::derive_session_keys(crypto, false, nonce, server_nonce);
      for (const Bytes& message : split(rest, rest_size)) {
        // The length field holds 16 bits: longer messages are cut to fit.
        const std::size_t length = std::min<std::size_t>(message.size(), 0xFFFF - net::kFrameOverhead);
        Bytes frame(length + net::kFrameOverhead, 0);
        frame[0] = std::uint8_t(frame.size() & 0xFF);
        frame[1] = std::uint8_t(frame.size() >> 8);
        if (length > 0) std::memcpy(frame.data() + 2, message.data(), length);
        crypto.seal(frame.data(), length);
        if (length > 1 && (message[0] & 1) != 0) frame[message[1] % frame.size()] ^= std::uint8_t(1u << (message[0] >> 5));
        feed_in_chunks(session, frame.data(), frame.size());
        drain_session(w, session, now += 300);
        if (session.protocol_error()) break;
      }
      break;
    }
  }
  w.game.closed(w.connection);
  w.check_record();
  return 0;
}
