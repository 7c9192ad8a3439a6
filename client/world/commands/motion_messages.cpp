/*
 * Fills the short and long motion requests byte by byte and stamps each with a millisecond clock
 * of its own. Both builders write the same first 21 bytes and take the stamp last, from one
 * process-wide clock state. That state holds an optional replacement source and the epoch, which
 * the first reading sets. Changing the source drops the epoch, so stamps from before and after a
 * change cannot be compared.
 */
#include "client/world/commands/motion_messages.h"

#include <chrono>
#include <optional>
#include <utility>

#include "client/base/static_reset.h"

namespace {

struct MotionClock {
  std::function<std::int64_t()> source;
  std::optional<std::int64_t> epoch;
};

MotionClock& motion_clock() {
  static MotionClock clock;
  return clock;
}

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A static reset clears source and epoch together, so a replaced source does not outlive it.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { motion_clock() = {}; });

template <typename T>
void put(std::uint8_t* out, std::size_t at, T value) {
  // Little-endian on the wire whatever the host.
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
  }
}

}  // namespace

std::uint32_t motion_clock_ms() {
  MotionClock& clock = motion_clock();
  const std::int64_t now = clock.source ? clock.source() : steady_ms();
  // The first reading becomes the epoch, so the first stamp is 0.
  if (!clock.epoch) clock.epoch = now;
  // The 32-bit stamp wraps to 0 after about 49.7 days.
  return static_cast<std::uint32_t>(now - *clock.epoch);
}

void set_motion_clock_source(std::function<std::int64_t()> now_ms) {
  motion_clock().source = std::move(now_ms);
  // An epoch taken from the old source means nothing to the new one; keeping it could give a
  // negative difference, and so a huge stamp.
  motion_clock().epoch.reset();
}

MotionMessage& make_motion_message(MotionMessage& out, std::uint16_t motion_type, std::int16_t x,
                                   std::int16_t y, std::uint8_t direction, std::int16_t value1,
                                   std::int16_t value2, std::int16_t value3,
                                   std::int32_t counter) {
  out.fill(0);
  std::uint8_t* b = out.data();
  put(b, 0, kMotionRequestId);
  put(b, 4, motion_type);
  put(b, 6, static_cast<std::uint16_t>(x));
  put(b, 8, static_cast<std::uint16_t>(y));
  b[10] = direction;
  put(b, 11, static_cast<std::uint16_t>(value1));
  put(b, 13, static_cast<std::uint16_t>(value2));
  put(b, 15, static_cast<std::uint16_t>(value3));
  put(b, 17, static_cast<std::uint32_t>(counter));
  put(b, 21, motion_clock_ms());
  return out;
}

MotionMessageEx& make_motion_message_ex(MotionMessageEx& out, std::uint16_t motion_type,
                                        std::int16_t x, std::int16_t y, std::uint8_t direction,
                                        std::int16_t target_x, std::int16_t target_y,
                                        std::int16_t weapon_kind, std::int16_t target_object_id,
                                        std::int32_t counter) {
  out.fill(0);
  std::uint8_t* b = out.data();
  put(b, 0, kMotionRequestId);
  put(b, 4, motion_type);
  put(b, 6, static_cast<std::uint16_t>(x));
  put(b, 8, static_cast<std::uint16_t>(y));
  b[10] = direction;
  put(b, 11, static_cast<std::uint16_t>(target_x));
  put(b, 13, static_cast<std::uint16_t>(target_y));
  put(b, 15, static_cast<std::uint16_t>(weapon_kind));
  put(b, 17, static_cast<std::uint32_t>(counter));
  // The short form has its stamp at 21. Here the target's id takes that place and pushes the stamp
  // to 23, hence the two extra bytes.
  put(b, 21, static_cast<std::uint16_t>(target_object_id));
  put(b, 23, motion_clock_ms());
  return out;
}
