/*
 * Draws the trap configuration window and handles its clicks: a kind is picked from the list on
 * the right, and a click on one of the four ring sectors puts it into that belt slot. picked_kind
 * links the two halves. click_slot clears a slot that already holds the picked kind, records a
 * refusal when its spell is not known, and otherwise passes the choice to the game. Hit tests and
 * drawing share the window-relative constants. The slots live outside the window and are read
 * afresh at each draw, while the refusal text is kept here with its time.
 */
#include "client/windows/traps/dialog_box_trap_config.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/windows/traps/fallback_font_text.h"
#include "client/windows/traps/trap_state.h"
#include "client/windows/traps/trap_window_texts.h"
#include "client/world/chat/utf8_prefix.h"

namespace {

namespace t = trap_window_text;
using qm::shared::render::RgbaColor;

constexpr double kPi = 3.14159265358979323846;

// The belt ring, window-relative.
constexpr int kRingX = 118;
constexpr int kRingY = 159;
constexpr int kRingInner = 36;
constexpr int kRingOuter = 96;
constexpr int kSlotRadius = 66;
// Radians taken off both ends of a sector, so neighbours stand 0.08 apart.
constexpr double kSectorGap = 0.04;
constexpr int kCentreRadius = 32;
constexpr int kSlotIcon = 34;

// The kind list.
constexpr int kListX = 236;
constexpr int kListY = 46;
// Rows are 27 high, which leaves 3 pixels between them that on_click treats as no row.
constexpr int kRowStep = 30;
constexpr int kRowW = 170;
constexpr int kRowH = 27;
constexpr int kRowIcon = 23;

// The "Hide trap bar" line and its box.
constexpr int kHideLeft = 238;
constexpr int kHideRight = 403;
constexpr int kHideTop = 264;
constexpr int kHideBottom = 279;
constexpr int kCheckX = 238;
constexpr int kCheckY = 266;
constexpr int kCheckSize = 12;

constexpr int kInfoX = 22;
constexpr int kInfoY = 288;
constexpr int kInfoW = 196;
constexpr int kSeparatorY = 320;

qm::shared::text::TextStyle style_of(std::uint32_t argb, int size) { return argb_text_style(argb, 0, size); }

// Slot 0 is centred at -pi/2, which is the top because screen y grows downward; slots 1, 2 and 3
// follow at the right, the bottom and the left.
double sector_centre(int slot) { return slot * kPi / 2.0 - kPi / 2.0; }

sf::Color sf_colour(std::uint32_t argb) {
  // Each cast keeps the low byte of its shift: 0xFFD4A64A becomes red D4, green A6, blue 4A and
  // alpha FF.
  return sf::Color(static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
                   static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24));
}

// The closed outline of a ring sector: outer arc forward, inner arc back.
std::vector<sf::Vector2f> sector_outline(float cx, float cy, double from, double to) {
  constexpr int kSteps = 16;
  std::vector<sf::Vector2f> points;
  // 16 steps need 17 points on each arc, as both ends are included, so 34 in all.
  points.reserve(2 * (kSteps + 1));
  for (int k = 0; k <= kSteps; ++k) {
    const double a = from + (to - from) * k / kSteps;
    points.emplace_back(cx + static_cast<float>(kRingOuter * std::cos(a)),
                        cy + static_cast<float>(kRingOuter * std::sin(a)));
  }
  // Going back along the inner arc keeps the outline from crossing itself; stroke_closed then
  // joins the last point to the first.
  for (int k = kSteps; k >= 0; --k) {
    const double a = from + (to - from) * k / kSteps;
    points.emplace_back(cx + static_cast<float>(kRingInner * std::cos(a)),
                        cy + static_cast<float>(kRingInner * std::sin(a)));
  }
  return points;
}

void fill_sector(sf::RenderTarget* target, float cx, float cy, double from, double to, std::uint32_t argb) {
  constexpr int kSteps = 16;
  // Inner and outer points take turns, so each step adds two triangles to the strip. The step
  // count matches sector_outline, which makes the fill end exactly under the stroke's centre line.
  sf::VertexArray strip(sf::TriangleStrip, 2 * (kSteps + 1));
  const sf::Color colour = sf_colour(argb);
  for (int k = 0; k <= kSteps; ++k) {
    const double a = from + (to - from) * k / kSteps;
    const auto c = static_cast<float>(std::cos(a));
    const auto s = static_cast<float>(std::sin(a));
    strip[2 * k] = sf::Vertex({cx + kRingInner * c, cy + kRingInner * s}, colour);
    strip[2 * k + 1] = sf::Vertex({cx + kRingOuter * c, cy + kRingOuter * s}, colour);
  }
  target->draw(strip);
}

// A closed polyline `width` pixels wide, each segment its own quad.
void stroke_closed(sf::RenderTarget* target, const std::vector<sf::Vector2f>& points, float width,
                   std::uint32_t argb) {
  if (points.size() < 2) return;
  sf::VertexArray quads(sf::Triangles);
  const sf::Color colour = sf_colour(argb);
  const float half = width / 2.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const sf::Vector2f a = points[i];
    // The modulo leads the last point back to the first and so closes the line.
    const sf::Vector2f b = points[(i + 1) % points.size()];
    const sf::Vector2f d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Two points in the same place have no direction, and the division below would be by zero.
    if (length < 0.0001f) continue;
    // The segment's normal, scaled to half the width: a segment of (10, 0) at width 2 gives (0,
    // 1), so the quad reaches one pixel to either side.
    const sf::Vector2f n(-d.y / length * half, d.x / length * half);
    for (const sf::Vector2f& p : {a + n, b + n, b - n, a + n, b - n, a - n}) quads.append(sf::Vertex(p, colour));
  }
  target->draw(quads);
}

bool knows_spell(const CGame& game, const TrapKind& kind) { return game.knows_trap_spell(kind); }

std::string spell_name(const CGame& game, const TrapKind& kind) {
  // A negative index, one past the table and an empty table entry all give an empty string, so
  // callers can put the result straight into a text.
  if (kind.spell < 0 || static_cast<std::size_t>(kind.spell) >= game.magic_table.size()) return {};
  const auto& spell = game.magic_table[static_cast<std::size_t>(kind.spell)];
  return spell != nullptr ? spell->name : std::string();
}

// The belt slot holding the kind, -1 when none.
int slot_holding(int kind) {
  const auto& slots = trap_slots();
  // When several slots hold the kind, the lowest one is returned.
  for (int i = 0; i < trap_slot_count; ++i) {
    if (slots[static_cast<std::size_t>(i)] == kind) return i;
  }
  return -1;
}

}  // namespace

std::string trap_spell_refusal(const char* spell_name, const char* kind_name, std::size_t max_bytes) {
  // Null names are filled in as empty text.
  const std::string full = t::fill(t::kNeedSpell, spell_name != nullptr ? spell_name : "",
                                   kind_name != nullptr ? kind_name : "");
  // The limit is in bytes and applies to the finished sentence, so long names cost it its end.
  return std::string(utf8_prefix(full, max_bytes));
}

DialogBox_TrapConfig::DialogBox_TrapConfig(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(190, 110, kWidth, kHeight);
}

int DialogBox_TrapConfig::belt_slot_at(int px, int py) {
  const int dx = px - kRingX;
  const int dy = py - kRingY;
  // Squared distances spare the square root. Both rims belong to the ring, so distances of exactly
  // 36 and 96 are hits.
  const int d2 = dx * dx + dy * dy;
  if (d2 < kRingInner * kRingInner || d2 > kRingOuter * kRingOuter) return -1;
  // atan2 is 0 to the right. Adding pi/2 moves the zero to the top, and pi/4 more moves it to
  // where slot 0's quarter begins. A point straight to the right gives 3/4 pi, which is 1.5
  // quarters and so slot 1. The drawn gaps between sectors still belong to a slot.
  double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) + kPi / 2.0 + kPi / 4.0;
  a = std::fmod(a, 2.0 * kPi);
  // A point to the left and slightly up comes out near -pi/4; a full turn more makes it 7/4 pi,
  // which is slot 3.
  if (a < 0.0) a += 2.0 * kPi;
  // Rounding can bring the angle to a full turn, which would give 4, so the result is held at 3.
  return std::min(3, static_cast<int>(std::floor(a / (kPi / 2.0))));
}

std::string DialogBox_TrapConfig::shown_refusal(std::int32_t now) const {
  // The text is hidden once exactly kRefusalShownMs have passed. It is not erased, as this method
  // only reads.
  if (refusal.empty() || now - refusal_time >= kRefusalShownMs) return {};
  return refusal;
}

bool DialogBox_TrapConfig::on_click() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (service_draw::close_button_clicked(*this, kHeaderHeight, mx, my)) return true;
  const int rx = mx - x;
  const int ry = my - y;
  // The whole line reacts, label included, by the same bounds that draw_footer uses for the
  // highlight.
  if (rx >= kHideLeft && rx <= kHideRight && ry >= kHideTop && ry <= kHideBottom) {
    service_draw::click_sound();
    set_trap_bar_hidden_and_update(*game, !ConfigManager::get().traps.barHidden);
    return true;
  }
  // A point above the list has to be ruled out before the division, since its negative remainder
  // would pass the row height test as row 0.
  if (rx >= kListX && rx <= kListX + kRowW - 1 && ry >= kListY) {
    const int row = (ry - kListY) / kRowStep;
    // ry 80 is 34 below the top, so row 1, 4 pixels in, and a hit. ry 74 is 28 into row 0 and lies
    // in the gap; it falls through to the ring test, which finds nothing there because the ring
    // ends at x 214.
    if (row < kTrapKindCount && (ry - kListY) % kRowStep < kRowH) {
      service_draw::click_sound();
      picked_kind = trap_kinds[static_cast<std::size_t>(row)].id;
      // The refusal was about the earlier pick and would otherwise hide the new kind's
      // description.
      refusal.clear();
      return true;
    }
  }
  const int slot = belt_slot_at(rx, ry);
  if (slot < 0) return false;
  service_draw::click_sound();
  click_slot(slot);
  return true;
}

void DialogBox_TrapConfig::click_slot(int slot) {
  // Tested before the spell is, so a kind can be taken off the belt even when its spell is not
  // known.
  if (trap_slots()[static_cast<std::size_t>(slot)] == picked_kind) {
    game->set_trap_slot(slot, 0);
    return;
  }
  const TrapKind* kind = find_trap_kind(picked_kind);
  // An id without a table entry leaves the slot as it is.
  if (kind == nullptr) return;
  if (!knows_spell(*game, *kind)) {
    // Text and time are set together because shown_refusal measures from refusal_time. The slot
    // keeps what it held.
    refusal = trap_spell_refusal(spell_name(*game, *kind).c_str(), kind->name, kRefusalBytes);
    refusal_time = trap_now_ms();
    return;
  }
  game->set_trap_slot(slot, picked_kind);
}

void DialogBox_TrapConfig::on_draw() {
  auto* renderer = qm::shared::render::get_renderer();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Painted from back to front: the body has to come first, or it would cover everything else.
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, t::kTitle,
                     service_draw::hit(*this, window_close_button_rect(kWidth, kHeaderHeight), mx, my),
                     kHeaderHeight, true, nullptr);
  draw_text_with_fallback_font(-4, x, y + kListY, kListX, 14, t::kHint, style_of(0xFF69645C, 10), 1 | 4);
  draw_ring(mx, my);
  draw_list(mx, my);
  draw_footer(mx, my);
}

void DialogBox_TrapConfig::draw_ring(int mx, int my) {
  const float cx = static_cast<float>(x + kRingX);
  const float cy = static_cast<float>(y + kRingY);
  const int hovered = belt_slot_at(mx - x, my - y);
  for (int i = 0; i < trap_slot_count; ++i) {
    // A quarter turn around the slot's centre, less the gap at both ends: slot 0 runs from -3/4 pi
    // + 0.04 to -pi/4 - 0.04.
    const double from = sector_centre(i) - kPi / 4.0 + kSectorGap;
    const double to = sector_centre(i) + kPi / 4.0 - kSectorGap;
    const bool lit = i == hovered;
    // Fetched per shape: fetching flushes the renderer's batched fills, which
    // would otherwise land over these direct draws.
    if (sf::RenderTarget* target = get_current_target(*game)) {
      fill_sector(target, cx, cy, from, to, lit ? 0xEB282216 : 0xE10A0C0F);
      stroke_closed(target, sector_outline(cx, cy, from, to), 1.2f, lit ? 0xFFD4A64A : 0xFF5C4E34);
    }
    // The radius of 66 lies midway between the rims at 36 and 96, so the icon sits in the middle
    // of its sector.
    const float sx = cx + static_cast<float>(kSlotRadius * std::cos(sector_centre(i)));
    const float sy = cy + static_cast<float>(kSlotRadius * std::sin(sector_centre(i)));
    if (const TrapKind* kind = trap_slot_kind(i)) {
      game->draw_trap_icon(kind->id, sx - kSlotIcon / 2.0f, sy - kSlotIcon / 2.0f, kSlotIcon, 1.0f,
                           !knows_spell(*game, *kind));
    } else {
      draw_text_with_fallback_font(0, static_cast<int>(sx) - 10, static_cast<int>(sy) - 10, 20, 20, t::kEmptySlot,
                                   style_of(0x96AA966E, 16), 1 | 4);
    }
    const int bx = static_cast<int>(sx) - 8;
    // The number's badge starts one pixel below the icon, whose lower edge is 17 pixels under the
    // centre.
    const int by = static_cast<int>(sy) + kSlotIcon / 2 + 1;
    const RgbaColor badge = rgba_of_argb(0xA5000000);
    const RgbaColor badge_edge = rgba_of_argb(0xB4968054);
    if (auto* renderer = qm::shared::render::get_renderer()) {
      renderer->fill_rect(bx, by, 16, 12, &badge);
      renderer->draw_rect(bx, by, 16, 12, &badge_edge, 1);
    }
    const std::string number = std::to_string(i + 1);
    draw_text_with_fallback_font(0, bx, by, 16, 12, number.c_str(), style_of(0xFFDCCDAA, 10), 1 | 4);
  }
  // Fetched anew because the renderer has been used since the last fetch, for the badges. The
  // disc's radius of 32 leaves 4 pixels to the ring's inner rim.
  if (sf::RenderTarget* target = get_current_target(*game)) {
    fill_ellipse(target, cx, cy, kCentreRadius, kCentreRadius, 0xF2060709, 0xF2060709);
    draw_ellipse_ring(target, cx, cy, kCentreRadius - 1.0f, kCentreRadius - 1.0f, kCentreRadius, kCentreRadius,
                      0xC8D4A64A, 0xC8D4A64A);
  }
  const std::string kits = std::to_string(game->count_trap_kits());
  draw_text_with_fallback_font(-3, x + kRingX - kCentreRadius, y + kRingY - 16, 2 * kCentreRadius, 22,
                               kits.c_str(), style_of(0xFFD6CEC0, 17), 1 | 4);
  draw_text_with_fallback_font(0, x + kRingX - kCentreRadius, y + kRingY + 6, 2 * kCentreRadius, 12, t::kKits,
                               style_of(0xFF968E80, 9), 1 | 4);
}

void DialogBox_TrapConfig::draw_list(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  for (int row = 0; row < kTrapKindCount; ++row) {
    const TrapKind& kind = trap_kinds[static_cast<std::size_t>(row)];
    const int rx = x + kListX;
    const int ry = y + kListY + kRowStep * row;
    const bool hovered = mx >= rx && mx < rx + kRowW && my >= ry && my < ry + kRowH;
    const bool picked = kind.id == picked_kind;
    const bool known = knows_spell(*game, kind);
    if (renderer != nullptr) {
      const RgbaColor fill = rgba_of_argb(0xDC080A0D);
      // The pick outranks the hover, so a picked row keeps its colour and its thicker edge under
      // the mouse.
      const RgbaColor edge = rgba_of_argb(picked ? 0xFFD4A64A : hovered ? 0xFF968054 : 0xFF5C4E34);
      renderer->fill_rect(rx, ry, kRowW, kRowH, &fill);
      renderer->draw_rect(rx, ry, kRowW, kRowH, &edge, picked ? 2 : 1);
    }
    game->draw_trap_icon(kind.id, static_cast<float>(rx + 2), static_cast<float>(ry + 2), kRowIcon, 1.0f, !known);
    draw_text_with_fallback_font(-3, rx + 30, ry + 1, kind.name, style_of(known ? 0xFFD6CEC0 : 0xFF69645C, 12));
    if (known) {
      // Whole seconds by integer division, so a cooldown of 2500 ms would read 2.
      const std::string cost = t::fill(t::kCost, kind.mana, kind.cooldown_ms / 1000);
      draw_text_with_fallback_font(-4, rx + 30, ry + 14, cost.c_str(), style_of(0xFF968E80, 10));
    } else {
      const std::string needs = t::fill(t::kNeeds, spell_name(*game, kind).c_str());
      draw_text_with_fallback_font(-4, rx + 30, ry + 14, needs.c_str(), style_of(0xFFDE6E60, 10));
    }
    const int slot = slot_holding(kind.id);
    if (slot >= 0) {
      const std::string number = std::to_string(slot + 1);
      // The slot number stands inside the row: it takes 390..401, and the row ends at 405.
      draw_text_with_fallback_font(0, x + 390, ry, 12, kRowH, number.c_str(), style_of(0xFFD4A64A, 10), 1 | 4);
    }
  }
}

void DialogBox_TrapConfig::draw_footer(int mx, int my) {
  auto* renderer = qm::shared::render::get_renderer();
  const int rx = mx - x;
  const int ry = my - y;
  const bool on_hide = rx >= kHideLeft && rx <= kHideRight && ry >= kHideTop && ry <= kHideBottom;
  draw_skin_checkbox(renderer, x + kCheckX, y + kCheckY, kCheckSize, ConfigManager::get().traps.barHidden, on_hide,
                     false);
  draw_text_with_fallback_font(-4, x + kCheckX + kCheckSize + 6, y + kHideTop, kHideRight - kCheckX - kCheckSize - 6,
                               kHideBottom - kHideTop + 1, t::kHideBar,
                               style_of(on_hide ? 0xFFD6CEC0 : 0xFF968E80, 11), 4);
  // A live refusal takes the place of the description. Once it has run out the description
  // returns, and with no table entry for the picked id the space stays blank.
  const std::string refused = shown_refusal(trap_now_ms());
  if (!refused.empty()) {
    draw_text_with_fallback_font(-4, x + kInfoX, y + kInfoY, refused.c_str(), style_of(0xFFDE6E60, 11));
  } else if (const TrapKind* kind = find_trap_kind(picked_kind)) {
    // The text gets a height of 30, which stops 2 pixels above the separator.
    draw_wrapped_text_with_fallback_font(-4, x + kInfoX, y + kInfoY, kInfoW, kSeparatorY - kInfoY - 2,
                                         kind->description, style_of(0xFF968E80, 11));
  }
  if (renderer != nullptr) {
    const RgbaColor separator = rgba_of_argb(0x6E968054);
    renderer->draw_line(x + 12, y + kSeparatorY, x + 408, y + kSeparatorY, &separator, false);
  }
  const int kits = game->count_trap_kits();
  const std::string magic = t::fill(t::kMagicTraps, kits);
  const std::string placed = t::fill(t::kPlaced, count_own_traps(*game), kTrapOwnLimit);
  draw_text_with_fallback_font(-4, x + kInfoX, y + kSeparatorY + 6, magic.c_str(), style_of(0xFF968E80, 12));
  // The width is counted from kInfoX so that the box ends at window x 244, whatever the left
  // margin is.
  draw_text_with_fallback_font(-4, x + kInfoX, y + kSeparatorY + 4, 244 - kInfoX, 20, placed.c_str(),
                               style_of(0xFF968E80, 12), 2 | 4);
}
