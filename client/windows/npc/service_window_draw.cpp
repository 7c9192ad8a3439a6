/*
 * Wraps the text, renderer and sound calls so that service windows share one look and one click.
 * Text calls build a style and hand it to font 0, while shapes go to the current renderer.
 * Controls take rectangles relative to the window's corner, and the same hit test decides both the
 * button highlight and the close click. Nothing is remembered between calls, so a window passes
 * its mouse position and colours each time.
 */
#include "client/windows/npc/service_window_draw.h"

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"

namespace service_draw {

namespace {

constexpr int kEffectSounds = 2;
constexpr int kClick = 14;
constexpr int kClickDistance = 5;

}  // namespace

qm::shared::text::TextStyle style(const qm::shared::render::RgbaColor& colour, int size, int effect) {
  qm::shared::text::TextStyle out;
  out.color = colour;
  out.size = size;
  out.effect = effect;
  return out;
}

void text(int x, int y, const std::string& t, const qm::shared::render::RgbaColor& colour, int size, int effect) {
  // The style lives on the stack and is passed by address, so it has to be a named local that
  // lasts through the draw call.
  const auto shown = style(colour, size, effect);
  qm::shared::text::draw_text(0, x, y, t.c_str(), &shown);
}

void text_in_rect(int x, int y, int w, int h, const std::string& t, const qm::shared::render::RgbaColor& colour,
                  int size, std::uint8_t flags, int effect) {
  const auto shown = style(colour, size, effect);
  qm::shared::text::draw_text_in_rect(0, x, y, w, h, t.c_str(), &shown, flags);
}

int text_width(const std::string& t, int size) {
  // The measuring call packs more than a width into its result; the mask keeps the low 32 bits,
  // which hold the width.
  return static_cast<int>(qm::shared::text::measure_text(0, t.c_str(), size, false) & 0xFFFFFFFFu);
}

void fill(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour) {
  // Without a renderer the shape is skipped quietly, so callers need no check of their own. The
  // frame and line calls below do the same.
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->fill_rect(x, y, w, h, &colour);
}

void frame(int x, int y, int w, int h, const qm::shared::render::RgbaColor& colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->draw_rect(x, y, w, h, &colour, 1);
}

void line(int x1, int y1, int x2, int y2, const qm::shared::render::RgbaColor& colour) {
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->draw_line(x1, y1, x2, y2, &colour, false);
}

bool hit(const IDialogBox& w, const qm::shared::render::IntRect& r, int mx, int my) {
  // Left and top edges count as inside, right and bottom don't, so two buttons that touch never
  // both react to one point.
  return mx >= w.x + r.x && mx < w.x + r.x + r.width && my >= w.y + r.y && my < w.y + r.y + r.height;
}

void button(const IDialogBox& w, const qm::shared::render::IntRect& r, const char* label, int mx, int my,
            bool enabled, bool active) {
  // The rectangle is moved to screen coordinates for drawing, while the hit test gets the relative
  // one and adds the corner itself. Passing it the moved rectangle would add the corner twice.
  draw_skin_button(qm::shared::render::get_renderer(), {w.x + r.x, w.y + r.y, r.width, r.height}, label,
                   enabled && hit(w, r, mx, my), enabled, active);
}

bool close_button_clicked(IDialogBox& w, int header_height, int mx, int my) {
  // A miss leaves the window untouched and returns false, so the caller can go on to test its
  // other controls.
  if (!hit(w, window_close_button_rect(w.w, static_cast<float>(header_height)), mx, my)) return false;
  click_sound();
  w.close();
  return true;
}

qm::shared::sprite::SpriteDrawParams palette_tinted(const CGame& game, std::uint8_t index) {
  qm::shared::sprite::SpriteDrawParams params;
  // Index 0 returns before the palette is read, so the default parameters stay and palette entry 0
  // can't be used as a tint.
  if (index == 0) return params;
  const auto& entry = game.palette[index];
  params.tint = true;
  params.tint_r = entry[0];
  params.tint_g = entry[1];
  params.tint_b = entry[2];
  return params;
}

void click_sound() { AudioManager::instance().play_sound(kEffectSounds, kClick, kClickDistance, 0); }

}  // namespace service_draw
