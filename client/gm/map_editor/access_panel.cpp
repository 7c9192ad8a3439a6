// The Map tab's Access panel: which map is shown, whether players may enter
// it, who is invited while it is closed and the reason they are shown, and
// the card those players will see.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/map_editor/panel_style.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/render/text/styled_text.h"

namespace map_editor {
namespace {

using namespace panel_style;

using tester_menu::format_text;
using tester_menu::rgba;
using tester_menu::ui_text;

namespace text {
// Draws the Access panel from MapEditorState and registers what its controls do. draw_access_panel
// stacks the rows downwards, moving y on after each. Chips, fields and the checkbox change only
// the local state; the open, close and save buttons send it through save_access, which then takes
// the sent values as the server's copies. access_settings_differ decides from the state whether
// Save is offered. The callbacks hold plain pointers to the menu and the state, so both must still
// exist when a click runs them.
constexpr char kTitle[] = "Access";
constexpr char kMap[] = "Map";
// The escaped bytes are a middle dot in UTF-8, set between the map's name and the closed mark.
constexpr char kClosedMark[] = "  \xC2\xB7 ";
constexpr char kClosed[] = "CLOSED";
constexpr char kOpen[] = "OPEN";
constexpr char kMyMap[] = "My map";
constexpr char kInvitedOnly[] = "Only GMs and the invited players can enter.";
constexpr char kGmsOnly[] = "Only GMs can enter.";
constexpr char kEveryone[] = "Everyone can enter.";
constexpr char kWhoCanEnter[] = "Who can enter while closed";
constexpr char kGmsChip[] = "GMs only";
constexpr char kInvitedChip[] = "GMs + invited";
constexpr char kInvitePlaceholder[] = "Character or account";
constexpr char kAdd[] = "Add";
constexpr char kNobodyInvited[] = "Nobody invited yet.";
constexpr char kReason[] = "Reason";
// Indexed by reason_preset. The chip loop runs up to and including texts::kCustomReason, so that
// index must be the last entry here.
constexpr const char* kPresetChips[] = {"Maintenance", "Event", "Building", "Other"};
constexpr char kSendToCity[] = "Send the ones inside to their city when closing";
constexpr char kOpenMap[] = "Open map";
constexpr char kCloseMap[] = "Close map";
constexpr char kSure[] = "Sure?";
constexpr char kSave[] = "Save";
constexpr char kPlayersScreen[] = "Player's screen";
constexpr char kOnMapNow[] = "On the map now: {}.";
constexpr char kNotInvitedLeave[] = "When closing, the ones not invited go to their city.";
constexpr char kAllLeave[] = "When closing, they go to their city.";
constexpr char kStay[] = "They stay; nobody else gets in.";
constexpr char kAlwaysStopped[] =
    "Doors, recall, portals and summons are stopped too. GMs can always enter.";
}  // namespace text

// Marks the close button as armed; the caption and the click handler both compare against it.
constexpr char kCloseKey[] = "map_close";
constexpr int kTitleFont = -3;
constexpr int kChipHeight = 15;
constexpr int kRemoveChipHeight = 13;
constexpr int kChipGap = 2;
constexpr int kRowHeight = 15;
constexpr int kShownRows = 3;
constexpr int kInviteChars = 10;
constexpr int kReasonChars = 127;
constexpr int kReasonHeight = 40;
constexpr std::uint32_t kClosedColour = rgba(255, 117, 99, 255);
constexpr std::uint32_t kOpenColour = rgba(139, 224, 107, 255);
constexpr std::uint32_t kBoxFill = rgba(12, 14, 18, 255);
constexpr std::uint32_t kBoxOutline = rgba(60, 64, 70, 255);

bool typing_into(const DialogBox_TesterMenu& menu, int field_id) {
  return menu.is_editing() && menu.edit_field_id == field_id;
}

// The preset whose text the reason is, shown as a box until clicked.
bool reason_is_preset(const DialogBox_TesterMenu& menu, const MapEditorState& s) {
  // The range is checked before the preset is looked up. A reason that differs from its preset's
  // text counts as the player's own and gets the editable field.
  return !typing_into(menu, kReasonField) && s.reason_preset >= 0 &&
         s.reason_preset < texts::kCustomReason && s.reason == texts::kReasonPresets[s.reason_preset];
}

// Another map's snapshot replaces the whole editor, so the reason typed for
// this one must not follow it there.
void choose_map(DialogBox_TesterMenu& menu, MapEditorState& s, std::string key) {
  s.requested_map = std::move(key);
  s.reason.clear();
  menu.request_map_data(false);
}

void map_row(DialogBox_TesterMenu& menu, MapEditorState& s, int L, int y, int Wp) {
  menu.draw_label(L, y + 3, ui_text(text::kMap), kLabel, 9, kBodyFont);
  std::vector<std::string> options;
  std::vector<std::string> keys;
  int selected = -1;
  for (const MapListEntry& entry : s.maps) {
    std::string option = menu.map_display_name(entry.key);
    if (entry.closed) option += text::kClosedMark + ui_text(text::kClosed);
    // The first match wins. If the shown map is not in the list, selected stays -1.
    if (selected < 0 && same_map_key(entry.key, s.access_map_key)) {
      selected = static_cast<int>(options.size());
    }
    options.push_back(std::move(option));
    keys.push_back(entry.key);
  }
  // The callbacks run on a later click, after this function has returned, so they copy pointers
  // rather than refer to its locals.
  DialogBox_TesterMenu* m = &menu;
  MapEditorState* st = &s;
  // The keys are the list as drawn: a snapshot arriving while it is open
  // does not shift what a row picks.
  menu.select_box({L + 62, y, Wp - 132, 17}, menu.map_display_name(s.access_map_key), options,
                  selected,
                  [m, st, keys = std::move(keys)](int n) {
                    if (n >= 0 && static_cast<std::size_t>(n) < keys.size()) {
                      choose_map(*m, *st, keys[static_cast<std::size_t>(n)]);
                    }
                  },
                  true);
  // An empty key, not the name of a map, is what asks for the player's own map.
  menu.button({L + Wp - 66, y - 1, 66, 19}, ui_text(text::kMyMap).c_str(),
              [m, st] { choose_map(*m, *st, {}); }, true, kPlainButton);
}

void state_row(DialogBox_TesterMenu& menu, const MapEditorState& s, int L, int y) {
  const std::string state = ui_text(s.access_closed ? text::kClosed : text::kOpen);
  menu.draw_label(L, y, state, s.access_closed ? kClosedColour : kOpenColour, 13, kTitleFont);
  const char* who = text::kEveryone;
  // The mode matters only while the map is closed; an open map lets everyone in whatever the mode
  // is.
  if (s.access_closed) who = s.access_mode == 1 ? text::kInvitedOnly : text::kGmsOnly;
  menu.draw_label(L + menu.text_width(state, 13, kTitleFont) + 10, y + 4, ui_text(who), kDim, 8,
                  kBodyFont);
}

// Returns the y below the list.
int invited_list(DialogBox_TesterMenu& menu, MapEditorState& s, int L, int y, int Wp) {
  MapEditorState* st = &s;
  menu.field({L, y, Wp - 56, 17}, kInviteField, s.invite_name,
             ui_text(text::kInvitePlaceholder).c_str(), kInviteChars, {});
  // The button is off for an empty name or a full list; add_invited_name tests both again for
  // itself.
  menu.button({L + Wp - 52, y - 1, 52, 19}, ui_text(text::kAdd).c_str(),
              [st] { add_invited_name(*st); },
              !s.invite_name.empty() && s.invited.size() < static_cast<std::size_t>(kMaxInvited),
              kPlainButton);
  y += 20;
  const int count = static_cast<int>(s.invited.size());
  // Room for at least one row, which holds the text for an empty list, and for three at most: no
  // names give 17 pixels, two give 32, five give 47.
  const int box_height = std::min(std::max(count, 1), kShownRows) * kRowHeight + 2;
  const tester_menu::rect box{L, y, Wp, box_height};
  tester_menu::fill(box.x, box.y, box.w, box.h, kListFill);
  // Passes the height of the whole list, not of the box: five names are 77 pixels in a box of 47,
  // so the rest is reached by scrolling.
  menu.scroll_by_wheel(box, s.invited_scroll, count * kRowHeight + 2, kRowHeight);
  menu.push_clip(box);
  if (count == 0) {
    menu.draw_label(L + 4, y + 2, ui_text(text::kNobodyInvited), kDim, 8, kBodyFont);
  }
  for (int k = 0; k < count; ++k) {
    const int ry = y - s.invited_scroll + 2 + kRowHeight * k;
    // Rows wholly outside the box are skipped, and so are their remove chips. Rows partly inside
    // are drawn and cut by the clip.
    if (ry + kRowHeight <= box.y || ry >= box.y + box.h) continue;
    menu.draw_label(L + 4, ry, s.invited[static_cast<std::size_t>(k)], kText, 9, kTitleFont);
    // Copied into the callback, because k has moved on by the time the chip is clicked.
    const std::size_t index = static_cast<std::size_t>(k);
    menu.chip(L + Wp - 20, ry, "x", false, [st, index] { remove_invited_name(*st, index); },
              kRemoveChipHeight);
  }
  // Must match the push above, or everything drawn below the list would be clipped to its box.
  menu.pop_clip();
  return y + box_height + 4;
}

// Shows the reason in one of two ways: a preset as a fixed box that turns into a field when
// clicked, anything else as the field itself.
void reason_text(DialogBox_TesterMenu& menu, MapEditorState& s, int L, int y, int Wp) {
  if (!reason_is_preset(menu, s)) {
    menu.note_field({L, y, Wp, kReasonHeight}, kReasonField, s.reason, kReasonChars);
    return;
  }
  tester_menu::fill(L, y, Wp, kReasonHeight, kBoxFill);
  tester_menu::outline(L, y, Wp, kReasonHeight, kBoxOutline);
  const std::string shown = ui_text(s.reason.c_str());
  const int line_height = qm::shared::text::get_line_height(0, 9) + 1;
  // The text's own box inside the outline; lines past it are left out.
  const int bottom = y + 3 + kReasonHeight - 6;
  int ly = y + 3;
  for (const auto& [start, length] : menu.wrap_text_lines(shown, Wp - 8)) {
    // The first line is drawn even if it is too tall. With a line height of 12, lines start at y +
    // 3 and y + 15; a third would end at y + 39, past the bottom at y + 37, so two are shown.
    if (ly + line_height > bottom && ly > y + 3) break;
    menu.draw_label_in_rect({L + 4, ly, Wp - 8, line_height},
                            shown.substr(static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(length)),
                            kBright, 9, 0, 0);
    ly += line_height;
  }
  DialogBox_TesterMenu* m = &menu;
  MapEditorState* st = &s;
  menu.add_hit({L, y, Wp, kReasonHeight}, [m, st] {
    // Switching to the custom preset keeps the field in place. Otherwise leaving it with the text
    // unchanged would match the preset again and bring the box back.
    st->reason_preset = texts::kCustomReason;
    m->begin_edit(kReasonField, st->reason, kReasonChars, {});
  });
}

// The operations sent here are 1 to close, 2 to open and 3 to save the settings of a map that
// stays closed.
void action_buttons(DialogBox_TesterMenu& menu, MapEditorState& s, int L, int y) {
  DialogBox_TesterMenu* m = &menu;
  MapEditorState* st = &s;
  if (s.access_closed) {
    menu.button({L, y, 96, 21}, ui_text(text::kOpenMap).c_str(), [m, st] { save_access(*m, *st, 2); },
                true, kLitButton);
  } else {
    const char* caption = menu.armed_key == kCloseKey ? text::kSure : text::kCloseMap;
    menu.button({L, y, 96, 21}, ui_text(caption).c_str(),
                [m, st] {
                  // Closing takes two clicks. The first finds another key in previous_key and only
                  // arms the button, whose caption becomes "Sure?"; the request goes out when a
                  // click finds the close key there.
                  if (m->previous_key == kCloseKey) {
                    save_access(*m, *st, 1);
                  } else {
                    m->armed_key = kCloseKey;
                  }
                },
                true, kWarnButton);
  }
  int x = L + 100;
  // While the map is open no Save button appears, even with changed settings.
  if (s.access_closed && s.access_dirty) {
    menu.button({x, y, 60, 21}, ui_text(text::kSave).c_str(), [m, st] { save_access(*m, *st, 3); },
                true, kLitButton);
    // Makes room for Save: 60 pixels wide from L + 100, plus a gap of 4.
    x = L + 164;
  }
  // Previews the reason as it stands in the editor, saved or not.
  menu.button({x, y, 110, 21}, ui_text(text::kPlayersScreen).c_str(),
              [st] { gm_notices::show_map_closed_notice(st->access_map_key, st->reason, false); },
              true, kPlainButton);
}

}  // namespace

void draw_access_panel(DialogBox_TesterMenu& menu, MapEditorState& s, int left, int top,
                       int width) {
  const int L = left;
  const int Wp = width;
  s.access_dirty = access_settings_differ(s);
  menu.section_title(L, top, Wp, ui_text(text::kTitle).c_str());
  int y = top + 15;
  map_row(menu, s, L, y, Wp);
  y += 24;
  state_row(menu, s, L, y);
  y += 21;

  menu.draw_label(L, y, ui_text(text::kWhoCanEnter), kLabel, 9, kBodyFont);
  y += 13;
  MapEditorState* st = &s;
  int cx = L;
  // chip returns the width it took, so the next chip follows directly whatever the length of the
  // caption.
  cx += menu.chip(cx, y, ui_text(text::kGmsChip).c_str(), s.access_mode == 0,
                  [st] { st->access_mode = 0; }, kChipHeight) +
        kChipGap;
  menu.chip(cx, y, ui_text(text::kInvitedChip).c_str(), s.access_mode == 1,
            [st] { st->access_mode = 1; }, kChipHeight);
  y += 19;
  // Hidden in mode 0, the names stay and are sent all the same.
  if (s.access_mode == 1) y = invited_list(menu, s, L, y, Wp);

  menu.draw_label(L, y, ui_text(text::kReason), kLabel, 9, kBodyFont);
  y += 13;
  cx = L;
  for (int k = 0; k <= texts::kCustomReason; ++k) {
    cx += menu.chip(cx, y, ui_text(text::kPresetChips[k]).c_str(), s.reason_preset == k,
                    [st, k] {
                      st->reason_preset = k;
                      // "Other" leaves the current text alone as a start for the player's own; the
                      // other chips overwrite it.
                      if (k < texts::kCustomReason) st->reason = texts::kReasonPresets[k];
                    },
                    kChipHeight) +
          kChipGap;
  }
  y += 18;
  reason_text(menu, s, L, y, Wp);
  y += kReasonHeight + 4;

  menu.draw_checkbox(L, y + 1, s.send_to_city);
  menu.draw_label(L + 15, y, ui_text(text::kSendToCity), kText, 8, kBodyFont);
  // The whole width of the row toggles the setting, not just the small box.
  menu.add_hit({L, y, Wp, 13}, [st] { st->send_to_city = !st->send_to_city; });
  y += 18;

  // Worked out again because the controls drawn since the top of the panel may have changed the
  // state, and the Save button below depends on it.
  s.access_dirty = access_settings_differ(s);
  action_buttons(menu, s, L, y);
  y += 26;

  const char* consequence = text::kStay;
  // With sending off the players inside stay in either mode. With it on, mode 1 spares the invited
  // and mode 0 spares no player.
  if (s.send_to_city) consequence = s.access_mode == 1 ? text::kNotInvitedLeave : text::kAllLeave;
  menu.draw_label(L, y,
                  format_text(ui_text(text::kOnMapNow), {std::to_string(s.players_on_map)}) + " " +
                      ui_text(consequence),
                  kDim, 8, kBodyFont);
  menu.draw_label(L, y + 11, ui_text(text::kAlwaysStopped), kDim, 8, kBodyFont);
}

// Sends the state with the chosen operation and then treats it as saved. access_closed is not
// touched here, so the panel does not show the map as closed or open merely because the request
// was sent.
void save_access(DialogBox_TesterMenu& menu, MapEditorState& s, int op) {
  // Built from the local state, the same values that are copied below.
  const Bytes message = access_edit_request(s, op);
  menu.send_message(message.data(), message.size(), true);
  // The server's copies are what was sent until its answer says otherwise.
  s.server_access_mode = s.access_mode;
  s.server_send_to_city = s.send_to_city;
  s.server_reason = s.reason;
  s.server_invited = s.invited;
  // Local values and server copies now agree; the next draw works the flag out afresh.
  s.access_dirty = false;
}

// Drops leading spaces only: "  Ana" becomes "Ana". A text of nothing but spaces is ignored and
// stays in the field.
void add_invited_name(MapEditorState& s) {
  const std::size_t first = s.invite_name.find_first_not_of(' ');
  if (first == std::string::npos) return;
  // A full list also keeps the typed name, so it can be added once another has been removed.
  if (s.invited.size() >= static_cast<std::size_t>(kMaxInvited)) return;
  std::string name = s.invite_name.substr(first);
  // The comparison is exact, capitals included. A name already listed is not added twice, but the
  // field is cleared all the same.
  if (std::find(s.invited.begin(), s.invited.end(), name) == s.invited.end()) {
    s.invited.push_back(std::move(name));
  }
  s.invite_name.clear();
}

void remove_invited_name(MapEditorState& s, std::size_t k) {
  // An index past the end is ignored, since a chip's callback keeps the index it was drawn with.
  // Removing a name moves those after it up by one.
  if (k < s.invited.size()) s.invited.erase(s.invited.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace map_editor
