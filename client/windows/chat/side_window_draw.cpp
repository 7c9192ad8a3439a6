/*
 * Draws window frames, filled and outlined boxes and text for windows that share one look, and
 * answers the mouse and string questions that go with them. Nothing is stored: the renderer is
 * fetched at each drawing call, and window_frame and on_close_button both work out the close
 * button from the same width and header height. A caller must give both the same values, or the
 * lit button and the clickable one part.
 */
#include "client/windows/chat/side_window_draw.h"

#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"

namespace side_draw {

namespace {
constexpr char kBlanks[] = " \t\n\v\f\r";
constexpr std::uint8_t kCentred = 1 | 4;

// Fields not set here keep TextStyle's defaults.
qm::shared::text::TextStyle style(const RgbaColor& colour, int effect, int size) {
  qm::shared::text::TextStyle s;
  s.color = colour;
  s.effect = effect;
  s.size = size;
  return s;
}
}  // namespace

void window_frame(const IDialogBox& window, const char* title, int w, int h, int header_height) {
  auto* renderer = qm::shared::render::get_renderer();
  draw_window_body(renderer, window.x, window.y, static_cast<float>(w), static_cast<float>(h), true);
  const qm::shared::render::IntRect close_box = window_close_button_rect(static_cast<float>(w),
                                                                         static_cast<float>(header_height));
  // The button's rectangle is relative to the window, so the window's place is added before the
  // mouse test.
  draw_window_header(renderer, window.x, window.y, static_cast<float>(w), title,
                     mouse_in_rect(window.x + close_box.x, window.y + close_box.y, close_box.width, close_box.height),
                     static_cast<float>(header_height), true, nullptr);
}

bool on_close_button(const IDialogBox& window, int w, int header_height) {
  const qm::shared::render::IntRect close_box = window_close_button_rect(static_cast<float>(w),
                                                                         static_cast<float>(header_height));
  return window.is_mouse_in(close_box.x, close_box.y, close_box.width, close_box.height);
}

void fill(int x, int y, int w, int h, const RgbaColor& colour) {
  // Without a renderer nothing is drawn.
  if (auto* r = qm::shared::render::get_renderer()) r->fill_rect(x, y, w, h, &colour);
}

void outline(int x, int y, int w, int h, const RgbaColor& colour) {
  if (auto* r = qm::shared::render::get_renderer()) r->draw_rect(x, y, w, h, &colour, 1);
}

void text(int x, int y, const std::string& s, const RgbaColor& colour, int effect, int size) {
  const auto st = style(colour, effect, size);
  qm::shared::text::draw_text(0, x, y, s.c_str(), &st);
}

void text_centred(int x, int y, int w, int h, const std::string& s, const RgbaColor& colour, int size) {
  const auto st = style(colour, 0, size);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, s.c_str(), &st, kCentred);
}

bool inside(int px, int py, int left, int top, int width, int height) {
  // With left 10 and width 5 the columns 10 to 14 count and 15 does not, so boxes that touch never
  // both claim a point. A width or height of 0 holds no point.
  return px >= left && px < left + width && py >= top && py < top + height;
}

std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  // An empty or all-blank string has no first character to cut from, so it leaves here before
  // substr.
  if (first == std::string::npos) return {};
  // For two blanks, "ab" and one blank, first is 2 and the last is 3, which gives a length of 2.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace side_draw
