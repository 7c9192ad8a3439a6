// The styled damage numbers: each object's live hits animated in one of five
// sprite styles (pop and shake, rise, stack, scatter, slide with a label),
// with their bursts, flashes, sparks and streaks from the damage-text sheet.
// Style 0 is the world renderer's plain text, which never comes here.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/damage_text/damage_glyphs.h"

namespace qm::hud {

// One floating text of an object; the caller builds up to six per frame,
// entry 0 the newest.
struct DamageTextEntry {
  std::uint8_t kind = 0;
  std::int32_t value = 0;
  std::uint32_t start = 0;  // ms on the shared clock
  std::uint8_t lane = 0;    // 0 centre, odd lanes to the right, even to the left
};

inline constexpr std::uint8_t kDamageKindCrush = 1;
inline constexpr std::uint8_t kDamageKindMagic = 2;
inline constexpr std::uint8_t kDamageKindOnPlayer = 4;
inline constexpr std::uint8_t kDamageKindImmune = 5;
inline constexpr std::uint8_t kDamageKindDead = 6;
inline constexpr std::uint8_t kDamageKindFailed = 7;

// Frames of the damage-text sheet drawn here; the glyph frames belong to the
// glyph drawer.
inline constexpr int kDamageBurstFrame = 710;
inline constexpr int kDamageSparkFrame = 711;
inline constexpr int kDamageFlashFrame = 712;
inline constexpr int kDamageStreakFrame = 713;
inline constexpr int kDamagePreviewFrame = 714;

// Three RGB colours a style's sparks cycle through.
struct SparkColours {
  std::uint8_t rgb[3][3];
};
inline constexpr SparkColours kCrushSparks{{{255, 120, 90}, {255, 48, 30}, {255, 190, 160}}};
inline constexpr SparkColours kDeadSparks{{{255, 106, 58}, {255, 176, 112}, {200, 30, 16}}};

// What an entry reads: "-35" for a hit on the player, the status words, or
// the value.
std::string damage_text_string(const DamageTextEntry& entry);
// The glyph colour set of a kind (0 for kinds without one of their own).
inline int damage_glyph_set(std::uint8_t kind) { return qm::mounts::damage_kind_column(kind); }
// How long an entry of `kind` lives in `style`, in ms.
std::uint32_t damage_text_duration(int style, std::uint8_t kind);
// The height of a glyph set's glyphs in style 5 (0 for an unknown set).
int damage_glyph_height_style5(int glyph_set);

// Draws `count` entries of one object around the anchor, scaled by k. Nothing
// without the sheet, for a null list, a count of 0 or a style outside 1..5.
void draw_damage_text(int style, const DamageTextEntry* entries, int count, float anchor_x,
                      float anchor_y, float k, std::uint32_t now);
// The settings' preview icon at full opacity, when the sheet is there.
void draw_damage_text_preview(float x, float y, float scale);
// One frame of the current sheet at a fractional point.
inline void draw_damage_sprite_frame(int frame, float x, float y, float scale, float opacity, bool tint,
                                     std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  qm::mounts::draw_damage_glyph(frame, x, y, scale, opacity, tint, r, g, b);
}
// A word centred on (x, y) in the title font.
void draw_damage_label(const char* word, float x, float y, float scale, float opacity,
                       std::uint8_t r, std::uint8_t g, std::uint8_t b);
// Fourteen sparks seeded by the entry's start time, around (x, y).
void draw_damage_sparks(const DamageTextEntry& entry, float x, float y, std::uint32_t age,
                        float scale, const SparkColours& colours);

}  // namespace qm::hud
