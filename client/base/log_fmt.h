// Formatted lines for the client log (channel 0), filled by the one "{}"
// filler. Any thread may call them.
#pragma once

#include <initializer_list>
#include <string_view>

#include "client/base/format_fields.h"

namespace qm::logger {

// Writes `format` at WARN with no values: "{{" and "}}" become single braces.
// A stray brace or a field with nothing to fill is written as it stands,
// never thrown on, so a careless text cannot take its caller down.
void warn_fmt(std::string_view format);
// Writes `format` at ERROR with `text` in its "{}" (null reads as empty).
void error_fmt(std::string_view format, const char* text);
// Writes one filled line to `channel` at `level`.
void write_fmt(int channel, int level, std::string_view format, std::initializer_list<FormatValue> values);

}  // namespace qm::logger
