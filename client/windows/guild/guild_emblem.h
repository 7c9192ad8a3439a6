// A guild's emblem fitted into a box: a preset icon of the guild icon sheet
// or the guild's own mark from the mark cache, never drawn larger than it is.
#pragma once

#include <cstdint>
#include <string>

class CGame;

// Icon codes: 0 none, 1..254 preset icons (frame code - 1), 255 the guild's
// own mark.
inline constexpr int kGuildCustomMark = 255;
// Size of a custom mark the cache holds no size for.
inline constexpr int kGuildMarkDefaultWidth = 19;
inline constexpr int kGuildMarkDefaultHeight = 15;

// Draws the emblem centred on (centre_x, centre_y), scaled down to fit
// box_w x box_h; returns the drawn width, 0 when nothing was drawn. A custom
// mark not cached yet is asked of the server (once per guild) and drawn once
// it arrives.
int draw_guild_emblem(CGame* game, const std::string& guild_name, int icon, int centre_x, int centre_y,
                      int box_w, int box_h);
