// Trap notices and stored belts of any bytes. The first byte picks what the
// rest is: the message after its 6-byte head for sub-code 3124, 3125, 3126 or
// 3225 (copied to a buffer of exactly its length so any read past it is
// caught), or the JSON value stored as one character's belt. Afterwards the
// belt is used as a player would (map entry, aiming every slot, a click, a
// frame) and the lists must stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/settings_keys.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/player/player_record.h"
#include "fuzz/scratch_home.h"

namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kCodes[4] = {3124, 3125, 3126, 3225};
std::int64_t g_now = 654321;

CGame& fuzz_game() {
  static CGame* game = [] {
    qm::fuzz::enter_scratch_home("/tmp/trap_notices_fuzz.XXXXXX");
    qm::shared::set_time_ms_source([] { return g_now; });
    auto* g = new CGame(0, 0);
    g->player = renew_player_record();
    g->player->name = "Hero";
    g->player->x = 100;
    g->player->y = 100;
    return g;
  }();
  return *game;
}

void load_belt(const std::uint8_t* data, std::size_t size) {
  const std::string value(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out("settings.json", std::ios::binary | std::ios::trunc);
    out << R"({"traps":{"belts":{"Hero":)" << value << "}}}";
  }
  ConfigManager& config = ConfigManager::get();
  qm::client::settings::copy_sections(config, pristine_settings());
  config.load_failed = false;
  config.defaults_applied = false;
  config.ensure_defaults();
  config.load("settings.json");
  // Another character first, so the map entry reads the stored belt.
  TrapState::instance().belt_owner.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGame& game = fuzz_game();
  if (size == 0) return 0;
  g_now += 777;
  const std::uint8_t pick = data[0] % 5;
  if (pick == 4) {
    load_belt(data + 1, size - 1);
    game.load_trap_belt();
  } else {
    const std::uint16_t code = kCodes[pick];
    std::vector<std::uint8_t> bytes(6 + size - 1);
    std::memcpy(bytes.data(), &kNotify, 4);
    bytes[4] = static_cast<std::uint8_t>(code & 0xFF);
    bytes[5] = static_cast<std::uint8_t>(code >> 8);
    if (size > 1) std::memcpy(bytes.data() + 6, data + 1, size - 1);
    game.notify_dispatch(kNotify, bytes.data(), bytes.size());
  }

  for (int slot = -1; slot <= trap_slot_count; ++slot) {
    game.select_trap_slot(slot);
    if (trap_slot_cooldown_left(slot) < 0) std::abort();
  }
  game.handle_trap_map_click(101, 99);
  game.update_traps();
  const int armed = armed_trap_slot();
  if (armed < -1 || armed >= trap_slot_count) std::abort();
  if (TrapState::instance().alarm_pings.size() > kAlarmPingLimit) std::abort();
  if (game.world_traps.size() > 1000) std::abort();
  if (count_own_traps(game) < 0) std::abort();
  return 0;
}
