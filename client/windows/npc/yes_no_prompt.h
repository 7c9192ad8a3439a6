// The layout the small yes/no prompts share: a 270 x 105 body with "Yes" and
// "No" buttons under one or two lines of text.
#pragma once

#include "client/ui/dialogs/dialog_box.h"

namespace yes_no_prompt {

inline constexpr int kWidth = 270;
inline constexpr int kHeight = 105;
inline constexpr int kButtonY = 55;
inline constexpr int kButtonW = 75;
inline constexpr int kButtonH = 21;
inline constexpr int kYesX = 30;
inline constexpr int kNoX = 170;

enum class Answer { none, yes, no };

// The window body; with `buttons` also the two buttons, lit under the mouse.
void draw(const IDialogBox& window, bool buttons);
// The line at (dx, dy) from the window's corner in the prompts' colour.
void draw_line(const IDialogBox& window, int dx, int dy, const char* text);
// Which button the mouse is over.
Answer answer_under_mouse(const IDialogBox& window);

}  // namespace yes_no_prompt
