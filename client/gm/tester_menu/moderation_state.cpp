// The sanction forms' tables and rules: presets, units, reasons and the
// texts players read, and how a form turns into a duration.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

#include "client/gm/tester_menu/moderation_state.h"
#include "client/gm/tester_menu/field_number.h"
#include "client/gm/tester_menu/moderation_tables.h"

namespace tester_menu {

namespace {

// Turns a sanction form into a duration in seconds and the text the player reads. The functions
// that take a kind use the ban tables for kBanKind and the mute tables for any other value, then
// look up the form's preset index or reason label there. The tables are constant and the only
// changing state is the caller's SanctionForm, so a form has to stay with the kind it was made
// for: preset 3 is "3 days" among bans but "1 hour" among mutes.
constexpr const char kOtherReason[] = "Other";

// Matches the whole label, case included. The pointer leads into a constant table, so it stays
// valid; null means the kind does not list the label.
const sanction_reason* find_reason(int kind, std::string_view label) {
  for (const sanction_reason& r : reasons_for(kind)) {
    if (label == r.label) return &r;
  }
  return nullptr;
}

// Leading decimal digits, saturated so that no typed text overflows.
constexpr sanction_preset kBanPresets[] = {
    {"1 hour", 3600},     {"6 hours", 21600},  {"1 day", 86400},  {"3 days", 259200},
    {"7 days", 604800},   {"30 days", 2592000}, {"Permanent", 0}, {"Custom", -1},
};

// No entry here has 0 seconds, so a mute cannot become permanent through its preset. "Custom"
// stays last: clamped_preset sends any index past the end to it.
constexpr sanction_preset kMutePresets[] = {
    {"5 min", 300},   {"15 min", 900},  {"30 min", 1800}, {"1 hour", 3600},
    {"6 hours", 21600}, {"1 day", 86400}, {"Custom", -1},
};

// SanctionForm::unit is an index into this table, so the order is part of the form's meaning.
constexpr sanction_unit kUnits[] = {{"minutes", 60}, {"hours", 3600}, {"days", 86400}};

// "Insults" is listed for mutes too, with another text, which is why a reason lookup needs the
// kind as well as the label.
constexpr sanction_reason kBanReasons[] = {
    {"Hacking / Bot",
     "Using hacks, bots or any third-party program is not allowed. Your account was reviewed by "
     "a GM. If you think this is a mistake, contact us on Discord."},
    {"Bug abuse",
     "Using a bug to duplicate items is against the rules. The duplicated items were removed from "
     "your account. If you think this is a mistake, contact us on Discord."},
    {"Scam",
     "Scamming other players in trades is not allowed. The items you took were returned to their "
     "owner. If you think this is a mistake, contact us on Discord."},
    {"Insults",
     "Insulting or threatening other players is not allowed. Keep the chat respectful when you "
     "come back. If you think this is a mistake, contact us on Discord."},
    {"Multi-account",
     "Using several accounts to get an advantage in events, rewards or the Crusade is against the "
     "rules. If you think this is a mistake, contact us on Discord."},
    {kOtherReason, ""},
};

constexpr sanction_reason kMuteReasons[] = {
    {"Spam",
     "Sending the same message over and over fills the chat for everyone. You can talk again when "
     "the mute ends."},
    {"Flood",
     "Too many messages in a row flood the chat. Please slow down when you can talk again."},
    {"Insults",
     "Insulting other players is not allowed. Keep the chat respectful when you can talk again."},
    {"Advertising",
     "Advertising other servers or selling outside the game is not allowed in the chat."},
    {"Caps lock",
     "Writing everything in capital letters reads like shouting. Please write normally when you "
     "can talk again."},
    {kOtherReason, ""},
};

}  // namespace

std::span<const sanction_preset> presets_for(int kind) {
  if (kind == kBanKind) return kBanPresets;
  return kMutePresets;
}

std::span<const sanction_unit> sanction_units() { return kUnits; }

std::span<const sanction_reason> reasons_for(int kind) {
  if (kind == kBanKind) return kBanReasons;
  return kMuteReasons;
}

int clamped_preset(const SanctionForm& form, int kind) {
  const int last = static_cast<int>(presets_for(kind).size()) - 1;
  // Index -5 becomes 0 and index 99 becomes 7 for bans or 6 for mutes. The tables must not be
  // empty, or the upper bound would fall below the lower one.
  return std::clamp<int>(form.preset, 0, last);
}

SanctionForm initial_sanction_form(int kind) {
  SanctionForm form;
  // Positions in the kind's preset table: reordering or inserting presets changes what a new form
  // starts with.
  form.preset = kind == kBanKind ? 3 : 2;
  // The new form's text is still empty, so select_reason counts it as unedited and fills in the
  // standard one.
  select_reason(form, kind, kind == kBanKind ? "Bug abuse" : "Spam");
  return form;
}

std::int32_t sanction_seconds(const SanctionForm& form, int kind) {
  const sanction_preset& preset = presets_for(kind)[static_cast<std::size_t>(clamped_preset(form, kind))];
  // A 0 is returned as it is and means permanent; only the -1 of "Custom" goes on to the typed
  // amount.
  if (preset.seconds >= 0) return preset.seconds;
  // Raised to at least 1, since a typed 0 would otherwise give 0 seconds, which reads as
  // permanent.
  const std::int64_t amount = std::max<std::int64_t>(leading_number(form.custom_amount), 1);
  const int unit = std::clamp<int>(form.unit, 0, static_cast<int>(std::size(kUnits)) - 1);
  // Multiplied in 64 bits so that the cap below sees the true product: 30000 days are 2592000000
  // seconds, more than 32 bits hold, and come back as 2147483647.
  const std::int64_t seconds = amount * kUnits[unit].seconds;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(seconds, std::numeric_limits<std::int32_t>::max()));
}

std::string reason_text(int kind, std::string_view label) {
  const sanction_reason* r = find_reason(kind, label);
  return r != nullptr ? r->text : std::string();
}

void select_reason(SanctionForm& form, int kind, const std::string& label) {
  // Has to run before form.reason changes, because it compares the text with the old reason's
  // standard one. Going from "Spam" to "Flood" replaces an untouched text and keeps an edited one;
  // a text cleared by hand counts as untouched.
  const bool keep = form.text.empty() || form.text == reason_text(kind, form.reason);
  form.reason = label;
  if (keep) form.text = reason_text(kind, label);
}

}  // namespace tester_menu
