// The rider's legs on canvases: leg layers in the leg pose, their measurement
// read back from the canvas, the tunic cut and the bent strips.
#include "client/windows/mounts/rider_legs.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "client/world/render/layer_flags.h"

namespace qm::mounts {

namespace {

// Layer step argument for the seated leg pictures. The tunic and the boots have to be drawn with
// the same value as the legs, because they are cut against each other pixel by pixel.
constexpr int kSeatedSteps = 8;
constexpr int kAnchorSteps = 8;
// Black at 114 of 255, about 45 percent; it tints the shifted copies that draw_bent_legs lays
// under a leg.
const sf::Color kOutline(0, 0, 0, 114);
constexpr const char* kUnmeasuredLegsWarning =
    "[mount] piernas del jinete sin medir (lienzo vacio): {} dir {} key {}; se vuelve a medir";

// The warning with its four fields in place.
std::string unmeasured_legs_line(const std::string& name, int direction, const std::string& key) {
  std::string line(kUnmeasuredLegsWarning);
  const std::string fields[3] = {name, std::to_string(direction), key};
  std::size_t from = 0;
  for (const std::string& field : fields) {
    const std::size_t at = line.find("{}", from);
    if (at == std::string::npos) break;
    line.replace(at, 2, field);
    from = at + field.size();
  }
  return line;
}

// The name is a fixed buffer. The search ends at the first NUL or at the buffer's end, so a name
// that fills it completely is still copied without reading past it.
std::string character_name(const CEntityRenderState& state) {
  const auto end = std::find(state.name.begin(), state.name.end(), '\0');
  return std::string(state.name.begin(), end);
}

Affine identity() { return Affine{}; }

}  // namespace

// Allocated once and never freed, so the reference stays usable while other statics are being
// destroyed.
LegsCache& legs_cache() {
  static auto* cache = new LegsCache();
  return *cache;
}

TorsoAnchorCache& torso_anchor_cache() {
  static auto* cache = new TorsoAnchorCache();
  return *cache;
}

namespace {
// A static reset assigns fresh caches into the existing objects instead of replacing the objects,
// so references handed out earlier stay valid.
[[maybe_unused]] const bool kCachesReset = qm::shared::register_static_reset([] {
  legs_cache() = LegsCache{};
  torso_anchor_cache() = TorsoAnchorCache{};
});
}  // namespace

// The transform maps x to kSmallCanvasWidth - x, so the left edge lands on the right one. `from`
// and `to` must differ, since the target is cleared before the source is read. The replace blend
// copies colour and alpha as they are, and display() has to come before the target's texture is
// used.
void mirror_canvas(MountCanvases& canvases, int from, int to) {
  sf::RenderTexture& target = mount_canvas(canvases, to);
  target.clear(sf::Color::Transparent);
  const IntRect whole{0, 0, kSmallCanvasWidth, kSmallCanvasHeight};
  draw_canvas_region_at(target, mount_canvas(canvases, from).getTexture(), canvas_scale(canvases),
                        whole, translate(static_cast<float>(kSmallCanvasWidth), 0.0f) * scale(-1.0f, 1.0f),
                        blend_replace());
  target.display();
}

// Both canvases are reused by the next call, so a caller has to read or draw the result first. In
// the mirrored case the scratch canvas still holds the unmirrored picture, which
// draw_rider_leg_textures relies on for its tunic cut.
sf::RenderTexture& draw_rider_leg_layers(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose, int mask) {
  sf::RenderTexture& scratch = mount_canvas(canvases, kCanvasScratch);
  draw_rider_layers(game, scratch, *pose.equipment, *pose.state, mask, pose.translucent,
                    pose.second, kSeatedSteps);
  if (!mount_direction_row(pose.mount_direction).mirror) return scratch;
  mirror_canvas(canvases, kCanvasScratch, kCanvasMirror);
  return mount_canvas(canvases, kCanvasMirror);
}

// Copies the texture back from the graphics card, which is slow; the measurements built on it are
// cached for that reason.
AlphaImage read_small_canvas(MountCanvases& canvases, sf::RenderTexture& canvas) {
  const sf::Image image = canvas.getTexture().copyToImage();
  return alpha_from_rgba(image.getPixelsPtr(), image.getSize().x, image.getSize().y,
                         canvas_scale(canvases), kSmallCanvasWidth, kSmallCanvasHeight);
}

// The key takes the row's leg direction and mirror flag, not the mount direction itself, so two
// mount directions that share both also share one cached measurement.
std::string rider_legs_key(const RiderLegPose& pose) {
  const EquipmentIndices& e = *pose.equipment;
  const MountDirectionRow& row = mount_direction_row(pose.mount_direction);
  LegKeyParts parts;
  parts.body = e.body;
  parts.underwear = e.underwear;
  parts.pants = e.leggings;
  parts.boots = e.boots;
  parts.armour = e.body_item;
  parts.skirt = e.boots_under_leggings != 0;
  parts.leg_direction = row.leg_direction;
  parts.mirrored = row.mirror;
  parts.translucent = pose.translucent;
  parts.hip = pose.hip;
  return legs_cache_key(parts);
}

namespace {

// One draw, one readback, one measurement. The alpha image is a separate copy, so the canvases are
// free again as soon as this returns.
LegMeasurement measure_leg_layers(CGame& game, MountCanvases& canvases, const RiderLegPose& pose,
                                  int mask) {
  const int cut_offset = mount_direction_row(pose.mount_direction).cut_offset;
  return measure_rider_legs(
      read_small_canvas(canvases, draw_rider_leg_layers(game, canvases, pose, mask)), pose.hip,
      pose.knee, cut_offset);
}

}  // namespace

// The bare legs come first because their cut is what each garment is tested against. Each garment
// is then drawn alone with its single layer bit. An index of -1 short-circuits the test, which
// saves a draw and a readback, so a call costs between one and three of each.
LegCoverCheck check_leg_cover(CGame& game, MountCanvases& canvases, const RiderLegPose& pose) {
  const EquipmentIndices& e = *pose.equipment;
  LegCoverCheck check;
  check.bare = measure_leg_layers(game, canvases, pose, kBareLegsMask);
  const auto covers = [&](int bit) {
    return garment_covers_crotch(
        read_small_canvas(canvases, draw_rider_leg_layers(game, canvases, pose, bit)),
        check.bare.cut, pose.knee);
  };
  check.armour_covers = e.body_item != -1 && covers(layer_bits::kBodyItem);
  check.pants_covers = e.leggings != -1 && covers(layer_bits::kLeggings);
  return check;
}

// On a miss the garments are judged first, and the legs are then measured without those that close
// the gap, since such a garment would hide the split between the two legs. Invalid results are
// stored as well, so the readbacks and the warning don't recur on each call.
LegMeasurement measure_rider_legs_cached(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose) {
  const std::string key = rider_legs_key(pose);
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  LegsCache& cache = legs_cache();
  if (std::optional<LegMeasurement> found = cache.find(key, now)) return *found;

  const LegCoverCheck check = check_leg_cover(game, canvases, pose);
  int long_bits = 0;
  if (check.armour_covers) long_bits |= kLongArmour;
  if (check.pants_covers) long_bits |= kLongPants;
  // The long bits double as layer bits. Here they are taken out of the clothed mask, and
  // draw_rider_leg_textures later passes the same bits as the mask of the tunic picture.
  LegMeasurement measured = measure_leg_layers(game, canvases, pose, kClothedLegsMask & ~long_bits);
  if (!measured.valid) {
    qm::logger::write(0, qm::logger::warn,
                      unmeasured_legs_line(character_name(*pose.state), pose.mount_direction, key));
  }
  measured.long_bits = long_bits;
  // The time taken before measuring is stored with the result, on the same clock that is handed to
  // the cache's find.
  measured.measured_ms = now;
  cache.store(key, measured);
  return measured;
}

// The order matters: the leg call leaves its unmirrored picture in the scratch canvas, the tunic
// and boots are drawn unmirrored too, and the finished tunic is mirrored only after both cuts.
// `legs` must come from the same pose, or the layers left out of the leg picture won't match those
// in the tunic.
RiderLegTextures draw_rider_leg_textures(CGame& game, MountCanvases& canvases,
                                         const RiderLegPose& pose, const LegMeasurement& legs) {
  RiderLegTextures out;
  out.legs = &draw_rider_leg_layers(game, canvases, pose, kClothedLegsMask & ~legs.long_bits)
                  .getTexture();
  // Without long garments the tunic pointer stays null, and draw_bent_legs skips that pass.
  if (legs.long_bits == 0) return out;
  const int scale_k = canvas_scale(canvases);
  const IntRect whole{0, 0, kSmallCanvasWidth, kSmallCanvasHeight};
  sf::RenderTexture& tunic = mount_canvas(canvases, kCanvasTunic);
  sf::RenderTexture& boots = mount_canvas(canvases, kCanvasTunicBoots);
  draw_rider_layers(game, tunic, *pose.equipment, *pose.state, legs.long_bits, pose.translucent,
                    pose.second, kSeatedSteps);
  draw_rider_layers(game, boots, *pose.equipment, *pose.state, layer_bits::kBoots,
                    pose.translucent, pose.second, kSeatedSteps);
  // The garment inside the legs' outline, less the boots.
  draw_canvas_region_at(tunic, mount_canvas(canvases, kCanvasScratch).getTexture(), scale_k, whole,
                        identity(), blend_destination_in());
  draw_canvas_region_at(tunic, boots.getTexture(), scale_k, whole, identity(),
                        blend_destination_out());
  tunic.display();
  if (mount_direction_row(pose.mount_direction).mirror) {
    mirror_canvas(canvases, kCanvasTunic, kCanvasTunicMirror);
    out.tunic = &mount_canvas(canvases, kCanvasTunicMirror).getTexture();
  } else {
    out.tunic = &tunic.getTexture();
  }
  return out;
}

// The key gets `steps` as passed; only the drawing replaces zero or less with kAnchorSteps. Both
// layers share one canvas, so the underwear has to be read back before the body is drawn over it.
TorsoAnchor measure_torso_anchor(CGame& game, MountCanvases& canvases,
                                 const EquipmentIndices& equipment,
                                 const CEntityRenderState& state, int steps) {
  const std::string key =
      torso_anchor_key(equipment.body, equipment.underwear, state.direction, state.frame, steps);
  TorsoAnchorCache& cache = torso_anchor_cache();
  if (std::optional<TorsoAnchor> found = cache.find(key)) return *found;
  sf::RenderTexture& canvas = mount_canvas(canvases, kCanvasAnchor);
  const int layer_steps = steps > 0 ? steps : kAnchorSteps;
  draw_rider_layers(game, canvas, equipment, state, layer_bits::kUnderwear, false, false,
                    layer_steps);
  const AlphaImage underwear = read_small_canvas(canvases, canvas);
  draw_rider_layers(game, canvas, equipment, state, layer_bits::kBody, false, false, layer_steps);
  const AlphaImage body = read_small_canvas(canvases, canvas);
  const TorsoAnchor anchor = torso_anchor_from(underwear, body);
  cache.store(key, anchor);
  return anchor;
}

// x1 and y1 are exclusive: columns 40 to 52 give a strip 12 wide. An empty range draws nothing and
// leaves `bounds` alone. The bounds come from the strip's own rectangle put through the same
// transform as the picture.
void draw_segment_sprite(sf::RenderTarget& target, const sf::Texture& texture, int scale_k,
                         int x0, int x1, int y0, int y1, float anchor_x, float anchor_y,
                         float source_length, Point2 from, Point2 to, FloatBounds& bounds) {
  if (x0 >= x1 || y0 >= y1) return;
  const Affine t = segment_transform(static_cast<float>(x0), static_cast<float>(y0), anchor_x,
                                     anchor_y, source_length, from.x, from.y, to.x, to.y);
  const IntRect strip{x0, y0, x1 - x0, y1 - y0};
  draw_canvas_region(target, texture, scale_k, strip, t, blend_premultiplied_over());
  transformed_bounds(bounds, t, 0.0f, 0.0f, static_cast<float>(strip.width),
                     static_cast<float>(strip.height));
}

// Each leg is assembled alone in the bent-leg canvas and then copied to the target at the same
// coordinates, so `seat` has to place the legs inside a small canvas. Legs from leg_records are
// painted in order, a later one over an earlier one.
void draw_bent_legs(MountCanvases& canvases, const sf::Texture& legs, const sf::Texture* tunic,
                    sf::RenderTarget& target, bool outline, const LegMeasurement& measurement,
                    int direction, Point2 seat, int hip, int knee, FloatBounds& bounds) {
  const int k = canvas_scale(canvases);
  sf::RenderTexture& leg_canvas = mount_canvas(canvases, kCanvasBentLeg);
  const float fhip = static_cast<float>(hip);
  const float fknee = static_cast<float>(knee);
  for (const LegRecord& leg : leg_records(direction, measurement, hip, knee)) {
    const LegJoints j = leg_joint_points(direction, leg.side, hip, knee);
    const Point2 p{seat.x + j.hip.x, seat.y + j.hip.y};
    const Point2 q{seat.x + j.knee.x, seat.y + j.knee.y};
    const Point2 r{seat.x + j.foot.x, seat.y + j.foot.y};
    leg_canvas.clear(sf::Color::Transparent);
    FloatBounds leg_bounds;
    // The thigh's angle measured from straight down, positive toward +x: a thigh pointing along +x
    // gives a quarter turn. The sine for x and cosine for y below follow from this.
    const float phi = std::atan2(q.x - p.x, q.y - p.y);
    const float w = std::hypot(q.x - p.x, q.y - p.y);
    // Six tenths of the thigh's rows. With hip 29 and knee 15 that is 14 * 0.6 = 8.4, rounded to
    // 8.
    const int u = static_cast<int>(std::lround((fhip - fknee) * 0.6f));
    // The tunic goes through the same strips and joints as the legs and is painted second, so the
    // cloth bends with the leg and lies on top of it.
    for (const sf::Texture* texture : {&legs, tunic}) {
      if (texture == nullptr) continue;
      // The shin, from knee to foot. With knee 15 it starts at row 78, while the thigh below runs
      // up to but not including row 80; the two shared rows keep the knee closed.
      draw_segment_sprite(leg_canvas, *texture, k, leg.first, leg.end, 93 - knee,
                          kSmallCanvasHeight, leg.pivot, kRiderFeetY - fknee, fknee, q, r,
                          leg_bounds);
      // Short strips fanned around the hip joint at several angles. They are painted before the
      // straight thigh, which then covers them except where they stick out at the bend.
      for (const float beta : bend_strip_angles(phi)) {
        const Point2 toward{p.x + 0.6f * w * std::sin(beta), p.y + 0.6f * w * std::cos(beta)};
        draw_segment_sprite(leg_canvas, *texture, k, leg.first, leg.end, 93 - hip, 94 - hip + u,
                            leg.pivot, kRiderFeetY - fhip, static_cast<float>(u), p, toward,
                            leg_bounds);
      }
      draw_segment_sprite(leg_canvas, *texture, k, leg.first, leg.end, 93 - hip, 95 - knee,
                          leg.pivot, kRiderFeetY - fhip, fhip - fknee, p, q, leg_bounds);
    }
    leg_canvas.display();
    const IntRect rect = round_out_rect(leg_bounds);
    if (rect.empty()) continue;
    transformed_bounds(bounds, identity(), static_cast<float>(rect.x), static_cast<float>(rect.y),
                       static_cast<float>(rect.width), static_cast<float>(rect.height));
    if (outline) {
      // Four dark copies, each shifted by one pixel; the leg drawn afterwards covers their middle
      // and leaves only a rim.
      const float moves[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
      for (const auto& m : moves) {
        draw_canvas_region_at(target, leg_canvas.getTexture(), k, rect, translate(m[0], m[1]),
                              blend_premultiplied_over(), kOutline);
      }
    }
    draw_canvas_region_at(target, leg_canvas.getTexture(), k, rect, identity(),
                          blend_premultiplied_over());
  }
}

}  // namespace qm::mounts
