// The badge and hint box, and the text pieces the pet window draws with.
#include "client/windows/social/pet_badges.h"

#include <algorithm>

#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/ui/title_text.h"
#include "client/windows/social/pet_draw_kit.h"

namespace {

using qm::shared::render::RgbaColor;

// Supplies the pet window's text helpers and two small boxes built on them, the badge and the
// hint. Text sizes start from the interface font size in the settings, read anew on each call, so
// a changed setting shows at the next draw. The helpers pack colour and size into a style and hand
// it to the shared text renderer. Both boxes skip their rectangles when the renderer is null but
// still issue their text.
constexpr int kBadgePad = 14;
constexpr int kBadgeHeight = 16;
constexpr RgbaColor kBadgeFill{0, 0, 0, 120};
constexpr std::uint8_t kBadgeBorderAlpha = 160;

constexpr int kHintWidth = 220;
constexpr int kHintHeight = 66;
// Six more than kHintHeight, which leaves a 6-pixel gap between the hint and the control below it.
constexpr int kHintRise = 72;
constexpr int kHintMargin = 2;
constexpr RgbaColor kHintFill = pet_colour(0x08080a, 245);
constexpr RgbaColor kHintBorder = pet_colour(0x6a5636);
constexpr RgbaColor kHintTitle = pet_colour(0xffde96);
constexpr RgbaColor kHintBody = pet_colour(0xdcdee2);

int interface_size() { return ConfigManager::get().display.uiFontSize; }

qm::shared::text::TextStyle style_of(RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = std::max(size, 0);
  return style;
}

}  // namespace

namespace pet_draw {

// With an interface size of 14 this gives 10; a setting of 10 would give 6 and is raised to 8.
int small_size() { return std::clamp(interface_size() - 4, 8, 26); }
int button_size() { return std::clamp(interface_size() - 2, 9, 28); }
// Has a floor but no ceiling, unlike the two sizes above: a setting of 40 gives 37 here and 28 for
// button_size.
int mode_size() { return std::max(interface_size() - 3, 9); }

void text(int x, int y, const std::string& s, RgbaColor colour, int size, int font) {
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text(font, x, y, s.c_str(), &style);
}

void text_centred(int left, int y, int width, const std::string& s, RgbaColor colour, int size) {
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text_in_rect(0, left, y, width, 16, s.c_str(), &style, 1);
}

void text_right(int left, int y, int width, const std::string& s, RgbaColor colour, int size) {
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text_in_rect(0, left, y, width, 16, s.c_str(), &style, 2);
}

int text_width(const std::string& s, int size, int font) {
  // The width is taken from the low 32 bits of the measurement; the mask drops the upper bits
  // before narrowing to int.
  return static_cast<int>(qm::shared::text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFU);
}

// Measures the converted title, the same string it draws, and lowers the size one step at a time
// until it fits max_width. It stops at 7 even if the label is still too wide.
void button_label(const qm::shared::render::IntRect& rect, const char* label, RgbaColor colour, int size,
                  int max_width) {
  const std::string shown = to_upper_title(label);
  while (size > 7 && text_width(shown, size, kButtonFont) > max_width) --size;
  const auto style = style_of(colour, size);
  qm::shared::text::draw_text_in_rect(kButtonFont, rect.x, rect.y, rect.width, rect.height, shown.c_str(), &style,
                                      1 | 4);
}

// Right and bottom edges are excluded, so a pixel shared by two touching rectangles counts for
// only one.
bool inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

}  // namespace pet_draw

// Returns the full width so a caller can place something beside the badge. When right_aligned, x
// is the right edge: text 40 wide makes a 54-pixel badge, and x = 300 puts its left at 246.
int draw_badge(qm::shared::render::IRenderer* renderer, int x, int y, const std::string& text, RgbaColor colour,
               bool right_aligned) {
  const char* shown = qm::shared::text::translate_text(text.c_str());
  const std::string translated = shown != nullptr ? shown : text;
  // Measured after translation, because the translated string is the one drawn and may differ in
  // length.
  const int w = pet_draw::text_width(translated, pet_draw::small_size()) + kBadgePad;
  const int left = right_aligned ? x - w : x;
  if (renderer != nullptr) {
    renderer->fill_rect(left, y, w, kBadgeHeight, &kBadgeFill);
    const RgbaColor border{colour.r, colour.g, colour.b, kBadgeBorderAlpha};
    renderer->draw_rect(left, y, w, kBadgeHeight, &border, 1);
  }
  pet_draw::text_centred(left, y, w, translated, colour, pet_draw::small_size());
  return w;
}

void draw_hint_box(qm::shared::render::IRenderer* renderer, const qm::shared::render::IntRect& anchor,
                   const std::string& title, const std::string& body, int screen_width) {
  // Centres the hint on its anchor, then keeps it on screen: at width 800 the left edge stays
  // within 2 to 578. The inner max keeps the upper bound from falling below the lower one on a
  // narrow screen, which std::clamp does not allow.
  const int bx = std::clamp(anchor.x + anchor.width / 2 - kHintWidth / 2, kHintMargin,
                            std::max(kHintMargin, screen_width - kHintWidth - kHintMargin));
  // Near the top the box stops at the margin and may cover its anchor: an anchor at 40 puts it at
  // 2, reaching down to 67.
  const int by = std::max(anchor.y - kHintRise, kHintMargin);
  if (renderer != nullptr) {
    renderer->fill_rect(bx, by, kHintWidth, kHintHeight, &kHintFill);
    renderer->draw_rect(bx, by, kHintWidth, kHintHeight, &kHintBorder, 1);
  }
  pet_draw::text(bx + 8, by + 5, title, kHintTitle);
  const auto style = style_of(kHintBody, pet_draw::small_size() + 1);
  // The 204 is the box width less 8 pixels on each side, and 22 + 40 ends 4 pixels above the
  // bottom border.
  qm::shared::text::draw_text_wrapped(0, bx + 8, by + 22, 204, 40, body.c_str(), &style, 0);
}
