// TODO(lead): C's fire_billboards.cpp replaces this
#include <SFML/Graphics/Texture.hpp>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

FireAtlas fire_atlas() {
  FireAtlas atlas;
  const HeroAuraGrid& grid = HeroAura::cache_frame_metrics();
  const sf::Texture* texture = HeroAura::config_block();
  // The atlas goes back with its texture still null, which is how a caller tells that there is
  // nothing to draw from.
  if (grid.set == nullptr || texture == nullptr) return atlas;
  const float w = static_cast<float>(texture->getSize().x);
  const float h = static_cast<float>(texture->getSize().y);
  if (!(w > 0.0f) || !(h > 0.0f)) return atlas;
  atlas.texture = texture;
  const auto rect = [&](const AuraRect& r) {
    return TexRect{static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                   static_cast<float>(r.width) / w, static_cast<float>(r.height) / h};
  };
  atlas.frame5 = rect(grid.frame5);
  const TexRect f3 = rect(grid.frame3);
  // Starts 40 % into frame 3 and spans 20 % of it on both axes: with u 0.25 and w 0.125, the spark
  // begins at 0.30 and is 0.025 wide.
  atlas.spark = {f3.u + f3.w * 0.4f, f3.v + f3.h * 0.4f, f3.w * 0.2f, f3.h * 0.2f};
  for (std::size_t i = 0; i < atlas.flame_cells.size(); ++i) {
    // Copied without dividing, unlike the pixel rectangles above, because a cell already holds
    // texture fractions.
    const AuraCell& c = grid.cells[i];
    atlas.flame_cells[i] = {c.u, c.v, c.width, c.height};
  }
  return atlas;
}

}  // namespace qm::shared::effects
