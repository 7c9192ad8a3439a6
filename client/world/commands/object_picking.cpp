/*
 * Keeps one hover record and lets each drawn object compete for it. pick_object maps the mouse
 * into the current draw's space, builds hit boxes for the candidate, compares them with the held
 * target and either adopts the candidate or leaves the record alone. Each decision is made against
 * the winner so far, so the result depends on the order of calls, and reset_hover has to come
 * before a new round. The box and overlap helpers read the cursor as it stands at that moment, so
 * they belong inside the span where it is projected. Creature box sizes come from a class table
 * and are refined once from a standing sprite.
 */
#include "client/world/commands/object_picking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/render/view_projection.h"
#include "client/world/commands/mouse_cursor.h"

namespace mouse_cursor {
namespace {

// ---- creature size classes -------------------------------------------------

struct TypeRange {
  // Both ends are inclusive, so a single type is written as {22, 22}.
  int first;
  int last;
};

struct SizeClass {
  HitSize size;
  std::initializer_list<TypeRange> types;
};

// These class numbers are row indices into kSizeClasses. Moving or inserting a row there means
// changing them too.
constexpr int kSmallClass = 0;
constexpr int kStructureClass = 3;
constexpr int kOtherClass = 6;
constexpr int kHugeType = 91;
constexpr int kLastClassedType = 114;

// Each size reads half-width, height above the foot, depth below it, horizontal shift. The medium
// row {22, 64, 6, 0} gives a box 44 wide and 70 high.
const SizeClass kSizeClasses[] = {
    // small
    {{18, 42, 4, 0}, {{10, 10}, {16, 17}, {22, 22}, {55, 56}, {61, 61}, {64, 64}, {99, 99}}},
    // medium
    {{22, 64, 6, 0},
     {{11, 11}, {14, 15}, {18, 21}, {24, 26}, {54, 54}, {67, 69}, {82, 82}, {84, 84},
      {88, 88}, {90, 90}, {92, 96}, {104, 104}, {114, 114}}},
    // large
    {{34, 88, 8, 0},
     {{12, 13}, {23, 23}, {27, 33}, {43, 50}, {52, 53}, {57, 60}, {62, 63}, {65, 65},
      {71, 72}, {74, 80}, {83, 83}, {85, 87}, {89, 89}, {98, 98}, {105, 105}, {110, 110}}},
    // structure
    {{35, 70, 8, 0}, {{36, 42}, {51, 51}}},
    // big
    {{48, 116, 10, 0}, {{66, 66}, {70, 70}, {73, 73}, {81, 81}, {97, 97}, {100, 101}}},
    // huge
    {{75, 140, 30, -16}, {{91, 91}}},
    // other: the listed ones and every type without a class
    {{28, 74, 6, 0}, {{34, 35}, {102, 103}, {106, 109}, {111, 113}}},
};

// Type -> class, built once from the table above.
const std::array<std::uint8_t, kLastClassedType + 1>& class_of_type() {
  static const std::array<std::uint8_t, kLastClassedType + 1> table = [] {
    std::array<std::uint8_t, kLastClassedType + 1> t{};
    // Types in no row, including 0 to 9, keep this class.
    t.fill(kOtherClass);
    for (std::size_t k = 0; k < std::size(kSizeClasses); ++k) {
      for (const TypeRange& r : kSizeClasses[k].types) {
        // The index is unchecked, so no range may end above kLastClassedType. A type listed in two
        // rows would take the later one.
        for (int type = r.first; type <= r.last; ++type) t[type] = static_cast<std::uint8_t>(k);
      }
    }
    return t;
  }();
  return table;
}

int size_class(int type) {
  // Has to come before the lookup, because the table ends at kLastClassedType.
  if (type < 10 || type > kLastClassedType) return kOtherClass;
  return class_of_type()[type];
}

bool is_priority_type(int type) {
  switch (type) {
    case 15: case 19: case 20: case 24: case 25: case 26: case 67: case 68: case 69:
    case 90: case 92: case 93: case 94: case 95: case 96: case 104: case 114:
      return true;
    default:
      return false;
  }
}

// Status 117 to 119 gives priority whatever the type. Type 21 has it only while its relation byte
// is below 254; the other priority types ignore that byte.
bool priority_npc(int kind, int type, int status, int relation) {
  if (kind != kPickCreature) return false;
  if (status >= 117 && status <= 119) return true;
  if (is_priority_type(type)) return true;
  return type == 21 && relation < 254;
}

// ---- the size cache ----------------------------------------------------------

std::unordered_map<std::uint64_t, HitSize>& size_cache() {
  static std::unordered_map<std::uint64_t, HitSize> cache;
  return cache;
}

// Packs the fields into separate bit ranges so that two different combinations cannot collide:
// type from bit 32, status in bits 16 to 31, then one byte each. Type 10, status 0, bytes 1 and 2
// give 0xA00000102.
std::uint64_t cache_key(const PickCandidate& c) {
  return (static_cast<std::uint64_t>(c.type) << 32) | (static_cast<std::uint64_t>(c.status) << 16) |
         (static_cast<std::uint64_t>(c.drawing[kDrawingSizeByteA]) << 8) |
         c.drawing[kDrawingSizeByteB];
}

// ---- the hover record ---------------------------------------------------------

struct HoverState {
  HoverTarget target;
  HoverPick pick;
};

HoverState& hover() {
  static HoverState state;
  return state;
}

std::function<bool(PickAffine&)>& projection_source() {
  static std::function<bool(PickAffine&)> source;
  return source;
}

std::function<bool()>& legacy_query() {
  static std::function<bool()> query;
  return query;
}

bool default_projection(PickAffine& out) {
  using namespace qm::shared::render;
  // Without an anchored view there is no affine to undo, and the cursor is left as it is.
  if (!view_projection_state().options.anchor_locked) return false;
  ViewProjection p;
  if (!project_world_point(0.0f, 0.0f, p) || !p.valid) return false;
  // Filled by position in the order a, b, tx, c, d, ty, so p.c becomes tx and p.d becomes c.
  out = PickAffine{p.a, p.b, p.c, p.d, p.e, p.f};
  return true;
}

// An installed query replaces the setting entirely. The answer is fetched on each call, so a
// change applies from the next object on.
bool legacy_mode() {
  if (legacy_query()) return legacy_query()();
  return ConfigManager::get().interface.legacyHitbox;
}

// Saves the mouse, projects it for the current draw and puts it back on
// every way out of a picking call.
class ProjectedMouse {
 public:
  // The initializers store the raw cursor before the body overwrites it.
  ProjectedMouse() : x_(cursor_x()), y_(cursor_y()) { project_position(); }
  // Writes back the stored integers instead of projecting forward again, which could drift by a
  // pixel through rounding.
  ~ProjectedMouse() { set_position(x_, y_); }
  ProjectedMouse(const ProjectedMouse&) = delete;
  ProjectedMouse& operator=(const ProjectedMouse&) = delete;

 private:
  int x_;
  int y_;
};

// Tests the current cursor, so the answer changes with the projection in force. Points on the edge
// are outside.
bool mouse_in(const PickRect& r) { return r.contains(cursor_x(), cursor_y()); }

int relation_of(const std::array<std::uint8_t, 70>& appearance) {
  return appearance[kAppearanceRelation];
}

// Replaces the target and its depth only. The selected rectangle, the hit flag and the self flags
// are left for the caller to set.
void adopt(const PickCandidate& c, const PickRect& sprite, int depth) {
  HoverState& h = hover();
  HoverTarget& t = h.target;
  h.pick.best_depth = depth;
  t.valid = 1;
  t.id = c.id;
  t.tile_x = c.tile_x;
  t.tile_y = c.tile_y;
  t.screen_x = c.screen_x;
  t.screen_y = c.screen_y;
  t.extra_a = c.extra_a;
  t.extra_b = c.extra_b;
  t.sprite_top = sprite.top;
  t.kind = c.kind;
  t.type = c.type;
  t.status = c.status;
  t.action = c.action;
  t.direction = c.direction;
  t.frame = c.frame;
  // A nameless candidate leaves the earlier name, as a map object does.
  if (!c.name.empty()) t.name.assign(c.name);
  t.drawing = c.drawing;
  t.appearance = c.appearance;
}

// The held target's counterpart of the preferred test in pick_object. It measures the stored
// pick_rect, because the target's full body box is not kept.
bool hover_is_preferred_impl() {
  const HoverState& h = hover();
  const HoverTarget& t = h.target;
  if (t.kind == kPickPlayer && t.id != local_player_id()) return true;
  if (priority_npc(t.kind, t.type, t.status, relation_of(t.appearance))) return true;
  if (t.kind != kPickCreature) return false;
  if (is_small_npc_type(t.type)) return true;
  const int w = h.pick.pick_rect.width();
  const int hh = h.pick.pick_rect.height();
  return w > 0 && w <= 56 && hh > 0 && hh <= 76;
}

// The constant exists so that its initializer registers the callback during static initialization.
// This reset also drops the measured sizes, which reset_hover leaves in place.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  detail::reset_hover();
  size_cache().clear();
});

}  // namespace

HitSize npc_class_size(int type) { return kSizeClasses[size_class(type)].size; }

bool is_small_npc_type(int type) {
  return type >= 10 && type <= kLastClassedType && size_class(type) == kSmallClass;
}

bool is_structure_npc_type(int type) {
  return type >= 10 && type <= kLastClassedType && size_class(type) == kStructureClass;
}

bool is_priority_npc(const PickCandidate& c) {
  return priority_npc(c.kind, c.type, c.status, relation_of(c.appearance));
}

HitSize refine_npc_hitbox(const PickRect& sprite, const PickCandidate& c, HitSize size) {
  // These two keep their class size whatever the sprite looks like, and never enter the cache.
  if (is_structure_npc_type(c.type) || c.type == kHugeType) return size;
  const std::uint64_t key = cache_key(c);
  auto& cache = size_cache();
  // Looked up before the action test, so a moving creature uses the box measured while it stood.
  // The shift still comes from the caller's size.
  if (auto it = cache.find(key); it != cache.end()) {
    HitSize cached = it->second;
    cached.s = size.s;
    return cached;
  }
  // Only a standing frame is measured, so the box does not follow the
  // animation.
  if (c.action != 0) return size;
  const int sw = sprite.width();
  const int sh = sprite.height();
  if (sw > 0 && sh > 0) {
    // The class size caps how far a sprite can widen or heighten the box. Medium, 22 by 64, allows
    // at most 36 by 92.
    const int max_w = std::clamp(size.w + 14, 26, 64);
    const int max_h = std::clamp(size.h + 28, 52, 148);
    // Half-width is 45% of the sprite width to the nearest 4, and height is 88% of the sprite
    // height to the nearest 8. A 60 by 100 sprite gives 28 and 88; for a medium creature both fit
    // under the caps, and the 88 then selects a foot depth of 8.
    const int sw_rounded = ((sw * 45 + 50) / 100 + 2) / 4 * 4;
    const int sh_rounded = ((sh * 88 + 50) / 100 + 4) / 8 * 8;
    size.w = sw_rounded < 14 ? 14 : std::min(sw_rounded, max_w);
    if (sh_rounded < 34) {
      size.h = 34;
      size.f = 4;
    } else {
      size.h = std::min(sh_rounded, max_h);
      size.f = size.h <= 52 ? 4 : size.h <= 84 ? 6 : size.h <= 112 ? 8 : 10;
    }
  }
  // An empty standing sprite skips the measuring, so the unrefined class size is what gets stored
  // for that key.
  cache.emplace(key, size);
  return size;
}

std::size_t npc_hitbox_cache_size() { return size_cache().size(); }

// Only players and creatures get a shape; for other kinds the flags stay false and pick_object
// falls back to the sprite rectangle. A player with its foot at (100, 200) and no draw offset gets
// a body from 85 to 115 across and 145 to 210 down, with an upper band ending at 181.
HitShape hit_shape(const PickRect& sprite, const PickCandidate& c, int local_id) {
  HitShape out;
  if (sprite.top == -1) return out;
  if (c.kind != kPickPlayer && c.kind != kPickCreature) return out;
  HitSize size = kPlayerHitSize;
  if (c.kind == kPickCreature) size = refine_npc_hitbox(sprite, c, npc_class_size(c.type));
  const int cx = c.screen_x + c.draw_dx + size.s;
  const int cy = c.screen_y + c.draw_dy;
  out.body = PickRect{cx - size.w, cy - size.h, cx + size.w, cy + size.f};
  out.has_body = true;
  if (c.kind == kPickPlayer) {
    const PickRect band{out.body.left, out.body.top, out.body.right,
                        std::min(out.body.top + 36, out.body.bottom)};
    // The same band goes to top for the own character and to head for other players, because
    // pick_object treats the two hits differently.
    if (c.id == local_id) {
      out.top = band;
      out.has_top = true;
    } else {
      out.head = band;
      out.has_head = true;
    }
  } else {
    // The whole body counts as head, so any mouse position inside a creature's box is a strong
    // hit.
    out.head = out.body;
    out.has_head = true;
  }
  return out;
}

// Decides only where the mouse is inside both rectangles. A wins by a foot more than 12 further
// down, or by the mouse being on a part of A that tells it apart: a player's upper 36 pixels, or
// an edge band on a side where A sticks out by more than 4. Otherwise the answer is false.
bool wins_in_overlap(const PickRect& a, int kind_a, int /*type_a*/, int foot_a, const PickRect& b,
                     int foot_b) {
  if (!mouse_in(a) || !rects_overlap(a, b) || !mouse_in(b)) return false;
  if (foot_a - foot_b > 12) return true;
  const int aw = a.width();
  const int ah = a.height();
  if (aw <= 0 || ah <= 0) return false;
  if (kind_a == kPickPlayer && mouse_in({a.left, a.top, a.right, std::min(a.top + 36, a.bottom)})) {
    return true;
  }
  // A third of the height within 12 to 30: a box 90 high gets a band of 30, one 24 high gets 12.
  const int top_band = std::clamp(ah / 3, 12, 30);
  const PickRect top{a.left, a.top, a.right, std::min(a.top + top_band, a.bottom)};
  if (a.top < b.top - 4 && mouse_in(top)) return true;
  const int side = std::clamp(aw / 3, 8, 24);
  const PickRect left{a.left, a.top, std::min(a.left + side, a.right), a.bottom};
  if (a.left < b.left - 4 && mouse_in(left)) return true;
  return a.right > b.right + 4 &&
         mouse_in({std::max(a.right - side, a.left), a.top, a.right, a.bottom});
}

// Not a strict ordering: with A sticking out at the top and B at the left, each can beat the other
// at the same point, or neither may. That is why pick_object asks in both directions.
bool wins_over(const PickRect& a, int kind_a, int type_a, int foot_a, const PickRect& b,
               int foot_b) {
  if (!mouse_in(a)) return false;
  if (!rects_overlap(a, b) || !mouse_in(b)) return true;
  return wins_in_overlap(a, kind_a, type_a, foot_a, b, foot_b);
}

void check_over_self(int x, int y, int limit) {
  ProjectedMouse mouse;
  const int dx = cursor_x() - x;
  const int dy = cursor_y() - y;
  // A circle of radius 13 that includes its rim: an offset of (5, 12) gives exactly 169 and
  // counts. The flag is only raised here, never lowered.
  if (cursor_y() <= limit && dx * dx + dy * dy <= 169) set_over_self(true);
}

// Takes over without comparing depth or priority, so it replaces whatever target is held. The
// depth in the pick record is untouched; after a reset it is still -99999, which lets a creature
// or player offered later pass the depth comparison.
void pick_map_object(const PickRect& sprite, int tile_x, int tile_y, int limit) {
  ProjectedMouse mouse;
  if (sprite.top == -1 || cursor_y() > limit || !mouse_in(sprite)) return;
  HoverTarget& t = hover().target;
  t.valid = 1;
  t.tile_x = static_cast<std::uint16_t>(tile_x);
  t.tile_y = static_cast<std::uint16_t>(tile_y);
  t.appearance.fill(0);
  t.kind = kPickMapObject;
}

void pick_object(const PickRect& sprite, const PickCandidate& c, int depth, int limit) {
  ProjectedMouse mouse;
  if (sprite.top == -1 || cursor_y() > limit) return;
  HoverState& h = hover();

  if (legacy_mode()) {
    PickRect r = sprite;
    if (c.kind == kPickPlayer) {
      const int cx = c.screen_x + c.draw_dx;
      const int cy = c.screen_y + c.draw_dy;
      r = {cx - 14, cy - 55, cx + 15, cy + 10};
    } else if (is_structure_npc_type(c.type)) {
      r = {c.screen_x - 35, c.screen_y - 70, c.screen_x + 35, c.screen_y + 8};
    }
    // At equal depth the later candidate wins.
    if (mouse_in(r) && depth >= h.pick.best_depth) adopt(c, sprite, depth);
    return;
  }

  if (c.kind == kPickProjected && c.type >= 10) return;
  const int local = local_player_id();
  const bool self = c.kind == kPickPlayer && c.id == local;
  const HitShape shape = hit_shape(sprite, c, local);
  const PickRect& body = shape.body;
  const bool cprio = is_priority_npc(c);
  const bool preferred =
      shape.has_body && !self &&
      (c.kind == kPickPlayer || cprio ||
       (c.kind == kPickCreature &&
        (is_small_npc_type(c.type) ||
         (body.width() >= 1 && body.width() <= 56 && body.height() >= 1 && body.height() <= 76))));

  // References into the live record, not copies. Every comparison with the old target has to be
  // finished before adopt overwrites it.
  const HoverTarget& t = h.target;
  const HoverPick& p = h.pick;
  const bool tself = t.valid != 0 && t.kind == kPickPlayer && t.id == local;

  bool in = shape.has_body ? mouse_in(body) : mouse_in(sprite);
  PickRect sel = shape.has_body ? body : sprite;
  bool upper = false, lower = false, headhit = false, tophit = false, takeover = false;
  bool upper_part = false;
  PickRect upper_rect;
  if (self) {
    // The lower part is half the body but at least 34 pixels. With a body from 145 to 210 the half
    // is 32, so 34 applies and the split falls at 176.
    const int split =
        std::clamp(body.bottom - std::max((body.bottom - body.top) / 2, 34), body.top, body.bottom);
    upper_rect = {body.left, body.top, body.right, split};
    const PickRect lower_rect{body.left, split, body.right, body.bottom};
    upper = upper_part = mouse_in(upper_rect);
    if (upper) sel = upper_rect;
    lower = mouse_in(lower_rect);
    if (lower) sel = lower_rect;
    in = in || upper || lower;
  }
  if (shape.has_head && mouse_in(shape.head)) {
    in = true;
    headhit = true;
    sel = shape.head;
  }
  // Lets a preferred creature that the mouse misses take over from the own character, provided the
  // mouse is on the held rectangle and the lower part was not hit. The creature must touch that
  // rectangle grown by 4 pixels, or stand within 28 by 36 pixels of the character's foot point.
  if (!in && preferred && c.kind != kPickPlayer && tself && p.self_lower == 0 &&
      mouse_in(p.pick_rect)) {
    const PickRect grown{p.pick_rect.left - 4, p.pick_rect.top - 4, p.pick_rect.right + 4,
                         p.pick_rect.bottom + 4};
    const bool near_feet =
        std::abs(c.screen_x - t.screen_x) <= 28 && std::abs(c.screen_y - t.screen_y) <= 36;
    if (rects_overlap(body, grown) || near_feet) {
      in = true;
      takeover = true;
      sel = body;
    }
  }
  // This band can reach below the split. With the body from 145 to 210 it ends at 181, so rows 177
  // to 180 set both upper and lower. upper_part keeps the plain result of the split.
  if (shape.has_top && mouse_in(shape.top)) {
    in = true;
    upper = true;
    tophit = true;
    sel = shape.top;
  }
  bool upper_beats_creature = false;
  // Runs after the band test so that its choice of the whole body as the selected rectangle
  // stands.
  if (self && upper_part && t.valid != 0 && t.kind == kPickCreature &&
      wins_over(upper_rect, c.kind, c.type, depth, p.pick_rect, p.best_depth)) {
    upper = true;
    sel = body;
    upper_beats_creature = true;
  }
  const bool hit = upper || headhit || takeover || upper_beats_creature;
  if (!in && !upper_beats_creature) return;

  bool accept = false;
  bool hit_flag = hit;
  if (t.valid == 0) {
    accept = true;
  } else {
    const int tfoot = p.best_depth;
    const bool tlower = tself && p.self_lower != 0;
    // While a spell is aimed, a player or creature other than oneself with a relation byte below
    // 254 counts as a spell target.
    const bool tspell = spell_aim() && (t.kind == kPickPlayer || t.kind == kPickCreature) &&
                        !tself && relation_of(t.appearance) < 254;
    const bool cspell = spell_aim() && (c.kind == kPickPlayer || c.kind == kPickCreature) &&
                        !self && relation_of(c.appearance) < 254;
    const bool oplayer =
        tself && c.kind == kPickPlayer && !self && shape.has_body && mouse_in(body);
    const bool tko = tself && takeover && p.self_lower == 0;
    const bool cbeat =
        shape.has_body && wins_over(body, c.kind, c.type, depth, p.pick_rect, tfoot);
    const bool tbeat =
        !tlower && shape.has_body && wins_over(p.pick_rect, t.kind, t.type, tfoot, body, depth);
    const bool cover =
        shape.has_body && wins_in_overlap(body, c.kind, c.type, depth, p.pick_rect, tfoot);
    // Uses the full sprite rather than the hit box, so a priority creature has to win with what is
    // actually drawn.
    const bool sbeat = wins_over(sprite, c.kind, c.type, depth, p.pick_rect, tfoot);
    const bool tover = !tlower && shape.has_body &&
                       wins_in_overlap(p.pick_rect, t.kind, t.type, tfoot, body, depth);
    const bool strong =
        tko || (preferred && cover && p.self_lower == 0 && !tbeat && (!cprio || sbeat));
    const bool other_player_target = t.kind == kPickPlayer && !tself;

    // These three guards protect the own character and come before any acceptance, so even a
    // takeover or another player's body can be turned away here.
    if (tself && cprio && !sbeat && mouse_in(p.pick_rect)) return;
    if (p.self_upper != 0 && tself && !cspell && !strong) return;
    if (p.self_lower != 0 && tself && preferred && !oplayer && !cspell && !sbeat) return;
    if (tko || oplayer) {
      accept = true;
    } else {
      bool general = true;
      if (self) {
        // The own character never displaces a spell target. Another player gives way only to its
        // upper part, and a preferred target also gives way to its lower part.
        if (tspell) return;
        if (other_player_target && !upper) return;
        if (tophit || upper) {
          accept = true;
          general = false;
        } else if (hover_is_preferred_impl()) {
          if (!lower) return;
          accept = true;
          general = false;
        }
      }
      if (general) {
        // Covering the target upgrades the hit flag even if only a player's lower body was
        // touched, so later weak hits cannot displace it.
        if (cover && (!cprio || sbeat)) {
          accept = true;
          hit_flag = true;
        } else if (tover) {
          return;
        } else if (c.kind == kPickPlayer && t.kind == kPickCreature) {
          if (!cbeat) return;
          accept = true;
        } else if (c.kind == kPickCreature && t.kind == kPickPlayer && tbeat) {
          // From here the tests run from strong to weak: a direct hit beats an indirect one, then
          // a depth difference above 16 decides, and only near ties reach the distance comparison.
          return;
        } else if (p.hit != 0 && !hit) {
          return;
        } else if (hit && p.hit == 0) {
          accept = true;
        } else if (depth < tfoot - 16) {
          return;
        } else if (depth > tfoot + 16) {
          accept = true;
        } else {
          const int mx = cursor_x();
          const int my = cursor_y();
          const int t_dy = my - (p.pick_rect.top + p.pick_rect.bottom) / 2;
          const int t_dx = mx - t.screen_x;
          const int c_dy = my - (sel.top + sel.bottom) / 2;
          const int c_dx = mx - c.screen_x;
          const int dt = t_dy * t_dy + t_dx * t_dx;
          const int dc = c_dy * c_dy + c_dx * c_dx;
          // The newcomer must be clearly closer, which keeps near ties with the held target. With
          // dt at 400, dc may be at most 324, since 324 + 40 + 36 is not above 400.
          if (dc + dt / 10 + 36 > dt) return;
          accept = true;
        }
      }
    }
  }
  if (!accept) return;
  adopt(c, sprite, depth);
  h.pick.pick_rect = sel;
  h.pick.hit = hit_flag ? 1 : 0;
  // Other winners leave these flags as they were, so they mean something only while the target is
  // the own character.
  if (self) {
    h.pick.self_upper = upper ? 1 : 0;
    h.pick.self_lower = lower ? 1 : 0;
  }
}

bool has_hover_target() { return hover().target.valid != 0; }
// Refers to the live record, so its contents change with the next accepted candidate or reset.
const HoverTarget& hover_target() { return hover().target; }
const HoverPick& hover_pick() { return hover().pick; }
int hover_tile_x() { return has_hover_target() ? hover().target.tile_x : 0; }
int hover_tile_y() { return has_hover_target() ? hover().target.tile_y : 0; }
// Unlike the tile and sprite readers, this does not check for a target and returns whatever name
// is stored.
const std::string& hover_name() { return hover().target.name; }
int hover_sprite_top() { return has_hover_target() ? hover().target.sprite_top : 0; }
const std::array<std::uint8_t, 70>& hover_appearance() { return hover().target.appearance; }

bool copy_hover_target(HoverCopy& out) {
  // On false, out keeps its earlier contents.
  if (!has_hover_target()) return false;
  const HoverTarget& t = hover().target;
  out.screen_x = t.screen_x;
  out.screen_y = t.screen_y;
  out.id = t.id;
  out.type = t.type;
  out.status = t.status;
  out.action = t.action;
  out.frame = t.frame;
  out.direction = t.direction;
  out.drawing = t.drawing;
  out.appearance = t.appearance;
  out.extra_a = t.extra_a;
  out.extra_b = t.extra_b;
  return true;
}

void set_projection_source(std::function<bool(PickAffine&)> source) {
  projection_source() = std::move(source);
}

void set_legacy_hitbox_query(std::function<bool()> query) { legacy_query() = std::move(query); }

// Solves the affine backwards for the mouse. With a and d at 2, b and c at 0 and an offset of (10,
// 20), mouse (30, 40) becomes (10, 10). Calling it twice without restoring the cursor applies the
// mapping twice.
void project_position() {
  PickAffine m;
  const bool have = projection_source() ? projection_source()(m) : default_projection(m);
  if (!have) return;
  const double det = m.a * m.d - m.b * m.c;
  // A nearly singular affine has no usable inverse, so the cursor stays unprojected instead of
  // being divided by almost zero.
  if (std::fabs(det) < 1e-6) return;
  const double mx = cursor_x() - m.tx;
  const double my = cursor_y() - m.ty;
  // std::lround rounds halves away from zero.
  const long x = std::lround((m.d * mx - m.b * my) / det);
  const long y = std::lround((m.a * my - m.c * mx) / det);
  detail::set_cursor(static_cast<int>(x), static_cast<int>(y));
}

void set_position(int x, int y) { detail::set_cursor(x, y); }

namespace detail {
// Both halves have to go together: the legacy path compares best_depth without looking at valid,
// so an old depth would keep out new candidates.
void reset_hover() {
  HoverState& h = hover();
  h.target = HoverTarget{};
  h.pick = HoverPick{};
}
}  // namespace detail

}  // namespace mouse_cursor
