#include "client/render/world_labels.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>

#include "client/render/text/font_files.h"
#include "client/render/text/utf8_text.h"

namespace qm::shared::render {
namespace {

constexpr const char* kLabelFonts[] = {"fonts/trebuc.ttf", "fonts/default.ttf",
                                       "fonts/tahoma.ttf", "fonts/arial.ttf"};
constexpr float kCorner = 16.0f;

enum class FontState { not_tried, failed, loaded };

struct LabelTextures {
  FontState font_state = FontState::not_tried;
  text::FontBytes font_bytes;  // the font reads them in place
  sf::Font font;
  std::map<std::string, std::unique_ptr<sf::RenderTexture>> cache;
  sf::Texture glow;
  bool glow_loaded = false;
};

LabelTextures& labels() {
  static LabelTextures t;
  return t;
}

bool open_label_font(LabelTextures& t) {
  if (t.font_state == FontState::not_tried) {
    t.font_state = FontState::failed;
    for (const char* path : kLabelFonts) {
      text::FontBytes bytes = text::load_font_file_cached(path);
      if (bytes && t.font.loadFromMemory(bytes->data(), bytes->size())) {
        t.font_bytes = std::move(bytes);
        t.font_state = FontState::loaded;
        break;
      }
      std::printf("[WARN] world labels: cannot open label font %s\n", path);
    }
  }
  return t.font_state == FontState::loaded;
}

sf::String decode_label(const char* text) {
  const std::u32string cps = text::decode_utf8(text, std::strlen(text));
  sf::String out;
  for (const char32_t c : cps) {
    if (c != 0) out += static_cast<sf::Uint32>(c);
  }
  return out;
}

sf::ConvexShape rounded_backdrop(float width) {
  const sf::Vector2f centres[4] = {{width - kCorner, kCorner},
                                   {kCorner, kCorner},
                                   {kCorner, kLabelHeight - kCorner},
                                   {width - kCorner, kLabelHeight - kCorner}};
  sf::ConvexShape shape(28);
  std::size_t n = 0;
  for (int k = 0; k < 4; ++k) {
    for (int j = 0; j <= 6; ++j) {
      const float angle = static_cast<float>(k * 90 + j * 15) * std::numbers::pi_v<float> / 180.0f;
      shape.setPoint(n++, {centres[k].x + kCorner * std::cos(angle),
                           centres[k].y - kCorner * std::sin(angle)});
    }
  }
  shape.setFillColor(sf::Color(10, 12, 16, 115));
  return shape;
}

}  // namespace

LabelSize label_texture_size(float text_width) {
  return {static_cast<unsigned>(std::ceil(text_width + 48.0f)), kLabelHeight};
}

const sf::Texture* get_world_label_texture(const char* label) {
  LabelTextures& t = labels();
  if (!open_label_font(t)) return nullptr;
  const std::string key = label ? label : "";
  if (const auto it = t.cache.find(key); it != t.cache.end()) return &it->second->getTexture();

  sf::Text text(decode_label(key.c_str()), t.font, kLabelCharacterSize);
  text.setStyle(sf::Text::Bold);
  const sf::FloatRect bounds = text.getLocalBounds();
  const LabelSize size = label_texture_size(bounds.width);
  auto target = std::make_unique<sf::RenderTexture>();
  if (!target->create(size.width, size.height)) return nullptr;
  target->clear(sf::Color::Transparent);
  target->draw(rounded_backdrop(static_cast<float>(size.width)));

  const float x = std::round((static_cast<float>(size.width) - bounds.width) * 0.5f - bounds.left);
  const float y = std::round((kLabelHeight - 60) * 0.5f);
  text.setPosition(x, y + 4.0f);
  text.setFillColor(sf::Color(0, 0, 0, 200));
  text.setOutlineColor(sf::Color(0, 0, 0, 110));
  text.setOutlineThickness(8.0f);
  target->draw(text);
  text.setPosition(x, y);
  text.setFillColor(sf::Color(255, 243, 207, 255));
  text.setOutlineThickness(0.0f);
  target->draw(text);
  target->display();
  target->setSmooth(true);
  const sf::Texture* texture = &target->getTexture();
  t.cache.emplace(key, std::move(target));
  return texture;
}

std::vector<std::uint8_t> glow_image_pixels() {
  constexpr float stops[4] = {0.0f, 0.12f, 0.4f, 1.0f};
  constexpr float colours[4][3] = {
      {255.0f, 255.0f, 255.0f}, {242.25f, 232.75f, 209.0f}, {63.75f, 52.75f, 26.75f}, {0, 0, 0}};
  std::vector<std::uint8_t> pixels(kGlowSize * kGlowSize * 4);
  for (int i = 0; i < kGlowSize; ++i) {
    for (int j = 0; j < kGlowSize; ++j) {
      const float dx = 2.0f * (static_cast<float>(j) + 0.5f) / kGlowSize - 1.0f;
      const float dy = 2.0f * (static_cast<float>(i) + 0.5f) / kGlowSize - 1.0f;
      const float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
      int k = 0;
      while (k < 2 && r > stops[k + 1]) ++k;
      const float f = (r - stops[k]) / (stops[k + 1] - stops[k]);
      std::uint8_t* p = &pixels[static_cast<std::size_t>((i * kGlowSize + j) * 4)];
      for (int c = 0; c < 3; ++c) {
        const float v = colours[k][c] + (colours[k + 1][c] - colours[k][c]) * f;
        p[c] = static_cast<std::uint8_t>(std::trunc(v + 0.5f));
      }
      p[3] = 255;
    }
  }
  return pixels;
}

const sf::Texture& get_glow_texture() {
  LabelTextures& t = labels();
  if (!t.glow_loaded) {
    const std::vector<std::uint8_t> pixels = glow_image_pixels();
    sf::Image image;
    image.create(kGlowSize, kGlowSize, pixels.data());
    t.glow_loaded = t.glow.loadFromImage(image);
    if (t.glow_loaded) t.glow.setSmooth(true);
  }
  return t.glow;
}

bool glow_texture_loaded() { return labels().glow_loaded; }

void reset_world_label_textures() {
  LabelTextures& t = labels();
  t.cache.clear();
  t.font = sf::Font();
  t.font_bytes.reset();
  t.font_state = FontState::not_tried;
  t.glow = sf::Texture();
  t.glow_loaded = false;
}

}  // namespace qm::shared::render
