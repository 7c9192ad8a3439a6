// The class talent notices: 3221 carries the player's state, 3222 the
// server's parameter values. Both are copied as sent; readers check ranges.
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/world/notify/notice_posting.h"

namespace {

// Whole messages, header included.
constexpr std::size_t kStateSize = 44;
// Seventeen bytes precede the 3840 of parameter values.
constexpr std::size_t kValuesSize = 3857;
constexpr std::size_t kParamBytes = sizeof(ClassTalentState::param_values);
// 12 talents, 2 abilities, 4 parameters, 5 levels and 2 bounds make 960 values of 4 bytes; any
// other shape would misread the message.
static_assert(kParamBytes == 3840);
constexpr int kAltarWindow = 118;
constexpr int kClickSound = 14;

// Both readers put little-endian values together byte by byte, so offsets such as 6 and 22 need no
// alignment.
std::uint16_t rd16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t rd32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void log_short(const char* what, std::size_t length) {
  if (qm::logger::is_enabled(qm::logger::error)) {
    qm::logger::write(1, qm::logger::error,
                      std::string("[talents] ") + what + " of " + std::to_string(length) +
                          " bytes ignored");
  }
}

}  // namespace

// Compares the message with the stored state before overwriting it, since gains in level,
// experience and points exist only as differences between the two.
void CGame::on_class_talent_state(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  if (length < kStateSize) {
    log_short("talent state", length);
    return;
  }
  const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
  ClassTalentState& state = class_talent;
  const std::uint8_t equipped = bytes[6];
  const std::uint8_t flags = bytes[7];
  // Thirteen bytes, 9 to 21, indexed by talent id; the loop below skips slot 0.
  const std::uint8_t* levels = bytes + 9;
  const std::uint16_t points = rd16(bytes + 22);
  const std::uint32_t exp_today = rd32(bytes + 32);
  // A first message has nothing to compare with, so it raises no level notice and no experience
  // line.
  if (state.received != 0) {
    for (int t = 1; t <= 12; ++t) {
      const std::uint8_t old_level = state.levels[static_cast<std::size_t>(t)];
      const std::uint8_t new_level = levels[t];
      // A rise from 0 stays silent. When several talents rise at once, the last one keeps the
      // notice.
      if (old_level != 0 && new_level > old_level) {
        talent_notice = {now, static_cast<std::uint8_t>(new_level >= 5 ? 3 : 2),
                         static_cast<std::uint8_t>(t), new_level, 0};
      }
    }
    // A figure that went down prints nothing, and the test keeps the unsigned subtraction from
    // wrapping.
    if (exp_today > state.exp_today) {
      const std::string line =
          "+ " + group_digits(exp_today - state.exp_today, false) + " Exp of Oathmere Increased.";
      add_event_message(line.c_str(), '0', true);
    }
  }
  if ((flags & 0x02) != 0 && points > state.unspent_points) {
    const int gained = points - state.unspent_points;
    talent_notice.start_time = now;
    talent_notice.kind = 1;
    // The field is one byte: a gain of 300 is kept as 255, where a plain cast would give 44.
    talent_notice.points = static_cast<std::uint8_t>(gained > 255 ? 255 : gained);
    notify_post::effect_sound(kClickSound);
  }
  state.received = 1;
  state.equipped = equipped;
  state.class_id = bytes[8];
  state.dormant = (flags & 0x04) != 0 ? 1 : 0;
  std::memcpy(state.levels.data(), levels, state.levels.size());
  state.unspent_points = points;
  state.exp_progress = rd32(bytes + 24);
  state.exp_needed = rd32(bytes + 28);
  state.exp_today = exp_today;
  state.exp_daily_cap = rd32(bytes + 36);
  state.soul_crystals = rd16(bytes + 40);
  state.staff_item = rd16(bytes + 42);
  talent_id = equipped;
  // Comes after the state is stored, so the window opens on the new values.
  if ((flags & 0x01) != 0) {
    if (DialogManager* windows = notify_post::windows())
      windows->enable_dialog(kAltarWindow, 0, 0, 0, nullptr);
  }
}

void CGame::on_class_talent_values(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  if (length < kValuesSize) {
    log_short("talent values", length);
    return;
  }
  // The talent count must match the first dimension of param_values, or numbers would land under
  // the wrong talents.
  if (bytes[16] != 12) return;
  ClassTalentState& state = class_talent;
  state.values_header = rd32(bytes + 6);
  std::memcpy(state.level_costs.data(), bytes + 10, state.level_costs.size());
  std::memcpy(state.param_values, bytes + 17, kParamBytes);
  state.values_received = 1;
}

// Tree talents share the one notice slot, with kind 4 and the level fixed at 5.
void CGame::raise_tree_talent_notice(CGame* game, int talent, std::int32_t time) {
  if (game == nullptr || talent < 1 || talent > 18) return;
  game->talent_notice = {time, 4, static_cast<std::uint8_t>(talent), 5, 0};
}
