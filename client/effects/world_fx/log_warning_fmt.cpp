#include "client/effects/world_fx/log_warning_fmt.h"

#include <string>

#include "client/base/logger.h"
#include "client/windows/chat/format_short.h"

void log_warning_fmt(std::string_view format, std::string_view text) {
  qm::logger::write(0, qm::logger::warn, format_fields(format, {text}));
}
