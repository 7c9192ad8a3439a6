#include "client/effects/character/fishing_sheets.h"

namespace fishing {

// Nothing is read or drawn yet: the sheets stay invalid.
fx_set& fx() {
  static fx_set set;
  set.attempted = true;
  return set;
}

void draw_fx_frame(qm::shared::render::SFMLRenderer&, sf::RenderTarget&, const fx_sheet&, int, float, float, float,
                   float, float) {}
void draw_fx_at(qm::shared::render::SFMLRenderer&, sf::RenderTarget&, const fx_sheet&, std::uint32_t, float, float,
                float) {}
void draw_bobber(qm::shared::render::SFMLRenderer&, sf::RenderTarget&, float, float, std::uint32_t, float, bool,
                 float) {}

void reset_fx_for_tests() { fx() = fx_set{}; }

}  // namespace fishing
