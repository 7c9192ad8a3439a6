// The missing-sprite report: each missing sprite is named in the client log
// the first time it is drawn, so a missing sheet shows without flooding it.
#include "client/assets/null_sprite.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "client/base/logger.h"

namespace qm::shared::sprite {
namespace {

constexpr char kLinePrefix[] = "[NullSprite::draw] sprite missing: ";
constexpr char kUnnamed[] = "(unnamed)";

// Counts for all objects together; relaxed order is enough because no other data depends on the
// number.
std::atomic<int> g_missing_draws{0};

// The mutex guards both the limit and the map.
struct Registry {
  std::mutex mutex;
  std::size_t limit = kMaxNamedMissingSprites;
  // Handed out by reference, so never freed before the process ends.
  std::map<std::pair<std::string, std::int64_t>, std::unique_ptr<NullSprite>> stand_ins;
};

Registry& registry() {
  static Registry* r = new Registry();  // outlives every static that still draws
  return *r;
}

}  // namespace

NullSprite& NullSprite::instance() {
  static NullSprite sprite;
  return sprite;
}

NullSprite& NullSprite::named(std::string_view archive, std::int64_t index) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  std::pair<std::string, std::int64_t> key{std::string(archive), index};
  // The search comes before the limit test, so names already kept are still found in a full
  // registry. With a limit of 2, a third name gets the unnamed instance while the first two keep
  // their own objects.
  if (auto it = r.stand_ins.find(key); it != r.stand_ins.end()) return *it->second;
  if (r.stand_ins.size() >= r.limit) return instance();
  auto sprite = std::make_unique<NullSprite>(key.first, index);
  // Stays valid after the move below, because the map takes over the pointer and the heap object
  // does not move.
  NullSprite& out = *sprite;
  r.stand_ins.emplace(std::move(key), std::move(sprite));
  return out;
}

bool NullSprite::is_stand_in(const ISprite* sprite) {
  if (sprite == nullptr) return false;
  if (sprite == &instance()) return true;
  const auto* stand_in = dynamic_cast<const NullSprite*>(sprite);
  if (stand_in == nullptr || stand_in->archive_.empty()) return false;
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  const auto it = r.stand_ins.find({stand_in->archive_, stand_in->index_});
  return it != r.stand_ins.end() && it->second.get() == stand_in;
}

std::size_t NullSprite::named_count() {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.stand_ins.size();
}

// Lowering the limit frees nothing; it only stops new names from being added.
void NullSprite::set_named_limit(std::size_t limit) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.limit = std::min(limit, kMaxNamedMissingSprites);
}

int NullSprite::missing_draw_count() { return g_missing_draws.load(std::memory_order_relaxed); }

void NullSprite::reset_missing_draw_count() {
  g_missing_draws.store(0, std::memory_order_relaxed);
  // The unnamed instance is not in the map, so its flag is cleared separately.
  instance().reported_.store(false, std::memory_order_relaxed);
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  for (auto& entry : r.stand_ins) entry.second->reported_.store(false, std::memory_order_relaxed);
}

void NullSprite::draw(int, int, int, const SpriteDrawParams*) {
  g_missing_draws.fetch_add(1, std::memory_order_relaxed);
  // The exchange returns the old value, so when several threads draw the same sprite for the first
  // time, just one sees false and logs.
  if (reported_.exchange(true, std::memory_order_relaxed)) return;
  std::string line = kLinePrefix;
  if (archive_.empty()) {
    line += kUnnamed;
  } else {
    line += archive_ + " #" + std::to_string(index_);
  }
  qm::logger::write(0, qm::logger::warn, line);
}

}  // namespace qm::shared::sprite
