#include "client/ui/frontend/status_card.h"

#include <cmath>

#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"

namespace qm::client::frontend {
namespace {

using qm::shared::render::RgbaColor;

constexpr int kDotSize = 4;
constexpr int kDotRadius = 2;
constexpr int kSpinnerRadius = 9;
constexpr double kPi = 3.14159265358979323846;

std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

CardOrigin status_card_origin(int height) {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {(layout.logical_width - kStatusCardWidth) / 2, (layout.logical_height - height) / 2};
}

CardOrigin draw_status_card(qm::shared::render::IRenderer* renderer, int height) {
  const CardOrigin card = status_card_origin(height);
  if (renderer == nullptr) return card;
  const auto& layout = qm::shared::render::get_screen_layout();
  const RgbaColor shade{0, 0, 0, 130};
  renderer->fill_rect(0, 0, layout.logical_width, layout.logical_height, &shade);
  const RgbaColor body{0, 0, 0, 200};
  renderer->fill_rect(card.x, card.y, kStatusCardWidth, height, &body);
  const RgbaColor header{15, 15, 15, 255};
  renderer->fill_rect(card.x + 1, card.y + 1, kStatusCardWidth - 2, 25, &header);
  const RgbaColor outline{80, 60, 30, 200};
  renderer->draw_rect(card.x, card.y, kStatusCardWidth, height, &outline, 1);
  const RgbaColor rule{65, 48, 22, 180};
  renderer->draw_line(card.x, card.y + 26, card.x + kStatusCardWidth - 1, card.y + 26, &rule,
                      false);
  const RgbaColor rule_shadow{25, 18, 8, 140};
  renderer->draw_line(card.x, card.y + 27, card.x + kStatusCardWidth - 1, card.y + 27,
                      &rule_shadow, false);
  return card;
}

void draw_card_text(const CardOrigin& card, int top, int height, const char* text,
                    const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  qm::shared::text::draw_text_in_rect(0, card.x, card.y + top, kStatusCardWidth, height, text,
                                      &style, 1);
}

std::array<SpinnerDot, 8> spinner_dots(const CardOrigin& card, std::int64_t clock_ms) {
  std::array<SpinnerDot, 8> dots{};
  const int lead = static_cast<int>(((clock_ms / 100) % 8 + 8) % 8);
  for (int i = 0; i < 8; ++i) {
    const double angle = (45.0 * i - 90.0) * kPi / 180.0;
    // Rounding guards cos/sin of the right angles against a value just
    // below a whole number.
    const double cx = std::round(kSpinnerRadius * std::cos(angle) * 1e9) / 1e9;
    const double cy = std::round(kSpinnerRadius * std::sin(angle) * 1e9) / 1e9;
    const double g = 1.0 - static_cast<double>(((lead - i) % 8 + 8) % 8) / 7.0;
    SpinnerDot& dot = dots[static_cast<std::size_t>(i)];
    dot.x = card.x + 138 + static_cast<int>(std::trunc(cx));
    dot.y = card.y + 70 + static_cast<int>(std::trunc(cy));
    dot.colour = RgbaColor{byte(120 + static_cast<int>(80 * g)), byte(100 + static_cast<int>(68 * g)),
                           byte(40 + static_cast<int>(15 * g)), byte(180 + static_cast<int>(75 * g))};
  }
  return dots;
}

void draw_spinner(qm::shared::render::IRenderer* renderer, const CardOrigin& card,
                  std::int64_t clock_ms) {
  if (renderer == nullptr) return;
  for (const SpinnerDot& dot : spinner_dots(card, clock_ms)) {
    renderer->fill_round_rect(dot.x, dot.y, kDotSize, kDotSize, kDotRadius, &dot.colour);
  }
}

}  // namespace qm::client::frontend
