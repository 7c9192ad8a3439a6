/*
 * Loads the icon sheet on first use and draws tinted cut-outs of it. The bytes are read and
 * decoded by look_up, the texture is made from the image at the first draw, and all of it sits in
 * the one IconSheet that sheet() returns. Callers ask element_icons_available and draw something
 * else when it says no; reset_element_icons returns everything to the unread state.
 */
#include "client/windows/magic/element_icons.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <memory>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/render/renderer.h"
#include "client/windows/magic/spell_book_texts.h"

namespace spell_book {

namespace {

struct IconSheet {
  bool looked_up = false;
  sf::Image image;
  bool decoded = false;
  std::unique_ptr<sf::Texture> texture;
};

IconSheet& sheet() {
  static IconSheet instance;
  return instance;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_element_icons(); });

void look_up() {
  IconSheet& s = sheet();
  if (s.looked_up) return;
  // Set before the read, so a missing or broken sheet is tried once and not on every frame.
  s.looked_up = true;
  std::vector<std::uint8_t> bytes;
  // A missing sheet is the usual case for a plain install: the boxes stand in.
  if (!qm::shared::data::read_data_file(kIconFile, bytes) || bytes.empty()) return;
  s.decoded = qm::shared::image::decode_image(bytes, s.image) && s.image.getSize().x > 0 &&
              s.image.getSize().y > 0;
}

}  // namespace

bool element_icons_available() {
  look_up();
  return sheet().decoded;
}

void draw_element_icon(qm::shared::render::IRenderer& renderer, int sx, int sy, int sw, int sh, float x,
                       float y, float scale, std::uint32_t tint) {
  if (!element_icons_available()) return;
  sf::RenderTarget* target = renderer.get_back_buffer();
  if (target == nullptr) return;
  IconSheet& s = sheet();
  if (!s.texture) {
    // The GL texture waits for the first draw, where a context is sure to exist.
    s.texture = std::make_unique<sf::Texture>();
    if (!s.texture->loadFromImage(s.image)) {
      // From now on the sheet counts as unavailable, so callers fall back and the upload is not
      // retried until a reset.
      s.decoded = false;
      return;
    }
  }
  sf::Sprite sprite(*s.texture, sf::IntRect(sx, sy, sw, sh));
  sprite.setPosition(x, y);
  sprite.setScale(scale, scale);
  // Red sits in the lowest byte: 0xFF0000FF is opaque red.
  sprite.setColor(sf::Color(tint & 0xFF, (tint >> 8) & 0xFF, (tint >> 16) & 0xFF, (tint >> 24) & 0xFF));
  target->draw(sprite, sf::RenderStates(sf::BlendAlpha));
}

void reset_element_icons() {
  IconSheet& s = sheet();
  s.texture.reset();
  s.image = sf::Image();
  s.decoded = false;
  s.looked_up = false;
}

}  // namespace spell_book
