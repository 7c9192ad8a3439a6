// Stub: filled by the state work.
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

std::uint8_t HeroAura::kind_for_set(int) { return 0; }
void HeroAura::note_cast(std::string_view, int) {}
bool HeroAura::start_burst(CGame&, int, int) { return false; }
std::uint8_t HeroAura::query(const CEntityRenderState&, AuraState*& entry, bool& waiting) {
  entry = nullptr;
  waiting = false;
  return 0;
}
bool HeroAura::is_active(const CEntityRenderState&) { return false; }
bool HeroAura::draw(CGame&, const CEntityRenderState&, int, int, int, bool) { return false; }
void HeroAura::draw_burst_back(CGame&, const CEntityRenderState&, int, int) {}
void HeroAura::draw_burst_frame(CGame&, int, std::uint32_t, int, float, float) {}
void HeroAura::draw_monster_aura(CGame&, std::uint16_t, int, int, int, int, bool) {}
std::unordered_map<std::string, AuraState>& HeroAura::states() {
  static std::unordered_map<std::string, AuraState> m;
  return m;
}
std::unordered_map<std::uint16_t, AuraState>& HeroAura::monster_states() {
  static std::unordered_map<std::uint16_t, AuraState> m;
  return m;
}
void HeroAura::install(CGame&) {}

}  // namespace qm::shared::effects
