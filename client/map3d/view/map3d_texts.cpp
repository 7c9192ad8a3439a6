/*
 * Builds the log lines of the 3D switch as plain strings; writing them is left to the caller. Each
 * starts with the same tag and map name, so one map's switches can be followed through the log.
 */
#include "client/map3d/view/map3d_texts.h"

#include <cstdio>

namespace map3d {

namespace {

const char* yes_no(bool value) { return value ? "true" : "false"; }

// Rounds to whole milliseconds, so 12.6 reads 13; text longer than the buffer would be cut, not
// overrun.
std::string ms(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
  return text;
}

}  // namespace

std::string on_line(const std::string& map, std::size_t models, std::size_t hidden) {
  return "[map3d] " + map + ": 3D on (" + std::to_string(models) + " models, " + std::to_string(hidden) +
         " objects hidden)";
}

// Lists every input of the decision, so one line tells which condition kept the map in 2D.
std::string off_line(const std::string& map, bool depth_buffer, int depth_bits, bool map_data,
                     const std::string& load_error, bool gl_failed) {
  return "[map3d] " + map + ": 3D off (option=true depth_buffer=" + yes_no(depth_buffer) +
         " depth_bits=" + std::to_string(depth_bits) + " map_data=" + yes_no(map_data) + " load_error='" +
         load_error + "' gl_failed=" + yes_no(gl_failed) + ")";
}

std::string read_line(const std::string& map, float elapsed_ms, float last_step_ms, const std::string& stages,
                      bool ready, const std::string& read_timing) {
  return "[map3d] " + map + ": read in the background in " + ms(elapsed_ms) + " ms, last step " + ms(last_step_ms) +
         " ms [" + stages + "] (" + (ready ? "ready" : "no 3D") + ") lectura [" + read_timing + "]";
}

std::string gpu_failure_line(const std::string& map) {
  return "[map3d] " + map + ": 3D off (the graphics card could not set it up: GLSL 1.30 or texture arrays)";
}

}  // namespace map3d
