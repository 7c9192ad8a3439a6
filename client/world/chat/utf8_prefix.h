// Cutting chat text to a byte limit without splitting a character.
#pragma once

#include <cstddef>
#include <string_view>

// The longest prefix of `text` of at most `max_bytes` bytes that ends on a
// whole UTF-8 sequence.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);
