// Window pixel positions to logical-screen coordinates.
#pragma once

namespace qm::shared::render {

struct LogicalPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const LogicalPoint&, const LogicalPoint&) = default;
};

// Maps (px, py) in a client area of cw x ch onto the logical screen, stretched
// or letterboxed; positions in the bars land on the nearest edge.
LogicalPoint map_window_to_logical(int px, int py, int client_width, int client_height,
                                   bool stretch, int logical_width = 800,
                                   int logical_height = 600);

}  // namespace qm::shared::render
