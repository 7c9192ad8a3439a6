/*
 * Draws the trap bar and turns mouse input into slot picks, dragging and rotation. Places are
 * worked out along and across the bar and swapped into x and y when the settings say vertical, so
 * one set of numbers serves both orientations. on_enable restores the saved place or picks a
 * default, and on_update writes a changed place to the settings once the mouse button is up. The
 * size has to follow the orientation before the place is clamped, so apply_size runs ahead of
 * clamp_to_screen.
 */
#include "client/windows/traps/dialog_box_trap_bar.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <string>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/traps/fallback_font_text.h"
#include "client/windows/traps/trap_state.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr int kGripEnd = 15;
constexpr int kFirstSlot = 18;
constexpr int kSlotStep = 30;
constexpr int kSlotInset = 4;
constexpr int kRotateStart = 138;
constexpr int kRotateEnd = 150;
constexpr int kIconSize = 24;
// Clear of the screen's right edge and of the HUD below.
constexpr int kDefaultRightMargin = 14;
constexpr int kDefaultBottomMargin = 12;

constexpr float kArrowAlong = 144.5f;
constexpr float kArrowAcross = 16.5f;
constexpr float kArrowRadius = 4.42f;
// In radians: the arc runs from -0.3 to 4.55, about 278 degrees, which leaves the ring open.
constexpr float kArrowStart = -0.3f;
constexpr float kArrowSweep = 4.85f;
constexpr int kArrowSegments = 12;
constexpr float kArrowHead = 2.6f;

int to_int(bool on) { return on ? 1 : 0; }

qm::shared::text::TextStyle style_of(std::uint32_t argb, int size) { return argb_text_style(argb, 0, size); }

void fill(int px, int py, int pw, int ph, std::uint32_t argb) {
  const RgbaColor colour = rgba_of_argb(argb);
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->fill_rect(px, py, pw, ph, &colour);
}

void frame(int px, int py, int pw, int ph, std::uint32_t argb, int thickness) {
  const RgbaColor colour = rgba_of_argb(argb);
  if (auto* renderer = qm::shared::render::get_renderer()) renderer->draw_rect(px, py, pw, ph, &colour, thickness);
}

}  // namespace

unsigned trap_cooldown_seconds(std::int32_t left_ms) {
  if (left_ms <= 0) return 0;
  // Widened to 64 bits because adding 999 to a value near the 32-bit maximum would overflow. 1 ms
  // and 1000 ms both give 1, 1001 ms gives 2.
  return static_cast<unsigned>((static_cast<std::int64_t>(left_ms) + 999) / 1000);
}

DialogBox_TrapBar::DialogBox_TrapBar(CGame* owner) : IDialogBox(kId, owner) {
  // The width of 100 holds only until on_enable or on_update calls apply_size.
  set_rect(0, 0, 100, kThickness);
  close_on_right_click = false;
}

bool DialogBox_TrapBar::vertical() { return ConfigManager::get().traps.barVertical > 0; }

float DialogBox_TrapBar::screen_x(float along, float across) const {
  return static_cast<float>(x) + (vertical() ? across : along);
}

float DialogBox_TrapBar::screen_y(float along, float across) const {
  return static_cast<float>(y) + (vertical() ? along : across);
}

bool DialogBox_TrapBar::is_on_grip(int px, int py) const {
  const bool turned = vertical();
  const int along = turned ? py : px;
  const int across = turned ? px : py;
  return across >= 0 && across < kThickness && along >= 0 && along <= kGripEnd;
}

bool DialogBox_TrapBar::is_on_rotate_button(int px, int py) const {
  const bool turned = vertical();
  const int along = turned ? py : px;
  const int across = turned ? px : py;
  return along >= kRotateStart && along <= kRotateEnd && across >= 0 && across < kThickness;
}

int DialogBox_TrapBar::slot_at(int px, int py) const {
  const bool turned = vertical();
  // Slots start at 18 and repeat every 30, of which the first 26 count: along 48 gives s = 30 and
  // slot 1, while 44..47 lie in the gap and give -1.
  const int s = (turned ? py : px) - kFirstSlot;
  const int across = turned ? px : py;
  // The sign has to be tested before the division, since -1 / 30 is 0 in C++ and would pass as
  // slot 0. Across the bar 4..29 counts.
  if (s < 0 || across < kSlotInset || across > kThickness - kSlotInset - 1) return -1;
  if (s / kSlotStep >= trap_slot_count || s % kSlotStep > kSlotSize - 1) return -1;
  return s / kSlotStep;
}

void DialogBox_TrapBar::apply_size() {
  const bool turned = vertical();
  w = static_cast<std::int16_t>(turned ? kThickness : kLength);
  h = static_cast<std::int16_t>(turned ? kLength : kThickness);
}

void DialogBox_TrapBar::clamp_to_screen() {
  const auto& screen = qm::shared::render::get_screen_layout();
  // The limit never drops below 0, because std::clamp needs an upper bound no smaller than the
  // lower one. A bar larger than the screen then stays at the left or top edge.
  const int max_x = std::max(0, screen.logical_width - w);
  const int max_y = std::max(0, screen.logical_height - h);
  x = static_cast<std::int16_t>(std::clamp<int>(x, 0, max_x));
  y = static_cast<std::int16_t>(std::clamp<int>(y, 0, max_y));
}

void DialogBox_TrapBar::remember_and_save() {
  // Kept in step with the settings so that the next on_update sees no difference and does not save
  // again.
  saved_x = x;
  saved_y = y;
  ConfigManager::get().set_trap_bar_position(x, y, to_int(vertical()));
}

bool DialogBox_TrapBar::on_enable(int, std::int64_t, int, const char*) {
  apply_size();
  const auto& traps = ConfigManager::get().traps;
  // Both coordinates must be 0 or more to count as a saved place; otherwise the bar goes to the
  // lower right, above the height reserved for the HUD.
  if (traps.barX >= 0 && traps.barY >= 0) {
    x = static_cast<std::int16_t>(traps.barX);
    y = static_cast<std::int16_t>(traps.barY);
  } else {
    const auto& screen = qm::shared::render::get_screen_layout();
    x = static_cast<std::int16_t>(screen.logical_width - w - kDefaultRightMargin);
    y = static_cast<std::int16_t>(screen.logical_height - screen.bottom_hud_reserve - h - kDefaultBottomMargin);
  }
  // A place saved on a larger screen is pulled back into view. The clamped place is then taken as
  // saved, so opening the bar writes nothing by itself.
  clamp_to_screen();
  saved_x = x;
  saved_y = y;
  return true;
}

void DialogBox_TrapBar::rotate() {
  ConfigManager& settings = ConfigManager::get();
  const bool turned = settings.traps.barVertical < 1;
  // The new orientation is stored first because apply_size reads it from the settings. The save at
  // the end stores the place again, as clamping the new shape may have moved it.
  settings.set_trap_bar_position(x, y, to_int(turned));
  apply_size();
  clamp_to_screen();
  remember_and_save();
}

bool DialogBox_TrapBar::on_click() {
  const int px = scaled_mouse_x() - x;
  const int py = scaled_mouse_y() - y;
  if (is_on_rotate_button(px, py)) {
    rotate();
    return true;
  }
  if (const int slot = slot_at(px, py); slot >= 0) {
    game->select_trap_slot(slot);
    return true;
  }
  // The grip counts as handled though nothing happens here; the bare parts of the bar return
  // false.
  return is_on_grip(px, py);
}

int DialogBox_TrapBar::on_press() {
  return is_on_grip(scaled_mouse_x() - x, scaled_mouse_y() - y) ? 0 : -1;
}

void DialogBox_TrapBar::on_update() {
  // Repeated on each update, so a change of screen size or orientation takes hold while the bar is
  // open.
  apply_size();
  clamp_to_screen();
  if (x == saved_x && y == saved_y) return;
  const auto* input = qm::shared::render::get_input();
  // While the button is held the bar may still be on the move, so saving waits for the release
  // instead of writing each step. Without an input object it saves at once.
  if (input != nullptr && input->is_mouse_down(0)) return;
  remember_and_save();
}

void DialogBox_TrapBar::on_draw() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  fill(x, y, w, h, 0x80000000);
  frame(x, y, w, h, 0x8C968054, 1);
  const bool on_grip = is_on_grip(mx - x, my - y);
  // Only the corner of each dot goes through the turn; the dots are square and need no swap of
  // width and height. The same holds for the slots.
  for (const int along : {6, 10}) {
    for (const int across : {12, 16, 20}) {
      fill(static_cast<int>(screen_x(static_cast<float>(along), static_cast<float>(across))),
           static_cast<int>(screen_y(static_cast<float>(along), static_cast<float>(across))), 2, 2,
           on_grip ? 0xFFF0D796 : 0xFF968054);
    }
  }
  for (int slot = 0; slot < trap_slot_count; ++slot) draw_slot(slot, mx, my);
  draw_rotate_button(is_on_rotate_button(mx - x, my - y));
}

void DialogBox_TrapBar::draw_slot(int slot, int mx, int my) {
  const float along = static_cast<float>(kFirstSlot + kSlotStep * slot);
  const int bx = static_cast<int>(screen_x(along, kSlotInset));
  const int by = static_cast<int>(screen_y(along, kSlotInset));
  fill(bx, by, kSlotSize, kSlotSize, 0xDC080A0D);
  // The armed slot keeps its thick frame even under the mouse; hovering brightens only the others.
  if (armed_trap_slot() == slot) {
    frame(bx, by, kSlotSize, kSlotSize, 0xFFD4A64A, 2);
  } else {
    frame(bx, by, kSlotSize, kSlotSize, slot_at(mx - x, my - y) == slot ? 0xFF968054 : 0xFF5C4E34, 1);
  }
  if (const TrapKind* kind = trap_slot_kind(slot)) {
    // The 24 pixel icon sits one pixel inside the 26 pixel slot on each side.
    game->draw_trap_icon(kind->id, static_cast<float>(bx + 1), static_cast<float>(by + 1), kIconSize, 1.0f,
                         !game->knows_trap_spell(*kind));
  }
  const std::int32_t left = trap_slot_cooldown_left(slot);
  const std::int32_t length = trap_slot_cooldown(slot);
  // The length is a divisor below, so it has to be above 0 as well.
  if (left > 0 && length > 0) {
    // Capped at 1 in case more time is left than the slot's full length. With 1500 of 6000 ms left
    // the fraction is 0.25 and the label reads 2.
    const float fraction = std::min(1.0f, static_cast<float>(left) / static_cast<float>(length));
    const auto fan = qm::hud::slot_cooldown_fan(static_cast<float>(bx), static_cast<float>(by), kSlotSize,
                                                kSlotSize, fraction);
    // Without a target or fan points only the shade is skipped; the seconds are still written.
    if (sf::RenderTarget* target = get_current_target(*game); target != nullptr && !fan.empty()) {
      sf::VertexArray shade(sf::TriangleFan, fan.size());
      for (std::size_t i = 0; i < fan.size(); ++i) {
        const auto& v = fan[i];
        shade[i] = sf::Vertex({v.x, v.y}, sf::Color(v.colour.r, v.colour.g, v.colour.b, v.colour.a));
      }
      target->draw(shade);
    }
    const std::string seconds = std::to_string(trap_cooldown_seconds(left));
    draw_text_with_fallback_font(-3, bx, by, kSlotSize, kSlotSize, seconds.c_str(), style_of(0xFFF0E6D2, 12), 1 | 4);
  }
  const std::string number = std::to_string(slot + 1);
  draw_text_with_fallback_font(0, bx + 2, by, number.c_str(), style_of(0xFFF0E4C8, 9));
}

void DialogBox_TrapBar::draw_rotate_button(bool hovered) {
  auto* renderer = qm::shared::render::get_renderer();
  if (renderer == nullptr) return;
  const RgbaColor colour = rgba_of_argb(hovered ? 0xFFF0D796 : 0xFFAA9464);
  const float cx = screen_x(kArrowAlong, kArrowAcross);
  const float cy = screen_y(kArrowAlong, kArrowAcross);
  const auto point = [&](float a) {
    return std::pair<float, float>{cx + kArrowRadius * std::cos(a), cy + kArrowRadius * std::sin(a)};
  };
  for (int k = 0; k < kArrowSegments; ++k) {
    // The arc is drawn as 12 chords of about 0.4 radians. Each one ends at the angle where the
    // next begins, so the line has no breaks.
    const auto [x1, y1] = point(kArrowStart + kArrowSweep * static_cast<float>(k) / kArrowSegments);
    const auto [x2, y2] = point(kArrowStart + kArrowSweep * static_cast<float>(k + 1) / kArrowSegments);
    renderer->draw_line_f(x1, y1, x2, y2, &colour, false);
  }
  // The head points against the sweep, so the arrow reads as turning back.
  const auto [hx, hy] = point(kArrowStart);
  const float back = kArrowStart - static_cast<float>(M_PI) / 2.0f;
  for (const float spread : {0.7f, -0.7f}) {
    // Adding pi undoes the backward direction, so the two strokes leave the tip along the sweep,
    // at about 1.97 and 0.57 radians. The angles are not turned with the bar, so the arrow looks
    // the same in both orientations.
    const float a = back + static_cast<float>(M_PI) + spread;
    renderer->draw_line_f(hx, hy, hx + kArrowHead * std::cos(a), hy + kArrowHead * std::sin(a), &colour, false);
  }
}
