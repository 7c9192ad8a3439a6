// The commander's two marks: the army's teleport point (3167), kept by the
// travel manager, and the constructors' build spot (3168), kept with the
// player record. Negative values take a mark away.
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "client/world/player/player_record.h"

namespace {

// The server's teleport points all lie on this map.
constexpr char kTravelTargetMap[] = "middleland";
// Both marks carry x at 6 and y at 8.
constexpr std::size_t kMarkSize = 10;
constexpr std::size_t kMarkedMapOffset = 10;
constexpr std::size_t kMarkedMapWidth = 11;

bool long_enough(const NotifyReader& message, const char* what) {
  if (message.length() >= kMarkSize) return true;
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[notify] ") + what + " of " + std::to_string(message.length()) +
                          " bytes ignored");
  }
  return false;
}

}  // namespace

void notify_travel_target(const NotifyReader& message) {
  if (!long_enough(message, "teleport point")) return;
  TravelManager& travel = TravelManager::instance();
  const std::int16_t x = message.i16(6);
  const std::int16_t y = message.i16(8);
  if (x < 0 || y < 0) {
    travel.target_x = -1;
    travel.target_y = -1;
    return;
  }
  travel.target_x = x;
  travel.target_y = y;
  travel.target_map = kTravelTargetMap;
}

void notify_marked_position(CGame& game, const NotifyReader& message) {
  if (!long_enough(message, "build spot")) return;
  const std::int16_t x = message.i16(6);
  const std::int16_t y = message.i16(8);
  const bool cleared = x < 0 || y < 0;
  if (game.player != nullptr) {
    game.player->crusade_site_x = cleared ? -1 : x;
    game.player->crusade_site_y = cleared ? -1 : y;
  }
  TravelManager& travel = TravelManager::instance();
  if (cleared) {
    travel.marked_map.clear();
  } else {
    travel.marked_map = message.text(kMarkedMapOffset, kMarkedMapWidth);
  }
}
