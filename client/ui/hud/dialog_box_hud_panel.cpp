/*
 * Each frame on_draw first settles the hotbar window, the separate pieces, the bottom reserve and
 * this window's rectangle, and paints the bar only if no other presentation has taken over. The
 * other presentations empty the rectangle, which contains then rejects, so the mouse passes this
 * window by. Drawing and clicking share one coordinate scheme: offsets from classic_bar_left
 * across, and from the bottom of the logical layout down. The click handlers work out the hit
 * again from the mouse instead of remembering what was drawn, so a control that moves must move in
 * both places. The three trails and pieces_open carry state from one frame to the next.
 */
#include "client/ui/hud/dialog_box_hud_panel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/bar_seams.h"
#include "client/ui/hud/hud_command.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/ui/hud/hud_services.h"
#include "client/windows/crusade/crusade_duties.h"
#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;
namespace text = qm::shared::text;

namespace qm::hud {

// A logical width of 800 puts the left edge at 80. Below 640 the result is negative, and the strip
// hangs over both sides evenly.
int classic_bar_left() { return (render::get_screen_layout().logical_width - 640) / 2; }

int hud_style() { return ConfigManager::get().display.hudStyle; }

bool hud_style_is_one() { return hud_style() == 1; }

// For value 50, max 200 and width 101 the fill is 50 * 101 / 200 = 25 and the empty part 76. The
// product is taken in 64 bits so that large values cannot overflow before the division.
ClassicGauge classic_gauge(int value, int max, int width, bool raw_text) {
  // A max of zero or less counts as 1, which keeps the division valid; any positive value then
  // shows as a full gauge.
  max = std::max(max, 1);
  const int capped = std::min(value, max);
  ClassicGauge gauge;
  // A negative value would push the trail past the gauge's right end.
  gauge.fill = std::max(0, static_cast<int>(static_cast<std::int64_t>(capped) * width / max));
  gauge.empty = std::clamp(width - gauge.fill, 0, width);
  // Only the text can differ from the gauge: 250 of 200 fills the whole width either way, but
  // prints 250 when raw and 200 when capped.
  gauge.text = std::to_string(raw_text ? value : capped);
  return gauge;
}

}  // namespace qm::hud

using namespace qm::hud;

namespace {

const render::RgbaColor kLabelColour{250, 250, 220, 255};
const render::RgbaColor kBlack{0, 0, 0, 255};
const render::RgbaColor kWhite{255, 255, 255, 255};

// Every classic hit test shares this band.
bool in_band(int my, int layout_h) { return my > layout_h - 46 && my < layout_h - 5; }

// Both ends are exclusive, as is the band: with a layout height of 768 the rows that respond are
// 723 to 762.
bool over(int mx, int my, int layout_h, int x0, int x1) {
  return in_band(my, layout_h) && mx > x0 && mx < x1;
}

// Neighbouring buttons share an edge value, such as 447 between the first two. As both comparisons
// are strict, that column belongs to neither and no point can match two buttons. The result points
// into the constant table, so it stays valid.
const ClassicMenuButton* menu_button_under(int mx, int my, int ox, int layout_h) {
  if (!in_band(my, layout_h)) return nullptr;
  for (const auto& button : kClassicMenuButtons) {
    if (mx > ox + button.x0 && mx < ox + button.x1) return &button;
  }
  return nullptr;
}

// A missing sheet or a frame past its end measures 0, so a caller clips to nothing instead of
// reading a bad frame. Negative frames are not screened here.
int frame_width(sprite::ISprite* sheet, int frame) {
  return sheet != nullptr && frame < sheet->frame_count() ? sheet->frame_rect(frame).width : 0;
}
int frame_height(sprite::ISprite* sheet, int frame) {
  return sheet != nullptr && frame < sheet->frame_count() ? sheet->frame_rect(frame).height : 0;
}

// The black copy goes down first, one pixel right and below, so that the white text lies on top of
// it.
void shadowed_text(int font, int x, int y, const char* value) {
  text::TextStyle style;
  style.color = kBlack;
  text::draw_text(font, x + 1, y + 1, value, &style);
  style.color = kWhite;
  text::draw_text(font, x, y, value, &style);
}

void fill(int x, int y, int w, int h, const render::RgbaColor& colour) {
  if (render::IRenderer* r = render::get_renderer(); r != nullptr && w > 0 && h > 0) {
    r->fill_rect(x, y, w, h, &colour);
  }
}

// Without a manager the window counts as closed, so the call goes to enable_dialog.
void toggle_window(IDialogBox& self, int window) {
  if (self.manager != nullptr && self.manager->is_enabled(window)) {
    self.disable_dialog(window);
  } else {
    self.enable_dialog(window, 0, 0, 0, nullptr);
  }
}

// safe_attack matters only while combat_mode is set; in peace its value is ignored.
const char* combat_label(const HudPlayerFields& p) {
  if (p.combat_mode == 0) return "Peace";
  return p.safe_attack != 0 ? "Safe Attack" : "Attack";
}

}  // namespace

// Index 0 gives a rectangle 37 wide and 41 high, starting 410 pixels into the bar. A bad index
// returns false and leaves the four outputs untouched.
bool classic_menu_button_rect(int index, int& x, int& y, int& w, int& h) {
  if (index < 0 || index > 5) return false;
  const auto& button = kClassicMenuButtons[index];
  x = classic_bar_left() + button.x0;
  y = render::get_screen_layout().logical_height - 46;
  w = button.x1 - button.x0;
  h = 41;
  return w > 0 && h > 0;
}

// The 362 and the width of 42 are the 362 to 404 span that on_click and draw_controls test, so the
// three must change together.
bool classic_combat_button_rect(int& x, int& y, int& w, int& h) {
  x = classic_bar_left() + 362;
  y = render::get_screen_layout().logical_height - 46;
  w = 42;
  h = 41;
  return w > 0 && h > 0;
}

// The rectangle set here serves only until the first on_draw, which sets or empties it according
// to the style.
DialogBox_HudPanel::DialogBox_HudPanel(CGame* owner) : IDialogBox(29, owner) {
  const auto& layout = render::get_screen_layout();
  const int reserve = layout.bottom_hud_reserve;
  set_rect(0, static_cast<std::int16_t>(layout.logical_height - reserve),
           static_cast<std::int16_t>(layout.logical_width), static_cast<std::int16_t>(reserve));
  // Right clicks have their own work on this window, in on_right_click.
  close_on_right_click = false;
}

// Each id in the range is told to close without asking whether it is open, so a partly closed set
// is handled too.
void DialogBox_HudPanel::close_pieces() {
  pieces_open = false;
  for (int piece = kHudPieceFirst; piece <= kHudPieceLast; ++piece) disable_dialog(piece);
}

// on_draw calls this every frame, but it acts only when the wanted state changes. A piece closed
// by other means is therefore not reopened until the set has been closed and opened again.
void DialogBox_HudPanel::set_pieces_open(bool open) {
  if (open == pieces_open) return;
  if (!open) {
    close_pieces();
    return;
  }
  pieces_open = true;
  for (int piece = kHudPieceFirst; piece <= kHudPieceLast; ++piece) {
    enable_dialog(piece, 0, 0, 0, nullptr);
  }
}

void DialogBox_HudPanel::on_draw() {
  // Comes first so that the choices below work with whatever setting it leaves behind.
  migrate_hud_style();
  const bool bars = hud_uses_bar_pieces();
  const bool hotbar_open = manager != nullptr && manager->is_enabled(kHotbarWindow);
  // The comparison is with the manager's own state, not a remembered flag, so a hotbar closed
  // elsewhere while the bars are in use comes back on the next frame.
  if (bars != hotbar_open) {
    if (bars) {
      enable_dialog(kHotbarWindow, 0, 0, 0, nullptr);
    } else {
      disable_dialog(kHotbarWindow);
    }
  }
  if (bars) {
    if (pieces_open) close_pieces();
    w = 0;
    h = 0;
    return;
  }
  // This has to be a reference: the reserve is written into the shared layout, where the guide
  // map, for one, reads it to stay above the HUD.
  auto& layout = render::get_screen_layout();
  const int style = hud_style();
  // If the button bar's images are not loaded, styles 4 and 5 fall through to the classic bar, so
  // the player still has a HUD.
  if ((style == 4 || style == 5) && button_bar_pieces_loaded()) {
    layout.bottom_hud_reserve = kBarOnlyReserve;
    if (pieces_open) close_pieces();
    w = 0;
    h = 0;
    return;
  }
  layout.bottom_hud_reserve = kClassicReserve;
  // Opens the pieces on entering style 1 and closes them for any other style that gets this far.
  set_pieces_open(style == 1);
  if (style == 1) {
    w = 0;
    h = 0;
    return;
  }
  // Set again each frame, because another style may have emptied the rectangle and the layout size
  // may have changed.
  set_rect(0, static_cast<std::int16_t>(layout.logical_height - kClassicReserve),
           static_cast<std::int16_t>(layout.logical_width), kClassicReserve);
  draw_classic_bar();
}

// The inclusive base test would hit a one-pixel column of an emptied rectangle.
bool DialogBox_HudPanel::contains(int px, int py) const {
  return w > 0 && h > 0 && IDialogBox::contains(px, py);
}

// While this holds, the slot beside the combat button belongs to the crusade button. The talent
// and mount drawing and their left clicks step aside for it.
bool DialogBox_HudPanel::crusade_with_role() const {
  const CPlayer* p = player();
  return crusade_running() && p != nullptr && p->crusade_role != 0;
}

void DialogBox_HudPanel::draw_classic_bar() {
  if (game == nullptr) return;
  sprite::ISprite* sheet = game->sprites.get(kClassicBarSprite);
  if (sheet == nullptr) return;
  const int layout_h = render::get_screen_layout().logical_height;
  const int ox = classic_bar_left();
  sheet->draw(0, y, 14, nullptr);
  // This check is what lets the helpers below dereference player() and the sheet without testing
  // them. Their order is also the stacking order: the critical count, for instance, has to lie
  // over the combat icon.
  if (player() == nullptr) return;
  draw_gauges(ox, layout_h);
  draw_controls(ox, layout_h);
  draw_menu_highlight(ox, layout_h);
  draw_critical_count(ox, layout_h);
  draw_talent_or_mount(ox, layout_h);
  draw_timed_effects();
}

// The filled look comes from the bar picture already drawn. A gauge only covers its drained part
// with an overlay from the left, so what remains stands at the right end.
void DialogBox_HudPanel::draw_gauges(int ox, int layout_h) {
  sprite::ISprite* sheet = game->sprites.get(kClassicBarSprite);
  const CPlayer& p = *player();
  // One time stamp for the three trails, so they advance by the same clock reading.
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const int gauge_h = frame_height(sheet, 12);

  // One drained gauge: the empty overlay shows from the left, the trail sits
  // between the fill's left edge and where the trail value would put it.
  auto gauge = [&](HudTrail& trail, int value, int max, int frame, int gx, int gy, int width,
                   int height, const render::RgbaColor& trail_colour) {
    const ClassicGauge shown = classic_gauge(value, max, width, false);
    max = std::max(max, 1);
    const int capped = std::min(value, max);
    const int f = shown.fill;
    sheet->draw_clipped(gx, gy, frame, shown.empty, height);
    trail.update(capped, now);
    const int s = trail.shown_rounded();
    if (capped < s) {
      // With width 101 and max 200, a drop from 150 to 100 gives f = 50 and, while the trail still
      // reads 150, u = 75. The strip starts at gx + 26, is 25 wide and ends at gx + 51, just where
      // the fill begins. The min keeps a trail value above max inside the gauge.
      const int u = std::min(static_cast<int>(static_cast<std::int64_t>(s) * width / max), width);
      if (u - f > 0) fill(gx + width - u, gy, u - f, height, trail_colour);
    }
  };

  const int max_hp = game->calc_max_hp();
  // The tinted copy of the bar goes down before the gauge, so the empty overlay and the trail
  // still cover its drained part.
  if (p.poisoned != 0) {
    game->draw_poison_tinted_region(sheet, 14, 0, y, ox + 23, ox + 125, layout_h - 43, gauge_h);
  }
  gauge(hp_trail, p.hp, max_hp, 12, ox + 23, layout_h - 43, 101, gauge_h, {255, 180, 80, 180});
  // Printed raw, so HP above the maximum stays readable although the gauge is merely full.
  const std::string hp_text = classic_gauge(p.hp, max_hp, 101, true).text;
  if (p.poisoned != 0) {
    shadowed_text(3, ox + 85, layout_h - 39, hp_text.c_str());
    text::TextStyle style;
    style.color = kBlack;
    style.opacity = 0.8f;
    text::draw_text(6, ox + 36, layout_h - 40, "Poisoned", &style);
    style.color = kWhite;
    // The shadow was drawn at 0.8, so opacity has to be restored before the same style draws the
    // white text.
    style.opacity = 1.0f;
    text::draw_text(6, ox + 35, layout_h - 41, "Poisoned", &style);
  } else {
    shadowed_text(3, ox + 80, layout_h - 39, hp_text.c_str());
  }

  const int max_mp = std::max(game->calc_max_mp(), 1);
  gauge(mp_trail, p.mp, max_mp, 12, ox + 23, layout_h - 21, 101, gauge_h, {150, 220, 255, 180});
  shadowed_text(3, ox + 80, layout_h - 17, classic_gauge(p.mp, max_mp, 101, false).text.c_str());

  const int max_sp = std::max(game->calc_max_sp(), 1);
  gauge(sp_trail, p.sp, max_sp, 13, ox + 150, layout_h - 45, 167, frame_height(sheet, 13),
        {255, 255, 150, 180});
  shadowed_text(3, ox + 230, layout_h - 45, classic_gauge(p.sp, max_sp, 167, false).text.c_str());

  const int hunger = std::clamp(p.hunger, 0, 100);
  const int hunger_h = frame_height(sheet, 17);
  // The overlay grows downwards as hunger falls: at 30, with a frame 40 high, it covers (100 - 30)
  // * 40 / 100 = 28 rows. At 100 it covers nothing.
  sheet->draw_clipped(ox + 139, y + 11, 17, frame_width(sheet, 17),
                      std::min((100 - hunger) * hunger_h / 100, hunger_h));

  // The strip measures total experience against the total for the next level, not progress since
  // the last one: 2500 of 10000 on a frame 640 wide shows 160 pixels. A need of 0 shows nothing
  // instead of dividing by it.
  const std::int64_t need = game->calc_level_exp(p.level + 1);
  const int exp_w = frame_width(sheet, 18);
  const std::int64_t width =
      need != 0 ? static_cast<std::int64_t>(p.experience) * exp_w / need : 0;
  const auto shown_w = static_cast<int>(std::clamp<std::int64_t>(width, 0, exp_w));
  sheet->draw_clipped(0, y, 18, shown_w, frame_height(sheet, 18));
}

void DialogBox_HudPanel::draw_controls(int ox, int layout_h) {
  sprite::ISprite* sheet = game->sprites.get(kClassicBarSprite);
  const CPlayer& p = *player();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Nothing is drawn in peace mode, which leaves the bar's own picture visible there.
  if (p.combat_mode != 0) sheet->draw(ox + 368, layout_h - 40, p.safe_attack != 0 ? 4 : 5, nullptr);
  if (over(mx, my, layout_h, ox + 362, ox + 404)) {
    sheet->draw(ox + 362, layout_h - 46, 16, nullptr);
    draw_text_at(mx - 10, my - 20, combat_label(p), kLabelColour);
  }
  if (crusade_with_role()) {
    const bool hovered = over(mx, my, layout_h, ox + 324, ox + 357);
    if (p.town_side != 0) {
      if (hovered) {
        sheet->draw(ox + 325, layout_h - 46, 1, nullptr);
      } else {
        sheet->draw(ox + 324, layout_h - 46, 2, nullptr);
      }
    } else {
      sheet->draw(ox + 324, layout_h - 46, hovered ? 0 : 15, nullptr);
    }
  }
  std::string line;
  const std::int64_t need = game->calc_level_exp(p.level + 1);
  const render::IInput* input = render::get_input();
  // Ctrl swaps the location for the experience still missing. Once the total reaches the need, the
  // line stays empty and nothing is drawn.
  if (input != nullptr && input->is_ctrl_down()) {
    if (static_cast<std::int64_t>(p.experience) < need) {
      line = "Rest Exp: " + std::to_string(need - p.experience);
    }
  } else {
    line = game->map_display_name + " (" + std::to_string(p.tile_x) + "," +
           std::to_string(p.tile_y) + ")";
  }
  if (!line.empty()) {
    draw_text_centered(ox + 143, ox + 326, layout_h - 23, line.c_str(), kBlack);
    draw_text_centered(ox + 142, ox + 325, layout_h - 24, line.c_str(), {200, 200, 120, 255});
  }
}

void DialogBox_HudPanel::draw_menu_highlight(int ox, int layout_h) {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const ClassicMenuButton* button = menu_button_under(mx, my, ox, layout_h);
  if (button == nullptr) return;
  // The sheet needs no test here, since draw_classic_bar returns before this call when it is
  // missing.
  game->sprites.get(kClassicBarSprite)->draw(ox + button->draw_x, layout_h - 46, button->frame,
                                             nullptr);
  const int shift = button->window == 19 ? 20 : 10;
  draw_text_at(mx - shift, my - 20, button->tooltip, kLabelColour);
}

// A count of zero or less draws nothing. The Alt picture also needs the weapon skill mastered, and
// takes the same spot as the combat icon.
void DialogBox_HudPanel::draw_critical_count(int ox, int layout_h) {
  const CPlayer& p = *player();
  if (p.critical_count <= 0) return;
  const bool mastered = weapon_skill_mastered(game);
  const render::IInput* input = render::get_input();
  if (mastered && input != nullptr && input->is_alt_down()) {
    sprite::SpriteDrawParams params;
    params.alpha = 0.7f;
    params.blend_mode = 1;
    game->sprites.get(kClassicBarSprite)->draw(ox + 368, layout_h - 40, 3, &params);
  }
  text::TextStyle style;
  style.color = mastered ? kWhite : render::RgbaColor{10, 10, 10, 255};
  style.effect = mastered ? 6 : 1;
  text::draw_text_in_rect(1, ox + 362, layout_h - 46, 42, 41,
                          std::to_string(p.critical_count).c_str(), &style, 10);
}

// A talent takes precedence over a mount, in the same order as in the click handlers, so a click
// acts on what the slot shows.
void DialogBox_HudPanel::draw_talent_or_mount(int ox, int layout_h) {
  if (crusade_with_role()) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool hovered = mx >= ox + 326 && mx < ox + 356 && my >= layout_h - 46 && my < layout_h - 5;
  if (equipped_class_talent(game) != 0) {
    draw_talent_icon(game, ox + 326, layout_h - 46, 30, 41, 1.0f);
    if (hovered) talent_tooltip_request(game, ox + 341, layout_h - 46);
  } else if (has_active_mount(game)) {
    draw_mount_hud(game, ox + 326, layout_h - 46, 30, 41, 1.0f);
    if (hovered) mount_tooltip_request(game, ox + 341, layout_h - 46);
  }
}

// Columns count from the left edge of the screen, not from the bar's, and an inactive slot takes
// no column, so the shown effects close up.
void DialogBox_HudPanel::draw_timed_effects() {
  // The boost notices fill these slots; the bar only retires the ended ones.
  auto& effects = game->magic_stats.boosts;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  bool any = false;
  for (auto& effect : effects) {
    // The signed difference keeps working when the 32-bit clock wraps: an end of 5 seen at
    // 0xFFFFFFF0 gives 21 ms left, not an effect long over.
    if (effect.active != 0 && static_cast<std::int32_t>(effect.end_ms - now) <= 0) effect.active = 0;
    any = any || effect.active != 0;
  }
  if (!any) return;
  int column = 20;
  for (const auto& effect : effects) {
    if (effect.active == 0) continue;
    const std::int16_t item_id = effect.value;
    // If the item or its sprite is not found, only the icon is skipped; the remaining time is
    // still printed and the column used.
    if (const CItem* item = game->get_item_config(item_id); item != nullptr) {
      const ItemDraw draw = game->get_item_draw(item->display_id, 2, 0);
      if (draw.sprite != nullptr) {
        sprite::SpriteDrawParams params;
        params.scale = 0.5f;
        if (effect.kind != 0) {
          const auto& c = game->palette[effect.kind];
          params.tint = true;
          params.tint_r = c[0];
          params.tint_g = c[1];
          params.tint_b = c[2];
        }
        int ix = column;
        int iy = y + 32;
        if (item_id == 390 || item_id == 391) iy = y + 24;
        if (item_id == 867) ix = column + 6;
        draw.sprite->draw(ix, iy, draw.frame, &params);
      }
    }
    text::TextStyle style;
    style.effect = 3;
    style.size = 13;
    text::draw_text_in_rect(0, column - 16, y + 36, 32, 14,
                            format_effect_time(effect.end_ms, now).c_str(), &style, 5);
    column += 36;
  }
}

// The areas are tried in a fixed order because the talent or mount slot lies inside the crusade
// button's span. Returning false reports that the click met nothing usable.
bool DialogBox_HudPanel::on_click() {
  if (game == nullptr) return false;
  const int layout_h = render::get_screen_layout().logical_height;
  const int ox = classic_bar_left();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const CPlayer* p = player();
  const bool crusade = crusade_with_role();
  const bool on_talent = over(mx, my, layout_h, ox + 326, ox + 356);
  const int talent = equipped_class_talent(game);
  if (talent == 0 && has_active_mount(game) && !crusade && on_talent) {
    summon_mount(game);
    return true;
  }
  if (talent != 0 && !crusade && on_talent) {
    // The refused click still returns true, so it does not go on to the crusade test over the same
    // spot.
    if (game->is_moving_by_keys()) {
      add_event_message("Stop running before using the talent.", 10, true);
      return true;
    }
    std::int16_t tx = 0;
    std::int16_t ty = 0;
    player_tile(game, tx, ty);
    const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
    send_hud_command(game, build_hud_command(kCommandTalentUse, tx, ty, pending_target(game), now));
    game->remember_player_position();
    play_hud_click();
    return true;
  }
  if (over(mx, my, layout_h, ox + 324, ox + 357)) {
    if (!crusade_running() || p == nullptr) return false;
    const int window = crusade_duty_window(p->crusade_role);
    if (window == 0) return false;
    enable_dialog(window, 0, 0, 0, nullptr);
    play_hud_click();
    return true;
  }
  if (over(mx, my, layout_h, ox + 362, ox + 404)) {
    std::int16_t tx = 0;
    std::int16_t ty = 0;
    player_tile(game, tx, ty);
    const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
    // Only a command is sent. combat_mode is not changed here, so the icon and label follow once
    // the field itself does.
    send_hud_command(game, build_hud_command(kCommandCombatMode, tx, ty, {}, now));
    play_hud_click();
    return true;
  }
  const ClassicMenuButton* button = menu_button_under(mx, my, ox, layout_h);
  if (button == nullptr) return false;
  toggle_window(*this, button->window);
  play_hud_click();
  return true;
}

// Reports the click as handled wherever it lands, even when neither the mount window nor the
// talent request applies.
bool DialogBox_HudPanel::on_right_click() {
  if (game == nullptr) return true;
  const int layout_h = render::get_screen_layout().logical_height;
  const int ox = classic_bar_left();
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int talent = equipped_class_talent(game);
  if (talent == 0 && has_active_mount(game) && !crusade_with_role() &&
      over(mx, my, layout_h, ox + 326, ox + 356)) {
    toggle_mount_window(game, manager);
  } else if (talent != 0 && mx >= ox + 326 && mx < ox + 356 && my >= layout_h - 46 &&
             my < layout_h - 5) {
    send_talent_request(game);
    play_hud_click();
  }
  return true;
}
