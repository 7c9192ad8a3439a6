// What the command processor hands on: the action step, the click targets,
// the give of a dragged item and the network. Tests stand a recorder in for
// the game's own calls.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
class Screen_OnGame;

class IPlayerInputCalls {
 public:
  virtual ~IPlayerInputCalls() = default;
  virtual void step_action(CGame& game, std::uint16_t weapon_kind) = 0;
  // 1 when the click was fully handled.
  virtual std::uint8_t left_click_target(CGame& game, int mouse_x, int mouse_y, int tile_x,
                                         int tile_y, std::uint32_t now,
                                         std::uint16_t& weapon_kind) = 0;
  virtual std::uint8_t right_click_target(CGame& game, int mouse_x, int mouse_y, int tile_x,
                                          int tile_y, std::uint32_t now,
                                          std::uint16_t& weapon_kind) = 0;
  virtual void give_item_to(Screen_OnGame& screen, int inventory_slot, int mouse_x,
                            int mouse_y) = 0;
  virtual bool send(CGame& game, const std::uint8_t* bytes, std::size_t length) = 0;
};

namespace player_input {

// Null puts the game's own calls back.
void set_calls(IPlayerInputCalls* calls);

// The party ping number the next ping carries: 1..5, cycling.
int ping_number();

inline constexpr std::size_t kPartyCommandSize = 69;
inline constexpr std::size_t kCameraRequestSize = 7;
inline constexpr std::uint32_t kPartyCommandId = 0x0FA314DC;
inline constexpr std::uint32_t kCameraRequestId = 0x27B314D0;

}  // namespace player_input
