/*
 * Keeps a bounded map from owner key to cape picture and stamps an entry from one rising counter
 * whenever it is stored or found. When a new key would pass the limit, the entry with the smallest
 * stamp goes. A lookup hands out a pointer into the map, so it must not be held across a later
 * store or clear.
 */
#include "client/windows/items/custom_cape_cache.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "client/base/static_reset.h"

namespace custom_cape_cache {
namespace {
CGame* g_game = nullptr;
// Starts at 1 and is not set back by clear(), so a picture stored after a reset never repeats an
// earlier id.
std::uint64_t g_next_id = 1;
std::uint64_t g_clock = 0;

struct Kept {
  Entry entry;
  std::uint64_t used = 0;
};

std::unordered_map<std::uint64_t, Kept>& entries() {
  static std::unordered_map<std::uint64_t, Kept> all;
  return all;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { entries().clear(); });

// Runs before the insert, hence >=: with 256 kept it drops one and the insert brings the count
// back to 256.
void make_room() {
  auto& all = entries();
  while (all.size() >= kMostCapes) {
    const auto oldest = std::min_element(all.begin(), all.end(), [](const auto& a, const auto& b) {
      return a.second.used < b.second.used;
    });
    all.erase(oldest);
  }
}
}  // namespace

void set_game(CGame* game) { g_game = game; }
CGame* game() { return g_game; }

void store(std::uint64_t key, const std::uint8_t* pixels, std::uint16_t width,
           std::uint16_t height, std::uint8_t picture, std::uint8_t alpha,
           std::size_t pixel_bytes) {
  if (key == 0) return;
  Entry entry;
  entry.picture = picture;
  entry.alpha = alpha;
  entry.id = g_next_id++;
  const std::size_t need = static_cast<std::size_t>(width) * height * 4;
  if (pixels != nullptr && need > 0 && pixel_bytes >= need) {
    entry.pixels.assign(pixels, pixels + need);
    entry.width = width;
    entry.height = height;
  }
  auto& all = entries();
  // Replacing the cape of a known owner does not grow the map, so nobody is pushed out for it.
  if (all.find(key) == all.end()) make_room();
  all[key] = Kept{std::move(entry), ++g_clock};
}

const Entry* find(std::uint64_t key) {
  const auto it = entries().find(key);
  if (it == entries().end()) return nullptr;
  it->second.used = ++g_clock;
  return &it->second.entry;
}

std::size_t size() { return entries().size(); }

void clear() { entries().clear(); }

void clear_except(std::span<const std::uint64_t> kept) {
  std::erase_if(entries(), [&](const auto& item) {
    return std::find(kept.begin(), kept.end(), item.first) == kept.end();
  });
}

}  // namespace custom_cape_cache
