#include "client/world/notify/guild_mark_cache.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/world/notify/guild_mark_image.h"

namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { GuildMarkCache::instance().clear(); });

sf::Sprite mark_sprite(const sf::Texture& texture, int x, int y, float scale) {
  sf::Sprite sprite(texture);
  sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  if (scale != 1.0f) sprite.setScale(scale, scale);
  return sprite;
}

}  // namespace

GuildMarkCache& GuildMarkCache::instance() {
  static GuildMarkCache cache;
  return cache;
}

bool GuildMarkCache::has(const std::string& name) const { return marks_.count(name) != 0; }

bool GuildMarkCache::get_info(const std::string& name, int& width, int& height) const {
  const auto it = marks_.find(name);
  if (it == marks_.end()) return false;
  width = it->second.width;
  height = it->second.height;
  return true;
}

void GuildMarkCache::request(const std::string& name, CGame* game) {
  if (game == nullptr || name.empty() || requested_.count(name) != 0) return;
  const auto message = qm::client::guild_mark_request(name);
  if (game->send_message(message.data(), message.size())) requested_.insert(name);
}

void GuildMarkCache::store(const std::string& name, const std::uint8_t* bytes,
                           std::uint16_t length) {
  if (bytes == nullptr || length == 0) return;
  qm::client::GuildMarkPixels pixels{};
  if (!qm::client::decode_guild_mark(bytes, length, pixels)) return;
  sf::Image image;
  image.create(qm::client::kGuildMarkWidth, qm::client::kGuildMarkHeight, pixels.data());
  auto texture = std::make_shared<sf::Texture>();
  if (!texture->loadFromImage(image)) return;
  texture->setSmooth(false);
  Entry& entry = marks_[name];
  entry.texture = std::move(texture);
  entry.width = qm::client::kGuildMarkWidth;
  entry.height = qm::client::kGuildMarkHeight;
}

void GuildMarkCache::draw(qm::shared::render::IRenderer* renderer, const std::string& name,
                          int x, int y, float scale) const {
  if (renderer == nullptr) return;
  const auto it = marks_.find(name);
  if (it == marks_.end() || !it->second.texture) return;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  if (impl == nullptr) return;
  sf::RenderTarget* target = impl->current_target();
  if (target == nullptr) return;
  const sf::Sprite sprite = mark_sprite(*it->second.texture, x, y, scale);
  qm::shared::render::draw_vertex_array_hd(*impl, *target, sprite, sf::RenderStates::Default,
                                           static_cast<float>(x), static_cast<float>(y));
}

void GuildMarkCache::draw_to_target(sf::RenderTarget& target, const std::string& name, int x,
                                    int y, float scale) const {
  const auto it = marks_.find(name);
  if (it == marks_.end() || !it->second.texture) return;
  target.draw(mark_sprite(*it->second.texture, x, y, scale), sf::RenderStates::Default);
}

void GuildMarkCache::clear() {
  marks_.clear();
  requested_.clear();
}
