/*
 * Draws and works the level-up page inside the character window: free points are moved into
 * pending increments of six stats, by hand or through a class preset, and OK sends them as one
 * message. The base stats are only read here; the points and increments live in the player record,
 * so an unfinished choice survives closing the page. Opening the page brings up the character
 * window, which then calls draw_in_host and click_in_host with its scale applied. Both derive the
 * layout from class_offer_open, so a position changed in one must change in the other.
 */
#include "client/windows/character/dialog_box_level_up_setting.h"

#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/rgba_word.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::IntRect;
using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr std::uint32_t kLevelUpMessage = 0x11A01000;
// Four bytes of message number, two left zero and six 16-bit increments: 4 + 2 + 12 = 18.
constexpr std::size_t kLevelUpBytes = 18;
constexpr int kMajesticWindow = 42;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr const char* kRowNames[6] = {"Strength", "Vitality", "Dexterity", "Intelligence", "Magic", "Agility"};
constexpr std::uint32_t kTitle = 0xFF4AA6D4u;
constexpr std::uint32_t kLabel = 0xFFBAB2ACu;
constexpr std::uint32_t kValue = 0xFFE2DEDCu;
constexpr std::uint32_t kPlainNew = 0xFFE2ECF0u;
constexpr std::uint32_t kRaised = 0xFF8EFF7Du;
constexpr std::uint32_t kLine = 0xD9344654u;
constexpr std::uint32_t kGrey = 0xFF78868Cu;
constexpr std::uint8_t kRight = 2;

void sound() { AudioManager::instance().play_sound(kEffectSounds, kClickSound, 5, 0); }

void text_in(int x, int y, int w, const std::string& text, std::uint32_t colour, std::uint8_t flags, int size = 0) {
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.size = size;
  qm::shared::text::draw_text_in_rect(0, x, y, w, 16, text.c_str(), &style, flags);
}

bool ctrl_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_ctrl_down();
}
bool shift_down() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->is_shift_down();
}

}  // namespace

void draw_centered_label(int x, int y, int width, const char* text, RgbaColor colour, int size) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text_in_rect(0, x, y, width, 16, text, &style, 1);
}

DialogBox_LevelUpSetting::DialogBox_LevelUpSetting(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(0, 0, 360, 493);
  close_on_right_click = false;
}

bool DialogBox_LevelUpSetting::on_enable(int, std::int64_t, int, const char*) {
  if (enabled) return true;
  if (game != nullptr && game->player != nullptr) points_at_open = game->player->levelup_points;
  DialogManager* dialogs = get_dialog_manager();
  // Asked before open_character_tab, which opens the sheet. Only a sheet opened by this call is
  // placed; one already on screen stays where it is.
  const bool sheet_was_open = dialogs != nullptr && dialogs->is_enabled(DialogBox_Character::kId);
  open_character_tab(game, kId);
  if (!sheet_was_open && dialogs != nullptr && game != nullptr) {
    IDialogBox* sheet = dialogs->get_dialog(DialogBox_Character::kId);
    int place_x = 0;
    int place_y = 0;
    if (sheet != nullptr && qm::client::navi::place_below_bubble(*game, DialogBox_Character::kWidth,
                                                                 DialogBox_Character::kHeight, place_x, place_y)) {
      sheet->x = static_cast<std::int16_t>(place_x);
      sheet->y = static_cast<std::int16_t>(place_y);
    }
  }
  return true;
}

// True while all base stats still equal the starting value. Pending increments are not looked at,
// so the class cards stay on offer after a preset is picked, until the base stats themselves
// change. A starting value of 0 or less means no offer.
bool DialogBox_LevelUpSetting::class_offer_open() const {
  if (game == nullptr || game->player == nullptr || game->starting_stat_value <= 0) return false;
  const auto& stats = game->player->base_stats;
  return std::all_of(stats.begin(), stats.end(), [&](std::int32_t v) { return v == game->starting_stat_value; });
}

bool DialogBox_LevelUpSetting::increments_pending() const {
  if (game == nullptr || game->player == nullptr) return false;
  const auto& inc = game->player->levelup_increments;
  return std::any_of(inc.begin(), inc.end(), [](std::int16_t v) { return v != 0; });
}

// Ordinary points come first: with a single point unspent or an increment still pending, MAJESTIC
// stays off.
bool DialogBox_LevelUpSetting::majestic_available() const {
  const Screen_OnGame* screen = get_game_screen();
  return screen != nullptr && screen->majestic_points >= 1 && game->player->levelup_points <= 0 &&
         !increments_pending();
}

// Each preset puts p into its two main stats and the rest, s, into a third, in the order of
// kRowNames. With p = 20 and a total of 50, s is 10 and the WARRIOR gets 20 strength, 10 vitality
// and 20 dexterity. s is held between 0 and p, so a total of 30 gives s = 0 and a cost of 40, more
// than the total.
DialogBox_LevelUpSetting::Preset DialogBox_LevelUpSetting::preset(int index) const {
  const int p = game != nullptr ? game->class_stat_points : 0;
  const int s = std::min(p, std::max(0, (game != nullptr ? game->class_total_points : 0) - 2 * p));
  switch (index) {
    case 0: return {"WARRIOR", "TANK", "sprites/interface/warrior.png", {p, s, p, 0, 0, 0}};
    case 1: return {"MAGE", "CASTER", "sprites/interface/mage.png", {0, s, 0, p, p, 0}};
    case 2: return {"BATTLE MAGE", "HYBRID", "sprites/interface/battlemage.png", {s, 0, 0, p, p, 0}};
    default: return {"ARCHER", "RANGED", "sprites/interface/archer.png", {0, s, p, 0, 0, p}};
  }
}

int DialogBox_LevelUpSetting::preset_cost(const Preset& preset) {
  int cost = 0;
  for (const int v : preset.increments) cost += v;
  return cost;
}

void DialogBox_LevelUpSetting::draw_in_host() {
  if (game == nullptr || game->player == nullptr) return;
  auto* r = qm::shared::render::get_renderer();
  if (r == nullptr) return;
  const CPlayer& player = *game->player;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool offer = class_offer_open();
  // Without the class cards, the points, the stat rows and the key hint move up by 104 pixels, so
  // the first row goes from 262 to 158; the MAJESTIC and OK buttons keep their place.
  // click_stat_button repeats this shift.
  const int o = offer ? 0 : -104;
  const int small = window_drawing::small_size();
  if (offer) {
    const bool unlocked = player.level >= kClassLevel;
    text_in(x + 8, y + 66, 344, unlocked ? "Choose your class" : "Your class unlocks at level 5",
            unlocked ? kTitle : kLabel, 1);
    for (int i = 0; i < 4; ++i) {
      const Preset card = preset(i);
      const int cx = x + 8 + 88 * i;
      const int cy = y + 86;
      const bool hovered = unlocked && mx >= cx && mx < cx + 80 && my >= cy && my < cy + 112;
      const RgbaColor fill = rgba(hovered ? 0xF5161D22u : 0xEB0B0C0Du);
      const RgbaColor edge = rgba(hovered ? 0xFF4AA6D4u : 0xE62E4654u);
      r->fill_rect(cx, cy, 80, 112, &fill);
      r->draw_rect(cx, cy, 80, 112, &edge, 1);
      std::int32_t iw = 0, ih = 0;
      if (r->get_image_size(card.image, &iw, &ih) && iw > 0 && ih > 0) {
        // The largest scale that fits 72 x 80 and keeps the proportions: a picture of 100 x 160
        // gets 0.5 and is drawn at 50 x 80, centred across the card.
        const float scale = std::min(80.0f / ih, 72.0f / iw);
        const float sw = iw * scale;
        const float sh = ih * scale;
        const RgbaColor white{255, 255, 255, 255};
        r->draw_image(card.image, cx + (80 - sw) / 2, cy + 3 + (80 - sh) / 2, sw, sh, 0, 0, iw, ih, &white, false,
                      false, nullptr, 0.0f, 0.0f);
      }
      draw_centered_label(cx, cy + 85, 80, card.name,
                          rgba(!unlocked ? 0xFF78868Cu : hovered ? 0xFF96DEFFu : 0xFFE2DEDCu), small + 1);
      draw_centered_label(cx, cy + 98, 80, card.role, rgba(kGrey), small);
    }
  } else {
    text_in(x + 8, y + 68, 344, "When level up, your specific stats", kLabel, 1);
    text_in(x + 8, y + 84, 344, "will be increased by setting.", kLabel, 1);
  }
  text_in(x + 8, y + 210 + o, 168, "Points left", kTitle, kRight);
  window_drawing::draw_text_colored(x + 184, y + 210 + o, std::to_string(player.levelup_points).c_str(),
                                    rgba(player.levelup_points > 0 ? 0xFF58D53Au : kPlainNew), 0);
  window_drawing::draw_text_colored(x + 12, y + 236 + o, "Stat", rgba(kTitle), 0);
  text_in(x + 118, y + 236 + o, 60, "Cur", kTitle, kRight);
  text_in(x + 178, y + 236 + o, 60, "New", kTitle, kRight);
  const RgbaColor line = rgba(kLine);
  r->fill_rect(x + 8, y + 254 + o, 344, 1, &line);
  const auto* input = qm::shared::render::get_input();
  const bool down = input != nullptr && input->is_mouse_down(0);
  for (int i = 0; i < 6; ++i) {
    // The buttons start one pixel above the text line and are 18 high; click_stat_button uses the
    // same band, written as 261.
    const int ry = y + 262 + 24 * i + o;
    const int base = player.base_stats[static_cast<std::size_t>(i)];
    const int inc = player.levelup_increments[static_cast<std::size_t>(i)];
    window_drawing::draw_text_colored(x + 12, ry, kRowNames[i], rgba(kLabel), 0);
    text_in(x + 118, ry, 60, std::to_string(base), kValue, kRight);
    text_in(x + 178, ry, 60, std::to_string(base + inc), inc > 0 ? kRaised : kPlainNew, kRight);
    const auto on = [&](int bx) { return mx >= bx && mx < bx + 18 && my >= ry - 1 && my < ry + 17; };
    draw_skin_icon_button(r, x + 294, ry - 1, 18, 0, on(x + 294), on(x + 294) && down, inc > 0);
    draw_skin_icon_button(r, x + 318, ry - 1, 18, 1, on(x + 318), on(x + 318) && down,
                          base + inc < game->max_stat_value && player.levelup_points > 0);
  }
  // Dims the rows until a class is picked; click_in_host swallows clicks there under the same
  // condition.
  if (offer && !increments_pending()) {
    const RgbaColor dim = rgba(0x96000000u);
    r->fill_rect(x + 8, y + 256, 344, 146, &dim);
  }
  r->fill_rect(x + 8, y + 404 + o, 344, 1, &line);
  text_in(x + 8, y + 410 + o, 344, "Ctrl: +5   Shift: +10   Ctrl+Shift: all", kGrey, 1, small);
  const IntRect majestic{x + 8, y + 463, 130, 22};
  const IntRect ok{x + 222, y + 463, 130, 22};
  const auto over = [&](const IntRect& b) {
    return mx >= b.x && mx < b.x + b.width && my >= b.y && my < b.y + b.height;
  };
  draw_skin_button(r, majestic, "MAJESTIC", over(majestic), majestic_available(), false);
  draw_skin_button(r, ok, "OK", over(ok), true, increments_pending());
}

// Handles one row's plus and minus buttons; false lets click_in_host go on to the next row. Points
// and increment change by the same amount in opposite directions, so their sum stays the same and
// the base stat is not touched.
bool DialogBox_LevelUpSetting::click_stat_button(int row) {
  CPlayer& player = *game->player;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const int o = class_offer_open() ? 0 : -104;
  const int ry = y + 261 + 24 * row + o;
  // Rows are 24 apart but 18 high, so the 6 pixels between them belong to no row.
  if (my < ry || my >= ry + 18) return false;
  // While the majestic window is open the buttons still sound and take the click, but nothing
  // moves.
  const bool locked = manager != nullptr && manager->is_enabled(kMajesticWindow);
  const int base = player.base_stats[static_cast<std::size_t>(row)];
  std::int16_t& inc = player.levelup_increments[static_cast<std::size_t>(row)];
  const bool ctrl = ctrl_down();
  const bool shift = shift_down();
  if (mx >= x + 318 && mx < x + 336 && base + inc < game->max_stat_value && player.levelup_points > 0) {
    // At least 1 here, as are the points, by the test above, so a plain click needs no clamp. With
    // Ctrl, 3 points left and room for 40, the amount is 3.
    const int room = game->max_stat_value - base - inc;
    int amount = 1;
    if (ctrl && shift) {
      amount = std::min(player.levelup_points, room);
    } else if (ctrl) {
      amount = std::min({5, player.levelup_points, room});
    } else if (shift) {
      amount = std::min({10, player.levelup_points, room});
    }
    if (!locked) {
      player.levelup_points -= amount;
      inc = static_cast<std::int16_t>(inc + amount);
    }
    sound();
    return true;
  }
  if (mx >= x + 294 && mx < x + 312 && inc >= 1) {
    int amount = 1;
    if (ctrl && shift) {
      amount = inc;
    } else if (ctrl) {
      // The type is spelled out because inc is 16 bits wide and 5 is an int, which std::min would
      // not accept together.
      amount = std::min<int>(inc, 5);
    } else if (shift) {
      amount = std::min<int>(inc, 10);
    }
    if (!locked) {
      inc = static_cast<std::int16_t>(inc - amount);
      player.levelup_points += amount;
    }
    sound();
    return true;
  }
  return false;
}

bool DialogBox_LevelUpSetting::click_in_host() {
  if (game == nullptr || game->player == nullptr) return false;
  CPlayer& player = *game->player;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (class_offer_open()) {
    if (player.level >= kClassLevel) {
      for (int i = 0; i < 4; ++i) {
        const int cx = x + 8 + 88 * i;
        if (mx < cx || mx >= cx + 80 || my < y + 86 || my >= y + 198) continue;
        // A preset replaces the pending increments instead of adding to them, so these count as
        // available again: 10 points left and 40 pending make 50, and a preset costing 50 leaves
        // 0.
        int available = player.levelup_points;
        for (const std::int16_t v : player.levelup_increments) available += v;
        const Preset card = preset(i);
        const int cost = preset_cost(card);
        if (cost > available) return true;
        for (std::size_t k = 0; k < 6; ++k) player.levelup_increments[k] = static_cast<std::int16_t>(card.increments[k]);
        player.levelup_points = available - cost;
        sound();
        return true;
      }
    }
    // Until something is pending, each click above the bottom buttons ends here, which keeps the
    // dimmed rows shut even for a player below the class level.
    if (!increments_pending() && my < y + 463) return true;
  }
  for (int row = 0; row < 6; ++row) {
    if (click_stat_button(row)) return true;
  }
  if (my >= y + 463 && my < y + 485 && mx >= x + 222 && mx < x + 352) {
    // Every pending increment goes out, also those kept from an earlier
    // opening (the points then equal those at this opening).
    if (increments_pending() || player.levelup_points != points_at_open) {
      std::uint8_t message[kLevelUpBytes] = {};
      qm::shared::net::put_u32(message, kLevelUpMessage);
      for (std::size_t k = 0; k < 6; ++k) {
        qm::shared::net::put_u16(message + 6 + 2 * k, static_cast<std::uint16_t>(player.levelup_increments[k]));
      }
      send_message(message, sizeof message, true);
    }
    // The increments are not cleared here. The character window notices on its next draw that this
    // page is gone and shows CHARACTER, or closes too if it was opened for this tab.
    close();
    sound();
    return true;
  }
  if (my >= y + 463 && my < y + 485 && mx >= x + 8 && mx < x + 138) {
    // When MAJESTIC is unavailable the button still takes the click, without a sound.
    if (majestic_available()) {
      close();
      enable_dialog(kMajesticWindow, 0, 0, 0, nullptr);
      sound();
    }
    return true;
  }
  return false;
}
