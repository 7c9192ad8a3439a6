// The city guide view, drawn every frame while a guide is active. It keeps
// nothing between frames: the timers and indexes are the guide's state.
#include "client/windows/tutorial/city_guide_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/options/tr.h"
#include "client/windows/tutorial/city_guides.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/tutorial/portal_map.h"
#include "client/world/map/map_data.h"

namespace qm::client::navi {
namespace {

using qm::shared::render::RgbaColor;
namespace text = qm::shared::text;

constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kMarkerWhite{246, 244, 236, 255};
constexpr RgbaColor kDoorBlue{150, 200, 255, 150};
constexpr RgbaColor kSafeFill{90, 200, 140, 255};
constexpr RgbaColor kSafeOutline{120, 230, 170, 255};
constexpr RgbaColor kZoneFill{220, 110, 60, 255};
constexpr RgbaColor kZoneOutline{230, 140, 80, 255};
constexpr RgbaColor kChosenExit{255, 226, 140, 255};
constexpr RgbaColor kOtherExit{230, 205, 120, 255};
constexpr RgbaColor kLabelBox{0, 0, 0, 165};

constexpr int kCornerSide = 128;
constexpr int kPanelTop = 36;
constexpr int kPanelSide = 8;
constexpr std::uint32_t kPulseMs = 1300;
constexpr int kDotSize = 4;
constexpr int kDotStep = 9;
constexpr int kDefaultAnchorRadius = 10;

// Cut to 32 bits, so elapsed times must come from unsigned subtraction, which stays right when the
// counter wraps. Comparing two raw values would not.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Replaces the colour's alpha instead of scaling it. The clamp must come before the cast, as a
// byte would wrap: 300 becomes 255, not 44.
RgbaColor with_alpha(RgbaColor c, int alpha) {
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

// Fast start and soft stop: 0 gives 0, 0.5 gives 0.875 and 1 gives exactly 1, which
// draw_city_guide needs for its test that the width has finished growing.
float ease(float x) {
  const float r = 1.0f - x;
  return 1.0f - r * r * r;
}

// A text without a translation is shown as written.
std::string translated(const char* english) {
  const char* t = tr(english);
  return t != nullptr ? t : english;
}

int trunc_i(float v) { return static_cast<int>(std::trunc(v)); }

// 0 -> 1 over the first half of the period, back over the second.
float pulse() {
  // With the 1300 ms period, 325 gives 0.5, 650 gives 1 and 975 gives 0.5 again. The phase follows
  // the clock, not the chapter, so a new chapter does not restart it.
  const std::uint32_t c = now_ms() % kPulseMs;
  const float half = static_cast<float>(kPulseMs / 2);
  return c < kPulseMs / 2 ? static_cast<float>(c) / half : static_cast<float>(kPulseMs - c) / half;
}

// A caption waiting to be drawn: x is its centre, top its upper edge. The mark functions collect
// these so that draw_labels can put them above every mark, and the colour's alpha carries the
// mark's fade along.
struct Label {
  std::string text;
  int x = 0;
  int top = 0;
  RgbaColor colour;
};

// Tile values come from the tutorial file: a wild one still lands on a
// screen coordinate an int holds, far off the screen.
constexpr float kFarOff = 1.0e6f;

// Converting a float outside int's range is undefined behaviour, so the limit has to be applied
// before the conversion, not after.
int to_pixels(float v) { return trunc_i(std::clamp(v, -kFarOff, kFarOff)); }

// The map square and the map's size in tiles, for tile-to-screen.
struct Square {
  int x = 0;
  int y = 0;
  int side = 0;
  // These two are divisors and must not be 0. They start at 1, and draw_city_guide rejects a map
  // without a positive size before it fills them in.
  int map_w = 1;
  int map_h = 1;
  // sw and sh scale a length, while sx and sy also add the square's corner. On a map 300 tiles
  // wide shown 700 pixels wide, 75 tiles give 175 pixels. Each axis has its own scale, so an
  // oblong map is stretched to the square.
  int sw(int w) const { return to_pixels(static_cast<float>(w) / static_cast<float>(map_w) * static_cast<float>(side)); }
  int sh(int h) const { return to_pixels(static_cast<float>(h) / static_cast<float>(map_h) * static_cast<float>(side)); }
  int sx(int tx) const { return x + sw(tx); }
  int sy(int ty) const { return y + sh(ty); }
};

// What the guide's bubble points at: a centre and a radius in screen pixels. The mark functions
// overwrite it only once their main mark is really drawn.
struct Anchor {
  int x = 0;
  int y = 0;
  int r = kDefaultAnchorRadius;
};

void fill(CGame& game, int x, int y, int w, int h, RgbaColor c) { game.renderer->fill_rect(x, y, w, h, &c); }
void frame(CGame& game, int x, int y, int w, int h, RgbaColor c, int thickness) {
  game.renderer->draw_rect(x, y, w, h, &c, thickness);
}
// A square of half-size n centred on (x, y).
void square(CGame& game, int x, int y, int n, RgbaColor c, int thickness) {
  frame(game, x - n, y - n, 2 * n + 1, 2 * n + 1, c, thickness);
}

// How far item `index` has faded in, 0 while it is not yet drawn.
float entry_fade(std::uint32_t since_chapter, int index) {
  // Item 2 starts at 440 ms, is half visible at 570 and full at 700. The test below must precede
  // the subtraction, which would wrap to a huge unsigned value for an item whose turn has not
  // come.
  const std::uint32_t start = kCityItemStaggerMs * static_cast<std::uint32_t>(index);
  if (since_chapter <= start) return 0.0f;
  return std::min(static_cast<float>(since_chapter - start) / static_cast<float>(kCityItemFadeMs), 1.0f);
}

void draw_quest_officer(CGame& game, const Square& q, float p, std::vector<Label>& labels, Anchor& anchor) {
  const auto officer = std::find_if(game.m_npc_markers.begin(), game.m_npc_markers.end(),
                                    [](const NpcMarker& m) { return m.npc_type < 0; });
  // The same negative npc_type test decides in chapter_available whether this chapter is offered.
  // If the marker goes away while the chapter shows, no mark is drawn and the bubble stays on the
  // middle of the map.
  if (officer == game.m_npc_markers.end()) return;
  const int qx = q.sx(officer->x);
  const int qy = q.sy(officer->y);
  // The half-size swings between 7 and 11 pixels. The label's top and the anchor's radius use the
  // same n, so both move with the frame.
  const int n = 7 + trunc_i(4.0f * p);
  square(game, qx, qy, n, kGold, 2);
  fill(game, qx - 3, qy - 3, 7, 7, kMarkerWhite);
  labels.push_back({translated("Quest Officer"), qx, qy + n + 3, kGold});
  anchor = {qx, qy, n};
}

void draw_exits(CGame& game, const CityChapter& chapter, const Square& q, float p, std::uint32_t te,
                std::vector<Label>& labels, Anchor& anchor) {
  const int cx = q.map_w / 2;
  const int cy = q.map_h / 2;
  std::size_t chosen = 0;
  // -1 means no candidate yet. The spot nearest the map's centre wins, and the strict comparison
  // keeps the earlier one on a tie. With the centre at (100, 100), a spot at (150, 100) scores
  // 2500 and beats one at (100, 10) with 8100.
  long long best = -1;
  for (std::size_t i = 0; i < chapter.spots.size(); ++i) {
    const long long dx = chapter.spots[i].x - cx;
    const long long dy = chapter.spots[i].y - cy;
    const long long d = dx * dx + dy * dy;
    if (best < 0 || d < best) {
      best = d;
      chosen = i;
    }
  }
  for (std::size_t i = 0; i < chapter.spots.size(); ++i) {
    // The choice above ignores the fade, so the main exit may appear late: at index 2 it waits 440
    // ms, and until then the anchor keeps the value the caller gave it.
    const float u = entry_fade(te, static_cast<int>(i));
    if (u <= 0.0f) continue;
    const CitySpot& spot = chapter.spots[i];
    const int px = q.sx(spot.x);
    const int py = q.sy(spot.y);
    const bool is_chosen = i == chosen;
    const int n = is_chosen ? 8 + trunc_i(4.0f * p) : 6;
    square(game, px, py, n, with_alpha(kGold, trunc_i((is_chosen ? 255.0f : 165.0f) * u)), is_chosen ? 2 : 1);
    labels.push_back({"-> " + map_display_name(game, spot.dest), px, py + n + 2,
                      with_alpha(is_chosen ? kChosenExit : kOtherExit, trunc_i(255.0f * u))});
    if (is_chosen) anchor = {px, py, n};
  }
}

void draw_zones(CGame& game, const CityChapter& chapter, const Square& q, float p, std::uint32_t te,
                std::vector<Label>& labels, Anchor& anchor) {
  // Kinds other than "safe" get the zone colours and the NPC figure, because the caller sends
  // every kind it does not test for here.
  const bool safe = chapter.kind == "safe";
  const RgbaColor fill_colour = safe ? kSafeFill : kZoneFill;
  const RgbaColor outline_colour = safe ? kSafeOutline : kZoneOutline;
  const int cx = q.map_w / 2;
  const int cy = q.map_h / 2;
  std::size_t chosen = 0;
  long long best = -1;
  for (std::size_t i = 0; i < chapter.zones.size(); ++i) {
    const CityZone& z = chapter.zones[i];
    // Distance is measured from the zone's middle, not its corner. Widening to long long before
    // adding keeps extreme tile values from overflowing an int.
    const long long dx = static_cast<long long>(z.w / 2) + z.x - cx;
    const long long dy = static_cast<long long>(z.h / 2) + z.y - cy;
    const long long d = dx * dx + dy * dy;
    if (best < 0 || d < best) {
      best = d;
      chosen = i;
    }
  }
  for (std::size_t i = 0; i < chapter.zones.size(); ++i) {
    const float u = entry_fade(te, static_cast<int>(i));
    if (u <= 0.0f) continue;
    const CityZone& zone = chapter.zones[i];
    const bool is_chosen = i == chosen;
    const int x = q.sx(zone.x);
    const int y = q.sy(zone.y);
    // A zone of a few tiles could shrink to nothing on a large map, so each side is kept at 4
    // pixels or more.
    const int w = std::max(4, q.sw(zone.w));
    const int h = std::max(4, q.sh(zone.h));
    // The pulse moves the alpha between 46 and 76, then the fade scales it: p = 0.5 gives 61, and
    // at half fade 30. The figure is drawn after this fill and before the outline, so the tint
    // does not cover it.
    fill(game, x, y, w, h, with_alpha(fill_colour, trunc_i(static_cast<float>(trunc_i(46.0f + 30.0f * p)) * u)));
    if (!safe) draw_zone_npc(game, zone, x, y, w, h, u);
    frame(game, x, y, w, h, with_alpha(outline_colour, trunc_i(255.0f * u)), is_chosen ? 2 : 1);
    labels.push_back({zone.name.empty() ? translated("Safe") : zone.name, x + w / 2, y + h + 2,
                      with_alpha(outline_colour, trunc_i(255.0f * u))});
    if (is_chosen) {
      // A fainter second outline breathes 3 to 6 pixels outside the main zone. The anchor's radius
      // takes it in: a 40 by 20 zone with k = 3 gives 3 + 20 = 23.
      const int k = 3 + trunc_i(3.0f * p);
      frame(game, x - k, y - k, w + 2 * k, h + 2 * k, with_alpha(outline_colour, trunc_i(128.0f * u)), 1);
      anchor = {x + w / 2, y + h / 2, k + std::max(w, h) / 2};
    }
  }
}

// Clamped to the lower bound last, so it wins when the range is empty.
int clamp_low_wins(int v, int low, int high) { return std::max(std::min(v, high), low); }

void draw_labels(CGame& game, const std::vector<Label>& labels, const Square& q) {
  for (const Label& label : labels) {
    // One 64-bit result holds both sizes: the width in the low 32 bits, the height in the high 32.
    const std::uint64_t m = text::measure_text(0, label.text.c_str(), 0, false);
    const int tw = static_cast<int>(m & 0xFFFFFFFFu);
    const int th = static_cast<int>(m >> 32);
    // The box is tw + 4 wide and is kept one pixel inside the square. With q.x = 100, side = 500
    // and tw = 60, a label centred at 590 would start at 558; it is moved to 535 and ends at 599.
    // A text wider than the map starts at the left edge and runs over the right.
    const int bx = clamp_low_wins(label.x - tw / 2 - 2, q.x + 1, q.x + q.side - tw - 5);
    const int by = clamp_low_wins(label.top, q.y + 1, q.y + q.side - 3 - th);
    fill(game, bx, by, tw + 4, th + 2, kLabelBox);
    text::TextStyle style;
    style.color = label.colour;
    style.opacity = static_cast<float>(label.colour.a) / 255.0f;
    text::draw_text(0, bx + 2, by + 1, label.text.c_str(), &style);
  }
}

void draw_dots(CGame& game, const CityMap& city, int current, const MapPanelRect& panel) {
  int n = 0;
  int j = 0;
  // Unavailable chapters get no dot, so the lit dot's position has to be counted too. With five
  // chapters, the second unavailable and the fourth showing, n is 4 and j is 2: the third dot is
  // lit.
  for (std::size_t i = 0; i < city.chapters.size(); ++i) {
    if (!chapter_available(game, city.chapters[i])) continue;
    if (static_cast<int>(i) < current) ++j;
    ++n;
  }
  const int left = panel.panel_x + panel.panel_w / 2 - (kDotStep * n) / 2;
  const int top = panel.caption_y + panel.caption_h / 2 - 2;
  for (int k = 0; k < n; ++k) {
    fill(game, left + kDotStep * k, top, kDotSize, kDotSize, with_alpha(kGold, k == j ? 255 : 90));
  }
}

}  // namespace

bool draw_city_guide(CGame& game) {
  NaviState& s = state();
  // Cleared before any early return, so that a frame which draws no guide does not leave the last
  // frame's rectangles behind.
  s.city_window = {};
  s.city_bubble = {};
  s.city_next = {};
  s.city_skip = {};
  s.city_close = {};
  if (s.city_map_index < 0 || s.city_map_index >= static_cast<int>(s.city_maps.size())) return false;
  if (game.renderer == nullptr || game.map_data == nullptr) return false;
  if (game.map_data->map_size_x <= 0 || game.map_data->map_size_y <= 0) return false;
  if (!minimap3d::has_minimap_texture(game)) return false;
  const CityMap& city = s.city_maps[static_cast<std::size_t>(s.city_map_index)];

  const auto& screen = qm::shared::render::get_screen_layout();
  const int W = screen.logical_width;
  const int H = screen.logical_height;
  Square q;
  // 70 percent of the shorter screen side: 1024 by 768 gives 537 pixels. The panel's size is then
  // derived from this square, and the square's position from the panel.
  q.side = std::min(W, H) * 70 / 100;
  q.map_w = game.map_data->map_size_x;
  q.map_h = game.map_data->map_size_y;
  const std::string title = map_display_name(game, game.map_key);
  const MapPanelRect panel = map_panel_rect(q.side);
  q.x = panel.panel_x + kPanelSide;
  q.y = panel.panel_y + kPanelTop;
  const int side = q.side;

  // The opening: flight, then width, then height.
  const std::uint32_t now = now_ms();
  const float h = std::min(static_cast<float>(now - s.guide_start_ms) / static_cast<float>(kCityFlyOutMs), 1.0f);
  // Three stages share the progress h and follow each other: flight until about 686 ms, width
  // until about 1098 ms, height until 1525 ms. At 900 ms, h is 0.59, so o is 1, c about 0.52 and v
  // still 0.
  const float o = std::clamp(h / 0.45f, 0.0f, 1.0f);
  const float c = std::clamp((h - 0.45f) / 0.27f, 0.0f, 1.0f);
  const float v = std::clamp((h - 0.72f) / 0.28f, 0.0f, 1.0f);
  // Used when the guide map window cannot be found or has no size: a 128 pixel square in the top
  // right corner. The window's enabled flag is not asked, since start_guide clears it and the
  // place is still wanted.
  NaviRect source{W - kCornerSide, 0, kCornerSide, kCornerSide};
  if (const DialogManager* dialogs = get_dialog_manager()) {
    if (const IDialogBox* minimap = dialogs->get_dialog(kGuideMapWindow); minimap != nullptr && minimap->w > 0 &&
                                                                          minimap->h > 0) {
      source = {minimap->x, minimap->y, minimap->w, minimap->h};
    }
  }
  const float scx = static_cast<float>(source.x) + static_cast<float>(source.w) / 2.0f;
  const float scy = static_cast<float>(source.y) + static_cast<float>(source.h) / 2.0f;
  const float half = static_cast<float>(side) / 2.0f;
  // The centre is what travels, and the box is laid around it afterwards, so it grows evenly to
  // both sides. From a 128 pixel source to a side of 537, c = 0.5 gives a width of 485.
  const float bcx = (static_cast<float>(q.x) + half - scx) * ease(o) + scx;
  const float bcy = (static_cast<float>(q.y) + half - scy) * ease(o) + scy;
  const int D = trunc_i(static_cast<float>(side - source.w) * ease(c) + static_cast<float>(source.w));
  const int A = trunc_i(ease(v) * static_cast<float>(side - source.h) + static_cast<float>(source.h));
  const int box_x = trunc_i(bcx - static_cast<float>(D) / 2.0f);
  const int box_y = trunc_i(bcy - static_cast<float>(A) / 2.0f);

  fill(game, 0, 0, W, H, RgbaColor{0, 0, 0, static_cast<std::uint8_t>(trunc_i(170.0f * h))});
  if (h < 1.0f) {
    const RgbaColor trail = with_alpha(kGold, trunc_i(120.0f * (1.0f - h)));
    const int x1 = trunc_i(scx);
    const int y1 = trunc_i(scy);
    const int x2 = box_x + D / 2;
    const int y2 = box_y + A / 2;
    game.renderer->draw_line(x1, y1, x2, y2, &trail, false);
    game.renderer->draw_line(x1, y1 + 1, x2, y2 + 1, &trail, false);
  }

  const float ec = ease(c);
  // The borders open together with the width. Their full sizes, 8 and 36, equal kPanelSide and
  // kPanelTop, so the finished window lands on the corner of the panel; change them together.
  const int e = trunc_i(8.0f * ec);
  const int t = trunc_i(36.0f * ec);
  const int b = trunc_i(static_cast<float>(panel.panel_y + panel.panel_h - panel.caption_y) * ec);
  const NaviRect window{box_x - e, box_y - t, D + 2 * e, t + b + A};
  draw_window_body(game.renderer, static_cast<float>(window.x), static_cast<float>(window.y),
                   static_cast<float>(window.w), static_cast<float>(window.h), true);
  // The header waits until the full width is reached. The close rectangle is published later
  // still, when the whole opening is over.
  if (ec >= 1.0f) {
    const NaviRect close = draw_map_panel_header(game.renderer, window.x, window.y, window.w, title);
    if (h >= 1.0f) s.city_close = close;
  }
  s.city_window = window;

  // The preview begins with the final square even during the opening, and the moving box is given
  // only to the end call. Both ways out below must make that end call.
  minimap3d::begin_minimap_preview(game, q.x, q.y, side);
  const int chapter_index = s.city_chapter_index;
  // The index is still -1 between the start and the first goto_chapter, so only the map is shown
  // then, without marks or bubble.
  if (h < 1.0f || chapter_index < 0 || chapter_index >= static_cast<int>(city.chapters.size())) {
    minimap3d::end_minimap_preview(game, box_x, box_y, D, A);
    return true;
  }
  const CityChapter& chapter = city.chapters[static_cast<std::size_t>(chapter_index)];
  // The fallback aim is the middle of the map, for frames in which the chapter's main mark is not
  // yet visible.
  Anchor anchor{q.x + side / 2, q.y + side / 2, kDefaultAnchorRadius};
  std::vector<Label> labels;
  const float p = pulse();
  for (const DoorPoint& door : city.doors) {
    fill(game, q.sx(door.first) - 2, q.sy(door.second) - 2, 5, 5, kDoorBlue);
  }
  const std::uint32_t te = now - s.chapter_start_ms;
  if (chapter.kind == "quest_officer") {
    draw_quest_officer(game, q, p, labels, anchor);
  } else if (chapter.kind == "exits") {
    draw_exits(game, chapter, q, p, te, labels, anchor);
  } else {
    draw_zones(game, chapter, q, p, te, labels, anchor);
  }
  minimap3d::end_minimap_preview(game, q.x, q.y, side, side);
  // Labels, dots and bubble wait until the preview has ended, so no mark is drawn over them.
  draw_labels(game, labels, q);
  draw_dots(game, city, chapter_index, panel);
  draw_anchored_bubble(game, NaviRect{q.x, q.y, side, side}, anchor.x, anchor.y, anchor.r,
                       translated(chapter.text.c_str()), true, s.city_bubble, s.city_next, s.city_skip);
  return true;
}

void draw_zone_npc(CGame& game, const CityZone& zone, int x, int y, int w, int h, float alpha) {
  if (zone.npc < 0) return;
  const std::int16_t type = game.get_npc_sprite_type(static_cast<std::int16_t>(zone.npc));
  if (type < 10) return;
  qm::shared::sprite::ISprite* sheet = game.sprites.get(kNpcSheetBase + static_cast<std::uint64_t>(type) * kNpcSheetStride);
  if (sheet == nullptr) return;
  // The first frame only asks for the sheet and draws no figure. As the view is redrawn every
  // frame, the figure appears once loading is done.
  if (!sheet->is_loaded()) {
    sheet->load_async(false);
    return;
  }
  const qm::shared::sprite::FrameRect f = sheet->frame_rect(0);
  const float fw = static_cast<float>(f.width);
  const float fh = static_cast<float>(f.height);
  // Written as a negated "greater than" so that NaN is refused as well as zero, before the
  // divisions below.
  if (!(fw > 0.0f) || !(fh > 0.0f)) return;
  // Fits the figure into 78 percent of the zone and never enlarges it. For a 100 by 50 zone and a
  // 60 by 80 frame, the height decides: 39 / 80, about 0.49. A result under 5 pixels either way is
  // not drawn.
  const float k = std::min({static_cast<float>(h) * 0.78f / fh, static_cast<float>(w) * 0.78f / fw, 1.0f});
  const int kw = trunc_i(k * fw);
  const int kh = trunc_i(k * fh);
  if (kw < 5 || kh < 5) return;
  qm::shared::sprite::SpriteDrawParams params;
  params.scale = k;
  // The position below is worked out as the figure's top left corner, so the sheet's own pivot
  // must not shift it.
  params.ignore_pivot = true;
  params.alpha = std::clamp(alpha, 0.0f, 1.0f);
  sheet->draw(x + (w - kw) / 2, y + (h - kh) / 2, 0, &params);
}

}  // namespace qm::client::navi
