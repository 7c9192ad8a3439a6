// The shock look: an object struck by the server's spark effect is drawn
// through a shader that tints it electric blue, flickers and flashes it, with
// small arcs over its body and bursts of falling sparks. Monsters draw one
// frame through it, players a composed canvas, mounted riders the mount's
// own canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CGame;
struct CEntityRenderState;
namespace sf {
class Shader;
}

struct ShockArc {
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;
};

struct ShockSpark {
  float x = 0.0f;  // world pixels
  float y = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;
  float age = 0.0f;  // ms
  float life = 0.0f;
  float floor_y = 0.0f;
};

struct ShockPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct ShockState {
  std::int64_t start = 0;
  std::uint32_t last_update = 0;
  std::int64_t prev_elapsed = -1;
  int last_drawn_frame = 0;
  int last_arcs_frame = 0;
  std::int64_t flicker_step = -1;
  float flicker = 0.0f;
  std::uint32_t arcs_time = 0;
  std::vector<ShockArc> arcs;
  std::vector<ShockSpark> sparks;

  float intensity(std::int64_t now) const;
  float flash(std::int64_t now) const;
  bool is_active(std::int64_t now) const;
  void update_flicker(std::int64_t now);
  void rebuild_arcs(const std::vector<ShockPoint>& points);
  void update_sparks(std::int64_t now, const std::vector<ShockPoint>& points, float world_x,
                     float world_y);
};

namespace shock_timing {
// t: ms since the effect started.
float intensity(std::int64_t t);
float flash(std::int64_t t);
}  // namespace shock_timing

class SpriteShaderFx {
 public:
  using BodyDraw = std::function<void(int x, int y, const CEntityRenderState& state)>;
  using ShadowDraw = std::function<void()>;

  // Starts the look on the object unless one younger than 9000 ms runs; a
  // restart keeps the sparks still flying.
  static void start(std::uint16_t object_id);
  // Advances the frame counter and drops expired states.
  static void begin_frame();
  // A monster's or NPC's frame through the shader; false: draw it plainly.
  static bool draw_npc(CGame& game, const CEntityRenderState& state, int sheet_index, int x, int y,
                       int frame);
  // A player composed in the canvas and drawn through the shader; false:
  // draw it plainly.
  static bool draw_player(CGame& game, const CEntityRenderState& state, int x, int y,
                          bool suppressed, const BodyDraw& draw_body,
                          const ShadowDraw& draw_shadow);
  // For callers composing their own canvas: the shader with this object's
  // uniforms set, the object counting as drawn; null when it does not apply.
  static const sf::Shader* bind_for_canvas(std::uint16_t object_id, int kind, float width,
                                           float height, float anchor_x, float anchor_y, float hd);
  static bool is_active_for(CGame& game, const CEntityRenderState& state);
  // The arcs and sparks over the object, at most once a frame.
  static void draw(CGame& game, const CEntityRenderState& state, int x, int y, int sheet,
                   int frame);
  // True when the shader drew the object in the current frame.
  static bool drawn_this_frame(std::uint16_t object_id);

  // The shock shader with its canvas made for the renderer's scale; null
  // when shaders cannot be used (then for the rest of the run).
  static sf::Shader* shock_shader(CGame* game);
  static void set_uniforms(ShockState& state, std::int64_t now, float size_x, float size_y,
                           float anchor_x, float anchor_y, float hd, bool straight);

  // Tests: the state of an object (null when none) and the frame counter.
  static ShockState* state_of(std::uint16_t object_id);
  static int frame_counter();
  // Tests: behave as if shaders were unavailable.
  static void force_unavailable_for_tests(bool on);
};
