// The round fighter portraits of the arena HUD and window: each member slot
// draws its figure into a render texture of its own, kept for the run, shown
// as a circle inside the frames of the ring sheet.
#pragma once

#include <cstdint>

namespace qm::shared::render {
class IRenderer;
}
class CGame;
struct ArenaMemberRecord;

inline constexpr const char* kArenaRingSheetPath = "sprites/interface/arena_hud_rings.png";
// Frames of the ring sheet: the backdrop behind the picture, the outer rim,
// the band in the portrait's colour and the inner bevel.
inline constexpr int kRingBackdrop = 0;
inline constexpr int kRingRim = 1;
inline constexpr int kRingBand = 2;
inline constexpr int kRingBevel = 3;

// Frame n of the ring sheet, radius / 0.4 high (and that times the view's
// aspect correction wide), centred on (cx, cy), tinted with `colour`
// (0xAARRGGBB). Nothing when the sheet cannot be read (it is asked for once
// per run), is less than a pixel high, or has no frame n.
void draw_portrait_ring(qm::shared::render::IRenderer* renderer, int frame, float cx, float cy,
                        float radius, std::uint32_t colour);

// A member's portrait of `diameter` centred on (cx, cy): gradient backdrop,
// figure, dead, hit and glow veils, and the rings around it. `second_ms` is
// kept for the overlay's callers; the flashes read `now_ms`.
void draw_fighter_portrait(CGame& game, const ArenaMemberRecord& member, int slot, float cx,
                           float cy, float diameter, std::uint32_t ring_colour,
                           std::uint32_t now_ms, std::uint32_t second_ms);

// Set once a portrait canvas could not be made: from then on only the rings
// are drawn.
bool arena_portraits_off();
// Drops the four canvases, so the next portraits make them again (the
// process reset, and the cost comparison of the benchmark).
void release_arena_portrait_canvases();
