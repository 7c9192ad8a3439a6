#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {
namespace {

std::optional<HeroAuraConfig>& loaded() {
  static std::optional<HeroAuraConfig> config;
  return config;
}

HeroAuraGrid& grid() {
  static HeroAuraGrid g;
  return g;
}

}  // namespace

const HeroAuraConfig* HeroAura::config_block() { return loaded() ? &*loaded() : nullptr; }

bool HeroAura::frame_rect(int frame, AuraRect& out) {
  const HeroAuraConfig* config = config_block();
  if (config == nullptr) return false;
  const auto it = config->frames.find(frame);
  if (it == config->frames.end()) return false;
  out = it->second;
  return true;
}

void HeroAura::set_config(std::optional<HeroAuraConfig> config) {
  // The grid may point at the old configuration.
  if (grid().config != nullptr) grid().config = nullptr;
  loaded() = std::move(config);
}

const HeroAuraGrid& HeroAura::cache_frame_metrics() {
  HeroAuraGrid& g = grid();
  if (g.computed) return g;
  g.computed = true;
  const HeroAuraConfig* config = config_block();
  if (config == nullptr) return g;
  if (!frame_rect(0, g.frame0)) return g;
  if (!frame_rect(3, g.frame3)) return g;
  if (!frame_rect(5, g.frame5)) return g;
  if (config->texture_width <= 0 || config->texture_height <= 0) return g;
  g.config = config;
  const float tw = static_cast<float>(config->texture_width);
  const float th = static_cast<float>(config->texture_height);
  const float w0 = static_cast<float>(g.frame0.width);
  const float h0 = static_cast<float>(g.frame0.height);
  for (int i = 0; i < 64; ++i) {
    AuraCell& cell = g.cells[static_cast<std::size_t>(i)];
    cell.u = (static_cast<float>(i % 8) * w0 / 8.0f + static_cast<float>(g.frame0.x)) / tw;
    cell.v = (static_cast<float>(i / 8) * h0 / 8.0f + static_cast<float>(g.frame0.y)) / th;
    cell.width = w0 / 8.0f / tw;
    cell.height = h0 / 8.0f / th;
  }
  return g;
}

void HeroAura::reset_frame_metrics() { grid() = HeroAuraGrid{}; }

}  // namespace qm::shared::effects
