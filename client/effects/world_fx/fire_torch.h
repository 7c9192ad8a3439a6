// The client's view of the fire torch worn at equipment position 15: whether
// it burns (from the server's torch notice), the light level that rises and
// falls around that, the toggle request with its 1500 ms lock, the seconds
// left, counted down between notices, and the two buffers through which its
// light opens a dark map's darkness.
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

// Opens the darkness mask (RGBA, 255 = no darkness, mask_w x mask_h cells laid
// over the screen) in a circle round (cx, cy) in screen pixels that grows with
// the light level; a soft rim blends the colour bytes toward 255. Nothing when
// the buffer holds fewer than mask_w * mask_h * 4 bytes.
void fire_torch_reveal(std::uint8_t* mask, std::size_t mask_bytes, int mask_w, int mask_h,
                       int screen_w, int screen_h, float cx, float cy, std::uint32_t now);
// The warm ring along the circle's edge while the torch is being lit: an RGBA
// buffer of w x h cells (black, opaque elsewhere) to add over the scene, or null.
// The buffer is shared and stays valid until the next call.
const std::uint8_t* fire_torch_ring_glow(int w, int h, int screen_w, int screen_h, float cx,
                                         float cy, std::uint32_t now);
