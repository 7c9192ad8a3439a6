// The map size written as text in a map file's header.
#pragma once

#include <string_view>

// MAPSIZEX and MAPSIZEY: each found at its first occurrence, then any run of
// blanks, '=' and tabs, then at least one digit. False when either is missing;
// the values are not range-checked here (absurdly long numbers saturate).
bool parse_map_size_text(std::string_view text, int& width, int& height);
