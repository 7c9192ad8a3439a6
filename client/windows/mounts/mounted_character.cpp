// The mounted character's drawing: refusals, the mount's frame, the pool of
// finished pictures, placement at the feet with the effects, the summon
// reveal, the capture hand-over, the hit box, and the mount's death.
#include "client/windows/mounts/mounted_character.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/static_reset.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/effects/character/mount_effect_queries.h"
#include "client/effects/character/mount_summon_fx.h"
#include "client/effects/character/summon_fx.h"
#include "client/effects/shaders/character_shader_fx.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/render/color_rules.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/items/item.h"
#include "client/windows/mounts/mount_animation.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/mounts/rider_composition.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "client/world/render/layer_flags.h"

namespace qm::mounts {

namespace sprite = qm::shared::sprite;
using qm::shared::render::SFMLRenderer;

namespace {

// The frame timers' "monturas" line.
constexpr int kMountSection = 2;
// Cells of the object window run from 0 to 80 on both axes; progress_of rejects others before
// asking the map.
constexpr int kObjectWindowCells = 81;
// The summon hides the optional layer while the reveal is low.
constexpr float kSummonShadowHidden = 0.45f;
constexpr float kSummonHeight = 97.0f;
constexpr float kSummonRadius = 39.0f;
// The light band of the mount reveal is as thick as the pet reveal's.
constexpr float kSummonBand = 8.0f;
// How much of the rider on foot has faded when the reveal is complete: the strength goes from 1 at
// the start to 0.15 at the end.
constexpr float kSummonFade = 0.85f;
constexpr int kAuraFlag = 0x80;
const sf::Color kAuraSilhouette(178, 168, 168, 255);

// A pool entry's picture: a render texture the result canvas is copied into.
class RenderTextureComposition : public CompositionTexture {
 public:
  // Zero until recreate has succeeded, and zero again after it has failed.
  unsigned width() const override { return texture_ ? texture_->getSize().x : 0; }
  unsigned height() const override { return texture_ ? texture_->getSize().y : 0; }
  // The new texture replaces the old one only once it exists. On failure the old one is dropped as
  // well, so texture() returns null instead of a picture of the wrong size.
  bool recreate(unsigned w, unsigned h) override {
    auto made = std::make_unique<sf::RenderTexture>();
    if (!made->create(w, h)) {
      texture_.reset();
      return false;
    }
    // Pictures are laid out in whole pixels, and smoothing would blend neighbouring ones.
    made->setSmooth(false);
    texture_ = std::move(made);
    return true;
  }
  // Only lent: the next recreate destroys it, so it must not be kept across calls.
  sf::RenderTexture* texture() { return texture_.get(); }

 private:
  std::unique_ptr<sf::RenderTexture> texture_;
};

struct Statics {
  std::unique_ptr<MountCompositionCache> cache;
  MountDeathTimes deaths;
};

// Never destroyed at exit: the pool's render textures must go before the
// graphics context, which SFML ends from its own statics.
Statics& statics() {
  static auto* s = new Statics();
  return *s;
}

// The holder itself survives a reset, so the reference from mount_death_times stays good. The pool
// is destroyed and built again on the next request, so a reference to it must not be held across a
// reset.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  statics().cache.reset();
  statics().deaths = MountDeathTimes{};
});

SFMLRenderer* sfml_renderer(CGame& game) {
  return game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
}

// The six values are the first two rows of the matrix, with the shift at the end of each row.
// draw_mounted takes them out again in the same order for the aura.
sf::Transform to_sf(const Affine& t) {
  return sf::Transform(t.a, t.b, t.c, t.d, t.e, t.f, 0.0f, 0.0f, 1.0f);
}

bool aura_flag(const CEntityRenderState& state) { return (state.hero_aura & kAuraFlag) != 0; }

// How far the object is into its motion, from its own cell of the object
// window when that cell holds it in the motion drawn.
float progress_of(const CGame& game, const CEntityRenderState& state, std::int64_t now) {
  // The cell may lie outside the window, and the map must not be asked then. Progress 0 stands for
  // the start of the motion.
  if (game.map_data == nullptr || game.current_cell_x < 0 ||
      game.current_cell_x >= kObjectWindowCells || game.current_cell_y < 0 ||
      game.current_cell_y >= kObjectWindowCells) {
    return 0.0f;
  }
  const MapCell* cell = game.map_data->cell_at_offset(game.current_cell_x, game.current_cell_y);
  // Another object may occupy that cell by now, and its timing would be wrong for this one.
  if (cell == nullptr || cell->object_id != state.object_id) return 0.0f;
  // The cell can already be at a different action or frame than the one being drawn;
  // motion_progress is told whether the two agree.
  const bool same = cell->animation.action == state.motion &&
                    static_cast<int>(cell->animation.frame) == static_cast<int>(state.frame);
  return motion_progress(cell->motion.start_ms, cell->motion.duration_ms, now, same);
}

// The weapon matters only for choosing an attack pose, so all other motions give 0, as do an empty
// hand and an unknown item.
int weapon_kind(const CGame& game, const CEntityRenderState& state) {
  if (state.motion != kMotionAttack && state.motion != kMotionAttackMove) return 0;
  const int weapon = state.equipment[kPairRightHand].item_id;
  if (weapon <= 0) return 0;
  const CItem* item = game.get_item_config(weapon);
  return item != nullptr ? item->appearance_class : 0;
}

// Feet (x, y) of the result canvas's anchor on screen, scaled about it.
Affine placement_of(int x, int y, float s) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  // At normal size a plain shift puts the canvas anchor on the feet.
  if (s == 1.0f) return translate(fx - kMountFeetX, fy - kMountFeetY);
  // Read from the right: the anchor moves to the origin, is scaled there, and goes to the feet.
  // This way the feet stay on (x, y) at any scale, and the picture grows around them.
  return translate(fx, fy) * scale(s, s) * translate(-kMountFeetX, -kMountFeetY);
}

// What the 3D view adds to a draw at the feet: a transform in front and a
// depth (-1 none).
struct HookPlacement {
  sf::Transform transform;
  float depth = -1.0f;
};
// When the hook declines, the result is the identity transform with depth -1, so callers can use
// it without asking whether the 3D view is on.
HookPlacement hook_placement(SFMLRenderer& renderer, sf::RenderTarget& target, int x, int y) {
  HookPlacement out;
  sf::RenderStates states;
  bool non_affine = false;
  float depth = -1.0f;
  if (qm::shared::render::try_draw_hd(renderer, target, static_cast<float>(x),
                                      static_cast<float>(y), states, depth, false, non_affine)) {
    out.transform = states.transform;
    out.depth = depth;
  }
  return out;
}

// The picture (a rect of `texture` laid at its logical place `rect` of the
// result canvas) through `transform`, with the depth test at `depth`.
void draw_picture(SFMLRenderer& renderer, sf::RenderTarget& target, const sf::Texture& texture,
                  int k, const IntRect& source, const IntRect& place,
                  const sf::Transform& transform, float depth, const sf::Shader* shader) {
  if (place.empty()) return;
  // Rects are in logical pixels and the texture has k pixels for each. With k = 2, a place of 100
  // x 80 taken from (10, 5) reads 200 x 160 texture pixels from (20, 10), and the scale of 1/k
  // brings them back to 100 x 80. The size comes from `place`; `source` gives only the corner.
  sf::Sprite piece(texture, sf::IntRect(source.x * k, source.y * k, place.width * k,
                                        place.height * k));
  piece.setScale(1.0f / static_cast<float>(k), 1.0f / static_cast<float>(k));
  // The canvases hold premultiplied colour, so ordinary alpha blending would darken soft edges.
  sf::RenderStates states(blend_premultiplied_over());
  states.transform = transform;
  // The offset is applied inside the given transform, so it is scaled and moved along with the
  // picture.
  states.transform.translate(static_cast<float>(place.x), static_cast<float>(place.y));
  states.shader = shader;
  // Remembers whether the depth test was really switched on, so it is switched off only in that
  // case.
  const bool depth_on = depth >= 0.0f && qm::shared::render::enable_depth(renderer, depth);
  target.draw(piece, states);
  if (depth_on) qm::shared::render::disable_depth(depth);
  if (depth >= 0.0f && qm::shared::render::collects_depth_sprites(renderer)) {
    qm::shared::render::record_silhouette(renderer, piece, states.transform, depth);
  }
}

// Builds the one description that most of the picture shaders share and returns null when no
// effect applies, which draws the picture plainly.
const sf::Shader* shader_for(CGame& game, const MountEffects& effects,
                             const CEntityRenderState& state, int x, int y, float s, int k) {
  PictureShaderInput input;
  input.width = static_cast<float>(kLargeCanvasWidth * k);
  input.height = static_cast<float>(kLargeCanvasHeight * k);
  input.anchor_x = kMountFeetX * s;
  input.anchor_y = kMountFeetY * s;
  input.canvas_scale = k;
  input.screen_x = static_cast<float>(x);
  input.screen_y = static_cast<float>(y);
  switch (pick_mount_shader(effects)) {
    case MountShader::teleport:
      // This shader gets its anchor in texture pixels, multiplied by k, while the shared input
      // carries the anchor multiplied by the drawing scale.
      return qm::client::teleport_fx::apply_to_rider_canvas(
          state.object_id, input.width, input.height, kMountFeetX * static_cast<float>(k),
          kMountFeetY * static_cast<float>(k), k);
    case MountShader::ice:
      return ice_picture_shader(game, state, input);
    case MountShader::sprite_shader:
      return sprite_shader_picture_shader(state, input);
    case MountShader::desaturate:
      return desaturate_picture_shader(game, state, input);
    case MountShader::rim_glow:
      return rim_glow_picture_shader(state.object_id, input);
    case MountShader::none:
      break;
  }
  return nullptr;
}

// The part of `rect` (logical pixels of the result canvas) that holds any
// non-zero pixel: a kept picture is drawn every frame, and the composition's
// rect is often mostly empty. Zero pixels add nothing when laid over.
IntRect drawn_bounds(const sf::Texture& canvas, int k, const IntRect& rect) {
  // Copying the texture back from the graphics card is slow, so this runs only when a picture is
  // about to be stored and not at each draw.
  const sf::Image image = canvas.copyToImage();
  const sf::Vector2u size = image.getSize();
  const std::uint8_t* pixels = image.getPixelsPtr();
  // The limits start inside out, so the first non-zero pixel sets all four, and a picture without
  // one is recognised by right < left.
  int left = rect.x + rect.width;
  int right = rect.x - 1;
  int top = rect.y + rect.height;
  int bottom = rect.y - 1;
  for (int y = rect.y * k; y < (rect.y + rect.height) * k; ++y) {
    // The rect may reach beyond the texture; such rows and columns are skipped so that no read
    // leaves the image.
    if (y < 0 || static_cast<unsigned>(y) >= size.y) continue;
    const std::uint8_t* row = pixels + std::size_t{size.x} * 4 * static_cast<unsigned>(y);
    for (int x = rect.x * k; x < (rect.x + rect.width) * k; ++x) {
      if (x < 0 || static_cast<unsigned>(x) >= size.x) continue;
      const std::uint8_t* p = row + 4 * static_cast<unsigned>(x);
      if ((p[0] | p[1] | p[2] | p[3]) == 0) continue;
      // Division by k turns texture pixels into logical ones: with k = 2, pixels 40 and 41 both
      // belong to 20.
      left = std::min(left, x / k);
      right = std::max(right, x / k);
      top = std::min(top, y / k);
      bottom = std::max(bottom, y / k);
    }
  }
  // An entirely empty picture keeps its given rect, which avoids a negative size.
  if (right < left) return rect;
  // Both limits are inclusive, hence the + 1: 20 to 20 is one pixel wide.
  return IntRect{left, top, right - left + 1, bottom - top + 1};
}

// Everything one drawing has settled before its picture is placed.
struct Drawing {
  // These are references to the caller's objects, so a Drawing must not outlive the call that made
  // it.
  CGame& game;
  const EquipmentIndices& equipment;
  const CEntityRenderState& state;
  const MountDef& def;
  int x = 0;
  int y = 0;
  float scale = 1.0f;
  bool world = false;
  bool capturing = false;
  int direction = 1;
  MountFrame frame{};
  MountEffects effects{};
  // Negative means that no summon is running; from 0 upwards it is the progress of the reveal.
  float summon = -1.0f;
};

// The rider's body sprite at the seat gives the object's screen box for
// mouse picking; in the world the aura and sprite effects follow it.
void place_rider_hitbox(const Drawing& d) {
  // A capture is not on the screen, so it must leave the box for mouse picking alone.
  if (d.capturing) return;
  const SeatOffset saddle = saddle_offset(d.def, d.frame.state, d.direction, d.frame.frame);
  const MountDirectionRow& row = mount_direction_row(d.direction);
  // The seat is the feet position plus the saddle offset for this very frame plus a fixed offset
  // for the direction, so the box follows the mount's movement.
  const int seat_x = d.x + static_cast<int>(saddle.x) + row.seat_x;
  const int seat_y = d.y + static_cast<int>(saddle.y) - 1 + row.seat_y;
  const int hip = rider_proportions(d.state.owner_type).hip;
  // Body sheets lie one after another by direction, counted from 1: base 500 with direction 3
  // gives 502. Without a body the result is -1, and no sheet is asked for.
  const int body = d.equipment.body < 0 ? -1 : d.equipment.body + d.direction - 1;
  const int frame = d.state.frame;
  if (sprite::ISprite* sheet = body < 0 ? nullptr : d.game.sprites.get(body)) {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    // Called with the same position and frame before the bounds are read from the sheet.
    sheet->set_bounds_at(seat_x, seat_y + hip, frame);
    sheet->frame_bounds(seat_x, seat_y + hip, frame, left, top, right, bottom);
    // The sheet reports edges, the game keeps a corner and a size. Without a sheet the previous
    // box stays.
    d.game.last_drawn_rect = DrawnRect{left, top, right - left, bottom - top};
  }
  if (mount_world_effects(d.world, d.scale)) {
    hero_aura_draw(d.game, d.state, seat_x, seat_y + hip, body, true);
    SpriteShaderFx::draw(d.game, d.state, seat_x, seat_y + hip, body, frame);
  }
}

// The effect passes over the object after a world drawing.
void rider_effect_passes(const Drawing& d) {
  // These passes belong to the object in the world, so previews and captures skip them.
  if (!d.world || d.capturing) return;
  const int body = d.equipment.body < 0 ? -1 : d.equipment.body + d.direction - 1;
  draw_rim_glow_sprite(d.game, d.state, body, d.x, d.y, d.state.frame);
  draw_desat_sprite(d.game, d.state, body, d.x, d.y, d.state.frame);
}

// The summon reveal: the mounted picture climbs into view while the rider
// on foot, drawn whole into the standing canvas, fades out above it.
void draw_summon(const Drawing& d, SFMLRenderer& renderer, sf::RenderTarget& target,
                 MountCanvases& canvases, const HookPlacement& hook) {
  // Needs the mounted picture to be ready in the result canvas. The glows come first, the mounted
  // picture over them, and the fading rider last.
  const float h = d.summon;
  const float r = SummonFx::reveal_height(h, kSummonHeight);
  sf::Transform saved;
  // Paired with pop_view at the end; a return added in between would leave the changed view in
  // place.
  SummonFx::push_view(saved, hook.transform);
  const auto fx = static_cast<float>(d.x);
  const auto fy = static_cast<float>(d.y);
  const SummonColour colour = mount_kind_color(mount_id_of(d.state));
  // Each pass switches the depth test on and off for itself, so the drawing into the standing
  // canvas further down runs without it.
  const auto with_depth = [&](const auto& draw) {
    const bool on = hook.depth >= 0.0f && qm::shared::render::enable_depth(renderer, hook.depth);
    draw();
    if (on) qm::shared::render::disable_depth(hook.depth);
  };
  with_depth([&] { SummonFx::draw_glows(target, fx, fy, h, colour, kSummonRadius, kSummonHeight); });
  // The mounted picture is cut at the canvas row kMountFeetY - r, which is fy - r on the screen.
  // The rider's fade below uses kRiderFeetY - r and lands on the same height, so the two pictures
  // meet at one line.
  with_depth([&] {
    SummonFx::draw_reveal(target, mount_canvas(canvases, kCanvasResult).getTexture(),
                          kLargeCanvasWidth, kLargeCanvasHeight, fx - kMountFeetX,
                          fy - kMountFeetY, kMountFeetY - r, h, colour, kSummonBand);
  });
  // A separate canvas, because the result canvas still holds the mounted picture.
  sf::RenderTexture& standing = mount_canvas(canvases, kCanvasStanding);
  // Any word other than the normal one draws the rider on foot; the mount
  // itself would otherwise be asked to draw the rider again, without end.
  draw_rider_layers(d.game, standing, d.equipment, d.state, ~layer_bits::kShadow, false, false, 8);
  with_depth([&] {
    SummonFx::draw_fade_above(target, standing.getTexture(), kSmallCanvasWidth,
                              kSmallCanvasHeight, fx - kRiderFeetX, fy - kRiderFeetY,
                              kRiderFeetY - r, 1.0f - kSummonFade * h);
  });
  SummonFx::pop_view(saved);
}

// Runs in a fixed order: refusals, frame and pose, effects, the pool, composing, storing, then
// placing on the target. It returns true when the mounted picture was drawn or handed to a
// capture, and false when it was refused or when the death was drawn instead.
bool draw_mounted(CGame& game, const EquipmentIndices& equipment, const CEntityRenderState& state,
                  const MountDef& def, int x, int y, bool translucent, bool second, float scale,
                  bool world) {
  const MountCapture& capture = mount_capture();
  const bool capturing = capture.active;
  // A capture brings its own time, so its picture does not depend on when it is taken.
  const std::int64_t now = capturing ? static_cast<std::int64_t>(capture.time_ms)
                                     : qm::shared::get_time_ms();

  if (state.motion == kMotionDead) {
    draw_mount_death(game, state, x, y, false, sprite::SpriteDrawParams{});
    return false;
  }
  // An object seen in any other motion loses its stored death time, so that its next death starts
  // from the beginning.
  statics().deaths.forget(state.object_id);

  Drawing d{game, equipment, state, def};
  d.x = x;
  d.y = y;
  d.scale = scale;
  d.world = world;
  d.capturing = capturing;
  d.direction = clamp_mount_direction(state.direction);
  const int n = mount_frame_count(def);
  const float progress = progress_of(game, state, now);
  // Null outside an attack with a matching row. Whether it is set decides the frame, the rider's
  // phase and the key further down.
  const RiderPoseRow* pose = attack_pose_row(state.motion, state.combat_mode != 0,
                                             weapon_kind(game, state));
  d.frame = choose_mount_frame(def, state.motion, state.frame, progress, pose != nullptr, now);
  const RiderPhase phase = rider_phase(d.frame.frame, n, pose != nullptr,
                                       sprite::hd_subframe_phase);
  // Set for the rest of the call; the guard puts the caller's back on every
  // way out.
  const SubframePhaseGuard phase_guard(phase.hd_subframe);

  // The sheet for this state and direction is checked before any canvas is touched, so a mount
  // without it costs little and leaves nothing half drawn.
  const int slot = mount_sprite_slot(def.sprite_base, d.frame.state, d.direction);
  if (game.sprites.get(static_cast<std::uint64_t>(slot)) == nullptr) return false;
  MountCanvases* canvases = mount_canvases(game);
  SFMLRenderer* renderer = sfml_renderer(game);
  if (canvases == nullptr || renderer == nullptr) return false;
  const int k = canvas_scale(*canvases);

  d.summon = capturing ? -1.0f : MountSummonFx::progress(state.object_id);
  // The value -1 for no summon must not count as low, hence the two limits: 0.3 hides the layer,
  // while 0.5 and -1 show it.
  const bool summon_low = d.summon >= 0.0f && d.summon <= kSummonShadowHidden;
  if (!capturing && !summon_low && scale == 1.0f) {
    game.draw_optional_sprite_layer(slot, x, y, d.frame.frame, translucent, state.owner_type);
  }

  const bool world_effects = mount_world_effects(world, scale);
  const bool dump = world_effects && !capturing &&
                    mount_dump_active(static_cast<std::uint32_t>(now));
  // Effects are looked up only for a plain world drawing. In the other cases all flags stay false,
  // and no shader is chosen.
  if (world_effects && !capturing && !translucent && !second && d.summon < 0.0f) {
    const std::uint16_t id = state.object_id;
    d.effects.teleport = qm::client::teleport_fx::rider_effect_active(game, state);
    d.effects.rim_glow = object_has_rim_glow(id);
    d.effects.ice = object_has_ice(game, state);
    // Rim glow suppresses the sprite shader, and either of them suppresses desaturation. Teleport
    // and ice are independent; pick_mount_shader settles which one wins.
    d.effects.sprite_shader = !d.effects.rim_glow && object_has_sprite_shader(d.game, state);
    d.effects.desaturate =
        !d.effects.rim_glow && !d.effects.sprite_shader && object_has_desaturate(game, state);
  }
  const RimGlowActiveScope rim_scope(d.effects.rim_glow);
  const bool aura = aura_flag(state);
  // Gathers everything that could make a picture unfit for sharing. The answer governs both the
  // lookup here and the storing after composing, and the two must agree.
  CacheConditions conditions;
  conditions.capturing = capturing;
  conditions.summon_progress = d.summon;
  conditions.aura = aura;
  conditions.world_effects = world_effects;
  conditions.dump = dump;
  conditions.any_effect = d.effects.any();
  conditions.opacity = qm::shared::render::ui_opacity;
  const bool cacheable = composition_cacheable(conditions);

  MountCompositionCache& pool = mount_composition_cache();
  // The pool learns the current time before it is searched or filled.
  pool.note_time(now);

  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return false;
  const Affine placement = placement_of(x, y, scale);

  CompositionKey key;
  if (cacheable) {
    key.direction = d.direction;
    key.state = d.frame.state;
    key.frame = d.frame.frame;
    // An attack is identified by its step and motion, anything else by the rider's phase. The
    // field that does not apply gets a fixed value, so that it cannot split equal pictures into
    // several entries.
    key.rider_phase = pose != nullptr ? 0 : phase.phase;
    key.attack_step = pose != nullptr ? state.frame : -1;
    key.flags = composition_flags(translucent, second);
    key.canvas_scale = k;
    key.appearance = appearance_hash(state);
    key.pose_motion = pose != nullptr ? state.motion : 0;
    // Keyed by what the picture shows, never by whom: riders that look
    // alike draw one picture.
    if (CompositionEntry* hit = pool.find_composition(key, sprite::hd_subframe_phase)) {
      // The cast holds because the factory in mount_composition_cache makes only this type.
      auto* picture = static_cast<RenderTextureComposition*>(hit->texture.get());
      // The texture is missing when it could not be created; the picture is then composed as if
      // nothing had been found.
      if (picture->texture() != nullptr) {
        const HookPlacement hook = hook_placement(*renderer, *target, x, y);
        // A stored picture begins at its texture's corner, so the source is (0, 0), and the
        // entry's rect says where it belongs on the canvas.
        draw_picture(*renderer, *target, picture->texture()->getTexture(), k, IntRect{},
                     hit->rect, hook.transform * to_sf(placement), hook.depth, nullptr);
        // Needed on this short path as well, since the picking box and the effects belong to this
        // object and not to the shared picture.
        place_rider_hitbox(d);
        rider_effect_passes(d);
        return true;
      }
    }
  }

  RiderComposeInput in;
  in.mount = &def;
  in.mount_state = d.frame.state;
  in.mount_frame = d.frame.frame;
  in.direction = d.direction;
  in.rider_phase = phase.phase;
  in.attack_row = pose;
  in.equipment = &equipment;
  in.state = &state;
  in.translucent = translucent;
  in.second = second;
  in.capturing = capturing;
  in.aura = aura && !capturing;
  in.dump = dump;
  RiderComposeResult result;
  std::vector<sprite::HdRectChoice> choices;
  // A frozen rider's layers leave their own frozen tint off: the ice shader
  // lays the look on the whole picture.
  std::uint8_t saved_compose = 0;
  // Must be undone right after composing; no return may be added between the two calls.
  freeze_fx::mount_compose_flag_push(saved_compose, d.effects.ice);
  // While a picture is composed for the pool, its choices of HD rects are recorded and stored with
  // it. The recorder lives only inside this block, so it has finished before the list is moved
  // away.
  if (cacheable) {
    const sprite::HdRectCapture recording(choices, sprite::hd_subframe_phase);
    result = compose_rider(game, in);
  } else {
    result = compose_rider(game, in);
  }
  freeze_fx::mount_compose_flag_restore(saved_compose);
  // Composing drew into the canvases: the screen is the target again.
  target = renderer->current_target();
  // Nothing is drawn when composing refused or when there is no target to draw to.
  if (!result.composed || target == nullptr) return false;
  sf::RenderTexture& canvas = mount_canvas(*canvases, kCanvasResult);

  if (cacheable) {
    pool.stats().note_built();
    // A picture without valid legs is still drawn this time, but it is not kept, so the next
    // drawing composes it again.
    if (result.legs_valid) {
      if (CompositionEntry* entry =
              pool.store_composition(key, drawn_bounds(canvas.getTexture(), k, result.rect),
                                     std::move(choices))) {
        auto* picture = static_cast<RenderTextureComposition*>(entry->texture.get());
        if (sf::RenderTexture* copy = picture->texture()) {
          copy->clear(sf::Color::Transparent);
          // The view is set to the copy's own size, so that one unit is one texture pixel and
          // nothing is stretched.
          copy->setView(sf::View(sf::FloatRect(0.0f, 0.0f, static_cast<float>(copy->getSize().x),
                                               static_cast<float>(copy->getSize().y))));
          // Only the part that holds pixels is copied, and it lands at (0, 0) of the copy, where a
          // later hit expects it.
          sf::Sprite piece(canvas.getTexture(),
                           sf::IntRect(entry->rect.x * k, entry->rect.y * k,
                                       entry->rect.width * k, entry->rect.height * k));
          // Replacing instead of blending carries colour and alpha over unchanged.
          copy->draw(piece, sf::RenderStates(blend_replace()));
          // SFML requires display() before the contents of a render texture are used.
          copy->display();
        }
      }
    }
  }

  if (capturing) {
    // The capture gets a copy, because the canvas is drawn over by the next composition. Both
    // outputs are optional, and the return below skips the screen, the picking box and the
    // effects.
    if (capture.texture != nullptr) {
      *capture.texture = std::make_shared<sf::Texture>(canvas.getTexture());
    }
    if (capture.rect != nullptr) *capture.rect = result.rect;
    return true;
  }

  const HookPlacement hook = hook_placement(*renderer, *target, x, y);
  // The feet placement applies first and the hook's transform after it.
  const sf::Transform placed = hook.transform * to_sf(placement);
  if (d.summon >= 0.0f) {
    draw_summon(d, *renderer, *target, *canvases, hook);
  } else {
    // Only a resized world drawing is smoothed. The canvas is shared, so the setting is taken back
    // after drawing.
    const bool smooth = world && scale != 1.0f;
    sf::Texture& picture = const_cast<sf::Texture&>(canvas.getTexture());
    picture.setSmooth(smooth);
    const sf::Shader* shader =
        d.effects.any() ? shader_for(game, d.effects, state, x, y, scale, k) : nullptr;
    // Drawn before the picture, so these bubbles lie behind it.
    if (world_effects) poison_fx::draw_back_bubbles(game, state.object_id, x, y);
    const IntRect whole{0, 0, kLargeCanvasWidth, kLargeCanvasHeight};
    // The shader input describes the whole canvas, so with a shader the whole canvas is drawn.
    // Without one the composed rect is enough.
    const IntRect shown = shader != nullptr ? whole : result.rect;
    draw_picture(*renderer, *target, picture, k, shown, shown, placed, hook.depth, shader);
    if (smooth) picture.setSmooth(false);
  }

  // Drawn here unless the world pass takes care of it, as place_rider_hitbox calls hero_aura_draw
  // when world effects are on.
  if (aura && (!world_effects || !hero_aura_draws(state))) {
    const bool on = hook.depth >= 0.0f && qm::shared::render::enable_depth(*renderer, hook.depth);
    Affine hooked;
    // SFML returns a 4 x 4 matrix column by column, so the first row is at 0, 4 and 12 and the
    // second at 1, 5 and 13. This is the way back from to_sf.
    const float* m = placed.getMatrix();
    hooked.a = m[0];
    hooked.b = m[4];
    hooked.c = m[12];
    hooked.d = m[1];
    hooked.e = m[5];
    hooked.f = m[13];
    draw_rider_aura(game, in, result, *target, hooked);
    if (on) qm::shared::render::disable_depth(hook.depth);
  }

  place_rider_hitbox(d);
  rider_effect_passes(d);
  return true;
}

}  // namespace

// The order is the priority, since a picture goes through one shader at most: with ice and rim
// glow both set, ice is used.
MountShader pick_mount_shader(const MountEffects& effects) {
  if (effects.teleport) return MountShader::teleport;
  if (effects.ice) return MountShader::ice;
  if (effects.sprite_shader) return MountShader::sprite_shader;
  if (effects.desaturate) return MountShader::desaturate;
  if (effects.rim_glow) return MountShader::rim_glow;
  return MountShader::none;
}

// Built on first use, because it asks for the graphics memory tier, and built again after a static
// reset.
MountCompositionCache& mount_composition_cache() {
  Statics& s = statics();
  if (!s.cache) {
    s.cache = std::make_unique<MountCompositionCache>(
        map3d::gpu_memory_tier(), [] { return std::make_unique<RenderTextureComposition>(); });
  }
  return *s.cache;
}

MountDeathTimes& mount_death_times() { return statics().deaths; }

}  // namespace qm::mounts

bool draw_mounted_character(CGame& game, const EquipmentIndices& equipment,
                            const CEntityRenderState& state, int x, int y, bool translucent,
                            bool second, float scale, bool world) {
  using namespace qm::mounts;
  // The cheap refusals come first, so the timer below measures only objects that have a drawable
  // mount.
  if (mount_id_of(state) == 0) return false;
  const MountDef* def = find_mount_def(mount_id_of(state));
  if (def == nullptr || def->sprite_base < 0) return false;
  const FrameSectionScope timer(kMountSection);
  return draw_mounted(game, equipment, state, *def, x, y, translucent, second, scale, world);
}

void draw_mount_death(CGame& game, const CEntityRenderState& state, int x, int y,
                      bool already_dead, const qm::shared::sprite::SpriteDrawParams& params) {
  using namespace qm::mounts;
  const int id = mount_id_of(state);
  if (id == 0) return;
  const MountDef* def = find_mount_def(id);
  // The death animation needs the full set of states; a mount with fewer has none to show.
  if (def == nullptr || def->sprite_base < 0 || mount_anim_count(*def) < kMountAnimStates) return;
  const int slot = mount_death_slot(def->sprite_base, state.direction);
  qm::shared::sprite::ISprite* sheet = game.sprites.get(static_cast<std::uint64_t>(slot));
  if (sheet == nullptr) return;
  // The frame follows from the time kept for this object and the mount's own frame count and frame
  // length, not from the object's frame.
  const int frame = mount_death_times().frame(state.object_id, already_dead,
                                              qm::shared::get_time_ms(), mount_frame_count(*def),
                                              mount_frame_ms(*def, kMountDead));
  // The optional layer is left out only for an object that is already dead and drawn with an alpha
  // below 1. draw_mounted passes already_dead as false, so from there it is always drawn.
  if (!(already_dead && params.alpha < 1.0f)) {
    game.draw_optional_sprite_layer(slot, x, y, frame, false, state.owner_type);
  }
  sheet->draw(x, y, frame, &params);
}
