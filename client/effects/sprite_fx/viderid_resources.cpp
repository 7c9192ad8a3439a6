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
namespace {

std::uint8_t channel(float v) {
  // NaN counts as 0.
  const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                              sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);
const sf::BlendMode kAdditiveKeepAlpha(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                       sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);

}  // namespace

sf::Color make_color_from_floats(float r, float g, float b, float a) {
  return sf::Color(channel(r), channel(g), channel(b), channel(a));
}
const sf::BlendMode& blend_additive() { return kAdditive; }
const sf::BlendMode& blend_additive_keep_alpha() { return kAdditiveKeepAlpha; }

}  // namespace qm::client::viderid_fx
