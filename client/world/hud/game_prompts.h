// The yes/no prompts of the arenas and the revive, and the Oathmere menu.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

class Screen_OnGame;

// Kept from frame to frame while the game screen lives.
struct OathmereMenuState {
  std::int32_t branch = 0;
  std::uint8_t was_open = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint8_t dragging = 0;
  std::int32_t grab_dx = 0;
  std::int32_t grab_dy = 0;
  // The buttons as they were in the last frame the menu was drawn: left for
  // the drag, right for closing, left for the buttons.
  std::uint8_t drag_edge = 0;
  std::uint8_t close_edge = 0;
  std::uint8_t click_edge = 0;
};

// One page of the menu.
struct OathmereBranch {
  std::int32_t id;
  const char* name;
  const char* description;
  const char* passive_title;
  const char* passive_text;
  const char* active_title;
  const char* active_text;
};

// The three pages of a class byte (2 archer, 3 mage, else melee), and its label.
const std::array<OathmereBranch, 3>& oathmere_branches(std::uint8_t class_byte);
const char* oathmere_class_label(std::uint8_t class_byte);

// How the prompts hand their 27-byte answers on; `random_key` is the send
// flag the answer asks for.
using PromptSender = std::function<void(const std::uint8_t* bytes, std::size_t length,
                                        bool random_key)>;

void draw_game_prompts(Screen_OnGame& screen);
// The same with the answers going to `send` (tests).
void draw_game_prompts(Screen_OnGame& screen, const PromptSender& send);
