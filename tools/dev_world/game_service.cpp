// Stub: replaced by the game side's helper.
#include "tools/dev_world/game_service.h"

namespace qm::dev_world {

Reply GameService::handle(GameConnection&, const Bytes&, std::uint64_t) { return Reply{{}, true}; }
void GameService::closed(GameConnection&) {}

}  // namespace qm::dev_world
