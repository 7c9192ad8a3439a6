// The bounty board's state: board requests, the answer, the place form and
// the cancel flow. Drawing and clicks are in bounty_board_draw.cpp.
#include "client/windows/bounties/dialog_box_bounties.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/net/messages.h"
#include "client/windows/bounties/bounty_texts.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/player/player_record.h"
#include "common/byte_order.h"

namespace {

constexpr int kNameBoxX = 22;
constexpr int kNameBoxY = 91;
constexpr int kAmountBoxY = 145;
// Ten digits can still spell 9999999999, so the length limit alone does not cap the amount; the
// clamps against kMaxAmount do that.
constexpr int kAmountDigits = 10;
constexpr int kMinNameChars = 3;
constexpr char kNameAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-";
constexpr char kDigits[] = "0123456789";

std::int32_t now_ms() { return static_cast<std::int32_t>(qm::shared::get_time_ms()); }

// Zero is reserved for "not armed", and a deadline equal to now still counts as armed. The place
// and cancel confirmations both rely on this.
bool armed(std::int32_t deadline, std::int32_t now) { return deadline != 0 && deadline >= now; }

// The limits are unsigned on the wire; past the i32 range they are read as its top.
std::int32_t as_i32(std::uint32_t v) { return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 2147483647u)); }

}  // namespace

DialogBox_Bounties::DialogBox_Bounties(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(137, 61, 525, 416);
  // Gives each slot a figure that wears nothing, so the array holds usable data before an answer
  // brings real figures.
  figures.fill(empty_bounty_figure());
}

DialogBox_Bounties::~DialogBox_Bounties() {
  // The box must not outlive the strings it writes into.
  text_input_manager::release_if_bound(target_name, amount_text);
}

void DialogBox_Bounties::request_board() {
  std::uint8_t message[27] = {};
  const CPlayer* me = player();
  make_common_command(message, bounty_wire::kBoardCommand, me != nullptr ? me->tile_x : std::int16_t{0},
                      me != nullptr ? me->tile_y : std::int16_t{0}, 0);
  send_message(message, sizeof message, true);
  // The refresh interval in on_update is measured from here, so a request sent for any other
  // reason also postpones the next periodic one.
  last_request = static_cast<std::uint32_t>(now_ms());
}

void DialogBox_Bounties::send_bounty(std::uint16_t command, std::int64_t amount, const std::string& name) {
  const CPlayer* me = player();
  const auto bytes = make_bounty_message(command, me != nullptr ? me->tile_x : std::int16_t{0},
                                         me != nullptr ? me->tile_y : std::int16_t{0}, amount, name);
  send_message(bytes.data(), bytes.size(), true);
}

void DialogBox_Bounties::show_status(const char* text) {
  status_text = text;
  status_expiry = now_ms() + kStatusMs;
}

// Resets the per-visit state and asks for a fresh board. The limits are left alone, so until the
// answer arrives the form works with the last ones received, or with the defaults on first use.
bool DialogBox_Bounties::on_enable(int, std::int64_t, int, const char*) {
  place_confirm_deadline = 0;
  cancel_confirm_deadline = 0;
  status_text.clear();
  status_expiry = 0;
  record_count = 0;
  scroll = 0;
  loaded = 0;
  figures_present = 0;
  placement_pending = 0;
  cancel_pending_name.clear();
  tab = kBoardTab;
  end_input();
  request_board();
  return true;
}

void DialogBox_Bounties::on_update() {
  const std::int32_t now = now_ms();
  // The unsigned difference stays right when the millisecond counter wraps: a request at
  // 4294967290 and a now of 10 give 16 ms elapsed.
  if (static_cast<std::uint32_t>(now) - last_request >= static_cast<std::uint32_t>(kRefreshMs)) request_board();
  // An answer that never shows the placement or the cancel ends the wait.
  if (placement_pending != 0 && now - placement_sent_at >= kAnswerWaitMs) placement_pending = 0;
  if (!cancel_pending_name.empty() && now - cancel_sent_at >= kAnswerWaitMs) cancel_pending_name.clear();
  text_input_manager& input = text_input_manager::instance();
  if (input.is_bound_to(amount_text)) {
    // A text past the form's cap shows the cap.
    const std::string live = input.get_text();
    if (!live.empty() && std::atoll(live.c_str()) > kMaxAmount) input.set_text(std::to_string(kMaxAmount));
  } else if (active_input == kAmountInput) {
    clamp_stored_amount();
  }
}

bool DialogBox_Bounties::on_disable() {
  end_input();
  record_count = 0;
  return true;
}

// Opens the place form for a given target, with null treated as no name. The name is cut to
// kNameChars, and focus goes to the first box that still needs filling: the amount when a name was
// given, otherwise the name.
void DialogBox_Bounties::prefill_target(const char* text) {
  target_name = text != nullptr ? text : "";
  if (target_name.size() > static_cast<std::size_t>(kNameChars)) target_name.resize(kNameChars);
  amount_text.clear();
  place_confirm_deadline = 0;
  cancel_confirm_deadline = 0;
  scroll = 0;
  tab = kPlaceTab;
  focus_input(target_name.empty() ? kNameInput : kAmountInput);
}

// Enter moves from the name box to the amount box, and from anywhere else it acts like a press of
// the place button, including its two-step confirmation.
void DialogBox_Bounties::on_enter() {
  if (active_input != kNameInput) {
    submit_bounty();
    return;
  }
  if (text_input_manager::instance().is_bound_to(amount_text)) return;
  focus_input(kAmountInput);
}

// Returns the index of the first record whose name matches without regard to case, or -1 for empty
// text or no match. The index refers to the current records and may point at another bounty after
// the next answer.
int DialogBox_Bounties::find_by_name(const std::string& text) const {
  if (text.empty()) return -1;
  const std::string key = to_lower_copy(text);
  for (int i = 0; i < record_count; ++i) {
    const BountyRecord& r = records[static_cast<std::size_t>(i)];
    if (to_lower_copy(std::string(r.name, strnlen(r.name, kBountyNameBytes))) == key) return i;
  }
  return -1;
}

void DialogBox_Bounties::focus_input(int which) {
  text_input_manager& input = text_input_manager::instance();
  // Returning early keeps an input that is already running on this box, instead of ending and
  // restarting it.
  if (which == kNameInput && input.is_bound_to(target_name)) return;
  if (which == kAmountInput && input.is_bound_to(amount_text)) return;
  // end_input has to run before active_input is set, because it resets active_input to kNoInput.
  // It also releases the other box, so only one of the two is bound at a time.
  end_input();
  active_input = which;
  if (which == kNameInput) {
    input.start_input(x + kNameBoxX, y + kNameBoxY, kNameChars, target_name, false, kNameAlphabet);
  } else if (which == kAmountInput) {
    input.start_input(x + kNameBoxX, y + kAmountBoxY, kAmountDigits, amount_text, false, kDigits);
  }
}

void DialogBox_Bounties::end_input() {
  text_input_manager& input = text_input_manager::instance();
  // Input is ended only when it belongs to one of this window's two strings, so typing that is
  // bound elsewhere goes on undisturbed.
  if (input.is_bound_to(target_name) || input.is_bound_to(amount_text)) text_input_manager::end_input();
  active_input = kNoInput;
  clamp_stored_amount();
}

void DialogBox_Bounties::clamp_stored_amount() {
  if (amount_text.empty()) return;
  if (std::atoll(amount_text.c_str()) > kMaxAmount) amount_text = std::to_string(kMaxAmount);
}

void DialogBox_Bounties::select_tab(int t) {
  tab = t;
  // Both confirmations are dropped on a tab change, so a press armed on one tab cannot be
  // completed after coming back to it.
  place_confirm_deadline = 0;
  cancel_confirm_deadline = 0;
  scroll = 0;
  if (t == kPlaceTab) {
    focus_input(target_name.empty() ? kNameInput : kAmountInput);
  } else {
    end_input();
  }
}

// While a box is bound, the input manager holds the live text and the member string may lag
// behind. Code that needs what the player sees should use this and current_amount rather than the
// members.
std::string DialogBox_Bounties::current_name() const {
  const text_input_manager& input = text_input_manager::instance();
  return input.is_bound_to(target_name) ? input.get_text() : target_name;
}

std::int64_t DialogBox_Bounties::current_amount() const {
  const text_input_manager& input = text_input_manager::instance();
  const std::string text = input.is_bound_to(amount_text) ? input.get_text() : amount_text;
  if (text.empty()) return 0;
  const long long value = std::atoll(text.c_str());
  if (value < 0) return 0;
  return std::min<std::int64_t>(value, kMaxAmount);
}

void DialogBox_Bounties::add_quick_amount(std::int64_t a) {
  const std::int64_t sum = a + current_amount();
  std::string text;
  // An amount of 0 leaves the text empty and so clears the field. Otherwise the step is added to
  // the current amount: 500000 plus 100000 gives 600000, as long as kMaxAmount is not exceeded.
  if (a != 0 && sum > 0) text = std::to_string(std::min(sum, kMaxAmount));
  // The amount is changing, so an earlier first press must not confirm the new value.
  place_confirm_deadline = 0;
  text_input_manager& input = text_input_manager::instance();
  if (input.is_bound_to(amount_text)) {
    input.set_text(text);
  } else {
    amount_text = text;
  }
}

// Checks the form against the limits of the last answer. The target's level can only be compared
// when the name is on the received board; an unlisted name passes this check. With the default
// minimum of 100000, an amount of 99999 is refused and 100000 is accepted.
bool DialogBox_Bounties::can_place() const {
  const std::string name = current_name();
  const std::int64_t amount = current_amount();
  if (name.size() < static_cast<std::size_t>(kMinNameChars) || amount <= 0 || amount < limits.min_gold) return false;
  if (limits.own_active >= limits.max_active) return false;
  const int found = find_by_name(name);
  return found < 0 || records[static_cast<std::size_t>(found)].level >= limits.min_level;
}

void DialogBox_Bounties::submit_bounty() {
  const std::string name = current_name();
  const std::int64_t amount = current_amount();
  // Incomplete input moves focus to the box at fault, the name first, instead of silently doing
  // nothing.
  if (name.size() < static_cast<std::size_t>(kMinNameChars) || amount <= 0) {
    focus_input(name.size() < static_cast<std::size_t>(kMinNameChars) ? kNameInput : kAmountInput);
    return;
  }
  // The button is only live while it is drawn enabled.
  if (!can_place()) return;
  cancel_confirm_deadline = 0;
  const std::int32_t now = now_ms();
  if (armed(place_confirm_deadline, now)) {
    place_confirm_deadline = 0;
    // Name and amount were read before this point because ending the input changes where the text
    // lives. The name is then stored again, since the notify handler later selects the new bounty
    // by target_name.
    end_input();
    target_name = name;
    send_bounty(bounty_wire::kPlaceCommand, amount, name);
    placement_pending = 1;
    placement_sent_at = now;
  } else {
    place_confirm_deadline = now + kConfirmMs;
  }
}

void DialogBox_Bounties::run_cancel(int index) {
  // Only the lower bound is checked here, so the caller must pass -1 or an index below
  // record_count.
  if (index < 0 || records[static_cast<std::size_t>(index)].own_stake == 0) return;
  const std::int32_t now = now_ms();
  if (!armed(cancel_confirm_deadline, now)) {
    cancel_confirm_deadline = now + kConfirmMs;
    return;
  }
  cancel_confirm_deadline = 0;
  const BountyRecord& r = records[static_cast<std::size_t>(index)];
  // The name is copied because the next answer overwrites the records, and the notify handler
  // needs it to see whether the stake is gone.
  cancel_pending_name.assign(r.name, strnlen(r.name, kBountyNameBytes));
  cancel_sent_at = now;
  send_bounty(bounty_wire::kCancelCommand, 0, cancel_pending_name);
}

// Fills out with indices into records, not with records, and returns how many entries are valid;
// the rest of out is left untouched. On the Mine tab, stakes of 0, 5, 0 and 7 give the entries 1
// and 3 and a result of 2.
int DialogBox_Bounties::visible_records(std::array<int, kMaxBountyRecords>& out) const {
  int n = 0;
  for (int i = 0; i < record_count; ++i) {
    if (tab == kMineTab && records[static_cast<std::size_t>(i)].own_stake == 0) continue;
    out[static_cast<std::size_t>(n++)] = i;
  }
  return n;
}

int DialogBox_Bounties::own_record_count() const {
  int n = 0;
  for (int i = 0; i < record_count; ++i) n += records[static_cast<std::size_t>(i)].own_stake != 0 ? 1 : 0;
  return n;
}

void on_bounty_board_notify(DialogBox_Bounties& window, const std::uint8_t* message, std::size_t length,
                            const std::uint8_t* figures) {
  using namespace bounty_wire;
  // The limits end at byte 18, where the records begin, so a shorter message is dropped and the
  // window keeps its earlier state. Exactly 18 bytes is accepted as a board with no records.
  if (message == nullptr || length < kRecordsOffset) {
    qm::logger::write(0, qm::logger::warn, bounty_text::kNoLimits);
    return;
  }
  // The announced count is capped at the 30 slots of the arrays first, then reduced to the records
  // that really arrived.
  const int asked = std::min<int>(message[kCountOffset], kMaxBountyRecords);
  const int count = whole_bounty_records(length, asked);
  if (count < asked) {
    char line[96];
    std::snprintf(line, sizeof line, bounty_text::kShortBoard, length, count, asked);
    qm::logger::write(0, qm::logger::warn, line);
  }
  window.record_count = count;
  for (int i = 0; i < count; ++i) {
    BountyRecord& r = window.records[static_cast<std::size_t>(i)];
    std::memcpy(&r, message + kRecordsOffset + sizeof(BountyRecord) * static_cast<std::size_t>(i), sizeof r);
    // Forces a terminator into the last of the 11 bytes, so a name has at most 10 characters.
    // Slots beyond count keep old data, so readers must stop at record_count.
    r.name[kBountyNameBytes - 1] = '\0';
  }
  // Figures only count as present when their records were really there.
  const bool with_figures = figures != nullptr && length >= kFiguresMessageSize;
  if (with_figures) {
    for (int i = 0; i < count; ++i) {
      std::memcpy(&window.figures[static_cast<std::size_t>(i)],
                  figures + kFiguresOffset + sizeof(BountyFigureRecord) * static_cast<std::size_t>(i),
                  sizeof(BountyFigureRecord));
    }
  }
  window.figures_present = with_figures ? 1 : 0;

  const std::int32_t own_active = message[kOwnActiveOffset];
  // Compares with the count from the previous answer, so this must run before limits.own_active is
  // overwritten below. Going from 2 to 3 while a placement is pending counts as success.
  if (window.placement_pending != 0 && own_active > window.limits.own_active) {
    window.placement_pending = 0;
    // Input is released before the strings are cleared, so the form is no longer being edited when
    // it is emptied.
    window.end_input();
    window.selected_name = window.target_name;
    window.target_name.clear();
    window.amount_text.clear();
    window.status_text = bounty_text::kPlaced;
    window.status_expiry = static_cast<std::int32_t>(qm::shared::get_time_ms()) + DialogBox_Bounties::kStatusMs;
    window.tab = DialogBox_Bounties::kBoardTab;
    window.place_confirm_deadline = 0;
    window.cancel_confirm_deadline = 0;
    window.scroll = 0;
    window.end_input();
  }
  // A cancel is told once the board no longer shows the stake.
  if (!window.cancel_pending_name.empty()) {
    // This lookup relies on the new records having been copied above; against the old ones the
    // stake would still appear to be there.
    const int at = window.find_by_name(window.cancel_pending_name);
    if (at < 0 || window.records[static_cast<std::size_t>(at)].own_stake == 0) {
      window.cancel_pending_name.clear();
      window.status_text = bounty_text::kCancelled;
      window.status_expiry = static_cast<std::int32_t>(qm::shared::get_time_ms()) + DialogBox_Bounties::kStatusMs;
    }
  }
  window.limits.own_active = own_active;
  window.limits.max_active = message[kMaxActiveOffset];
  window.limits.fee_percent = message[kFeeOffset];
  window.limits.min_gold = qm::common::load_le32(message + kMinGoldOffset);
  window.limits.min_level = as_i32(qm::common::load_le32(message + kMinLevelOffset));
  window.loaded = 1;
}

// Asks the input manager instead of reading active_input, which can still name a box after the
// binding has gone.
bool is_bounty_input_active(const DialogBox_Bounties& window) {
  const text_input_manager& input = text_input_manager::instance();
  return input.is_bound_to(window.target_name) || input.is_bound_to(window.amount_text);
}
