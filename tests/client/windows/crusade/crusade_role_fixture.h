// The crusade role windows in the running game screen: a citizen in a war,
// a recording renderer, taps as a person makes them, and the common commands
// read back at the scripted server.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/windows/crusade/crusade_structure.h"
#include "client/windows/items/travel_manager.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace qm::test {

inline std::int32_t i32_at(const Bytes& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}
inline std::int16_t i16_at(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(u16_at(b, at));
}

class CrusadeRoleFixture : public NpcWindowFixture {
 protected:
  static constexpr std::uint16_t kPositionCommand = 2642;

  CrusadeRoleFixture() {
    player().hp = 50;
    player().citizen = 1;
    player().is_vuzariv = 1;
    on_game->crusade_active = 1;
    // Fresh, so only what a test does is sent.
    on_game->crusade_map_refresh_ms = static_cast<std::uint32_t>(now);
    TravelManager::instance().target_x = -1;
    TravelManager::instance().target_y = -1;
    TravelManager::instance().target_map.clear();
    for (auto& marker : crusade_structure_table()) marker = CrusadeStructure{};
    game.structure_map_name.clear();
  }
  ~CrusadeRoleFixture() override {
    TravelManager::instance().target_x = -1;
    TravelManager::instance().target_map.clear();
    for (auto& marker : crusade_structure_table()) marker = CrusadeStructure{};
  }

  void open(int id, int type = 0, std::int64_t value = 0) { dialogs().enable_dialog(id, type, value, 0, nullptr); }
  IDialogBox& box(int id) { return *dialogs().get_dialog(id); }
  // A tap at (dx, dy) from the window's corner.
  void tap_at(int id, int dx, int dy) {
    const IDialogBox& w = box(id);
    tap(w.x + dx, w.y + dy);
  }

  // The position commands among `sent`: (value, map text) in order.
  static std::vector<std::pair<std::int32_t, std::string>> positions(const std::vector<Bytes>& sent) {
    std::vector<std::pair<std::int32_t, std::string>> out;
    for (const Bytes& m : commands(sent, kPositionCommand)) {
      if (m.size() < 65) continue;
      out.emplace_back(i32_at(m, 11), std::string(reinterpret_cast<const char*>(m.data() + 23)));
    }
    return out;
  }
  // Every common command number in `sent`, in order.
  static std::vector<int> command_numbers(const std::vector<Bytes>& sent) {
    std::vector<int> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == 0x0FA314DC) out.push_back(u16_at(m, 4));
    }
    return out;
  }
};

}  // namespace qm::test
