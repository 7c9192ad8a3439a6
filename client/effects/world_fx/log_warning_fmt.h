// One warning line in the client log from a format with a single "{}".
#pragma once

#include <string_view>

// The text replaces the first "{}"; a format without one is written as it is.
void log_warning_fmt(std::string_view format, std::string_view text);
