// The walk route on the guide map: marching dashes from the player to a pin
// at the destination.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <functional>
#include <vector>

namespace GuideMapRoute {

inline const sf::Color kDash(255, 211, 106, 230);
inline const sf::Color kDashOutline(0, 0, 0, 140);
inline const sf::Color kPin(255, 211, 106, 255);
inline const sf::Color kPinOutline(0, 0, 0, 191);
inline const sf::Color kPinHole(40, 24, 6, 230);

// A thick segment with round (octagonal) caps, as triangles.
void append_round_segment(std::vector<sf::Vertex>& list, sf::Vector2f a, sf::Vector2f b,
                          float width, sf::Color colour);
// The teardrop outline with its tip at (0, 0), pointing down.
const std::vector<sf::Vector2f>& pin_shape();
// The dash triangles of a polyline at time tau, clipped to the rectangle.
void route_dashes(const std::vector<sf::Vector2f>& points, float width, float extra, float tau,
                  const sf::FloatRect& clip, std::vector<sf::Vertex>& outline,
                  std::vector<sf::Vertex>& dashes);

// What the last overlay draw did (tests and the road check read it).
struct LastDraw {
  bool drawn = false;
  std::vector<sf::Vector2f> points;
  float outline_extra = 0.0f;
  bool pin = false;
  sf::Vector2f pin_at;
  float pin_thickness = 0.0f;
  std::size_t dash_vertices = 0;
};
const LastDraw& last_draw();
}  // namespace GuideMapRoute

class CGame;

namespace GuideMapRoute {
using Mapping = std::function<bool(float tx, float ty, float& sx, float& sy)>;
// Where the route's dashes and pin go at this zoom; drawn false when there
// is no route of this map to show.
LastDraw plan(const CGame& game, const Mapping& mapping, float zoom, const sf::FloatRect& clip);

}  // namespace GuideMapRoute
