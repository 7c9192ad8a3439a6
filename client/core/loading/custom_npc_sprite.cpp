/*
 * Fills a custom NPC type's whole key block with sprites made from the first entry of one archive.
 * For each key it creates a sprite, applies the colour key if the manifest entry has a usable one,
 * and then stores it. Keying comes before storing, so a bad colour value can still be cleaned up
 * here.
 */
#include "client/core/loading/custom_npc_sprite.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "client/assets/sprite.h"
#include "client/assets/sprite_factory.h"
#include "client/core/loading/sprite_keys.h"
#include "client/core/loading/store_sprite.h"

namespace qm::loading {

namespace sprite = qm::shared::sprite;

namespace {

// Wraps instead of clamping: 300 gives 44, and -1.5 is cut to -1 and gives 255. Infinity and NaN
// give 0.
std::uint8_t low_byte(const nlohmann::json& value) {
  if (value.is_number_float()) {
    // Truncated, then the low 8 bits, without an out-of-range conversion.
    const double whole = std::trunc(value.get<double>());
    if (!std::isfinite(whole)) return 0;
    double low = std::fmod(whole, 256.0);
    if (low < 0) low += 256.0;
    return static_cast<std::uint8_t>(low);
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  // Integers convert; other types throw the library's type error.
  return static_cast<std::uint8_t>(value.get<std::int64_t>() & 0xFF);
}

}  // namespace

// The block starts at 17000 for type 10, so type 12 begins at 17000 + 56 * 2 = 17112.
void load_custom_npc_sprite(const sprite::PakFile& pak, SpriteTable& sprites,
                            const nlohmann::json& entry, std::int32_t type_id,
                            NpcColourKeyMode mode) {
  // 32-bit key arithmetic that wraps rather than overflows for any type id.
  const auto first = static_cast<std::int32_t>(
      17000u + static_cast<std::uint32_t>(qm::loading_keys::kNpcBlockSize) *
                   (static_cast<std::uint32_t>(type_id) - 10u));
  for (std::int32_t d = 0; d < qm::loading_keys::kNpcBlockSize; ++d) {
    if (sprite::get_sprite_factory() == nullptr) return;
    sprite::ISprite* made = pak.create_sprite(0, true);
    if (made == nullptr) return;
    if (entry.is_object()) {
      const auto found = entry.find("color_key");
      // A "color_key" that is not an array of three is ignored and the sprite is stored without
      // keying.
      if (found != entry.end() && found->is_array() && found->size() == 3) {
        std::uint8_t rgb[3] = {0, 0, 0};
        try {
          for (std::size_t c = 0; c < 3; ++c) rgb[c] = low_byte((*found)[c]);
        } catch (...) {
          // The sprite is not in the table yet, so it must be destroyed here before the error
          // moves on, or it would leak.
          sprite::destroy_sprite(made);
          throw;
        }
        switch (mode) {
          case NpcColourKeyMode::hybrid: made->set_color_key_flood_strong(rgb[0], rgb[1], rgb[2]); break;
          case NpcColourKeyMode::flood_fill: made->set_color_key_flood(rgb[0], rgb[1], rgb[2]); break;
          case NpcColourKeyMode::plain: made->set_color_key_and_white(rgb[0], rgb[1], rgb[2]); break;
        }
      }
    }
    store_sprite(sprites, static_cast<std::int32_t>(static_cast<std::uint32_t>(first) + d), made);
  }
}

}  // namespace qm::loading
