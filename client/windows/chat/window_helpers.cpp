/*
 * Gives the chat windows their shared drawing and text measuring. Fading works through one global,
 * ui_opacity, which a scope guard multiplies and later puts back, so anything drawn inside the
 * scope is faded with it. The text functions work on byte offsets into UTF-8 and return lengths
 * that callers can cut at. The drawing functions do nothing when there is no renderer, except the
 * menu text, which goes through the shared text drawing instead.
 */
#include "client/windows/chat/window_helpers.h"

#include <algorithm>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/chat/chat_font.h"

namespace {

constexpr int kChatFont = -4;
constexpr std::size_t kSenderScanLimit = 96;
const qm::shared::render::RgbaColor kMenuFill{0x06, 0x05, 0x04, 0xF0};
const qm::shared::render::RgbaColor kMenuEdge{0x83, 0x76, 0x42, 0xFF};

// UTF-8 continuation bytes have 10 as their top two bits; a cut just before one would split a
// character.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

float restore_draw_alpha(float saved) {
  qm::shared::render::ui_opacity = saved;
  return saved;
}

// Guards nest by multiplying: 0.5 inside 0.5 draws at 0.25. They must end in the reverse order of
// their creation, as block scope ensures, or an outer value would be overwritten by an inner one.
ScopedDrawAlpha::ScopedDrawAlpha(float opacity) : saved_(qm::shared::render::ui_opacity) {
  qm::shared::render::ui_opacity = saved_ * opacity;
}

ScopedDrawAlpha::~ScopedDrawAlpha() { restore_draw_alpha(saved_); }

qm::shared::sprite::ISprite* find_sprite_in_cache(const SpriteCache& cache, std::uint64_t key) {
  const auto it = cache.find(key);
  return it != cache.end() ? it->second : nullptr;
}

int fit_text_prefix(int font, std::string_view text, int max_width) {
  const int chat_px = ConfigManager::get().display.chatFontPx;
  // Fonts other than the chat font are measured one pixel larger, the same step draw_menu_text
  // makes between 11 and 12.
  const int size = font == kChatFont ? chat_px : chat_px + 1;
  const int length = static_cast<int>(text.size());
  if (text_width_in(font, text, size) <= max_width) return length;
  if (length < 2) return 0;
  int lo = 0;
  int hi = length;
  // A binary search in which the prefix of lo bytes fits and that of hi bytes does not. Both stay
  // on character boundaries, so lo can be returned at any point.
  while (hi - lo >= 2) {
    int mid = (lo + hi) / 2;
    while (mid > lo && continuation(text[static_cast<std::size_t>(mid)])) --mid;
    // Stepping back reached lo, so the search tries the next boundary after the middle. For "aéb"
    // (4 bytes) with lo 1 and hi 4, the middle 2 falls inside é, goes back to 1, then forward to
    // 3. If that reaches hi, no boundary lies between and lo is the answer.
    if (mid == lo) {
      mid = (lo + hi) / 2;
      while (mid < hi && continuation(text[static_cast<std::size_t>(mid)])) ++mid;
      if (mid >= hi) break;
    }
    if (text_width_in(font, text.substr(0, static_cast<std::size_t>(mid)), size) <= max_width) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return lo;
}

int sender_name_length(std::string_view text) {
  const std::size_t limit = std::min(text.size(), kSenderScanLimit);
  std::size_t i = 0;
  // A space before the colon means the text opens with ordinary words, and the result is 0. In
  // ":smile:Ann: hi" the emoji is skipped up to index 7 and the colon at 10 is returned.
  while (i < limit && text[i] != '\0' && text[i] != ' ') {
    if (text[i] != ':') {
      ++i;
      continue;
    }
    // ":code:" with at least one character between: an emoji, skipped whole.
    std::size_t j = i + 1;
    while (j < text.size() && text[j] != ' ' && text[j] != ':' && text[j] != '\0') ++j;
    if (j < text.size() && text[j] == ':' && j > i + 1) {
      i = j + 1;
      continue;
    }
    return static_cast<int>(i);
  }
  return 0;
}

void draw_ui_image(qm::shared::render::IRenderer* renderer, const UiImage& image, int x, int y, int w, int h,
                   float opacity) {
  if (renderer == nullptr || image.path == nullptr) return;
  // Clamped before the cast, because converting a float outside the byte's range is undefined.
  // Opacity 0.5 gives 127, and 1.5 gives 255.
  const auto alpha = static_cast<std::uint8_t>(std::clamp(255.0f * opacity, 0.0f, 255.0f));
  const qm::shared::render::RgbaColor white{255, 255, 255, alpha};
  renderer->draw_image(image.path, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                       static_cast<float>(h), 0, 0, image.width, image.height, &white, false, false, nullptr,
                       0.0f, 0.0f);
}

void draw_menu_box(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h) {
  if (renderer == nullptr) return;
  renderer->fill_rect(x + 1, y + 1, w - 2, h - 2, &kMenuFill);
  renderer->draw_rect(x, y, w, h, &kMenuEdge, 1);
}

void draw_menu_text(int x, int y, std::string_view text, qm::shared::render::RgbaColor colour, float opacity) {
  // A string_view need not end in a null byte, while draw_text is handed a C string, so the text
  // is copied first.
  const std::string copy(text);
  const int font = chat_font_for_text(copy);
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  style.size = font == kChatFont ? 11 : 12;
  const ScopedDrawAlpha faded(opacity);
  qm::shared::text::draw_text(font, x, y, copy.c_str(), &style);
}
