// The Points detail tab: the selected player's counters with an amount to
// add or take away, the reputation, and the talents reset. Nothing changes
// here; the server's next details reply brings the new numbers.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/ui/title_text.h"
#include "client/windows/options/format_thousands.h"

using namespace tester_menu;

namespace {

// Draws one line per entry of kRows, then the reputation and the talents button, from the figures
// in players.details. Clicks end in send_player_action with an action number and a signed amount,
// where the minus buttons negate what typed_amount reads. The typed texts live in
// players.amount_texts, so they last from frame to frame. The talents button needs a second click,
// tracked through armed_key and previous_key.
constexpr char kDigits[] = "0123456789";
constexpr char kReputation[] = "Reputation";
constexpr char kReputationHint[] = "Rep + / Rep -";
constexpr char kRepMinus[] = "Rep -";
constexpr char kRepPlus[] = "Rep +";
constexpr char kTalents[] = "Talents";
constexpr char kResetTalents[] = "Reset talents";
constexpr char kConfirmReset[] = "Click again to reset the talents of {}";
constexpr char kTalentsHint[] = "Gives back every talent point";
constexpr char kTalentsKey[] = "tal";

constexpr int kTitleFont = -3;
constexpr int kBodyFont = -4;
constexpr int kRowPitch = 30;
// The five rows take field ids 8 to 12 and amount slots 0 to 4; the reputation follows with id 13
// and slot 5. A sixth row would collide with both, so these constants must move when kRows grows.
constexpr int kFirstAmountField = 8;
constexpr int kReputationField = 13;
constexpr std::size_t kReputationAmount = 5;
constexpr std::uint8_t kReputationAction = 6;
constexpr std::uint8_t kTalentsAction = 7;

constexpr std::uint32_t kCodeColour = rgba(230, 220, 203, 255);
constexpr std::uint32_t kPkColour = rgba(255, 138, 120, 255);
constexpr std::uint32_t kRepColour = rgba(159, 232, 154, 255);

// Exactly one of value64 and value32 is set in each row, since the counters differ in width.
// draw_points tests value64 first and follows value32 when it is null.
struct points_row {
  const char* code;
  const char* label;
  std::uint8_t action;
  std::int64_t PlayerDetails::* value64;
  std::int32_t PlayerDetails::* value32;
  std::int32_t quick[2];
};

// The order sets the place on screen, the field id and the amount slot; the action number is
// stated in the row and does not follow from the position.
constexpr points_row kRows[] = {
    {"EK", "Enemy kills", 1, nullptr, &PlayerDetails::enemy_kills, {100, 1000}},
    {"Majestic", "Majestic points", 2, nullptr, &PlayerDetails::majestic_points, {10, 100}},
    {"Contribution", "War contribution", 3, nullptr, &PlayerDetails::war_contribution,
     {1000, 10000}},
    {"Gold", "Into the inventory", 4, &PlayerDetails::gold, nullptr, {1000000, 10000000}},
    {"OC", "Oathmere Coins", 5, nullptr, &PlayerDetails::coins, {100, 1000}},
};

// For -1500 the cast gives 2^64 - 1500, and taking that from 0 wraps round to 1500.
std::string signed_thousands(std::int64_t value) {
  // The magnitude in unsigned arithmetic, so the lowest value has one too.
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + format_thousands(magnitude);
}

// A typed amount: its leading digits, never more than a 32-bit value holds,
// so a long number cannot wrap round into a negative one. No digits, or a
// minus sign, gives 0: the buttons, not the text, choose the direction.
std::int32_t typed_amount(const std::string& text) {
  // Capping after each digit also protects the 64-bit sum: the value before a step is at most
  // 2147483647, so the step reaches at most 21474836479. The result is never negative and can be
  // negated without overflow.
  constexpr std::int64_t kMax = 2147483647;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') return 0;
    ++i;
  }
  std::int64_t value = 0;
  // Stops at the first other character: " +50" gives 50 and "12a5" gives 12.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min(kMax, value * 10 + (text[i] - '0'));
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

void DialogBox_TesterMenu::draw_points(const rect& r) {
  const int X = r.x;
  const PlayerDetails& d = players.details;
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const points_row& row = kRows[i];
    const int t = r.y + kRowPitch * static_cast<int>(i);
    draw_label(X, t + 2, to_upper_title(row.code), kCodeColour, 10, kTitleFont);
    draw_label(X, t + 15, ui_text(row.label), kMutedText, 8, kBodyFont);
    // Both branches widen to 64 bits, so one formatter serves gold and the 32-bit counters.
    const std::int64_t value = row.value64 != nullptr ? d.*row.value64 : d.*row.value32;
    draw_label_in_rect({X + 92, t, 86, 24}, signed_thousands(value), kHighlight, 10, 0, 6);
    // A reference into players, not a local copy, so the button callbacks read the text as it
    // stands at the click. It holds only while amount_texts keeps its storage in place.
    std::string& amount = players.amount_texts[i];
    field({X + 186, t + 4, 76, 17}, kFirstAmountField + static_cast<int>(i), amount, nullptr, 10,
          kDigits);
    const std::uint8_t action = row.action;
    button({X + 268, t + 3, 22, 19}, "-",
           [this, action, &amount] {
             end_edit();
             // An empty field gives 0, and the action is still passed on with that amount.
             send_player_action(action, -typed_amount(amount), {}, {}, {});
           },
           true, 0);
    button({X + 292, t + 3, 22, 19}, "+",
           [this, action, &amount] {
             end_edit();
             send_player_action(action, typed_amount(amount), {}, {}, {});
           },
           true, 0);
    int cx = X + 320;
    // The quick amounts add at once and do not read or change the typed text.
    for (const std::int32_t quick : row.quick) {
      const std::string label = "+" + format_count_short(quick);
      cx += chip(cx, t + 5, label.c_str(), false,
                 [this, action, quick] { send_player_action(action, quick, {}, {}, {}); }, 15) +
            3;
    }
  }

  // Just below the rows: five at a pitch of 30 pixels take 150.
  const int R = r.y + 150;
  draw_label(X, R + 2, to_upper_title(kReputation), kCodeColour, 10, kTitleFont);
  draw_label(X, R + 15, ui_text(kReputationHint), kMutedText, 8, kBodyFont);
  // A negative reputation is shown as a positive PK count, so -250 reads "PK 250". It is widened
  // before the sign is turned, as the lowest 32-bit value has no positive counterpart in 32 bits.
  const bool pk = d.reputation < 0;
  draw_label_in_rect({X + 92, R, 86, 24},
                     (pk ? "PK " : "Rep ") +
                         format_thousands(static_cast<std::uint64_t>(
                             pk ? -static_cast<std::int64_t>(d.reputation) : d.reputation)),
                     pk ? kPkColour : kRepColour, 10, 0, 6);
  std::string& rep = players.amount_texts[kReputationAmount];
  field({X + 186, R + 4, 76, 17}, kReputationField, rep, nullptr, 6, kDigits);
  button({X + 268, R + 3, 56, 19}, kRepMinus,
         [this, &rep] {
           end_edit();
           send_player_action(kReputationAction, -typed_amount(rep), {}, {}, {});
         },
         true, 2);
  button({X + 328, R + 3, 56, 19}, kRepPlus,
         [this, &rep] {
           end_edit();
           send_player_action(kReputationAction, typed_amount(rep), {}, {}, {});
         },
         true, 1);

  section_title(X, R + 40, r.w, kTalents);
  const bool armed = armed_key == kTalentsKey;
  const std::string label = armed ? format_text(kConfirmReset, {players.selected_player})
                                  : std::string(kResetTalents);
  // The question holds the player's name, so the button grows with its label: a text of 150 pixels
  // gives 174, and one of 80 gives the minimum of 120. The text is measured in its title form.
  const int bw = std::max(text_width(to_upper_title(label.c_str()), 9, kTitleFont) + 24, 120);
  button({X, R + 56, bw, 21}, label.c_str(),
         [this] {
           // The first click merely sets armed_key, which turns the label into the question. The
           // reset is sent when previous_key already names this button at the click.
           if (previous_key == kTalentsKey) {
             send_player_action(kTalentsAction, 0, {}, {}, {});
           } else {
             armed_key = kTalentsKey;
           }
         },
         true, armed ? 1 : 0);
  draw_label_in_rect({X + bw + 8, R + 56, 260, 21}, ui_text(kTalentsHint), kMutedText, 8,
                     kBodyFont, 4);
}
