/*
 * Builds quads as plain triangle lists, so that many can go out in one draw, and finds the render
 * target for them; a rectangle is reduced to its four corners and handed to the general case.
 */
#include "client/ui/frontend/login_look/login_quads.h"

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"

void append_quad(std::vector<sf::Vertex>& out, float x, float y, float w, float h, float tx,
                 float ty, float tw, float th, sf::Color colour) {
  const sf::Vector2f corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  const sf::Vector2f tex[4] = {{tx, ty}, {tx + tw, ty}, {tx + tw, ty + th}, {tx, ty + th}};
  append_corners(out, corners, tex, colour);
}

void append_corners(std::vector<sf::Vertex>& out, const sf::Vector2f (&c)[4],
                    const sf::Vector2f (&t)[4], sf::Color colour) {
  // Corners 0 and 2 go in twice, as sf::Triangles shares no vertices. Existing entries stay, so
  // one list can hold many quads.
  for (int i : {0, 1, 2, 0, 2, 3}) out.emplace_back(c[i], colour, t[i]);
}

sf::RenderTarget* login_draw_target() {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return nullptr;
  qm::shared::render::SFMLRenderer* impl = r->get_impl();
  return impl != nullptr ? impl->current_target() : nullptr;
}
