// Cutting an interface text to a pixel width with a trailing "...".
#pragma once

#include <string>

// The text in the interface language, cut to `width` pixels for the font and
// size, with "..." appended when it had to be cut.
std::string ellipsize_text(const std::string& text, int font, int size, int width);
