/*
 * Draws the separate HUD pieces and handles their clicks, with one window per piece and one class
 * that branches on `kind`. make_hud_element turns a window id into a kind and index, and layout
 * picks the stored or default place. Each frame on_draw first records a moved place in the config,
 * then paints from the current player's values. The lock setting in ConfigManager is shared by the
 * pieces: while unlocked they can be dragged and left clicks act only on the lock piece, and while
 * locked they stay put and left clicks do their work.
 */
#include "client/ui/hud/dialog_box_hud_element.h"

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
#include "client/ui/hud/hud_command.h"
#include "client/ui/hud/hud_overlays.h"
#include "client/ui/hud/hud_services.h"
#include "client/ui/hud/hud_text_bounds.h"
#include "client/windows/crusade/crusade_duties.h"
#include "client/world/player/player_record.h"

namespace render = qm::shared::render;
namespace sprite = qm::shared::sprite;
namespace text = qm::shared::text;
using namespace qm::hud;

namespace qm::hud {

// Ids 102 to 107 become window buttons 0 to 5, so 104 gives index 2; other pieces get index -1.
// For an unknown id `kind` is not written, so the caller must not use it after false.
bool hud_piece_for_id(int id, int& kind, int& index) {
  index = -1;
  switch (id) {
    case 95: kind = kPieceHp; return true;
    case 96: kind = kPieceMp; return true;
    case 97: kind = kPieceSp; return true;
    case 98: kind = kPieceExperience; return true;
    case 99: kind = kPieceLocation; return true;
    case 100: kind = kPieceCombat; return true;
    case 101: kind = kPieceLock; return true;
    case 108: kind = kPieceTalent; return true;
    case 109: kind = kPieceCrusade; return true;
    default: break;
  }
  if (id >= 102 && id <= 107) {
    kind = kPieceWindowButton;
    index = id - 102;
    return true;
  }
  return false;
}

float hud_piece_opacity(int kind) {
  // The lock piece stays opaque in both states; the others fade to 0.55 while they can be moved.
  if (kind == kPieceLock) return 1.0f;
  return ConfigManager::get().display.hudLocked ? 1.0f : 0.55f;
}

}  // namespace qm::hud

namespace {

// These names are the keys under which places are stored in the config, so renaming one loses the
// place a player chose. Some differ from the kind: combat is "weapon" and talent is "ascension".
const char* piece_name(int kind, int index) {
  static const char* const kButtonNames[6] = {"btn0", "btn1", "btn2", "btn3", "btn4", "btn5"};
  switch (kind) {
    case kPieceHp: return "hp";
    case kPieceMp: return "mp";
    case kPieceSp: return "sp";
    case kPieceExperience: return "exp";
    case kPieceLocation: return "location";
    case kPieceCombat: return "weapon";
    case kPieceWindowButton: return index >= 0 && index < 6 ? kButtonNames[index] : "btn";
    case kPieceTalent: return "ascension";
    case kPieceCrusade: return "crusade";
    case kPieceLock: return "lock";
    default: return "";
  }
}

bool locked() { return ConfigManager::get().display.hudLocked; }

// May return null. on_draw stops in that case, which is why the frame helpers below use the sheet
// without a test.
sprite::ISprite* piece_sheet(CGame* game) {
  return game != nullptr ? game->sprites.get(kHudPieceSprite) : nullptr;
}

int frame_w(sprite::ISprite* sheet, int frame) {
  // A frame beyond the sheet's end measures 0, so a bar sized by it comes out empty instead of
  // reading a missing frame.
  return frame < sheet->frame_count() ? sheet->frame_rect(frame).width : 0;
}
int frame_h(sprite::ISprite* sheet, int frame) {
  return frame < sheet->frame_count() ? sheet->frame_rect(frame).height : 0;
}

void draw_frame(sprite::ISprite* sheet, int x, int y, int frame, float opacity) {
  sprite::SpriteDrawParams params;
  params.alpha = opacity;
  sheet->draw(x, y, frame, &params);
}

void fill(int x, int y, int w, int h, const render::RgbaColor& colour) {
  if (render::IRenderer* r = render::get_renderer(); r != nullptr && w > 0 && h > 0) {
    r->fill_rect(x, y, w, h, &colour);
  }
}

// Centred in the frame's box, then moved the least to stay on the piece and
// the screen: the frame can be narrower than its text (or missing), and a
// piece at the screen's edge would have the text cut there.
void centred_text(const IDialogBox& piece, int font, int x, int y, int w, int h,
                  const std::string& value, const render::RgbaColor& colour, int size) {
  // Both sizes come packed in one value, the width in the low 32 bits and the height in the high
  // 32: 0x0000000E00000028 is 40 wide and 14 high.
  const std::uint64_t extent = text::measure_text(font, value.c_str(), size, false);
  const auto tw = static_cast<int>(extent & 0xFFFFFFFFu);
  const auto th = static_cast<int>(extent >> 32);
  const auto& screen = render::get_screen_layout();
  // Negative when the text is wider than the room: a missing frame has w = 0, so a 60 pixel text
  // at x = 3 would start at 3 - 30 = -27. dx and dy hold the correction, and the whole box is
  // drawn shifted by them.
  const int left = x + (w - tw) / 2;
  const int top = y + (h - th) / 2;
  const int dx = keep_text_inside(left, tw, std::max<int>(piece.x, 0),
                                  std::min(piece.x + piece.w, screen.logical_width)) - left;
  const int dy = keep_text_inside(top, th, std::max<int>(piece.y, 0),
                                  std::min(piece.y + piece.h, screen.logical_height)) - top;
  text::TextStyle style;
  style.color = colour;
  style.effect = 5;
  style.size = size;
  text::draw_text_in_rect(font, x + dx, y + dy, w, h, value.c_str(), &style, 5);
}

// The experience total the player is measured against, that of the next level.
std::int64_t level_need(CGame* game, const CPlayer& player) {
  return game->calc_level_exp(player.level + 1);
}

}  // namespace

DialogBox_HudElement::DialogBox_HudElement(CGame* owner, int window_id, int piece_kind,
                                           int piece_index)
    : IDialogBox(window_id, owner), kind(piece_kind), index(piece_index),
      name(piece_name(piece_kind, piece_index)) {
  close_on_right_click = false;
  // layout reads kind, index and name, so it can run only once the initialisers have set them.
  layout();
}

// Works out the defaults from the current screen size and then looks for a stored place. The size
// is always the fixed one of the kind; only the position is stored.
void DialogBox_HudElement::layout() {
  const auto& screen = render::get_screen_layout();
  const int lw = screen.logical_width;
  const int lh = screen.logical_height;
  int pw = 0;
  int ph = 0;
  switch (kind) {
    case kPieceHp: default_x = 3; default_y = lh - 65; pw = 120; ph = 19; break;
    case kPieceMp: default_x = 3; default_y = lh - 45; pw = 120; ph = 19; break;
    case kPieceSp: default_x = 3; default_y = lh - 25; pw = 120; ph = 19; break;
    case kPieceExperience:
      default_x = (lw - 611) / 2 + 123; default_y = lh - 57; pw = 171; ph = 12; break;
    case kPieceLocation:
      default_x = (lw - 616) / 2 + 123; default_y = lh - 41; pw = 176; ph = 35; break;
    case kPieceCombat: default_x = lw - 317; default_y = lh - 50; pw = 49; ph = 47; break;
    case kPieceLock: default_x = lw - 25; default_y = lh - 30; pw = 23; ph = 28; break;
    case kPieceWindowButton:
      // On a layout 800 wide, buttons 0 to 5 start at 532 to 732 in steps of 40. The last ends at
      // 772, just before the lock piece at 775, and the combat piece ends at 532 where the first
      // begins.
      default_x = lw + 40 * index - 268; default_y = lh - 50; pw = 40; ph = 47; break;
    case kPieceTalent: default_x = 127; default_y = lh - 50; pw = 45; ph = 47; break;
    case kPieceCrusade: default_x = lw - 366; default_y = lh - 50; pw = 45; ph = 47; break;
    default: break;
  }
  int px = default_x;
  int py = default_y;
  int stored_x = 0;
  int stored_y = 0;
  // A stored place that would put the piece even partly off the layout is
  // left in the file but not used.
  if (ConfigManager::get().find_hud_element_pos(name, stored_x, stored_y) && stored_x >= 0 &&
      stored_y >= 0 && stored_x + pw <= lw && stored_y + ph <= lh) {
    px = stored_x;
    py = stored_y;
  }
  set_rect(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py),
           static_cast<std::int16_t>(pw), static_cast<std::int16_t>(ph));
  // Marks the place as already recorded; otherwise on_draw would take this assignment for a drag
  // and write it to the config.
  saved_x = x;
  saved_y = y;
}

void DialogBox_HudElement::reset_position() {
  // Refreshes the defaults and the size for the current screen. It may also apply a stored place,
  // so the position is overwritten afterwards.
  layout();
  x = static_cast<std::int16_t>(default_x);
  y = static_cast<std::int16_t>(default_y);
  saved_x = x;
  saved_y = y;
}

bool DialogBox_HudElement::is_shown() const {
  // The talent piece doubles as the mount piece, so an active mount keeps it visible without a
  // talent.
  if (kind == kPieceTalent) return equipped_class_talent(game) != 0 || has_active_mount(game);
  if (kind == kPieceCrusade) {
    const CPlayer* p = player();
    return crusade_running() && p != nullptr && p->crusade_role != 0;
  }
  return true;
}

// Gives the part of the piece to be highlighted, which can be smaller than the window: 45 of 49
// pixels for combat, 36 of 40 for a window button. For the talent piece it depends on which talent
// is equipped.
void DialogBox_HudElement::highlight_rect(int& out_x, int& out_y, int& out_w, int& out_h) const {
  out_x = x;
  out_y = y;
  out_w = w;
  out_h = h;
  if (kind == kPieceCombat) {
    out_w = 45;
    out_h = 45;
  } else if (kind == kPieceWindowButton) {
    out_w = 36;
    out_h = 45;
  } else if (kind == kPieceTalent) {
    const int t = equipped_class_talent(game);
    int dy = 0;
    int width = 0;
    switch (t) {
      case 1: case 2: case 7: dy = 2; width = 34; break;
      case 3: case 4: case 6: dy = 1; width = 34; break;
      case 5: case 9: dy = 2; width = 43; break;
      case 8: dy = 1; width = 43; break;
      // With no talent, or one without an entry here, the full piece is highlighted.
      default: return;
    }
    out_y += dy;
    out_w = width;
    out_h = 42;
  }
}

bool DialogBox_HudElement::can_drag() const { return !locked(); }

// False while unlocked, so tooltips and hover frames do not appear during dragging.
bool DialogBox_HudElement::hovered() const { return locked() && is_mouse_in(0, 0, w, h); }

// Layers go from back to front: plate, bar, trail, text, then the hunger tooltip. Frame 1 is the
// plate; frame 3 is only measured, to size the bar. The caller must have made sure the sheet
// exists. Without a player the bare plate remains.
void DialogBox_HudElement::draw_gauge(float opacity) {
  sprite::ISprite* sheet = piece_sheet(game);
  const CPlayer* p = player();
  draw_frame(sheet, x, y, 1, opacity);
  if (p == nullptr) return;
  // Starts with the health values; the branches below replace them for mana and stamina.
  int value = p->hp;
  int max = game->calc_max_hp();
  render::RgbaColor colour{190, 25, 25, 255};
  render::RgbaColor trail_colour{255, 180, 80, 180};
  if (kind == kPieceHp && p->poisoned != 0) colour = {25, 190, 25, 255};
  if (kind == kPieceMp) {
    value = p->mp;
    max = game->calc_max_mp();
    colour = {30, 60, 190, 255};
    trail_colour = {150, 220, 255, 180};
  } else if (kind == kPieceSp) {
    value = p->sp;
    max = game->calc_max_sp();
    colour = {45, 130, 55, 255};
    trail_colour = {255, 255, 150, 180};
  }
  // Keeps the divisions below from dividing by zero, and gives std::clamp a valid range.
  max = std::max(max, 1);
  const int e = std::clamp(value, 0, max);
  const int area_w = frame_w(sheet, 3);
  const int area_h = frame_h(sheet, 3);
  // Filled width in pixels: 150 of 200 on an area 112 wide gives 84. The product is taken in 64
  // bits because large values times the width could overflow an int.
  const int f = static_cast<int>(static_cast<std::int64_t>(e) * area_w / max);
  const int fill_h = kind == kPieceSp ? area_h - 5 : area_h;
  if (f > 0) {
    if (kind != kPieceSp) {
      fill(x + 4, y + 3, f, area_h, colour);
    } else {
      const int hunger = std::clamp(p->hunger, 0, 100);
      // The stamina bar shares its area with hunger. With area_h 13, stamina fills rows y + 3 to y
      // + 10, the dividing line is y + 11 and hunger takes y + 12 to y + 15, ending where a full
      // bar would. Below a height of 6 no row is left for stamina.
      if (area_h >= 6) fill(x + 4, y + 3, f, area_h - 5, colour);
      fill(x + 4, y + area_h - 2, area_w, 1, {0, 0, 0, 200});
      if (area_w * hunger / 100 > 0) {
        fill(x + 4, y + area_h - 1, area_w * hunger / 100, 4, {95, 45, 140, 255});
      }
    }
  }
  // The trail must be fed on each draw to follow the value over time. It gets the clamped value,
  // so what it shows can be compared with e.
  trail.update(e, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  const int s = trail.shown_rounded();
  if (e < s) {
    // The lost part is painted from the end of the bar to the trail's end: with width 112 and max
    // 200, a value of 150 and a trail of 175 give f = 84 and t = 98, so 14 pixels. The cap is
    // needed when the maximum has dropped below the trail.
    const int t = std::min(area_w, static_cast<int>(static_cast<std::int64_t>(s) * area_w / max));
    if (f < t && fill_h > 0) fill(x + f + 4, y + 3, t - f, fill_h, trail_colour);
  }
  const int plate_w = frame_w(sheet, 1);
  const int plate_h = frame_h(sheet, 1);
  if (kind == kPieceHp && p->poisoned != 0) {
    text::TextStyle style;
    // The black copy, one pixel right and down, is drawn first so that it lies under the white
    // text as a shadow.
    style.color = {0, 0, 0, 255};
    style.opacity = 0.8f;
    text::draw_text(6, x + 7, y + 3, "Poisoned", &style);
    style.color = {255, 255, 255, 255};
    style.opacity = 1.0f;
    text::draw_text(6, x + 6, y + 2, "Poisoned", &style);
  } else {
    centred_text(*this, 0, x, y - 2, plate_w, plate_h,
                 std::to_string(e) + "/" + std::to_string(max), {255, 255, 255, 255}, 14);
  }
  if (kind != kPieceSp) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Tests the plate's area directly instead of calling hovered, so the hunger tooltip also appears
  // while the HUD is unlocked.
  if (mx < x || mx >= x + plate_w || my < y || my >= y + plate_h) return;
  render::IRenderer* renderer = render::get_renderer();
  if (renderer == nullptr) return;
  const std::string label = "Hunger: " + std::to_string(std::clamp(p->hunger, 0, 100)) + "%";
  const int tw = renderer->default_text_width(label.c_str());
  const int lw = render::get_screen_layout().logical_width;
  // The box is tw + 14 wide and starts 12 right of the pointer. With a layout 800 wide, tw 80 and
  // the pointer at 700, it would end at 806, so it starts at 705 and ends at 799. Near the top
  // edge it goes below the pointer instead of above.
  const int box_x = mx + tw + 26 > lw - 1 ? lw - tw - 15 : mx + 12;
  const int box_y = my - 20 < 0 ? my + 16 : my - 20;
  const render::RgbaColor back{0, 0, 0, 200};
  const render::RgbaColor edge{80, 60, 30, 200};
  renderer->fill_rect(box_x, box_y, tw + 14, 17, &back);
  renderer->draw_rect(box_x, box_y, tw + 14, 17, &edge, 1);
  text::TextStyle style;
  text::draw_text(0, box_x + 7, box_y + 2, label.c_str(), &style);
}

void DialogBox_HudElement::on_draw() {
  sprite::ISprite* sheet = piece_sheet(game);
  if (sheet == nullptr) return;
  // Records a dragged place in the config as soon as it differs from the last one. This comes
  // before the is_shown test, so a hidden piece keeps its place too. Writing the file is left to
  // on_click, when the HUD is locked.
  if (!locked() && (x != saved_x || y != saved_y)) {
    ConfigManager::get().set_hud_element_pos(name, x, y);
    saved_x = x;
    saved_y = y;
  }
  if (!is_shown()) return;
  const float a = hud_piece_opacity(kind);
  const CPlayer* p = player();
  const bool hover = hovered();
  switch (kind) {
    case kPieceHp:
    case kPieceMp:
    case kPieceSp:
      draw_gauge(a);
      break;
    case kPieceExperience: {
      draw_frame(sheet, x, y, 2, a);
      if (p == nullptr) break;
      const std::int64_t need = level_need(game, *p);
      // A need of 0 gives an empty bar instead of a division by zero, and experience beyond the
      // need stops at 100.0%. 2500 of 10000 gives 0.25, labelled "25.0%".
      const double ratio =
          need != 0 ? std::min(static_cast<double>(p->experience) / static_cast<double>(need), 1.0)
                    : 0.0;
      const int d = static_cast<int>(frame_w(sheet, 5) * ratio);
      if (d > 0) fill(x + 3, y + 2, d, frame_h(sheet, 5), {214, 178, 40, 255});
      char label[32];
      std::snprintf(label, sizeof label, "%.1f%%", ratio * 100.0);
      centred_text(*this, 0, x, y, frame_w(sheet, 2), frame_h(sheet, 2), label, {255, 255, 255, 255}, 12);
      break;
    }
    case kPieceLocation: {
      draw_frame(sheet, x, y, 0, a);
      if (p == nullptr) break;
      std::string line;
      const render::IInput* input = render::get_input();
      // Holding Ctrl swaps the map name and tile for the experience still missing. When none is
      // missing the line stays empty and no text is drawn.
      if (input != nullptr && input->is_ctrl_down()) {
        const std::int64_t need = level_need(game, *p);
        if (static_cast<std::int64_t>(p->experience) < need) {
          line = "Rest Exp: " + std::to_string(need - p->experience);
        }
      } else {
        line = game->map_display_name + " (" + std::to_string(p->tile_x) + "," +
               std::to_string(p->tile_y) + ")";
      }
      if (!line.empty()) {
        centred_text(*this, 0, x, y, frame_w(sheet, 0), frame_h(sheet, 0), line, {200, 200, 120, 255}, 14);
      }
      break;
    }
    case kPieceCombat: {
      if (p == nullptr) {
        draw_frame(sheet, x, y, 26, a);
        break;
      }
      const render::IInput* input = render::get_input();
      const bool ready = input != nullptr && input->is_alt_down() && weapon_skill_mastered(game) &&
                         p->critical_count > 0;
      const bool safe = p->safe_attack != 0;
      // Frame 26 is peace, also used without a player. In combat mode, a safe attack without Alt
      // gives 23 and a plain one 20; when the critical is ready they become 22 and 21. In peace a
      // ready critical gives 29 or 27.
      int frame = 26;
      if (p->combat_mode != 0) {
        frame = ready ? (safe ? 22 : 21) : (safe ? 23 : 20);
      } else if (ready) {
        frame = safe ? 29 : 27;
      }
      draw_frame(sheet, x, y, frame, a);
      if (p->critical_count > 0) {
        hud_count_label_request(x + 22, y + 20, std::to_string(p->critical_count).c_str(), safe);
      }
      if (hover) {
        hud_tooltip_request(x + w / 2, y,
                            p->combat_mode == 0 ? "Peace" : (safe ? "Safe Attack" : "Attack"));
      }
      break;
    }
    case kPieceWindowButton: {
      if (index < 0 || index > 5) break;
      const HudButton& button = kHudButtons[index];
      draw_frame(sheet, x, y, hover ? button.hovered : button.normal, a);
      if (hover) hud_tooltip_request(x + 20, y, button.tooltip);
      break;
    }
    case kPieceTalent: {
      // Talents 1 to 12 have an icon, 0 means the mount takes the piece, and any other value draws
      // nothing.
      const int talent = equipped_class_talent(game);
      if (talent >= 1 && talent <= 12) {
        draw_talent_icon(game, x + 4, y + 2, w - 10, h - 4, a);
        if (hover) talent_tooltip_request(game, x + w / 2, y);
      } else if (talent == 0) {
        draw_mount_hud(game, x, y, w, h, a);
        if (hover) mount_tooltip_request(game, x + w / 2, y);
      }
      break;
    }
    case kPieceCrusade:
      draw_frame(sheet, x, y, 39, a);
      if (hover) hud_tooltip_request(x + w / 2, y, "Crusade");
      break;
    case kPieceLock:
      draw_frame(sheet, x, y, locked() ? 24 : 25, 1.0f);
      // Uses the plain mouse test because hovered is false while unlocked, and the tooltip is
      // needed in both states.
      if (is_mouse_in(0, 0, w, h)) {
        hud_tooltip_request(x + w / 2, y, locked() ? "Unlock HUD" : "Lock HUD");
      }
      break;
    default:
      break;
  }
}

bool DialogBox_HudElement::on_click() {
  ConfigManager& config = ConfigManager::get();
  if (kind == kPieceLock) {
    // Handled ahead of the locked test below; otherwise an unlocked HUD could not be locked again.
    config.set_hud_locked(!config.display.hudLocked);
    // Locking also writes the places kept while dragging.
    if (config.display.hudLocked) config.save();
    play_hud_click();
    return true;
  }
  // While unlocked, a left click serves only to move the piece and must not trigger its action.
  if (!locked() || !is_shown()) return true;
  switch (kind) {
    case kPieceCombat: {
      std::int16_t tx = 0;
      std::int16_t ty = 0;
      player_tile(game, tx, ty);
      const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      // Only sends the request. Nothing is changed here, so the piece shows the new mode once the
      // player's combat_mode differs.
      send_hud_command(game, build_hud_command(kCommandCombatMode, tx, ty, {}, now));
      play_hud_click();
      break;
    }
    case kPieceWindowButton: {
      if (index < 0 || index > 5) break;
      const int window = kHudButtons[index].window;
      // The button toggles its window; without a manager the state is unknown and the window is
      // opened.
      if (manager != nullptr && manager->is_enabled(window)) {
        disable_dialog(window);
      } else {
        enable_dialog(window, 0, 0, 0, nullptr);
      }
      play_hud_click();
      break;
    }
    case kPieceTalent: {
      // Without a talent the piece stands for the mount, so the click goes there and no talent
      // command is sent.
      if (equipped_class_talent(game) == 0) {
        summon_mount(game);
        break;
      }
      // A talent is refused, with a message, while the player is moving by keys.
      if (game != nullptr && game->is_moving_by_keys()) {
        add_event_message("Stop running before using the talent.", 10, true);
        break;
      }
      std::int16_t tx = 0;
      std::int16_t ty = 0;
      player_tile(game, tx, ty);
      const auto bytes = build_hud_command(kCommandTalentUse, tx, ty, pending_target(game),
                                           static_cast<std::uint32_t>(qm::shared::get_time_ms()));
      send_hud_command(game, bytes);
      if (game != nullptr) game->remember_player_position();
      play_hud_click();
      break;
    }
    case kPieceCrusade: {
      const CPlayer* p = player();
      const int window = crusade_duty_window(p != nullptr ? p->crusade_role : 0);
      // 0 means that the role, or the lack of a player, has no duty window to open.
      if (window == 0) break;
      enable_dialog(window, 0, 0, 0, nullptr);
      play_hud_click();
      break;
    }
    default:
      break;
  }
  return true;
}

bool DialogBox_HudElement::on_right_click() {
  if (kind != kPieceTalent || !is_shown()) return true;
  if (equipped_class_talent(game) == 0) {
    // The mount window opens only while the HUD is locked; the talent request below has no such
    // condition.
    if (has_active_mount(game) && locked()) toggle_mount_window(game, manager);
    return true;
  }
  send_talent_request(game);
  play_hud_click();
  return true;
}

std::unique_ptr<IDialogBox> make_hud_element(int window_id, CGame* game) {
  int kind = 0;
  int index = -1;
  // An id that belongs to no HUD piece gives null, so callers must test the result. Otherwise the
  // caller owns the new window.
  if (!hud_piece_for_id(window_id, kind, index)) return nullptr;
  return std::make_unique<DialogBox_HudElement>(game, window_id, kind, index);
}
