/*
 * Tracks whether the worn fire torch burns and how bright its light is. A toggle request only
 * sends a message and starts a lock; the server's notice, applied by fire_torch_on_notice, sets
 * the lit state, starts the light curve and stores the seconds left in the item. The light level
 * and the countdown are not ticked but worked out from the shared FireTorchState and the time
 * whenever they are asked for. The CGame methods at the end forward to the free functions.
 */
#include "client/effects/world_fx/fire_torch.h"

#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/player/player_record.h"
#include "common/easing.h"

namespace {

constexpr int kTorchPosition = 15;
constexpr int kCarriedSlots = 50;
constexpr float kRiseMs = 1800.0f;
constexpr float kFallMs = 1600.0f;
// A torch's seconds left ride in the item's 16-bit durability field, read
// unsigned: 65535 stands for that many or more.
constexpr std::uint32_t kMostSeconds = 65535;

// The cast undoes the sign: 40000 seconds are held as -25536 and read back as 40000.
int stored_seconds(const CItem& item) { return static_cast<std::uint16_t>(item.durability); }

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Widened to 64 bits so that a start later than now gives a negative span, clamped to 0, instead
// of a huge unsigned one.
float elapsed_fraction(std::uint32_t now, std::uint32_t start, float span) {
  return std::clamp(static_cast<float>(static_cast<std::int64_t>(now) - static_cast<std::int64_t>(start)) / span,
                    0.0f, 1.0f);
}

// Accepts -1 and returns null for it, so callers can pass on fire_torch_slot's result unchecked.
// The inventory keeps ownership of the item.
const CItem* carried(const CGame* game, int slot) {
  if (game == nullptr || game->player == nullptr || slot < 0 || slot >= kCarriedSlots) return nullptr;
  return game->player->inventory[static_cast<std::size_t>(slot)].get();
}

}  // namespace

FireTorchState& fire_torch_state() {
  static FireTorchState state;
  return state;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { fire_torch_reset(); });
}  // namespace

float fire_torch_light_level(std::uint32_t now) {
  const FireTorchState& s = fire_torch_state();
  // Until the torch first changes state there is no fall to play; without this test the zeroed
  // state would show a fading light during the clock's first 1.6 s.
  if (!s.active) return 0.0f;
  if (s.lit) return qm::common::smooth_step(elapsed_fraction(now, s.level_start, kRiseMs));
  return 1.0f - qm::common::smooth_step(elapsed_fraction(now, s.level_start, kFallMs));
}

bool fire_torch_darkness_needed(std::uint32_t now) {
  const FireTorchState& s = fire_torch_state();
  if (fire_torch_light_level(now) < 1.0f) return true;
  if (!s.lit) return false;
  const float p = static_cast<float>(static_cast<std::int64_t>(now) - static_cast<std::int64_t>(s.level_start)) / kRiseMs;
  // While the torch is being lit, the level can round to 1 just before the rise ends; the darkness
  // stays until the full 1.8 s are over, as long as the ring glow runs.
  return p >= 0.0f && p < 1.0f;
}

bool fire_torch_light_visible(std::uint32_t now) { return fire_torch_light_level(now) > 0.0f; }

bool fire_torch_is_lit() { return fire_torch_state().lit; }

void fire_torch_on_notice(CGame& game, const std::uint8_t* bytes, std::size_t length) {
  // A null buffer is read as zero bytes, so it takes the path of a short notice.
  const dispatcher_payloads::TorchNotice notice =
      dispatcher_payloads::read_torch_notice(dispatcher_payloads::Reader(bytes, bytes != nullptr ? length : 0));
  if (!notice.whole) {
    qm::logger::write(1, qm::logger::error,
                      "[torch] aviso de antorcha de " + std::to_string(length) + " bytes ignorado");
    return;
  }
  const std::uint32_t now = now_ms();
  const std::uint32_t seconds = notice.seconds;
  const int index = notice.index;
  const bool lit = notice.lit;
  FireTorchState& s = fire_torch_state();
  // A notice that repeats the current state only refreshes the seconds and does not restart the
  // curve.
  if (lit != s.lit) {
    // The new curve starts where the old one stood, so a reversal does not jump.
    const float level = fire_torch_light_level(now);
    // Changed only after the level has been read, because fire_torch_light_level picks its curve
    // by lit.
    s.lit = lit;
    s.active = true;
    s.level_start = lit ? now - static_cast<std::uint32_t>(level * kRiseMs)
                        : now - static_cast<std::uint32_t>((1.0f - level) * kFallMs);
  }
  // Goes together with the durability written below: the countdown subtracts the time since this
  // moment from that value.
  s.notice_time = now;
  s.slot = index;
  // Any complete notice ends the request lock early.
  s.request_stamp = 0;
  if (game.player == nullptr || index < 0 || index >= kCarriedSlots) return;
  if (auto& item = game.player->inventory[static_cast<std::size_t>(index)]) {
    // Capped before narrowing, or 70000 seconds would wrap to 4464; as it is, they are stored as
    // 65535.
    item->durability = static_cast<std::int16_t>(static_cast<std::uint16_t>(std::min(seconds, kMostSeconds)));
  }
}

int fire_torch_slot(const CGame* game) {
  if (game == nullptr || game->player == nullptr) return -1;
  const int slot = game->equip_slots[kTorchPosition];
  // The order matters: carried checks the slot's range before it is used as an index into
  // equipped.
  if (carried(game, slot) == nullptr || game->equipped[static_cast<std::size_t>(slot)] == 0) return -1;
  return slot;
}

bool fire_torch_can_toggle(const CGame* game) {
  const CItem* torch = carried(game, fire_torch_slot(game));
  // A burning torch can be put out even with no seconds stored; lighting one needs some left.
  return torch != nullptr && (fire_torch_state().lit || stored_seconds(*torch) != 0);
}

bool fire_torch_request_pending() {
  const std::uint32_t stamp = fire_torch_state().request_stamp;
  // The lock also runs out by itself, so an unanswered request does not block the torch for good.
  return stamp != 0 && now_ms() - stamp < kTorchRequestLockMs;
}

// Leaves lit and the light level alone; they follow once the server's notice arrives.
void fire_torch_request_toggle(CGame* game, bool want_lit) {
  if (game == nullptr || game->player == nullptr || fire_torch_request_pending()) return;
  std::uint8_t message[27];
  make_common_command(message, kTorchToggleCommand, static_cast<std::int16_t>(game->player->tile_x),
                      static_cast<std::int16_t>(game->player->tile_y), 0);
  qm::shared::net::put_u32(message + 11, want_lit ? 1u : 0u);
  game->send_message(message, sizeof message);
  fire_torch_state().request_stamp = now_ms() | 1u;
}

void fire_torch_reset() { fire_torch_state() = FireTorchState{}; }

int fire_torch_seconds_left(const CGame* game) {
  const int slot = fire_torch_slot(game);
  const CItem* torch = carried(game, slot);
  return torch != nullptr ? fire_torch_item_seconds_left(game, torch) : 0;
}

int fire_torch_item_seconds_left(const CGame* game, const CItem* item) {
  if (item == nullptr) return 0;
  const int seconds = stored_seconds(*item);
  const FireTorchState& s = fire_torch_state();
  const int slot = fire_torch_slot(game);
  // The countdown needs the very item the last notice was about, still worn and burning; anything
  // else shows its stored value.
  if (!s.lit || slot < 0 || slot != s.slot || carried(game, slot) != item) return seconds;
  // With 120 seconds stored and a notice 4500 ms old, 4 whole seconds are taken off, leaving 116.
  // The stored value itself does not change.
  const auto elapsed = static_cast<int>((now_ms() - s.notice_time) / 1000u);
  return std::max(seconds - elapsed, 0);
}

int CGame::equipped_torch_slot() const { return fire_torch_slot(this); }
bool CGame::can_toggle_torch() const { return fire_torch_can_toggle(this); }
void CGame::send_torch_toggle(bool on) { fire_torch_request_toggle(this, on); }
int CGame::torch_seconds_left() const { return fire_torch_seconds_left(this); }
