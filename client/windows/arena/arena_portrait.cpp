/*
 * Paints a fighter's picture into an off-screen canvas, then draws that canvas as a circle on the
 * current target and lays tinted ring frames around it. A portrait call works out the hit and glow
 * strengths from the shared effect state, gets a canvas of the right pixel size for the slot,
 * repaints it and finishes with the rings. Canvases and the ring sheet's measurements live in two
 * function-local statics that the static reset clears. One failed canvas switches the pictures off
 * for all slots, while the rings go on being drawn.
 */
#include "client/windows/arena/arena_portrait.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/hud/view_aspect.h"
#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_window_texts.h"

namespace {

constexpr int kSlots = static_cast<int>(kArenaMemberSlots);
constexpr int kCircleSteps = 56;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// The ring sheet's frame is the portrait's radius / 0.4 high.
constexpr float kRingHeightPerRadius = 1.0f / 0.4f;
// The flash lengths divide the time left, so they set how fast the veils fade. They should agree
// with how far ahead the end times in the effect state are set, or a flash will not start at full
// strength.
constexpr float kHitFlashMs = 360.0f;
constexpr float kGlowFlashMs = 850.0f;

constexpr std::uint32_t kBackdropCentre = 0xFF3A2C1E;
constexpr std::uint32_t kBackdropRim = 0xFF0A090C;
constexpr float kBackdropCentreY = 0.75f;
constexpr float kBackdropRadius = 1.4f;
constexpr std::uint32_t kDeadVeil = 0x99000000;
// The hit and glow colours have zero alpha on purpose: with_alpha supplies it from the flash
// strength. The dead veil is constant and carries its own alpha.
constexpr std::uint32_t kHitVeil = 0x00DC281E;
constexpr float kHitVeilShare = 0.45f;
constexpr std::uint32_t kGlowVeil = 0x00FFD85A;
constexpr float kGlowVeilShare = 0.35f;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGlowRing = 0x00FFD85A;
constexpr int kSecondFigureSetFrom = 4;
// A fallback figure stands facing the viewer.
constexpr std::uint8_t kFacingSouth = 5;

// asked is set even when the sheet cannot be measured; frames then stays 0 and rejects every frame
// number.
struct RingSheet {
  bool asked = false;
  int frame_side = 0;
  int frames = 0;
};

// The width and height are the pixel size the texture was made for; canvas_for compares them to
// decide whether it can be reused.
struct PortraitCanvas {
  std::unique_ptr<sf::RenderTexture> texture;
  unsigned width = 0;
  unsigned height = 0;
};

// off is shared by all slots and stays set until the static reset replaces the whole cache.
struct PortraitCache {
  std::array<PortraitCanvas, kArenaMemberSlots> canvases;
  bool off = false;
};

// A static inside a function is built on first use, so its construction does not depend on the
// initialisation order of other files. The portrait cache relies on the same rule.
RingSheet& ring_sheet() {
  static RingSheet sheet;
  return sheet;
}

PortraitCache& portraits() {
  static PortraitCache cache;
  return cache;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  ring_sheet() = RingSheet{};
  portraits() = PortraitCache{};
});

// Replaces any alpha already in the colour. A share of 0.45 gives 114.75, rounded to 115; shares
// outside 0 to 1 are clamped so the value cannot spill out of its byte.
std::uint32_t with_alpha(std::uint32_t rgb, float share) {
  const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(share, 0.0f, 1.0f) * 255.0f));
  return (rgb & 0x00FFFFFFu) | (a << 24);
}

// Falls from 1 to 0 as the end time nears: with 180 ms left of 360 the result is 0.5. The
// comparison comes before the unsigned subtraction, which would otherwise wrap once the flash is
// over.
float flash_left(std::uint32_t until, std::uint32_t now, float length) {
  return now < until ? static_cast<float>(until - now) / length : 0.0f;
}

// Pixels per logical unit of the target: the renderer may draw its back
// buffer at a multiple of the logical screen.
float pixel_ratio(const sf::RenderTarget& target) {
  // A target 1080 pixels high showing 540 logical units gives 2. A view without height falls back
  // to 1 instead of dividing by zero.
  const float view_h = target.getView().getSize().y;
  return view_h > 0.0f ? static_cast<float>(target.getSize().y) / view_h : 1.0f;
}

// Returns the slot's canvas, remade only when the wanted pixel size changes, for instance after a
// resize. The cache keeps ownership, and the pointer is good only until the slot is remade or
// released.
sf::RenderTexture* canvas_for(int slot, unsigned width, unsigned height) {
  PortraitCanvas& canvas = portraits().canvases[static_cast<std::size_t>(slot)];
  if (canvas.texture && canvas.width == width && canvas.height == height) return canvas.texture.get();
  // The old texture goes first, so two sizes are never held at once and a failed creation leaves
  // the slot empty.
  canvas = PortraitCanvas{};
  auto texture = std::make_unique<sf::RenderTexture>();
  if (!texture->create(width, height)) {
    // Turning all portraits off here also keeps the warning to one, since draw_fighter_portrait
    // stops asking for canvases.
    portraits().off = true;
    qm::logger::write(0, qm::logger::warn, arena_text::kNoPortraitCanvas);
    return nullptr;
  }
  texture->setSmooth(true);
  canvas = {std::move(texture), width, height};
  return canvas.texture.get();
}

// The figure record's base-layer bytes, for the preview figure the game
// composes when the paper doll's sheets are missing.
PreviewObject fallback_figure(const ArenaMemberRecord& member) {
  PreviewObject record;
  record.type = member.character_type;
  // The body block follows the look: look 0 names sheets no loader fills,
  // the type's own look its body model.
  record.look = member.character_type;
  record.underwear_style = member.appearance[0];
  record.hair_style = member.appearance[2];
  record.direction = kFacingSouth;
  return record;
}

// Types 1 to 3 use set 1 and higher ones set 2, with the variant running 1 to 3 in each: type 5
// gives set 2, variant 2. When the game reports that it could not draw the figure, the composed
// preview figure takes its place.
void draw_figure(CGame& game, const ArenaMemberRecord& member, float box_w, float box_h) {
  const int type = member.character_type;
  const int set = type < kSecondFigureSetFrom ? 1 : 2;
  const int variant = (type - 1) % 3 + 1;
  const int centre_x = static_cast<int>(std::lround(box_w / 2.0f));
  if (game.draw_character_figure(set, variant, member.appearance, centre_x, 0,
                                 static_cast<int>(std::lround(box_h)), 1.0f)) {
    return;
  }
  // The preview record belongs to other screens; it is only lent here.
  const PreviewObject saved = game.preview_object;
  game.preview_object = fallback_figure(member);
  game.build_appearance(centre_x, static_cast<int>(std::lround(box_h * 1.6f)), 1.0f);
  game.preview_object = saved;
}

// The push and pop must stay paired, since everything drawn between them lands in the canvas.
// Veils come after the figure so that they tint it, in the order dead, hit, glow.
void paint_canvas(CGame& game, qm::shared::render::SFMLRenderer& renderer, sf::RenderTexture& canvas,
                  const ArenaMemberRecord& member, float r, float s, float hit, float glow) {
  const float box_w = 2.0f * r * s;
  const float box_h = 2.0f * r;
  // The view is in logical units while the texture holds real pixels, so the drawing below needs
  // no pixel ratio of its own.
  canvas.setView(sf::View(sf::FloatRect(0.0f, 0.0f, box_w, box_h)));
  canvas.clear(sf::Color::Transparent);
  renderer.push_render_target(&canvas);
  sf::RenderTarget* target = renderer.current_target();
  fill_ellipse(target, r * s, kBackdropCentreY * r, kBackdropRadius * r * s, kBackdropRadius * r, kBackdropCentre,
               kBackdropRim);
  if (member.character_type > 0) draw_figure(game, member, box_w, box_h);
  // Fetched again because the game's own drawing code ran in between.
  target = renderer.current_target();
  if (member.alive == 0) fill_gradient_rect(target, 0.0f, 0.0f, box_w, box_h, kDeadVeil, kDeadVeil);
  if (hit > 0.0f) {
    const std::uint32_t veil = with_alpha(kHitVeil, kHitVeilShare * hit);
    fill_gradient_rect(target, 0.0f, 0.0f, box_w, box_h, veil, veil);
  }
  if (glow > 0.0f) {
    const std::uint32_t veil = with_alpha(kGlowVeil, kGlowVeilShare * glow);
    fill_gradient_rect(target, 0.0f, 0.0f, box_w, box_h, veil, veil);
  }
  renderer.pop_render_target();
  // SFML makes what was drawn available through getTexture only after display, so this must come
  // before the circle is drawn.
  canvas.display();
}

// A triangle fan with the centre first and 57 rim points, the last repeating the first to close
// the circle. Only the x positions are multiplied by s; the texture coordinates are not, because
// the canvas is already that much wider.
void draw_canvas_circle(sf::RenderTarget& target, const sf::RenderTexture& canvas, float cx, float cy, float r,
                        float s) {
  const auto tw = static_cast<float>(canvas.getSize().x);
  const auto th = static_cast<float>(canvas.getSize().y);
  std::array<sf::Vertex, kCircleSteps + 2> fan;
  fan[0] = sf::Vertex({cx, cy}, sf::Color::White, {tw / 2.0f, th / 2.0f});
  for (int i = 0; i <= kCircleSteps; ++i) {
    const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(kCircleSteps);
    const float c = std::cos(angle);
    const float sn = std::sin(angle);
    // At step 14 of 56 the angle is a quarter turn, so the point lies straight below the centre
    // and reads the middle of the canvas's bottom edge.
    fan[static_cast<std::size_t>(i) + 1] =
        sf::Vertex({cx + c * r * s, cy + sn * r}, sf::Color::White, {(0.5f + 0.5f * c) * tw, (0.5f + 0.5f * sn) * th});
  }
  sf::RenderStates states;
  states.texture = &canvas.getTexture();
  target.draw(fan.data(), fan.size(), sf::TriangleFan, states);
}

}  // namespace

void draw_portrait_ring(qm::shared::render::IRenderer* renderer, int frame, float cx, float cy,
                        float radius, std::uint32_t colour) {
  if (renderer == nullptr) return;
  RingSheet& sheet = ring_sheet();
  if (!sheet.asked) {
    // Asked once per run: a missing sheet would otherwise be looked up on
    // every frame.
    sheet.asked = true;
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (renderer->get_image_size(kArenaRingSheetPath, &w, &h) && h >= 1) {
      sheet.frame_side = h;
      // Frames are square and lie side by side: a 512 x 128 sheet has four. The integer division
      // drops an incomplete last frame.
      sheet.frames = w / h;
    }
  }
  if (sheet.frame_side < 1 || frame < 0 || frame >= sheet.frames) return;
  // A radius of 20 gives a frame 50 high, so the ring art reaches beyond the 40-pixel circle of
  // the picture.
  const float height = radius * kRingHeightPerRadius;
  const float width = height * view_aspect_scale(renderer);
  const qm::shared::render::RgbaColor tint{static_cast<std::uint8_t>(colour >> 16),
                                           static_cast<std::uint8_t>(colour >> 8),
                                           static_cast<std::uint8_t>(colour),
                                           static_cast<std::uint8_t>(colour >> 24)};
  renderer->draw_image(kArenaRingSheetPath, cx - width / 2.0f, cy - height / 2.0f, width, height,
                       frame * sheet.frame_side, 0, sheet.frame_side, sheet.frame_side, &tint, false, false,
                       nullptr, 0.0f, 0.0f);
}

void draw_fighter_portrait(CGame& game, const ArenaMemberRecord& member, int slot, float cx,
                           float cy, float diameter, std::uint32_t ring_colour,
                           std::uint32_t now_ms, [[maybe_unused]] std::uint32_t second_ms) {
  qm::shared::render::SFMLRenderer* renderer = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  sf::RenderTarget* target = renderer != nullptr ? renderer->current_target() : nullptr;
  if (target == nullptr) return;
  const float r = diameter / 2.0f;
  const float s = view_aspect_scale(game.renderer);
  // An unknown slot has no flash times and no canvas. It skips both, so the arrays are never
  // indexed with it, and still gets its rings.
  const bool known_slot = slot >= 0 && slot < kSlots;
  float hit = 0.0f;
  float glow = 0.0f;
  if (known_slot) {
    const ArenaFxState& fx = arena_fx_state();
    const auto at = static_cast<std::size_t>(slot);
    hit = flash_left(fx.hit_shake_until[at], now_ms, kHitFlashMs);
    glow = flash_left(fx.strong_hit_glow_until[at], now_ms, kGlowFlashMs);
  }

  if (!portraits().off && known_slot && r > 0.0f) {
    const float k = pixel_ratio(*target);
    // Rounded up so the canvas is not coarser than the screen, and at least 1, because a refused
    // zero-sized texture would turn off all portraits. With r 20, s 1 and a ratio of 1.5 the side
    // is 60 pixels.
    const auto width = static_cast<unsigned>(std::max(1.0f, std::ceil(2.0f * r * s * k)));
    const auto height = static_cast<unsigned>(std::max(1.0f, std::ceil(2.0f * r * k)));
    if (sf::RenderTexture* canvas = canvas_for(slot, width, height)) {
      paint_canvas(game, *renderer, *canvas, member, r, s, hit, glow);
      draw_portrait_ring(game.renderer, kRingBackdrop, cx, cy, r, kWhite);
      // paint_canvas switched render targets in the meantime, so the target is asked for again
      // before drawing on the screen.
      target = renderer->current_target();
      if (target != nullptr) draw_canvas_circle(*target, *canvas, cx, cy, r, s);
    }
  }

  // These frames follow the picture so that they cover the circle's cut edge.
  draw_portrait_ring(game.renderer, kRingBevel, cx, cy, r, kWhite);
  draw_portrait_ring(game.renderer, kRingRim, cx, cy, r, kWhite);
  // Keeps the ring's own alpha, so the glow blends the colour towards gold without changing the
  // opacity.
  const std::uint32_t glow_colour = (ring_colour & 0xFF000000u) | kGlowRing;
  draw_portrait_ring(game.renderer, kRingBand, cx, cy, r, lerp_rgba(ring_colour, glow_colour, glow));
}

bool arena_portraits_off() { return portraits().off; }

// Leaves the off flag alone: after a failed canvas this does not bring the pictures back.
void release_arena_portrait_canvases() {
  for (PortraitCanvas& canvas : portraits().canvases) canvas = PortraitCanvas{};
}
