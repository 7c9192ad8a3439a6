// SFMLSprite drawing: draws with parameters (effects, blend modes, shaders,
// cast shadow, design overlay), the plain clipped and window draws, and
// batched quads.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_shaders.h"
#include "client/render/color_rules.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_batch.h"
#include "client/render/sprite_hooks.h"

namespace qm::shared::sprite {
namespace {

using render::Program;
using render::set_corner;

// Colour becomes dst + src * alpha and the alphas add up, so a texel of alpha 0 adds nothing where
// its hidden colour is irrelevant.
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                              sf::BlendMode::One, sf::BlendMode::One, sf::BlendMode::Add);
// Source colour times target colour, whatever the source alpha. A clear texel therefore still
// changes its pixel, which keeps this blend out of blend_skips_clear_texels.
const sf::BlendMode kMultiply(sf::BlendMode::DstColor, sf::BlendMode::Zero, sf::BlendMode::Add,
                              sf::BlendMode::DstAlpha, sf::BlendMode::Zero, sf::BlendMode::Add);
// ReverseSubtract takes the source from the target: dst - src * alpha. The alpha factors Zero and
// One leave the target's alpha as it was.
const sf::BlendMode kSubtract(sf::BlendMode::SrcAlpha, sf::BlendMode::One,
                              sf::BlendMode::ReverseSubtract, sf::BlendMode::Zero,
                              sf::BlendMode::One, sf::BlendMode::Add);

// Pivots of ordinary sheets are whole numbers: no library call for those.
int round_half_away(float v) {
  // Written as a negated range test because NaN fails both comparisons and so lands here too. The
  // bound also keeps the cast below within int, as an out-of-range float to int cast is undefined.
  if (!(v > -1.0e9f && v < 1.0e9f)) return 0;  // far off any target (or not a number)
  const int whole = static_cast<int>(v);
  // Whole values return at once; the rest round halves away from zero, so 2.5 gives 3 and -2.5
  // gives -3.
  return static_cast<float>(whole) == v ? whole : static_cast<int>(std::lround(v));
}

// Key for the uniform caches: a tint of 255, 128, 0 packs to 0xFF8000. Three bytes fill only the
// low 24 bits, so the caches' starting value of -1 matches no real colour.
std::int32_t pack_rgb(const SpriteDrawParams& p) {
  return (clamp_color_byte(p.tint_r) << 16) | (clamp_color_byte(p.tint_g) << 8) |
         clamp_color_byte(p.tint_b);
}

sf::Glsl::Vec3 tint_vec(const SpriteDrawParams& p) {
  return {p.tint_r / 255.0f, p.tint_g / 255.0f, p.tint_b / 255.0f};
}

// Used where a shader gets the tint as a uniform: the vertex colour then carries only the fade, or
// the tint would be applied twice. Alpha of 1 or more stays at 255.
sf::Color white_with_alpha(float alpha) {
  sf::Color c = sf::Color::White;
  if (alpha < 1.0f) c.a = alpha_byte(alpha);
  return c;
}

// The values last sent to programs that all sprites share, so a run of frames with the same dye
// skips the uniform calls. This holds only while draw_frame is the one place that sets these
// uniforms; another writer would leave the record stale. The starting values match no value that
// reaches the comparisons, so the first use sends them.
struct UniformCaches {
  std::int32_t dye_dissolve_color = -1;
  float dye_dissolve_value = -2.0f;
  std::int32_t flat_color = -1;
  const sf::Shader* gradient_shader = nullptr;
  int detail_mode = -1;
  int detail_r = -1, detail_g = -1, detail_b = -1, detail_hue = -1;
};

// Stands in for a null params pointer, so draw and draw_to can hand draw_frame a reference without
// building a record per call.
const SpriteDrawParams kDefaultParams{};

// SFML keeps a 4x4 column-major matrix; these nine entries are the ones a 2D transform uses. The
// comparison is exact on purpose: a nearly identical transform must take quad_strip's general
// path.
bool is_identity(const sf::Transform& t) {
  const float* m = t.getMatrix();
  return m[0] == 1.0f && m[1] == 0.0f && m[3] == 0.0f && m[4] == 0.0f && m[5] == 1.0f &&
         m[7] == 0.0f && m[12] == 0.0f && m[13] == 0.0f && m[15] == 1.0f;
}

// The quad as the four strip corners SFML's sprite would draw, placed on the
// CPU exactly as SFML places a small draw, so batched and direct quads cover
// the same pixels.
void quad_strip(const sf::Sprite& quad, const sf::Transform& outer, sf::Vertex* strip) {
  // A negative width or height means a mirrored sprite in SFML. The size on the target uses the
  // absolute value while the texture edges keep the sign, so left and right swap in the texture
  // only.
  const sf::IntRect r = quad.getTextureRect();
  const float w = static_cast<float>(std::abs(r.width));
  const float h = static_cast<float>(std::abs(r.height));
  const float left = static_cast<float>(r.left);
  const float right = left + static_cast<float>(r.width);
  const float top = static_cast<float>(r.top);
  const float bottom = top + static_cast<float>(r.height);
  const sf::Color c = quad.getColor();
  const sf::Vector2f o = quad.getOrigin();
  if (quad.getRotation() == 0.0f && o.x == 0.0f && o.y == 0.0f && is_identity(outer)) {
    // The common case: SFML's matrix reduces to scale then offset, and these
    // are the same float operations its transform makes.
    const sf::Vector2f p = quad.getPosition();
    const sf::Vector2f k = quad.getScale();
    const float x0 = p.x;
    const float y0 = p.y;
    const float x1 = k.x * w + p.x;
    const float y1 = k.y * h + p.y;
    // Strip order is top left, bottom left, top right, bottom right. For a rect at (10, 20) of 32
    // by 16, drawn at (100, 50) with scale 0.5, x runs 100 to 116 and y 50 to 58, while texture x
    // runs 10 to 42 and y 20 to 36.
    set_corner(strip[0], x0, y0, c, left, top);
    set_corner(strip[1], x0, y1, c, left, bottom);
    set_corner(strip[2], x1, y0, c, right, top);
    set_corner(strip[3], x1, y1, c, right, bottom);
    return;
  }
  // The quad's own transform applies first and the outer one after it; swapping the factors would
  // misplace rotated frames and shadows.
  const sf::Transform t = outer * quad.getTransform();
  const sf::Vector2f a = t.transformPoint(0.0f, 0.0f);
  const sf::Vector2f b = t.transformPoint(0.0f, h);
  const sf::Vector2f d = t.transformPoint(w, 0.0f);
  const sf::Vector2f e = t.transformPoint(w, h);
  set_corner(strip[0], a.x, a.y, c, left, top);
  set_corner(strip[1], b.x, b.y, c, left, bottom);
  set_corner(strip[2], d.x, d.y, c, right, top);
  set_corner(strip[3], e.x, e.y, c, right, bottom);
}

// One record for the whole process, made on first use, because the programs it describes are
// shared as well.
UniformCaches& caches() {
  static UniformCaches c;
  return c;
}

using DesignCache = std::unordered_map<std::uint64_t, std::unique_ptr<sf::Texture>>;

// The map is allocated once and not deleted, so no texture destructor runs during static
// destruction, when the graphics context may already be gone.
DesignCache& design_cache() {
  static auto* cache = new DesignCache();
  return *cache;
}

bool trimming_on = true;

// Whole-pixel corners near the origin: moved by whole texels times a
// power-of-two scale they stay exact, and no pixel centre falls on a texel
// edge, so the cut quad samples the texels the whole quad did. (Off the
// pixel grid a centre may sit on an edge, where rounding picks the texel.)
bool on_pixel_grid(float v) { return std::fabs(v) < 16384.0f && v == std::floor(v); }

// The blends under which a texel of alpha 0 leaves its pixel as it was.
bool blend_skips_clear_texels(const sf::BlendMode& blend) {
  // With a source alpha of 0, alpha blending gives dst * 1 + src * 0, and the additive blend adds
  // 0. Only under such a blend may trim_quad drop clear texels; a blend added here must have the
  // same property.
  return blend == sf::BlendAlpha || blend == kAdditive;
}

}  // namespace

std::size_t design_cache_size() { return design_cache().size(); }

void set_frame_trimming(bool on) { trimming_on = on; }
bool frame_trimming() { return trimming_on; }

// Finds the opaque and the solid box in one go on first request and keeps both, since each needs a
// scan of the frame's pixels. An empty box covers both "nothing visible" and "not available".
PixelBox SFMLSprite::opaque_box_of(int rect_index) {
  // The size comparison guards the indexing below: the per-rectangle lists must match the
  // rectangle list before any of them is read.
  if (!loaded_ || !image_ || rect_index < 0 || rect_index >= static_cast<int>(rects_.size()) ||
      opaque_.size() != rects_.size()) {
    return PixelBox{};
  }
  const auto i = static_cast<std::size_t>(rect_index);
  if (!opaque_known_[i]) {
    // One texel round the rectangle too: a filtered edge reads that far.
    const FrameRect& R = rects_[i];
    // A rectangle at (10, 20) of 32 by 16 is scanned from (9, 19) over 34 by 18. The box can thus
    // reach one texel outside the frame; trim_quad clamps it back to the drawn rectangle.
    opaque_[i] = opaque_box(*image_, R.x - 1, R.y - 1, R.width + 2, R.height + 2);
    // Scanned without the extra texel, since this box is used for unfiltered draws only, where a
    // neighbour's texels never show.
    solid_[i] = solid_box(*image_, R.x, R.y, R.width, R.height);
    opaque_known_[i] = true;
  }
  return opaque_[i];
}

PixelBox SFMLSprite::solid_box_of(int rect_index) {
  // This call must come first: it checks the index and fills solid_ along with opaque_. A frame
  // with no visible texel has no solid one either.
  if (opaque_box_of(rect_index).empty()) return PixelBox{};
  return solid_[static_cast<std::size_t>(rect_index)];
}

// draw_frame calls this only for a fully opaque, unfiltered, alpha-blended quad at whole pixels
// and scale 1. The mapping below relies on all of that; for any other quad it would drop sprites
// that still show through.
void SFMLSprite::cover_hidden(const sf::Sprite& quad, int rect_index) {
  if (!render::hidden_quad_dropping()) return;
  const PixelBox solid = solid_box_of(rect_index);
  const sf::IntRect r = quad.getTextureRect();
  // The quad may already be clipped to the target or trimmed, so only the solid texels still
  // inside its texture rectangle count.
  const int left = std::max<int>(solid.left, r.left);
  const int top = std::max<int>(solid.top, r.top);
  const int right = std::min<int>(solid.right, r.left + r.width);
  const int bottom = std::min<int>(solid.bottom, r.top + r.height);
  // Also catches a frame without a solid part.
  if (right <= left || bottom <= top) return;
  // One to one at whole pixels: texel (u, v) paints pixel (x + u - left, ...).
  const sf::Vector2f at = quad.getPosition();
  // Offset from image to target: with r.left 64 and the quad at x 100 it is 36, so texel column 70
  // covers pixel column 106.
  const float dx = at.x - static_cast<float>(r.left);
  const float dy = at.y - static_cast<float>(r.top);
  renderer_->sprite_batch().cover_pending(static_cast<float>(left) + dx, static_cast<float>(top) + dy,
                                          static_cast<float>(right) + dx, static_cast<float>(bottom) + dy);
}

// On success the quad is changed in place, so the caller must save its rectangle and position if
// it needs the whole frame afterwards.
bool SFMLSprite::trim_quad(sf::Sprite& quad, int rect_index, float scale, bool filtered) {
  // The range test is negated so that a NaN scale is refused too.
  if (!trimming_on || !(scale >= 1.0f && scale <= 64.0f)) return false;
  int exponent = 0;
  // frexp returns a mantissa of exactly 0.5 for powers of two: 4 is 0.5 * 2^3 and passes, 3 is
  // 0.75 * 2^2 and is refused.
  if (std::frexp(scale, &exponent) != 0.5f) return false;
  const sf::Vector2f at = quad.getPosition();
  if (!on_pixel_grid(at.x) || !on_pixel_grid(at.y)) return false;
  const sf::IntRect r = quad.getTextureRect();
  if (r.width <= 0 || r.height <= 0) return false;
  const PixelBox box = opaque_box_of(rect_index);
  // A filtered pixel reads the texels either side of its centre: a clear
  // texel kept round the box leaves every dropped pixel reading clear ones.
  const int border = filtered ? 1 : 0;
  int left = r.left;
  int top = r.top;
  int right = r.left + r.width;
  int bottom = r.top + r.height;
  if (box.empty()) {
    // Makes the rectangle empty so that the test below handles a wholly clear frame and a box
    // outside the clipped part alike.
    right = left;
  } else {
    // The max and min against the quad's own edges stop the border from reaching into a
    // neighbouring frame or undoing an earlier clip.
    left = std::max(left, box.left - border);
    top = std::max(top, box.top - border);
    right = std::min(right, box.right + border);
    bottom = std::min(bottom, box.bottom + border);
  }
  if (right <= left || bottom <= top) {
    // Width 0 together with true tells draw_frame to submit nothing but still restore the whole
    // quad for the steps after it.
    quad.setTextureRect(sf::IntRect(r.left, r.top, 0, 0));
    return true;
  }
  if (left == r.left && top == r.top && right == r.left + r.width && bottom == r.top + r.height) return false;
  quad.setTextureRect(sf::IntRect(left, top, right - left, bottom - top));
  // The corner moves by the texels cut times the scale. With r.left 64, box.left 74 and a border
  // of 1, left is 73; at scale 2 the quad moves 18 pixels right and each kept texel stays where it
  // was.
  quad.setPosition(at.x + static_cast<float>(left - r.left) * scale, at.y + static_cast<float>(top - r.top) * scale);
  return true;
}

// Null without a renderer or when the renderer has no sprite target; the drawing methods check for
// it and then draw nothing.
sf::RenderTarget* SFMLSprite::current_target() const {
  return renderer_ ? renderer_->sprite_target() : nullptr;
}

// Dereferences renderer_ unchecked, so it may only run after a check such as begin_draw's.
void SFMLSprite::submit(sf::RenderTarget& target, const sf::Sprite& quad,
                        const sf::RenderStates& states, bool batchable) {
  render::SpriteBatch& batch = renderer_->sprite_batch();
  if (batchable && renderer_->batches_into(&target)) {
    // The transform is worked into the corners here, which lets quads with different transforms
    // share a batch; texture, blend mode and shader go to the batch with the request.
    quad_strip(quad, states.transform,
               batch.quad_slots(target, quad.getTexture(), states.blendMode, states.shader));
    return;
  }
  // Quads still pending for this target were asked for earlier and must land first, or this one
  // would end up beneath them.
  if (batch.uses_target(&target)) batch.flush();
  target.draw(quad, states);
}

// Common entry of the drawing methods: loads the sheet if needed and checks everything they later
// dereference. After true the caller must clear drawing_ on every way out; after false it was not
// set.
bool SFMLSprite::begin_draw(int frame_or_rect, bool by_rect, bool touch_time) {
  ensure_loaded();
  if (!loaded_ || !texture_ || renderer_ == nullptr) return false;
  // A sheet with an HD layout can hold more rectangles than frames, so the limit depends on which
  // of the two the caller counts in.
  const int limit = by_rect ? static_cast<int>(rects_.size()) : frame_count();
  if (frame_or_rect < 0 || frame_or_rect >= limit) return false;
  if (follows_quality_) {
    // Copied at draw time, so a change of the renderer's quality shows with the next draw of a
    // sheet that follows it.
    const std::uint8_t mode = renderer_->get_sprite_quality();
    if (mode != quality_mode_) quality_mode_ = mode;
  }
  drawing_ = true;
  // draw_window passes false and so leaves the last-used time alone.
  if (touch_time) touch();
  return true;
}

void SFMLSprite::draw(int x, int y, int frame, const SpriteDrawParams* params) {
  if (!begin_draw(frame, false, true)) return;
  // Without a target nothing is drawn, but control still reaches the line that clears drawing_.
  if (sf::RenderTarget* target = current_target()) {
    draw_frame(*target, x, y, frame, params ? *params : kDefaultParams);
  }
  drawing_ = false;
}

void SFMLSprite::draw_to(sf::RenderTarget& target, int x, int y, int frame,
                         const SpriteDrawParams* params) {
  if (!begin_draw(frame, false, true)) return;
  draw_frame(target, x, y, frame, params ? *params : kDefaultParams);
  drawing_ = false;
}

void SFMLSprite::draw_frame(sf::RenderTarget& target, int x, int y, int frame,
                            const SpriteDrawParams& caller) {
  // The override and the interface fade need a resolved copy; the common
  // draw uses the caller's record as it is.
  SpriteDrawParams resolved;
  const SpriteDrawParams* use = &caller;
  if (sprite_draw_override.active || render::ui_opacity < 1.0f) {
    // A false result means there is nothing to draw; last_ then keeps the bounds of the previous
    // draw.
    if (!resolve_draw_params(caller, resolved)) return;
    use = &resolved;
  }
  const SpriteDrawParams& p = *use;
  const float ui = render::ui_opacity;
  const int rect_index = select_hd_rect(frame);
  const FrameRect R = rects_[static_cast<std::size_t>(rect_index)];
  const int s = hd_scale_ < 1 ? 1 : hd_scale_;
  // Image pixels to logical pixels: at HD scale 2 a frame 64 pixels wide counts as 32.
  const float m = 1.0f / static_cast<float>(s);
  const float wl = R.width * m;
  const float hl = R.height * m;
  // The shadow replaces the frame in this call; an owner that wants both draws twice.
  if (p.shadow) {
    draw_shadow(target, x, y, R, p);
    return;
  }
  const float px = p.ignore_pivot ? 0.0f : R.pivot_x * m;
  const float py = p.ignore_pivot ? 0.0f : R.pivot_y * m;
  int left = x + round_half_away(px);
  int top = y + round_half_away(py);
  // Set before clipping and from the frame's logical size, so neither the target's edges nor
  // p.scale change the recorded bounds.
  last_ = BoundsRect{left, top, left + round_half_away(wl), top + round_half_away(hl)};

  // Only the clipping divides by k, so a scale of zero or below is replaced by 1 here.
  const float k = p.scale > 0.0f ? p.scale : 1.0f;
  const bool in3d = renderer_->is_back_buffer(&target) && render::hd_sprites_enabled();
  const bool transformed = p.rotation != 0.0f || p.scale_x != 1.0f;
  sf::IntRect tr(R.x, R.y, R.width, R.height);
  // Clipping by hand works only where one texture step maps to a plain step on the target. HD
  // sheets, rotated or stretched frames and the 3D view go out whole.
  if (!in3d && s <= 1 && !transformed) {
    const sf::Vector2u size = target.getSize();
    const int W = static_cast<int>(size.x);
    const int H = static_cast<int>(size.y);
    if (left < 0) {
      // The cut is counted in texels: left -10 at scale 2 removes 5 texels, and the quad then
      // starts at 0.
      const int d = static_cast<int>(static_cast<float>(-left) / k);
      tr.left += d;
      tr.width -= d;
      left = 0;
    }
    if (top < 0) {
      const int d = static_cast<int>(static_cast<float>(-top) / k);
      tr.top += d;
      tr.height -= d;
      top = 0;
    }
    // On a target 800 wide, a frame of 32 texels at left 790 and scale 1 keeps 10.
    if (left + static_cast<int>(static_cast<float>(tr.width) * k) > W) {
      tr.width = static_cast<int>(static_cast<float>(W - left) / k);
    }
    if (top + static_cast<int>(static_cast<float>(tr.height) * k) > H) {
      tr.height = static_cast<int>(static_cast<float>(H - top) / k);
    }
    if (tr.width <= 0 || tr.height <= 0) return;
  }

  sf::Sprite quad;
  // An all-zero rectangle looks to setTexture like one never set, and SFML would then take the
  // whole texture. Only this case goes through the constructor.
  if (tr == sf::IntRect()) {
    quad = sf::Sprite(*texture_, tr);
  } else {
    // Rect first: given a texture with no rect yet, SFML would lay the quad
    // out for the whole texture and then again for the rect.
    quad.setTextureRect(tr);
    quad.setTexture(*texture_);
  }
  if (s > 1) {
    // HD frames keep the fraction of the divided pivot: a pivot of 5 at scale 2 places the frame
    // at x + 2.5, where the rounded left would shift it by half a logical pixel.
    quad.setPosition(static_cast<float>(x) + px + p.offset_x, static_cast<float>(y) + py + p.offset_y);
  } else {
    quad.setPosition(static_cast<float>(left) + p.offset_x, static_cast<float>(top) + p.offset_y);
  }
  const float q = m * p.scale;
  if (q != 1.0f) quad.setScale(q, q);
  sf::RenderStates states(sf::BlendAlpha);
  if (transformed) {
    // The whole placement moves into states.transform, so the quad's own is reset; left as it was,
    // position and scale would apply twice.
    quad.setPosition(0.0f, 0.0f);
    quad.setScale(1.0f, 1.0f);
    // SFML applies the last call to the points first: texels are scaled, shifted by the scaled
    // pivot, stretched sideways, rotated, then moved to the anchor. Rotation and stretch thus turn
    // about (x, y), and a scale_x of -1 mirrors the frame around it.
    states.transform.translate(static_cast<float>(x) + p.offset_x, static_cast<float>(y) + p.offset_y)
        .rotate(p.rotation)
        .scale(p.scale_x, 1.0f)
        .translate(p.scale * px, p.scale * py)
        .scale(q, q);
  }

  const bool quality_dim = follows_quality_ && quality_mode_ == 2;
  sf::Color color = sf::Color::White;
  if (p.alpha < 1.0f || (p.tint && p.blend_mode != 2) || p.darken || quality_dim) {
    if (p.alpha < 1.0f) color.a = alpha_byte(p.alpha);
    if (p.tint && p.blend_mode != 2) {
      color.r = clamp_color_byte(p.tint_r);
      color.g = clamp_color_byte(p.tint_g);
      color.b = clamp_color_byte(p.tint_b);
    }
    // Replaces the tint and alpha set above with translucent black. As the alpha is overwritten,
    // the interface fade has to be multiplied in again: 191 at a fade of 0.5 becomes 95.
    if (p.darken) {
      float a = quality_mode_ == 2 ? 127.0f : 191.0f;
      if (ui < 1.0f) a *= ui;
      color = sf::Color(0, 0, 0, static_cast<sf::Uint8>(a));
    }
    // Dims the colour but not the alpha: 255 becomes 178.
    if (quality_dim) {
      color.r = static_cast<sf::Uint8>(color.r * 0.7f);
      color.g = static_cast<sf::Uint8>(color.g * 0.7f);
      color.b = static_cast<sf::Uint8>(color.b * 0.7f);
    }
  }
  const sf::Color step9 = color;
  bool filter_choice = p.smooth;
  // Additive draws are filtered unless the caller asks to keep its own choice.
  const bool additive_filter = p.keep_filter ? p.smooth : true;
  sf::Shader* shader = nullptr;
  const sf::Vector2u tex = texture_->getSize();
  const float tw = static_cast<float>(tex.x);
  const float th = static_cast<float>(tex.y);
  const sf::Glsl::Vec3 tint = tint_vec(p);
  UniformCaches& uc = caches();

  // The first matching branch wins. A dyed frame never reaches the plain blend mode branches, and
  // of the modes the dye branches heed only 1, the gradient one none. If a program is unavailable,
  // shader stays null and the frame is drawn with the vertex colour alone.
  if (p.dye && p.tint && p.gradient_dye) {
    color = white_with_alpha(p.alpha);
    if (sf::Shader* g = renderer_->program(Program::gradient_colorize)) {
      static GlUniform dye1("dyeColor1"), dye2("dyeColor2"), offset("gradientOffset"),
          flow("gradientFlow"), keep("gradientKeep"), mode("detailMode"), detail("detailColor"),
          hue("detailHue"), uv_top("frameUvTop"), uv_bottom("frameUvBottom");
      dye1.set_vec3(*g, tint.x, tint.y, tint.z);
      dye2.set_vec3(*g, p.dye2_r / 255.0f, p.dye2_g / 255.0f, p.dye2_b / 255.0f);
      offset.set_float(*g, p.gradient_offset);
      flow.set_float(*g, p.gradient_flow ? 1.0f : 0.0f);
      keep.set_float(*g, p.gradient_keep ? 1.0f : 0.0f);
      // The program's address is part of the key, so a different program object gets all the
      // detail uniforms anew.
      if (uc.gradient_shader != g || uc.detail_mode != p.detail_mode || uc.detail_r != p.detail_r ||
          uc.detail_g != p.detail_g || uc.detail_b != p.detail_b || uc.detail_hue != p.detail_hue) {
        uc.gradient_shader = g;
        uc.detail_mode = p.detail_mode;
        uc.detail_r = p.detail_r;
        uc.detail_g = p.detail_g;
        uc.detail_b = p.detail_b;
        uc.detail_hue = p.detail_hue;
        mode.set_float(*g, static_cast<float>(p.detail_mode));
        detail.set_vec3(*g, p.detail_r / 255.0f, p.detail_g / 255.0f, p.detail_b / 255.0f);
        hue.set_float(*g, static_cast<float>(p.detail_hue));
      }
      if (th > 0.0f) {
        uv_top.set_float(*g, R.y / th);
        uv_bottom.set_float(*g, (R.y + R.height) / th);
      }
      shader = g;
    }
  } else if (p.dye && p.tint && p.dissolve >= 0.0f && dye_dissolve_shader() != nullptr) {
    sf::Shader* d = dye_dissolve_shader();
    static GlUniform dye("dyeColor"), dissolve("dissolve"), size("texSize"), rect("frameRect");
    if (p.blend_mode == 1) {
      states.blendMode = kAdditive;
      filter_choice = additive_filter;
    }
    color = white_with_alpha(p.alpha);
    const std::int32_t packed = pack_rgb(p);
    if (packed != uc.dye_dissolve_color) {
      uc.dye_dissolve_color = packed;
      dye.set_vec3(*d, tint.x, tint.y, tint.z);
    }
    if (p.dissolve != uc.dye_dissolve_value) {
      uc.dye_dissolve_value = p.dissolve;
      dissolve.set_float(*d, p.dissolve);
    }
    // Size and rectangle go over in texels here, whereas the glow and design programs receive
    // fractions of the texture.
    size.set_vec2(*d, tw, th);
    rect.set_vec4(*d, R.x, R.y, R.width, R.height);
    shader = d;
  } else if (p.dye && p.tint) {
    if (p.blend_mode == 1) {
      states.blendMode = kAdditive;
      filter_choice = additive_filter;
    }
    color = white_with_alpha(p.alpha);
    if (sf::Shader* d = renderer_->program(Program::colorize)) {
      static GlUniform dye("dyeColor");
      dye.set_vec3(*d, tint.x, tint.y, tint.z);
      shader = d;
    }
  } else if (p.blend_mode == 1) {
    states.blendMode = kAdditive;
    filter_choice = additive_filter;
  } else if (p.blend_mode == 2) {
    states.blendMode = kAdditive;
    filter_choice = additive_filter;
    // Mode 2 hands its tint to the program as an offset, which is why the vertex tint was skipped
    // above.
    color = white_with_alpha(p.alpha);
    if (sf::Shader* o = renderer_->program(Program::additive_offset)) {
      static GlUniform offset("colorOffset");
      offset.set_vec3(*o, tint.x, tint.y, tint.z);
      shader = o;
    }
  } else if (p.blend_mode == 3) {
    states.blendMode = kAdditive;
    // The vertex colour stays fully opaque because p.alpha reaches this program as its intensity.
    color = sf::Color::White;
    if (sf::Shader* g = renderer_->program(Program::outline_glow)) {
      static GlUniform glow("glowColor"), intensity("intensity"), texel("texelSize"),
          rect("frameRect");
      glow.set_vec3(*g, tint.x, tint.y, tint.z);
      intensity.set_float(*g, p.alpha);
      if (tw > 0.0f && th > 0.0f) {
        texel.set_vec2(*g, 1.0f / tw, 1.0f / th);
        rect.set_vec4(*g, R.x / tw, R.y / th, (R.x + R.width) / tw, (R.y + R.height) / th);
      }
      shader = g;
    }
  } else if (p.blend_mode == 4) {
    color = step9;
    // Fixed at about half, whatever p.alpha asked for.
    color.a = 127;
  } else if (p.blend_mode == 5) {
    states.blendMode = kMultiply;
  } else if (p.blend_mode == 6) {
    states.blendMode = kSubtract;
    filter_choice = additive_filter;
  }

  // A draw can have one program only, so a flat colour gives way to any chosen above, and a
  // dissolve in turn gives way to a flat colour. A negative dissolve means none.
  if (p.flat_color && shader == nullptr) {
    if (sf::Shader* f = flat_color_shader()) {
      static GlUniform flat("flatColor");
      const std::int32_t packed = pack_rgb(p);
      if (packed != uc.flat_color) {
        uc.flat_color = packed;
        flat.set_vec3(*f, tint.x, tint.y, tint.z);
      }
      shader = f;
    }
  }
  if (p.dissolve >= 0.0f && shader == nullptr) {
    if (sf::Shader* d = dissolve_shader()) {
      static GlUniform dissolve("dissolve"), size("texSize"), rect("frameRect"), premul("premul");
      dissolve.set_float(*d, p.dissolve);
      size.set_vec2(*d, tw, th);
      rect.set_vec4(*d, R.x, R.y, R.width, R.height);
      premul.set_float(*d, 0.0f);
      shader = d;
    }
  }
  quad.setColor(color);
  states.shader = shader;

  float depth = -1.0f;
  bool non_affine = false;
  // The states go in by reference, ahead of everything that reads them for drawing; depth and
  // non_affine then steer the filter, the depth state and the depth list below.
  const bool placed =
      in3d && render::try_draw_hd(*renderer_, target, static_cast<float>(x), static_cast<float>(y),
                                  states, depth, false, non_affine);
  // An HD sheet of scale 2 shown at render scale 1 squeezes several texels into a pixel, so it is
  // filtered.
  const bool downscaled = s > 1 && renderer_->render_scale() < s;
  const bool linear = non_affine || downscaled || filter_choice;
  const bool alpha_blend = states.blendMode == sf::BlendAlpha;
  // Filtering mixes edge texels with the clear ones beside them, so those need fitting colours
  // first. The flag keeps this to once, and it has to happen before the quad is submitted.
  if ((non_affine || downscaled || (filter_choice && alpha_blend)) && !bleed_applied_) {
    apply_alpha_bleed();
  }
  set_texture_filter(linear);
  if (placed) {
    const sf::BlendMode& b = states.blendMode;
    // Matches the additive, subtractive and multiplying blends. For placed quads their alpha part
    // becomes 0 * src + 1 * dst, so the target's alpha survives; ordinary alpha blending stays as
    // it is.
    if (b.colorDstFactor == sf::BlendMode::One ||
        (b.colorSrcFactor == sf::BlendMode::DstColor && b.colorDstFactor == sf::BlendMode::Zero)) {
      states.blendMode.alphaSrcFactor = sf::BlendMode::Zero;
      states.blendMode.alphaDstFactor = sf::BlendMode::One;
      states.blendMode.alphaEquation = sf::BlendMode::Add;
    }
    // Stays on until after the design overlay, so frame and overlay are drawn under the same depth
    // state.
    render::enable_depth(*renderer_, depth);
  }
  // Most frames are mostly clear margin: the rasteriser need not visit it.
  const sf::IntRect whole_rect = quad.getTextureRect();
  const sf::Vector2f whole_at = quad.getPosition();
  // Trimming requires that a dropped texel could not have shown: a plain quad, a blend that
  // ignores clear texels, and no program that might paint there. A design pass needs the whole
  // quad.
  const bool trimmable = !placed && !transformed && p.design_pixels == nullptr &&
                         blend_skips_clear_texels(states.blendMode) &&
                         // These two programs discard clear texels; others may read neighbours.
                         (shader == nullptr || shader == renderer_->program(Program::colorize) ||
                          shader == renderer_->program(Program::additive_offset)) &&
                         !(smooth_mode_ && q < 1.0f);
  // Any scale other than 1 is treated as filtered and keeps the border, which costs a texel of
  // margin at most.
  const bool trimmed = trimmable && trim_quad(quad, rect_index, q, linear || smooth_mode_ || q != 1.0f);
  // Placed quads carry depth state and a design pass draws over the frame
  // with its own program: both go straight to the target.
  const bool batchable = !placed && p.design_pixels == nullptr;
  // The width is 0 when trimming found nothing visible. The restore and the hook below still run,
  // so such a frame is reported like any other.
  if (quad.getTextureRect().width > 0) {
    submit(target, quad, states, batchable);
    // Sampled one texel a pixel, its solid texels paint opaque pixels.
    if (batchable && renderer_->batches_into(&target) && states.blendMode == sf::BlendAlpha &&
        (shader == nullptr || shader == renderer_->program(Program::colorize)) && quad.getColor().a == 255 &&
        !linear && !smooth_mode_ && q == 1.0f && !transformed && on_pixel_grid(quad.getPosition().x) &&
        on_pixel_grid(quad.getPosition().y)) {
      cover_hidden(quad, rect_index);
    }
  }
  if (trimmed) {
    // What the frame covers, for those who erase or pick under it.
    quad.setTextureRect(whole_rect);
    quad.setPosition(whole_at);
  }
  // The test reads the caller's alpha, not the resolved one, so an interface fade does not take a
  // solid sprite off the list.
  if (placed && depth >= 0.0f && render::collects_depth_sprites(*renderer_) &&
      !sprite_draw_override.active && !p.shadow && !p.flat_color && !p.no_depth_list &&
      p.dissolve < 0.0f && ((p.blend_mode == 0 && caller.alpha >= 0.95f) || p.depth_opaque)) {
    render::DepthSpriteEntry entry{quad, states.transform, depth};
    // The entry is a copy, so making it white drops this draw's tint and fade without touching the
    // quad used below.
    entry.quad.setColor(sf::Color::White);
    render::depth_sprite_list(*renderer_).push_back(entry);
  }
  if (p.design_pixels != nullptr) draw_design_overlay(target, quad, states, R, p);
  if (placed) render::disable_depth(depth);
  // Called last, with depth off again and the quad back at its full size.
  render::after_sprite_draw(*renderer_, target, quad, states);
}

void SFMLSprite::draw_shadow(sf::RenderTarget& target, int x, int y, const FrameRect& R,
                             const SpriteDrawParams& p) {
  const int s = hd_scale_ < 1 ? 1 : hd_scale_;
  const float m = 1.0f / static_cast<float>(s);
  const float wl = R.width * m;
  const float hl = R.height * m;
  const int left = x + round_half_away(R.pivot_x * m);
  const int top = y + round_half_away(R.pivot_y * m);
  sf::Sprite quad(*texture_, sf::IntRect(R.x, R.y, R.width, R.height));
  // The origin sits at the bottom left, so the transforms below squash and lean the shadow about
  // the frame's foot, which stays put.
  quad.setOrigin(0.0f, static_cast<float>(R.height));
  // Quality mode 2 halves the shadow's strength; the interface fade is applied by hand because the
  // caller's alpha is not used here.
  float a = quality_mode_ == 2 ? 70.0f : 140.0f;
  if (render::ui_opacity < 1.0f) a *= render::ui_opacity;
  quad.setColor(sf::Color(0, 0, 0, static_cast<sf::Uint8>(a)));
  float bx, by;
  if (s > 1) {
    bx = static_cast<float>(x) + R.pivot_x * m;
    by = static_cast<float>(y) + R.pivot_y * m + hl * p.scale;
  } else {
    bx = static_cast<float>(left);
    by = static_cast<float>(top) + R.height * p.scale;
  }
  // In the 3D view the shadow lies on the view's ground under its owner;
  // drawn flat there it would land where the flat map has the owner.
  const bool in3d = renderer_->is_back_buffer(&target) && render::hd_sprites_enabled();
  sf::RenderStates states(sf::BlendAlpha);
  float base_x = 0.0f;
  float base_y = 0.0f;
  if (in3d) {
    const render::ViewShadow lying =
        render::view_shadow(static_cast<float>(x), static_cast<float>(y), bx, by);
    states.transform = lying.transform;
    base_x = lying.base_x;
    base_y = lying.base_y;
  } else {
    states.transform.translate(bx, by);
    // SFML takes the matrix row by row, so x' = x + y and y' = y / 3. With y negative above the
    // foot, a point 60 above it lands 60 to the left and 20 up.
    states.transform.combine(sf::Transform(1.0f, 1.0f, 0.0f, 0.0f, 1.0f / 3.0f, 0.0f, 0.0f, 0.0f, 1.0f));
  }
  if (p.scale != 1.0f) states.transform.scale(p.scale, p.scale);
  // Added last and so applied first: HD texels shrink to logical size before the scale and the
  // slant act on them.
  if (s > 1) states.transform.scale(m, m);
  set_texture_filter(false);
  float depth = -1.0f;
  bool non_affine = false;
  // Projected flat onto the ground at its foot, the owner's anchor aside.
  const bool placed =
      in3d && render::try_draw_hd(*renderer_, target, base_x, base_y, states, depth, true, non_affine);
  if (placed) render::enable_depth(*renderer_, depth);
  submit(target, quad, states, !placed);
  if (placed) render::disable_depth(depth);
  render::after_sprite_draw(*renderer_, target, quad, states);
  // The height is a third of the frame's, as in the squash: with hl 60 and by 200, the bounds run
  // from 180 to 200.
  last_ = BoundsRect{left, static_cast<int>(by - hl / 3.0f), left + round_half_away(wl),
                     static_cast<int>(by)};
}

void SFMLSprite::draw_design_overlay(sf::RenderTarget& target, const sf::Sprite& quad,
                                     const sf::RenderStates& states, const FrameRect& R,
                                     const SpriteDrawParams& p) {
  sf::Shader* shader = renderer_->program(Program::cape_multiply);
  // Zero sizes would divide by zero below or ask for an empty texture, so the overlay is skipped
  // and the frame stays as drawn.
  if (shader == nullptr || p.design_width == 0 || p.design_height == 0 || R.width == 0 ||
      R.height == 0) {
    return;
  }
  DesignCache& cache = design_cache();
  // Looked up by id alone, and the pixels are read only on a miss. A changed design therefore
  // needs a new id, or the old texture goes on being used.
  auto it = cache.find(p.design_id);
  if (it == cache.end()) {
    // At 64 textures the whole cache is emptied and refills as designs are drawn. Overlays are not
    // batched, so no pending quad refers to a texture freed here.
    if (cache.size() >= 64) cache.clear();
    const std::size_t count = static_cast<std::size_t>(p.design_width) * p.design_height;
    std::vector<std::uint8_t> pixels(p.design_pixels, p.design_pixels + count * 4);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t* px = pixels.data() + i * 4;
      // Colour is multiplied by alpha before upload: 200 at alpha 128 becomes 100. Smoothing then
      // cannot pull in the colour of clear texels.
      for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(px[c] * px[3] / 255);
    }
    auto texture = std::make_unique<sf::Texture>();
    // Nothing is stored on failure, so the next draw tries again.
    if (!texture->create(p.design_width, p.design_height)) return;
    texture->update(pixels.data());
    texture->setSmooth(true);
    it = cache.emplace(p.design_id, std::move(texture)).first;
  }
  const sf::Vector2u tex = texture_->getSize();
  if (tex.x == 0 || tex.y == 0) return;
  const float tw = static_cast<float>(tex.x);
  const float th = static_cast<float>(tex.y);
  float c0 = 0.0f, c1 = 1.0f;
  const float a = p.design_aspect;
  // A design at least as wide in proportion as the frame keeps its aspect and overhangs both sides
  // equally. For a 32 by 64 frame and aspect 1, r is 2 and the design spans -0.5 to 1.5. Otherwise
  // it is stretched from 0 to 1.
  if (a > 0.0f && a >= static_cast<float>(R.width) / static_cast<float>(R.height)) {
    const float r = R.height * a / R.width;
    c0 = (1.0f - r) / 2.0f;
    c1 = c0 + r;
  }
  shader->setUniform("designTex", *it->second);
  static GlUniform frame("frameRect"), design("designRect"), opacity("designOpacity");
  frame.set_vec4(*shader, R.x / tw, R.y / th, (R.x + R.width) / tw, (R.y + R.height) / th);
  design.set_vec4(*shader, c0, 0.0f, c1, 1.0f);
  opacity.set_float(*shader, p.design_opacity);
  // Copies the frame's states for the transform, so the overlay lies exactly on the quad; only
  // blend and program differ.
  sf::RenderStates overlay = states;
  overlay.blendMode = sf::BlendAlpha;
  overlay.shader = shader;
  submit(target, quad, overlay, false);
}

void SFMLSprite::draw_clipped_axis(int x, int y, int frame, int length, bool vertical) {
  if (vertical) {
    // 1048576 stands for "no limit" on the other axis; draw_clipped then keeps the frame's full
    // extent there.
    draw_clipped(x, y, frame, 1048576, length);
  } else {
    draw_clipped(x, y, frame, length, 1048576);
  }
}

void SFMLSprite::draw_clipped(int x, int y, int frame, int max_width, int max_height) {
  if (!begin_draw(frame, true, true)) return;
  sf::RenderTarget* target = current_target();
  if (target == nullptr) {
    drawing_ = false;
    return;
  }
  const int s = std::max(1, hd_scale_);
  const int ri = select_hd_rect(frame);
  // A copy of the rectangle; the clamp keeps the index valid whatever select_hd_rect returns.
  const FrameRect R = rects_[static_cast<std::size_t>(std::clamp(ri, 0, static_cast<int>(rects_.size()) - 1))];
  const int pos_x = x + round_half_away(static_cast<float>(R.pivot_x) / s);
  const int pos_y = y + round_half_away(static_cast<float>(R.pivot_y) / s);
  // Takes a limit in logical pixels and returns image pixels: at scale 2, a limit of 10 on a 64
  // pixel frame gives 20. A negative limit gives 0.
  auto clip = [s](int max, int full) {
    // Widen before multiplying: callers pass 1048576 for "no limit".
    if (static_cast<long long>(s) * max < full) return s * std::clamp(max, 0, full / s);
    return full;
  };
  const int cw = clip(max_width, R.width);
  const int ch = clip(max_height, R.height);
  sf::Sprite quad(*texture_, sf::IntRect(R.x, R.y, cw, ch));
  quad.setPosition(static_cast<float>(pos_x), static_cast<float>(pos_y));
  if (hd_scale_ > 1) quad.setScale(1.0f / hd_scale_, 1.0f / hd_scale_);
  set_texture_filter(false);
  sf::RenderStates states(sf::BlendAlpha);
  float depth = -1.0f;
  bool non_affine = false;
  const bool in3d = renderer_->is_back_buffer(target) && render::hd_sprites_enabled();
  const bool placed = in3d && render::try_draw_hd(*renderer_, *target, static_cast<float>(x),
                                                  static_cast<float>(y), states, depth, false,
                                                  non_affine);
  if (placed) render::enable_depth(*renderer_, depth);
  // A frame cut to nothing is not submitted, yet the hook still runs and the bounds come out empty
  // on that axis.
  if (cw > 0 && ch > 0) submit(*target, quad, states, !placed);
  if (placed) render::disable_depth(depth);
  render::after_sprite_draw(*renderer_, *target, quad, states);
  last_ = BoundsRect{pos_x, pos_y, pos_x + cw / s, pos_y + ch / s};
  drawing_ = false;
}

// Copies a window of up to 128 by 128 pixels from inside a rectangle, unscaled; the index counts
// rectangles, not frames.
void SFMLSprite::draw_window(int x, int y, int source_dx, int source_dy, int rect_index,
                             const float* alpha) {
  // Returns before begin_draw, so a null alpha does not even load the sheet.
  if (alpha == nullptr) return;
  if (!begin_draw(rect_index, true, false)) return;
  sf::RenderTarget* target = current_target();
  if (target == nullptr) {
    drawing_ = false;
    return;
  }
  const FrameRect& R = rects_[static_cast<std::size_t>(rect_index)];
  int dx = x + R.pivot_x;
  int dy = y + R.pivot_y;
  int sx = R.x + source_dx;
  int sy = R.y + source_dy;
  const sf::Vector2u size = target->getSize();
  int w, h;
  if (dx < 0) {
    // A window starting at -20 skips 20 source pixels and keeps 108, so the visible part stays in
    // place.
    sx -= dx;
    w = 128 + dx;
    dx = 0;
  } else {
    // On a target 800 wide, a window at 750 keeps 50 pixels. Beyond the edge the width turns zero
    // or negative, which the test below catches.
    w = std::min(128, static_cast<int>(size.x) - dx);
  }
  if (dy < 0) {
    sy -= dy;
    h = 128 + dy;
    dy = 0;
  } else {
    h = std::min(128, static_cast<int>(size.y) - dy);
  }
  if (w > 0 && h > 0) {
    sf::Sprite quad(*texture_, sf::IntRect(sx, sy, w, h));
    quad.setPosition(static_cast<float>(dx), static_cast<float>(dy));
    // At full alpha the pixels are copied as they are, alpha included, and replace what was there;
    // only a faded window is blended.
    sf::RenderStates states(sf::BlendNone);
    if (*alpha < 1.0f) {
      states.blendMode = sf::BlendAlpha;
      quad.setColor(sf::Color(255, 255, 255, alpha_byte(*alpha)));
    }
    set_texture_filter(false);
    submit(*target, quad, states, true);
    render::after_sprite_draw(*renderer_, *target, quad, states);
    last_ = BoundsRect{dx, dy, dx + w, dy + h};
  }
  drawing_ = false;
}

// Does not load the sheet, unlike the draw methods. It adds corners only, so whoever draws the
// array must supply this sheet's texture; texture coordinates are in pixels.
void SFMLSprite::append_frame_quad(sf::VertexArray& vertices, float x, float y, int frame) {
  if (!loaded_ || !texture_ || frame < 0 || frame >= frame_count()) return;
  touch();
  const FrameRect R = rects_[static_cast<std::size_t>(select_hd_rect(frame))];
  const float m = 1.0f / static_cast<float>(std::max(1, hd_scale_));
  float px = x + R.pivot_x * m;
  float py = y + R.pivot_y * m;
  sf::RenderTarget* target = current_target();
  if (target == nullptr) return;
  float a = R.x, b = R.y, tw = R.width, th = R.height;
  // In the 3D view the corners are not final target positions, so nothing is cut against the
  // target's edges here.
  const bool gpu_clips = renderer_->is_back_buffer(target) && render::hd_sprites_enabled();
  if (!gpu_clips) {
    const sf::Vector2u size = target->getSize();
    if (px < 0.0f) {
      // px is negative, so adding shrinks the width and subtracting moves the source start right.
      // At HD scale 2, px of -10 cuts 20 texels.
      tw += px / m;
      a -= px / m;
      px = 0.0f;
    }
    if (py < 0.0f) {
      th += py / m;
      b -= py / m;
      py = 0.0f;
    }
    if (px + tw * m > static_cast<float>(size.x)) tw = (static_cast<float>(size.x) - px) / m;
    if (py + th * m > static_cast<float>(size.y)) th = (static_cast<float>(size.y) - py) / m;
  }
  if (tw <= 0.0f || th <= 0.0f) return;
  const float x1 = px + tw * m;
  const float y1 = py + th * m;
  const sf::Color white = sf::Color::White;
  // Two separate triangles, top left, top right, bottom left and then top right, bottom right,
  // bottom left; the shared corners are repeated, as the array must be a plain triangle list.
  vertices.append(sf::Vertex({px, py}, white, {a, b}));
  vertices.append(sf::Vertex({x1, py}, white, {a + tw, b}));
  vertices.append(sf::Vertex({px, y1}, white, {a, b + th}));
  vertices.append(sf::Vertex({x1, py}, white, {a + tw, b}));
  vertices.append(sf::Vertex({x1, y1}, white, {a + tw, b + th}));
  vertices.append(sf::Vertex({px, y1}, white, {a, b + th}));
}

}  // namespace qm::shared::sprite
