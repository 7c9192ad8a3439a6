#include "client/effects/world_fx/levelup_animation.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"

namespace {

// The description is a handful of keys; anything far larger is not one.
constexpr std::size_t kMaxJsonBytes = 64 * 1024;

LevelUpSheet& storage() {
  static LevelUpSheet loaded;
  return loaded;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  LevelUpSheet& s = storage();
  s.attempted = false;
  s.valid = false;
  s.texture.reset();
  s.values = LevelUpSheetValues{};
});

// The file's text, or nothing when it is missing or too large to be a description.
bool read_json_text(std::string& text) {
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kLevelUpSheetJson, true);
  if (!in || !*in) return false;
  text.clear();
  char chunk[4096];
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
    if (text.size() > kMaxJsonBytes) return false;
  }
  return true;
}

void load(LevelUpSheet& s) {
  s.attempted = true;
  std::string text;
  LevelUpSheetValues values;
  const LevelUpJson read = read_json_text(text) ? read_levelup_json(text, values) : LevelUpJson::kNotObject;
  std::vector<std::uint8_t> bytes;
  // Decoded before any texture exists: a texture needs the graphics context,
  // which a sheet that cannot be used should not ask for.
  sf::Image image;
  std::unique_ptr<sf::Texture> texture;
  if (read != LevelUpJson::kNotObject && qm::shared::data::read_data_file(kLevelUpSheetPng, bytes) &&
      !bytes.empty() && qm::shared::image::decode_image(bytes, image)) {
    texture = std::make_unique<sf::Texture>();
    if (!texture->loadFromImage(image)) texture.reset();
  }
  if (texture == nullptr) {
    qm::logger::write(0, qm::logger::warn, kLevelUpMissingWarning);
    return;
  }
  texture->setSmooth(true);
  s.texture = std::move(texture);
  // A key of the wrong type spoils the sheet as a failed value would: silently.
  if (read != LevelUpJson::kRead) return;
  s.values = values;
  s.valid = levelup_values_valid(values);
}

}  // namespace

LevelUpSheet::LevelUpSheet() = default;
LevelUpSheet::~LevelUpSheet() = default;

namespace LevelUpFx {

LevelUpSheet& sheet() {
  LevelUpSheet& s = storage();
  if (!s.attempted) load(s);
  return s;
}

bool draw(CGame* game, int x, int y, std::uint32_t elapsed_ms) {
  const LevelUpSheet& s = sheet();
  if (!s.valid || s.texture == nullptr || game == nullptr || game->renderer == nullptr) return false;
  qm::shared::render::SFMLRenderer* renderer = game->renderer->get_impl();
  if (renderer == nullptr) return false;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  const LevelUpCell cell = levelup_cell_at(s.values, elapsed_ms);
  if (cell.ended) return true;
  sf::Sprite frame(*s.texture, sf::IntRect(cell.left, cell.top, s.values.w, s.values.h));
  // In 64 bits: a content pivot may be any int.
  frame.setPosition(static_cast<float>(std::int64_t{x} - s.values.pivot_x),
                    static_cast<float>(std::int64_t{y} - s.values.pivot_y));
  const sf::RenderStates states(sf::BlendMode(sf::BlendMode::SrcAlpha, sf::BlendMode::One));
  qm::shared::render::draw_vertex_array_hd(*renderer, *target, frame, states, static_cast<float>(x),
                                           static_cast<float>(y));
  return true;
}

}  // namespace LevelUpFx
