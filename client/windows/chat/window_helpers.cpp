#include "client/windows/chat/window_helpers.h"

#include <algorithm>
#include <cstdio>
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

int text_width(int font, std::string_view text, int size) {
  if (text.empty()) return 0;
  const std::string copy(text);
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(qm::shared::text::measure_text(font, copy.c_str(), size, false)));
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// One field's spec: "" or ":02" or ":.1f" style, as the texts use them.
struct FieldSpec {
  bool zero_pad = false;
  int width = 0;
  int precision = -1;
};

bool parse_spec(std::string_view spec, FieldSpec& out) {
  if (spec.empty()) return true;
  if (spec[0] != ':') return false;
  std::size_t i = 1;
  if (i < spec.size() && spec[i] == '0') {
    out.zero_pad = true;
    ++i;
  }
  while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9' && out.width < 100) {
    out.width = out.width * 10 + (spec[i++] - '0');
  }
  if (i < spec.size() && spec[i] == '.') {
    ++i;
    out.precision = 0;
    while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9' && out.precision < 20) {
      out.precision = out.precision * 10 + (spec[i++] - '0');
    }
  }
  if (i < spec.size() && (spec[i] == 'f' || spec[i] == 'd')) ++i;
  return i == spec.size();
}

std::string format_value(const FormatValue& value, const FieldSpec& spec) {
  char buffer[128];
  const int width = spec.width;
  switch (value.kind) {
    case FormatValue::Kind::text: {
      std::string out(value.text);
      if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
      return out;
    }
    case FormatValue::Kind::real:
      if (spec.precision < 0) {
        // A bare field: the short form, as the format library writes it.
        std::snprintf(buffer, sizeof buffer, "%g", value.real);
      } else {
        std::snprintf(buffer, sizeof buffer, spec.zero_pad ? "%0*.*f" : "%*.*f", width, spec.precision,
                      value.real);
      }
      return buffer;
    case FormatValue::Kind::integer:
      if (spec.precision >= 0) {
        std::snprintf(buffer, sizeof buffer, spec.zero_pad ? "%0*.*f" : "%*.*f", width, spec.precision,
                      static_cast<double>(value.integer));
      } else if (value.is_unsigned) {
        std::snprintf(buffer, sizeof buffer, spec.zero_pad ? "%0*llu" : "%*llu", width,
                      static_cast<unsigned long long>(value.integer));
      } else {
        std::snprintf(buffer, sizeof buffer, spec.zero_pad ? "%0*lld" : "%*lld", width, value.integer);
      }
      return buffer;
  }
  return {};
}

}  // namespace

float restore_draw_alpha(float saved) {
  qm::shared::render::ui_opacity = saved;
  return saved;
}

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
  const int size = font == kChatFont ? chat_px : chat_px + 1;
  const int length = static_cast<int>(text.size());
  if (text_width(font, text, size) <= max_width) return length;
  if (length < 2) return 0;
  int lo = 0;
  int hi = length;
  while (hi - lo >= 2) {
    int mid = (lo + hi) / 2;
    while (mid > lo && continuation(text[static_cast<std::size_t>(mid)])) --mid;
    if (mid == lo) {
      mid = (lo + hi) / 2;
      while (mid < hi && continuation(text[static_cast<std::size_t>(mid)])) ++mid;
      if (mid >= hi) break;
    }
    if (text_width(font, text.substr(0, static_cast<std::size_t>(mid)), size) <= max_width) {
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

std::string format_fields(std::string_view format, std::initializer_list<FormatValue> values) {
  std::string out;
  out.reserve(format.size() + 16);
  const FormatValue* next = values.begin();
  std::size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      const std::size_t close = format.find('}', i);
      FieldSpec spec;
      if (close != std::string_view::npos && next != values.end() &&
          parse_spec(format.substr(i + 1, close - i - 1), spec)) {
        out += format_value(*next++, spec);
        i = close + 1;
        continue;
      }
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

std::string format_short(std::string_view format, std::int16_t value) { return format_fields(format, {value}); }

void draw_ui_image(qm::shared::render::IRenderer* renderer, const UiImage& image, int x, int y, int w, int h,
                   float opacity) {
  if (renderer == nullptr || image.path == nullptr) return;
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
  const std::string copy(text);
  const int font = chat_font_for_text(copy);
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  style.size = font == kChatFont ? 11 : 12;
  const ScopedDrawAlpha faded(opacity);
  qm::shared::text::draw_text(font, x, y, copy.c_str(), &style);
}
