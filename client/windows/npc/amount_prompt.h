// What the three amount prompts share: where they stand, how a typed amount
// is read, the digits-only box they bind to the game's input text, and the
// stack prompt's drawing that windows 17 and 84 both use.
#pragma once

#include <cstdint>
#include <string_view>

#include "client/render/render_types.h"

class CGame;
class IDialogBox;

namespace amount_prompt {

inline constexpr int kMaxDigits = 20;
inline constexpr const char* kDigits = "0123456789";

// The stack prompts (17 and 84).
inline constexpr int kStackW = 340;
inline constexpr int kStackH = 110;
inline constexpr int kStackInputDx = 80;
inline constexpr int kStackInputDy = 57;
inline constexpr qm::shared::render::IntRect kStackOk{75, 76, 88, 22};
inline constexpr qm::shared::render::IntRect kStackCancel{177, 76, 88, 22};

// The leading number of a typed text as C's atoi reads it (blanks, a sign,
// digits), held at the 32-bit range where atoi would overflow.
std::int32_t read_typed_amount(std::string_view text);

// Places the window in the middle of the logical screen: the interface is
// drawn on it whatever size the program's window has.
void centre(IDialogBox& window, int width, int height);

// Ends any typing and opens the digits-only box at (x, y) over the game's
// input text, starting from what it holds.
void start_typing(CGame& game, int x, int y);

// The mouse over `rect`, which is relative to the window's corner.
bool hovered(const IDialogBox& window, const qm::shared::render::IntRect& rect);
// A skinned button at `rect` from the window's corner, lit under the mouse.
void draw_button(const IDialogBox& window, const qm::shared::render::IntRect& rect, const char* label,
                 bool enabled = true);

// A click on a stack prompt's Cancel: the typing ends and the window
// closes; true when the click was there.
bool cancel_clicked(IDialogBox& window);

// The input field at (fx, fy) showing the game's input text: while
// `box_here` the typing box is moved onto the text's place instead.
void draw_input_field(const CGame& game, int fx, int fy, bool box_here);

// Window 17's and 84's face for the stack in inventory slot `slot`:
// "How many <name><tail>", the grouped count, the field and the buttons.
void draw_stack_prompt(const IDialogBox& window, int slot, const char* tail, bool box_here);

}  // namespace amount_prompt
