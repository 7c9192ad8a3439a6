// The motion request the client sends for every step, attack, cast and act.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

inline constexpr std::uint32_t kMotionRequestId = 0x0FA314D5;
inline constexpr std::uint32_t kMotionReplyId = 0x0FA314D6;

using MotionMessage = std::array<std::uint8_t, 25>;
using MotionMessageEx = std::array<std::uint8_t, 27>;

// Both stamp the motion clock into the message and return `out`.
MotionMessage& make_motion_message(MotionMessage& out, std::uint16_t motion_type, std::int16_t x,
                                   std::int16_t y, std::uint8_t direction, std::int16_t value1,
                                   std::int16_t value2, std::int16_t value3,
                                   std::int32_t counter);
// The long form, for attacks and charges.
MotionMessageEx& make_motion_message_ex(MotionMessageEx& out, std::uint16_t motion_type,
                                        std::int16_t x, std::int16_t y, std::uint8_t direction,
                                        std::int16_t target_x, std::int16_t target_y,
                                        std::int16_t weapon_kind, std::int16_t target_object_id,
                                        std::int32_t counter);

// Milliseconds since the motion clock's epoch, taken from a steady clock at
// its first use. Kept apart from the general clock: the server compares
// these stamps only with each other.
std::uint32_t motion_clock_ms();
// Tests: a steady millisecond source for the motion clock; empty restores the
// real one. Either way the epoch is taken again at the next use.
void set_motion_clock_source(std::function<std::int64_t()> now_ms);
