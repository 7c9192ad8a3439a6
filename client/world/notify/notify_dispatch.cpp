// Server notifications (message 0x0FA314D0) by their sub-code. The server
// time answer, the death recap, the rare-drop notice and the name-change and
// presence prompts are handled here so far; the rest are reported unhandled.
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/server_time_sync.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/frontend/name_change.h"
#include "client/effects/teleport_styles.h"
#include "client/media/audio_manager.h"
#include "client/world/event_notices.h"
#include "client/world/render/arena_roster.h"
#include "client/world/screen_on_game.h"
#include "client/world/teleport_destinations.h"

namespace {

constexpr std::uint16_t kNotifyServerTime = 3166;
constexpr std::uint16_t kNotifyDeathRecap = 2941;
constexpr std::uint16_t kNotifyRareDrop = 3036;
constexpr std::uint16_t kNotifyOpenNameChange = 2937;
constexpr std::uint16_t kNotifyNameChangeResult = 2938;
constexpr std::uint16_t kNotifyOpenGuildNameChange = 2939;
constexpr std::uint16_t kNotifyGuildNameChangeResult = 2940;
constexpr std::uint16_t kNotifyOpenPresenceChallenge = 2946;
constexpr std::uint16_t kNotifyClosePresenceChallenge = 2947;
constexpr std::uint16_t kNotifyOpenDisplayNameChange = 3198;
constexpr std::uint16_t kNotifyRevivePrompt = 3113;
constexpr std::uint16_t kNotifyArenaRespawnPrompt = 3157;
constexpr std::uint16_t kNotifyArenaContinuePrompt = 3180;
constexpr std::uint16_t kNotifyOathmereMenu = 3158;
constexpr std::uint16_t kNotifyOathmereAnswer = 3159;
constexpr std::uint16_t kNotifyKillNotice = 3139;
constexpr std::uint16_t kNotifyBountyPlaced = 3202;
constexpr std::uint16_t kNotifyBountyClaimed = 3203;
constexpr std::uint16_t kNotifyWeeklyLadder = 3204;
constexpr std::uint16_t kNotifyWeeklyWinners = 3205;
constexpr std::uint16_t kNotifyInvasionState = 3206;
constexpr std::uint16_t kNotifyEventScoreboard = 3207;
constexpr std::uint16_t kNotifyArenaRoster = 3598;
constexpr std::uint16_t kNotifyTeleportDestinations = 2874;
// The Oathmere answer: success at 6, the branch at 7, a text from 8 on.
constexpr std::size_t kOathmereAnswerTextOffset = 8;
constexpr std::uint8_t kEventMessageColour = 10;
// The arena map whose deaths are its own business.
constexpr char kArenaMap[] = "fightzone8";
constexpr int kArenaRosterSoundCategory = 2;
constexpr int kArenaRosterSoundId = 14;
constexpr int kArenaRosterSoundDistance = 5;
// Echo at 6, server milliseconds at 14, time-zone minutes at 22.
constexpr std::size_t kServerTimeReplySize = 24;

template <typename T>
T read_le(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t(p[i]) << (8 * i);
  return static_cast<T>(v);
}

void log_error(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(1, qm::logger::error, text);
}

DialogManager* world_dialogs() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

}  // namespace

bool CGame::notify_dispatch(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) {
  namespace net = qm::shared::net;
  if (id != net::kMsgNotify || bytes == nullptr || length < net::kMessageHeaderSize) return false;
  const std::uint16_t sub_code = net::get_u16(bytes + 4);
  switch (sub_code) {
    case kNotifyServerTime:
      if (length < kServerTimeReplySize) {
        if (qm::logger::is_enabled(qm::logger::error)) {
          qm::logger::write(1, qm::logger::error,
                            "[notify] server time answer of " + std::to_string(length) +
                                " bytes ignored");
        }
        return true;
      }
      on_server_time_reply(read_le<std::int64_t>(bytes + 6), read_le<std::int64_t>(bytes + 14),
                           read_le<std::int16_t>(bytes + 22));
      return true;
    case kNotifyDeathRecap: {
      if (length < kDeathRecapSize) {
        log_error("[notify] death recap of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      if (!ConfigManager::get().display.showDeathRecap || last_blood_event != 0 ||
          team_event != 0 || map_key == kArenaMap) {
        return true;
      }
      DialogManager* dialogs = world_dialogs();
      auto* screen = dynamic_cast<DialogBox_DeathScreen*>(
          dialogs != nullptr ? dialogs->get_dialog(dialog_id::kDeathScreen) : nullptr);
      if (screen != nullptr) screen->set_recap(bytes);
      return true;
    }
    case kNotifyRareDrop:
      // The drop log that keeps the entry is not built yet; the notice still shows.
      if (DialogManager* dialogs = world_dialogs()) {
        dialogs->enable_dialog(dialog_id::kItemDropNotify, 0, 0, 0, nullptr);
      }
      return true;
    case kNotifyOpenNameChange:
    case kNotifyOpenDisplayNameChange: {
      auto& modes = GameModeManager::instance();
      modes.clear_overlay();
      modes.set_overlay(std::make_unique<Overlay_NameChange>(this));
      if (auto* overlay = dynamic_cast<Overlay_NameChange*>(modes.overlay())) {
        overlay->display_name_mode = sub_code == kNotifyOpenDisplayNameChange;
      }
      return true;
    }
    case kNotifyNameChangeResult:
      if (auto* overlay = dynamic_cast<Overlay_NameChange*>(GameModeManager::instance().overlay())) {
        overlay->on_result(bytes, length);
      }
      return true;
    case kNotifyOpenGuildNameChange: {
      auto& modes = GameModeManager::instance();
      modes.clear_overlay();
      modes.set_overlay(std::make_unique<Overlay_GuildNameChange>(this));
      return true;
    }
    case kNotifyGuildNameChangeResult:
      if (auto* overlay =
              dynamic_cast<Overlay_GuildNameChange*>(GameModeManager::instance().overlay())) {
        overlay->on_result(bytes, length);
      }
      return true;
    case kNotifyOpenPresenceChallenge: {
      if (length < 8) {
        log_error("[notify] presence challenge of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      auto& modes = GameModeManager::instance();
      modes.clear_overlay();
      modes.set_overlay(std::make_unique<Overlay_AntiAfkChallenge>(this));
      if (auto* overlay = dynamic_cast<Overlay_AntiAfkChallenge*>(modes.overlay())) {
        overlay->set_time_limit(net::get_u16(bytes + 6));
      }
      return true;
    }
    case kNotifyClosePresenceChallenge:
      if (dynamic_cast<Overlay_AntiAfkChallenge*>(GameModeManager::instance().overlay())) {
        GameModeManager::instance().clear_overlay();
      }
      return true;
    case qm::client::frontend::kStoreCatalog:
    case qm::client::frontend::kStorePurchaseResult:
    case qm::client::frontend::kStoreBalance:
    case qm::client::frontend::kStoreHistory: {
      // The balance is kept even while the store is closed, so it opens with it.
      std::int32_t coins = 0;
      if (qm::client::frontend::read_store_balance(bytes, length, coins)) coin_balance = coins;
      auto* store = dynamic_cast<Overlay_CashShop*>(GameModeManager::instance().overlay());
      if (store == nullptr) return true;
      switch (sub_code) {
        case qm::client::frontend::kStoreCatalog: store->on_catalog(bytes, length); break;
        case qm::client::frontend::kStorePurchaseResult: store->on_purchase_result(bytes, length); break;
        case qm::client::frontend::kStoreBalance: store->on_balance(bytes, length); break;
        default: store->on_history(bytes, length); break;
      }
      return true;
    }
    case kNotifyRevivePrompt:
      revive_prompt = 1;
      return true;
    case kNotifyArenaRespawnPrompt:
      arena_respawn_prompt = 1;
      return true;
    case kNotifyArenaContinuePrompt:
      arena_continue_prompt = 1;
      return true;
    case kNotifyOathmereMenu:
      if (length < 7) {
        log_error("[notify] Oathmere menu of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      oathmere_class = bytes[6];
      oathmere_menu_open = 1;
      return true;
    case kNotifyOathmereAnswer: {
      if (length < kOathmereAnswerTextOffset) {
        log_error("[notify] Oathmere answer of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      if (bytes[6] != 0) {
        oathmere_branch = bytes[7];
        oathmere_menu_open = 0;
      }
      const std::string text = event_notices::field_text(bytes + kOathmereAnswerTextOffset,
                                                         length - kOathmereAnswerTextOffset);
      if (!text.empty()) add_event_message(text.c_str(), kEventMessageColour, true);
      return true;
    }
    case kNotifyKillNotice:
    case kNotifyBountyPlaced:
    case kNotifyBountyClaimed:
    case kNotifyWeeklyLadder:
    case kNotifyWeeklyWinners:
    case kNotifyInvasionState:
    case kNotifyEventScoreboard:
    case kNotifyArenaRoster:
      // Nothing is kept for a screen that is not up.
      if (Screen_OnGame* screen = get_game_screen()) {
        notify_event_screen(*screen, sub_code, bytes, length);
      }
      return true;
    case kNotifyTeleportDestinations: {
      namespace labels = qm::client::teleport_labels;
      labels::DestinationMessage message;
      if (!labels::decode_destination_message(bytes, length, message)) {
        log_error("[notify] teleport destinations of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      labels::set_destinations(map_key, message.reset, message.count, message.x.data(),
                               message.y.data(), message.names);
      qm::client::teleport_fx::set_styles(map_key, message.reset, message.count, message.x.data(),
                                          message.y.data(),
                                          message.has_styles ? message.styles.data() : nullptr);
      return true;
    }
    default:
      return false;
  }
}

void CGame::notify_event_screen(Screen_OnGame& screen, std::uint16_t sub_code,
                                const std::uint8_t* bytes, std::size_t length) {
  switch (sub_code) {
    case kNotifyKillNotice: {
      event_notices::TimedNoticeFields notice;
      if (event_notices::read_timed_notice(bytes, length, notice)) {
        screen.add_timed_notice(notice.first.c_str(), notice.second.c_str(), notice.item_id,
                                notice.colour_index, now_ms);
      }
      return;
    }
    case kNotifyBountyPlaced: screen.on_bounty_placed(bytes, length); return;
    case kNotifyBountyClaimed: screen.on_bounty_claimed(bytes, length); return;
    case kNotifyWeeklyLadder: screen.on_weekly_ladder(bytes, length); return;
    case kNotifyWeeklyWinners: screen.on_weekly_winners(bytes, length); return;
    case kNotifyInvasionState: {
      std::uint8_t copy[event_notices::kInvasionCopySize];
      if (event_notices::invasion_copy(bytes, length, copy)) {
        screen.on_invasion_state(copy);
      } else {
        log_error("[notify] invasion state of " + std::to_string(length) + " bytes ignored");
      }
      return;
    }
    case kNotifyEventScoreboard: screen.on_event_scoreboard(bytes, length); return;
    case kNotifyArenaRoster:
      if (read_arena_roster(screen, bytes, length,
                            static_cast<std::uint32_t>(qm::shared::get_time_ms()))) {
        AudioManager::instance().play_sound(kArenaRosterSoundCategory, kArenaRosterSoundId,
                                            kArenaRosterSoundDistance, 0);
      } else {
        log_error("[notify] arena roster of " + std::to_string(length) + " bytes ignored");
      }
      return;
    default: return;
  }
}
