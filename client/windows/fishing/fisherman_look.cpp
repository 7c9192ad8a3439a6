// Thin wrappers, so each page's drawing reads as the list of what it shows.
#include "client/windows/fishing/fisherman_look.h"

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_controls.h"

namespace fisherman_look {
namespace {

constexpr std::uint8_t kCentred = 1;

qm::shared::text::TextStyle style_of(const RgbaColor& colour) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  return style;
}

}  // namespace

// Gold serves both currency 0 and unknown values, so an unexpected number from a message still
// gets a colour.
const RgbaColor& currency_colour(int currency) {
  switch (currency) {
    case 1: return kCoinsAmount;
    case 2: return kContributionAmount;
    default: return kGoldAmount;
  }
}

// The higher limit must be tested first: 60 is green, 59 and 40 are gold, 39 is red.
const RgbaColor& chance_colour(int chance) {
  if (chance >= 60) return kGreen;
  if (chance >= 40) return kGoldAmount;
  return kRed;
}

// Returning the width lets a caller place the next piece of text straight after this one.
int text(int x, int y, const std::string& s, const RgbaColor& colour) {
  const qm::shared::text::TextStyle style = style_of(colour);
  qm::shared::text::draw_text(0, x, y, s.c_str(), &style);
  return width(s);
}

// Measures in the same font 0 that text draws with; centred and right_aligned rely on the two
// agreeing.
int width(const std::string& s) { return qm::shared::text::measure_advance(0, s.c_str(), 0, false); }

void centred(int x1, int x2, int y, const std::string& s, const RgbaColor& colour) {
  // Between 12 and 308, a text 100 wide starts at 110. One wider than the span sticks out on both
  // sides.
  text(x1 + (x2 - x1 - width(s)) / 2, y, s, colour);
}

void right_aligned(int right, int y, const std::string& s, const RgbaColor& colour) {
  text(right - width(s), y, s, colour);
}

void wrapped(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, bool centre) {
  const qm::shared::text::TextStyle style = style_of(colour);
  qm::shared::text::draw_text_wrapped(0, x, y, w, h, s.c_str(), &style, centre ? kCentred : 0);
}

void line(int x1, int y1, int x2, int y2, const RgbaColor& colour) {
  // Without a renderer nothing is drawn; fill and outline do the same.
  if (auto* r = qm::shared::render::get_renderer()) r->draw_line(x1, y1, x2, y2, &colour, false);
}

void fill(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = qm::shared::render::get_renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_rect(x, y, w, h, &colour, 1);
}

void button(int x, int y, int w, int h, const char* label, bool enabled, int mx, int my) {
  draw_skin_button(qm::shared::render::get_renderer(), qm::shared::render::IntRect{x, y, w, h}, label,
                   enabled && inside(x, y, w, h, mx, my), enabled, false);
}

// The right and bottom edges are excluded, so touching rectangles never both match. A button at
// 172 that is 64 wide covers 172 to 235.
bool inside(int x, int y, int w, int h, int mx, int my) { return mx >= x && mx < x + w && my >= y && my < y + h; }

}  // namespace fisherman_look
