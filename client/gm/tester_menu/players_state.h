// The Players tab's mirror of what the game server reports: the list, the
// selected player's numbers and items page by page, and the shield popup's
// target. The client keeps nothing of its own between replies.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CItem;

namespace tester_menu {

inline constexpr int kPlayersTab = 4;

struct PlayerListEntry {
  std::string name;
  std::string map_key;
  std::string guild;
  // Shown to the game master only; never logged.
  std::string account;
  std::int32_t level = 0;
  // 1 and 2 the two nations, anything else a traveller.
  std::int32_t side = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // 1 game master, 2 muted, 4 banned.
  std::int32_t flags = 0;
  std::int32_t mute_seconds = 0;
  // Negative: permanent.
  std::int32_t ban_seconds = 0;
  std::int64_t received_ms = 0;
};

inline constexpr std::int32_t kPlayerGameMaster = 1;
inline constexpr std::int32_t kPlayerMuted = 2;
inline constexpr std::int32_t kPlayerBanned = 4;

struct PlayerDetails {
  // A reply for the selection came and said the player is online.
  bool received = false;
  std::string display_name;
  std::int32_t side = 0;
  std::int32_t level = 0;
  std::int32_t enemy_kills = 0;
  std::int32_t majestic_points = 0;
  std::int32_t war_contribution = 0;
  // Negative: player kills.
  std::int32_t reputation = 0;
  std::int32_t coins = 0;
  std::int32_t mute_seconds = 0;
  std::int64_t gold = 0;
  std::int32_t inventory_total = 0;
  std::int32_t warehouse_total = 0;
  std::int64_t received_ms = 0;
};

inline constexpr int kFilterOnline = 0;
inline constexpr int kFilterMuted = 1;
inline constexpr int kFilterBanned = 2;

inline constexpr int kDetailPoints = 0;
inline constexpr int kDetailModeration = 1;
inline constexpr int kDetailInventory = 2;
inline constexpr int kDetailWarehouse = 3;
inline constexpr int kDetailPets = 4;

inline constexpr int kGridInventory = 0;
inline constexpr int kGridWarehouse = 1;
inline constexpr int kGridCellPitch = 37;
inline constexpr int kGridCellSize = 34;

// Cells per row of an item grid `width` pixels wide. The grid and the shield
// popup placed beside its cells must agree: the last cell needs no gap after
// it, only the scroll bar's room, so a 190-pixel grid holds five.
constexpr int grid_columns(int width) {
  const int columns = (width - 3) / kGridCellPitch;
  return columns < 1 ? 1 : columns;
}
// Bit value 2 of an item's flag byte.
inline constexpr std::uint8_t kItemShielded = 2;

struct shield_target_state {
  // -1 for none, else a grid.
  std::int32_t grid = -1;
  std::int32_t index = -1;
  bool open() const { return grid >= 0 && index >= 0; }
  void clear() { grid = index = -1; }
};

// One of a player's three pet slots as reply 41 carries it.
struct PetSlot {
  // 1..12; anything else an empty slot.
  std::int32_t type = 0;
  std::int32_t upgrade = 0;
  // Summoned.
  bool out = false;
  // Kept, not shown.
  std::int32_t value_a = 0;
  std::int32_t value_b = 0;
  // Empty: the type's name is shown.
  std::string name;
};
inline constexpr int kPetSlots = 3;

// 1 "Fire" .. 5 "Strike", else "".
std::string element_name(int element);

struct players_tab_state {
  players_tab_state();
  ~players_tab_state();
  players_tab_state(const players_tab_state&) = delete;
  players_tab_state& operator=(const players_tab_state&) = delete;

  // Replaced whole by each accepted list reply, which bumps `list_revision`
  // (the new list may sit in the old one's storage).
  std::vector<PlayerListEntry> player_list;
  std::uint32_t list_revision = 0;
  std::int32_t player_filter = kFilterOnline;
  std::string player_search;
  std::int32_t player_list_scroll = 0;
  // A player's name, or an account's while the filter is Banned; empty for none.
  std::string selected_player;
  // 0 until the first request.
  std::int64_t last_list_request_ms = 0;

  PlayerDetails details;
  std::int32_t detail_tab = kDetailPoints;
  // Server order; one flag byte per item.
  std::vector<std::unique_ptr<CItem>> inventory_items;
  std::vector<std::unique_ptr<CItem>> warehouse_items;
  std::vector<std::uint8_t> inventory_flags;
  std::vector<std::uint8_t> warehouse_flags;
  // Shared by both grids.
  std::int32_t grid_scroll = 0;

  shield_target_state shield_target;

  // The pets of `pets_owner`; valid after a successful reply for the selection.
  std::array<PetSlot, kPetSlots> pets{};
  bool pets_valid = false;
  std::string pets_owner;

  // The Points tab's typed amounts, one per points row, then the reputation
  // amount; kept across selections.
  std::array<std::string, 6> amount_texts{"100", "100", "1000", "1000000", "100", "10"};

  // The list's rows the filter and search leave, as positions in
  // `player_list`; made again only when one of them changed, so a frame of a
  // long list costs what a short one does.
  struct shown_rows_key {
    bool made = false;
    const PlayerListEntry* list = nullptr;
    std::size_t size = 0;
    std::uint32_t revision = 0;
    std::int32_t filter = kFilterOnline;
    std::string search;
  };
  std::vector<std::int32_t> shown_rows;
  shown_rows_key shown_key;

  // Empties the details, both grids and the popup for a new selection.
  void clear_selection_data();
};

}  // namespace tester_menu
