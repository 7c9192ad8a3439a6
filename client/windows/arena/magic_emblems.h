// The row of timed magic effects in the top-left corner: the server's list
// (notification 3177) kept as it came, each emblem with its seconds left
// counting down under it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CGame;

namespace sf {
class Texture;
}

inline constexpr std::size_t kMagicEmblemBytes = 58;
inline constexpr int kMagicEmblemEntries = 12;
inline constexpr int kEmblemSpriteNumber = 95;
inline constexpr const char* kMagicEmblemSheet = "sprites/interface/magic_emblems.png";

// The first 58 bytes of the notification and its arrival time (0 never).
struct MagicEmblemState {
  std::array<std::uint8_t, kMagicEmblemBytes> bytes{};
  std::int64_t arrival_ms = 0;

  int count() const { return bytes[6]; }
  std::uint8_t kind(int i) const { return bytes[10 + 4 * static_cast<std::size_t>(i)]; }
  std::uint8_t variant(int i) const { return bytes[11 + 4 * static_cast<std::size_t>(i)]; }
  std::int16_t seconds(int i) const;
};

MagicEmblemState& magic_emblem_state();

// Ignores a null message; keeps at most 58 bytes, the rest zero.
void store_magic_emblem_state(const std::uint8_t* message, std::size_t length);

// The sheet cell of an effect kind, -1 for kinds drawn from sprite 95 and -2
// for kinds not shown.
inline constexpr int kEmblemFromSprite = -1;
inline constexpr int kEmblemHidden = -2;
int magic_emblem_cell(int kind, int variant);
// Left and top of sheet cell c (31 x 30 pixels).
int magic_emblem_cell_left(int cell);
int magic_emblem_cell_top(int cell);

struct MagicEmblemDraw {
  bool from_sprite = false;
  int cell_or_frame = 0;
  int x = 0;
  int y = 0;
  int seconds_left = 0;
  bool red = false;  // under 11 seconds left
};
// What one frame shows: entries that cannot be drawn take no place.
std::vector<MagicEmblemDraw> plan_magic_emblems(const MagicEmblemState& state, std::int64_t now_ms,
                                                int top_inset, bool sheet_loaded,
                                                int sprite_frames);

void draw_magic_emblems(CGame* game);
// Loaded on the first call only; null when missing or unreadable.
sf::Texture* get_magic_emblem_sheet();
