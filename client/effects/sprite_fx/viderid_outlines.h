// The Viderid's silhouette outlines, as "sprites/effects/viderid_base.json"
// gives them: one polygon per action, effect frame and direction. Kept free of
// the graphics library so the reader can be built on its own.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

namespace qm::client::viderid_fx {

struct OutlinePoint {
  float x = 0.0f, y = 0.0f;  // pixels from the boss's anchor, y down
  bool operator==(const OutlinePoint&) const = default;
};
using Polygon = std::vector<OutlinePoint>;
// Key action * 8 + direction - 1 -> one polygon per effect frame.
using OutlineTable = std::unordered_map<int, std::vector<Polygon>>;

// Adds the members of an outline file's text to `table`. Malformed text or a
// root that is no object adds nothing; a wrongly typed entry is skipped.
void read_outlines(std::string_view text, OutlineTable& table);
// The polygon of that action, effect frame and direction, falling back to
// action 0; null when none has points.
const Polygon* find_outline(const OutlineTable& table, int action, int frame, int direction);

}  // namespace qm::client::viderid_fx
