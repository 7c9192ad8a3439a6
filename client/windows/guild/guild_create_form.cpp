/*
 * Runs the guild creation form in three steps: name, emblem and founders. The choices live in the
 * window object, so the steps can be visited in any order through the strip and keep what was
 * entered. The name and founder steps share the one text input, which each click handler binds to
 * the string it should fill. Drawing and clicking repeat the same layout from shared constants and
 * must be changed together. Submitting sends the name alone and leaves the emblem and founders as
 * pending values in the guild state.
 */
#include "client/windows/guild/guild_create_form.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/loading/stages_interface.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_form_kit.h"
#include "client/windows/guild/guild_founders.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_state.h"

namespace t = guild_menu_text;
namespace palette = guild_palette;
using guild_form::hit;

namespace {

constexpr std::uint16_t kCreateGuild = 1;
// The creation request is 30 bytes, so the name fills bytes 6 to 25 and the last four stay zero.
constexpr std::size_t kGuildNameChars = 20;
constexpr int kNameInputChars = 20;
constexpr int kFormWidth = 320;
// The step strip.
constexpr int kStripTop = 28;
constexpr int kStripHeight = 24;
constexpr int kStepWidth = 106;
constexpr int kSteps = 3;
// The typed box of both input steps.
constexpr int kTypedDx = 17;
constexpr int kTypedDy = 81;
constexpr int kLabelDx = 12;
constexpr int kLabelDy = 63;
constexpr int kInputDy = 78;
constexpr int kInputHeight = 20;
// The emblem grid: 10 per row, five rows in a panel.
constexpr int kGridLeft = 26;
constexpr int kGridTop = 82;
constexpr int kCell = 24;
constexpr int kPitch = 26;
constexpr int kColumns = 10;
constexpr int kShownRows = 5;
constexpr int kTrackDx = 289;
constexpr int kTrackWidth = 6;
constexpr int kTrackHeight = 128;
constexpr int kMinThumb = 14;
// Emblem n travels as icon n + 1, and icon 255 means a custom logo.
constexpr int kMaxEmblems = 254;
// The founders' list.
constexpr int kShownFounders = 5;
constexpr int kFounderDy = 107;
constexpr int kFounderPitch = 14;
constexpr int kRemoveDx = 294;
constexpr int kRemoveWidth = 10;
constexpr int kRemoveHeight = 12;
constexpr int kPreviewNameWidth = 260;
// The buttons.
constexpr int kButtonsDy = 257;
constexpr int kButtonWidth = 144;
constexpr int kButtonHeight = 24;
constexpr int kCreateDx = 12;
constexpr int kCancelDx = 164;
constexpr qm::shared::render::RgbaColor kStatusColour = qm::shared::render::rgba(0xFF8282DC);
constexpr qm::shared::render::RgbaColor kPlateColour = qm::shared::render::rgba(0xEB202020);
constexpr qm::shared::render::RgbaColor kPlateLabel = qm::shared::render::rgba(0xFF808080);
constexpr qm::shared::render::RgbaColor kPickedOutline = palette::kTitle;
constexpr qm::shared::render::RgbaColor kHoverOutline = palette::kBrightText;

// Can be null, either without a game or when the lookup has no sheet. Callers go through
// emblem_count first, which is 0 in that case.
qm::shared::sprite::ISprite* emblem_sheet(const DialogBox_GuildMenu& window) {
  return window.game != nullptr ? window.game->sprites.get(static_cast<std::uint64_t>(qm::loading::kGuildIconKey))
                                : nullptr;
}

// The count bounds both drawing and picking. The cap of 254 makes the highest index 253, which
// becomes icon 254 and stays clear of 255.
int emblem_count(const DialogBox_GuildMenu& window) {
  const qm::shared::sprite::ISprite* sheet = emblem_sheet(window);
  return sheet != nullptr ? std::clamp(sheet->frame_count(), 0, kMaxEmblems) : 0;
}

// Rounds up: 254 emblems give 263 / 10 = 26 rows, and none give 0.
int emblem_rows(int emblems) { return (emblems + kColumns - 1) / kColumns; }

// Names the first thing still required, or null when the guild can be created. The tests match
// those at the start of submit_create_guild and must stay in step with them. Founders are not
// required.
const char* status_line(const DialogBox_GuildMenu& window) {
  if (window.text.empty()) return t::kNeedName;
  if (window.create_emblem < 0) return t::kNeedEmblem;
  return nullptr;
}

// Both typed steps put their text at the same spot, so only the target string differs. The target
// must outlive the input, which is why members of the window are passed.
void start_typing(std::string& target, int x, int y) {
  text_input_manager::instance().start_input(x + kTypedDx, y + kTypedDy, kNameInputChars, target);
}

void draw_step_strip(const DialogBox_GuildMenu& window, int x, int y) {
  static constexpr const char* kLabels[kSteps] = {t::kStepName, t::kStepEmblem, t::kStepMembers};
  // The founders' step is never marked as done, since it is optional.
  const bool done[kSteps] = {!window.text.empty(), window.create_emblem >= 0, false};
  for (int i = 0; i < kSteps; ++i) {
    const int left = x + kStepWidth * i;
    // The last cell takes what is left of the width: 320 - 212 = 108 instead of 106.
    const int width = i == kSteps - 1 ? kFormWidth - kStepWidth * i : kStepWidth;
    qm::shared::render::RgbaColor colour = done[i] ? palette::kPositive : palette::kDimText;
    // The current step's colour replaces the done colour.
    if (i == window.create_step) {
      guild_form::fill(left, y + kStripTop, width, kStripHeight, palette::kInputFill);
      colour = palette::kTitle;
    }
    draw_text_centered(left, left + width, y + kStripTop + 4, kLabels[i], colour);
  }
  guild_form::fill(x + kStepWidth, y + kStripTop, 1, kStripHeight, palette::kSeparator);
  guild_form::fill(x + 2 * kStepWidth, y + kStripTop, 1, kStripHeight, palette::kSeparator);
  guild_form::separator(x, y + kStripTop + kStripHeight, kFormWidth);
}

void draw_name_step(const DialogBox_GuildMenu& window, int x, int y) {
  guild_form::text_at(x + kLabelDx, y + kLabelDy, t::kGuildNameLabel, palette::kText);
  guild_form::input_box(x + kLabelDx, y + kInputDy, 296, kInputHeight);
  guild_form::field_text(window.text, x + kTypedDx, y + kTypedDy);
  guild_form::text_at(x + kLabelDx, y + 106, t::kGuildNameHint, palette::kDimText);
}

void draw_emblem_step(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  guild_form::text_at(x + kLabelDx, y + kLabelDy, t::kPickEmblem, palette::kText);
  const int panel_x = x + 22;
  const int panel_y = y + kInputDy;
  guild_form::fill(panel_x, panel_y, 276, 136, palette::kListRow);
  guild_form::outline(panel_x, panel_y, 276, 136, palette::kOutline);
  qm::shared::sprite::ISprite* sheet = emblem_sheet(window);
  const int emblems = emblem_count(window);
  const int rows = emblem_rows(emblems);
  // The wheel counts only over the panel, but the clamp below runs each frame and so also corrects
  // a scroll left over from a longer sheet.
  if (hit(mx, my, panel_x, panel_y, 276, 136)) window.emblem_scroll += guild_form::wheel_step();
  window.emblem_scroll = guild_form::clamp_scroll(window.emblem_scroll, rows, kShownRows);
  for (int r = 0; r < kShownRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      // With scroll 2, the fourth cell of the top row is 3 + 10 * 2 = 23.
      const int index = c + kColumns * (r + window.emblem_scroll);
      // Leaves the current row only; any later row ends at its first cell for the same reason.
      // With no sheet the count is 0, so the sheet pointer below is never used while null.
      if (index >= emblems) break;
      const int cx = x + kGridLeft + kPitch * c;
      const int cy = y + kGridTop + kPitch * r;
      guild_form::fill(cx, cy, kCell, kCell, palette::kInputFill);
      const qm::shared::sprite::SpriteDrawParams params;
      sheet->draw(cx + 2, cy + 4, index, &params);
      // The picked emblem keeps its outline under the pointer.
      if (index == window.create_emblem) {
        guild_form::outline(cx, cy, kCell, kCell, kPickedOutline);
      } else if (hit(mx, my, cx, cy, kCell, kCell)) {
        guild_form::outline(cx, cy, kCell, kCell, kHoverOutline);
      }
    }
  }
  if (rows > kShownRows) {
    // 640 is the track height of 128 times the five shown rows, so the thumb is the shown share of
    // the track: 26 rows give 24.
    const int thumb = std::max(kMinThumb, 640 / rows);
    guild_form::scrollbar(x + kTrackDx, y + kGridTop, kTrackWidth, kTrackHeight, thumb, window.emblem_scroll,
                          rows - kShownRows, palette::kTitle);
  }
}

void draw_members_step(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  char count[48];
  std::snprintf(count, sizeof count, t::kInvitePlayers, static_cast<int>(window.founders.size()),
                DialogBox_GuildMenu::kMaxFounders);
  guild_form::text_at(x + kLabelDx, y + kLabelDy, count, palette::kText);
  guild_form::input_box(x + kLabelDx, y + kInputDy, 258, kInputHeight);
  guild_form::field_text(window.founder_name, x + kTypedDx, y + kTypedDy);
  guild_form::button(x + 274, y + kInputDy, 34, kInputHeight, t::kAdd, mx, my);
  guild_form::fill(x + kLabelDx, y + 103, 296, 76, palette::kListRow);
  guild_form::outline(x + kLabelDx, y + 103, 296, 76, palette::kOutline);
  if (window.founders.empty()) {
    guild_form::centred(x - 20, y + 134, t::kNoPlayersYet, palette::kDimText);
  }
  const GuildState* state = window.guild_state();
  const std::uint32_t now = window.game != nullptr ? window.game->now_ms : 0;
  // Just the first five founders are listed, and click_members limits its remove buttons in the
  // same way.
  const int shown = std::min<int>(kShownFounders, static_cast<int>(window.founders.size()));
  for (int i = 0; i < shown; ++i) {
    const std::string& name = window.founders[static_cast<std::size_t>(i)];
    const int line = y + kFounderDy + kFounderPitch * i;
    // The colour depends on the founder's status and the current time; without a guild state all
    // names are dim.
    guild_form::text_at(x + kTypedDx, line, name,
                        state != nullptr ? founder_colour(*state, name, now) : palette::kDimText);
    const bool over = hit(mx, my, x + kRemoveDx, line, kRemoveWidth, kRemoveHeight);
    guild_form::text_at(x + kRemoveDx, line, t::kRemoveFounder, over ? palette::kBrightText : palette::kDimText);
  }
}

void draw_preview(const DialogBox_GuildMenu& window, int x, int y) {
  guild_form::fill(x + kLabelDx, y + 185, 296, 22, palette::kInputFill);
  guild_form::outline(x + kLabelDx, y + 185, 296, 22, palette::kOutline);
  // The count test also stands in for a null check on the sheet, because a missing sheet counts as
  // 0 emblems.
  if (window.create_emblem >= 0 && window.create_emblem < emblem_count(window)) {
    const qm::shared::sprite::SpriteDrawParams params;
    emblem_sheet(window)->draw(x + 18, y + 188, window.create_emblem, &params);
  }
  if (window.text.empty()) {
    guild_form::text_at(x + 43, y + 189, t::kGuildNameLabel, palette::kDimText);
    return;
  }
  // Works on a copy, so shortening it to 260 wide for the preview leaves the typed name whole.
  std::string name = window.text;
  while (!name.empty() &&
         static_cast<int>(qm::shared::text::measure_text(0, name.c_str(), 0, false) & 0xFFFFFFFFu) > kPreviewNameWidth) {
    name.pop_back();
  }
  guild_form::text_at(x + 43, y + 189, name, palette::kBrightText);
}

void draw_buttons(const DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  const char* status = status_line(window);
  const int top = y + kButtonsDy;
  if (status != nullptr) {
    guild_form::text_at(x + kLabelDx, y + 222, status, kStatusColour);
    // While something is missing, a flat plate takes the button's place. Its rectangle still
    // reacts in click_create_form, where submit_create_guild refuses.
    guild_form::fill(x + kCreateDx, top, kButtonWidth, kButtonHeight, kPlateColour);
    draw_text_centered(x + kCreateDx, x + kCreateDx + kButtonWidth, top + 5, t::kCreateGuild, kPlateLabel);
  } else {
    guild_form::button(x + kCreateDx, top, kButtonWidth, kButtonHeight, t::kCreateGuild, mx, my);
  }
  guild_form::button(x + kCancelDx, top, kButtonWidth, kButtonHeight, t::kCancel, mx, my);
}

// The caller has checked the strip's height, so only the horizontal range is tested here.
void click_strip(DialogBox_GuildMenu& window, int x, int y, int mx) {
  if (mx < x || mx >= x + kFormWidth) return;
  // The limit is needed because the last cell is wider: 319 / 106 = 3 would be a step that does
  // not exist.
  window.create_step = std::min((mx - x) / kStepWidth, kSteps - 1);
  // The input is ended before it is bound again, so the typed text goes to the string of the step
  // being left. The emblem step starts no input.
  text_input_manager::end_input();
  if (window.create_step == 0) start_typing(window.text, x, y);
  if (window.create_step == 2) start_typing(window.founder_name, x, y);
}

// Uses the scroll as the last draw clamped it. A click on a cell position beyond the last emblem
// is dropped and leaves the earlier pick in place.
void click_emblem(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  for (int r = 0; r < kShownRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (!hit(mx, my, x + kGridLeft + kPitch * c, y + kGridTop + kPitch * r, kCell, kCell)) continue;
      const int index = c + kColumns * r + kColumns * window.emblem_scroll;
      if (index < emblem_count(window)) window.create_emblem = index;
      return;
    }
  }
}

// The index must be below the number of founders. The status and invite time are erased first
// because they are found by the name, which the last line removes. A founder added again later
// therefore starts without the old entries.
void remove_founder(DialogBox_GuildMenu& window, std::size_t index) {
  if (GuildState* state = window.guild_state()) {
    state->founder_status.erase(window.founders[index]);
    state->founder_invite_time.erase(window.founders[index]);
  }
  window.founders.erase(window.founders.begin() + static_cast<std::ptrdiff_t>(index));
}

// Clicking the name box binds the input to the founder's name; the other two areas act at once.
// The loop returns right after a removal, since the list has changed under it.
void click_members(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  if (hit(mx, my, x + kLabelDx, y + kInputDy, 258, kInputHeight)) {
    start_typing(window.founder_name, x, y);
    return;
  }
  if (hit(mx, my, x + 274, y + kInputDy, 34, kInputHeight)) {
    window.add_founder();
    return;
  }
  const int shown = std::min<int>(kShownFounders, static_cast<int>(window.founders.size()));
  for (int i = 0; i < shown; ++i) {
    if (hit(mx, my, x + kRemoveDx, y + kFounderDy + kFounderPitch * i, kRemoveWidth, kRemoveHeight)) {
      remove_founder(window, static_cast<std::size_t>(i));
      return;
    }
  }
}

}  // namespace

void draw_create_form(DialogBox_GuildMenu& window, int x, int y, int, int, int mx, int my) {
  text_input_manager& box = text_input_manager::instance();
  // The input follows the window only while it belongs to this form.
  if (box.is_bound_to(window.text) || box.is_bound_to(window.founder_name)) {
    box.set_position(x + kTypedDx, y + kTypedDy);
  }
  draw_step_strip(window, x, y);
  switch (window.create_step) {
    case 0: draw_name_step(window, x, y); break;
    case 1: draw_emblem_step(window, x, y, mx, my); break;
    // Any step other than 0 and 1 shows the founders, and the preview appears only there.
    default:
      draw_members_step(window, x, y, mx, my);
      draw_preview(window, x, y);
      break;
  }
  draw_buttons(window, x, y, mx, my);
}

void click_create_form(DialogBox_GuildMenu& window, int x, int y, int mx, int my) {
  // The strip is tested first and ends the click, even when the pointer is outside it sideways.
  if (my >= y + kStripTop && my < y + kStripTop + kStripHeight) {
    click_strip(window, x, y, mx);
    return;
  }
  if (window.create_step == 0 && hit(mx, my, x + kLabelDx, y + kInputDy, 296, kInputHeight)) {
    start_typing(window.text, x, y);
    return;
  }
  // These two do not report whether they used the click, so the button tests run as well. Nothing
  // overlaps: the emblem cells end at 210 and the buttons begin at 257.
  if (window.create_step == 1) click_emblem(window, x, y, mx, my);
  if (window.create_step == 2) click_members(window, x, y, mx, my);
  if (hit(mx, my, x + kCreateDx, y + kButtonsDy, kButtonWidth, kButtonHeight)) {
    // A refused submission keeps the form open with what was entered.
    if (window.submit_create_guild()) window.close_form();
    return;
  }
  if (hit(mx, my, x + kCancelDx, y + kButtonsDy, kButtonWidth, kButtonHeight)) window.close_form();
}

// Returns false and changes nothing while the name or the emblem is missing. Without a guild state
// the request is still sent, but no pending values are stored.
bool DialogBox_GuildMenu::submit_create_guild() {
  if (text.empty() || create_emblem < 0) return false;
  if (GuildState* state = guild_state()) {
    // Cut to the same 20 characters as the name in the request, so the two agree.
    state->pending_create_name = text.substr(0, kGuildNameChars);
    // Emblem 0 is stored as 1 and emblem 253 as 254.
    state->pending_emblem = static_cast<std::uint8_t>(create_emblem + 1);
    state->pending_founders.clear();
    for (const std::string& name : founders) {
      const auto status = state->founder_status.find(name);
      // Founders with no recorded status, or with status 0 or 255, go on the pending list; those
      // with another status are left out.
      if (status == state->founder_status.end() || status->second == 0 || status->second == 255) {
        state->pending_founders.push_back(name);
      }
    }
  }
  GuildCommand create(kCreateGuild);
  create.text(6, text, kGuildNameChars);
  send_message(create.data(), create.size(), false);
  return true;
}
