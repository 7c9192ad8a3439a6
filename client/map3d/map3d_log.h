// The 3D map renderer's client-log lines: written at the LOG level, and only
// when that level is on.
#pragma once

#include <string>

namespace map3d {

void log_line(const std::string& text);

}  // namespace map3d
