// The teleport effect's bookkeeping: which characters are leaving through a
// portal, which stand on one without leaving again, and the local player's
// arrival on the next map.
#include "client/effects/world_fx/teleport_fx.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/world_fx/teleport_fx_state.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::teleport_fx {
namespace {

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = TeleportFxState{}; });

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// 0 stands for no player; no entry is ever stored under it.
std::uint16_t player_id(const CGame& game) {
  return game.player != nullptr ? game.player->object_id : 0;
}

bool holds(CGame& game, const std::pair<int, int>& tile, std::uint16_t id) {
  std::uint16_t there = 0;
  return object_on_tile(game, tile.first, tile.second, there) && there == id;
}

}  // namespace

TeleportFxState& state() {
  static TeleportFxState s;
  return s;
}

// The order matters. Arrival and preview are settled before the portal tiles are visited, because
// the preview's standing mark must already block a departure. Entries expire after that, and
// standing marks are checked last.
void new_frame(CGame& game) {
  TeleportFxState& s = state();
  const std::uint32_t now = now_ms();
  const std::uint16_t self = player_id(game);
  // Drawing sets the flag again, so the burst plays only for characters drawn through the shader
  // in this frame.
  for (auto& [id, entry] : s.entries) entry.drawn = false;

  // A changed map key while a departure is pending means the local player has arrived. The check
  // waits until both player and map data exist.
  if (s.pending_kind != 0 && self != 0 && game.map_data != nullptr &&
      game.map_key != s.pending_map) {
    // The arrival replaces the player's departure entry. Past the 20 s window none is made, but
    // the pending departure is forgotten all the same.
    if (now - s.pending_ms < kArrivalWindowMs) {
      s.entries[self] = TeleportFxEntry{s.pending_kind, now, true, game.player->x, game.player->y, false};
    }
    s.pending_map.clear();
    s.pending_kind = 0;
    s.pending_ms = 0;
  }

  const std::int32_t counter = portal_fx::preview_counter();
  if (counter != s.seen_preview_counter) {
    s.seen_preview_counter = counter;
    // The preview is placed under the player, who must not leave through it.
    if (self != 0) s.standing[self] = {game.player->x, game.player->y};
  }

  portal_fx::for_each_portal_tile(game, [&](int kind, int x, int y) {
    on_portal_tile(game, now, self, kind, x, y);
  });

  for (auto it = s.entries.begin(); it != s.entries.end();) {
    TeleportFxEntry& e = it->second;
    const std::uint32_t age = now - e.start;
    // A departure outlives its 1400 ms dissolve: progress stays at 1 for the rest of the 4900 ms,
    // which keeps the character hidden.
    if (e.arriving ? age <= kArrivalMs : age <= kDepartureMs) {
      ++it;
      continue;
    }
    if (!e.arriving) {
      const std::pair<int, int> tile{e.tile_x, e.tile_y};
      // A character still on the tile is marked as standing; otherwise the next frame's tile pass
      // would start a new departure at once.
      if (holds(game, tile, it->first)) s.standing[it->first] = tile;
      // Still on the departure map: the server kept the player here.
      if (it->first == self && s.pending_kind != 0 && game.map_key == s.pending_map) {
        s.pending_map.clear();
        s.pending_kind = 0;
        s.pending_ms = 0;
      }
    }
    it = s.entries.erase(it);
  }

  // The mark goes once the character is no longer found on that tile, so stepping off and on again
  // starts a new departure.
  for (auto it = s.standing.begin(); it != s.standing.end();) {
    it = holds(game, it->second, it->first) ? std::next(it) : s.standing.erase(it);
  }
}

void on_portal_tile(CGame& game, std::uint32_t now, std::uint16_t self, int kind, int x, int y) {
  if (kind != 1 && kind != 2 && kind != 4 && kind != 5) return;
  std::uint16_t id = 0;
  if (!object_on_tile(game, x, y, id)) return;
  TeleportFxState& s = state();
  const auto entry = s.entries.find(id);
  // A running departure is left alone; replacing it would reset its start on each frame and it
  // would never finish.
  if (entry != s.entries.end() && !entry->second.arriving) return;
  const auto standing = s.standing.find(id);
  if (standing != s.standing.end() && standing->second == std::pair<int, int>{x, y}) return;
  s.entries[id] = TeleportFxEntry{kind, now, false, x, y, false};
  if (id == self) {
    // Remembers the map being left, so that new_frame can notice the change of map key and play
    // the arrival.
    s.pending_map = game.map_key;
    s.pending_kind = kind;
    s.pending_ms = now;
  }
}

bool object_on_tile(CGame& game, int x, int y, std::uint16_t& id) {
  id = 0;
  if (game.map_data == nullptr) return false;
  std::string name;
  std::int16_t type = 0;
  if (!game.map_data->get_object_at(x, y, name, type, nullptr, id)) {
    // The lookup takes id by reference, so it is zeroed again to keep a failed call from leaving a
    // value behind.
    id = 0;
    return false;
  }
  return id != 0 && qm::effects::is_player_owner(type);
}

// The pointer leads into the map and is valid only until that entry is erased.
TeleportFxEntry* find_entry(std::uint16_t object_id) {
  auto& entries = state().entries;
  const auto it = entries.find(object_id);
  return it != entries.end() ? &it->second : nullptr;
}

float progress(const TeleportFxEntry& entry, std::uint32_t now) {
  // A departure runs from 0 to 1 and an arrival back from 1 to 0: after 350 ms they stand at 0.25
  // and 0.75.
  const float p = std::clamp(static_cast<float>(now - entry.start) / kProgressMs, 0.0f, 1.0f);
  return entry.arriving ? 1.0f - p : p;
}

bool local_player_busy(const CGame& game) {
  const TeleportFxEntry* e = find_entry(player_id(game));
  return e != nullptr && !e->arriving && now_ms() - e->start < kDepartureMs;
}

// Modes match the kind numbers except for kind 2, which uses mode 6; an unknown kind gives 0.
int shader_mode_for(int kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 6;
    case 4: return 4;
    case 5: return 5;
    default: return 0;
  }
}

}  // namespace qm::client::teleport_fx
