// The game screen's handlers of server messages that change the world around
// the player: world events, objects appearing and leaving, ground objects,
// the spectator's view shift and the warehouse take-out answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class CGame;
class FloatingTextList;

namespace world_events {

inline constexpr std::uint32_t kMsgWorldEvent = 0x0FA314DB;
inline constexpr std::uint32_t kMsgObjectAppearLeave = 0x0FA314D8;
inline constexpr std::uint32_t kMsgGroundObject = 0x12A01001;
inline constexpr std::uint32_t kMsgSpectatorShift = 0x27B314D1;
inline constexpr std::uint32_t kMsgWarehouseTakeOut = 0x0DF30752;

inline constexpr std::uint16_t kEventItemDropped = 0x0A01;
inline constexpr std::uint16_t kEventItemPresent = 0x0A0C;
inline constexpr std::uint16_t kEventCast = 0x0A0D;
inline constexpr std::uint16_t kEventVolley = 0x0A35;
inline constexpr std::uint16_t kEventItemLabel = 0x0A36;
inline constexpr std::uint16_t kAppears = 3860;
inline constexpr std::uint16_t kLeaves = 3861;

// Services the cast and appear handlers ask whose owners are not built yet;
// each stays empty (no answer) until its owner installs it.
struct WorldEventHooks {
  // True when the level-up effect at the tile was handled.
  std::function<bool(int x, int y)> level_up_effect;
  // The high-definition effect's kind for (kind, variant).
  std::function<int(int kind, int variant)> hd_effect_kind;
  // True when the high-definition effect drew the cast itself.
  std::function<bool(int hd_kind, int x, int y, int tx, int ty)> hd_effect_cast;
  // A monster casting a magic (kinds 100..199) from (x, y) at (tx, ty).
  std::function<void(CGame& game, int x, int y, int tx, int ty)> monster_effect;
  std::function<void(const std::string& name)> monster_effect_loader;
  // Set by the caller around an effect the high-definition path drew.
  std::function<bool(bool suppress)> swap_effect_suppression;
};

WorldEventHooks& hooks();

// Effect parameter -> display name, filled by the effect loader.
std::unordered_map<std::int16_t, std::string>& effect_name_table();

// What the handlers need of the game screen besides the game.
struct ScreenSide {
  FloatingTextList* texts = nullptr;
  // Names of the active map markers.
  std::vector<std::string> marker_names;
  std::uint8_t* spectator_shift_pending = nullptr;
  // Waiting byte of the warehouse window and its refresh; both optional.
  std::uint8_t* warehouse_waiting = nullptr;
  std::function<void()> refresh_warehouse;
};

void on_world_event(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                    std::size_t length);
void on_object_appear_leave(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                            std::size_t length);
void on_ground_object(CGame& game, const std::uint8_t* bytes, std::size_t length);
void on_spectator_shift(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                        std::size_t length);
void on_warehouse_take_out(CGame& game, ScreenSide& screen, const std::uint8_t* bytes,
                           std::size_t length);

}  // namespace world_events
