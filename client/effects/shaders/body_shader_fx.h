// What the frost and desaturation shaders offer the body of a character
// or monster. An offer that answers "not drawn" leaves the body to its plain
// status look.
#pragma once

#include <string_view>

class CGame;
namespace qm::shared::sprite {
class ISprite;
}

namespace qm::client::body_fx {

// While on, frozen objects are left to the frost effect instead of tinted.
bool frost_switch_on();

// Frost/desaturation of one body frame; true when it drew the body.
bool frost_effect_draw(CGame& game, int owner_type, qm::shared::sprite::ISprite& sprite, int x,
                       int y, int frame);

}  // namespace qm::client::body_fx
