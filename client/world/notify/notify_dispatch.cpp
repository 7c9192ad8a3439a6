// Server notifications: the dispatcher picks the handler by the message id
// and, for notifications, by the sub-code's family in the sub-code table.
// The sub-codes the dispatcher keeps for itself are handled in place here.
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
#include "client/windows/arena/arena_state.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/items/custom_dye.h"
#include "client/windows/items/build_item_table.h"
#include "client/windows/items/inventory_manager.h"
#include "client/effects/character/fishing_cast.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/temple_scene.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/media/audio_manager.h"
#include "client/world/hud/event_notices.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/arena_roster.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/teleport/teleport_destinations.h"
#include "client/world/notify/achievement_notices.h"
#include "client/world/notify/bounty_notices.h"
#include "client/world/notify/event_record_notices.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "client/world/notify/drop_log_notices.h"
#include "client/world/notify/auction_notices.h"
#include "client/windows/quests/dialog_box_quest_giver.h"
#include "client/windows/social/dialog_box_feedback.h"
#include "client/windows/social/feedback_report.h"
#include "client/world/notify/notify_dispatch_observer.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/notify_pending_families.h"
#include "client/world/notify/notify_table.h"
#include "client/world/notify/player_notices.h"
#include "client/world/notify/world_notices.h"
#include "client/windows/arena/magic_emblems.h"
#include "client/windows/fishing/fisherman_window.h"
#include "client/windows/mounts/stable_window.h"
#include "client/windows/profile/profile_card.h"
#include "client/windows/players/trade_request.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/windows/tutorial/navi.h"
#include "client/windows/weekly_top/weekly_top_list.h"

namespace {

// Sub-codes as they stand in the 16 bits at byte 4 of a notification. A code listed here reaches
// its case in notify_in_place only when the sub-code table puts it in the dispatcher,
// event_announcements or session_notices family; in another family the case is never asked.
constexpr std::uint16_t kNotifyServerTime = 3166;
constexpr std::uint16_t kNotifyCrusadeReport = 3169;
constexpr std::uint16_t kNotifyMagicEmblems = 3177;
constexpr std::uint16_t kNotifyClassTalentState = 3221;
constexpr std::uint16_t kNotifyClassTalentValues = 3222;
constexpr std::uint16_t kNotifyTalentState = 3223;
constexpr std::uint16_t kNotifyTalentConfig = 3224;
constexpr std::uint16_t kNotifyDeathRecap = 2941;
constexpr std::uint16_t kNotifyRareDrop = 3036;
constexpr std::uint16_t kNotifyDropClaimed = 3037;
constexpr std::uint16_t kNotifyDropList = 3038;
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
constexpr std::uint16_t kNotifyRareItemFound = 3039;
constexpr std::uint16_t kNotifyWalkMarks = 3044;
constexpr std::uint16_t kNotifyOccupiedMarks = 3045;
constexpr std::uint16_t kNotifyCustomCape = 3127;
constexpr std::uint16_t kNotifyCustomDyeTable = 3146;
constexpr std::uint16_t kNotifyVoiceNote = 3129;
constexpr std::uint16_t kNotifyVoiceNoteResult = 3130;
constexpr std::uint16_t kNotifyAlchemyRecipeList = 3172;
constexpr std::uint16_t kNotifyTeleportDestinationList = 3173;
constexpr std::uint16_t kNotifyScheduledEventList = 3174;
constexpr std::uint16_t kNotifyLightAndHit = 3241;
constexpr std::uint16_t kNotifySellFactors = 3242;
constexpr std::uint16_t kNotifyTravelStarted = 3065;
constexpr std::uint16_t kNotifySpellCooldown = 3599;
constexpr std::uint16_t kNotifyObjectSpeech = 3078;
constexpr std::uint16_t kNotifyQuestMarker = 3079;
constexpr std::uint16_t kNotifyTyping = 3034;
constexpr std::uint16_t kNotifyTradeCount = 3035;
constexpr std::uint16_t kNotifyTravelTarget = 3167;
constexpr std::uint16_t kNotifyMarkedPosition = 3168;
constexpr std::uint16_t kNotifyRecoveryList = 3075;
constexpr std::uint16_t kNotifyRecoveryStatus = 3076;
// The message ids the dispatcher takes besides notifications.
constexpr std::uint32_t kMsgCharacterSwitchList = 0x0FC94217;
constexpr std::uint32_t kMsgCharacterSwitchAnswer = 0x0FC94219;
constexpr std::uint32_t kMsgMailReply = 0x1C000002;
constexpr std::uint32_t kMsgGuild = 0x1C000004;
constexpr std::uint32_t kMsgGameMasterReply = 0x1E000002;
// The Oathmere answer: success at 6, the branch at 7, a text from 8 on.
constexpr std::size_t kOathmereAnswerTextOffset = 8;
constexpr std::uint8_t kEventMessageColour = 10;
// The arena map whose deaths are its own business.
constexpr char kArenaMap[] = "fightzone8";
// The same category and distance that notify_post::effect_sound passes; only the id, 14, is
// particular to the roster.
constexpr int kArenaRosterSoundCategory = 2;
constexpr int kArenaRosterSoundId = 14;
constexpr int kArenaRosterSoundDistance = 5;
// Echo at 6, server milliseconds at 14, time-zone minutes at 22.
constexpr std::size_t kServerTimeReplySize = 24;

// Callers build the text before the level is tested, so the check spares the write but not the
// string. Keep calls on failure paths, not on ones that run for each message.
void log_error(const std::string& text) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(1, qm::logger::error, text);
}

// Null both when no game screen is up and when that screen has no dialog manager, so the callers
// test the result before asking for a window.
DialogManager* world_dialogs() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

// Places the player's object again with the record's data, so a changed look
// shows; nothing when the player is not on the map.
void place_own_object_again(CGame& game) {
  if (game.map_data == nullptr || game.player == nullptr) return;
  std::uint8_t type = 0;
  std::uint8_t direction = 0;
  std::string name;
  // The lookup only tests whether the object is on the map. The type, direction and name it fills
  // in are dropped, because place_own_object works from the game alone.
  if (!game.map_data->find_object(game.player->object_id, type, direction, nullptr, nullptr,
                                  name)) {
    return;
  }
  place_own_object(game);
}

// The stable takes its answer even while closed: the purchase may finish
// after the player walked away from it.
void notify_stable_purchase_result(const NotifyReader& message) {
  // The window is asked for without testing is_enabled, which is what lets a closed stable take
  // the result. The dynamic_cast turns a null or a window of another class into null, and the
  // answer is then dropped without a log line.
  DialogManager* dialogs = world_dialogs();
  if (dialogs == nullptr) return;
  if (auto* stable = dynamic_cast<DialogBox_Stable*>(dialogs->get_dialog(DialogBox_Stable::kId))) {
    stable->on_purchase_result(message);
  }
}

// Another player asks to trade; without the request window the ask is lost,
// as the asking side hears nothing back either way.
void notify_trade_request(const NotifyReader& message) {
  DialogManager* dialogs = world_dialogs();
  if (dialogs == nullptr) return;
  auto* window = dynamic_cast<DialogBox_TradeRequest*>(dialogs->get_dialog(DialogBox_TradeRequest::kId));
  if (window == nullptr) return;
  // The payload is read only once there is a window to hand it to. The window gets the requester
  // and the name, and whether to show itself is left to on_trade_request.
  const dispatcher_payloads::TradeRequestNotice n = dispatcher_payloads::read_trade_request(message);
  window->on_trade_request(n.requester, n.name);
}

// A card record: the own unlock table is kept even while the card is closed
// or shows someone else; the record itself only reaches an open card.
void notify_profile_card(const NotifyReader& message) {
  // Unlike the other window handlers here, this one reads the message even when no card window
  // exists, so that a record that is too short still reaches the log.
  DialogManager* dialogs = world_dialogs();
  auto* card = dialogs != nullptr
                   ? dynamic_cast<DialogBox_ProfileCard*>(dialogs->get_dialog(DialogBox_ProfileCard::kId))
                   : nullptr;
  const dispatcher_payloads::ProfileCardNotice n = dispatcher_payloads::read_profile_card(message);
  // The unlock table goes to any existing card, open or not. A message without the table skips
  // this branch and goes on to the open-card test below, unless there is no card or the record is
  // too short, which both end the handler.
  if (card != nullptr && n.carries_unlock_table) {
    card->on_unlock_table(n.record);
  } else if (card == nullptr || n.too_short) {
    if (n.too_short) log_error("[notify] profile card of " + std::to_string(message.length()) + " bytes ignored");
    return;
  }
  // A non-null card is certain at this point, and card can only be non-null when dialogs is, so
  // neither needs another test. Loosening the early return above would break that.
  if (dialogs->is_enabled(DialogBox_ProfileCard::kId)) card->on_card_data(n.record);
}

// The Fisherman's data and answers keep his window current even while closed.
void notify_fisherman(std::uint16_t sub_code, const NotifyReader& message) {
  DialogManager* dialogs = world_dialogs();
  auto* window = dialogs != nullptr ? dynamic_cast<DialogBox_Fisherman*>(dialogs->get_dialog(DialogBox_Fisherman::kId))
                                    : nullptr;
  if (window == nullptr) return;
  // The two cases that call this pass either kNotifyData or kNotifyResult, so the else branch
  // stands for the result. A third Fisherman code would need a branch of its own, or it would be
  // taken for a result.
  if (sub_code == fisherman::kNotifyData) {
    window->on_fisherman_data(message);
  } else {
    window->on_fisherman_result(message);
  }
}

}  // namespace

// The return value tells whether the message was recognised, not whether its content was usable: a
// malformed message with a known code is logged or dropped and still gives true. False comes from
// null bytes, an id or sub-code nobody knows, or a handler whose own answer is passed on.
bool CGame::notify_dispatch(std::uint32_t id, const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return false;
  const NotifyReader message(bytes, length);
  switch (id) {
    // Only notifications leave the switch here and go on to the sub-code. The other ids return
    // from within it, since bytes 4 and 5 are read as a sub-code for notifications alone.
    case qm::shared::net::kMsgNotify: break;
    case kMsgCharacterSwitchList:
    case kMsgCharacterSwitchAnswer:
      // The one id case that passes on its handler's own answer instead of a fixed true.
      return notify_character_switch_pending(*this, id, message);
    case kMsgMailReply:
      notify_mail_reply(*this, message);
      return true;
    case kMsgGuild:
      notify_guild_message(*this, message);
      return true;
    case kMsgGameMasterReply:
      notify_game_master_reply(*this, message);
      return true;
    default: return false;
  }
  // The sub-code fills bytes 4 and 5, which is why the payload reads in notify_in_place start at
  // offset 6.
  const std::uint16_t sub_code = message.u16(4);
  const NotifyFamily family = notify_family_of(sub_code);
  // Unknown sub-codes leave before the observer is told, so it never sees them. It does see
  // ignored ones, and it is called before the handler has changed anything.
  if (family == NotifyFamily::unknown) return false;
  notify_dispatch_observed(family, sub_code);
  switch (family) {
    case NotifyFamily::unknown: return false;
    // Ignored means known and deliberately without effect: no handler runs, yet the answer is
    // true, which sets it apart from an unknown code.
    case NotifyFamily::ignored: return true;
    case NotifyFamily::player_state: notify_player_state(*this, sub_code, message); return true;
    case NotifyFamily::kills: notify_kills(*this, sub_code, message); return true;
    case NotifyFamily::magic: notify_magic(*this, sub_code, message); return true;
    case NotifyFamily::statistics: notify_statistics(*this, sub_code, message); return true;
    case NotifyFamily::item_acquisition:
      notify_item_acquisition(*this, sub_code, message);
      return true;
    case NotifyFamily::item_loss: notify_item_loss(*this, sub_code, message); return true;
    case NotifyFamily::item_upgrade: notify_item_upgrade(*this, sub_code, message); return true;
    case NotifyFamily::exchange: notify_exchange(*this, sub_code, message); return true;
    case NotifyFamily::enchanting: notify_enchanting(*this, sub_code, message); return true;
    case NotifyFamily::crafting: notify_crafting(*this, sub_code, message); return true;
    case NotifyFamily::game_master: notify_game_master(*this, sub_code, message); return true;
    case NotifyFamily::world_events: notify_world_events(*this, sub_code, message); return true;
    case NotifyFamily::quests: notify_quests(*this, sub_code, message); return true;
    case NotifyFamily::guild_members: notify_guild_members(*this, sub_code, message); return true;
    case NotifyFamily::war: notify_war(*this, sub_code, message); return true;
    case NotifyFamily::party_social: notify_party_social(*this, sub_code, message); return true;
    case NotifyFamily::quest_tracker: notify_quest_tracker(*this, sub_code, message); return true;
    case NotifyFamily::aliases: notify_aliases(*this, sub_code, message); return true;
    case NotifyFamily::traps_pets: notify_traps_pets(*this, sub_code, message); return true;
    case NotifyFamily::quest_offer: notify_quest_offer(*this, sub_code, message); return true;
    // Some announcements and server notices already have handlers of their
    // own in the dispatcher; the family takes the rest.
    case NotifyFamily::event_announcements:
      // For a non-null message notify_in_place gives false only when it has no case for the code.
      // A message it recognises but finds too short still gives true, so the family handler is not
      // a second try for malformed data. A code added to both places is handled here and never
      // reaches the family.
      if (!notify_in_place(sub_code, bytes, length)) {
        notify_event_announcements(*this, sub_code, message);
      }
      return true;
    case NotifyFamily::session_notices:
      if (!notify_in_place(sub_code, bytes, length)) notify_session_notices(*this, sub_code, message);
      return true;
    case NotifyFamily::dispatcher:
      // The chain stops at the first handler that answers true, so the order decides who gets a
      // code that two of them would take. If the first five decline, the answer of
      // notify_in_place_pending becomes the answer of the whole dispatch.
      return notify_in_place(sub_code, bytes, length) ||
             notify_arena(*this, sub_code, bytes, length) ||
             notify_achievements(*this, sub_code, bytes, length) ||
             notify_bounties(*this, sub_code, bytes, length) ||
             notify_event_records(*this, sub_code, bytes, length) ||
             notify_in_place_pending(*this, sub_code, message);
  }
  // Reached only by a family value that has no case above.
  return false;
}

// Answers true for each code that has a case, even if the message was dropped, and false for null
// bytes or a code without one; notify_dispatch relies on that false to try the next handler. The
// reader is built again because some handlers take it and others take the raw bytes with their
// length. Case labels come from this file and from several headers, and two with the same value
// would not compile.
bool CGame::notify_in_place(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return false;
  const NotifyReader message(bytes, length);
  switch (sub_code) {
    case kNotifyRareItemFound: notify_rare_item_found(*this, message); return true;
    case fishing::kStateNotifyCode: fishing::on_state_notify(message); return true;
    case grave::kNotifyGraveMarker: grave::on_grave_marker_notify(bytes, length); return true;
    case kNotifyWalkMarks: notify_walk_marks(*this, message); return true;
    case kNotifyOccupiedMarks: notify_occupied_marks(*this, message); return true;
    case kNotifyCustomCape: notify_custom_cape(message); return true;
    // The loader logs a bad table and keeps the one in use.
    case kNotifyCustomDyeTable: load_custom_dye_table(bytes, length); return true;
    case kNotifyVoiceNote: notify_voice_note(*this, message); return true;
    case kTorchNoticeCode: fire_torch_on_notice(*this, bytes, length); return true;
    case kNotifyVoiceNoteResult: notify_voice_note_result(*this, message); return true;
    case kNotifyAlchemyRecipeList:
    case kNotifyTeleportDestinationList:
    case kNotifyScheduledEventList:
      // Three lists share one handler, so the sub-code goes along to tell them apart. The auction
      // and recovery cases below work the same way.
      notify_store_list(sub_code, message);
      return true;
    case BuildItemTable::kNotifyCode: BuildItemTable::instance().set_from_server(bytes, length); return true;
    case kNotifyLightAndHit: notify_light_and_hit(*this, message); return true;
    case kNotifySellFactors: notify_sell_factors(message); return true;
    // The handler gets no message: the arrival of the code is all the information it is given.
    case kNotifyTravelStarted: notify_travel_started(*this); return true;
    case kNotifySpellCooldown: notify_spell_cooldown(*this, message); return true;
    case kNotifyObjectSpeech: notify_object_speech(*this, message); return true;
    case kNotifyQuestMarker: notify_quest_marker(*this, message); return true;
    case kNotifyTyping: notify_typing(*this, message); return true;
    case kNotifyTradeCount: notify_trade_count(message); return true;
    case kNotifyTravelTarget: notify_travel_target(message); return true;
    case kNotifyMarkedPosition: notify_marked_position(*this, message); return true;
    case auction::kNotifyListingPage:
    case auction::kNotifyStatus:
    case auction::kNotifyOffer:
    case auction::kNotifyMarketInfo:
    case auction::kNotifyPurchases:
      notify_auction(*this, sub_code, message);
      return true;
    case kNotifyRecoveryList:
    case kNotifyRecoveryStatus:
      notify_recovery_items(sub_code, bytes, length);
      return true;
    case dispatcher_payloads::kNotifyTradeRequest: notify_trade_request(message); return true;
    case dispatcher_payloads::kNotifyProfileCard: notify_profile_card(message); return true;
    case fisherman::kNotifyData:
    case fisherman::kNotifyResult:
      notify_fisherman(sub_code, message);
      return true;
    case qm::client::viderid_fx::kNotifyCasterBreath: {
      qm::client::viderid_fx::BreathNotice notice;
      // A failed read leaves before on_breath_notify, so a partly filled notice never starts an
      // effect. The volley case below follows the same pattern.
      if (!dispatcher_payloads::read_caster_breath(message, notice)) {
        log_error("[notify] caster breath of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      // The stamp is the client's own clock at arrival, not a time from the message. In 32 bits it
      // wraps after 4,294,967,296 ms, about 49.7 days, so stamps should be compared by unsigned
      // difference rather than by size.
      qm::client::viderid_fx::on_breath_notify(notice, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
      return true;
    }
    case qm::client::viderid_fx::kNotifyCasterVolley: {
      qm::client::viderid_fx::VolleyNotice notice;
      if (!dispatcher_payloads::read_caster_volley(message, notice)) {
        log_error("[notify] caster volley of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      qm::client::viderid_fx::on_volley_notify(notice, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
      return true;
    }
    case dispatcher_payloads::kNotifyTempleScene: TempleScene::on_notify(*this, bytes, length); return true;
    case DialogBox_Stable::kNotifyPurchaseResult:
      notify_stable_purchase_result(message);
      return true;
    case qm::client::navi::kNotifyProgress: qm::client::navi::on_progress_notify(message); return true;
    // The week's top players: the list is replaced whole by every message.
    case kNotifyWeeklyTop: read_weekly_top(message); return true;
    case kNotifyServerTime:
      // The three reads below cover bytes 6 to 13, 14 to 21 and 22 to 23, so 24 bytes is the least
      // that holds them all. A reply of 23 bytes would cut the time zone in half and is logged and
      // dropped whole.
      if (length < kServerTimeReplySize) {
        if (qm::logger::is_enabled(qm::logger::error)) {
          qm::logger::write(1, qm::logger::error,
                            "[notify] server time answer of " + std::to_string(length) +
                                " bytes ignored");
        }
        return true;
      }
      // The time zone is read signed, so offsets on both sides of zero fit, such as -300 or 120
      // minutes.
      on_server_time_reply(message.i64(6), message.i64(14), message.i16(22));
      return true;
    case kNotifyDeathRecap: {
      // set_recap below receives a pointer without a length, so this check is what guarantees that
      // kDeathRecapSize bytes stand behind it. It comes before the setting is looked at, so a
      // short recap is logged even when recaps are turned off.
      if (length < kDeathRecapSize) {
        log_error("[notify] death recap of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      // Any one of these drops the recap: the display setting is off, either event field is
      // non-zero, or the player is on the arena map. The message still counts as handled.
      if (!ConfigManager::get().display.showDeathRecap || last_blood_event != 0 ||
          team_event != 0 || map_key == kArenaMap) {
        return true;
      }
      DialogManager* dialogs = world_dialogs();
      // Without dialogs the cast gets a null pointer and gives null back, so a single test
      // afterwards covers no screen, no window and a window of another class.
      auto* screen = dynamic_cast<DialogBox_DeathScreen*>(
          dialogs != nullptr ? dialogs->get_dialog(dialog_id::kDeathScreen) : nullptr);
      if (screen != nullptr) screen->set_recap(bytes);
      return true;
    }
    case kNotifyReportResult: notify_report_result(*this, bytes, length); return true;
    case kNotifyQuestGiverOffer: notify_quest_giver_offer(*this, bytes, length); return true;
    case kNotifyCrusadeReport: notice_crusade_report(*this, message); return true;
    case kNotifyMagicEmblems: store_magic_emblem_state(bytes, length); return true;
    case kNotifyClassTalentState: on_class_talent_state(bytes, length); return true;
    case kNotifyClassTalentValues: on_class_talent_values(bytes, length); return true;
    case kNotifyTalentState: on_talent_state(bytes, length); return true;
    case kNotifyTalentConfig: on_talent_config(bytes, length); return true;
    case kNotifyRareDrop:
    case kNotifyDropClaimed:
    case kNotifyDropList:
      notify_drop_log(*this, sub_code, bytes, length);
      return true;
    case kNotifyOpenNameChange:
    case kNotifyOpenDisplayNameChange: {
      // The name change takes over the screen: no window keeps an item.
      InventoryManager::instance().unlock_all_slots();
      auto& modes = GameModeManager::instance();
      // The old overlay is cleared before the new one is constructed, so the two never stand side
      // by side.
      modes.clear_overlay();
      modes.set_overlay(std::make_unique<Overlay_NameChange>(this));
      // Ownership has moved into the manager, so the overlay has to be fetched back from it to set
      // its mode. Code 3198 makes display_name_mode true and 2937 makes it false.
      if (auto* overlay = dynamic_cast<Overlay_NameChange*>(modes.overlay())) {
        overlay->display_name_mode = sub_code == kNotifyOpenDisplayNameChange;
      }
      return true;
    }
    case kNotifyNameChangeResult:
      // The answer belongs to the overlay that is up. If there is none, or one of another class,
      // the cast gives null and the result is dropped, still counted as handled. The guild name
      // result below does the same with its own overlay class.
      if (auto* overlay = dynamic_cast<Overlay_NameChange*>(GameModeManager::instance().overlay())) {
        overlay->on_result(bytes, length);
      }
      return true;
    case kNotifyOpenGuildNameChange: {
      // Slots are unlocked before the overlay takes the screen, for the same reason as in the
      // player's name change.
      InventoryManager::instance().unlock_all_slots();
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
      // The time limit is the 16-bit value in bytes 6 and 7, hence at least 8 bytes. Testing this
      // first means a short message leaves the current overlay standing instead of replacing it
      // with a challenge that has no limit set.
      if (length < 8) {
        log_error("[notify] presence challenge of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      auto& modes = GameModeManager::instance();
      modes.clear_overlay();
      modes.set_overlay(std::make_unique<Overlay_AntiAfkChallenge>(this));
      if (auto* overlay = dynamic_cast<Overlay_AntiAfkChallenge*>(modes.overlay())) {
        overlay->set_time_limit(message.u16(6));
      }
      return true;
    }
    case kNotifyClosePresenceChallenge:
      // The idle check is reset whether or not the challenge is still on screen. The overlay is
      // cleared only if it really is the challenge, so a name change or store that has taken its
      // place stays open.
      notify_idle_check_reset(*this);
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
      // Tried for all four store codes, and before the overlay test, because the return for a
      // closed store comes right after. coin_balance changes only when the reader reports that it
      // found a balance; otherwise the last known one stays.
      if (qm::client::frontend::read_store_balance(bytes, length, coins)) coin_balance = coins;
      auto* store = dynamic_cast<Overlay_CashShop*>(GameModeManager::instance().overlay());
      if (store == nullptr) return true;
      switch (sub_code) {
        case qm::client::frontend::kStoreCatalog: store->on_catalog(bytes, length); break;
        case qm::client::frontend::kStorePurchaseResult: store->on_purchase_result(bytes, length); break;
        case qm::client::frontend::kStoreBalance: store->on_balance(bytes, length); break;
        // Only kStoreHistory is left here, as the outer case labels admit just these four codes. A
        // fifth store code added above needs its own case, or it would be read as history.
        default: store->on_history(bytes, length); break;
      }
      return true;
    }
    case kNotifyRevivePrompt:
      // This prompt and the two after it are plain flags: nothing is read from the message, and a
      // repeated notification leaves the flag at 1.
      revive_prompt = 1;
      return true;
    case kNotifyArenaRespawnPrompt:
      arena_respawn_prompt = 1;
      return true;
    case kNotifyArenaContinuePrompt:
      arena_continue_prompt = 1;
      return true;
    case kNotifyOathmereMenu:
      // The class is the single byte at offset 6, so 7 bytes suffice. The class is stored before
      // the menu is marked open, so an open menu has the class it belongs to.
      if (length < 7) {
        log_error("[notify] Oathmere menu of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      oathmere_class = message.u8(6);
      oathmere_menu_open = 1;
      return true;
    case kNotifyOathmereAnswer: {
      // Bytes 6 and 7 must both be there; the text may be absent. A message of exactly 8 bytes
      // passes with a text length of 0.
      if (length < kOathmereAnswerTextOffset) {
        log_error("[notify] Oathmere answer of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      // Zero at byte 6 is a refusal: branch, class and open menu stay as they were, and only the
      // text below is shown. Any other value takes the branch and closes the menu.
      if (message.u8(6) != 0) {
        const std::uint8_t chosen = message.u8(7);
        oathmere_branch = chosen;
        oathmere_menu_open = 0;
        // A repeated answer with the same branch does not place the object again. The class has to
        // be written first, because the object is placed from the player record and would
        // otherwise keep the old look.
        if (player != nullptr && player->class_byte != chosen) {
          player->class_byte = chosen;
          place_own_object_again(*this);
        }
      }
      const std::string text = event_notices::field_text(bytes + kOathmereAnswerTextOffset,
                                                         length - kOathmereAnswerTextOffset);
      // Shown for success and refusal alike; an empty text posts no line.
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
      labels::DestinationMessage points;
      // Nothing is changed until the whole message has decoded, so a bad one leaves the known
      // destinations and portal tiles as they are.
      if (!labels::decode_destination_message(bytes, length, points)) {
        log_error("[notify] teleport destinations of " + std::to_string(length) + " bytes ignored");
        return true;
      }
      // The labels and the portal effect get the same key, reset flag, count and coordinates, so
      // that each label and its portal stay on the same tile. Change both calls together. Styles
      // are optional, and null stands for a message without them.
      labels::set_destinations(map_key, points.reset, points.count, points.x.data(),
                               points.y.data(), points.names);
      qm::client::portal_fx::set_map_tiles(map_key, points.reset, points.count, points.x.data(),
                                           points.y.data(),
                                           points.has_styles ? points.styles.data() : nullptr);
      return true;
    }
    default:
      // This false is what lets the family handlers and the dispatcher's further handlers have the
      // code.
      return false;
  }
}

// Called with a screen that is known to exist, for the eight codes grouped in notify_in_place.
// Bounty, ladder, winners and scoreboard messages go to the screen with their length, which leaves
// their checking to it; the other three are decoded here first.
void CGame::notify_event_screen(Screen_OnGame& screen, std::uint16_t sub_code,
                                const std::uint8_t* bytes, std::size_t length) {
  switch (sub_code) {
    case kNotifyKillNotice: {
      event_notices::TimedNoticeFields notice;
      // An unreadable kill notice is dropped without a log line, unlike the invasion state and the
      // roster below.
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
      // on_invasion_state takes a pointer without a length, so it is given a buffer of fixed size
      // that is filled only when invasion_copy accepts the message. The buffer lives on the stack
      // and ends with this case.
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
      // The sound follows only a roster that was read, so a malformed one is logged and stays
      // silent.
      if (read_arena_roster(screen, bytes, length,
                            static_cast<std::uint32_t>(qm::shared::get_time_ms()))) {
        AudioManager::instance().play_sound(kArenaRosterSoundCategory, kArenaRosterSoundId,
                                            kArenaRosterSoundDistance, 0);
      } else {
        log_error("[notify] arena roster of " + std::to_string(length) + " bytes ignored");
      }
      return;
    // A code added to the group in notify_in_place but not here ends up in this branch and
    // vanishes, since the caller has already settled on true.
    default: return;
  }
}
