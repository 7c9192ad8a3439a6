// The game server's side of the development world: entry by ticket, the
// static tables, map enter, walking and chat for one player at a time.
#pragma once

#include <cstdint>
#include <string>

#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/tickets.h"

namespace qm::dev_world {

// Where one game connection stands.
struct GameConnection {
  enum class Phase { awaiting_entry, entered, in_map };
  Phase phase = Phase::awaiting_entry;
  std::string account;
  std::string character;
  std::uint16_t object_id = 0;
  int tile_x = 0;
  int tile_y = 0;
};

class GameService {
 public:
  GameService(const AccountBook& accounts, const DemoMap& map, TicketBook& tickets,
              StageRecord& record)
      : accounts_(accounts), map_(map), tickets_(tickets), record_(record) {}

  // Answers one message of `connection`; never throws.
  Reply handle(GameConnection& connection, const Bytes& message, std::uint64_t now_ms);
  // The connection ended (closed by either side).
  void closed(GameConnection& connection);

 private:
  const AccountBook& accounts_;
  const DemoMap& map_;
  TicketBook& tickets_;
  StageRecord& record_;
};

}  // namespace qm::dev_world
