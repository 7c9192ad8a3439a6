// Stub: filled by the resources work.
#include "client/effects/sprite_fx/viderid_resources.h"

#include <SFML/Graphics/Texture.hpp>

namespace qm::client::viderid_fx {

BossBaseResources::BossBaseResources() = default;
BossBaseResources::~BossBaseResources() = default;

void start_base_job() {}
std::future<BaseImages>& base_job_future() {
  static std::future<BaseImages> f;
  return f;
}
BossBaseResources& base_resources() {
  static auto* r = new BossBaseResources;
  return *r;
}
void read_outlines(std::string_view, OutlineTable&) {}
const Polygon* find_outline(const OutlineTable&, int, int, int) { return nullptr; }
const Polygon* find_outline(int action, int frame, int direction) {
  return find_outline(base_resources().outlines, action, frame, direction);
}
BossAuraFrames& aura_frames() {
  static BossAuraFrames f;
  return f;
}
const sf::Texture* skull_texture() { return nullptr; }
sf::Color make_color_from_floats(float, float, float, float) { return sf::Color::Transparent; }
const sf::BlendMode& blend_additive() {
  static const sf::BlendMode b(sf::BlendMode::SrcAlpha, sf::BlendMode::One);
  return b;
}
const sf::BlendMode& blend_additive_keep_alpha() { return blend_additive(); }

}  // namespace qm::client::viderid_fx
