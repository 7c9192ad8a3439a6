// Shortening a text to a width by whole UTF-8 characters, ended with "...":
// shared by the windows that cut names and labels, so no cut ever splits a
// character in two.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

inline constexpr char kFitEllipsis[] = "...";

// Where the last character of `text` starts (0 for an empty text).
std::size_t utf8_last_char_start(const std::string& text);
// The characters of `text`: every byte that is not a continuation byte.
std::size_t utf8_char_count(const std::string& text);

// `text` when `measure` puts it within `width`; otherwise its longest start
// that, followed by "...", fits, never shorter than `min_chars` characters.
std::string cut_to_width_with_ellipsis(const std::string& text, int width, std::size_t min_chars,
                                       const std::function<int(const std::string&)>& measure);
