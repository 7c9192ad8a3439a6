// The rock the storm and fissure effects lay over their cracks and bolts: a
// grey-brown grain that tiles both ways, since the effects repeat it.
#pragma once

#include <filesystem>

namespace qm::dev_world {

class Canvas;

inline constexpr const char* kStormRockPicture = "sprites/effects/storm_rock.png";
inline constexpr int kStormRockSide = 128;

Canvas storm_rock_canvas();
void write_storm_rock(const std::filesystem::path& folder);

}  // namespace qm::dev_world
