// The 3D switch's log lines and the file it remembers the last map in.
#pragma once

#include <cstddef>
#include <string>

namespace map3d {

inline constexpr const char* kLastMapFile = "map3d_last.txt";

std::string on_line(const std::string& map, std::size_t models, std::size_t hidden);
std::string off_line(const std::string& map, bool depth_buffer, int depth_bits, bool map_data,
                     const std::string& load_error, bool gl_failed);
std::string read_line(const std::string& map, float elapsed_ms, float last_step_ms, const std::string& stages,
                      bool ready, const std::string& read_timing);
std::string gpu_failure_line(const std::string& map);

}  // namespace map3d
