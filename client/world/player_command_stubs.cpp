// Entry points of the player's commands whose bodies are not written yet.
#include <cstring>

#include "client/core/game.h"
#include "client/world/map_data.h"
#include "client/world/motion_messages.h"
#include "client/world/player_record.h"
#include "client/world/screen_on_game.h"

void Camera::set_target(std::int32_t new_x, std::int32_t new_y) {
  target_x = new_x;
  target_y = new_y;
}
void Camera::shift_target(std::int32_t dx, std::int32_t dy) {
  target_x += dx;
  target_y += dy;
}
void Camera::clear() {}
void Camera::start_shake(float, std::uint32_t) {}

std::uint8_t CPlayer::next_step_direction(int, int, int, int, const CMapData&, bool, bool) {
  return 0;
}
void CPlayer::step_toward(int, int, const CMapData&) {}
void CPlayer::set_action(std::uint8_t code) { action = code; }

MotionMessage& make_motion_message(MotionMessage& out, std::uint16_t, std::int16_t, std::int16_t,
                                   std::uint8_t, std::int16_t, std::int16_t, std::int16_t,
                                   std::int32_t) {
  out.fill(0);
  return out;
}
MotionMessageEx& make_motion_message_ex(MotionMessageEx& out, std::uint16_t, std::int16_t,
                                        std::int16_t, std::uint8_t, std::int16_t, std::int16_t,
                                        std::int16_t, std::int16_t, std::int32_t) {
  out.fill(0);
  return out;
}

void CGame::on_motion_reply(const std::uint8_t*, std::size_t) {}
void CGame::add_correction_offset(float, float) {}
void CGame::arm_input_hold() {}
MotionOffset* CGame::local_player_cell_motion(int, int) { return nullptr; }

std::uint8_t CGame::handle_left_click_target(int, int, int, int, std::uint32_t, std::uint16_t&) {
  return 0;
}
std::uint8_t CGame::handle_right_click_target(int, int, int, int, std::uint32_t,
                                              std::uint16_t&) {
  return 0;
}
void CGame::apply_pointing_action(int, int, int) {}
void Screen_OnGame::give_item_to(int, int, int) {}

void CGame::on_object_event(const std::uint8_t*, std::size_t) {}
