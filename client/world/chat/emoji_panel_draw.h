// The chat bar's emoji picker and the quick emote wheel.
#pragma once

namespace qm::shared::sprite {
class ISprite;
}
class Screen_OnGame;

void draw_emote_wheel(Screen_OnGame& screen);
void draw_emoji_picker(Screen_OnGame& screen);
// Frame `frame` of the emoji sheet at (x, y), `size` pixels large; nothing
// without a sheet.
void draw_emoji_frame(qm::shared::sprite::ISprite* sheet, int frame, int x, int y, int size);
