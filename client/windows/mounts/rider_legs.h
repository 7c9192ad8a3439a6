// A standing character's legs turned into a seated pair: the leg layers drawn
// in the leg pose, measured (with a cache per appearance) and redrawn as
// rotated thigh and shin strips around the mount's flank.
#pragma once

#include <string>

#include "client/windows/mounts/rider_composition.h"
#include "client/windows/mounts/rider_geometry.h"

namespace qm::mounts {

// Who is drawn and how: the leg pose (the seated state turned to the
// direction table's leg direction, frame 0) and the mount it sits on.
struct RiderLegPose {
  const EquipmentIndices* equipment = nullptr;
  const CEntityRenderState* state = nullptr;  // the leg state
  int mount_direction = 1;
  bool translucent = false;
  bool second = false;
  int hip = 29;
  int knee = 15;
};

LegsCache& legs_cache();
TorsoAnchorCache& torso_anchor_cache();

// Copies canvas `from` into `to` mirrored left to right (replacing it).
void mirror_canvas(MountCanvases& canvases, int from, int to);
// The leg pose's layers of `mask` in canvas 1, or mirrored into canvas 2 when
// the direction row mirrors; the canvas holding the picture.
sf::RenderTexture& draw_rider_leg_layers(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose, int mask);
// One alpha byte per logical pixel of a small canvas.
AlphaImage read_small_canvas(MountCanvases& canvases, sf::RenderTexture& canvas);

// The bare legs' measurement and whether the armour, and the pants alone,
// hide the gap between the legs (each false when the garment is absent).
// Draws into the small canvases 1 and 2.
struct LegCoverCheck {
  LegMeasurement bare;
  bool armour_covers = false;
  bool pants_covers = false;
};
LegCoverCheck check_leg_cover(CGame& game, MountCanvases& canvases, const RiderLegPose& pose);

// The cache key of the pose.
std::string rider_legs_key(const RiderLegPose& pose);
// The pose's measurement: the cached one, or measured now (an invalid one
// again once 500 ms have passed) with its warning line.
LegMeasurement measure_rider_legs_cached(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose);

// The leg picture and, when long garments hide the gap, the tunic picture
// (valid until the next drawing into the small canvases).
struct RiderLegTextures {
  const sf::Texture* legs = nullptr;
  const sf::Texture* tunic = nullptr;
};
RiderLegTextures draw_rider_leg_textures(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose, const LegMeasurement& legs);

// Hip and head of a pose from its underwear and body layers (cached).
TorsoAnchor measure_torso_anchor(CGame& game, MountCanvases& canvases,
                                 const EquipmentIndices& equipment,
                                 const CEntityRenderState& state, int steps);

struct Point2 {
  float x = 0.0f;
  float y = 0.0f;
};
// Columns x0..x1, rows y0..y1 of a small canvas texture with the anchor on
// `from` and the strip's downward axis toward `to`; grows `bounds`.
void draw_segment_sprite(sf::RenderTarget& target, const sf::Texture& texture, int scale, int x0,
                         int x1, int y0, int y1, float anchor_x, float anchor_y,
                         float source_length, Point2 from, Point2 to, FloatBounds& bounds);

// Each leg of the measurement bent from the seat point into `target`, with
// the dark outline when asked; grows `bounds` by every leg's rect.
void draw_bent_legs(MountCanvases& canvases, const sf::Texture& legs, const sf::Texture* tunic,
                    sf::RenderTarget& target, bool outline, const LegMeasurement& measurement,
                    int direction, Point2 seat, int hip, int knee, FloatBounds& bounds);

}  // namespace qm::mounts
