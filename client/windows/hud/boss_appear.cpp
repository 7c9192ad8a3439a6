/*
 * Tells callers that no body was drawn, and leaves the position and draw parameters as they were
 * passed.
 */
#include "client/windows/hud/boss_appear.h"

namespace qm::client::boss_appear {

bool draw_body(int, qm::shared::sprite::ISprite&, int, int, int) { return false; }

void apply_spawn_scale_to_rect(int&, int&, qm::shared::sprite::ISprite&, int,
                               qm::shared::sprite::SpriteDrawParams&) {}

}  // namespace qm::client::boss_appear
