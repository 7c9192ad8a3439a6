// What the Players tab changes on a player goes to the server as one action
// message; the result comes back as an event line and asks again for what
// the action changed.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/gm/gm_reply_routing.h"
#include "client/gm/notices/notice_text.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/tester_kit.h"
#include "client/net/messages.h"
#include "client/windows/options/format_thousands.h"
#include "common/message_reader.h"
#include "client/base/logger.h"
#include "client/gm/tester_menu/tester_texts.h"

using namespace tester_menu;

namespace {

// The fields follow each other without gaps: the target at 6 is 11 wide and ends at the action
// byte 17, the four-byte value at 18 ends at 22, and the three texts end at 43, 67 and 311. The
// last three bytes of the 314 stay zero.
constexpr std::uint16_t kActionRequest = 24;
constexpr std::size_t kRequestLength = 314;
constexpr std::size_t kTargetAt = 6;
// Eleven bytes, of which the name takes at most ten.
constexpr std::size_t kTargetWidth = 11;
constexpr std::size_t kActionAt = 17;
constexpr std::size_t kValueAt = 18;
constexpr std::size_t kText1At = 22;
constexpr std::size_t kText1Width = 21;
constexpr std::size_t kText2At = 43;
constexpr std::size_t kText2Width = 24;
constexpr std::size_t kText3At = 67;
constexpr std::size_t kText3Width = 244;

// The failure text at 25 is 117 wide and ends exactly at 142, so a message of this length holds
// all the fields read below.
constexpr std::size_t kResultLength = 142;
constexpr std::size_t kResultStatusAt = 6;
constexpr std::size_t kResultActionAt = 7;
constexpr std::size_t kResultValueAt = 10;
constexpr std::size_t kResultNameAt = 14;
constexpr std::size_t kResultNameWidth = 11;
constexpr std::size_t kResultFailureAt = 25;
constexpr std::size_t kResultFailureWidth = 117;

// A status, unlike the constants after it, which are action numbers. Those must agree with the
// bare case numbers in line_for.
constexpr std::uint8_t kNotGameMaster = 1;
constexpr std::uint8_t kShieldAction = 13;
constexpr std::uint8_t kUnshieldAction = 14;
constexpr std::uint8_t kKickAction = 8;
constexpr std::uint8_t kBanAction = 9;
constexpr std::uint8_t kUnbanAction = 10;
constexpr std::uint8_t kUnmuteAction = 12;

// Widens to 64 bits before taking the magnitude, because -2147483648 has no positive 32-bit
// counterpart. -1500 becomes a minus sign and the grouped 1500; positive amounts get no plus sign.
std::string signed_amount(std::int32_t value) {
  const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(value)));
  return (value < 0 ? "-" : "") + format_thousands(magnitude);
}

struct result_line {
  std::string text;
  std::uint8_t colour = 0;
};

// Empty text: the action has no line.
result_line line_for(std::uint8_t action, std::int32_t value, const std::string& name) {
  const std::string amount = signed_amount(value);
  // Shared form of the point and currency lines: name, translated label, signed amount.
  auto points = [&](const char* label) { return name + ": " + ui_text(label) + " " + amount; };
  switch (action) {
    case 1: return {points("EK"), 1};
    case 2: return {points("Majestic"), 1};
    case 3: return {points("Contribution"), 1};
    case 4: return {points("Gold"), 1};
    case 5: return {points("OC"), 1};
    // One action covers both directions, and the sign picks the label: -3 reads "PK 3" without the
    // minus, 3 reads "Rep 3". Zero counts as Rep.
    case 6:
      if (value < 0) {
        return {name + ": PK " + format_thousands(static_cast<std::uint64_t>(
                                     -static_cast<std::int64_t>(value))),
                1};
      }
      return {name + ": Rep " + amount, 1};
    case 7: return {format_text(texts::kTalentsReset, {name, amount}), 1};
    case 8: return {format_text(texts::kKicked, {name}), 16};
    // For a ban, as for a mute below, the value is a duration and is put into words instead of
    // being shown as an amount.
    case 9:
      return {format_text(texts::kBanned,
                          {name, gm_notices::format_duration_words(value)}),
              40};
    case 10: return {format_text(texts::kUnbanned, {name}), 1};
    case 11:
      return {format_text(texts::kMuted,
                          {name, gm_notices::format_duration_words(value)}),
              16};
    case 12: return {format_text(texts::kUnmuted, {name}), 1};
    case 13: return {format_text(texts::kItemShieldedLine, {name}), 5};
    case 14: return {format_text(texts::kShieldRemoved, {name}), 1};
    // An unknown action yields an empty text, so no line is shown, though the caller still asks
    // for fresh details.
    default: return {};
  }
}

}  // namespace

// Packs an action for the selected player into one fixed-size message. What the value and the
// three texts mean depends on the action. Nothing is changed here; apply_action_result handles the
// answer.
void DialogBox_TesterMenu::send_player_action(std::uint8_t action, std::int32_t value,
                                              std::string_view text1, std::string_view text2,
                                              std::string_view text3) {
  // Sent even without a selection: the callers only draw with one.
  std::array<std::uint8_t, kRequestLength> m{};
  qm::shared::net::put_u32(m.data(), gm_message::kRequestId);
  m[4] = static_cast<std::uint8_t>(kActionRequest & 0xFF);
  m[5] = static_cast<std::uint8_t>(kActionRequest >> 8);
  qm::shared::net::write_text_field(m.data() + kTargetAt, kTargetWidth, players.selected_player);
  m[kActionAt] = action;
  // The cast keeps the bits of a negative value: -5 travels as 0xFFFFFFFB and reads back as -5
  // when taken as signed.
  qm::shared::net::put_u32(m.data() + kValueAt, static_cast<std::uint32_t>(value));
  qm::shared::net::write_text_field(m.data() + kText1At, kText1Width, text1);
  qm::shared::net::write_text_field(m.data() + kText2At, kText2Width, text2);
  qm::shared::net::write_text_field(m.data() + kText3At, kText3Width, text3);
  send_message(m.data(), m.size(), true);
}

// Turns the server's answer into an event line, then asks again for the data the action made
// stale. Refusals and failures return early, so only a success sends new requests.
void DialogBox_TesterMenu::apply_action_result(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < kResultLength) {
    // Only the length: the name in it may be an account's.
    qm::logger::write(0, qm::logger::error,
                      texts::kActionResultLog + std::to_string(message ? length : 0));
    return;
  }
  const qm::common::MessageReader reply(message, length);
  const std::uint8_t status = reply.u8(kResultStatusAt);
  if (status == kNotGameMaster) {
    show_line(ui_text(texts::kPlayersTabGmsOnly), 40);
    return;
  }
  const std::string name = reply.text(kResultNameAt, kResultNameWidth);
  // A failure shows the server's own reason behind the name, or a general line when the reason is
  // empty.
  if (status != 0) {
    const std::string failure = reply.text(kResultFailureAt, kResultFailureWidth);
    show_line(failure.empty() ? format_text(texts::kActionFailed, {name})
                              : name + ": " + ui_text(failure.c_str()),
              40);
    return;
  }
  const std::uint8_t action = reply.u8(kResultActionAt);
  const result_line line = line_for(action, reply.i32(kResultValueAt), name);
  if (!line.text.empty()) show_line(line.text, line.colour);

  // The name in the result plays no part in the requests below: they go out for the current
  // selection.
  if (action == kShieldAction || action == kUnshieldAction) {
    // The new shield state comes with the next pages, for whoever is
    // selected now.
    players.shield_target.clear();
    // Both grids are reloaded, as nothing here tells which one held the item. Index 0 makes
    // apply_player_details empty the grid and fetch its pages one after another.
    request_player_details(kGridInventory, 0);
    request_player_details(kGridWarehouse, 0);
    return;
  }
  // The range 8 to 12 also takes in 11, the mute, which has no constant of its own.
  if (action >= kKickAction && action <= kUnmuteAction) request_player_list();
  // Kick, ban and unban skip the details request. Mutes and point changes do ask: the header of
  // any details page carries the mute time, gold and points, so the inventory's first page is
  // enough.
  const bool gone_from_details =
      action == kKickAction || action == kBanAction || action == kUnbanAction;
  if (!gone_from_details && !players.selected_player.empty()) {
    request_player_details(kGridInventory, 0);
  }
}
