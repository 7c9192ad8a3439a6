/*
 * Checks the level before handing the text to the shared client logger.
 */
#include "client/map3d/map3d_log.h"

#include "client/base/logger.h"

namespace map3d {

void log_line(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::log)) qm::logger::write(0, qm::logger::log, text);
}

}  // namespace map3d
