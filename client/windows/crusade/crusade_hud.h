// The crusade war bar: the two cities' table, the two looks' layouts, the
// per-frame view the drawing reads, and the drawing pieces shared by both
// looks. CrusadeHud::render (crusade_hud_state.h) is the entry.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string>

#include "client/render/render_types.h"
#include "client/windows/crusade/crusade_hud_state.h"

namespace qm::shared::render {
class IRenderer;
}

// 0xAARRGGBB as the renderer's colour record.
constexpr qm::shared::render::RgbaColor argb(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
          static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 24)};
}

struct CrusadeCity {
  const char* upper_name;
  const char* name;
  std::uint32_t main_colour;
  std::uint32_t bar_top_colour;
  std::uint32_t bar_bottom_colour;
};
extern const std::array<CrusadeCity, kCrusadeCities> kCrusadeCityTable;

struct CrusadeHudLayout {
  float x;  // from the left edge, or from the screen centre for the banner
  float y;
  float max_width;
  float alpha_percent;
  float base_height;
  float font_size;
};
inline constexpr CrusadeHudLayout kCompactLayout{0, 205, 176, 60, 24, 9};
inline constexpr CrusadeHudLayout kBannerLayout{0, 24, 360, 60, 30, 10};

struct CrusadeHudView {
  qm::shared::render::IRenderer* renderer = nullptr;
  std::uint64_t now = 0;
  int mana_needed = kDefaultManaNeeded;
  std::array<int, kCrusadeCities> mana{};
  std::array<int, kCrusadeCities> shields{};  // at most 8
  std::array<int, kCrusadeCities> meteors{};
  std::array<std::int32_t, kCrusadeCities> kills{};
  std::int32_t clock_seconds = 0;
  CrusadeHudLayout layout = kBannerLayout;
};

CrusadeHudView make_crusade_hud_view(const CrusadeHudState& state,
                                     qm::shared::render::IRenderer* renderer, std::uint64_t now,
                                     int style);

// The eased size factor A = 1 - (1 - expand)^3 and the body's opacity
// M = clamp((A - 0.75) x 4, 0, 1).
float crusade_hud_ease(float expand);
float crusade_hud_body_alpha(float eased);
// Moves `expand` by the time since the last frame (260 ms end to end).
void step_crusade_hud_expand(CrusadeHudState& state, std::uint64_t now);
// "{:02}:{:02}", minutes not capped.
std::string crusade_clock_text(std::int32_t seconds);

// The icon atlas "sprites/interface/crusade_bar.png", 5 x 5 cells.
inline constexpr const char* kCrusadeBarAtlas = "sprites/interface/crusade_bar.png";
struct CrusadeIcon {
  int column, row;
  float width, height;  // units of 44 per cell
  float anchor_x, anchor_y;
};
inline constexpr int kCrusadeIconCount = 25;
extern const std::array<CrusadeIcon, kCrusadeIconCount> kCrusadeIcons;
// Cell size of the atlas, measured on the first use; false while it is
// missing or under 5 pixels either way.
bool crusade_bar_cell(qm::shared::render::IRenderer* renderer, int& cell_w, int& cell_h);

// Icon `icon` with its top-left corner at (x, y), drawn w x h; nothing while
// the atlas is missing.
void draw_crusade_icon(qm::shared::render::IRenderer* renderer, int icon, float x, float y,
                       float w, float h, qm::shared::render::RgbaColor tint);
// The same, a square of side `size` centred on (cx, cy).
void draw_crusade_icon_centred(qm::shared::render::IRenderer* renderer, int icon, float cx,
                               float cy, float size, qm::shared::render::RgbaColor tint);
void draw_collapse_arrow(qm::shared::render::IRenderer* renderer, int x, int y, bool expanded,
                         qm::shared::render::RgbaColor colour);

// The filled mana segment's colour at row centre t (0 top, 1 bottom).
qm::shared::render::RgbaColor mana_row_colour(int city, float t);
// Filled mana segments, each `h` rows from mana_row_colour.
struct ManaSpan {
  float x, w;
};
// One vertex array for every row of every span on the SFML renderer (joining
// its batch when it can); one fill per row on any other renderer.
void fill_mana_rows(qm::shared::render::IRenderer* renderer, const ManaSpan* spans,
                    std::size_t count, int y, int h, int city);
// One fill call per row and span: the plain form the vertex array replaces.
void fill_mana_rows_per_call(qm::shared::render::IRenderer* renderer, const ManaSpan* spans,
                             std::size_t count, int y, int h, int city);

namespace CrusadeHud {

// Where the war bar stands while a war runs: as drawn in the last frame, or,
// before the first report has drawn it, where the chosen look will draw it
// (at its full size unless collapsed). Empty when the look hides the bar.
CrusadeHudRect bar_area(const CrusadeHudState& state);

void draw_style_compact(CrusadeHudState& state, const CrusadeHudView& view);
void draw_style_banner(CrusadeHudState& state, const CrusadeHudView& view);

void draw_magic_generator(CrusadeHudState& state, const CrusadeHudView& view, int city, int icon,
                          float x, float y);
void draw_mana_bar(const CrusadeHudState& state, const CrusadeHudView& view, int city, float x,
                   float y, float width, float height);
void draw_city_label(const CrusadeHudView& view, int city, float x, float y, float size,
                     int anchor);
void draw_counters(const CrusadeHudState& state, const CrusadeHudView& view, int city, float x,
                   float y, float size, int anchor, int kills_icon, int meteors_icon);
void draw_shield_generators(const CrusadeHudState& state, const CrusadeHudView& view, int city,
                            int standing_icon, int fallen_icon, float x, float y, float gap,
                            bool mirrored);
void draw_timer(const CrusadeHudView& view, float x, float y, int size,
                qm::shared::render::RgbaColor colour, bool shadow);
void draw_meteor_flights(const CrusadeHudState& state, const CrusadeHudView& view, float top_limit,
                         float base);

}  // namespace CrusadeHud
