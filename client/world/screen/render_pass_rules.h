// The small decisions of the game screen's frame drawing that need no
// renderer: which tile a pointer names, whether the destination marker is
// on screen, the fixed decorations of the lava maps, the city ambience,
// ping expiry and the placement of the reward banner.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace render_pass {

// A ping stays on screen this long; one exactly this old is still shown.
inline constexpr std::uint32_t kPingShowMs = 5000;
// The city ambience adds at most one mote per this many milliseconds.
inline constexpr std::uint32_t kAmbienceGapMs = 33;
inline constexpr int kAmbienceEffectType = 13;
// Built-in map indices with something of their own drawn here.
inline constexpr int kMapDruncnCity = 25;
inline constexpr int kMapInferniaA = 26;
inline constexpr int kMapInferniaB = 27;

struct Tile {
  int x = 0;
  int y = 0;
  bool operator==(const Tile&) const = default;
};

// Where the view stands: the absolute tile of its corner and the pixels
// past it.
struct ViewCorner {
  int tile_x = 0;
  int tile_y = 0;
  int pixel_x = 0;
  int pixel_y = 0;
};

bool ping_expired(std::uint32_t now_ms, std::uint32_t shown_since_ms);

// The tile under a screen point; the 17 pixels centre the pick on the tile.
Tile tile_under_point(const ViewCorner& view, int mx, int my);
// A locked target wins when either of its coordinates is set.
Tile spell_target_tile(Tile locked, const ViewCorner& view, int mx, int my);
bool is_spell_action(int pointing_action);

// The flat view: the tile lies within the camera's tiles (edges included).
bool marker_on_flat_screen(int camera_x, int camera_y, int width, int height, Tile marker);
struct MarkerDraw {
  int x = 0;
  int y = 0;
  int anchor_x = 0;
  int anchor_y = 0;
  int frame = 0;
};
MarkerDraw marker_draw(Tile marker, int camera_x, int camera_y, std::uint32_t clock_ms);

struct Decoration {
  int sprite = 0;
  int world_x = 0;
  int world_y = 0;
};
// Empty for every map but the two lava maps.
std::span<const Decoration> map_decorations(int builtin_map_index);
inline int decoration_frame(std::int32_t animation_counter) { return animation_counter % 12; }

bool ambience_due(std::uint32_t now_ms, std::uint32_t last_ms);
struct AmbientMote {
  int source_x = 0;
  int source_y = 0;
  std::uint8_t flag = 0;
};
// r0, r1, r2: three draws in the order they were taken.
AmbientMote ambient_mote(int camera_x, int camera_y, int width, int height, int r0, int r1,
                         int r2);

// A HUD that is not shown reports 0.
int reward_banner_y(int invasion_bottom, int arena_bottom, int boss_banner_height);

struct ClosingBanner {
  bool clear = false;
  bool draw = false;
  int seconds = 0;
};
// closing_ms 0: no closing announced.
ClosingBanner closing_banner(std::int64_t closing_ms, std::int64_t now_ms);

// -1 when the crusade HUD is off; the side's value on its own map, else 0.
int crusade_ground_value(bool crusade_active, const std::string& map_key, int vuzariv_value,
                         int zazuvi_value);

const std::string& whisper_hand_over(const std::string& current_target,
                                     const std::string& last_partner);

}  // namespace render_pass
