/*
 * Paints stowed weapons and shields as textured slices, either straight over the character or
 * behind it. draw_over calls draw_items on the current target; draw_behind_body runs the same
 * draw_items on an off-screen canvas, erases what the body covers and composites the rest.
 * draw_items finds the body's anchor and the painting order, then passes each placement to the
 * given painter or on to draw_item, which builds the slices for paint_slices. The canvases and the
 * dye shader are made on first use and kept in one shared state, where a failed creation is
 * remembered until the static reset.
 */
#include "client/effects/character/weapon_stow_draw.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/assets/frame_rect.h"
#include "client/assets/hd_rects.h"
#include "client/assets/sfml_sprite.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/frame_sections.h"
#include "client/core/game.h"
#include "client/core/item_lookups.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/effects/character/weapon_stow_slices.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"

namespace WeaponStow {
namespace {

using qm::shared::render::SFMLRenderer;
using qm::shared::sprite::SFMLSprite;

constexpr int kStowSection = 5;
constexpr int kNightPhase = 2;
constexpr int kItemAtlas = 2;
constexpr std::uint8_t kFemalePicture = 2;
// Canvas units, the same at any render scale. With the feet at (128, 190) there are 190 units
// above them, 66 below and 128 to either side; whatever reaches further is clipped.
constexpr float kCanvasSize = 256.0f;
constexpr float kCanvasFeetX = 128.0f;
constexpr float kCanvasFeetY = 190.0f;
// In the numbering of motion_of_body_sprite: sheets 64 to 71 of a body type, such as 564.
constexpr int kCastMotion = 8;

// Recolours by luminance: the texel's brightness scales the dye, so the painted shading survives.
// A black dye still leaves a faint warm grey of 0.22 x luminance, and very light dyes are pulled
// toward the flat dye colour. gradient at 0 uses dyeColor1 alone; at 1 it blends to dyeColor2 down
// the frame. Multiplying by gl_Color keeps the grey set on each vertex. The uniform names must
// match the strings in paint_slices and dye_shader.
constexpr char kDyeShader[] = R"(
uniform sampler2D texture;
uniform vec3 dyeColor1;
uniform vec3 dyeColor2;
uniform float gradient;
uniform float frameUvTop;
uniform float frameUvBottom;
void main() {
  vec2 uv = gl_TexCoord[0].xy;
  vec4 c = texture2D(texture, uv);
  if (c.a < 0.01) discard;
  float t = clamp((uv.y - frameUvTop) / max(frameUvBottom - frameUvTop, 0.001), 0.0, 1.0) * gradient;
  vec3 dye = mix(dyeColor1, dyeColor2, t);
  vec3 weights = vec3(0.299, 0.587, 0.114);
  float lum = dot(c.rgb, weights);
  float dl = dot(dye, weights);
  float boost = mix(2.0, 1.2, dl) + smoothstep(0.65, 1.0, dl) * 1.5;
  vec3 base = lum * dye * boost + lum * mix(0.22, 0.0, smoothstep(0.0, 0.3, dl)) * vec3(1.0, 0.92, 0.82);
  float specular = smoothstep(mix(0.15, 0.3, dl), 0.85, lum) * mix(0.35, 0.15, dl);
  float whiteShift = smoothstep(0.6, 0.95, dl) * smoothstep(0.05, 0.45, lum);
  vec3 colour = clamp(mix(base + vec3(specular), dye, whiteShift), 0.0, 1.0) * gl_Color.rgb;
  gl_FragColor = vec4(colour, c.a * gl_Color.a);
}
)";

// Owns the graphics objects that outlast a frame. canvas_scale means something only while both
// canvases exist. The two fail flags make creation fail on request, while no_canvas records that
// it did fail.
struct DrawState {
  DyeShaderState shader_state = DyeShaderState::kUntried;
  std::unique_ptr<sf::Shader> shader;
  std::unique_ptr<sf::RenderTexture> items_canvas;
  std::unique_ptr<sf::RenderTexture> body_canvas;
  int canvas_scale = 0;
  bool no_canvas = false;
  bool fail_shader = false;
  bool fail_canvas = false;
};

DrawState& draw_state() {
  static DrawState state;
  return state;
}
// Replacing the whole state also forgets remembered failures and the forced ones, so the next use
// tries again.
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { draw_state() = DrawState{}; });

void warn(std::string_view text) { qm::logger::write(0, qm::logger::warn, text); }

// Searches the record it is given rather than the process's own, so drawing follows the config
// passed in.
const StowItem* find_item(const WeaponStowConfig& config, int display_id) {
  if (display_id < 0 || display_id > 0xFFFF) return nullptr;
  const auto it = config.items.find(static_cast<std::uint16_t>(display_id));
  return it != config.items.end() ? &it->second : nullptr;
}

// The profile depth the weapon-or-shield order compares.
float resolved_depth(CGame& game, const WeaponStowConfig& config, int display_id, int item_id) {
  // A missing item or profile counts as depth -1.
  const StowItem* item = find_item(config, display_id);
  if (item == nullptr) return -1.0f;
  const auto profile = config.profiles.find(resolve_kind(game, *item, item_id));
  return profile != config.profiles.end() ? profile->second.depth : -1.0f;
}

// The mask keeps the index inside 256 entries: 300 reads entry 44.
std::array<float, 3> palette_rgb(const CGame& game, int index) {
  const auto& entry = game.palette[static_cast<std::size_t>(index & 0xFF)];
  return {entry[0] / 255.0f, entry[1] / 255.0f, entry[2] / 255.0f};
}

// The view maps 256 units onto however many pixels the canvas has, so callers use the same
// coordinates at any scale. The pointer is replaced only once creation has succeeded.
bool make_canvas(std::unique_ptr<sf::RenderTexture>& canvas, unsigned size) {
  if (draw_state().fail_canvas) return false;
  auto made = std::make_unique<sf::RenderTexture>();
  if (!made->create(size, size)) return false;
  made->setSmooth(false);
  made->setView(sf::View(sf::FloatRect(0.0f, 0.0f, kCanvasSize, kCanvasSize)));
  canvas = std::move(made);
  return true;
}

// Made on first use and again when the render scale changes; false once
// creation has failed.
bool ensure_canvases(int scale) {
  DrawState& st = draw_state();
  if (st.no_canvas) return false;
  if (st.items_canvas && st.body_canvas && st.canvas_scale == scale) return true;
  // Scale 2 gives 512 x 512 pixels.
  const unsigned size = static_cast<unsigned>(kCanvasSize) * static_cast<unsigned>(scale);
  // The canvases are useful only as a pair, so if one fails both are released. Setting no_canvas
  // also keeps the warning from repeating every frame.
  if (!make_canvas(st.items_canvas, size) || !make_canvas(st.body_canvas, size)) {
    st.items_canvas.reset();
    st.body_canvas.reset();
    st.no_canvas = true;
    warn("[WeaponStow] sin lienzo: con la espalda que no da a la camara no se dibuja lo de la "
         "espalda");
    return false;
  }
  st.canvas_scale = scale;
  return true;
}

}  // namespace

// Maps an animation frame to one of the 32 anchor slots. Frame 3 of 8 at phase 0.5 with 16 HD
// frames gives 3.5 x 16 / 8 = 7, then 7 x 32 / 16 = 14. Without HD frames the middle of the frame
// is taken: 3.5 x 32 / 8 = 14 as well.
int stow_subframe(int frame_count, int hd_frame_count, int frame, float phase) {
  const int n = std::max(frame_count, 1);
  const int h = hd_frame_count;
  int s = 0;
  if (h >= 1) {
    // Held below 1 because a full phase would count as the next frame.
    const float p = std::clamp(phase, 0.0f, 0.999f);
    s = static_cast<int>((static_cast<float>(frame) + p) * static_cast<float>(h) /
                         static_cast<float>(n));
    if (h != kStowSubFrames) s = s * kStowSubFrames / h;
  } else {
    s = static_cast<int>((static_cast<float>(frame) + 0.5f) * kStowSubFrames /
                         static_cast<float>(n));
  }
  // A frame outside the animation is held at the first or last slot, so the table index stays in
  // range.
  return std::clamp(s, 0, kStowSubFrames - 1);
}

// Places and orders the items for one body frame. It returns without painting when the direction
// is outside 1..8, or when the motion's table, the body sheet or the frame's anchor is missing. A
// non-empty painter receives the placements instead of the real drawing.
void draw_items(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                int body_sprite, int x, int y, int frame, int flags,
                const StowItemPainter& painter) {
  const int direction = state.direction;
  if (flags == 0 || direction < 1 || direction > kStowDirections) return;
  const bool female = state.owner_type >= 4 && state.owner_type <= 6;
  const int motion = motion_of_body_sprite(body_sprite);
  const auto& tables = female ? config.anchors_f : config.anchors_m;
  const auto table = tables.find(motion);
  if (table == tables.end()) return;
  // The sheet is needed only for its frame counts; the body itself is not drawn here.
  qm::shared::sprite::ISprite* sheet = body_sprite >= 0 ? game.sprites.get(body_sprite) : nullptr;
  if (sheet == nullptr) return;

  const int sub = stow_subframe(sheet->frame_count(), sheet->hd_rect_count(), frame,
                                qm::shared::sprite::hd_subframe_phase);
  // Direction 3 with sub-frame 14 reads slot 2 x 32 + 14 = 78, the layout read_motion fills.
  const StowAnchor& anchor =
      table->second[static_cast<std::size_t>((direction - 1) * kStowSubFrames + sub)];
  if (!anchor.present) return;

  StowItemPlacement place;
  // Anchors are in half pixels, so they and the scale are halved: an anchor x of -7 puts the item
  // 3.5 pixels left of x.
  place.scale = (female ? config.ppu_f : config.ppu_m) * 0.5f;
  place.anchor_x = static_cast<float>(x) + anchor.x * 0.5f;
  place.anchor_y = static_cast<float>(y) + anchor.y * 0.5f;
  place.lean = anchor.angle;
  place.brightness = WeatherFx::instance().day_phase() == kNightPhase ? 0.7f : 1.0f;
  place.direction = direction;
  place.x = x;
  place.y = y;

  const EquipmentPair& weapon = state.equipment[kPairRightHand];
  const EquipmentPair& shield = state.equipment[kPairLeftHand];
  bool weapon_on = (flags & kRightHand) != 0;
  // Decided before the order below is worked out, so a hidden wand takes no part in it and a
  // shield is still painted.
  if (weapon_on && motion == kCastMotion && config.hide_wand_when_casting) {
    const StowItem* item = find_item(config, weapon.appearance);
    // The raw kind is enough here, since resolve_kind changes nothing but "sword".
    if (item != nullptr && item->kind == "varita") weapon_on = false;
  }
  const bool shield_on = (flags & kLeftHand) != 0;

  StowItemPlacement weapon_place = place;
  weapon_place.piece = StowPiece::kWeapon;
  // The weapon shifts only when a shield shares the back; the shield keeps the plain placement.
  if (shield_on) {
    weapon_place.out_offset = config.with_shield_out;
    weapon_place.side_offset = config.with_shield_side;
  }
  StowItemPlacement shield_place = place;
  shield_place.piece = StowPiece::kShield;

  // True when the weapon lies further from the back than the shield. With depths of 0.10 and 0.05
  // and an offset of -0.06, the weapon comes to 0.04 and the shield is outside. A tie also counts
  // the shield as outside.
  const bool weapon_outside =
      weapon_on && shield_on &&
      resolved_depth(game, config, weapon.appearance, weapon.item_id) + config.with_shield_out >
          resolved_depth(game, config, shield.appearance, shield.item_id);
  const auto paint = [&](const StowItemPlacement& p) {
    if (painter) {
      painter(p);
    } else if (p.piece == StowPiece::kWeapon) {
      draw_weapon(game, config, state, p);
    } else {
      draw_shield(game, config, state, p);
    }
  };
  // The piece nearest the camera must be painted last. Seen from behind (directions 1, 2 and 8)
  // that is the outer one: an outside weapon gives true != true, so the shield goes first and the
  // weapon covers it. In the other directions the outer piece is the farther one, and the order
  // reverses.
  const bool weapon_first = weapon_outside != is_stow_motion(direction);
  if (weapon_first) {
    if (weapon_on) paint(weapon_place);
    if (shield_on) paint(shield_place);
  } else {
    if (shield_on) paint(shield_place);
    if (weapon_on) paint(weapon_place);
  }
}

// Reads the right-hand pair. Its second dye lies eight places after the first in colours, as it
// does for the shield.
void draw_weapon(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                 const StowItemPlacement& placement) {
  const EquipmentPair& pair = state.equipment[kPairRightHand];
  draw_item(game, config, pair.appearance, pair.item_id, state.colours[kColourRightHand],
            state.colours[kColourRightHand + 8], placement);
}

void draw_shield(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
                 const StowItemPlacement& placement) {
  const EquipmentPair& pair = state.equipment[kPairLeftHand];
  draw_item(game, config, pair.appearance, pair.item_id, state.colours[kColourLeftHand],
            state.colours[kColourLeftHand + 8], placement);
}

// Draws one item on the renderer's current target, which is the items canvas while
// draw_behind_body has it pushed. Any missing piece, from the stow item to the texture, means
// nothing is painted.
void draw_item(CGame& game, const WeaponStowConfig& config, int display_id, int item_id,
               int dye1, int dye2, const StowItemPlacement& placement) {
  const StowItem* item = find_item(config, display_id);
  if (item == nullptr) return;
  const CItem* def = game.get_item_config(item_id);
  const std::string kind = resolve_kind(game, *item, item_id);
  const auto profile = config.profiles.find(kind);
  if (profile == config.profiles.end()) return;

  // The item definition chooses the picture variant, not the sex of the character wearing it.
  const bool variant = def != nullptr && def->gender == kFemalePicture;
  const ItemDraw picture =
      game.get_item_draw(static_cast<std::int16_t>(display_id), kItemAtlas, variant ? 1 : 0);
  // The slices need an SFML texture, so a sprite of another implementation casts to null and is
  // skipped.
  auto* sheet = dynamic_cast<SFMLSprite*>(picture.sprite);
  if (sheet == nullptr) return;
  if (!sheet->is_loaded()) sheet->ensure_loaded();
  // Tested again because loading can fail; the frame rectangle and texture are asked for only
  // after this.
  if (!sheet->is_loaded()) return;
  sheet->touch();
  const qm::shared::sprite::FrameRect rect = sheet->frame_rect(picture.frame);
  if (rect.width == 0 || rect.height == 0) return;
  sheet->set_filter_mode(0);
  const sf::Texture* texture = sheet->texture();
  SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  if (texture == nullptr || renderer == nullptr) return;
  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;

  // An HD sheet's frame size is multiplied by its scale: 20 x 30 at scale 4 becomes 80 x 120. The
  // max keeps a scale of 0 from emptying the item.
  const float k = static_cast<float>(std::max(sheet->hd_scale(), 1));
  const float w = static_cast<float>(rect.width) * k;
  const float h = static_cast<float>(rect.height) * k;

  float length = profile->second.length;
  // Sizes the item relative to its kind. A hand of 60 against a reference of 40 lengthens it by
  // 1.5, while 80 would give 2 and is held at 1.6. Without a positive hand or reference the
  // profile's length stands.
  if (item->hand > 0.0f) {
    const auto rep = config.rep_len.find(kind);
    if (rep != config.rep_len.end() && rep->second > 0.0f) {
      length *= std::clamp(item->hand / rep->second, 0.55f, 1.6f);
    }
  }

  StowSliceInput in;
  // Both pointers refer into config's maps, so the config must not change before build_slices
  // returns.
  in.profile = &profile->second;
  in.item = item;
  // A prefix test: "escudo" and any longer kind that begins with it count as shields.
  in.is_shield = kind.rfind("escudo", 0) == 0;
  in.is_wand = kind == "varita";
  in.length = length;
  in.out_offset = placement.out_offset;
  in.side_offset = placement.side_offset;
  in.pitch = config.pitch;
  in.follow = config.follow;
  in.scale = placement.scale;
  in.brightness = placement.brightness;
  in.anchor_x = placement.anchor_x;
  in.anchor_y = placement.anchor_y;
  in.lean = placement.lean;
  in.direction = placement.direction;
  in.tex_x = rect.x;
  in.tex_y = rect.y;
  in.tex_w = w;
  in.tex_h = h;
  StowSlices slices;
  build_slices(in, slices);
  if (slices.vertex_count == 0) return;

  // The texture's full height is passed because the shader compares the frame's limits with
  // normalised coordinates.
  const StowDye dye = stow_dye(game, dye1, dye2, in.tex_y, h,
                               static_cast<float>(texture->getSize().y));
  // Placed in the 3D view as the body is, at the character's draw point.
  paint_slices(*target, slices, *texture, dye, sf::RenderStates(sf::BlendAlpha), renderer,
               static_cast<float>(placement.x), static_cast<float>(placement.y));
}

// Zero means no dye. With dye1 = 0 and dye2 = 12 both colours come from entry 12 and the gradient
// is 0, giving one even colour; with both at zero the item keeps its painted colours.
StowDye stow_dye(const CGame& game, int dye1, int dye2, float y, float h, float texture_height) {
  StowDye dye;
  if (dye1 == 0 && dye2 == 0) return dye;
  dye.on = true;
  dye.colour1 = palette_rgb(game, dye1 != 0 ? dye1 : dye2);
  dye.colour2 = palette_rgb(game, dye2 != 0 ? dye2 : dye1);
  dye.gradient = dye1 != 0 && dye2 != 0 ? 1.0f : 0.0f;
  // Keeps the divisions below away from zero. A frame at y 64, 32 high, in a 256-pixel texture
  // spans 0.25 to 0.375.
  const float th = texture_height < 2.0f ? 1.0f : texture_height;
  dye.uv_top = y / th;
  dye.uv_bottom = (y + h) / th;
  return dye;
}

// Sends the slices as a single triangle array. The depth point matters only with a renderer;
// without one the array is drawn flat on the target.
void paint_slices(sf::RenderTarget& target, const StowSlices& slices, const sf::Texture& texture,
                  const StowDye& dye, const sf::RenderStates& base, SFMLRenderer* renderer,
                  float depth_x, float depth_y) {
  // Held to the capacity of the slice limit, so a larger count cannot read past the vertices.
  const int count = std::min<int>(slices.vertex_count, kMaxStowSlices * kStowVerticesPerSlice);
  if (count <= 0) return;
  sf::VertexArray vertices(sf::Triangles, static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Equal red, green and blue darken the texel without tinting it. The texture coordinates are
    // in pixels, as SFML vertices expect by default.
    const StowSliceVertex& v = slices.vertices[static_cast<std::size_t>(i)];
    vertices[static_cast<std::size_t>(i)] =
        sf::Vertex(sf::Vector2f(v.x, v.y), sf::Color(v.grey, v.grey, v.grey, 255),
                   sf::Vector2f(v.u, v.v));
  }
  // A copy of the caller's states, which keeps their blend mode and transform.
  sf::RenderStates states = base;
  states.texture = &texture;
  if (dye.on) {
    // Without a shader the item is still drawn, only undyed.
    if (sf::Shader* shader = dye_shader()) {
      // One shader serves every item, so all its uniforms are set again for each dyed draw.
      shader->setUniform("dyeColor1",
                         sf::Glsl::Vec3(dye.colour1[0], dye.colour1[1], dye.colour1[2]));
      shader->setUniform("dyeColor2",
                         sf::Glsl::Vec3(dye.colour2[0], dye.colour2[1], dye.colour2[2]));
      shader->setUniform("gradient", dye.gradient);
      shader->setUniform("frameUvTop", dye.uv_top);
      shader->setUniform("frameUvBottom", dye.uv_bottom);
      states.shader = shader;
    }
  }
  if (renderer != nullptr) {
    qm::shared::render::draw_vertex_array_hd(*renderer, target, vertices, states, depth_x, depth_y);
  } else {
    target.draw(vertices, states);
  }
}

DyeShaderState dye_shader_state() { return draw_state().shader_state; }

// Compiles on the first call only. The state becomes unavailable before the attempt, so each way
// of failing ends there, and later calls return null without another try or warning.
sf::Shader* dye_shader() {
  DrawState& st = draw_state();
  if (st.shader_state == DyeShaderState::kUntried) {
    st.shader_state = DyeShaderState::kUnavailable;
    if (!st.fail_shader && sf::Shader::isAvailable()) {
      auto made = std::make_unique<sf::Shader>();
      if (made->loadFromMemory(kDyeShader, sf::Shader::Fragment)) {
        // Binds the sampler to whatever texture the draw call carries, so it needs setting only
        // once.
        made->setUniform("texture", sf::Shader::CurrentTexture);
        st.shader = std::move(made);
        st.shader_state = DyeShaderState::kReady;
      }
    }
    if (st.shader_state == DyeShaderState::kUnavailable) {
      warn("[WeaponStow] sin shader: las armas de la espalda van sin el tinte");
    }
  }
  return st.shader.get();
}

const char* dye_shader_source() { return kDyeShader; }

// The flags are read only when something is being created. A shader already compiled stays ready,
// and existing canvases stay in use until the render scale changes, so set them before the first
// use or after a reset.
void force_stow_failures(bool shader, bool canvas) {
  draw_state().fail_shader = shader;
  draw_state().fail_canvas = canvas;
}

bool stow_canvas_unavailable() { return draw_state().no_canvas; }

void draw_over(CGame& game, const WeaponStowConfig& config, const CEntityRenderState& state,
               int body_sprite, int x, int y, int frame, int flags,
               const StowItemPainter& painter) {
  // Returns before the timer starts, so characters with nothing stowed add nothing to the section.
  if (flags == 0) return;
  const FrameSectionScope timed(kStowSection);
  draw_items(game, config, state, body_sprite, x, y, frame, flags, painter);
}

// Shows the items where the body does not cover them. The body redrawn here serves only as a mask
// and never reaches the screen from this function, so the caller draws the visible one. Without a
// renderer or canvases nothing is painted.
void draw_behind_body(CGame& game, const WeaponStowConfig& config,
                      const CEntityRenderState& state, int body_sprite, int x, int y, int frame,
                      int flags, const RedrawCharacter& draw_body,
                      const StowItemPainter& painter) {
  if (flags == 0) return;
  const FrameSectionScope timed(kStowSection);
  SFMLRenderer* renderer = qm::effects::sfml_renderer(&game);
  if (renderer == nullptr || draw_state().no_canvas) return;
  const int scale = renderer->render_scale() < 2 ? 1 : renderer->render_scale();
  if (!ensure_canvases(scale)) return;
  sf::RenderTexture& items = *draw_state().items_canvas;
  sf::RenderTexture& body = *draw_state().body_canvas;
  const int feet_x = static_cast<int>(kCanvasFeetX);
  const int feet_y = static_cast<int>(kCanvasFeetY);

  items.clear(sf::Color::Transparent);
  // Pushing the canvas makes it the current target, which is where draw_item looks for its
  // destination. Each push is popped before the next, so the original target is back for the
  // composite.
  renderer->push_render_target(&items);
  draw_items(game, config, state, body_sprite, feet_x, feet_y, frame, flags, painter);
  renderer->pop_render_target();

  body.clear(sf::Color::Transparent);
  renderer->push_render_target(&body);
  if (draw_body) draw_body(feet_x, feet_y);
  renderer->pop_render_target();
  // SFML needs display() before a render texture's contents are sampled. The items canvas gets its
  // own only after the erase below, since that still draws into it.
  body.display();

  const float shrink = 1.0f / static_cast<float>(scale);
  // Zero of the body, and the items kept only where the body is clear.
  sf::Sprite cut(body.getTexture());
  // The body texture is 256 x scale pixels wide but the canvas view is 256 units, so the sprite
  // must shrink for the two to line up.
  cut.setScale(shrink, shrink);
  // Each item pixel, alpha included, is multiplied by 1 - body alpha: a solid body pixel removes
  // it, and one at 0.25 leaves three quarters.
  const sf::BlendMode erase(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha,
                            sf::BlendMode::Add, sf::BlendMode::Zero,
                            sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
  items.draw(cut, sf::RenderStates(erase));
  items.display();

  sf::RenderTarget* target = renderer->current_target();
  if (target == nullptr) return;
  sf::Sprite composite(items.getTexture());
  sf::Transform place;
  // Moves the canvas feet onto the draw point. For (400, 300) the shift is (272, 110); at scale 2
  // the feet are at pixel (256, 380), which shrinks to (128, 190) and lands on (400, 300).
  place.translate(static_cast<float>(x) - kCanvasFeetX, static_cast<float>(y) - kCanvasFeetY);
  place.scale(shrink, shrink);
  // Alpha blending onto a transparent canvas has already multiplied the colours by their alpha:
  // half-clear red is stored as 0.5 red with 0.5 alpha. A source factor of One avoids multiplying
  // again, which would darken soft edges.
  const sf::BlendMode premultiplied(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                    sf::BlendMode::Add);
  sf::RenderStates states(premultiplied);
  states.transform = place;
  // The canvas holds the character flat about its feet; in the 3D view it
  // goes where the body went.
  qm::shared::render::draw_vertex_array_hd(*renderer, *target, composite, states, static_cast<float>(x),
                                           static_cast<float>(y));
}

}  // namespace WeaponStow
