// The tester menu's side of the item stats: the server's limits asked once
// and kept for the window's life, the editor's rows with their value boxes,
// and the texts the item tabs show for a record.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_stats.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/ui/title_text.h"
#include "client/windows/chat/text_input_manager.h"

using namespace tester_menu;

namespace {

// Edits a stats record in place: option lists derived from the category and the limits feed the
// rows, and each row's choice writes a kind and a level straight into the record. draw_stat_editor
// lays out the rows and hands the level to stat_value, which offers typing or a dropdown. The
// handlers run after the drawing has returned and hold plain pointers into the record, so the
// caller must keep the record where it is until then. Levels are stored unscaled; multiplying by
// the option's step happens only for display.
constexpr std::uint32_t kHoverOutline = rgba(93, 90, 82, 255);
constexpr char kEmDash[] = "\xE2\x80\x94";
constexpr char kDigits[] = "0123456789";
constexpr int kTypedLength = 3;
constexpr int kArrowWidth = 14;
constexpr int kTextSize = 9;
constexpr int kLabelWidth = 52;
constexpr int kRowHeight = 17;
constexpr int kRowPitch = 20;
constexpr int kChipHeight = 15;
constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;

// Steps of 0 or 1, and negative ones, count as 1, so a shown value never collapses to zero: level
// 4 with step 0 shows 4.
std::int32_t display_step(const stat_option& option) { return option.step < 2 ? 1 : option.step; }

// Kind and value point into the edited record, so writing through a row changes the record itself.
struct stat_row {
  const char* label;
  const std::vector<stat_option>* options;
  std::int32_t* kind;
  std::int32_t* value;
};

}  // namespace

// Before a game exists the attribute table is passed as null. The qualified name is needed in this
// and the next wrappers, because the members of the same name hide the free functions.
stat_option_lists DialogBox_TesterMenu::stat_options_for(int category) const {
  return tester_menu::stat_options_for(category, game != nullptr ? &game->attribute_params : nullptr,
                                       stat_editor);
}

void DialogBox_TesterMenu::request_stat_limits() {
  // The flag marks the asking, not the answer, so calls made while the reply is under way send
  // nothing more.
  if (stat_editor.stat_limits_requested) return;
  stat_editor.stat_limits_requested = true;
  const auto message = stat_limits_request();
  send_message(message.data(), message.size(), true);
}

std::string DialogBox_TesterMenu::stats_summary(int category, const stats& s) const {
  return tester_menu::stats_summary(category, s, stat_options_for(category),
                                    ui_text(texts::kNoStats));
}

void DialogBox_TesterMenu::copy_stats_to_type(std::vector<selected_item>& selection, int index,
                                              int category,
                                              const std::function<int(std::int16_t)>& category_of) {
  if (tester_menu::copy_stats_to_type(selection, index, category, category_of)) {
    show_line(ui_text(texts::kStatsCopied), 1);
  }
}

// Draws one level box; a null option makes it a dash without any click area. level must refer to
// the record itself, not to a copy, because its address is kept beyond this call.
void DialogBox_TesterMenu::stat_value(const rect& r, std::int32_t& level,
                                      const stat_option* option) {
  // The value boxes share one field id and one text buffer, so the address of the level tells
  // which box is being typed in. Without that test all of them would show and store the same text.
  const bool typing = option != nullptr && edit_field_id == kStatFieldId &&
                      edit_target == &stat_editor.stat_text &&
                      stat_editor.stat_text_target == &level;
  const bool hovered = option != nullptr && is_hovered(r);
  fill(r.x, r.y, r.w, r.h, kFieldBackground);
  outline(r.x, r.y, r.w, r.h, typing ? accent() : (hovered ? kHoverOutline : kFieldOutline));

  const rect text_box{r.x + 4, r.y, r.w - 18, r.h};
  if (typing) {
    // Stores the level at every drawing while typing, so there is no separate step to confirm it.
    level = typed_level(stat_editor.stat_text, *option);
    const std::string& shown = stat_editor.stat_text;
    draw_label_in_rect(text_box, shown, kBrightText, kTextSize, 0, 4);
    const auto& input = text_input_manager::instance();
    if (input.caret_visible()) {
      // Keeps the caret inside the text: -1 becomes 0, and 5 in a text of two characters becomes
      // 2.
      const std::size_t caret = std::min<std::size_t>(
          static_cast<std::size_t>(std::max(input.caret_position(), 0)), shown.size());
      const int cx = r.x + 4 + text_width(shown.substr(0, caret), kTextSize, 0);
      fill(cx, r.y + 3, 1, r.h - 6, kBrightText);
    }
  } else {
    // Level 3 with step 7 shows 21; level 0 shows the dash. The 64-bit product cannot overflow.
    const std::string shown = option != nullptr && level > 0
                                  ? std::to_string(static_cast<std::int64_t>(level) *
                                                   display_step(*option))
                                  : std::string(kEmDash);
    draw_label_in_rect(text_box, shown, option != nullptr ? kBrightText : kMutedText, kTextSize, 0,
                       4);
  }

  const int centre = r.y + r.h / 2;
  const std::uint32_t arrow = option != nullptr ? kDimLabel : kMutedText;
  fill(r.x + r.w - 10, centre - 1, 5, 1, arrow);
  fill(r.x + r.w - 9, centre, 3, 1, arrow);
  fill(r.x + r.w - 8, centre + 1, 1, 1, arrow);

  if (option == nullptr) return;
  // Copied because option points into lists that draw_stat_editor destroys on returning, before a
  // click is handled.
  const stat_option chosen = *option;
  std::int32_t* target = &level;
  add_hit({r.x, r.y, r.w - kArrowWidth, r.h}, [this, target, chosen] {
    stat_editor.stat_text =
        *target > 0 ? std::to_string(static_cast<std::int64_t>(*target) * display_step(chosen))
                    : std::string();
    stat_editor.stat_text_target = target;
    begin_edit(kStatFieldId, stat_editor.stat_text, kTypedLength, kDigits);
  });
  add_hit({r.x + r.w - kArrowWidth, r.y, kArrowWidth, r.h}, [this, r, target, chosen] {
    // Typing has to end first; a box still in typing would write its old text over the level
    // picked from the list.
    end_edit();
    dropdown.options.clear();
    for (std::int32_t v = chosen.min; v <= chosen.max; ++v) {
      dropdown.options.push_back(
          std::to_string(static_cast<std::int64_t>(v) * display_step(chosen)));
    }
    dropdown.open = true;
    dropdown.anchor = r;
    // Row 0 stands for the lowest level. With min 2, level 5 is row 3, and picking row 3 writes 5
    // back.
    dropdown.selected = *target - chosen.min;
    dropdown.first_visible = dropdown_first_row(dropdown.selected);
    dropdown.on_select = [target, chosen](int i) { *target = chosen.min + i; };
  });
}

// Returns the y just below what was drawn, 24 pixels lower when the copy button is there, so the
// caller can continue underneath.
int DialogBox_TesterMenu::draw_stat_editor(int sx, int sy, int width, int category, stats& target,
                                           bool per_type, int index, Action copy_to_all) {
  const stat_option_lists lists = stat_options_for(category);
  stats* record = &target;
  // The limits are worked out again at the click, so an answer from the server that came after
  // this drawing is taken into account.
  const int max_width = chip(sx, sy, texts::kMax, false, [this, record, category] {
    apply_max_stats(*record, stat_options_for(category));
  }, kChipHeight);
  // Resets the whole record, so the upgrade, the custom mark and the colours go too.
  chip(sx + max_width + 3, sy, texts::kClear, false, [record] { *record = stats{}; }, kChipHeight);
  int y = sy + 19;

  const stat_row rows[] = {
      {texts::kStat1, &lists.primary, &target.primary_kind, &target.primary_value},
      {texts::kStat2, &lists.secondary, &target.secondary_kind, &target.secondary_value},
      {texts::kSlaying, &lists.slaying, &target.slaying_kind, &target.slaying_value},
  };
  for (const stat_row& row : rows) {
    if (row.options == &lists.slaying && lists.slaying.empty()) continue;
    draw_label_in_rect({sx, y, kLabelWidth, kRowHeight}, to_upper_title(row.label), kDimLabel, 8,
                       kTitleFont, 4);
    // "None" takes row 0, so option i sits in row i + 1; the selection handler below subtracts
    // that 1 again.
    std::vector<std::string> names{ui_text(texts::kNone)};
    int selected = 0;
    const stat_option* current = nullptr;
    for (std::size_t i = 0; i < row.options->size(); ++i) {
      const stat_option& o = (*row.options)[i];
      names.push_back(o.name);
      // The first option with the id wins if it occurs twice. A kind missing from the list shows
      // as "None" with an inactive value box, yet the record keeps it until something is picked.
      if (o.id == *row.kind && current == nullptr) {
        current = &o;
        selected = static_cast<int>(i) + 1;
      }
    }
    const std::string shown = current != nullptr ? std::string(current->name) : names.front();
    std::int32_t* kind = row.kind;
    std::int32_t* value = row.value;
    // The options are captured by value, since the list they come from ends with this call. Row 0
    // clears kind and value together. Another row starts at that option's minimum, because the old
    // level may lie outside the new range.
    select_box({sx + kLabelWidth, y, width - 116, kRowHeight}, shown, names, selected,
               [kind, value, options = *row.options](int i) {
                 if (i <= 0 || i > static_cast<int>(options.size())) {
                   *kind = 0;
                   *value = 0;
                   return;
                 }
                 *kind = options[static_cast<std::size_t>(i - 1)].id;
                 *value = options[static_cast<std::size_t>(i - 1)].min;
               },
               true);
    stat_value({sx + width - 60, y, 58, kRowHeight}, *row.value, current);
    y += kRowPitch;
  }

  draw_label_in_rect({sx, y, kLabelWidth, kRowHeight}, to_upper_title(texts::kUpgrade), kDimLabel,
                     8, kTitleFont, 4);
  std::vector<std::string> upgrades;
  // Rows start at +0, so the row number is the upgrade level itself and needs no conversion.
  for (int i = 0; i <= kMaxUpgrade; ++i) upgrades.push_back("+" + std::to_string(i));
  select_box({sx + kLabelWidth, y, 50, kRowHeight}, "+" + std::to_string(target.upgrade), upgrades,
             target.upgrade, [record](int i) { record->upgrade = std::clamp(i, 0, kMaxUpgrade); },
             true);
  draw_checkbox(sx + 110, y + 3, target.custom);
  draw_label_in_rect({sx + 125, y, 55, kRowHeight}, ui_text(texts::kCustom), kListText,
                     kTextSize, kBodyFont, 4);
  add_hit({sx + 110, y, 70, kRowHeight}, [record] { record->custom = !record->custom; });

  draw_label_in_rect({sx, y + 20, kLabelWidth, kRowHeight}, to_upper_title(texts::kColor),
                     kDimLabel, 8, kTitleFont, 4);
  color_button({sx + kLabelWidth, y + 20, 64, kRowHeight}, target.colour1);
  color_button({sx + 122, y + 20, 64, kRowHeight}, target.colour2);

  int bottom = y + 40;
  // Offered only for a single chosen item; with per_type set, or a negative index, there is
  // nothing to copy from. The category is clamped because it indexes the name table.
  if (!per_type && index >= 0) {
    const std::string label = format_text(
        texts::kCopyToAll, {ui_text(tester_menu::category_names[std::clamp(category, 0, tester_menu::kCategoryCount - 1)])});
    button({sx, y + 42, std::min(text_width(label, kTextSize, kTitleFont) + 30, width), 19},
           label.c_str(), std::move(copy_to_all), true, 0);
    bottom = y + 64;
  }
  return bottom;
}
