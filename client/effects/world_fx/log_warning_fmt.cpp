#include "client/effects/world_fx/log_warning_fmt.h"

#include <string>

#include "client/base/logger.h"

void log_warning_fmt(std::string_view format, std::string_view text) {
  std::string line(format);
  const std::size_t at = line.find("{}");
  if (at != std::string::npos) line.replace(at, 2, text);
  qm::logger::write(0, qm::logger::warn, line);
}
