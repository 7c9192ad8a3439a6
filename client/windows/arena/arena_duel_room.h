// The duel room's geometry for its mode, which column each member slot is
// drawn in, and what the local player may do there.
#pragma once

#include <cstdint>
#include <vector>

struct ArenaRoomRecord;

struct DuelRoomLayout {
  int pane_height = 0;
  int row_height = 0;
  int row_step = 0;
  float portrait_radius = 0.0f;
  int name_box_right = 0;
  int wager_slot_size = 0;
  int wager_first_left = 0;  // from the column's left
  int wager_step = 0;
  bool wager_slots_at_bottom = false;  // top at row top + H - 32, else + 9
  int gold_icon_dx = 0;
  int gold_icon_dy = 0;
  int vs_top = 0;  // from the window's top
  int icon_inset = 0;
  int waiting_dy = 0;
};

inline constexpr int kDuelColumnLeft[2] = {12, 308};
inline constexpr int kDuelColumnWidth = 240;
inline constexpr int kDuelRowsTop = 150;

// Mode 1 is "2 VS 2"; any other value lays out "1 VS 1".
DuelRoomLayout duel_room_layout(int mode);

// The member slots drawn in team A's column (0) and team B's (1), each in
// slot order: an occupied slot by its team byte, an empty one by its place.
struct DuelColumns {
  std::vector<int> slots[2];
};
DuelColumns duel_room_columns(const ArenaRoomRecord& room);

bool duel_owner(const ArenaRoomRecord& room);
// Asked in phase 1 and has not answered yet.
bool duel_invited(const ArenaRoomRecord& room);
// The player's own slot holds gold or an item.
bool duel_wager_present(const ArenaRoomRecord& room);

struct DuelPrizePool {
  std::int64_t gold = 0;
  int items = 0;
};
// Over the first slot-count members, at most four.
DuelPrizePool duel_prize_pool(const ArenaRoomRecord& room);
