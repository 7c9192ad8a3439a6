/*
 * Writes one warning through write_fmt, with the text as its single argument.
 */
#include "client/effects/world_fx/log_warning_fmt.h"

#include "client/base/log_fmt.h"
#include "client/base/logger.h"

void log_warning_fmt(std::string_view format, std::string_view text) {
  qm::logger::write_fmt(0, qm::logger::warn, format, {text});
}
