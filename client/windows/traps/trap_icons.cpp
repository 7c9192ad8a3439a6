/*
 * Loads each trap kind's icon on first use, keeps it as a texture and draws it as a tinted square
 * into the current render target. CGame::draw_trap_icon gets its texture from trap_icon_texture,
 * which fills one shared slot per kind and remembers failures too. The registered reset empties
 * the slots, so a returned pointer must not be kept across it.
 */
#include "client/windows/traps/trap_icons.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/traps/trap_kinds.h"

namespace {

// `tried` with a null texture means the load failed and is not repeated.
struct IconSlot {
  bool tried = false;
  std::unique_ptr<sf::Texture> texture;
};

// A function-local static exists from its first use, whatever the order of static initialisation.
std::array<IconSlot, kTrapKindCount>& icon_slots() {
  static std::array<IconSlot, kTrapKindCount> slots;
  return slots;
}

[[maybe_unused]] const bool kIconReset = qm::shared::register_static_reset([] {
  for (IconSlot& slot : icon_slots()) slot = IconSlot{};
});

// Multiplies the texture's colours: 80 of 255 leaves about 31% brightness.
constexpr std::uint8_t kGreyed = 0x50;

}  // namespace

const sf::Texture* trap_icon_texture(int kind) {
  const TrapKind* row = find_trap_kind(kind);
  if (row == nullptr) return nullptr;
  // Kinds count from 1. The row check above must come first, as it keeps kind 0 from indexing
  // before the array.
  IconSlot& slot = icon_slots()[static_cast<std::size_t>(kind - 1)];
  if (!slot.tried) {
    // Set before loading, so a missing file costs one read and one warning, not one per frame.
    slot.tried = true;
    const std::string path = std::string("sprites/interface/trap_") + row->stem + ".png";
    std::vector<std::uint8_t> bytes;
    // The texture only once there are bytes: making one needs a GL context.
    std::unique_ptr<sf::Texture> texture;
    if (qm::shared::data::read_data_file(path.c_str(), bytes) && !bytes.empty()) {
      texture = std::make_unique<sf::Texture>();
      if (!qm::shared::image::load_texture(bytes, *texture)) texture.reset();
    }
    if (texture != nullptr) {
      texture->setSmooth(true);
      slot.texture = std::move(texture);
    } else {
      qm::logger::write(0, qm::logger::warn, "[Traps] falta " + path);
    }
  }
  return slot.texture.get();
}

void CGame::draw_trap_icon(int kind, float x, float y, float size, float alpha, bool greyed) {
  sf::RenderTarget* target = get_current_target(*this);
  if (target == nullptr || size <= 0.0f) return;
  const sf::Texture* texture = trap_icon_texture(kind);
  if (texture == nullptr) return;
  const auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  const std::uint8_t tint = greyed ? kGreyed : 0xFF;
  const sf::Color colour(tint, tint, tint, a);
  const auto tw = static_cast<float>(texture->getSize().x);
  const auto th = static_cast<float>(texture->getSize().y);
  // Left before right, top before bottom, as the strip needs. Texture coordinates are in pixels,
  // hence `tw` and `th` instead of 1.
  const std::array<sf::Vertex, 4> quad = {
      sf::Vertex({x, y}, colour, {0, 0}),
      sf::Vertex({x + size, y}, colour, {tw, 0}),
      sf::Vertex({x, y + size}, colour, {0, th}),
      sf::Vertex({x + size, y + size}, colour, {tw, th}),
  };
  sf::RenderStates states;
  states.texture = texture;
  target->draw(quad.data(), quad.size(), sf::TriangleStrip, states);
}
