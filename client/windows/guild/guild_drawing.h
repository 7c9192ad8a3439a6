// Small drawing pieces the guild pages share: a label with a grouped amount,
// right-aligned text, the war results list under the mouse and tinted sprite
// parameters. The emblem has its own file (guild_emblem.h).
#pragma once

#include <cstdint>
#include <string>

#include "client/assets/sprite_draw_params.h"
#include "client/render/render_types.h"

class CGame;
struct GuildState;

namespace qm::shared::render {
class IRenderer;
}

// The page area a guild window draws into.
struct GuildPanel {
  const CGame* game = nullptr;
  int width = 0;
};

// What the war results list needs of the page under the mouse.
struct GuildTooltipContext {
  const GuildState* state = nullptr;
  int mouse_x = 0;
  int mouse_y = 0;
  qm::shared::render::IRenderer* renderer = nullptr;
};

// The label dim at (x + 2, y); the amount (negatives as 0, digits grouped by
// commas) right-aligned in the panel's width less 2.
void draw_treasury_value(const GuildPanel& panel, int x, int y, const std::string& label,
                         std::int64_t value);
// The text in font 0 ending at x; its width.
int draw_text_right_aligned(int x, int y, const std::string& text,
                            qm::shared::render::RgbaColor colour);
// The won (or lost) wars of the guild's history beside the mouse; nothing
// when there are none.
void draw_war_history_tooltip(const GuildTooltipContext& context, bool wins);
// Resets `params` to the defaults and tints them with (r, g, b).
qm::shared::sprite::SpriteDrawParams& make_tinted_draw_params(
    qm::shared::sprite::SpriteDrawParams& params, int r, int g, int b);
