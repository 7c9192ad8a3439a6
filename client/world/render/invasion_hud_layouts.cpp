// The invasion HUD's three layouts: the classic centre panel with its wave
// track, the row of monster cards, and the side list.
#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/ui/hud/hud_paint.h"
#include "client/ui/skin/window_skin.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/render/event_strip.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_parts.h"

using qm::shared::render::IRenderer;

namespace invasion_hud {
namespace {

// Draws one frame of the HUD from the view, which is only read, and from the HUD state, whose
// groups supply the monsters. While drawing, the layouts also write to that state: the panel
// rectangle, and a hit area for each face they place. Each layout paints its body first and then
// puts tracks, faces, bars and text on top. The classic panel and the cards grow down from a given
// y and return their bottom, while the side list has a fixed place and returns nothing. Heights
// and offsets are separate sums of pixel numbers, so moving one element means adjusting the sums
// that count it.
constexpr int kClassicWidth = 330;
constexpr int kTrackInset = 22;
// The inset on both sides and the track add up to the panel width: 22 + 286 + 22 = 330.
constexpr int kTrackLength = 286;
// The wave count arrives in one byte; more markers than that are never meant.
constexpr int kMostMarkers = 255;
constexpr Colour kTrackBase{0, 0, 0, 153};
// One colour for each pixel row of the track, which is 3 high; the row loop in draw_wave_track
// indexes this array directly.
constexpr Colour kGoldStops[3] = {{246, 220, 147, 255}, {184, 134, 46, 255}, {110, 77, 23, 255}};
constexpr Colour kOtherWaveLabel{164, 154, 134, 255};
constexpr Colour kBossBarName{255, 217, 207, 255};
constexpr Colour kUnknownBossDisc{40, 10, 12, 235};
constexpr Colour kUnknownBossRing{200, 60, 55, 255};
constexpr Colour kUnknownBossMark{230, 90, 80, 255};
constexpr Colour kFutureDisc{10, 10, 14, 235};
// The step is the card width plus a gap of 6; draw_cards takes that 6 off again after the last
// card.
constexpr int kCardStep = 58;
constexpr int kCardWidth = 52;
constexpr int kCardHeight = 66;
constexpr int kRowStep = 26;
constexpr float kFinishedAlpha = 0.35f;

// How full a group's bar is: 3 left of 12 gives 0.25, so the bar empties as monsters die. A boss
// group uses the boss's health instead of its count, and a total of 0 gives an empty bar rather
// than a division by zero. The result may lie outside 0 to 1, since draw_invasion_progress_bar
// clamps it.
float fill_of(const InvasionGroup& g, float boss_fraction) {
  if (g.boss != 0) return boss_fraction;
  return g.total > 0 ? static_cast<float>(g.left) / static_cast<float>(g.total) : 0.0f;
}

void draw_body(IRenderer* renderer, int x, int y, int w, int h, float percent) {
  // The scope object applies the opacity until the function returns, so it covers the body alone
  // and not what the caller draws afterwards.
  const UiOpacityScope body(percent / 100.0f);
  draw_window_body(renderer, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                   static_cast<float>(h), true);
}

std::string shown_time(std::int32_t seconds_left) { return format_mmss(seconds_left); }

// Up to three faces of the groups still fighting (or the first group when
// all are done) around the current wave's marker.
void draw_current_marker(const Frame& f, float x, int y, float radius) {
  // Holds pointers into the state's groups, so that list must not change before the loop below is
  // done.
  std::vector<const InvasionGroup*> shown;
  for (const InvasionGroup& g : f.state.groups) {
    if (g.left > 0 && shown.size() < 3) shown.push_back(&g);
  }
  if (shown.empty() && !f.state.groups.empty()) shown.push_back(&f.state.groups.front());
  // Offset x, offset y and side for each face: the first is large and central, the other two are
  // small, lower and to either side. There are three places, which is why the search above stops
  // at three groups.
  const float places[3][3] = {
      {0.0f, 30.0f, 22.0f}, {-13.64f, 37.04f, 9.24f}, {13.64f, 37.04f, 9.24f}};
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const InvasionGroup& g = *shown[i];
    const float fx = x + places[i][0];
    const float fy = static_cast<float>(y) + places[i][1];
    // The hit area uses the same popped side as the picture here, while the cards and the side
    // list keep a fixed hit size.
    const float side = places[i][2] * kill_pop(f.now, g.kill_time);
    draw_invasion_face(f.renderer, g.npc_type, g.boss != 0, fx, fy, side);
    add_face_hit(f.state, fx, fy, side, g.npc_type, g.left, g.total, g.boss, 0);
  }
  // s swings between 0 and 1 with the frame time. The ring's alpha follows it from 50 to 80 % and,
  // for a radius of 11, its diameter goes from 26 to 28.
  const float s = 0.5f + 0.5f * std::sin(static_cast<float>(f.now) / 300.0f);
  Colour ring = kTextLight;
  ring.a = static_cast<std::uint8_t>(nearest((0.5f + 0.3f * s) * 255.0f));
  draw_sheet_cell(f.renderer, kFacesSheet, kRingCell, kMarkerRow, x, static_cast<float>(y + 30),
                  (radius + 2.0f + s) * 2.0f, ring);
}

void draw_question_mark(float x, float y, Colour colour) {
  draw_anchored_text(0, "?", x, y, 10, colour, kAnchorCentre, false);
}

void draw_wave_track(const Frame& f, int left, int y) {
  const InvasionView& v = f.view;
  // At least two markers, because the spacing and the filled part both divide by markers - 1.
  const int markers = std::clamp(v.wave_count, 2, kMostMarkers);
  hud_draw::fill(f.renderer, left + kTrackInset, y + 29, kTrackLength, 3, kTrackBase);
  // The finished part of the current wave, from the monsters left against max_left. It stays 0 in
  // boss mode and while max_left is below 1, which also keeps the division valid.
  float m = 0.0f;
  if (!f.boss_mode && f.state.max_left >= 1) {
    m = 1.0f - static_cast<float>(v.monsters_left) / static_cast<float>(f.state.max_left);
  }
  // Wave 3 of 5 with 5 of 20 monsters left gives m = 0.75 and done = 2.75 / 4 = 0.6875, so about
  // 197 of the 286 pixels are gold. The clamp below covers a wave of 0 or one past the last
  // marker.
  const float done = (static_cast<float>(v.wave) - 1.0f + m) / static_cast<float>(markers - 1);
  const int filled = nearest(kTrackLength * std::clamp(done, 0.0f, 1.0f));
  for (int row = 0; row < 3 && filled > 0; ++row) {
    hud_draw::fill(f.renderer, left + kTrackInset, y + 29 + row, filled, 1, kGoldStops[row]);
  }

  const float cy = static_cast<float>(y + 30);
  for (int j = 1; j <= markers; ++j) {
    // Multiplying before dividing puts the first marker on the track's left end and the last
    // exactly on its right end; five markers stand 71.5 pixels apart.
    const float x = static_cast<float>(left + kTrackInset) +
                    static_cast<float>((j - 1) * kTrackLength) / static_cast<float>(markers - 1);
    const bool current = j == v.wave;
    const bool last = j == markers;
    const float radius = current ? 11.0f : 6.6f;
    // The order of the cases matters. The current wave comes first, so on the last wave the
    // fighting groups replace the boss marker; the last marker comes before the finished ones, so
    // it keeps its boss look once the wave number has passed it.
    if (current) {
      draw_current_marker(f, x, y, radius);
    } else if (last && v.boss_type > 0) {
      const float side = 2.4f * radius;
      // The boss face is dimmed until the wave number goes beyond the last marker.
      draw_monster_face(f.renderer, false, v.boss_type, true, x, cy, side,
                        v.wave > markers ? 1.0f : 0.75f);
      add_face_hit(f.state, x, cy, side, v.boss_type, 0, 0, 1, 1);
    } else if (last) {
      draw_sheet_cell(f.renderer, kFacesSheet, kDiscCell, kMarkerRow, x, cy, 2 * radius,
                      kUnknownBossDisc);
      draw_sheet_cell(f.renderer, kFacesSheet, kRingCell, kMarkerRow, x, cy, 2 * radius,
                      kUnknownBossRing);
      draw_question_mark(x, cy, kUnknownBossMark);
    } else if (j < v.wave) {
      draw_sheet_cell(f.renderer, kFacesSheet, kDoneDiscCell, kMarkerRow, x, cy, 2 * radius,
                      kWhite);
      draw_sheet_cell(f.renderer, kFacesSheet, kDoneMarkCell, kMarkerRow, x, cy, 2 * radius,
                      kWhite);
    } else {
      draw_sheet_cell(f.renderer, kFacesSheet, kDiscCell, kMarkerRow, x, cy, 2 * radius,
                      kFutureDisc);
      draw_sheet_cell(f.renderer, kFacesSheet, kRimCell, kMarkerRow, x, cy, 2 * radius, kWhite);
      draw_question_mark(x, cy, accent_light());
    }
    // The last marker is labelled as the boss wave instead of by number, also while it is the
    // current one.
    draw_anchored_text(0, last ? upper(kBossWaveText) : std::to_string(j), x,
                       static_cast<float>(y + 47), 9, current ? kTextLight : kOtherWaveLabel,
                       kAnchorCentre, false);
  }
}

void draw_invasion_boss_bar(const Frame& f, int x, int y, int w) {
  const InvasionGroup* boss = boss_group(f.state);
  std::string name = boss != nullptr ? monster_name_for_type(f.game, boss->npc_type) : "";
  // Covers both a missing boss group and a type without a name in the NPC list.
  if (name.empty()) name = kBossWaveText;
  const float centre = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
  draw_anchored_text(0, upper(name), centre, static_cast<float>(y) + 4.5f, 11, kBossBarName,
                     kAnchorCentre, false);
  draw_invasion_progress_bar(f.renderer, x, y + 10, w, 7, f.state.boss_fraction, true);
  // Rounds up so that a boss with a sliver of health shows 1 % and not 0: a fraction of 0.001
  // gives 1, and 0 stays 0. The small subtraction keeps a product just above a whole number
  // through float error from being raised by one.
  const int percent = static_cast<int>(std::ceil(f.state.boss_fraction * 100.0f - 0.0001f));
  draw_anchored_text(0, std::to_string(percent) + "%", centre, static_cast<float>(y) + 13.6f, 9,
                     kWhite, kAnchorCentre, true);
}

}  // namespace

int draw_classic_panel(const Frame& f, int y) {
  const InvasionView& v = f.view;
  const int centre = f.screen_width / 2;
  const int left = nearest(static_cast<float>(centre) - 165.0f);
  // Boss mode adds 23 pixels, the same 23 that y0 moves down below, and the rank line adds 9.
  const int height = (f.boss_mode ? 97 : 74) + (rank_line_known(v) ? 9 : 0);
  draw_body(f.renderer, left, y, kClassicWidth, height,
            static_cast<float>(invasion_layout(f.style).frame_percent));
  draw_invasion_frame(f, left, y, kClassicWidth);
  f.state.panel_rect = {left, y, kClassicWidth, height};
  draw_wave_track(f, left, y);

  int y0 = y + 53;
  if (f.boss_mode) {
    draw_invasion_boss_bar(f, left + 12, y + 55, 306);
    y0 += 23;
  }
  const std::string status = format_int(kMonstersLeftText, v.monsters_left);
  const float status_y = static_cast<float>(y0 + 2);
  // With a timer, the count ends 4 pixels left of the centre and the dot and time start 4 pixels
  // right of it, so neither moves when the other changes length. Without one, the count is centred
  // alone.
  if (v.seconds_left < 0) {
    draw_anchored_text(0, status, static_cast<float>(centre), status_y, 10, kWhite, kAnchorCentre,
                       false);
  } else {
    draw_anchored_text(0, status, static_cast<float>(centre - 4), status_y, 10, kWhite,
                       kAnchorRight, false);
    draw_anchored_text(0, std::string(kDot) + "   " + shown_time(v.seconds_left),
                       static_cast<float>(centre + 4), status_y, 10,
                       time_colour(f.now, v.seconds_left, kTextLight), kAnchorLeft, false);
  }
  draw_invasion_faction_bar(f, left + 12, y0 + 8, 306, 9, 9);
  draw_invasion_rank_line(f, static_cast<float>(centre), static_cast<float>(y0 + 23), 9);
  return y + height;
}

int draw_cards(const Frame& f, int y) {
  const InvasionView& v = f.view;
  InvasionHudState& s = f.state;
  const int count = static_cast<int>(s.groups.size());
  const int centre = f.screen_width / 2;
  // The last card has no gap after it: four cards take 4 * 58 - 6 = 226 pixels. Without groups
  // this is -6, and the count check further down keeps it away from the faction bar.
  const int cards_width = count * kCardStep - 6;
  // The header is at least 300 wide, so it can be wider than the cards. The row is therefore
  // centred by its own width: four cards around 640 start at 527, the header at 490.
  const int width = std::max(cards_width + 16, 300);
  const int left = nearest(static_cast<float>(centre) - static_cast<float>(width) / 2.0f);
  const float percent = static_cast<float>(invasion_layout(f.style).frame_percent);
  draw_body(f.renderer, left, y, width, 16, percent);
  draw_invasion_frame(f, left, y, width);
  if (v.seconds_left >= 0) {
    draw_anchored_text(0, shown_time(v.seconds_left), static_cast<float>(left + width - 18),
                       static_cast<float>(y + 8), 11, time_colour(f.now, v.seconds_left, kTextDim),
                       kAnchorRight, false);
  }

  const int first = nearest(static_cast<float>(centre) - static_cast<float>(cards_width) / 2.0f);
  for (int k = 0; k < count; ++k) {
    const InvasionGroup& g = s.groups[static_cast<std::size_t>(k)];
    const int x = first + k * kCardStep;
    const float mid = static_cast<float>(x + kCardWidth / 2);
    draw_body(f.renderer, x, y + 21, kCardWidth, kCardHeight, percent);
    draw_monster_face(f.renderer, true, g.npc_type, g.boss != 0, mid, static_cast<float>(y + 43),
                      40.0f * kill_pop(f.now, g.kill_time), g.left <= 0 ? kFinishedAlpha : 1.0f);
    // Passes the plain 40 and not the popped size, so the area under the mouse stays steady while
    // the face pops.
    add_face_hit(s, mid, static_cast<float>(y + 43), 40.0f, g.npc_type, g.left, g.total, g.boss, 0);
    const std::string name = upper(monster_name_for_type(f.game, g.npc_type));
    // The name is measured at size 8 and drops to 7 when wider than 48, which is the card's 52
    // less 2 on each side.
    const int size = hud_draw::text_width(name, 8) > 48 ? 7 : 8;
    draw_anchored_text(0, name, mid, static_cast<float>(y + 69), size,
                       g.boss != 0 ? kBossName : kCardName, kAnchorCentre, false);
    draw_invasion_progress_bar(f.renderer, x + 4, y + 74, 44, 5, fill_of(g, s.boss_fraction),
                               g.boss != 0);
    draw_anchored_text(0, format_invasion_count(g, s.boss_fraction, true), mid,
                       static_cast<float>(y + 82), 9, kWhite, kAnchorCentre, true);
  }

  // With no groups the panel ends below its header of 16. Otherwise the cards end at y + 87, the
  // faction bar runs from y + 90 to y + 98, and a rank line adds 8 to the bottom.
  int bottom = y + 16;
  if (count > 0) {
    draw_invasion_faction_bar(f, first, y + 90, cards_width, 8, 9);
    bottom = y + 100;
    if (rank_line_known(v)) {
      draw_invasion_rank_line(f, static_cast<float>(centre), static_cast<float>(bottom + 4), 9);
      bottom += 8;
    }
  }
  // Set last because the height is known only now; it spans header, cards and bar.
  s.panel_rect = {left, y, width, bottom - y};
  return bottom;
}

void draw_side_list(const Frame& f) {
  const InvasionView& v = f.view;
  InvasionHudState& s = f.state;
  const int count = static_cast<int>(s.groups.size());
  // The 50 covers the 33 pixels above the first row, the 9 of the faction bar and 8 below it.
  // Three groups without a rank line give 128, so the panel runs from 200 to 328 with the bar at
  // 311.
  const int height = count * kRowStep + 50 + (rank_line_known(v) ? 10 : 0);
  draw_body(f.renderer, 8, 200, 150, height,
            static_cast<float>(invasion_layout(f.style).frame_percent));
  {
    // The block ends the reduced opacity right after the header band, so the titles and rows are
    // not dimmed with it.
    const UiOpacityScope band(0.85f);
    draw_window_header(f.renderer, 8.0f, 200.0f, 150.0f, "", false, 26.0f, false, nullptr);
  }
  s.panel_rect = {8, 200, 150, height};
  s.header_rect = {8, 200, 150, 26};
  draw_anchored_text(0, upper(kInvasionText), 16.0f, 208.0f, 9, accent_light(), kAnchorLeft, false);
  draw_anchored_text(0, wave_title(f), 16.0f, 218.0f, 12, kTextDim, kAnchorLeft, false);
  if (v.seconds_left >= 0) {
    draw_anchored_text(0, shown_time(v.seconds_left), 150.0f, 218.0f, 11,
                       time_colour(f.now, v.seconds_left, kWhite), kAnchorRight, false);
  }
  draw_chevron(f.renderer, 149, 207);

  for (int k = 0; k < count; ++k) {
    const InvasionGroup& g = s.groups[static_cast<std::size_t>(k)];
    const int row = 233 + k * kRowStep;
    // A finished group keeps its row, with a faded face and grey text, so the rows below do not
    // move up when it is done.
    const bool finished = g.left <= 0;
    draw_monster_face(f.renderer, false, g.npc_type, g.boss != 0, 24.0f,
                      static_cast<float>(row + 10), 20.0f * kill_pop(f.now, g.kill_time),
                      finished ? kFinishedAlpha : 1.0f);
    add_face_hit(s, 24.0f, static_cast<float>(row + 10), 20.0f, g.npc_type, g.left, g.total, g.boss,
                 0);
    draw_anchored_text(0, upper(monster_name_for_type(f.game, g.npc_type)), 40.0f,
                       static_cast<float>(row + 5), 9, finished ? kDoneGrey : kCardName,
                       kAnchorLeft, false);
    draw_invasion_progress_bar(f.renderer, 40, row + 12, 88, 4, fill_of(g, s.boss_fraction),
                               g.boss != 0);
    draw_anchored_text(0, format_invasion_count(g, s.boss_fraction, false), 151.0f,
                       static_cast<float>(row + 7), 10, finished ? kDoneGrey : kWhite, kAnchorRight,
                       false);
  }
  const int bar_y = 233 + count * kRowStep;
  draw_invasion_faction_bar(f, 14, bar_y, 138, 9, 9);
  draw_invasion_rank_line(f, 83.0f, static_cast<float>(bar_y + 16), 9);
}

}  // namespace invasion_hud
