/*
 * Draws the marker layers that lie on top of the guide map and works out the text shown under the
 * mouse. A layer first returns if its data or switch is absent, then turns tile positions into
 * screen pixels through the context's mapping and skips whatever the mapping refuses. Some layers
 * add a bounds test of their own, which depends on the view. Invasion markers differ: they glide
 * between list updates, so they use fractional tiles and a track set that lives as long as the
 * process. Drawing is not free of side effects, since the flag layer and the recall layer write to
 * the shared map state.
 */
#include "client/ui/hud/guide_map_layers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "client/assets/null_sprite.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/net/world_entry_state.h"
#include "client/render/renderer.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/guide_map_services.h"
#include "client/ui/hud/hud_text_bounds.h"
#include "client/windows/minimap/minimap_markers.h"

namespace qm::hud {
namespace {

constexpr double kPi = 3.14159265358979323846;

// All four edges count as inside, so a test from x to x + 128 accepts 129 pixel columns.
bool inside(int px, int py, int left, int top, int right, int bottom) {
  return px >= left && px <= right && py >= top && py <= bottom;
}

// Quest marks and God's Eye keep the whole dot inside the view.
bool within_margin(const GuideLayerContext& c, int px, int py) {
  // The dot reaches from px - 2 to px + 2, and px + 3 is the first column past it. With c.x = 0
  // and a view 128 wide, px may run from 2 to 125.
  return px - 2 >= c.x && py - 2 >= c.y && px + 3 <= c.x + c.view_w && py + 3 <= c.y + c.view_h;
}

// Only the zoomed view is tested here, and the other views pass unchecked. The 10 pixel slack lets
// a marker whose centre lies just outside the 128 pixel square still show its near part.
bool zoomed_near_square(const GuideLayerContext& c, int px, int py) {
  return c.view != GuideView::kZoomed || inside(px, py, c.x - 10, c.y - 10, c.x + 138, c.y + 138);
}

bool classic(GuideView view) { return view != GuideView::kMinimap; }

void fill(qm::shared::render::IRenderer* r, int x, int y, int w, int h, const Colour& colour) {
  r->fill_rect(x, y, w, h, &colour);
}

// A true result means get(key) is not null, so callers dereference it without another check.
bool has_sprite(const SpriteTable* table, std::uint64_t key) {
  return table != nullptr && table->get(key) != nullptr;
}

// 0.7 .. 1.0 over 1400 ms.
float slow_pulse(std::uint32_t clock) {
  // The cosine is 1 at phase 0, giving 1.0, and -1 at phase 700, giving 0.7.
  return static_cast<float>((std::cos(2.0 * kPi * static_cast<double>(clock % 1400) / 1400.0) * 0.5 +
                             0.5) * 0.3 + 0.7);
}

}  // namespace

// Lets callers draw without a null check. A key above INT64_MAX would turn negative in the cast
// below, so it gets the null sprite instead.
qm::shared::sprite::ISprite& sprite_or_null(const SpriteTable& table, std::uint64_t key) {
  if (key > static_cast<std::uint64_t>(INT64_MAX)) return qm::shared::sprite::NullSprite::instance();
  return table.get_or_missing(static_cast<std::int64_t>(key));
}

bool same_text_nocase(const std::string& a, const std::string& b) {
  // Equal sizes are what make b[i] valid in the loop. Two empty strings compare as equal.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // std::tolower is undefined for negative values other than EOF, so a plain char must go
    // through unsigned char first.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Two overlapping rectangles form a square of side 2r + 1 without its four corner pixels. For r =
// 2 they are 3x5 and 5x3; for r = 1 they make a plus sign.
void draw_dot(qm::shared::render::IRenderer* renderer, int cx, int cy, int r, const Colour& colour) {
  fill(renderer, cx - r + 1, cy - r, 2 * r - 1, 2 * r + 1, colour);
  fill(renderer, cx - r, cy - r + 1, 2 * r + 1, 2 * r - 1, colour);
}

// Takes the entries with a type of zero or more. The negative ones in the same list belong to
// draw_quest_marks, so no entry is drawn by both.
void draw_npc_icons(const GuideLayerContext& c) {
  if (!c.npc_icons_on || c.npcs == nullptr || c.game == nullptr || c.sprites == nullptr) return;
  for (const NpcMarker& npc : *c.npcs) {
    if (npc.npc_type < 0) continue;
    const int type = c.game->get_npc_sprite_type(npc.npc_type);
    if (type <= 9) continue;
    // Keys are spaced 56 apart per sprite type: type 10 gives 16440 + 560 = 17000.
    const std::uint64_t key = 16440 + 56 * static_cast<std::uint64_t>(type);
    if (!has_sprite(c.sprites, key)) continue;
    qm::shared::sprite::ISprite& sprite = *c.sprites->get(key);
    const auto frame = sprite.frame_rect(0);
    const float k = static_cast<float>(std::max(frame.width, frame.height)) * 0.22f;
    // Icons shrink to 0.22 of their size, but the longer side is held to about 16 pixels. A 50
    // pixel frame gives k = 11 and keeps 0.22; a 100 pixel frame gives k = 22, so s = 3.52 / 22 =
    // 0.16 and the side becomes 16.
    const float s = k > 16.0f ? 3.52f / k : 0.22f;
    int px = 0, py = 0;
    if (!c.map(npc.x, npc.y, px, py)) continue;
    const int sw = static_cast<int>(frame.width * s);
    const int sh = static_cast<int>(frame.height * s);
    const int left = px - sw / 2;
    const int top = py - sh / 2;
    // An icon that would cross the edge of the 128 pixel square is left out whole, not clipped.
    // The minimap view skips this test and relies on its mapping alone.
    if (classic(c.view) &&
        !(left >= c.x && top >= c.y && left + sw <= c.x + 128 && top + sh <= c.y + 128)) {
      continue;
    }
    qm::shared::sprite::SpriteDrawParams params;
    // left and top are worked out from the frame size as the icon's corner, so a pivot offset
    // would shift it off centre.
    params.ignore_pivot = true;
    params.scale = s;
    sprite.draw(left, top, 0, &params);
  }
}

void draw_quest_marks(const GuideLayerContext& c, bool skip_quest_officers) {
  if (c.npcs == nullptr) return;
  for (const NpcMarker& npc : *c.npcs) {
    if (npc.npc_type >= 0) continue;
    // Without a game object the officer test cannot run, and the marks are drawn even when
    // skipping was asked for.
    if (skip_quest_officers && c.game != nullptr && is_officer_marker_npc(*c.game, npc.npc_type)) {
      continue;
    }
    int px = 0, py = 0;
    if (!c.map(npc.x, npc.y, px, py) || !within_margin(c, px, py)) continue;
    // The limit is exclusive: -1000 still gets the first colours, -1001 the second.
    const bool second_kind = npc.npc_type < -1000;
    // The dark dot must come first; the smaller bright one then covers its middle and leaves a
    // dark rim.
    draw_dot(c.renderer, px, py, 2, second_kind ? Colour{10, 55, 20, 225} : Colour{60, 10, 40, 225});
    draw_dot(c.renderer, px, py, 1,
             second_kind ? Colour{90, 235, 110, 255} : Colour{255, 92, 170, 255});
  }
}

void draw_tutorial_targets(const GuideLayerContext& c) {
  if (c.tutorial_marks == nullptr || c.tutorial_mark_count <= 0 || !c.map) return;
  const std::int64_t t = c.common_clock % 1400;
  // A triangle wave rising from 0 to 1 in 700 ms and falling back. At t = 350 it is 0.5, so the
  // outline alpha is 130 + 62 = 192; the peak is 255, which just fits the byte.
  const double wave = t < 700 ? t / 700.0 : 1.0 - (t - 700) / 700.0;
  const Colour outline{200, 168, 55, static_cast<std::uint8_t>(130 + static_cast<int>(125 * wave))};
  for (int i = 0; i < c.tutorial_mark_count; ++i) {
    const qm::client::navi::GuideMapMark& mark = c.tutorial_marks[i];
    int px = 0, py = 0;
    if (!c.map(mark.x, mark.y, px, py)) continue;
    draw_dot(c.renderer, px, py, 4, Colour{255, 226, 140, 255});
    c.renderer->draw_rect(px - 6, py - 6, 13, 13, &outline, 2);
    // A mark without a label still has its dot and outline; only the text is skipped.
    if (mark.label.empty()) continue;
    // The map sits at a screen edge: the label is kept on the screen.
    draw_text_at(text_left_on_screen(px + 9, mark.label.c_str()), py - 7, mark.label.c_str(),
                 Colour{255, 226, 140, 255});
  }
}

void draw_gods_eye_marks(const GuideLayerContext& c) {
  const GuideMapState* s = c.game_state;
  // The marks end at the very millisecond of expiry, measured on common_clock and not on the clock
  // used for blinking. The map key must match exactly, including case.
  if (s == nullptr || c.common_clock >= s->gods_eye_expiry_ms || s->gods_eye_map_key != c.map_key) {
    return;
  }
  for (const GodsEyeEntry& e : s->gods_eye) {
    int px = 0, py = 0;
    if (!c.map(e.x, e.y, px, py) || !within_margin(c, px, py)) continue;
    // These two fills give the same shape as draw_dot with radius 2, as a rim for the coloured
    // dot.
    fill(c.renderer, px - 1, py - 2, 3, 5, Colour{10, 10, 20, 225});
    fill(c.renderer, px - 2, py - 1, 5, 3, Colour{10, 10, 20, 225});
    const Colour dot = e.kind == 1   ? Colour{235, 55, 50, 255}
                       : e.kind == 2 ? Colour{70, 145, 255, 255}
                                     : Colour{225, 225, 215, 255};
    draw_dot(c.renderer, px, py, 1, dot);
  }
}

void draw_player_mark(const GuideLayerContext& c) {
  if (c.sprites == nullptr) return;
  int px = 0, py = 0;
  if (!c.map(c.player_x, c.player_y, px, py)) return;
  // sprite_or_null keeps this line valid when the sprite table has no entry for the key.
  sprite_or_null(*c.sprites, 72).draw(px, py, 37, nullptr);
}

void draw_party_dots(const GuideLayerContext& c) {
  const GuideScreenState* s = c.screen_state;
  if (s == nullptr || s->party_active == 0) return;
  for (const PartyMapEntry& member : s->party_members) {
    if (member.present == 0) continue;
    int px = 0, py = 0;
    if (!c.map(member.x, member.y, px, py)) continue;
    // Only the centre is tested, so a dot on the border reaches one pixel past the square.
    if (c.view == GuideView::kZoomed && !inside(px, py, c.x, c.y, c.x + 128, c.y + 128)) continue;
    fill(c.renderer, px - 1, py - 1, 3, 3, Colour{255, 240, 133, 255});
  }
}

// Besides drawing, this moves a flag carried by the local player to the player's tile.
void draw_ctf_flags(const GuideLayerContext& c) {
  GuideMapState* s = c.game_state;
  if (s == nullptr || s->ctf_active == 0 || s->ctf_flag_image_loaded == 0) return;
  for (int i = 0; i < 2; ++i) {
    CtfFlag& flag = s->ctf_flags[i];
    // The name may fill its array with no terminator, so the length is bounded by the array size.
    const std::string carrier(flag.carrier_name, strnlen(flag.carrier_name, sizeof flag.carrier_name));
    // The empty name check matters: without it, a player whose name is not yet known would match a
    // flag with an empty carrier name. The position is written into the shared state, so it stays
    // there after this frame.
    if (flag.carrier_kind == 1 && !c.player_name.empty() && carrier == c.player_name) {
      flag.x = static_cast<std::int16_t>(c.player_x);
      flag.y = static_cast<std::int16_t>(c.player_y);
    }
    // A negative coordinate means there is no place to draw. The test comes after the carrier
    // update so that a flag held by the player can pass it.
    if (flag.x < 0 || flag.y < 0) continue;
    int px = 0, py = 0;
    if (!c.map(flag.x, flag.y, px, py) || !zoomed_near_square(c, px, py)) continue;
    const float hw = static_cast<float>(s->ctf_flag_half_w);
    const float hh = static_cast<float>(s->ctf_flag_half_h);
    const Colour white{255, 255, 255, 255};
    // Drawn at half size and centred on the point. With hw = 40 the image is 20 wide and starts at
    // px - 10. The two flags lie side by side in the picture, so the second one reads from x = 40.
    c.renderer->draw_image("sprites/objects/flag.png", px - hw * 0.25f, py - hh * 0.25f, hw * 0.5f,
                           hh * 0.5f, i == 0 ? 0 : static_cast<int>(hw), 0, static_cast<int>(hw),
                           static_cast<int>(hh), &white, false, false, nullptr, 0.0f, 0.0f);
  }
}

void draw_map_mark(const GuideLayerContext& c) {
  const GuideMapState* s = c.game_state;
  if (s == nullptr || c.sprites == nullptr || s->map_mark_ms == 0) return;
  // The mark lives for 30 seconds and blinks, visible for 370 ms of every 500. A time of 0, tested
  // above, stands for no mark.
  if (c.clock - s->map_mark_ms >= 30000 || c.clock % 500 >= 370) return;
  int px = 0, py = 0;
  if (!c.map(s->map_mark_x, s->map_mark_y, px, py)) return;
  if (c.view == GuideView::kZoomed && !inside(px, py, c.x, c.y, c.x + 127, c.y + 127)) return;
  sprite_or_null(*c.sprites, 50).draw(px, py, s->map_mark_frame, nullptr);
}

// The map keys are compared without regard to case here, unlike the God's Eye and recall layers.
void draw_world_boss(const GuideLayerContext& c) {
  const GuideScreenState* s = c.screen_state;
  if (s == nullptr || s->world_boss_active == 0 || s->world_boss_map_key.empty() ||
      !same_text_nocase(s->world_boss_map_key, c.map_key) || c.map_w <= 0 || c.map_h <= 0) {
    return;
  }
  int px = 0, py = 0;
  if (!c.map(s->world_boss_x, s->world_boss_y, px, py) || !zoomed_near_square(c, px, py)) return;
  const float j = slow_pulse(c.clock);
  const int a = static_cast<int>(j * 255);
  const int half = c.view == GuideView::kScaled ? 5 : 4;
  // The halo is 11 pixels wide in the scaled view and 9 elsewhere. Its alpha follows the pulse:
  // 100 at full strength, and 178 * 100 / 255 = 69 at the low point.
  fill(c.renderer, px - half, py - half, 2 * half + 1, 2 * half + 1,
       Colour{255, 230, 60, static_cast<std::uint8_t>(a * 100 / 255)});
  // Types up to 9 fall back to 105, whose key is 16444 + 5880 = 22324.
  const int type = s->world_boss_npc_type > 9 ? s->world_boss_npc_type : 105;
  const std::uint64_t key = 16444 + 56 * static_cast<std::uint64_t>(type);
  if (has_sprite(c.sprites, key)) {
    qm::shared::sprite::ISprite& sprite = *c.sprites->get(key);
    const auto frame = sprite.frame_rect(0);
    // Scales the longer side to 26 pixels: a 52x26 frame gets 0.5 and becomes 26x13. The 1 in the
    // maximum prevents a division by zero for an empty frame.
    const float scale = 26.0f / static_cast<float>(std::max({int{frame.width}, int{frame.height}, 1}));
    qm::shared::sprite::SpriteDrawParams params;
    params.ignore_pivot = true;
    params.scale = scale;
    params.alpha = j;
    sprite.draw(px - static_cast<int>(frame.width * scale) / 2,
                py - static_cast<int>(frame.height * scale) / 2, 0, &params);
  } else {
    // With no sprite loaded, a pulsing square still shows where the boss is.
    fill(c.renderer, px - 2, py - 2, 5, 5, Colour{255, 64, 200, static_cast<std::uint8_t>(a)});
  }
}

void draw_map_pings(const GuideLayerContext& c) {
  const GuideScreenState* s = c.screen_state;
  if (s == nullptr || c.effect_sprites == nullptr) return;
  for (const MapPing& ping : s->map_pings) {
    if (ping.active == 0) continue;
    // The age is unsigned, so it survives a wrap of the clock. A ping stamped later than the clock
    // gets a huge age and is skipped below.
    const std::uint32_t age = c.clock - ping.time;
    if (age > 5000) continue;
    const std::uint64_t key = ping.kind == 1 ? 201 : ping.kind == 2 ? 203 : 202;
    if (!has_sprite(c.effect_sprites, key)) continue;
    int px = 0, py = 0;
    if (!c.map(ping.x, ping.y, px, py) || !zoomed_near_square(c, px, py)) continue;
    qm::shared::sprite::SpriteDrawParams params;
    params.alpha = 0.5f;
    // Five frames of 150 ms each, looping every 750 ms: age 800 gives 5 % 5 = 0, the first frame
    // again.
    c.effect_sprites->get(key)->draw(px, py, static_cast<int>((age / 150) % 5), &params);
  }
}

// Returns a static array of kRecallPointCount tiles that the caller must not free, or null when
// the map has no recall points. The key match is exact.
const std::pair<int, int>* recall_points(const std::string& map_key) {
  static const std::pair<int, int> kZazuvi[kRecallPointCount] = {
      {158, 57}, {110, 89}, {170, 145}, {242, 129}, {158, 249}};
  static const std::pair<int, int> kVuzariv[kRecallPointCount] = {
      {140, 49}, {68, 125}, {170, 145}, {140, 205}, {116, 245}};
  if (map_key == "zazuvi") return kZazuvi;
  if (map_key == "vuzariv") return kVuzariv;
  return nullptr;
}

void draw_recall_points(const GuideLayerContext& c) {
  GuideMapState* s = c.game_state;
  if (s == nullptr || s->recall_pick == 0) return;
  // Leaving the tile where the pick began cancels it. This stands before the map and blink tests
  // so that the pick also ends in a frame where nothing would be drawn.
  if (s->recall_pick_x != c.player_x || s->recall_pick_y != c.player_y) {
    s->recall_pick = 0;
    return;
  }
  const std::pair<int, int>* points = recall_points(c.map_key);
  if (points == nullptr || c.clock % 800 >= 550) return;
  const Colour body{0, 255, 60, 255};
  const Colour edge{0, 180, 30, 255};
  for (int i = 0; i < kRecallPointCount; ++i) {
    int px = 0, py = 0;
    if (!c.map(points[i].first, points[i].second, px, py)) continue;
    fill(c.renderer, px - 3, py - 3, 7, 7, body);
    c.renderer->draw_rect(px - 3, py - 3, 7, 7, &edge, 1);
  }
}

void draw_invasion_highlight(qm::shared::render::IRenderer* renderer, int x, int y,
                             std::uint32_t clock) {
  // The pulse runs between 0.6 and 1.0, so ci stays between about 153 and 255, and the wide halo's
  // alpha between about 66 and 110.
  const int ci = static_cast<int>(
      ((std::cos(2.0 * kPi * static_cast<double>(clock % 1400) / 1400.0) * 0.5 + 0.5) * 0.4 + 0.6) *
      255);
  const auto a = static_cast<std::uint8_t>(ci);
  fill(renderer, x - 5, y - 5, 11, 11, Colour{255, 226, 60, static_cast<std::uint8_t>(ci * 110 / 255)});
  fill(renderer, x - 2, y - 2, 5, 5, Colour{255, 226, 60, a});
  const Colour edge{90, 20, 10, a};
  renderer->draw_rect(x - 2, y - 2, 5, 5, &edge, 1);
}

namespace {
// State of the current glide: t0 is when it began and serial is the marker list it was built from.
// The built flag is needed because a first list may itself have serial 0.
struct TrackSet {
  std::vector<InvasionTrack> tracks;
  std::uint32_t serial = 0;
  bool built = false;
  std::uint32_t t0 = 0;
};
// One set for the whole process, created on first use. Every caller therefore shares the same
// glide, whichever view it draws.
TrackSet& track_set() {
  static TrackSet set;
  return set;
}
}  // namespace

// This is the live vector, not a copy. An update that rebuilds the set replaces its contents, so
// references to elements must not be kept across it.
std::vector<InvasionTrack>& InvasionTrack::tracks() { return track_set().tracks; }
std::uint32_t InvasionTrack::start_ms() { return track_set().t0; }
// Clearing the built flag makes the next update rebuild even for an unchanged serial, and with no
// old tracks the markers then start at their targets.
void InvasionTrack::reset() { track_set() = TrackSet{}; }

// Share of the 900 ms glide that has passed: 450 ms gives 0.5, and later times stay at 1. The
// 64-bit subtraction lets a time before t0 go negative and clamp to 0, where unsigned arithmetic
// would wrap to a finished glide.
float InvasionTrack::progress(std::uint32_t now) {
  const float b = static_cast<float>(static_cast<std::int64_t>(now) - track_set().t0) / 900.0f;
  return std::clamp(b, 0.0f, 1.0f);
}

// Matches a new marker list against the old tracks so that markers slide on from where they are
// shown instead of jumping. Matching is greedy in list order: an earlier marker takes its nearest
// free track of the same kind, and later ones choose from the rest.
void InvasionTrack::update(std::uint32_t now, std::uint32_t serial,
                           const std::vector<InvasionMarker>& markers) {
  TrackSet& set = track_set();
  // Makes it cheap to call in every frame; restarting on an unchanged list would keep resetting t0
  // and the glide would never finish.
  if (set.built && set.serial == serial) return;
  // Must be read before t0 is overwritten at the end, since it tells how far the old glide got.
  const float b = progress(now);
  std::vector<InvasionTrack> fresh;
  fresh.reserve(markers.size());
  std::vector<bool> taken(set.tracks.size(), false);
  for (const InvasionMarker& m : markers) {
    InvasionTrack t;
    t.kind = m.kind;
    t.flags = m.flags;
    // Start and target are equal by default, so a marker with no matching track appears in place.
    t.from_x = static_cast<float>(m.x);
    t.from_y = static_cast<float>(m.y);
    int best = -1;
    float best_d = 0.0f;
    for (std::size_t i = 0; i < set.tracks.size(); ++i) {
      const InvasionTrack& old = set.tracks[i];
      if (taken[i] || old.kind != m.kind) continue;
      // Distances are measured from where the old marker is shown now, not from its start or its
      // target.
      const float cx = old.from_x + (static_cast<float>(old.to_x) - old.from_x) * b;
      const float cy = old.from_y + (static_cast<float>(old.to_y) - old.from_y) * b;
      const float d = (cx - static_cast<float>(m.x)) * (cx - static_cast<float>(m.x)) +
                      (cy - static_cast<float>(m.y)) * (cy - static_cast<float>(m.y));
      // The distance is squared, so the limit is 16 tiles. From (100, 50), a marker at (110, 50)
      // gives 100 and matches; one at (120, 50) gives 400 and counts as new.
      if (d > 256.0f) continue;
      if (best < 0 || d <= best_d) {  // on a tie the later track
        best = static_cast<int>(i);
        best_d = d;
      }
    }
    if (best >= 0) {
      const InvasionTrack& old = set.tracks[static_cast<std::size_t>(best)];
      taken[static_cast<std::size_t>(best)] = true;
      // The new glide starts at the shown position: an old track from 10 to 20 at b = 0.5
      // continues from 15. The direction is carried over so that the marker keeps facing the same
      // way.
      t.from_x = old.from_x + (static_cast<float>(old.to_x) - old.from_x) * b;
      t.from_y = old.from_y + (static_cast<float>(old.to_y) - old.from_y) * b;
      t.direction = old.direction;
    }
    t.to_x = m.x;
    t.to_y = m.y;
    fresh.push_back(t);
  }
  // The old tracks are replaced only now, because the matching above still reads them.
  set.tracks = std::move(fresh);
  set.serial = serial;
  set.built = true;
  set.t0 = now;
}

// Turns a whole-tile mapping into one for fractional tiles by blending between a tile and its
// diagonal neighbour. If tile 10 maps to 20 and tile 11 to 24, then 10.25 gives 21. Each axis is
// blended alone, which assumes that screen x follows tile x and screen y follows tile y.
PointMapper interpolating_mapper(TileMapping map) {
  return [map = std::move(map)](float tx, float ty, float& sx, float& sy) {
    const int fx = static_cast<int>(std::floor(tx));
    const int fy = static_cast<int>(std::floor(ty));
    int ax = 0, ay = 0, bx = 0, by = 0;
    // Both tiles must map, even for a whole coordinate, so a point whose next tile is refused
    // gives 0.
    if (!map(fx, fy, ax, ay) || !map(fx + 1, fy + 1, bx, by)) return 0;
    sx = static_cast<float>(ax) + static_cast<float>(bx - ax) * (tx - static_cast<float>(fx));
    sy = static_cast<float>(ay) + static_cast<float>(by - ay) * (ty - static_cast<float>(fy));
    return 1;
  };
}

// Answers 0 for no position, 1 for a point inside the 128 pixel square and 2 for one pulled back
// to its border, so distant markers still show their direction.
PointMapper zoomed_mapper(TileMapping map, int x, int y) {
  PointMapper base = interpolating_mapper(std::move(map));
  return [base = std::move(base), x, y](float tx, float ty, float& sx, float& sy) {
    if (base(tx, ty, sx, sy) == 0) return 0;
    if (sx >= static_cast<float>(x) && sx <= static_cast<float>(x + 128) &&
        sy >= static_cast<float>(y) && sy <= static_cast<float>(y + 128)) {
      return 1;
    }
    // Both axes are clamped as soon as either is outside. With x = y = 0, the point (3, 300)
    // becomes (9, 119).
    sx = std::clamp(sx, static_cast<float>(x + 9), static_cast<float>(x + 119));
    sy = std::clamp(sy, static_cast<float>(y + 9), static_cast<float>(y + 119));
    return 2;
  };
}

void draw_invasion_markers(const GuideLayerContext& c) {
  const GuideScreenState* s = c.screen_state;
  if (s == nullptr || s->invasion_active == 0 || s->invasion_markers.empty() ||
      !same_text_nocase(s->invasion_map_key, c.map_key) || !c.point_mapper) {
    return;
  }
  // Must come before progress: a new list sets t0 to the current clock, and b then starts at 0 for
  // the new tracks.
  InvasionTrack::update(c.clock, s->invasion_list_serial, s->invasion_markers);
  const float b = InvasionTrack::progress(c.clock);
  std::vector<InvasionTrack>& tracks = InvasionTrack::tracks();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    InvasionTrack& t = tracks[i];
    const float tx = t.from_x + (static_cast<float>(t.to_x) - t.from_x) * b;
    const float ty = t.from_y + (static_cast<float>(t.to_y) - t.from_y) * b;
    float sx = 0.0f, sy = 0.0f;
    const int answer = c.point_mapper(tx, ty, sx, sy);
    if (answer == 0) continue;
    bool moving = false;
    // A marker counts as moving only during the glide and if the way is longer than 0.2 tiles.
    if (b < 1.0f && std::hypot(static_cast<float>(t.to_x) - t.from_x,
                               static_cast<float>(t.to_y) - t.from_y) > 0.2f) {
      float ax = 0, ay = 0, bx = 0, by = 0;
      // The direction comes from the screen vector between both ends. An end pulled to the border
      // (answer 2) would bend that vector, so both must answer 1.
      if (c.point_mapper(t.from_x, t.from_y, ax, ay) == 1 &&
          c.point_mapper(static_cast<float>(t.to_x), static_cast<float>(t.to_y), bx, by) == 1) {
        const int direction = direction_from_vector(bx - ax, by - ay);
        if (direction != 0) {
          // Written into the track, so the marker keeps this facing after the glide ends and
          // passes it on to the next one.
          t.direction = direction;
          moving = true;
        }
      }
    }
    const int rx = static_cast<int>(std::lround(sx));
    const int ry = static_cast<int>(std::lround(sy));
    // Only the lowest flag bit asks for the highlight. It is drawn first so that the marker lies
    // over it.
    if ((t.flags & 1) != 0) draw_invasion_highlight(c.renderer, rx, ry, c.clock);
    // A marker held at the border gets 0.65 here instead of 1.0, which sets it apart from one at
    // its true place.
    draw_invasion_marker_at(c.game, t.kind, sx, sy, t.direction, moving,
                            answer == 2 ? 0.65f : 1.0f, c.clock,
                            static_cast<std::uint32_t>(377 * (i + 1)));
  }
}

// Builds the label in steps where a later match replaces an earlier one: tile coordinates, quest
// officer, building, then party member. A party dot over a building therefore shows the member's
// name.
std::string hover_label_text(const HoverLabelInput& in) {
  std::string label = std::to_string(in.tile_x) + ", " + std::to_string(in.tile_y);
  if (in.npcs != nullptr) {
    for (const NpcMarker& npc : *in.npcs) {
      if (npc.npc_type >= 0) continue;
      // The radius counts on each axis separately and includes its limit, so the area is a square.
      if (std::abs(npc.x - in.tile_x) <= in.quest_radius &&
          std::abs(npc.y - in.tile_y) <= in.quest_radius) {
        label = "Quest Officer";
        break;
      }
    }
  }
  struct Building {
    const char* name;
    int x1, x2, y1, y2;
  };
  static const Building kMap11[] = {
      {"Magicshop", 47, 65, 108, 126}, {"GuildHall", 104, 122, 87, 115},
      {"Church", 177, 195, 63, 81}, {"Cityhall", 136, 154, 114, 132},
      {"Warehouse", 98, 116, 176, 194}, {"Warehouse", 224, 242, 125, 143},
      {"Shop", 119, 137, 158, 176}, {"BlackSmith", 149, 177, 189, 207},
      {"Dungeon", 70, 88, 200, 218}, {"The entrance to the Hunt-Zone", 22, 40, 267, 285},
      {"The entrance to the Middle Land", 21, 39, 14, 32},
      {"The entrance to the Middle Land", 247, 265, 17, 35},
      {"The entrance to the Farm", 266, 284, 196, 214}, {"Command Hall", 89, 107, 151, 169}};
  static const Building kMap3[] = {
      {"Magicshop", 171, 189, 66, 84}, {"GuildHall", 68, 86, 131, 149},
      {"Church", 122, 140, 67, 85}, {"Cityhall", 136, 154, 118, 136},
      {"Warehouse", 191, 212, 119, 137}, {"Warehouse", 74, 102, 166, 184},
      {"Shop", 218, 236, 143, 161}, {"BlackSmith", 217, 255, 100, 118},
      {"Dungeon", 252, 270, 74, 92}, {"The entrance to the Hunt-Zone", 213, 231, 14, 32},
      {"The entrance to the Middle Land", 17, 35, 263, 281},
      {"The entrance to the Middle Land", 245, 263, 249, 267},
      {"The entrance to the Farm", 265, 283, 178, 206}, {"Command Hall", 208, 226, 80, 98}};
  static const Building kMap5[] = {{"Warehouse", 63, 81, 188, 206},
                                   {"Shop", 82, 100, 170, 188},
                                   {"BlackSmith", 102, 130, 181, 199},
                                   {"Dungeon", 131, 149, 196, 214},
                                   {"Barrack", 87, 105, 140, 158}};
  static const Building kMap6[] = {{"Warehouse", 31, 49, 81, 99},
                                   {"BlackSmith", 56, 84, 81, 99},
                                   {"Shop", 53, 71, 81, 99},
                                   {"Dungeon", 71, 89, 61, 79},
                                   {"Barrack", 46, 64, 124, 142}};
  // For a map without a table the count stays 0, so the loop never touches the null pointer.
  const Building* first = nullptr;
  std::size_t count = 0;
  switch (in.map_index) {
    case 11: first = kMap11; count = std::size(kMap11); break;
    case 3: first = kMap3; count = std::size(kMap3); break;
    case 5: first = kMap5; count = std::size(kMap5); break;
    case 6: first = kMap6; count = std::size(kMap6); break;
    default: break;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Building& b = first[i];
    // Bounds are inclusive and the first match wins, so table order matters where areas overlap:
    // on map 6, tile (60, 90) lies in both BlackSmith and Shop and gives BlackSmith.
    if (in.tile_x >= b.x1 && in.tile_x <= b.x2 && in.tile_y >= b.y1 && in.tile_y <= b.y2) {
      label = b.name;
      break;
    }
  }
  const GuideScreenState* s = in.screen_state;
  if (s != nullptr && s->party_active != 0 && in.party_dot) {
    for (const PartyMapEntry& member : s->party_members) {
      if (member.present == 0) continue;
      int dx = 0, dy = 0;
      if (!in.party_dot(member.x, member.y, dx, dy)) continue;
      // Compared in screen pixels, not tiles: the mouse may be up to 2 pixels off on each axis,
      // slightly more than the 3x3 dot covers.
      if (std::abs(dx - in.mouse_x) <= 2 && std::abs(dy - in.mouse_y) <= 2) {
        label.assign(member.name, strnlen(member.name, sizeof member.name));
        break;
      }
    }
  }
  return label;
}

void draw_hover_label(const HoverLabelInput& in) {
  // The map sits at a screen edge, so the label is kept on the screen.
  const std::string label = hover_label_text(in);
  draw_text_at(text_left_on_screen(in.mouse_x - 10, label.c_str()), in.mouse_y - 13, label.c_str(),
               Colour{200, 200, 120, 255});
}

}  // namespace qm::hud
