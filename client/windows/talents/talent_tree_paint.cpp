/*
 * Wraps the shared text, rectangle and sprite calls so that callers can pass plain positions and
 * packed ARGB colours. Rectangles go through fill and frame, which fetch the renderer on each call
 * and draw nothing while there is none; bar turns a straight line into one such fill. The text
 * calls build a fresh style each time, and the sheet call works out its scale from the frame's own
 * width. The only state kept between calls is the width cache inside text_width.
 */
#include "client/windows/talents/talent_tree_paint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "client/assets/frame_rect.h"
#include "client/assets/sprite.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/talents/talent_altar_kit.h"

namespace tree_paint {

namespace text = qm::shared::text;

const char* pick(const tree_text::Pair& p) { return is_spanish_ui() ? p.es : p.en; }

std::string upper(std::string s) {
  // toupper is undefined for negative values, which the bytes of accented letters are where char
  // is signed, hence the cast to unsigned char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

int measure_width(const std::string& s, int font, int size) {
  return static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu);
}

int text_width(const std::string& s, int font, int size) {
  static std::unordered_map<std::string, int> kept;
  // The separators keep the parts distinct: font 1 at size 12 gives "1|12|", which font 11 at size
  // 2 can't produce.
  std::string key = std::to_string(font) + '|' + std::to_string(size) + '|' + s;
  if (auto it = kept.find(key); it != kept.end()) return it->second;
  const int width = measure_width(s, font, size);
  // A measure before the fonts load reads 0; keep only real widths.
  if (width > 0) kept.emplace(std::move(key), width);
  return width;
}

void put_text(int x, int y, const std::string& s, std::uint32_t argb, int font, int size) {
  text::TextStyle style;
  style.color = argb_colour(argb);
  style.size = size;
  text::draw_text(font, x, y, s.c_str(), &style);
}

void put_text_centred(int x, int y, int w, int h, const std::string& s, std::uint32_t argb, int font, int size) {
  text::TextStyle style;
  style.color = argb_colour(argb);
  style.size = size;
  text::draw_text_in_rect(font, x, y, w, h, s.c_str(), &style, 5);
}

void fill(int x, int y, int w, int h, std::uint32_t argb) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto c = argb_colour(argb);
  r->fill_rect(x, y, w, h, &c);
}

void frame(int x, int y, int w, int h, std::uint32_t argb) {
  qm::shared::render::IRenderer* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const auto c = argb_colour(argb);
  r->draw_rect(x, y, w, h, &c, 1);
}

void bar(float x0, float y0, float x1, float y1, float width, std::uint32_t argb) {
  const float t = std::max(1.0f, width);
  const float left = std::min(x0, x1);
  const float top = std::min(y0, y1);
  const float len_x = std::fabs(x1 - x0);
  const float len_y = std::fabs(y1 - y0);
  // The longer axis sets the direction, ties going horizontal. From (10, 20) to (50, 20) at width
  // 4 this fills 40 by 4 pixels at (10, 18). A bar of no length still gets one pixel.
  if (len_x >= len_y) {
    fill(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top - t / 2)),
         std::max(1, static_cast<int>(std::lround(len_x))), static_cast<int>(std::lround(t)), argb);
  } else {
    fill(static_cast<int>(std::lround(left - t / 2)), static_cast<int>(std::lround(top)),
         static_cast<int>(std::lround(t)), std::max(1, static_cast<int>(std::lround(len_y))), argb);
  }
}

std::uint32_t with_alpha(std::uint32_t rgb, int alpha) {
  // An alpha byte already in rgb is masked off, and alpha is clamped before the shift, so 300
  // becomes 255 instead of spilling over.
  return static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu);
}

void sheet_frame(qm::shared::sprite::ISprite* sheet, int frame_index, float cx, float cy, float size,
                 std::uint32_t argb) {
  if (sheet == nullptr || frame_index < 0 || frame_index >= sheet->frame_count() || (argb >> 24) == 0) return;
  const auto rect = sheet->frame_rect(frame_index);
  if (rect.width <= 0) return;
  const qm::shared::render::RgbaColor tint = argb_colour(argb);
  // The scale comes from the width alone: a frame 64 wide at size 32 is drawn at 0.5.
  draw_sprite_scaled(sheet, frame_index, cx, cy, tint, size / static_cast<float>(rect.width));
}

std::string fill_fields(std::string pattern, std::initializer_list<std::string> values) {
  std::size_t from = 0;
  for (const std::string& v : values) {
    const std::size_t at = pattern.find("{}", from);
    if (at == std::string::npos) break;
    pattern.replace(at, 2, v);
    // The search goes on behind the inserted value, so a "{}" inside a value isn't filled by the
    // next one. Spare values are ignored and spare fields stay as written.
    from = at + v.size();
  }
  return pattern;
}

}  // namespace tree_paint
