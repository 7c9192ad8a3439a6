// The client's view of the fire torch worn at equipment position 15: whether
// it burns (from the server's torch notice), the light level that rises and
// falls around that, the toggle request with its 1500 ms lock, and the
// seconds left, counted down between notices.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
class CItem;

struct FireTorchState {
  bool lit = false;
  bool active = false;
  std::uint32_t level_start = 0;
  std::uint32_t notice_time = 0;
  std::int32_t slot = -1;
  // Bit 0 forced to 1, so a request made at time 0 still counts; 0 = none.
  std::uint32_t request_stamp = 0;
};
FireTorchState& fire_torch_state();

inline constexpr std::uint16_t kTorchNoticeCode = 3881;
inline constexpr std::size_t kTorchNoticeSize = 13;
inline constexpr std::uint16_t kTorchToggleCommand = 2779;
inline constexpr std::uint32_t kTorchRequestLockMs = 1500;

// Applies a notice (seconds left at 6, inventory index at 10, lit at 12); a
// short notice is logged and ignored.
void fire_torch_on_notice(CGame& game, const std::uint8_t* bytes, std::size_t length);
// 0..1: a smooth rise over 1.8 s once lit, a fall over 1.6 s once put out.
float fire_torch_light_level(std::uint32_t now);
bool fire_torch_darkness_needed(std::uint32_t now);
bool fire_torch_light_visible(std::uint32_t now);
bool fire_torch_is_lit();
// The inventory slot of the worn torch, or -1.
int fire_torch_slot(const CGame* game);
bool fire_torch_can_toggle(const CGame* game);
bool fire_torch_request_pending();
// Asks the server to light (1) or put out (0) the torch; dropped while a
// request is pending.
void fire_torch_request_toggle(CGame* game, bool want_lit);
void fire_torch_reset();
int fire_torch_seconds_left(const CGame* game);
// An item's seconds left; the countdown applies only to the lit, worn torch.
int fire_torch_item_seconds_left(const CGame* game, const CItem* item);
