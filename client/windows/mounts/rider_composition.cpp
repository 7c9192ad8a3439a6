// The rider's picture on its mount: canvases, blend modes, the layer groups
// drawn into them and the build that places every piece at the saddle.
#include "client/windows/mounts/rider_composition.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/character/weapon_stow.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/rider_dump.h"
#include "client/windows/mounts/rider_legs.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/layer_flags.h"

namespace qm::mounts {

namespace sprite = qm::shared::sprite;
using qm::shared::render::SFMLRenderer;

// The canvases are shared by every build, so a canvas holds whatever the last step drew into it.
// `scale` is texture pixels per canvas unit: drawing uses canvas units, and source rectangles read
// from a texture must be multiplied by it.
struct MountCanvases {
  std::array<sf::RenderTexture, kMountCanvasCount> canvas;
  int scale = 1;
};

namespace {

// Layer 0 is the mount itself; layers 1 to 4 are the masks named below, which pick the parts of
// the mount that are drawn again over the rider.
constexpr int kMountLayers = 5;
constexpr int kFrontMaskLayer = 1;
constexpr int kMaleLegMaskLayer = 2;
constexpr int kFemaleLegMaskLayer = 3;
constexpr int kCapeMaskLayer = 4;
constexpr int kSeatedSteps = 8;
constexpr int kAttackWeaponFrame = 3;
constexpr float kTranslucentMountAlpha = 0.45f;
// Multiplied into the glow when it is added to the target: a full white glow pixel adds 178 red,
// 168 green and 168 blue.
const sf::Color kAuraColour(178, 168, 168, 255);

// `failed` is a latch: after one failed creation no further attempt is made until the static reset
// replaces the whole state. `fail_next` makes the next creation fail on purpose.
struct CanvasState {
  std::unique_ptr<MountCanvases> canvases;
  bool failed = false;
  bool fail_next = false;
};

// Never destroyed at exit: render textures must go before the graphics
// context, which SFML ends from its own statics.
CanvasState& canvas_state() {
  static auto* state = new CanvasState();
  return *state;
}

// The variable exists for its initialiser, which registers the reset. Assigning a fresh state
// frees the canvases and clears both flags, so a MountCanvases pointer kept across a reset dangles
// and must be fetched again.
[[maybe_unused]] const bool kCanvasReset =
    qm::shared::register_static_reset([] { canvas_state() = CanvasState{}; });

// Canvases 17 to 22, 24 and 25 are in the mount's space; the rest in the
// rider's.
bool is_small(int index) {
  return index < kCanvasResult || index == kCanvasStowed;
}

SFMLRenderer* sfml_renderer(CGame& game) {
  return game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
}

// SFML takes the matrix row by row, so a, b, c give x' = a*x + b*y + c, and d, e, f give y' in the
// same way.
sf::Transform to_sf(const Affine& t) { return sf::Transform(t.a, t.b, t.c, t.d, t.e, t.f, 0.0f, 0.0f, 1.0f); }

const Affine kIdentity{};

IntRect whole_small() { return IntRect{0, 0, kSmallCanvasWidth, kSmallCanvasHeight}; }
IntRect whole_large() { return IntRect{0, 0, kLargeCanvasWidth, kLargeCanvasHeight}; }
// The torso's rows above the hip line (0 to 96 - hip).
IntRect upper_rect(int hip) { return IntRect{0, 0, kSmallCanvasWidth, 97 - hip}; }

FloatBounds placed_bounds(const Affine& t, const IntRect& rect) {
  FloatBounds bounds;
  transformed_bounds(bounds, t, static_cast<float>(rect.x), static_cast<float>(rect.y),
                     static_cast<float>(rect.width), static_cast<float>(rect.height));
  return bounds;
}

// An empty box is skipped, so a piece that covers nothing cannot stretch the union towards its
// placeholder coordinates.
void grow(FloatBounds& bounds, const FloatBounds& by) {
  if (by.empty()) return;
  bounds.left = std::min(bounds.left, by.left);
  bounds.top = std::min(bounds.top, by.top);
  bounds.right = std::max(bounds.right, by.right);
  bounds.bottom = std::max(bounds.bottom, by.bottom);
}

void clear(sf::RenderTexture& canvas) { canvas.clear(sf::Color::Transparent); }

// A whole canvas through `t` into another, which is finished afterwards.
void copy_through(MountCanvases& c, int from, int to, const Affine& t, const IntRect& rect,
                  const sf::BlendMode& blend) {
  // The target is not cleared here. A caller that wants the copy alone clears it first, otherwise
  // the copy blends with the old contents. display() is needed before the target's texture can be
  // read.
  draw_canvas_region_at(c.canvas[to], c.canvas[from].getTexture(), c.scale, rect, t, blend);
  c.canvas[to].display();
}

// Draws a sprite frame into a canvas through the renderer, so that every
// sprite path sees the canvas as the current target.
void draw_sprite_into(CGame& game, sf::RenderTarget& target, sprite::ISprite& sheet, int x, int y,
                      int frame, const sprite::SpriteDrawParams& params) {
  // Push and pop must stay paired, or later drawing would land in the canvas. The canvas is not
  // finished here: the caller calls display() once its last sprite is in.
  SFMLRenderer* renderer = sfml_renderer(game);
  if (renderer == nullptr) return;
  renderer->push_render_target(&target);
  sheet.draw(x, y, frame, &params);
  renderer->pop_render_target();
}

sprite::SpriteDrawParams mount_draw_params(bool translucent) {
  return translucent ? make_ghost_draw_params(kTranslucentMountAlpha) : sprite::SpriteDrawParams{};
}

// Everything one build shares between its steps (and the aura pass after it).
struct Build {
  // Holds references to the input and canvases, so both must outlive it. After fill_build, `items`
  // and `leg_pose` may point at members of this same object; a copied or moved Build would still
  // point into the old one.
  Build(CGame& g, MountCanvases& canvases, const RiderComposeInput& input)
      : game(g), c(canvases), in(input) {}
  CGame& game;
  MountCanvases& c;
  const RiderComposeInput& in;
  int direction = 1;
  int state = kMountWait;
  int frame = 0;
  RiderProportions body;
  CEntityRenderState seated;
  EquipmentIndices seated_equipment;
  CEntityRenderState attack;
  CEntityRenderState legs_state;
  // What the item layers are drawn from: the caller's equipment during an attack, otherwise
  // `seated_equipment`.
  const EquipmentIndices* items = nullptr;
  Point2 seat;
  // Takes rider canvas coordinates to the mount's space, with the rider's hip at `seat`.
  Affine placement;
  RiderLegPose leg_pose;
  // Filled by compose_rider after fill_build; the aura pass keeps its own local measurement and
  // leaves this one at its default.
  LegMeasurement legs;
  sprite::SpriteDrawParams mount_params;
  sprite::ISprite* body_sprite = nullptr;
  bool female = false;
};

// The seat point in the result canvas for the mount's state, direction and
// frame.
Point2 seat_point(const MountDef& mount, int state, int direction, int frame) {
  // Each index is clamped by itself, so a bad value picks the nearest table entry instead of
  // reading outside it. Directions count from 1, the table from 0. Example: a saddle of (2, -40)
  // with row offsets (1, 0) gives a seat 3 right of and 41 above the mount's feet.
  const auto s = static_cast<std::size_t>(std::clamp(state, 0, kMountAnimStates - 1));
  const auto d = static_cast<std::size_t>(std::clamp(direction, 1, kMountDirections) - 1);
  const auto f = static_cast<std::size_t>(std::clamp(frame, 0, kMountMaxFrames - 1));
  const auto& saddle = mount.saddle[s][d][f];
  const MountDirectionRow& row = mount_direction_row(direction);
  return {kMountFeetX + saddle[0] + static_cast<float>(row.seat_x),
          kMountFeetY + saddle[1] - 1.0f + static_cast<float>(row.seat_y)};
}

void fill_build(Build& b) {
  const RiderComposeInput& in = b.in;
  // The three clamped values come first because the states, the seat and the placement below are
  // derived from them, not from the raw input.
  b.direction = std::clamp(in.direction, 1, 8);
  b.state = std::clamp(in.mount_state, 0, kMountAnimStates - 1);
  b.frame = std::clamp(in.mount_frame, 0, kMountMaxFrames - 1);
  b.body = rider_proportions(in.state->owner_type);
  b.female = in.state->owner_type >= 4 && in.state->owner_type <= 6;

  // The seated pose is a copy with motion 0, whatever the rider is doing. During an attack its
  // frame is held at 0, since it then supplies just the waist and the reference anchor; otherwise
  // it follows the rider's phase. Equipment indices are built from this copy, so its fields must
  // be set before that call.
  b.seated = *in.state;
  b.seated.motion = 0;
  b.seated.direction = static_cast<std::int8_t>(b.direction);
  b.seated.frame = static_cast<std::int8_t>(in.attack_row != nullptr ? 0 : in.rider_phase);
  build_player_equipment_indices(b.seated_equipment, b.seated, 0, true, true);
  fill_equipment_colours(b.seated_equipment, b.seated);

  // The attack pose keeps the rider's own motion. Its frame is translated through the pose row
  // when there is one; without a row this state is filled but not drawn.
  b.attack = *in.state;
  b.attack.direction = static_cast<std::int8_t>(b.direction);
  if (in.attack_row != nullptr) {
    b.attack.frame = static_cast<std::int8_t>(rider_pose_frame(*in.attack_row, in.state->frame));
  }
  b.items = in.attack_row != nullptr ? in.equipment : &b.seated_equipment;

  const MountDirectionRow& row = mount_direction_row(b.direction);
  // Copied from the finished seated state, then turned to the direction the row gives for legs,
  // which may differ from the mount's. Frame 0 keeps the legs' source picture the same through all
  // rider phases.
  b.legs_state = b.seated;
  b.legs_state.direction = static_cast<std::int8_t>(row.leg_direction);
  b.legs_state.frame = 0;

  // The seat has to be known before the placement, which is built around it.
  b.seat = seat_point(*in.mount, b.state, b.direction, b.frame);
  b.placement = torso_placement(b.seat.x, b.seat.y, b.direction, b.state, b.body.hip);

  b.leg_pose.equipment = &b.seated_equipment;
  b.leg_pose.state = &b.legs_state;
  b.leg_pose.mount_direction = b.direction;
  b.leg_pose.translucent = in.translucent;
  b.leg_pose.second = in.second;
  b.leg_pose.hip = b.body.hip;
  b.leg_pose.knee = b.body.knee;

  b.mount_params = mount_draw_params(in.translucent);
}

// Layer 0 returns the mount's body sheet, higher layers its masks. The result may be null, which
// draw_mount_layer_masked accepts as a mask.
sprite::ISprite* mask_sprite(Build& b, int layer) {
  return mount_layer_sprite(b.game, *b.in.mount, b.state, b.direction, layer);
}

// The attack torso: waist band of the seated pose, the attack pose's upper
// body, arms and top layers turned about the hip through T.
void compose_rider_torso(Build& b, int out, const AttackTorso& torso, int only_mask,
                         bool translucent, bool second) {
  // Needs an attack row, which is dereferenced at once. `only_mask` narrows each layer group: -1
  // keeps all bits, while the aura passes the body bit alone. The scratch canvas is overwritten,
  // so nothing may be kept there across this call.
  MountCanvases& c = b.c;
  const int steps = b.in.attack_row->steps;
  const auto layers = [&](int index, const CEntityRenderState& state,
                          const EquipmentIndices& equipment, int mask, int layer_steps) {
    draw_rider_layers(b.game, c.canvas[index], equipment, state, mask & only_mask, translucent,
                      second, layer_steps);
  };
  const int without_arms = kUpperBodyMask & ~layer_bits::kArms;
  layers(kCanvasAttackSeated, b.seated, b.seated_equipment, without_arms, kSeatedSteps);
  layers(kCanvasAttackBody, b.attack, *b.in.equipment, without_arms & ~kAttackTopMask, steps);
  layers(kCanvasAttackArms, b.attack, *b.in.equipment, layer_bits::kArms, steps);
  layers(kCanvasAttackTop, b.attack, *b.in.equipment, kAttackTopMask, steps);
  // Body and top layers are turned into canvases of their own first, so that the cut at the waist
  // below is a straight row in the turned picture. Cutting before the turn would tilt the edge.
  clear(c.canvas[kCanvasScratch]);
  copy_through(c, kCanvasAttackBody, kCanvasScratch, torso.transform, whole_small(),
               blend_premultiplied_over());
  clear(c.canvas[kCanvasAttackTopPlaced]);
  copy_through(c, kCanvasAttackTop, kCanvasAttackTopPlaced, torso.transform, whole_small(),
               blend_premultiplied_over());

  // With a pivot row of 70.4, `row` is 70: the waist band covers rows 70 to 80 and `above` rows 0
  // to 70. The shared row leaves no gap between them. A negative row gives `above` a height of 0,
  // and an empty region is not drawn.
  const int row = static_cast<int>(std::lround(torso.pivot_row));
  const IntRect waist{0, row, kSmallCanvasWidth, 11};
  const IntRect above{0, 0, kSmallCanvasWidth, std::max(row + 1, 0)};
  sf::RenderTexture& target = c.canvas[out];
  clear(target);
  draw_canvas_region_at(target, c.canvas[kCanvasAttackSeated].getTexture(), c.scale, waist,
                        kIdentity, blend_premultiplied_over());
  draw_canvas_region_at(target, c.canvas[kCanvasScratch].getTexture(), c.scale, above, kIdentity,
                        blend_premultiplied_over());
  // The arms go through the transform uncut, so a hand may reach below the waist. They lie over
  // the body but under the top layers, which are drawn last.
  draw_canvas_region_at(target, c.canvas[kCanvasAttackArms].getTexture(), c.scale, whole_small(),
                        torso.transform, blend_premultiplied_over());
  draw_canvas_region_at(target, c.canvas[kCanvasAttackTopPlaced].getTexture(), c.scale, above,
                        kIdentity, blend_premultiplied_over());
  target.display();
}

// Tells which item canvases were filled by this build. A canvas whose flag is false was not
// cleared and may hold an earlier rider's item, so it must not be drawn.
struct Items {
  bool weapon = false;
  bool shield = false;
  bool cape = false;
  bool stowed = false;
};

// Step 1: torso, aura body, item layers and stowed items.
Items draw_upper_body(Build& b) {
  MountCanvases& c = b.c;
  const RiderComposeInput& in = b.in;
  Items items;
  // In combat mode nothing is stowed. Otherwise the profile's bits say which hands are empty, and
  // an item with its bit set is left out of the hand and drawn by the stow step below. A negative
  // index means no item.
  const int stow = in.state->combat_mode != 0
                       ? 0
                       : WeaponStow::profile_for(b.game, b.seated, b.seated_equipment);
  const bool weapon = b.items->right_hand >= 0 && (stow & WeaponStow::kRightHand) == 0;
  const bool shield = b.items->left_hand >= 0 && (stow & WeaponStow::kLeftHand) == 0;
  const bool cape = b.items->back >= 0;

  if (in.attack_row == nullptr) {
    draw_rider_layers(b.game, c.canvas[kCanvasTorso], b.seated_equipment, b.seated,
                      kUpperBodyMask, in.translucent, in.second, kSeatedSteps);
    // The aura body is drawn without the two ghost looks, so the glow has the same strength for a
    // translucent rider.
    if (in.aura) {
      draw_rider_layers(b.game, c.canvas[kCanvasAuraBody], b.seated_equipment, b.seated,
                        layer_bits::kBody, false, false, kSeatedSteps);
    }
    const auto item = [&](bool present, int index, int mask) {
      if (!present) return false;
      draw_rider_layers(b.game, c.canvas[index], *b.items, b.seated, mask, in.translucent,
                        in.second, kSeatedSteps);
      return true;
    };
    items.weapon = item(weapon, kCanvasWeapon, layer_bits::kRightHand);
    items.shield = item(shield, kCanvasShield, layer_bits::kLeftHand);
    items.cape = item(cape, kCanvasCape, kCapeMask);
  } else {
    const RiderPoseRow& row = *in.attack_row;
    // The two anchors are the same measurement on the seated and the attacking pose; from them and
    // the row comes the transform that sets the attack torso on the seated hip.
    const TorsoAnchor seated =
        measure_torso_anchor(b.game, c, b.seated_equipment, b.seated, kSeatedSteps);
    const TorsoAnchor attack = measure_torso_anchor(b.game, c, *in.equipment, b.attack, row.steps);
    const AttackTorso torso = attack_torso(seated, attack, row, b.body.hip);
    compose_rider_torso(b, kCanvasTorso, torso, -1, in.translucent, in.second);
    if (in.aura) compose_rider_torso(b, kCanvasAuraBody, torso, layer_bits::kBody, false, false);
    // Items are drawn in the attack pose and then turned with the torso's transform, which keeps
    // them in the rider's hands. The scratch canvas is free again here because both torsos are
    // finished.
    const auto item = [&](bool present, int index, int mask) {
      if (!present) return false;
      draw_rider_layers(b.game, c.canvas[kCanvasScratch], *b.items, b.attack, mask,
                        in.translucent, in.second, row.steps);
      clear(c.canvas[index]);
      copy_through(c, kCanvasScratch, index, torso.transform, whole_small(),
                   blend_premultiplied_over());
      return true;
    };
    items.weapon = item(weapon, kCanvasWeapon, layer_bits::kRightHand);
    items.shield = item(shield, kCanvasShield, layer_bits::kLeftHand);
    items.cape = item(cape, kCanvasCape, kCapeMask);
    // Tests the rider's own frame, not the one translated through the pose row. On that frame one
    // more picture from the right hand's sheet goes over the turned weapon, without the torso's
    // transform. Each direction has 8 frames and the third is taken: direction 3 gives (3 - 1) * 8
    // + 2 = 18.
    if (items.weapon && in.state->frame == kAttackWeaponFrame) {
      if (sprite::ISprite* sheet =
              b.game.equipment_sprites.get(static_cast<std::uint64_t>(b.items->right_hand))) {
        draw_sprite_into(b.game, c.canvas[kCanvasWeapon], *sheet,
                         static_cast<int>(kRiderFeetX), static_cast<int>(kRiderFeetY),
                         (b.direction - 1) * 8 + 2, sprite::SpriteDrawParams{});
        c.canvas[kCanvasWeapon].display();
      }
    }
  }

  // Ghost looks and captures get no stowed items. The items are drawn around the rider's feet in
  // rider space; compose_rider moves them to the saddle later.
  if (stow != 0 && !in.translucent && !in.second && !in.capturing) {
    sf::RenderTexture& stowed = c.canvas[kCanvasStowed];
    clear(stowed);
    if (SFMLRenderer* renderer = sfml_renderer(b.game)) {
      renderer->push_render_target(&stowed);
      WeaponStow::draw(b.game, b.seated, b.seated_equipment.body + b.direction - 1,
                       static_cast<int>(kRiderFeetX), static_cast<int>(kRiderFeetY),
                       in.rider_phase, stow);
      renderer->pop_render_target();
    }
    stowed.display();
    items.stowed = true;
  }
  return items;
}

// The cape is drawn in two pieces. The lower one swings from the seat to the hang point, the upper
// one follows the torso and covers the joint. With a hip of 30 the lower piece starts at row 63
// and the upper ends at row 66, so four rows overlap and no gap opens when they turn apart.
// `bounds` is passed for the lower piece; the caller accounts for the upper.
void draw_rider_cape(Build& b, sf::RenderTarget& target, FloatBounds& bounds) {
  MountCanvases& c = b.c;
  const sf::Texture& cape = c.canvas[kCanvasCape].getTexture();
  const int hip = b.body.hip;
  const ScreenPoint hang = cape_hang_offset(b.direction, hip);
  draw_segment_sprite(target, cape, c.scale, 0, kSmallCanvasWidth, 93 - hip, kSmallCanvasHeight,
                      kRiderFeetX, kRiderFeetY - static_cast<float>(hip),
                      static_cast<float>(hip), b.seat, {b.seat.x + hang.x, b.seat.y + hang.y},
                      bounds);
  draw_canvas_region_at(target, cape, c.scale, upper_rect(hip), b.placement,
                        blend_premultiplied_over());
}

// In these directions the rider's back is towards the viewer, so stowed items are not cut by the
// rider's outline.
bool facing_away(int direction) { return direction == 1 || direction == 2 || direction == 8; }
// In these directions the weapon is drawn before the torso, which then covers it.
bool weapon_behind(int direction) { return direction == 1 || direction == 7 || direction == 8; }

}  // namespace

// ---- canvases

MountCanvases* mount_canvases(CGame& game) {
  // Created on first use and kept. A missing renderer returns null without setting the latch, so a
  // later call can still succeed; a failed texture sets it, and the textures made so far are freed
  // with `made`.
  CanvasState& s = canvas_state();
  if (s.failed) return nullptr;
  if (s.canvases) return s.canvases.get();
  SFMLRenderer* renderer = sfml_renderer(game);
  if (renderer == nullptr) return nullptr;
  auto made = std::make_unique<MountCanvases>();
  // The scale is read once, here. A later change of the renderer's scale reaches the canvases
  // after a reset has dropped them.
  made->scale = std::max(renderer->render_scale(), 1);
  bool ok = !s.fail_next;
  for (int i = 0; i < kMountCanvasCount && ok; ++i) {
    const int w = is_small(i) ? kSmallCanvasWidth : kLargeCanvasWidth;
    const int h = is_small(i) ? kSmallCanvasHeight : kLargeCanvasHeight;
    sf::RenderTexture& canvas = made->canvas[static_cast<std::size_t>(i)];
    ok = canvas.create(static_cast<unsigned>(w * made->scale), static_cast<unsigned>(h * made->scale));
    if (!ok) break;
    canvas.setSmooth(false);
    // The view spans the unscaled size, so a scale of 2 doubles the pixels while every coordinate
    // in this code stays the same.
    canvas.setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h))));
    canvas.clear(sf::Color::Transparent);
    canvas.display();
  }
  if (!ok) {
    s.failed = true;
    return nullptr;
  }
  s.canvases = std::move(made);
  return s.canvases.get();
}

sf::RenderTexture& mount_canvas(MountCanvases& canvases, int index) {
  // An index out of range gives the first or last canvas instead of reading past the array.
  return canvases.canvas[static_cast<std::size_t>(std::clamp(index, 0, kMountCanvasCount - 1))];
}

int canvas_scale(const MountCanvases& canvases) { return canvases.scale; }

// Has an effect while no canvases exist, since mount_canvases returns existing ones before it
// looks at the flag. The static reset clears it.
void fail_next_mount_canvases() { canvas_state().fail_next = true; }

// ---- blend modes

const sf::BlendMode& blend_premultiplied_over() {
  // For colours already multiplied by their alpha, as they are once drawn into a transparent
  // canvas: source + target * (1 - source alpha). The usual alpha blending would multiply a second
  // time and darken soft edges. Half cover over half cover gives an alpha of 0.5 + 0.5 * 0.5 =
  // 0.75.
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                  sf::BlendMode::Add, sf::BlendMode::One,
                                  sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& blend_source_atop() {
  // Paints just where the target already has cover and leaves the target's alpha as it was. This
  // is how a part of the mount hides the torso without spilling outside it.
  static const sf::BlendMode mode(sf::BlendMode::DstAlpha, sf::BlendMode::OneMinusSrcAlpha,
                                  sf::BlendMode::Add, sf::BlendMode::Zero, sf::BlendMode::One,
                                  sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& blend_destination_out() {
  // Erases: the target is multiplied by 1 - source alpha, and the source's colour is ignored.
  static const sf::BlendMode mode(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha,
                                  sf::BlendMode::Add, sf::BlendMode::Zero,
                                  sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& blend_destination_in() {
  // Keeps the target where the source is opaque and clears it elsewhere within the drawn area;
  // target pixels outside that area are untouched.
  static const sf::BlendMode mode(sf::BlendMode::Zero, sf::BlendMode::SrcAlpha,
                                  sf::BlendMode::Add, sf::BlendMode::Zero, sf::BlendMode::SrcAlpha,
                                  sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& blend_add_keep_alpha() {
  // Adds light to the colours and leaves alpha alone, so the glow does not make a transparent
  // background opaque.
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add,
                                  sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);
  return mode;
}
const sf::BlendMode& blend_replace() {
  static const sf::BlendMode mode(sf::BlendMode::One, sf::BlendMode::Zero, sf::BlendMode::Add);
  return mode;
}

// ---- layers and regions

void draw_rider_layers(CGame& game, sf::RenderTexture& canvas, const EquipmentIndices& equipment,
                       const CEntityRenderState& state, int mask, bool translucent, bool second,
                       int steps) {
  // Each call replaces the canvas's contents. Without a renderer the canvas still ends up cleared
  // and finished, so a reader finds it empty rather than stale.
  clear(canvas);
  SFMLRenderer* renderer = sfml_renderer(game);
  if (renderer != nullptr) {
    renderer->push_render_target(&canvas);
    {
      const LayerFlagsGuard flags(mask);
      RenderHelpers::draw_player_layers(game, equipment, state, static_cast<int>(kRiderFeetX),
                                        static_cast<int>(kRiderFeetY), translucent,
                                        kStandardBackOrder, steps, second);
    }
    // The guard has put every layer back before the pop flushes.
    renderer->pop_render_target();
  }
  canvas.display();
}

void draw_canvas_region(sf::RenderTarget& target, const sf::Texture& texture, int scale,
                        const IntRect& rect, const Affine& transform, const sf::BlendMode& blend,
                        sf::Color colour, const sf::Shader* shader) {
  // `rect` is in canvas units and its corner lands on the transform's origin, not at its old
  // place. With a scale of 2, a rect at (0, 10) of 50 by 20 reads pixels (0, 20), 100 by 40, and
  // is shrunk by half to cover 50 by 20 units again.
  if (rect.empty()) return;
  const int k = std::max(scale, 1);
  sf::Sprite piece(texture, sf::IntRect(rect.x * k, rect.y * k, rect.width * k, rect.height * k));
  piece.setColor(colour);
  piece.setScale(1.0f / static_cast<float>(k), 1.0f / static_cast<float>(k));
  sf::RenderStates states(blend);
  states.transform = to_sf(transform);
  states.shader = shader;
  target.draw(piece, states);
}

void draw_canvas_region_at(sf::RenderTarget& target, const sf::Texture& texture, int scale,
                           const IntRect& rect, const Affine& transform,
                           const sf::BlendMode& blend, sf::Color colour,
                           const sf::Shader* shader) {
  // The shift by the rect's corner acts before `transform`, so a cut-out piece lands where it
  // would as part of the whole canvas. With the identity it is copied to the same place.
  draw_canvas_region(target, texture, scale, rect,
                     transform * translate(static_cast<float>(rect.x), static_cast<float>(rect.y)),
                     blend, colour, shader);
}

FloatBounds mount_frame_bounds(const sprite::ISprite& sheet, int frame) {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  sheet.frame_bounds(static_cast<int>(kMountFeetX), static_cast<int>(kMountFeetY), frame, left,
                     top, right, bottom);
  FloatBounds bounds;
  // A frame without area returns the default bounds, which grow() and the region drawing can treat
  // as nothing to cover.
  if (right <= left || bottom <= top) return bounds;
  bounds.left = static_cast<float>(left);
  bounds.top = static_cast<float>(top);
  bounds.right = static_cast<float>(right);
  bounds.bottom = static_cast<float>(bottom);
  return bounds;
}

bool draw_mount_layer_masked(CGame& game, MountCanvases& c, sf::RenderTarget& target,
                             sprite::ISprite* body, sprite::ISprite* mask, int frame,
                             const sprite::SpriteDrawParams& params, const sf::BlendMode& blend) {
  // Draws the mount's frame cut to the mask's shape. False means nothing was drawn: no mask, a
  // frame out of range, or one of at most a single pixel, which counts as no mask. In that case
  // the mask canvases keep their earlier contents.
  if (mask == nullptr) return false;
  const sprite::FrameRect r = mask->frame_rect(frame);
  if (frame < 0 || frame >= mask->frame_count() || r.width * r.height <= 1) return false;
  const int x = static_cast<int>(kMountFeetX);
  const int y = static_cast<int>(kMountFeetY);
  sf::RenderTexture& mask_canvas = c.canvas[kCanvasMask];
  sf::RenderTexture& body_canvas = c.canvas[kCanvasMaskBody];
  clear(mask_canvas);
  draw_sprite_into(game, mask_canvas, *mask, x, y, frame, sprite::SpriteDrawParams{});
  mask_canvas.display();
  clear(body_canvas);
  sprite::ISprite& shown = body != nullptr ? *body : null_sprite_instance();
  draw_sprite_into(game, body_canvas, shown, x, y, frame, params);
  // The cut is limited to the body's frame, where its pixels are. `blend` then decides the use:
  // laid over the target, painted inside its outline, or erased from it. The cut-out stays in
  // kCanvasMaskBody for the caller.
  const IntRect inside =
      round_out_rect(body != nullptr ? mount_frame_bounds(*body, frame) : FloatBounds{});
  draw_canvas_region_at(body_canvas, mask_canvas.getTexture(), c.scale, inside, kIdentity,
                        blend_destination_in());
  body_canvas.display();
  draw_canvas_region_at(target, body_canvas.getTexture(), c.scale, inside, kIdentity, blend);
  return true;
}

sprite::ISprite* mount_layer_sprite(CGame& game, const MountDef& mount, int state, int direction,
                                    int layer) {
  if (mount.sprite_base < 0 || layer < 0 || layer >= kMountLayers) return nullptr;
  // Sheets are ordered by layer, then state, then direction. With 3 animations and 8 directions,
  // state 1, layer 2, direction 4 gives (1 + 2 * 3) * 8 + 3 = 59. A state the mount lacks falls
  // back to its last one, and an offset past the stride returns null instead of reaching beyond
  // this mount's range.
  const int count = std::clamp(mount.animation_count, 1, kMountAnimStates);
  const int s = std::clamp(state, 0, count - 1);
  const int d = std::clamp(direction, 1, kMountDirections);
  const int offset = (s + layer * count) * kMountDirections + d - 1;
  if (offset >= kMountSpriteStride) return nullptr;
  return game.sprites.get(static_cast<std::uint64_t>(mount.sprite_base + offset));
}

// ---- the build

RiderComposeResult compose_rider(CGame& game, const RiderComposeInput& in) {
  // Paints from back to front: mount, early cape, legs, the mount's part over the leg, a weapon
  // behind, torso, shield, a weapon in front, late cape, stowed items. Any early return leaves the
  // result at its default, which the aura pass reads as not composed. The picture stays in
  // kCanvasResult until the next build.
  RiderComposeResult result;
  if (in.mount == nullptr || in.equipment == nullptr || in.state == nullptr) return result;
  MountCanvases* canvases = mount_canvases(game);
  if (canvases == nullptr) return result;
  Build b(game, *canvases, in);
  fill_build(b);
  b.body_sprite = mask_sprite(b, 0);
  if (b.body_sprite == nullptr) return result;
  MountCanvases& c = *canvases;
  sf::RenderTexture& picture = c.canvas[kCanvasResult];

  // Fills the rider-space canvases before the picture is begun; the steps below just place them.
  const Items items = draw_upper_body(b);

  const bool dump = in.dump && !in.capturing;
  const std::string dump_base = dump ? prepare_rider_dump(*in.state, b.direction) : std::string();

  b.legs = measure_rider_legs_cached(game, c, b.leg_pose);
  RiderLegTextures legs = draw_rider_leg_textures(game, c, b.leg_pose, b.legs);
  if (dump) {
    // The dump hands back the leg textures that the rest of the build draws, so it must run before
    // the legs are placed.
    legs = dump_rider_legs(game, c, b.leg_pose, b.legs, legs, dump_base,
                           RiderDumpFacts{b.state, b.frame, b.female, b.seat});
  }

  clear(picture);
  draw_sprite_into(game, picture, *b.body_sprite, static_cast<int>(kMountFeetX),
                   static_cast<int>(kMountFeetY), b.frame, b.mount_params);
  const FloatBounds mount_bounds = mount_frame_bounds(*b.body_sprite, b.frame);
  FloatBounds bounds = mount_bounds;

  const IntRect upper = upper_rect(b.body.hip);
  const FloatBounds placed_upper = placed_bounds(b.placement, upper);
  const FloatBounds placed_whole = placed_bounds(b.placement, whole_small());
  // The whole placed rider canvas counts, transparent parts included, so weapons and stowed items
  // that reach beyond the torso are not cut off by the result's rect.
  grow(bounds, placed_upper);
  grow(bounds, placed_whole);

  const bool cape_late = cape_goes_late(b.direction);
  // An early cape lies under the legs and torso. The mount's cape mask then brings back the parts
  // of the mount that stand in front of it.
  if (items.cape && !cape_late) {
    draw_rider_cape(b, picture, bounds);
    draw_mount_layer_masked(game, c, picture, b.body_sprite, mask_sprite(b, kCapeMaskLayer),
                            b.frame, b.mount_params, blend_premultiplied_over());
  }

  if (legs.legs != nullptr) {
    draw_bent_legs(c, *legs.legs, legs.tunic, picture, true, b.legs, b.direction, b.seat,
                   b.body.hip, b.body.knee, bounds);
  }

  // Draws the part of the mount that covers the rider's leg once more, over the legs just drawn.
  // The mask differs between the female and the male body.
  const int leg_mask = b.female ? kFemaleLegMaskLayer : kMaleLegMaskLayer;
  draw_mount_layer_masked(game, c, picture, b.body_sprite, mask_sprite(b, leg_mask), b.frame,
                          b.mount_params, blend_premultiplied_over());

  const auto item_through_placement = [&](int index) {
    draw_canvas_region_at(picture, c.canvas[index].getTexture(), c.scale, whole_small(),
                          b.placement, blend_premultiplied_over());
  };
  if (items.weapon && weapon_behind(b.direction)) item_through_placement(kCanvasWeapon);

  // The torso gets its own canvas so that the front mask is painted inside the torso's outline
  // alone. Painted straight into the picture, it would also cover the legs and cape already there.
  sf::RenderTexture& torso = c.canvas[kCanvasSeatedTorso];
  clear(torso);
  draw_canvas_region_at(torso, c.canvas[kCanvasTorso].getTexture(), c.scale, upper, b.placement,
                        blend_premultiplied_over());
  result.front_mask =
      draw_mount_layer_masked(game, c, torso, b.body_sprite, mask_sprite(b, kFrontMaskLayer),
                              b.frame, b.mount_params, blend_source_atop());
  torso.display();
  draw_canvas_region_at(picture, torso.getTexture(), c.scale, round_out_rect(placed_upper),
                        kIdentity, blend_premultiplied_over());

  if (items.shield) item_through_placement(kCanvasShield);
  if (items.weapon && !weapon_behind(b.direction)) item_through_placement(kCanvasWeapon);
  if (items.cape && cape_late) draw_rider_cape(b, picture, bounds);

  if (items.stowed) {
    sf::RenderTexture& stowed = c.canvas[kCanvasStowedSeated];
    clear(stowed);
    draw_canvas_region_at(stowed, c.canvas[kCanvasStowed].getTexture(), c.scale, whole_small(),
                          b.placement, blend_premultiplied_over());
    // Seen from the front or side, stowed items hang behind the rider, so the outline of torso and
    // legs is cut out of them. The legs' bounds are thrown away because this outline adds nothing
    // to the picture's extent.
    if (!facing_away(b.direction)) {
      sf::RenderTexture& silhouette = c.canvas[kCanvasSilhouette];
      clear(silhouette);
      draw_canvas_region_at(silhouette, c.canvas[kCanvasTorso].getTexture(), c.scale, upper,
                            b.placement, blend_premultiplied_over());
      if (legs.legs != nullptr) {
        FloatBounds unused;
        draw_bent_legs(c, *legs.legs, legs.tunic, silhouette, false, b.legs, b.direction, b.seat,
                       b.body.hip, b.body.knee, unused);
      }
      silhouette.display();
      draw_canvas_region_at(stowed, silhouette.getTexture(), c.scale, round_out_rect(placed_whole),
                            kIdentity, blend_destination_out());
    }
    // Reuses the cut-out left by the front mask call above, so no other masked draw may come
    // between the two. It lets the mount's front hide stowed items as it hides the torso.
    if (result.front_mask) {
      draw_canvas_region_at(stowed, c.canvas[kCanvasMaskBody].getTexture(), c.scale,
                            round_out_rect(mount_bounds), kIdentity, blend_source_atop());
    }
    stowed.display();
    draw_canvas_region_at(picture, stowed.getTexture(), c.scale, round_out_rect(placed_whole),
                          kIdentity, blend_premultiplied_over());
  }

  picture.display();
  if (dump) dump_rider_pictures(c, dump_base);
  result.composed = true;
  // Rounded outwards so that partly covered edge pixels stay inside the rect.
  result.rect = round_out_rect(bounds);
  result.legs_valid = b.legs.valid;
  return result;
}

void draw_rider_aura(CGame& game, const RiderComposeInput& in, const RiderComposeResult& result,
                     sf::RenderTarget& target, const Affine& placement) {
  // Run this straight after compose_rider with the same input: it reads kCanvasAuraBody, which
  // that build filled, and another rider's build would replace it.
  if (!result.composed || !in.aura || in.mount == nullptr || in.state == nullptr ||
      in.equipment == nullptr) {
    return;
  }
  MountCanvases* canvases = mount_canvases(game);
  if (canvases == nullptr) return;
  MountCanvases& c = *canvases;
  Build b(game, c, in);
  fill_build(b);
  b.body_sprite = mask_sprite(b, 0);
  if (b.body_sprite == nullptr) return;
  sf::RenderTexture& glow = c.canvas[kCanvasAuraGlow];
  clear(glow);
  const LegMeasurement legs = measure_rider_legs_cached(game, c, b.leg_pose);
  // The glow follows the body alone: no garments, no flags.
  RiderLegPose body_pose = b.leg_pose;
  // Clears the ghost looks on a copy, while the measurement above uses the pose as composed, so
  // the glowing legs bend exactly like the drawn ones.
  body_pose.translucent = false;
  body_pose.second = false;
  sf::RenderTexture& body_legs = draw_rider_leg_layers(game, c, body_pose, layer_bits::kBody);
  FloatBounds unused;
  draw_bent_legs(c, body_legs.getTexture(), nullptr, glow, false, legs, b.direction, b.seat,
                 b.body.hip, b.body.knee, unused);
  // The same leg mask as in the build, but erasing: the glow vanishes where the mount covers the
  // leg. This comes before the torso is added, so the torso's glow is not cut by the leg mask.
  draw_mount_layer_masked(game, c, glow, b.body_sprite,
                          mask_sprite(b, b.female ? kFemaleLegMaskLayer : kMaleLegMaskLayer),
                          b.frame, b.mount_params, blend_destination_out());
  sf::RenderTexture& torso = c.canvas[kCanvasSeatedTorso];
  clear(torso);
  draw_canvas_region_at(torso, c.canvas[kCanvasAuraBody].getTexture(), c.scale,
                        upper_rect(b.body.hip), b.placement, blend_premultiplied_over());
  // Removes the torso's glow behind the mount's front while it is still on its own canvas, leaving
  // the leg glow untouched.
  draw_mount_layer_masked(game, c, torso, b.body_sprite, mask_sprite(b, kFrontMaskLayer), b.frame,
                          b.mount_params, blend_destination_out());
  torso.display();
  draw_canvas_region_at(glow, torso.getTexture(), c.scale, whole_large(), kIdentity,
                        blend_premultiplied_over());
  glow.display();
  // `placement` takes the mount's space to the target and should match the one used for the
  // picture, or the glow shifts against the rider. Just the composed rect is added.
  draw_canvas_region_at(target, glow.getTexture(), c.scale, result.rect, placement,
                        blend_add_keep_alpha(), kAuraColour);
}

}  // namespace qm::mounts
