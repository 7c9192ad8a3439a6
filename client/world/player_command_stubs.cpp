// Entry points of the player's commands whose bodies are not written yet.
#include <cstring>

#include "client/core/game.h"
#include "client/world/map_data.h"
#include "client/world/motion_messages.h"
#include "client/world/player_record.h"
#include "client/world/screen_on_game.h"

// Returns 0 whatever the click was on, and the uint16 reference argument is left unwritten, so the
// caller keeps the value it passed in.
std::uint8_t CGame::handle_left_click_target(int, int, int, int, std::uint32_t, std::uint16_t&) {
  return 0;
}
// Same contract as the left click: a result of 0 and an untouched reference argument.
std::uint8_t CGame::handle_right_click_target(int, int, int, int, std::uint32_t,
                                              std::uint16_t&) {
  return 0;
}
void CGame::apply_pointing_action(int, int, int) {}
void Screen_OnGame::give_item_to(int, int, int) {}

void CGame::on_object_event(const std::uint8_t*, std::size_t) {}
