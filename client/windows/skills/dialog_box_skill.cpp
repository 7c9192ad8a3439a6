/*
 * Lists the character's skills in a scrolled window, below a class talent row when there is one,
 * and turns clicks into commands to the server. on_draw applies the wheel and clamps the scroll
 * before it draws the rows; the scroll bar comes last, so a drag shows in the rows one frame
 * later. on_click tries the close button, the talent row and then the skill rows, where
 * start_skill decides whether a command goes out. Drawing and clicking each work out the row
 * positions, so their offsets have to change together.
 */
#include "client/windows/skills/dialog_box_skill.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/render_types.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/skills/skill_texts.h"
#include "client/windows/talents/class_talent_tables.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

using qm::shared::render::RgbaColor;
namespace t = skill_text;

constexpr int kSkillTable = 2;
constexpr int kSkillCount = 60;
constexpr int kHeaderHeight = 28;
constexpr int kRowsAlone = 17;
constexpr int kRowsUnderTalent = 16;
constexpr int kMinThumb = 18;
constexpr int kRowRight = 247;
constexpr int kRowLeft = 25;
constexpr std::uint16_t kCommandTalent = 2734;
constexpr std::uint16_t kCommandSkill = 2578;
constexpr std::size_t kCommonCommandSize = 27;
constexpr std::uint8_t kNoticeColour = 10;

constexpr RgbaColor kTrack{10, 10, 10, 200};
constexpr RgbaColor kTrackLine{65, 48, 22, 180};
constexpr RgbaColor kTalentFill{140, 100, 20, 70};
constexpr RgbaColor kHoverFill{28, 28, 28, 180};
constexpr RgbaColor kGold{200, 168, 55, 255};
constexpr RgbaColor kBadgeText{14, 20, 19, 255};
constexpr RgbaColor kHovered{255, 255, 255, 255};
constexpr RgbaColor kStartable{200, 205, 210, 255};
constexpr RgbaColor kIdle{100, 100, 100, 255};
constexpr RgbaColor kMarkerOn{210, 210, 210, 255};
constexpr RgbaColor kMarkerOff{65, 48, 22, 200};
constexpr RgbaColor kThumb{80, 60, 30, 230};
constexpr RgbaColor kThumbOutline{80, 60, 30, 200};

void text_at(int x, int y, const std::string& text, const RgbaColor& colour, int size = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  qm::shared::text::draw_text(0, x, y, text.c_str(), &style);
}

// The record keeps no idle flag: walking, running, dashing and charging are
// the commands that move the character.
bool moving(const CPlayer& me) { return me.action == 1 || me.action == 2 || me.action == 7 || me.action == 8; }

}  // namespace

DialogBox_Skill::DialogBox_Skill(CGame* owner) : IDialogBox(kId, owner) { set_rect(kLeft, kTop, kWidth, kHeight); }

bool DialogBox_Skill::has_talent() const { return game != nullptr && game->talent_id != 0; }

// The talent row costs the list one row.
int DialogBox_Skill::visible_rows() const { return has_talent() ? kRowsUnderTalent : kRowsAlone; }

int DialogBox_Skill::listed_count() const {
  if (game == nullptr) return 0;
  int count = 0;
  // The comparison adds 0 or 1, so empty slots and the hidden skill are left out of the count.
  for (int k = 0; k < kSkillCount; ++k) count += k != kHiddenSkill && game->skill_table[static_cast<std::size_t>(k)] != nullptr;
  return count;
}

int DialogBox_Skill::thumb_height() const {
  const int count = listed_count();
  const int rows = visible_rows();
  if (count <= rows) return 0;
  // The thumb takes the share of the track that the visible rows have in the list: 17 of 34 gives
  // half. Returning early when everything fits also keeps count from being 0 here.
  const int thumb = rows * kTrackHeight / count;
  return thumb < kMinThumb + 1 ? kMinThumb : thumb;
}

void DialogBox_Skill::clamp_scroll() {
  const int count = listed_count();
  const int rows = visible_rows();
  if (scroll < 0) scroll = 0;
  // With 30 listed and 17 rows the furthest scroll is 13.
  if (count > rows && scroll > count - rows) scroll = static_cast<std::int16_t>(count - rows);
}

int DialogBox_Skill::on_press() {
  // The track strip answers -1 and everything else 0; the dragging itself happens in
  // draw_scroll_bar while the button is held.
  return is_mouse_in(kTrackX, kListTop, 10, kTrackHeight + 1) ? -1 : 0;
}

void DialogBox_Skill::on_draw() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  // draw_rows and draw_scroll_bar use the renderer, the game and the skill table without testing
  // them again, so they may run only after this check.
  if (renderer == nullptr || game == nullptr || !game->ensure_config_table(kSkillTable)) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const qm::shared::render::IntRect button = window_close_button_rect(kWidth, kHeaderHeight);
  draw_window_body(renderer, x, y, kWidth, kHeight, true);
  draw_window_header(renderer, x, y, kWidth, t::kTitle, is_mouse_in(button.x, button.y, button.width, button.height),
                     kHeaderHeight, true, nullptr);
  renderer->fill_rect(x + kTrackX, y + kListTop, 10, kTrackHeight, &kTrack);
  renderer->draw_line(x + kTrackX, y + kListTop, x + kTrackX, y + kListTop + kTrackHeight, &kTrackLine, false);

  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  // Only the topmost dialog takes the wheel, so a window above this one does not scroll the list.
  // A turn moves one row whatever its size, and the reset keeps it from counting again next frame.
  if (input != nullptr && on_top && input->get_wheel() != 0) {
    scroll = static_cast<std::int16_t>(scroll + (input->get_wheel() > 0 ? -1 : 1));
    input->reset_wheel();
  }
  // Has to come before the rows: they test only the upper end of the table, and a scroll of -1
  // would index before its start.
  clamp_scroll();
  draw_rows(mx, my);
  draw_scroll_bar(mx, my);
}

void DialogBox_Skill::draw_rows(int mx, int my) {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  const bool talent = has_talent();
  if (talent) {
    renderer->fill_rect(x + 1, y + kListTop, 246, kRowHeight, &kTalentFill);
    if (mx >= x + 1 && mx <= x + kRowRight && my >= y + kListTop && my < y + kListTop + kRowHeight) {
      renderer->fill_rect(x + 1, y + kListTop, 246, kRowHeight, &kHoverFill);
    }
    const ClassTalentDef* def = class_talent_def(game->talent_id);
    text_at(x + 10, y + 31, def != nullptr ? def->name : t::kTalentFallback, kGold);
    renderer->fill_rect(x + 140, y + 32, 44, 11, &kGold);
    text_at(x + 144, y + 32, t::kTalentBadge, kBadgeText, 9);
    draw_text_centered(x + 195, x + 225, y + 31, t::kTalentMastery, kGold);
  }
  const Screen_OnGame* screen = get_game_screen();
  // -1 matches no row, so without a screen no marker lights up.
  const int active = screen != nullptr ? screen->active_skill : -1;
  const int rows = visible_rows();
  for (int i = 0; i < rows; ++i) {
    // The scroll counts table slots, so an empty slot or the hidden skill leaves a blank row and
    // later skills keep their places.
    const int k = scroll + i;
    if (k >= kSkillCount || k == kHiddenSkill) continue;
    const CSkill* skill = game->skill_table[static_cast<std::size_t>(k)].get();
    if (skill == nullptr) continue;
    // The first row sits 15 px lower under the talent row. c - 8 is the row's top edge, the same y
    // + 45 or y + 30 that on_click uses.
    const int c = y + (talent ? 53 : 38) + kRowHeight * i;
    const bool hovered = mx >= x + kRowLeft && mx <= x + kRowRight && my >= c - 8 && my < c + 7;
    if (hovered) renderer->fill_rect(x + 1, c - 8, 246, kRowHeight, &kHoverFill);
    std::string name = skill->name;
    // Works on a copy, so the table's own name keeps its hyphens.
    std::replace(name.begin(), name.end(), '-', ' ');
    // The bright colour follows the test on_click makes before it starts a skill: flag set and
    // level not 0.
    const RgbaColor& colour = hovered ? kHovered : (skill->flag && skill->level != 0 ? kStartable : kIdle);
    text_at(x + 10, c - 7, name, colour);
    char mastery[16];
    std::snprintf(mastery, sizeof mastery, "%3d%%", skill->level);
    draw_text_centered(x + 170, x + 225, c - 7, mastery, colour);
    const RgbaColor& marker = k == active ? kMarkerOn : kMarkerOff;
    // Three ever shorter lines and a single pixel form a small marker pointing down.
    renderer->draw_line(x + 228, c - 6, x + 234, c - 6, &marker, false);
    renderer->draw_line(x + 229, c - 3, x + 233, c - 3, &marker, false);
    renderer->draw_line(x + 230, c, x + 232, c, &marker, false);
    renderer->put_pixel(x + 231, c + 3, &marker);
  }
}

void DialogBox_Skill::draw_scroll_bar(int mx, int my) {
  const int count = listed_count();
  const int rows = visible_rows();
  if (count <= rows) {
    // Without a scroll bar there is nothing to drag, so a press still held is let go.
    press_captured = false;
    return;
  }
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  const int thumb = thumb_height();
  // Scroll 0 puts the thumb at the top of the track and the last scroll puts its lower edge at the
  // end. The division is done in double, since whole numbers would give 0 for every step but the
  // last.
  const int top = y + kListTop +
                  static_cast<int>(static_cast<double>(scroll) / (count - rows) * (kTrackHeight - thumb));
  renderer->fill_rect(x + 249, top, 8, thumb, &kThumb);
  renderer->draw_rect(x + 249, top, 8, thumb, &kThumbOutline, 1);
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const bool on_top = manager != nullptr && manager->get_top_dialog_id() == kId;
  if (input != nullptr && on_top && input->is_mouse_down(0) && mx >= x + kTrackX && mx < x + kWidth &&
      my >= y + kListTop && my < y + kHeight) {
    // The 0.5 rounds to the nearest row: with 37 listed and 17 rows, a pointer a quarter of the
    // way down gives 5.5, cut to 5. The clamp holds the result to the valid scrolls.
    const double at = static_cast<double>(my - y - kListTop) / kTrackHeight * (count - rows) + 0.5;
    scroll = static_cast<std::int16_t>(std::clamp(static_cast<int>(at), 0, count - rows));
  }
}

// The caller must have made sure that a player exists. The values fill bytes 11 to 22, and a
// negative one goes out as its unsigned pattern, -1 as 4294967295.
void DialogBox_Skill::send_command(std::uint16_t command, std::int32_t v1, std::int32_t v2, std::int32_t v3) {
  const CPlayer* me = player();
  std::uint8_t message[kCommonCommandSize] = {};
  make_common_command(message, command, me->tile_x, me->tile_y, 0);
  qm::shared::net::put_u32(message + 11, static_cast<std::uint32_t>(v1));
  qm::shared::net::put_u32(message + 15, static_cast<std::uint32_t>(v2));
  qm::shared::net::put_u32(message + 19, static_cast<std::uint32_t>(v3));
  send_message(message, sizeof message, true);
}

// True means the click is used up, even when the start was refused with a notice; false is
// returned only for a mode other than 0, 1 or 2. The slot must be filled and the player present,
// which on_click checks first.
bool DialogBox_Skill::start_skill(int k) {
  Screen_OnGame* screen = get_game_screen();
  const CPlayer* me = player();
  const CSkill& skill = *game->skill_table[static_cast<std::size_t>(k)];
  const int mode = skill.use_mode();
  if (mode != 0 && mode != 1 && mode != 2) return false;
  if (screen != nullptr && screen->skill_in_use != 0) {
    game->add_event_message(t::kSkillBusy, kNoticeColour, true);
    return true;
  }
  // An hp of 0 or less is refused with the same notice as moving.
  if (moving(*me) || me->hp <= 0) {
    game->add_event_message(t::kMoving, kNoticeColour, true);
    return true;
  }
  // While a target is awaited the click is swallowed without a notice or a command.
  if (screen != nullptr && screen->awaiting_target != 0) return true;
  send_command(kCommandSkill, k, 0, 0);
  // From here on further starts get the busy notice until the flag is cleared.
  if (screen != nullptr) screen->skill_in_use = 1;
  // Mode 1 leaves the window open; 0 and 2 close it.
  if (mode != 1) close();
  AudioManager::instance().play_sound(2, 14, 5, 0);
  return true;
}

bool DialogBox_Skill::on_click() {
  const qm::shared::render::IntRect button = window_close_button_rect(kWidth, kHeaderHeight);
  // Tested before the player check, so the window can be closed without a player.
  if (is_mouse_in(button.x, button.y, button.width, button.height)) {
    AudioManager::instance().play_sound(2, 14, 5, 0);
    close();
    return true;
  }
  if (game == nullptr || player() == nullptr) return false;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool talent = has_talent();
  if (talent && mx >= x + 1 && mx <= x + kRowRight && my >= y + kListTop && my < y + kListTop + kRowHeight) {
    // These values go out unchanged if get_pending_target does not fill them.
    std::int16_t tx = -1;
    std::int16_t ty = -1;
    std::uint16_t target = 0;
    game->get_pending_target(tx, ty, target);
    send_command(kCommandTalent, tx, ty, target);
    AudioManager::instance().play_sound(2, 14, 5, 0);
    close();
    return true;
  }
  const int rows = visible_rows();
  for (int i = 0; i < rows; ++i) {
    const int top = y + (talent ? 45 : 30) + kRowHeight * i;
    // The whole highlighted row answers, the mastery column included.
    if (mx < x + kRowLeft || mx > x + kRowRight || my < top || my > top + kRowHeight - 1) continue;
    const int k = scroll + i;
    if (k >= kSkillCount || k == kHiddenSkill) continue;
    const CSkill* skill = game->skill_table[static_cast<std::size_t>(k)].get();
    if (skill == nullptr || !skill->flag || skill->level == 0) continue;
    // Rows do not overlap, so after a false answer no other row matches and the click stays
    // unhandled.
    if (start_skill(k)) return true;
  }
  return false;
}
