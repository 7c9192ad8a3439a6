// Cutting an interface text to a pixel width with a trailing "...".
#pragma once

#include <string>

// The text in the interface language, cut to `width` pixels for the font and
// size, with "..." appended when it had to be cut.
std::string ellipsize_text(const std::string& text, int font, int size, int width);

struct FittedText {
  std::string text;
  int size = 0;  // 0: the font's default size
};

// A text wider than `width` at the default size is set smaller, one size at a
// time from `first_size` down to `smallest_size`, and cut with "..." at the
// smallest when even that is too wide: a long text from the server keeps to
// its box instead of running over what stands beside it.
FittedText fit_text_smaller(const std::string& text, int font, int first_size, int smallest_size,
                            int width);
