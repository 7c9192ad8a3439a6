// The scoreboard across the top middle while a round is fought: a card per
// side with the fighter's portrait, name, health and mana, teammates, round
// pips, the centre emblem with the clock or the score, and floating damage
// numbers. Laid out in an 800-unit design space drawn at 75 %.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class RenderTarget;
}
class CGame;
struct ArenaFxState;
struct ArenaRoomRecord;

inline constexpr std::uint8_t kScoreLeft = 4;
inline constexpr std::uint8_t kScoreCentred = 5;
inline constexpr std::uint8_t kScoreRight = 6;

// A text put off until the shapes are drawn, so it lies on top.
struct ScoreboardText {
  float x = 0.0f;  // screen
  float y = 0.0f;  // the line's vertical centre
  std::string text;
  int font = 0;
  int size = 0;
  std::uint32_t colour = 0xFFFFFFFF;
  std::uint8_t align = kScoreCentred;
  bool emphasis = false;
};
void push_scoreboard_text(std::vector<ScoreboardText>& list, ScoreboardText item);

// Screen x of a design x: (x - 400) x 0.75 + W / 2.
float scoreboard_x(float design_x, float screen_width);

// 0xAARRGGBB with alpha rounded 255 x clamp(alpha).
std::uint32_t rgba_from_rgb(std::uint32_t rgb, float alpha);
std::uint32_t make_rgba_f(int r, int g, int b, float alpha);
// Pale gold at the emblem's top through gold to bronze at its bottom.
std::uint32_t emblem_edge_colour(float t);
// "{}-{}" style: each "{}" takes the next number.
std::string format_score_pair(const char* format, std::uint8_t a, std::uint8_t b);

// A bar with its background, recent-damage trail, gradient fill and gloss;
// value and trail are fractions of the width.
void draw_fighter_bar(sf::RenderTarget* target, float x, float y, float width, float height, float value,
                      float trail, std::uint32_t top, std::uint32_t bottom, bool from_right);
// One edge of the centre emblem (design coordinates) as a quad of the
// thickness, each end coloured by its height in the emblem.
void draw_emblem_edge(sf::RenderTarget* target, float from_x, float from_y, float to_x, float to_y,
                      float thickness, float screen_width);

// One side's card as a frame shows it.
struct ScoreboardSide {
  int member = -1;  // -1: the side is not shown
  std::vector<int> teammates;
  bool hovered = false;
  float shake = 0.0f;   // design x offset
  float strike = 0.0f;  // 0..1 while the member's attack flash lasts
  float inner = 0.0f;   // J
  float outer = 0.0f;   // K
  float portrait = 0.0f;
  float bar_start = 0.0f;
  std::uint32_t health_top = 0;
  int pips = 0;
  int pips_won = 0;
};

struct ScoreboardFrame {
  std::array<ScoreboardSide, 2> sides;
  std::vector<ScoreboardText> texts;
};

// The member a side's card shows: the last attacker while it is an
// occupied, living member of the side, else its first living member, else
// its first member; -1 for a side with no member.
int scoreboard_member(const ArenaRoomRecord& room, const ArenaFxState& fx, int side);

// Everything a frame shows; popups older than 1000 ms are switched off.
ScoreboardFrame plan_fighter_scoreboard(const ArenaRoomRecord& room, ArenaFxState& fx, std::uint32_t now,
                                        float screen_width, int mouse_x, int mouse_y, float aspect);

void draw_fighter_scoreboard(CGame& game, const ArenaRoomRecord& room, std::uint32_t now, std::uint32_t second_ms,
                             float screen_width);
