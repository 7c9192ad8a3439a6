// Stub: filled by the silhouette work.
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

AuraShape HeroAura::build_shape(qm::shared::sprite::ISprite&, int) { return {}; }
const AuraShape* HeroAura::shape_for(qm::shared::sprite::ISprite*, int) { return nullptr; }
std::size_t HeroAura::shape_cache_size() { return 0; }
AuraPoint HeroAura::pick_outline_point(const AuraShape&) { return {}; }

}  // namespace qm::shared::effects
