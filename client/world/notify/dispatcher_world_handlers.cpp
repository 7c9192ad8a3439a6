// The dispatcher's handlers that touch the world's objects, the player's
// travel and the chat: the idle check, the travel start, the reply target,
// speech lines and quest markers.
#include <string>
#include <vector>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/notify/dispatcher_handlers.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"

namespace {

// Far outside the range of a 16-bit tile coordinate, so it cannot be mistaken for a position sent
// by the server.
constexpr std::int32_t kNoIdleTile = -99999;
constexpr std::size_t kSpeechTextOffset = 8;
constexpr std::size_t kTypingNameOffset = 7;
// How long a player's "is typing" notice stays up without news.
constexpr std::uint32_t kTypingNoticeMs = 3500;

// The comparison comes first because the lengths are unsigned: 5 - 7 would wrap to a huge width
// instead of giving 0.
std::size_t rest_of(const NotifyReader& message, std::size_t offset) {
  return message.length() > offset ? message.length() - offset : 0;
}

}  // namespace

void notify_idle_check_reset(CGame& game) {
  game.idle_notice_sent = 0;
  game.idle_ref_x = kNoIdleTile;
  game.idle_ref_y = kNoIdleTile;
}

// The request is accepted even without a screen or a player; only the removal of texts needs both.
void notify_travel_started(CGame& game) {
  TravelManager::instance().accept();
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr && game.player != nullptr) {
    screen->floating_texts().remove_all_of(game.player->object_id);
  }
}

// The name fills the rest of the message after the flag at 6. A zero flag ends the notice at once;
// otherwise the chat gets an absolute deadline on the game clock, so at 10000 ms it is 13500.
void notify_typing(CGame& game, const NotifyReader& message) {
  const std::string name = message.text(kTypingNameOffset, rest_of(message, kTypingNameOffset));
  ChatManager& chat = ChatManager::instance();
  if (message.u8(6) == 0) {
    chat.clear_typing(name);
    return;
  }
  chat.set_typing(name, game.now_ms + kTypingNoticeMs);
}

void notify_trade_count(const NotifyReader& message) {
  // The byte replaces the old count and is not added to it.
  ChatManager::instance().trade_count = message.u8(6);
}

void notify_object_speech(CGame& game, const NotifyReader& message) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  const std::size_t width =
      message.length() > kSpeechTextOffset ? message.length() - kSpeechTextOffset : 0;
  const std::string line = message.text(kSpeechTextOffset, width);
  screen->floating_texts().add_speech(message.u16(6), std::vector<std::string>{line}, game.now_ms,
                                      nullptr);
}

void notify_quest_marker(CGame& game, const NotifyReader& message) {
  const std::uint16_t object_id = message.u16(6);
  if (message.u8(8) == 0) {
    game.quest_marker_ids.erase(object_id);
    return;
  }
  // The limit applies to new ids only. With 1024 stored, an id already in the set passes and
  // changes nothing, while an unknown one is logged and dropped. Removal above skips this test, so
  // it can always make room again.
  if (game.quest_marker_ids.size() >= kMaxQuestMarkers &&
      game.quest_marker_ids.count(object_id) == 0) {
    if (qm::logger::is_enabled(qm::logger::warn)) {
      qm::logger::write(1, qm::logger::warn,
                        "[notify] marca de misión del objeto " + std::to_string(object_id) +
                            " descartada: ya hay " + std::to_string(kMaxQuestMarkers));
    }
    return;
  }
  game.quest_marker_ids.insert(object_id);
}
