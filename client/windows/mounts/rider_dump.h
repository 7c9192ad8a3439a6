// The game master's composition dump: while it is on, every rider built in
// world drawing leaves its leg, tunic, torso and result pictures in the logs
// folder and one line of the numbers behind them.
#pragma once

#include <string>

#include "client/windows/mounts/rider_legs.h"

struct CEntityRenderState;

namespace qm::mounts {

// Creates the dump folder (errors ignored) and answers the layout-mapped
// base path of this rider's files.
std::string prepare_rider_dump(const CEntityRenderState& state, int mount_direction);

// What the information line tells beyond the leg pose.
struct RiderDumpFacts {
  int mount_state = 0;
  int mount_frame = 0;
  bool female = false;
  Point2 seat;
};

// After the legs are prepared: writes the leg and tunic pictures, measures the
// legs again for the record, writes the line (log level 2), and draws the leg
// pictures anew, since measuring reuses their canvases.
RiderLegTextures dump_rider_legs(CGame& game, MountCanvases& canvases, const RiderLegPose& pose,
                                 const LegMeasurement& cached, const RiderLegTextures& textures,
                                 const std::string& base, const RiderDumpFacts& facts);

// After the composition: the torso canvas and the result canvas.
void dump_rider_pictures(MountCanvases& canvases, const std::string& base);

// Writes a texture as PNG; a file that cannot be written is skipped quietly.
void write_texture_png(const sf::Texture& texture, const std::string& path);

}  // namespace qm::mounts
