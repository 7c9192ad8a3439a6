/*
 * Checks the level before filling the text, so a line above the threshold costs no formatting;
 * both shortcuts go through write_fmt on channel 0.
 */
#include "client/base/log_fmt.h"

#include <string>

#include "client/base/logger.h"

namespace qm::logger {

void write_fmt(int channel, int level, std::string_view format, std::initializer_list<FormatValue> values) {
  if (!is_enabled(level)) return;
  write(channel, level, format_fields(format, values));
}

void warn_fmt(std::string_view format) { write_fmt(0, warn, format, {}); }

void error_fmt(std::string_view format, const char* text) { write_fmt(0, error, format, {text}); }

}  // namespace qm::logger
