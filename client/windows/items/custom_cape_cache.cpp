#include "client/windows/items/custom_cape_cache.h"

#include <unordered_map>
#include <utility>

#include "client/base/static_reset.h"

namespace custom_cape_cache {
namespace {
CGame* g_game = nullptr;
std::uint64_t g_next_id = 1;

std::unordered_map<std::uint64_t, Entry>& entries() {
  static std::unordered_map<std::uint64_t, Entry> all;
  return all;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { entries().clear(); });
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
  entries()[key] = std::move(entry);
}

const Entry* find(std::uint64_t key) {
  const auto it = entries().find(key);
  return it == entries().end() ? nullptr : &it->second;
}

void clear() { entries().clear(); }

}  // namespace custom_cape_cache
