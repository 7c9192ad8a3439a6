/*
 * Keeps guild marks as textures keyed by guild name and draws them on request. A name passes
 * through request, which sends the question and remembers it, then store_reply, which admits
 * remembered names, then store, which decodes the bytes and puts the mark at the front of the
 * recency list. Lookups and draws move a mark to the front as well, so eviction takes from the
 * back. The map and the list must hold the same names, because an entry keeps an iterator to its
 * own list node.
 */
#include "client/world/notify/guild_mark_cache.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/net/net_log.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/world/notify/guild_mark_image.h"
#include "client/world/notify/guild_notice_texts.h"

namespace {

// A server that floods marks would otherwise write a line per mark.
constexpr std::int64_t kLogIntervalMs = 60000;

// The bool is there for its initialiser, which registers the hook during static initialisation;
// nothing reads it.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { GuildMarkCache::instance().clear(); });

// An sf::Sprite points at its texture without owning it, so the entry must outlive the sprite.
// Both draw methods use the sprite at once, while the map still holds the texture.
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

// The first event logs at once with count 1. Five more within the minute return false and leave
// count alone; the next one after it returns true with count 6.
bool GuildMarkCache::log_turn(LogBudget& budget, std::size_t& count) {
  ++budget.pending;
  const std::int64_t now = qm::shared::get_time_ms();
  if (budget.logged && now - budget.last_ms < kLogIntervalMs) return false;
  budget.logged = true;
  budget.last_ms = now;
  count = budget.pending;
  budget.pending = 0;
  return true;
}

const GuildMarkCache::Entry* GuildMarkCache::find_and_use(const std::string& name) const {
  const auto it = marks_.find(name);
  if (it == marks_.end()) return nullptr;
  // splice relinks the node without copying it, so the iterator stored in the entry stays valid.
  recency_.splice(recency_.begin(), recency_, it->second.use);
  return &it->second;
}

bool GuildMarkCache::has(const std::string& name) const { return find_and_use(name) != nullptr; }

bool GuildMarkCache::get_info(const std::string& name, int& width, int& height) const {
  const Entry* entry = find_and_use(name);
  if (entry == nullptr) return false;
  width = entry->width;
  height = entry->height;
  return true;
}

void GuildMarkCache::request(const std::string& name, CGame* game) {
  // A name stays in requested_ after its reply, even an undecodable one, so that guild is not
  // asked for again until its mark is evicted or the cache is cleared.
  if (game == nullptr || name.empty() || requested_.count(name) != 0) return;
  const auto message = qm::client::guild_mark_request(name);
  if (game->send_message(message.data(), message.size())) requested_.insert(name);
}

void GuildMarkCache::store(const std::string& name, const std::uint8_t* bytes,
                           std::uint16_t length) {
  if (bytes == nullptr || length == 0) return;
  qm::client::GuildMarkPixels pixels{};
  // The steps that can refuse a mark come before the map is touched, so a bad reply leaves the
  // guild's earlier mark in place.
  if (!qm::client::decode_guild_mark(bytes, length, pixels)) return;
  sf::Image image;
  image.create(qm::client::kGuildMarkWidth, qm::client::kGuildMarkHeight, pixels.data());
  auto texture = std::make_shared<sf::Texture>();
  if (!texture->loadFromImage(image)) return;
  texture->setSmooth(false);
  const auto [it, added] = marks_.try_emplace(name);
  Entry& entry = it->second;
  if (added) {
    recency_.push_front(name);
    entry.use = recency_.begin();
  } else {
    // A known name is moved, not pushed again; a second node for it would outlive the entry when
    // the first is evicted.
    recency_.splice(recency_.begin(), recency_, entry.use);
  }
  entry.texture = std::move(texture);
  entry.width = qm::client::kGuildMarkWidth;
  entry.height = qm::client::kGuildMarkHeight;
  // One store adds at most one mark, so one eviction restores the bound. The new mark is at the
  // front and cannot be the one that goes.
  if (marks_.size() > kMaxMarks) evict_least_recently_used();
}

void GuildMarkCache::store_reply(const std::string& name, const std::uint8_t* bytes,
                                 std::uint16_t length) {
  if (requested_.count(name) != 0) {
    store(name, bytes, length);
    return;
  }
  std::size_t count = 0;
  if (log_turn(strays_, count) && qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      qm::shared::net::format_log(guild_text::kUnrequestedMarkLine, count));
  }
}

void GuildMarkCache::evict_least_recently_used() {
  // This reference points into the list's last node, so pop_back must come after both erases that
  // use it.
  const std::string& oldest = recency_.back();
  // Forgetting the request lets the guild's mark be asked for when it is
  // next on screen.
  requested_.erase(oldest);
  marks_.erase(oldest);
  recency_.pop_back();
  std::size_t count = 0;
  if (log_turn(evictions_, count) && qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(
        0, qm::logger::log,
        qm::shared::net::format_log(guild_text::kMarkCacheFullLine, kMaxMarks, count));
  }
}

void GuildMarkCache::draw(qm::shared::render::IRenderer* renderer, const std::string& name,
                          int x, int y, float scale) const {
  if (renderer == nullptr) return;
  const Entry* entry = find_and_use(name);
  if (entry == nullptr || !entry->texture) return;
  qm::shared::render::SFMLRenderer* impl = renderer->get_impl();
  if (impl == nullptr) return;
  sf::RenderTarget* target = impl->current_target();
  if (target == nullptr) return;
  const sf::Sprite sprite = mark_sprite(*entry->texture, x, y, scale);
  qm::shared::render::draw_vertex_array_hd(*impl, *target, sprite, sf::RenderStates::Default,
                                           static_cast<float>(x), static_cast<float>(y));
}

void GuildMarkCache::draw_to_target(sf::RenderTarget& target, const std::string& name, int x,
                                    int y, float scale) const {
  const Entry* entry = find_and_use(name);
  if (entry == nullptr || !entry->texture) return;
  target.draw(mark_sprite(*entry->texture, x, y, scale), sf::RenderStates::Default);
}

// Clearing requested_ too means a reply still on its way is dropped as a stray unless its guild is
// asked for again first.
void GuildMarkCache::clear() {
  marks_.clear();
  requested_.clear();
  recency_.clear();
  evictions_ = {};
  strays_ = {};
}
