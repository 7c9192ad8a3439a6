// A game service over a small demo world for the tests, and the client's
// requests that have no builder of their own outside the client's session.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/npc_type.h"
#include "client/net/static_data_messages.h"
#include "client/net/view_block.h"
#include "client/ui/frontend/login_requests.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/game_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/tickets.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world::test_world {

// A 64 x 64 map with a blocked border, like the generator's, and the demo
// accounts "alba" and "bram".
struct GameWorld {
  GameWorld() {
    for (int i = 0; i < map.width(); ++i) {
      map.set_blocked(i, 0, true);
      map.set_blocked(i, map.height() - 1, true);
      map.set_blocked(0, i, true);
      map.set_blocked(map.width() - 1, i, true);
    }
    accounts.add_line(account_line("alba", "alba-dev", 3));
    accounts.add_line(account_line("bram", "bram-dev", 3));
  }

  // The account and ticket books are the login side's: while they are still
  // stand-ins (no account kept, no ticket issued) an entry cannot succeed.
  bool login_side_ready() {
    return accounts.character_of("alba") != nullptr && !tickets.issue("alba", "Alba", 0).empty();
  }

  AccountBook accounts;
  DemoMap map = DemoMap::open_field(64, 64);
  TicketBook tickets;
  StageRecord record;
  GameService service{accounts, map, tickets, record};
};

// Alba's connection, already in the map on (x, y), with no NPC around.
inline GameConnection alba_in_map(int x, int y) {
  GameConnection c;
  c.phase = GameConnection::Phase::in_map;
  c.account = "alba";
  c.character = "Alba";
  c.object_id = kPlayerObjectId;
  c.tile_x = x;
  c.tile_y = y;
  return c;
}

#define SKIP_UNLESS_LOGIN_SIDE(world)                                                  \
  if (!(world).login_side_ready()) GTEST_SKIP() << "needs the account and ticket books"

inline Bytes entry_message(const std::string& character, const std::string& account,
                           const std::string& ticket, const std::string& password = "secret") {
  Bytes out(qm::shared::net::kGameEntrySize);
  qm::shared::net::GameEntryFields fields;
  fields.character_name = character;
  fields.account_name = account;
  fields.password = password;
  fields.entry_ticket = ticket;
  qm::shared::net::make_game_entry(out.data(), fields);
  return out;
}

// As the client builds it on init data 3860: the game entry's fields under
// the request's id, byte 60 = 38, then the eight cache hashes.
inline Bytes init_data_request(const std::string& character, const std::string& account,
                               const std::array<std::string, kStaticTableCount>& hashes = {}) {
  Bytes out = entry_message(character, account, "", "secret");
  out.resize(qm::shared::net::kInitDataRequestSize, 0);
  qm::shared::net::put_u32(out.data(), qm::shared::net::kMsgInitDataRequest);
  out[60] = 38;
  for (int n = 0; n < kStaticTableCount; ++n) {
    qm::shared::net::write_text_field(out.data() + 61 + 65 * n, 65, hashes[n]);
  }
  return out;
}

struct SeenObject {
  int x = 0;
  int y = 0;
  qm::shared::net::ViewObject object;
};

// The living objects of a view block as the client's decoder hands them on.
class RecordingSink : public qm::shared::net::ViewBlockSink {
 public:
  void on_object(int x, int y, const qm::shared::net::ViewObject& object) override {
    objects.push_back({x, y, object});
  }
  void on_dead_object(int, int, const qm::shared::net::ViewObject&) override { ++others; }
  void on_ground_item(int, int, const qm::shared::net::ViewItem&) override { ++others; }
  void on_map_effect(int, int, std::uint16_t, std::int16_t) override { ++others; }
  std::vector<SeenObject> objects;
  int others = 0;
};

inline std::uint32_t id_of(const Bytes& message) {
  return message.size() >= 4 ? qm::shared::net::get_u32(message.data()) : 0;
}

// The client's NPC-type table as the demo server's NPC kinds fill it.
inline std::array<NpcType, qm::shared::net::kNpcTypeCount> demo_npc_types() {
  std::array<NpcType, qm::shared::net::kNpcTypeCount> types{};
  for (const DemoNpcKind& kind : kDemoNpcKinds) {
    types[static_cast<std::size_t>(kind.npc_type)] =
        NpcType{static_cast<std::int16_t>(kind.owner_type), kind.table_name, 1, 0, 0};
  }
  return types;
}

// The last map-enter message among `messages`; nullptr where there is none.
inline const Bytes* map_enter_in(const std::vector<Bytes>& messages) {
  const Bytes* enter = nullptr;
  for (const Bytes& m : messages) {
    if (id_of(m) == qm::shared::net::kMsgMapEnter) enter = &m;
  }
  return enter;
}

// A map-enter's view block, decoded from the origin the client reads it at.
inline qm::shared::net::ViewBlockResult decode_map_enter_view(const qm::shared::net::MapEnterMessage& m,
                                                              const NpcType* npc_types,
                                                              qm::shared::net::ViewBlockSink& sink) {
  return qm::shared::net::decode_view_block(static_cast<std::int16_t>(m.view_x + 7),
                                            static_cast<std::int16_t>(m.view_y + 8), m.view_block,
                                            m.view_block_length, npc_types, sink);
}
inline std::uint16_t type_of(const Bytes& message) {
  return message.size() >= 6 ? qm::shared::net::get_u16(message.data() + 4) : 0;
}
inline std::int16_t i16_at(const Bytes& m, std::size_t at) {
  return static_cast<std::int16_t>(qm::shared::net::get_u16(m.data() + at));
}
// A fixed text field read up to its first zero, never past the field or the
// message.
inline std::string field(const Bytes& m, std::size_t at, std::size_t width) {
  std::string out;
  for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) out.push_back(static_cast<char>(m[i]));
  return out;
}

// A demo character's entry request to the login port, as the selection
// screen builds it: level 1, the demo map, world "WS1".
inline qm::client::frontend::EnterRequest demo_enter_request(std::string_view character,
                                                             std::string_view account,
                                                             std::string_view password) {
  qm::client::frontend::EnterFields fields;
  fields.character_name = character;
  fields.map_name = kDemoMapKey;
  fields.account = account;
  fields.password = password;
  fields.level = 1;
  fields.world = "WS1";
  return qm::client::frontend::build_enter_request(qm::client::frontend::kEnterTypeNormal, fields);
}

}  // namespace qm::dev_world::test_world
