#include "client/effects/world_fx/spell_area_textures.h"

#include <SFML/Graphics/Texture.hpp>

#include <string>
#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"

namespace {

constexpr std::array<const char*, kSpellAreaMarkCount> kNames = {"rune", "swirl", "glow", "tile",
                                                                 "dot"};

SpellAreaTextures& storage() {
  static SpellAreaTextures set;
  return set;
}

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] {
      SpellAreaTextures& set = storage();
      set.attempted = false;
      set.all_loaded = false;
      for (auto& texture : set.textures) texture.reset();
    });

void load(SpellAreaTextures& set) {
  set.attempted = true;
  set.all_loaded = true;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::string path = std::string("sprites/effects/magic_area_") + kNames[i] + ".png";
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_unique<sf::Texture>();
    if (!qm::shared::data::read_data_file(path.c_str(), bytes) || bytes.empty() ||
        !texture->loadFromMemory(bytes.data(), bytes.size())) {
      qm::logger::write(0, qm::logger::warn,
                        "[SpellAreaFx] falta " + path + ": sin la marca del area");
      set.all_loaded = false;
      // The later names are left untried: one missing file already disables the marks.
      return;
    }
    texture->setSmooth(true);
    set.textures[i] = std::move(texture);
  }
}

}  // namespace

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
