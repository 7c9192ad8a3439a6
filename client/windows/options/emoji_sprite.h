// The sheet emoji shortcodes draw from; null turns emoji glyphs off.
#pragma once

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::options {

// Not owned; the sprite table that holds it outlives text drawing.
void set_emoji_sprite(qm::shared::sprite::ISprite* sprite);
qm::shared::sprite::ISprite* emoji_sprite();

}  // namespace qm::options
