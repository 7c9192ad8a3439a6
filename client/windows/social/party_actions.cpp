// The party window's modal machine: opening, the clicks the host hands it,
// what each action does in each modal state, and the party requests, all
// sent through the one 69-byte builder below.
#include <algorithm>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kTabCount = 3;
constexpr int kTabLeft = 8;
// The tab geometry must agree with the strip draw_in_host draws at the same top of 62, or clicks
// would land beside the visible tabs.
constexpr int kTabPitch = 114;
constexpr int kTabTop = 62;
constexpr int kTabBottom = 81;
// The same request command carries both values: 2 asks for the member list and 0 leaves the party.
constexpr std::int32_t kListRequest = 2;
constexpr std::int32_t kLeave = 0;
constexpr std::int32_t kAcceptValue = 1;
constexpr std::int32_t kDeclineValue = 0;
constexpr std::int32_t kCancelValue = 2;
constexpr std::int32_t kKickValue = 13;
// Ping kinds by button: attack, on my way, fall back.
constexpr std::uint8_t kPingKinds[] = {1, 2, 0};

void click_sound() { AudioManager::instance().play_sound(2, 14, 5, 0); }

}  // namespace

std::array<std::uint8_t, kPartyCommandSize> DialogBox_Party::party_command_bytes(const CPlayer& player,
                                                                                  std::uint16_t command,
                                                                                  std::int32_t value,
                                                                                  std::string_view name) {
  std::array<std::uint8_t, kPartyCommandSize> bytes{};
  make_long_common_command(bytes.data(), command, player.x, player.y, 0, value, 0, 0, name, 0);
  return bytes;
}

void DialogBox_Party::send_party_command(std::uint16_t command, std::int32_t value, std::string_view name) {
  const CPlayer* own = player();
  // Without an own player nothing is sent and the caller is not told. Callers go on regardless:
  // answer_invite, for one, still removes the invitation.
  if (own == nullptr) return;
  const auto bytes = party_command_bytes(*own, command, value, name);
  send_message(bytes.data(), bytes.size(), true);
}

// The name of the object under the cursor, as the world pass last found it.
std::string DialogBox_Party::cursor_target() const { return game != nullptr ? game->hover_name : std::string(); }

void DialogBox_Party::request_member_list() { send_party_command(party_command::kRequest, kListRequest, cursor_target()); }

bool DialogBox_Party::on_enable(int type, std::int64_t, int, const char*) {
  // A window that is already open keeps its modal state. Otherwise the low byte of type becomes
  // the modal state, so the opener chooses which box is shown first.
  if (!enabled) {
    modal_state = static_cast<std::uint8_t>(type & 0xFF);
    open_character_tab(game, id);
  }
  return true;
}

bool DialogBox_Party::click_in_host() {
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Under a modal a click that hits no button still counts as handled, so it does not pass through
  // the box. Without a modal such a click is reported as unhandled.
  bool result = !no_modal();
  if (no_modal()) {
    for (int i = 0; i < kTabCount; ++i) {
      const int left = x + kTabLeft + kTabPitch * i;
      // Left and top edges belong to the tab, right and bottom edges do not, so neighbours never
      // share a pixel: tab 1 covers x + 122 to x + 235.
      if (mx >= left && mx < left + kTabPitch && my >= y + kTabTop && my < y + kTabBottom) {
        page = i;
        click_sound();
        Screen_OnGame* screen = get_game_screen();
        if (i == static_cast<int>(PartyPage::Members) && screen != nullptr && screen->party_status != 0) {
          request_member_list();
        }
        return true;
      }
    }
  }
  // These rectangles were registered by the last draw. The first one holding the cursor wins, and
  // the click is used up even when its action returns false, just without the sound.
  for (const PartyHitArea& area : hit_areas) {
    if (!area.contains(mx, my)) continue;
    if (do_action(area.action)) click_sound();
    return true;
  }
  return result;
}

bool DialogBox_Party::answer_invite(int index, bool accept) {
  if (index < 0 || index >= invite_count) return false;
  // A copy is needed, because the loop below moves the strings and would leave a reference showing
  // the next invitation's name.
  const std::string name = invites[static_cast<std::size_t>(index)];
  send_party_command(party_command::kAnswer, accept ? kAcceptValue : kDeclineValue, name);
  set_pending_name(name);
  // Closes the gap and keeps the order: answering index 1 of A, B, C moves C to index 1, clears
  // index 2 and leaves a count of 2.
  for (int i = index; i + 1 < invite_count; ++i) {
    invites[static_cast<std::size_t>(i)] = std::move(invites[static_cast<std::size_t>(i + 1)]);
  }
  invites[static_cast<std::size_t>(--invite_count)].clear();
  return true;
}

// The own name is cut to the width at which leader_name is stored, since a longer name would
// otherwise never equal it. Drawing and clicking both ask this method, so the button and its
// effect follow one rule.
bool DialogBox_Party::may_kick() const {
  const Screen_OnGame* screen = get_game_screen();
  const CPlayer* own = player();
  return screen != nullptr && screen->party_status != 0 && !leader_name.empty() && own != nullptr &&
         leader_name == std::string_view(own->name).substr(0, kPartyNameBytes) && !kick_locked;
}

void DialogBox_Party::kick_row(int row) {
  // A button from an older frame never kicks once the rights or rows changed.
  if (!may_kick()) return;
  // The row is a position in the displayed order, not a slot. With the leader in slot 2 and slots
  // 0 and 1 filled, the order is 2, 0, 1, so row 1 means slot 0.
  const std::vector<PartyRow> rows = display_order();
  if (row < 0 || row >= static_cast<int>(rows.size()) || rows[static_cast<std::size_t>(row)].leader) return;
  send_party_command(party_command::kKick, kKickValue, member(rows[static_cast<std::size_t>(row)].slot));
}

bool DialogBox_Party::act_without_modal(int action) {
  using namespace party_action;
  Screen_OnGame* screen = get_game_screen();
  switch (action) {
    case kJoin:
      modal_state = PartyModal::PickPlayer;
      if (screen != nullptr) {
        // The pick code marks the armed pick as this window's; the PickPlayer case checks it
        // before disarming, so it leaves a pick with another code alone.
        screen->target_pick_active = 1;
        screen->target_pick_code = kPartyPickCode;
      }
      return true;
    case kJoinMassive: modal_state = PartyModal::ConfirmMassive; return true;
    case kAutoAccept: {
      auto_accept = !auto_accept;
      ConfigManager& config = ConfigManager::get();
      // The constructor reads this setting back, so the choice must reach the config as well as
      // the window's own flag.
      config.interface.partyAutoAccept = auto_accept;
      config.dirty = true;
      return true;
    }
    case kWithdraw: modal_state = PartyModal::ConfirmLeave; return true;
    case kKickPlayer:
      // Kicks nobody by itself: it shows the members page and asks for a fresh list, and the kick
      // goes out from a row's own button.
      page = static_cast<std::int32_t>(PartyPage::Members);
      request_member_list();
      return true;
    case kPings:
      if (screen != nullptr) screen->party_pings_enabled = screen->party_pings_enabled != 0 ? 0 : 1;
      return true;
    case kHpBars:
      if (screen != nullptr) screen->party_hp_bars = screen->party_hp_bars != 0 ? 0 : 1;
      return true;
    case kPingFirst:
    case kPingFirst + 1:
    case kPingFirst + 2:
      // The button's offset picks the kind: kPingFirst + 2 stores 0, fall back.
      if (screen != nullptr) screen->party_ping_mode = kPingKinds[action - kPingFirst];
      return true;
    default: break;
  }
  // A hundred codes are set aside for rows; kick_row ignores those beyond the current list.
  if (action >= kKickRow && action < kKickRow + 100) {
    kick_row(action - kKickRow);
    return true;
  }
  // Accept codes must lie below the decline codes for this split to work. answer_invite checks the
  // index against the current count and returns false for one that is gone.
  if (action >= kAccept && action < kDecline) return answer_invite(action - kAccept, true);
  if (action >= kDecline && action < kDecline + kPartyInviteLimit) return answer_invite(action - kDecline, false);
  return false;
}

bool DialogBox_Party::do_action(int action) {
  using namespace party_action;
  switch (modal_state) {
    case PartyModal::None:
    case PartyModal::NoneToo: return act_without_modal(action);
    case PartyModal::Invitation:
      // Any action other than yes declines. The answer is sent before close(), while the pending
      // name is still known to be the inviter's.
      send_party_command(party_command::kAnswer, action == kYes ? kAcceptValue : kDeclineValue, pending());
      close();
      return true;
    case PartyModal::Waiting:
      modal_state = PartyModal::None;
      send_party_command(party_command::kAnswer, kCancelValue, pending());
      close();
      return true;
    case PartyModal::ConfirmLeave:
      if (action == kYes) {
        send_party_command(party_command::kRequest, kLeave, cursor_target());
        // draw_modal registers no button for this state, so a click cannot dismiss the box; it
        // stays until something else changes modal_state.
        modal_state = PartyModal::Leaving;
      } else {
        modal_state = PartyModal::None;
      }
      return true;
    case PartyModal::ConfirmMassive:
      if (action == kYes) send_party_command(party_command::kMassive, 0);
      modal_state = PartyModal::None;
      return true;
    case PartyModal::PickPlayer:
      // Cancelling the pick also disarms it, or the next click on a
      // character would still invite.
      if (Screen_OnGame* screen = get_game_screen();
          screen != nullptr && screen->target_pick_code == kPartyPickCode) {
        screen->target_pick_active = 0;
      }
      modal_state = PartyModal::None;
      return true;
    // Takes the boxes that merely inform, such as Joined, Full or Disbanded: whatever button was
    // pressed puts the box away.
    default: modal_state = PartyModal::None; return true;
  }
}
