// The map editor's placement of the 3D models, applied to the shown scene
// without reading its map file again.
#pragma once

#include <string>

namespace map3d {

// Replaces the current scene's instances, floor polygons and (with both
// lists) its 2D replacements with those of the JSON object `text`, and
// takes its relief, mountain and abyss values. True when applied, perhaps
// with a warning in `error`; false with the reason in `error` and the
// scene as it was. Main thread only.
bool apply_instances_json(const std::string& text, std::string& error);

}  // namespace map3d
