// Which drawn object the mouse is on: the world pass offers every object it
// draws, in drawing order, and the rules here keep small creatures, other
// players and spell targets clickable in crowds while the own character does
// not swallow clicks meant for what stands on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace mouse_cursor {

// Logical screen pixels; a point is inside only strictly. A top of -1 means
// "not drawn" for sprites and "none" for the other rectangles.
struct PickRect {
  std::int32_t left = 0;
  std::int32_t top = -1;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  bool contains(int x, int y) const { return left < x && x < right && top < y && y < bottom; }
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  bool operator==(const PickRect&) const = default;
};

inline bool rects_overlap(const PickRect& a, const PickRect& b) {
  return a.left < b.right && a.right > b.left && a.top < b.bottom && a.bottom > b.top;
}

// Candidate kinds.
inline constexpr std::int32_t kPickPlayer = 1;
inline constexpr std::int32_t kPickCreature = 2;
inline constexpr std::int32_t kPickProjected = 3;
inline constexpr std::int32_t kPickMapObject = 5;

// Byte indices read from the object's records.
inline constexpr int kDrawingSizeByteA = 26;
inline constexpr int kDrawingSizeByteB = 27;
inline constexpr int kAppearanceAttackLook = 14;
inline constexpr int kAppearanceRelation = 17;

struct PickCandidate {
  std::uint16_t id = 0;
  std::uint16_t tile_x = 0;
  std::uint16_t tile_y = 0;
  std::int16_t screen_x = 0;  // foot point
  std::int16_t screen_y = 0;
  std::uint16_t extra_a = 0;
  std::uint16_t extra_b = 0;
  std::uint16_t type = 0;
  std::uint16_t status = 0;
  std::uint8_t action = 0;
  std::uint8_t frame = 0;
  std::uint8_t direction = 0;
  std::string_view name;
  std::array<std::uint8_t, 68> drawing{};
  std::array<std::uint8_t, 70> appearance{};
  std::int32_t kind = 0;
  std::int16_t draw_dx = 0;
  std::int16_t draw_dy = 0;
};

struct HoverTarget {
  std::uint8_t valid = 0;
  std::uint16_t id = 0;
  std::uint16_t tile_x = 0;
  std::uint16_t tile_y = 0;
  std::int16_t screen_x = 0;
  std::int16_t screen_y = 0;
  std::uint16_t extra_a = 0;
  std::uint16_t extra_b = 0;
  std::int32_t sprite_top = 0;
  std::int32_t kind = 0;
  std::uint16_t type = 0;
  std::uint16_t status = 0;
  std::uint8_t action = 0;
  std::uint8_t direction = 0;
  std::uint8_t frame = 0;
  std::string name;
  std::array<std::uint8_t, 68> drawing{};
  std::array<std::uint8_t, 70> appearance{};
};

// The target's companions, reset with it every frame.
struct HoverPick {
  std::int32_t best_depth = -99999;
  PickRect pick_rect{};
  std::uint8_t self_upper = 0;
  std::uint8_t self_lower = 0;
  std::uint8_t hit = 0;
};

struct HitShape {
  PickRect body{};
  PickRect head{};
  PickRect top{};
  bool has_body = false;
  bool has_head = false;
  bool has_top = false;
};

struct HitSize {
  int w = 0;  // half-width
  int h = 0;  // above the foot point
  int f = 0;  // below the foot point
  int s = 0;  // horizontal shift
  bool operator==(const HitSize&) const = default;
};

// The class size of a creature type (before its sprite refines it).
HitSize npc_class_size(int type);
inline constexpr HitSize kPlayerHitSize{15, 55, 10, 0};

bool is_priority_npc(const PickCandidate& c);
bool is_small_npc_type(int type);
bool is_structure_npc_type(int type);

HitShape hit_shape(const PickRect& sprite, const PickCandidate& c, int local_id);
// Adapts a creature's class size to its standing sprite, once per
// (type, status, drawing bytes 26 and 27); the answer is cached for good.
HitSize refine_npc_hitbox(const PickRect& sprite, const PickCandidate& c, HitSize size);
std::size_t npc_hitbox_cache_size();

// A beats B where the mouse is: see the band rules in the source.
bool wins_in_overlap(const PickRect& a, int kind_a, int type_a, int foot_a, const PickRect& b,
                     int foot_b);
bool wins_over(const PickRect& a, int kind_a, int type_a, int foot_a, const PickRect& b,
               int foot_b);

// Called by the world pass while it draws.
void check_over_self(int x, int y, int limit);
void pick_object(const PickRect& sprite, const PickCandidate& c, int depth, int limit);
void pick_map_object(const PickRect& sprite, int tile_x, int tile_y, int limit);

// Readers.
bool has_hover_target();
const HoverTarget& hover_target();
const HoverPick& hover_pick();
int hover_tile_x();
int hover_tile_y();
const std::string& hover_name();
int hover_sprite_top();
const std::array<std::uint8_t, 70>& hover_appearance();
struct HoverCopy {
  int screen_x = 0;
  int screen_y = 0;
  int id = 0;
  int type = 0;
  int status = 0;
  int action = 0;
  int frame = 0;
  int direction = 0;
  std::array<std::uint8_t, 68> drawing{};
  std::array<std::uint8_t, 70> appearance{};
  int extra_a = 0;
  int extra_b = 0;
};
bool copy_hover_target(HoverCopy& out);

// The 2D drawing-space affine of the object being drawn through the anchored
// 3D view: screen x = a*x + b*y + tx, screen y = c*x + d*y + ty.
struct PickAffine {
  double a = 1.0, b = 0.0, tx = 0.0;
  double c = 0.0, d = 1.0, ty = 0.0;
};
// Seams: the affine of the current draw (false when none applies; by default
// the render view's, while it is anchored) and the legacy-rectangle switch (by
// default the player's setting). Empty functions restore the defaults.
void set_projection_source(std::function<bool(PickAffine&)> source);
void set_legacy_hitbox_query(std::function<bool()> query);

// Maps the mouse into the drawing space of the object being drawn; undone by
// set_position with the saved values.
void project_position();
void set_position(int x, int y);

namespace detail {
void reset_hover();
}

}  // namespace mouse_cursor
