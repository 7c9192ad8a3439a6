// What the trap belt shows outside its windows: the marks of the traps on the
// map, the aimed trap's area under the mouse, the label that follows the
// mouse while a slot is aimed and the hold-to-pick wheel.
#pragma once

#include <cstdint>

struct TrapKind;
struct WorldTrap;
class CGame;

// The map mark of a known trap: size in pixels.
inline constexpr int kTrapMarkPixels = 26;
inline constexpr float kOwnTrapAlpha = 0.8f;
inline constexpr float kForeignTrapAlpha = 0.45f;
// Owner byte of a trap laid by someone else.
inline constexpr std::uint8_t kForeignTrapOwner = 2;
inline constexpr std::int32_t kTrapBlinkPeriodMs = 400;

// The wheel, in UI pixels around its centre.
inline constexpr float kWheelBackRadius = 68.0f;
inline constexpr float kWheelInnerRadius = 21.0f;
inline constexpr float kWheelOuterRadius = 62.0f;
inline constexpr float kWheelIconRadius = 41.5f;
inline constexpr float kWheelCentreRadius = 18.0f;
// Each quarter is narrowed by this at both ends (radians).
inline constexpr float kWheelSectorGap = 0.05f;
inline constexpr std::int32_t kWheelOpeningMs = 120;

// Mark alpha: steady once armed (fainter for someone else's trap); before
// that a blink of 0.4 +- 0.35 over 400 ms.
float trap_mark_alpha(const WorldTrap& trap, std::int32_t now_ms);
// A throw lands only closer than the reach on both axes.
bool trap_target_in_reach(int from_x, int from_y, int to_x, int to_y);
// Tiles from the centre to the edge of the kind's square.
int trap_area_radius(const TrapKind& kind);
// How far the wheel has opened, 0..1.
float trap_wheel_opening(std::int32_t now_ms, std::int32_t open_time_ms);
// The centre angle of a wheel quarter (0 top, clockwise), radians.
float trap_wheel_sector_angle(int sector);

// Aim label and wheel into the current render target, over every window.
void draw_trap_hud(CGame& game);
