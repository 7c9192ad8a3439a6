// What the world shows of a living object when it is not what the map cell
// says: the local player with its own, locally equipped look; other players
// under the illusion look; other players in the two event arenas looking
// like the local player.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "client/world/render/entity_render_state.h"

class CItem;

inline constexpr std::size_t kWornPositions = 16;
inline constexpr std::size_t kWornInventorySlots = 50;

// The local player's side of the overrides.
struct LocalLook {
  std::string_view name;
  std::int16_t owner_type = 0;
  // The appearance and status blocks, then the illusion's pair.
  CEntityRenderState look;
  CEntityRenderState illusion_look;
  std::uint8_t right_glow_kind = 0;
  std::uint8_t left_glow_kind = 0;
};

// What the local player wears: the inventory index of each equip position
// (0..49 valid), the equipped flag and item of each index, and the item
// definitions by id (null = unknown).
struct WornItems {
  std::array<std::int16_t, kWornPositions> slot_by_position{};
  std::array<std::uint8_t, kWornInventorySlots> equipped{};
  std::array<const CItem*, kWornInventorySlots> items{};
  std::function<const CItem*(int item_id)> definition;
};

class CGame;
// The game's worn items: its equip-position and equipped tables, the local
// player's inventory (none without a player) and its item definitions. The
// result reads the game, so it must not outlive it.
WornItems worn_items_of(const CGame& game);

// The world-pass flags the overrides read.
struct OverrideContext {
  bool illusion_on = false;
  std::uint8_t illusion_owner_type = 0;
  bool last_blood_event = false;
  bool gladiator_arena_open = false;
  std::string_view map_name;
};

// Field groups of the two server blocks.
void copy_appearance_block(CEntityRenderState& to, const CEntityRenderState& from);
void copy_status_block(CEntityRenderState& to, const CEntityRenderState& from);

// The object's name as loaded (at most 11 characters).
std::string_view loaded_name(const CEntityRenderState& state);

// Whether some equip position holds an equipped, present item.
bool has_local_equipment(const WornItems& worn);
bool has_any_equipment(const CEntityRenderState& state);

// Writes the worn items into the state's equipment pairs and colours.
void rebuild_from_inventory(CEntityRenderState& state, const LocalLook& local,
                            const WornItems& worn);

// The own player's look; returns false (and changes nothing) for anyone else.
bool apply_own_player_look(CEntityRenderState& state, const LocalLook& local,
                           const WornItems& worn);
// Illusion first, then the arena copy; the local player is left alone.
void apply_other_player_looks(CEntityRenderState& state, const LocalLook& local,
                              const OverrideContext& context);
// All of the above in order.
void apply_appearance_overrides(CEntityRenderState& state, const LocalLook& local,
                                const WornItems& worn, const OverrideContext& context);

// Whether the local player was drawn without equipment last frame.
bool& naked_render_flag();
void log_naked_render(const char* format, const std::array<int, 10>& values);

// The visibility rule without the game: is_local_player tells whether the
// state is the local player's.
bool is_hidden_object(const CEntityRenderState& state, bool is_local_player, bool& ghost,
                      bool& red_ghost);
