// The sheet emoji shortcodes draw from; null turns emoji glyphs off.
#pragma once

namespace qm::shared::sprite {
class ISprite;
}

namespace qm::options {

// Not owned; the sprite table that holds it outlives text drawing.
void set_emoji_sprite(qm::shared::sprite::ISprite* sprite);
qm::shared::sprite::ISprite* emoji_sprite();

// Draws emoji `index` (a frame of the sheet) with its top-left corner at
// (x, y), its longer side `size` pixels. False, with nothing drawn, when no
// sheet is set or it has no such frame.
bool draw_emoji(int index, int x, int y, int size);

}  // namespace qm::options
