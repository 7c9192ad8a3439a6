// The swaying drawing is not built yet: every tree is drawn still.
#include "client/effects/shaders/leaf_sway.h"

bool draw_swaying_tree(qm::shared::render::IRenderer*, qm::shared::sprite::ISprite&, int, int,
                       int, int, int, std::uint8_t, bool) {
  return false;
}
