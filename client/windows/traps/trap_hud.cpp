// The trap label that follows the mouse while a slot is aimed, and the wheel
// that opens while its key is held: four quarters, one per belt slot.
#include "client/windows/traps/trap_hud.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "client/core/game.h"
#include "client/render/input.h"
#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/windows/arena/arena_kit.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Segments per quarter arc: smooth at the wheel's size, cheap to send.
constexpr int kArcSteps = 24;

// Aim label beside the mouse.
constexpr float kLabelIconDx = 14.0f;
constexpr float kLabelIconDy = 10.0f;
constexpr float kLabelIconSize = 20.0f;
constexpr float kLabelIconAlpha = 0.95f;
constexpr int kLabelTextDx = 38;
constexpr int kLabelTextDy = 10;
constexpr int kLabelTextWidth = 200;
constexpr int kLabelTextHeight = 20;
constexpr int kLabelFont = -4;
constexpr int kLabelSize = 12;
constexpr std::uint32_t kLabelColour = 0xFFF0E4C8;

// Wheel colours (RGB) and the opening's alphas at full opening.
constexpr std::uint32_t kBackRgb = 0x000000;
constexpr float kBackAlpha = 90.0f;
constexpr std::uint32_t kSectorRgb = 0x0A0C0F;
constexpr std::uint32_t kSectorLineRgb = 0x5C4E34;
constexpr float kSectorAlpha = 230.0f;
constexpr float kSectorLine = 1.0f;
constexpr std::uint32_t kHoverRgb = 0x302818;
constexpr float kHoverAlpha = 242.0f;
constexpr std::uint32_t kGoldRgb = 0xD4A64A;
constexpr float kHoverLineAlpha = 255.0f;
constexpr float kHoverLine = 1.6f;
constexpr std::uint32_t kCentreRgb = 0x060709;
constexpr float kCentreAlpha = 242.0f;
constexpr float kCentreLineAlpha = 200.0f;

constexpr float kIconSize = 28.0f;
constexpr float kHoverIconSize = 32.0f;
// Factor on the icon's alpha while its slot cools down.
constexpr float kCoolingIconShare = 0.4f;
constexpr int kSlotFont = 0;
constexpr int kSlotSize = 10;
constexpr std::uint32_t kSlotColour = 0xFFF0E4C8;
constexpr int kNameFont = -3;
constexpr int kNameSize = 13;
constexpr int kNameWidth = 200;
constexpr int kNameHeight = 16;
constexpr int kCountFont = -3;
constexpr int kCountSize = 13;
constexpr std::uint32_t kCountColour = 0xFFD6CEC0;
constexpr int kKitsFont = 0;
constexpr int kKitsSize = 9;
constexpr std::uint32_t kKitsColour = 0xFF968E80;
constexpr const char* kKitsText = "KITS";

// Text alignment flags: centred across, centred down.
constexpr std::uint8_t kAlignCentre = 1;
constexpr std::uint8_t kAlignMiddle = 4;

// `alpha` is on the 0..255 scale and is clamped before the narrowing cast, which would otherwise
// wrap. The back disc at half opening gets 0.5 * 90 = 45.
sf::Color colour_of(std::uint32_t rgb, float alpha) {
  const auto a = static_cast<sf::Uint8>(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
  return {static_cast<sf::Uint8>(rgb >> 16), static_cast<sf::Uint8>(rgb >> 8),
          static_cast<sf::Uint8>(rgb), a};
}

// The packed form of colour_of for the helpers that take ARGB. Any top byte in `rgb` is masked
// off: 0x060709 with alpha 121 becomes 0x79060709.
std::uint32_t argb_of(std::uint32_t rgb, float alpha) {
  const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0f, 255.0f)));
  return (a << 24) | (rgb & 0xFFFFFF);
}

// Screen y grows downwards, so a growing angle turns clockwise: 0 points right and -pi/2 points
// up, which puts the first slot's icon at (cx, cy - 41.5).
sf::Vector2f polar(float cx, float cy, float radius, float angle) {
  return {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
}

// The band between two radii over an arc.
void fill_band(sf::RenderTarget& target, float cx, float cy, float inner, float outer, float from,
               float to, sf::Color colour) {
  // One inner and one outer vertex per step, plus a closing pair at `to`: 25 pairs, 50 vertices.
  // The strip needs the two radii to alternate, or its triangles would not tile the band.
  std::array<sf::Vertex, 2 * (kArcSteps + 1)> strip;
  for (int i = 0; i <= kArcSteps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / kArcSteps;
    strip[static_cast<std::size_t>(2 * i)] = sf::Vertex(polar(cx, cy, inner, a), colour);
    strip[static_cast<std::size_t>(2 * i + 1)] = sf::Vertex(polar(cx, cy, outer, a), colour);
  }
  target.draw(strip.data(), strip.size(), sf::TriangleStrip);
}

// A radial edge `width` wide from `inner` to `outer` at the angle.
void fill_spoke(sf::RenderTarget& target, float cx, float cy, float inner, float outer, float angle,
                float width, sf::Color colour) {
  // Half the width, at right angles to the spoke. At angle 0 with width 2 this is (0, 1), so the
  // quad reaches one pixel to each side of the line.
  const sf::Vector2f n(-std::sin(angle) * width / 2, std::cos(angle) * width / 2);
  const sf::Vector2f a = polar(cx, cy, inner, angle);
  const sf::Vector2f b = polar(cx, cy, outer, angle);
  const std::array<sf::Vertex, 4> quad = {sf::Vertex(a - n, colour), sf::Vertex(a + n, colour),
                                          sf::Vertex(b - n, colour), sf::Vertex(b + n, colour)};
  target.draw(quad.data(), quad.size(), sf::TriangleStrip);
}

// The fill goes first and the outline over it. Sector 0 has its middle at -pi/2 and runs from
// -3pi/4 + 0.05 to -pi/4 - 0.05, which leaves 0.1 radians between neighbours. Each arc line
// straddles its radius: a hover line of 1.6 around 62 covers 61.2 to 62.8.
void draw_sector(sf::RenderTarget& target, float cx, float cy, int sector, sf::Color fill,
                 sf::Color line, float width) {
  const float mid = trap_wheel_sector_angle(sector);
  const float from = mid - kPi / 4 + kWheelSectorGap;
  const float to = mid + kPi / 4 - kWheelSectorGap;
  fill_band(target, cx, cy, kWheelInnerRadius, kWheelOuterRadius, from, to, fill);
  const float h = width / 2;
  fill_band(target, cx, cy, kWheelOuterRadius - h, kWheelOuterRadius + h, from, to, line);
  fill_band(target, cx, cy, kWheelInnerRadius - h, kWheelInnerRadius + h, from, to, line);
  // Both spokes reach half a line past the two radii, so they meet the outer edges of the arcs and
  // leave no notch at the corners.
  fill_spoke(target, cx, cy, kWheelInnerRadius - h, kWheelOuterRadius + h, from, width, line);
  fill_spoke(target, cx, cy, kWheelInnerRadius - h, kWheelOuterRadius + h, to, width, line);
}

void disc(sf::RenderTarget* target, float cx, float cy, float radius, std::uint32_t argb) {
  fill_ellipse(target, cx, cy, radius, radius, argb, argb);
}

// `width` is centred on `radius`: 18 with width 1 covers 17.5 to 18.5.
void ring(sf::RenderTarget* target, float cx, float cy, float radius, float width,
          std::uint32_t argb) {
  const float h = width / 2;
  draw_ellipse_ring(target, cx, cy, radius - h, radius - h, radius + h, radius + h, argb, argb);
}

// The face is picked per string, since a trap name may need a script the numbered font lacks.
// Positions are rounded rather than truncated, so 100.6 lands on 101.
void text_in(int font, float x, float y, int w, int h, const std::string& text, std::uint32_t argb,
             int size, std::uint8_t flags) {
  const qm::shared::text::TextStyle style = argb_text_style(argb, 0, size);
  qm::shared::text::draw_text_in_rect(font_for_text(font, text.c_str()), static_cast<int>(std::lround(x)),
                                      static_cast<int>(std::lround(y)), w, h, text.c_str(), &style,
                                      flags);
}

// The icon spans mx + 14 to mx + 34, and the text starts 4 pixels after it. Both boxes start at my
// + 10 and are 20 high, so centring the text vertically lines it up with the icon. The icon is not
// greyed because try_aim arms a slot only when its spell is known.
void draw_aim_label(CGame& game, float mx, float my) {
  const TrapKind* kind = trap_slot_kind(armed_trap_slot());
  if (kind == nullptr) return;
  game.draw_trap_icon(kind->id, mx + kLabelIconDx, my + kLabelIconDy, kLabelIconSize,
                      kLabelIconAlpha, false);
  text_in(kLabelFont, mx + kLabelTextDx, my + kLabelTextDy, kLabelTextWidth, kLabelTextHeight,
          kind->name, kLabelColour, kLabelSize, kAlignMiddle);
}

// Painted back to front: back disc, sectors, icons with slot numbers, hovered name, centre. The
// opening `f` fades the shapes and icons, while the radii stay fixed and the texts show at full
// strength from the first frame.
void draw_wheel(CGame& game, sf::RenderTarget* target) {
  const TrapState& s = TrapState::instance();
  const float f = trap_wheel_opening(trap_now_ms(), s.wheel_open_time);
  const float cx = s.wheel_x;
  const float cy = s.wheel_y;
  // Read once, so the highlight, the larger icon and the name agree within a frame.
  const int hovered = trap_wheel_sector_at_mouse();

  disc(target, cx, cy, kWheelBackRadius, argb_of(kBackRgb, f * kBackAlpha));
  for (int i = 0; i < trap_slot_count; ++i) {
    // draw_sector takes a reference, so the null target has to be ruled out before it is
    // dereferenced.
    if (target == nullptr) break;
    if (i == hovered) {
      draw_sector(*target, cx, cy, i, colour_of(kHoverRgb, f * kHoverAlpha),
                  colour_of(kGoldRgb, f * kHoverLineAlpha), kHoverLine);
    } else {
      draw_sector(*target, cx, cy, i, colour_of(kSectorRgb, f * kSectorAlpha),
                  colour_of(kSectorLineRgb, f * kSectorAlpha), kSectorLine);
    }
  }
  for (int i = 0; i < trap_slot_count; ++i) {
    const sf::Vector2f at = polar(cx, cy, kWheelIconRadius, trap_wheel_sector_angle(i));
    const float size = i == hovered ? kHoverIconSize : kIconSize;
    if (const TrapKind* kind = trap_slot_kind(i)) {
      // A cooling slot at half opening draws at 0.4 * 0.5 = 0.2.
      const float alpha = trap_slot_cooldown_left(i) > 0 ? kCoolingIconShare * f : f;
      game.draw_trap_icon(kind->id, at.x - size / 2, at.y - size / 2, size, alpha,
                          !game.knows_trap_spell(*kind));
    }
    // Slots count from 0 but are labelled from 1. The box starts 2 pixels above the icon's lower
    // edge to keep the number close.
    text_in(kSlotFont, at.x - size / 2, at.y + size / 2 - 2, static_cast<int>(size), kSlotSize + 2,
            std::to_string(i + 1), kSlotColour, kSlotSize, kAlignCentre | kAlignMiddle);
  }
  // An empty slot has no kind and so no name. The name runs from 68 to 84 pixels below the centre,
  // inside the bottom margin of 92 that open_trap_wheel keeps free.
  if (const TrapKind* kind = trap_slot_kind(hovered)) {
    text_in(kNameFont, cx - kNameWidth / 2.0f, cy + kWheelBackRadius, kNameWidth, kNameHeight,
            kind->name, 0xFF000000 | trap_kind_colour(kind->id), kNameSize,
            kAlignCentre | kAlignMiddle);
  }
  disc(target, cx, cy, kWheelCentreRadius, argb_of(kCentreRgb, f * kCentreAlpha));
  ring(target, cx, cy, kWheelCentreRadius, 1.0f, argb_of(kGoldRgb, f * kCentreLineAlpha));
  // As wide as the centre disc (36). The count spans cy - 13 to cy + 3 and the caption cy + 2 to
  // cy + 13, so the pair sits evenly about the centre.
  const auto box = static_cast<int>(2 * kWheelCentreRadius);
  text_in(kCountFont, cx - kWheelCentreRadius, cy - 13, box, 16,
          std::to_string(game.count_trap_kits()), kCountColour, kCountSize,
          kAlignCentre | kAlignMiddle);
  text_in(kKitsFont, cx - kWheelCentreRadius, cy + 2, box, 11, kKitsText, kKitsColour, kKitsSize,
          kAlignCentre | kAlignMiddle);
}

}  // namespace

float trap_wheel_opening(std::int32_t now_ms, std::int32_t open_time_ms) {
  // Across the 32-bit clock's wrap as every trap time.
  const auto since = static_cast<float>(static_cast<std::int32_t>(
      static_cast<std::uint32_t>(now_ms) - static_cast<std::uint32_t>(open_time_ms)));
  // Opened at 1000, the wheel is at 0.5 at 1060 and stays at 1 from 1120 on. A negative difference
  // gives 0.
  return std::clamp(since / static_cast<float>(kWheelOpeningMs), 0.0f, 1.0f);
}

float trap_wheel_sector_angle(int sector) {
  // Sectors 0 to 3 give -pi/2, 0, pi/2 and pi: top, right, bottom, left.
  return static_cast<float>(sector) * (kPi / 2) - kPi / 2;
}

// Label and wheel exclude each other through the shared state: open_trap_wheel disarms the slot,
// and try_aim closes the wheel when it arms one. Only the label depends on input here, as it needs
// the mouse position.
void draw_trap_hud(CGame& game) {
  const qm::shared::render::IInput* input = qm::shared::render::get_input();
  if (input != nullptr) {
    draw_aim_label(game, static_cast<float>(input->get_mouse_x()),
                   static_cast<float>(input->get_mouse_y()));
  }
  if (!trap_wheel_open()) return;
  draw_wheel(game, get_current_target(game));
}
