// The Players tab's Moderation detail tab: a ban that needs a second click,
// a kick, a mute or unmute, and in the Banned filter the unban of the
// account; each prepared in a sanction form and sent as a player action.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/gm/notices/notice_text.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/moderation_tables.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/gm/tester_menu/tester_texts.h"
#include "client/ui/title_text.h"

using namespace tester_menu;

namespace {

// Draws two sanction forms, one below the other, and turns button clicks into send_player_action
// calls. draw_sanction_form lays out the ban or the mute form, ties its chips and boxes to
// ban_form or mute_form, and returns the y below the form with the chosen seconds. draw_moderation
// puts the action buttons at that y and captures the seconds in their callbacks, so a click sends
// the duration worked out for that draw. The two forms are members and keep their contents between
// draws, while the layout is computed anew. With the banned filter on, neither form is drawn.
constexpr char kBanTitle[] = "Ban";
constexpr char kMuteTitle[] = "Mute";
constexpr char kBannedForever[] = "This account is banned permanently.";
// The two escapes are the UTF-8 bytes of a middle dot. The space after \xB7 also ends the escape:
// a hex digit placed directly behind it would be read as part of the same number.
constexpr char kBannedFor[] = "This account is banned \xC2\xB7 {} left.";
constexpr char kUnban[] = "Unban";
constexpr char kClickAgainToBan[] = "Click again to ban {}";
constexpr char kBanPermanently[] = "Ban permanently";
constexpr char kBanFor[] = "Ban for {}";
constexpr char kKick[] = "Kick";
constexpr char kMutedPill[] = "muted \xC2\xB7 {} left";
constexpr char kMuteFor[] = "Mute for {}";
constexpr char kUnmute[] = "Unmute";
constexpr char kUseReasonText[] = "Use the \"{}\" text";
constexpr char kCounterSuffix[] = " / 240";

constexpr char kBanKey[] = "ban";

constexpr std::uint8_t kKickAction = 8;
constexpr std::uint8_t kBanAction = 9;
constexpr std::uint8_t kUnbanAction = 10;
constexpr std::uint8_t kMuteAction = 11;
constexpr std::uint8_t kUnmuteAction = 12;

constexpr int kBanPreview = 1;
constexpr int kMutePreview = 2;

constexpr int kChipHeight = 15;
constexpr int kChipGap = 3;
constexpr int kChipRow = 18;
constexpr int kCustomRoom = 150;
// Limits the note box. kCounterSuffix spells out the same 240 as text, so the two must change
// together.
constexpr int kTextMax = 240;
constexpr int kAmountMax = 4;
constexpr int kButtonHeight = 21;
constexpr int kMinButtonWidth = 130;
constexpr int kButtonTitleFont = -3;
constexpr int kStatusFont = -4;

constexpr std::uint32_t kCounterColour = rgba(125, 119, 108, 255);
constexpr std::uint32_t kBanStatusColour = rgba(255, 138, 120, 255);
constexpr std::uint32_t kMutedPillColour = rgba(255, 210, 122, 255);

// Field ids: the custom amount, then the note, each ban before mute.
int amount_field_id(int kind) { return kind == kBanKind ? 14 : 15; }
// Both forms are drawn in one pass and edit_field_id names the box being typed in, so the four ids
// must stay distinct.
int note_field_id(int kind) { return kind == kBanKind ? 16 : 17; }

// Lays chips left to right from x, wrapping to a new row below when one
// would pass the right edge.
struct chip_flow {
  // x and y are where the next chip would start; callers set x to left at first.
  int left;
  int right;
  int x;
  int y;
  // Returns the chip's x; y may have moved, so read it after the call. With left 0 and right 100,
  // a 60 wide chip lands at 0 and leaves x at 63; a 50 wide one would then end at 113, so it goes
  // to 0 on the next row. A chip wider than the whole row stays at the left edge, because wrapping
  // it again would gain nothing.
  int place(int width) {
    if (x + width > right && x > left) {
      x = left;
      y += kChipRow;
    }
    const int at = x;
    x += width + kChipGap;
    return at;
  }
};

}  // namespace

DialogBox_TesterMenu::sanction_drawn DialogBox_TesterMenu::draw_sanction_form(int kind, int sx,
                                                                              int width, int sy) {
  SanctionForm& form = kind == kBanKind ? ban_form : mute_form;
  // Worked out at each draw instead of on typing, so retyping the standard text by hand also
  // counts as unedited.
  form.text_edited = form.text != reason_text(kind, form.reason);
  const std::int32_t seconds = sanction_seconds(form, kind);

  chip_flow flow{sx, sx + width, sx, sy};
  const auto presets = presets_for(kind);
  for (std::size_t i = 0; i < presets.size(); ++i) {
    const int index = static_cast<int>(i);
    const int at = flow.place(chip_width(presets[i].label));
    chip(at, flow.y, presets[i].label, index == form.preset,
         [&form, index] { form.preset = index; }, kChipHeight);
  }

  // A preset with negative seconds stands for a custom duration and brings up the amount box and
  // unit chips. These are kept together on one row: with less than kCustomRoom left, the whole
  // group starts a new one.
  if (presets[static_cast<std::size_t>(clamped_preset(form, kind))].seconds < 0) {
    if (sx + width < flow.x + kCustomRoom) {
      flow.x = sx;
      flow.y += kChipRow;
    }
    const int fx = flow.x;
    field({fx, flow.y - 1, 36, 17}, amount_field_id(kind), form.custom_amount, nullptr,
          kAmountMax, "0123456789");
    int ux = fx + 40;
    const auto units = sanction_units();
    for (std::size_t i = 0; i < units.size(); ++i) {
      const int index = static_cast<int>(i);
      ux += chip(ux, flow.y, units[i].label, index == form.unit,
                 [&form, index] { form.unit = index; }, kChipHeight) +
            kChipGap;
    }
    flow.x = ux;
  }

  chip_flow reasons{sx, sx + width, sx, flow.y + 19};
  for (const sanction_reason& r : reasons_for(kind)) {
    const int at = reasons.place(chip_width(r.label));
    // The callback holds its own copy of the label, since r is gone once the loop ends; form
    // refers to a member and outlives this call.
    chip(at, reasons.y, r.label, form.reason == r.label,
         [&form, kind, label = std::string(r.label)] { select_reason(form, kind, label); },
         kChipHeight);
  }
  const int Y = reasons.y;

  note_field({sx, Y + 19, width, 36}, note_field_id(kind), form.text, kTextMax);

  // size() counts bytes, so an accented letter in UTF-8 adds two or more to the counter.
  const std::string counter = std::to_string(form.text.size()) + kCounterSuffix;
  const int counter_x = sx + width - 2 - text_width(counter, 8, 0);
  draw_label(counter_x, Y + 57, counter, kCounterColour, 8, 0);

  const std::string standard = reason_text(kind, form.reason);
  // Offers the way back to the standard text when the note differs from it and the chosen reason
  // has one.
  if (form.text_edited && !standard.empty()) {
    const std::string label = format_text(kUseReasonText, {ui_text(form.reason.c_str())});
    chip(counter_x - 6 - chip_width(label.c_str()), Y + 56, label.c_str(), false,
         [&form, standard] {
           form.text = standard;
           form.text_edited = false;
         },
         13);
  }
  // The y is the top of the button row; the seconds were taken before this draw's chips, so they
  // match the preset shown as chosen.
  return {Y + 72, seconds};
}

void DialogBox_TesterMenu::draw_moderation(const rect& r) {
  const int x = r.x;
  const int w = r.w;
  int y = r.y;
  section_title(x, y, w, kBanTitle);
  y += 15;

  if (players.player_filter == kFilterBanned) {
    // The selection can be absent from the list, and then the title stands alone. The account is
    // copied into the callback, which therefore does not depend on the entry still existing when
    // clicked.
    const PlayerListEntry* e = find_selected_entry();
    if (e == nullptr) return;
    const std::string status =
        e->ban_seconds < 0 ? ui_text(kBannedForever)
                           : format_text(kBannedFor, {format_duration_short(e->ban_seconds)});
    draw_label(x, y + 2, status, kBanStatusColour, 10, kStatusFont);
    button({x, y + 22, 120, kButtonHeight}, kUnban,
           [this, account = e->account] { send_player_action(kUnbanAction, 0, account, "", ""); },
           true, 1);
    return;
  }

  const auto button_width = [this](const std::string& label) {
    return std::max(text_width(to_upper_title(label.c_str()), 9, kButtonTitleFont) + 24,
                    kMinButtonWidth);
  };

  const sanction_drawn ban = draw_sanction_form(kBanKind, x, w, y);
  y = ban.y;
  const bool armed = armed_key == kBanKey;
  std::string ban_label;
  // Zero and negative seconds both read as permanent, and the number itself is sent unchanged.
  if (armed) {
    ban_label = format_text(kClickAgainToBan, {players.selected_player});
  } else if (ban.seconds < 1) {
    ban_label = ui_text(kBanPermanently);
  } else {
    ban_label = format_text(kBanFor, {gm_notices::format_duration_words(ban.seconds)});
  }
  const int bw = button_width(ban_label);
  button({x, y, bw, kButtonHeight}, ban_label.c_str(),
         [this, seconds = ban.seconds] {
           // The label looks at armed_key but the click looks at previous_key. A first click finds
           // no earlier "ban" key and just arms the button; the second one sends. Reason and text
           // are read at that moment, after end_edit, while the seconds are those captured at
           // drawing.
           if (previous_key == kBanKey) {
             end_edit();
             send_player_action(kBanAction, seconds, "", ban_form.reason, ban_form.text);
           } else {
             armed_key = kBanKey;
           }
         },
         true, armed ? 1 : 2);
  button({x + bw + 6, y, 110, kButtonHeight}, texts::kPlayersScreen,
         [this] {
           end_edit();
           preview_mode = kBanPreview;
         },
         true, 0);
  button({x + bw + 122, y, 60, kButtonHeight}, kKick,
         [this] { send_player_action(kKickAction, 0, "", "", ""); }, true, 0);
  y += 30;

  section_title(x, y, w, kMuteTitle);
  const std::int32_t muted = players.details.mute_seconds;
  if (muted > 0) {
    draw_pill(x + 50, y - 2, format_text(kMutedPill, {format_duration_short(muted)}),
              kMutedPillColour);
  }
  y += 15;
  const sanction_drawn mute = draw_sanction_form(kMuteKind, x, w, y);
  y = mute.y;
  const Action show_mute = [this] {
    end_edit();
    preview_mode = kMutePreview;
  };
  // The complement of the pill's test above, so a muted player gets the pill with Unmute, and
  // others get the timed mute. The form and its preview button are there in both cases.
  if (muted < 1) {
    const std::string label =
        format_text(kMuteFor, {gm_notices::format_duration_words(mute.seconds)});
    const int mw = button_width(label);
    button({x, y, mw, kButtonHeight}, label.c_str(),
           [this, seconds = mute.seconds] {
             end_edit();
             send_player_action(kMuteAction, seconds, "", mute_form.reason, mute_form.text);
           },
           true, 1);
    button({x + mw + 6, y, 110, kButtonHeight}, texts::kPlayersScreen, show_mute, true, 0);
  } else {
    button({x, y, 120, kButtonHeight}, kUnmute,
           [this] { send_player_action(kUnmuteAction, 0, "", "", ""); }, true, 1);
    button({x + 126, y, 110, kButtonHeight}, texts::kPlayersScreen, show_mute, true, 0);
  }
}
