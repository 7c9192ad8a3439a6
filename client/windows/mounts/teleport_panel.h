// The teleport panel: the server's teleport destinations as a list in a
// framed panel; a click selects a row, a double click asks to go there. The
// owner window draws it at its own position and acts on the result.
#pragma once

#include <array>
#include <cstdint>

class CGame;

namespace teleport_panel {

// What the owner does after a click: byte 0 the action, bytes 2..3 the
// destination id (little-endian) for kTeleport.
using Result = std::array<std::uint8_t, 4>;
inline constexpr std::uint8_t kNothing = 0;
inline constexpr std::uint8_t kConsumed = 1;
inline constexpr std::uint8_t kClose = 2;
inline constexpr std::uint8_t kTeleport = 3;

inline constexpr int kHeaderHeight = 34;
inline constexpr int kListTop = 44;
inline constexpr int kRowHeight = 22;
inline constexpr int kListMargin = 12;

void reset_state();
int width();
int height();
// The selected row, -1 when none.
int selected_row();

void draw(CGame& game, int x, int y);
Result click(CGame& game, int x, int y);
Result double_click(CGame& game, int x, int y);

}  // namespace teleport_panel
