// Trimming of the blanks settings files and commands may carry.
#pragma once

#include <string>
#include <string_view>

// Without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string trim_whitespace(std::string_view text);
// The same, as a view into `text`.
std::string_view trim_whitespace_view(std::string_view text);
