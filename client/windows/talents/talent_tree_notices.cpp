// The talent tree notices: 3223 carries the player's state, 3224 the
// server's configuration. Both are stored as sent; only levels are capped.
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/hud_command.h"
#include "client/windows/talents/talent_tree_requests.h"
#include "client/world/notify/notice_posting.h"

namespace {

// Whole messages, header included.
constexpr std::size_t kStateSize = 55;
// Ends exactly after the last table: 1109 + 75 * 4.
constexpr std::size_t kConfigSize = 1409;
constexpr int kTalentCount = 18;
constexpr int kTreeWindow = 119;
constexpr int kLegendaryLevel = 5;
// The banner waits for the tree's level-up burst to reach its flash.
constexpr std::int32_t kNoticeDelay = 608;

// Little-endian, with no bounds check; the handlers compare the length first.
std::uint16_t rd16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::int32_t rd32(const std::uint8_t* p) {
  // Widened to unsigned before shifting, so a top byte of 0x80 or more does not overflow a signed
  // int.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                   static_cast<std::uint32_t>(p[1]) << 8 |
                                   static_cast<std::uint32_t>(p[2]) << 16 |
                                   static_cast<std::uint32_t>(p[3]) << 24);
}

void log_short(const char* what, std::size_t length) {
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[talents] ") + what + " of " + std::to_string(length) +
                          " bytes ignored");
  }
}

// Keeps the low 32 bits of the millisecond clock, so stamps made here should be compared with
// values cut the same way.
std::int32_t client_now() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

}  // namespace

// A short message changes nothing, not even the pending flag; a longer one is accepted and its
// tail ignored. The whole state is stored before the flags are acted on, so the level-up and the
// opened window already see the new values.
void CGame::on_talent_state(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  if (length < kStateSize) {
    log_short("talent tree state", length);
    return;
  }
  TalentState& state = talent_tree;
  const std::uint8_t flags = bytes[6];
  const std::uint8_t talent = bytes[7];
  for (std::size_t i = 0; i < state.levels.size(); ++i) {
    state.levels[i] = bytes[8 + i] > kLegendaryLevel ? kLegendaryLevel : bytes[8 + i];
  }
  state.gold = rd32(bytes + 27);
  state.majestic = rd32(bytes + 31);
  state.enemy_kills = rd32(bytes + 35);
  state.contribution = rd32(bytes + 39);
  state.character_level = rd32(bytes + 43);
  // Joins 24 bits from two places: bytes 47 and 48 are the low 16, byte 54 the next 8. Bytes 0x01,
  // 0x80 and 0x02 give 0x028001.
  state.chosen_mask = rd16(bytes + 47) | static_cast<std::uint32_t>(bytes[54]) << 16;
  state.free_levels = bytes[49];
  // Zero stands for not given, here and in the minimum level below, and is replaced by 2 and 475.
  state.max_chosen = bytes[50] != 0 ? bytes[50] : 2;
  const std::uint16_t min_level = rd16(bytes + 51);
  state.min_choose_level = min_level != 0 ? min_level : 475;
  state.granted_spell = bytes[53];
  state.received = 1;
  // Set by send_talent_command. Any accepted state clears it, whichever request it follows.
  talent_request_pending = 0;
  // Bit 2 announces a level-up of this talent. The range test guards the index into levels.
  if ((flags & 0x02) != 0 && talent >= 1 && talent <= kTalentCount) {
    const std::int32_t now = client_now();
    talent_levelup_talent = talent;
    // Read back from the state, so it has the cap of 5 applied; the notice is raised at that level
    // alone.
    talent_levelup_level = state.levels[talent];
    talent_levelup_time = now;
    if (talent_levelup_level == kLegendaryLevel) raise_tree_talent_notice(this, talent, now + kNoticeDelay);
  }
  // Bit 1 opens the window and is independent of the level-up bit.
  if ((flags & 0x01) != 0) {
    if (DialogManager* windows = notify_post::windows())
      windows->enable_dialog(kTreeWindow, 0, 0, 0, nullptr);
  }
}

void CGame::on_talent_config(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  if (length < kConfigSize) {
    log_short("talent configuration", length);
    return;
  }
  // The offsets below hold for 18 talents, so another count is dropped without a log entry.
  if (bytes[6] != kTalentCount) return;
  TalentState& state = talent_tree;
  state.ziruzi_hp_price = rd32(bytes + 7);
  std::memcpy(state.level_masks.data(), bytes + 11, state.level_masks.size());
  // The loops below fill the nested arrays as flat runs of 270 and 75 integers, last index
  // fastest. A changed dimension must stop the build here, because the byte offsets 29 and 1109 =
  // 29 + 1080 depend on these sizes.
  static_assert(sizeof(state.level_values) == 1080 && sizeof(state.level_costs) == 300);
  for (std::size_t i = 0; i < 18 * 5 * 3; ++i) (&state.level_values[0][0][0])[i] = rd32(bytes + 29 + 4 * i);
  for (std::size_t i = 0; i < 3 * 5 * 5; ++i) (&state.level_costs[0][0][0])[i] = rd32(bytes + 1109 + 4 * i);
  state.config_received = 1;
}

// A plain request for the state leaves the pending mark alone; the other actions set it with the
// time of sending. The flag is not tested here, so repeated calls send repeated commands. The
// player is required because the command carries their tile.
void send_talent_command(CGame* game, int action, int value) {
  if (game == nullptr || game->player == nullptr) return;
  if (action != kTreeActionRequest) {
    game->talent_request_pending = 1;
    game->talent_request_time = client_now();
  }
  std::int16_t x = 0;
  std::int16_t y = 0;
  qm::hud::player_tile(game, x, y);
  std::array<std::uint8_t, qm::hud::kHudCommandSize> bytes{};
  make_common_command(bytes.data(), kCommandTalentTree, x, y, 0);
  // Action and value follow the common part, at bytes 11 and 15.
  qm::shared::net::put_u32(bytes.data() + 11, static_cast<std::uint32_t>(action));
  qm::shared::net::put_u32(bytes.data() + 15, static_cast<std::uint32_t>(value));
  qm::hud::send_hud_command(game, bytes);
}

// A refresh has no argument, so the value is 0; the wrappers below pass a talent or spell number
// unchecked.
void CGame::request_talent_tree() { send_talent_command(this, kTreeActionRequest, 0); }
void CGame::learn_talent_level(int talent) { send_talent_command(this, kTreeActionLearn, talent); }
void CGame::choose_talent(int talent) { send_talent_command(this, kTreeActionChoose, talent); }
void CGame::choose_talent_spell(int spell) { send_talent_command(this, kTreeActionSpell, spell); }
