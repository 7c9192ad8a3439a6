/*
 * Owns the single set of mark textures and loads it on demand through instance(), while a static
 * reset empties it so that the next request loads again. Lookups are all or nothing: one failed
 * file makes get() return null for every mark.
 */
#include "client/effects/world_fx/spell_area_textures.h"

#include <SFML/Graphics/Texture.hpp>

#include "client/base/static_reset.h"
#include "client/effects/world_fx/mark_texture_set.h"

namespace {

// Keep this in the order of SpellAreaMark, whose values index the textures array.
constexpr std::array<const char*, kSpellAreaMarkCount> kNames = {"rune", "swirl", "glow", "tile",
                                                                 "dot"};

SpellAreaTextures& storage() {
  static SpellAreaTextures set;
  return set;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] {
      // This destroys the textures, so a pointer taken from get() must not be kept across a reset.
      SpellAreaTextures& set = storage();
      set.attempted = false;
      set.all_loaded = false;
      for (auto& texture : set.textures) texture.reset();
    });

void load(SpellAreaTextures& set) {
  static constexpr MarkTextureFiles kFiles{"magic_area_", "[SpellAreaFx]",
                                           "sin la marca del area"};
  load_mark_texture_set(kFiles, kNames.data(), kNames.size(), set.textures.data(), set.attempted,
                        set.all_loaded);
}

}  // namespace

// Defined here because unique_ptr needs the complete sf::Texture to delete it, and the header only
// forward-declares it.
SpellAreaTextures::SpellAreaTextures() = default;
SpellAreaTextures::~SpellAreaTextures() = default;

const sf::Texture* SpellAreaTextures::get(SpellAreaMark mark) const {
  if (!all_loaded) return nullptr;
  return textures[static_cast<std::size_t>(mark)].get();
}

namespace SpellAreaFx {

SpellAreaTextures& instance() {
  SpellAreaTextures& set = storage();
  if (!set.attempted) load(set);
  return set;
}

}  // namespace SpellAreaFx
