/*
 * Works out once per update which prompts the player's state calls for, stacks their labels and
 * fits the window around them. Drawing, clicking and hit-testing use the flags and rectangles of
 * that last update and decide nothing anew about what is due. Level, class and restart prompts
 * share one row, so there are at most three. The update also asks, once, for the class choice to
 * be offered among the entry windows.
 */
#include "client/ui/dialogs/dialog_box_status_overlay.h"

#include <algorithm>
#include <array>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/player_flags.h"
#include "client/media/audio_manager.h"
#include "client/render/render_types.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kPromptFont = 1;
// Bits 1 to 18 of the learned-talent mask are talents.
constexpr int kBlinkEffect = 6;
constexpr int kClassChoiceLevel = 5;
constexpr int kPadding = 20;
constexpr int kLabelGap = 4;
constexpr int kTop = 10;
constexpr int kRightMargin = 8;
constexpr std::uint8_t kAlignCentreMiddle = 1 | 4;

constexpr char kTester[] = "Tester";
constexpr char kTalents[] = "Choose Talents";
constexpr char kChooseClass[] = "Choose Class!";
constexpr char kLevelUp[] = "Level Up!";
constexpr char kRestart[] = "Restart";

struct Measured {
  int w = 0;
  int h = 0;
};

// The packed result holds the width in the low 32 bits and the height in the high 32.
Measured measure(const char* text) {
  const std::uint64_t m = qm::shared::text::measure_text(kPromptFont, text, 0, false);
  return {static_cast<int>(m & 0xFFFFFFFFu), static_cast<int>(m >> 32)};
}

// The entry's turn for the class offer: a class chosen, or a death, while it
// waited leaves nothing to offer.
bool open_class_offer(DialogManager& dialogs) {
  const auto* overlay = dynamic_cast<const DialogBox_StatusOverlay*>(dialogs.get_dialog(dialog_id::kStatusOverlay));
  // Checked again because the state may have changed between the request and the turn. The result
  // is true only if the window was opened here.
  if (overlay == nullptr || !overlay->class_offer_due() || dialogs.is_enabled(dialog_id::kLevelUpSetting)) {
    return false;
  }
  dialogs.enable_dialog(dialog_id::kLevelUpSetting, 0, 0, 0, nullptr);
  return true;
}

}  // namespace

// A ramp from black to yellow that drops back every 765 ms: at 300 ms red and green are 100. It
// depends on the clock alone, so separate callers stay in step.
qm::shared::render::RgbaColor prompt_blink_colour(std::int64_t now_ms) {
  const auto c = static_cast<std::uint8_t>((now_ms / 3) % 255);
  return {c, c, 0, 255};
}

DialogBox_StatusOverlay::DialogBox_StatusOverlay(CGame* owner)
    : IDialogBox(dialog_id::kStatusOverlay, owner) {
  close_on_right_click = false;
}

// No class counts as chosen while every base stat still equals the server's base: with a base of
// 10, a single 11 ends it. A base of zero or less answers false, or a record full of zeros would
// pass as unchosen.
bool DialogBox_StatusOverlay::class_unchosen() const {
  const CPlayer* record = player();
  if (record == nullptr || game == nullptr) return false;
  const std::int32_t base = game->server_config_base_stat;
  return base > 0 && std::all_of(record->base_stats.begin(), record->base_stats.end(),
                                 [base](std::int32_t stat) { return stat == base; });
}

bool DialogBox_StatusOverlay::class_offer_due() const {
  const CPlayer* record = player();
  return record != nullptr && record->hp > 0 && class_unchosen() && record->level >= kClassChoiceLevel;
}

// Reads show_level_up and show_restart, so on_update must set both first. The class label takes
// the place of the level-up one, and therefore also needs unspent points.
const char* DialogBox_StatusOverlay::level_label() const {
  const CPlayer* record = player();
  if (show_level_up && get_dialog(dialog_id::kLevelUpSetting) != nullptr && class_unchosen() &&
      record != nullptr && record->level >= kClassChoiceLevel) {
    return kChooseClass;
  }
  if (show_level_up) return kLevelUp;
  if (show_restart) return kRestart;
  return nullptr;
}

void DialogBox_StatusOverlay::clear_prompts() {
  show_level_up = show_restart = show_talents = show_tester = false;
  talents_rect = level_rect = tester_rect = PromptRect{};
  label_count_ = 0;
  w = 0;
}

void DialogBox_StatusOverlay::on_update() {
  const CPlayer* record = player();
  if (record == nullptr || manager == nullptr || game == nullptr) {
    clear_prompts();
    return;
  }
  const bool alive = record->hp > 0;
  const bool level_window_open = manager->is_enabled(dialog_id::kLevelUpSetting);
  show_level_up = alive && record->levelup_points > 0 && !level_window_open;
  if (!class_prompt_done && !level_window_open && class_offer_due()) {
    // Set before asking, so later frames do not ask again even if the offer comes to nothing.
    class_prompt_done = true;
    // The offer stands in the character window, after the entry's other windows.
    manager->entry_windows.ask(*manager, EntryWindows::Turn::kClassOffer, open_class_offer);
  }
  // Held back while the death screen is open, which offers the restart itself.
  show_restart = !show_level_up && !alive && !game->restart_requested() &&
                 !game->in_view_mode() && !manager->is_enabled(dialog_id::kDeathScreen);
  show_tester = player_is_game_master(record) && !manager->is_enabled(dialog_id::kTesterMenu);
  const TalentState& talents = game->talent_tree;
  show_talents = talents.received != 0 && alive && record->level >= talents.min_choose_level &&
                 talents.chosen_count() < talents.max_chosen &&
                 !manager->is_enabled(dialog_id::kTalentTree);

  struct Label {
    const char* text;
    PromptRect* rect;
  };
  std::array<Label, 3> labels{};
  int count = 0;
  if (show_tester) labels[count++] = {kTester, &tester_rect};
  if (show_talents) labels[count++] = {kTalents, &talents_rect};
  if (const char* text = level_label()) labels[count++] = {text, &level_rect};
  label_count_ = count;
  // A label that is no longer due must end with an empty rectangle, since label_boxes goes by
  // size. The pointers gathered above stay valid because they point to these members.
  talents_rect = level_rect = tester_rect = PromptRect{};
  if (count == 0) {
    w = 0;
    return;
  }
  std::array<Measured, 3> sizes{};
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    sizes[i] = measure(labels[i].text);
    widest = std::max(widest, sizes[i].w);
  }
  int top = kTop;
  int total_height = 0;
  // Centres each label on the widest. Widths 60 and 100 with heights of 14 give x = 30 and 10,
  // tops 10 and 28; the window is 120 by 52, with 10 pixels left on each side of the stack.
  for (int i = 0; i < count; ++i) {
    *labels[i].rect = {(widest - sizes[i].w + kPadding) / 2, top, sizes[i].w, sizes[i].h};
    top += sizes[i].h + kLabelGap;
    total_height += sizes[i].h + (i > 0 ? kLabelGap : 0);
  }
  const auto& screen = qm::shared::render::get_screen_layout();
  const int width = widest + kPadding;
  const int height = total_height + kPadding;
  // Ends 8 pixels from the right edge and 20 above the space reserved for the HUD.
  set_rect(static_cast<std::int16_t>(screen.logical_width - width - kRightMargin),
           static_cast<std::int16_t>(screen.logical_height - screen.bottom_hud_reserve - height -
                                     kPadding),
           static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

std::vector<qm::shared::render::IntRect> DialogBox_StatusOverlay::label_boxes() const {
  std::vector<qm::shared::render::IntRect> boxes;
  if (!any_prompt_due()) return boxes;
  for (const PromptRect* r : {&tester_rect, &talents_rect, &level_rect}) {
    // The stored rectangles are relative to the window, so its corner is added.
    if (r->w > 0 && r->h > 0) boxes.push_back({x + r->x, y + r->y, r->w, r->h});
  }
  return boxes;
}

// The count is needed besides the rectangle: with nothing due only w is zeroed, and the inclusive
// base test would still accept the column at x.
bool DialogBox_StatusOverlay::contains(int px, int py) const {
  return any_prompt_due() && IDialogBox::contains(px, py);
}

void DialogBox_StatusOverlay::on_draw() {
  if (!any_prompt_due()) return;
  qm::shared::text::TextStyle style;
  style.color = prompt_blink_colour(qm::shared::get_time_ms());
  style.opacity = 1.0f;
  style.effect = kBlinkEffect;
  auto draw = [&](const char* text, const PromptRect& r) {
    qm::shared::text::draw_text_in_rect(kPromptFont, x + r.x, y + r.y, r.w, r.h, text, &style,
                                        kAlignCentreMiddle);
  };
  if (show_talents) draw(kTalents, talents_rect);
  if (show_level_up || show_restart) {
    if (const char* text = level_label()) draw(text, level_rect);
  }
  if (show_tester) draw(kTester, tester_rect);
}

bool DialogBox_StatusOverlay::mouse_in(const PromptRect& r) const {
  return is_mouse_in(r.x, r.y, r.w, r.h);
}

// At most one prompt acts per click. A click between the labels returns true as well, without
// action or sound.
bool DialogBox_StatusOverlay::on_click() {
  bool acted = false;
  if (show_tester && mouse_in(tester_rect)) {
    enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    acted = true;
  } else if (show_talents && mouse_in(talents_rect)) {
    // Asks the game for the talent tree instead of opening its window here.
    if (game != nullptr) game->request_talent_tree();
    acted = true;
  } else if ((show_level_up || show_restart) && mouse_in(level_rect)) {
    // "Choose Class!" and "Level Up!" lead to the same window, so the flag decides and not the
    // label.
    if (show_level_up) {
      enable_dialog(dialog_id::kLevelUpSetting, 0, 0, 0, nullptr);
    } else if (game != nullptr) {
      game->start_restart_countdown(static_cast<std::uint32_t>(qm::shared::get_time_ms()));
    }
    acted = true;
  }
  if (acted) AudioManager::instance().play_sound(2, 14, 5, 0);
  return true;
}
