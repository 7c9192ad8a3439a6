// Seven burning skulls circling the Viderid on a tilted ellipse, trailing
// smoke and sparks; a skull on the far half is drawn behind the body. Their
// trails are kept in world pixels so they stay behind when the boss walks.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

class CGame;
struct CEntityRenderState;

namespace sf {
class VertexArray;
}

namespace qm::client::viderid_fx {

struct SkullSmoke {
  float x = 0.0f, y = 0.0f;  // world px
  float vx = 0.0f, vy = 0.0f;
  float age = 0.0f, life = 0.0f;
  float start_size = 0.0f, end_size = 0.0f;
  float rotation = 0.0f, spin = 0.0f;
  int cell = 0;
  std::uint8_t front = 0;
  std::uint8_t kind = 0;  // 0 smoke, 1 spark
};

struct Skull {
  float x = 0.0f, y = 0.0f;  // world px
  float vx = 0.0f, vy = 0.0f;
  float depth = 0.0f;  // -1..1, above 0 near
  int index = 0;
};

inline constexpr int kSkulls = 7;
inline constexpr std::size_t kSkullSmokeCap = 2400;

struct VideridSkullState {
  std::vector<SkullSmoke> smoke;
  std::array<Skull, kSkulls> skulls{};
  std::array<float, kSkulls> spawn_acc{};
  float world_x = 0.0f, world_y = 0.0f;
  double time = 0.0;  // seconds on the orbit clock
  std::uint32_t last_update = 0;  // 0: never
  std::uint32_t last_seen = 0;
  void update(float dt, float boss_vx, float boss_vy);
};

std::unordered_map<std::uint16_t, VideridSkullState>& skull_states();

void draw_skulls_back(CGame& game, const CEntityRenderState& object, int x, int y);
void draw_skulls_front(CGame& game, const CEntityRenderState& object, int x, int y);
void draw_skulls(CGame& game, VideridSkullState& state, std::uint8_t layer, int x, int y);
// The quads of one layer, in screen pixels for that view origin: smoke,
// glows (additive) and the skulls themselves. The arrays are cleared first.
void build_skull_layer(const VideridSkullState& state, std::uint8_t layer, float view_x, float view_y,
                       sf::VertexArray& smoke, sf::VertexArray& glow, sf::VertexArray& skulls);
// The boss's own velocity between two updates; a jump is no movement.
sf::Vector2f boss_velocity(float dx, float dy, float dt);

struct SkullOrbit {
  float x = 0.0f, y = 0.0f, depth = 0.0f;
};
SkullOrbit skull_orbit(int i, double t);
// The sheet column 0..6 a skull of that velocity faces.
int skull_column(float vx, float vy);

using Corners = std::array<sf::Vector2f, 4>;
Corners square_corners(float x, float y, float half_size, float angle);
void append_corner_quad(sf::VertexArray& array, const Corners& corners, float u, float v,
                        float cell_size, const sf::Color& colour);

}  // namespace qm::client::viderid_fx
