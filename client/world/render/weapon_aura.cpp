// The aura pictures, read once from the data folder, and their additive draw.
#include "client/assets/bounded_image.h"
#include "client/world/render/weapon_aura.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace {

// The flag tells a load that failed from one not yet made; a null picture alone could mean either.
struct AuraPictures {
  bool tried = false;
  std::shared_ptr<sf::Texture> flame;
  std::shared_ptr<sf::Texture> glow;
  std::shared_ptr<sf::Texture> ground;
};

AuraPictures& pictures() {
  static AuraPictures loaded;
  return loaded;
}

// An empty function means real drawing; a set one takes the draws over.
std::function<void(const AuraGlowDraw&)>& glow_sink() {
  static std::function<void(const AuraGlowDraw&)> sink;
  return sink;
}

// Clearing the flag along with the pictures lets the next load read the files again. A texture is
// freed once no other shared pointer holds it.
void reset_aura_pictures() {
  pictures() = AuraPictures{};
  glow_sink() = nullptr;
}
[[maybe_unused]] const bool kAuraReset = qm::shared::register_static_reset(reset_aura_pictures);

}  // namespace

std::shared_ptr<sf::Texture> load_texture_file(const std::string& relative_path) {
  // Read and decoded before any texture exists: a texture needs the graphics
  // context, a missing picture should not.
  std::vector<std::uint8_t> bytes;
  // Each failing step returns null, so a caller never gets a half-loaded texture.
  if (!qm::shared::data::read_data_file(relative_path, bytes) || bytes.empty()) return nullptr;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return nullptr;
  auto texture = std::make_shared<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  texture->setSmooth(true);
  return texture;
}

void load_aura_textures() {
  AuraPictures& aura = pictures();
  if (aura.tried) return;
  // Set before the reads, so a missing file is not looked for again on each call.
  aura.tried = true;
  aura.flame = load_texture_file("sprites/ascension/aura_flame.png");
  aura.glow = load_texture_file("sprites/ascension/aura_glow.png");
  aura.ground = load_texture_file("sprites/ascension/aura_ground.png");
  // Only the glow is reported; a missing flame or ground picture stays null without a message.
  if (aura.glow == nullptr) {
    qm::logger::write(0, qm::logger::warn,
                      "Weapon aura picture missing or unreadable; auras show no glow");
  }
}

bool aura_glow_loaded() { return glow_sink() || pictures().glow != nullptr; }

void draw_aura_glow(CGame& game, const AuraGlowDraw& draw) {
  // Comes before the picture and renderer checks, so a sink receives draws even with neither
  // present.
  if (glow_sink()) {
    glow_sink()(draw);
    return;
  }
  const std::shared_ptr<sf::Texture>& texture = pictures().glow;
  if (texture == nullptr || game.renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* renderer = game.renderer->get_impl();
  if (renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  const sf::Vector2u size = texture->getSize();
  // An empty texture would make the scale below divide by zero.
  if (target == nullptr || size.x == 0 || size.y == 0) return;
  sf::Sprite picture(*texture);
  // With the origin at the picture's middle, the position below is its centre and scaling grows it
  // evenly around that point.
  picture.setOrigin(static_cast<float>(size.x) / 2.0f, static_cast<float>(size.y) / 2.0f);
  // Turns a wanted size into a factor: a picture 64 wide drawn at 96 is scaled by 1.5.
  picture.setScale(draw.width / static_cast<float>(size.x),
                   draw.height / static_cast<float>(size.y));
  picture.setPosition(draw.centre_x, draw.centre_y);
  // The tint multiplies the picture's own colours, and its alpha sets how strongly the glow is
  // added.
  picture.setColor(sf::Color(draw.r, draw.g, draw.b, draw.a));
  sf::RenderStates states(sf::BlendAdd);
  qm::shared::render::draw_vertex_array_hd(*renderer, *target, picture, states, draw.centre_x,
                                           draw.centre_y);
}

void set_aura_glow_sink(std::function<void(const AuraGlowDraw&)> sink) {
  glow_sink() = std::move(sink);
}
