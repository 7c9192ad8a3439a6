// Social and player notices: evaluations, chat penalties, who is online,
// whisper mode, movement restriction and map availability.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/chat_manager.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/notify/party_notice_texts.h"
#include "client/world/notify/party_notices.h"

namespace text = party_text;

namespace {

constexpr int kMapWindowId = 22;
constexpr std::uint8_t kRestrictionSeconds = 10;
constexpr int kGoodEvaluationSound = 23;
constexpr int kRestrictionSound = 25;
constexpr std::uint8_t kGoodEvaluation = 1;
// Evaluations wait in steps of three seconds.
constexpr std::uint32_t kEvaluationStepSeconds = 3;

std::string name_at(const NotifyReader& message, std::size_t offset) {
  return message.text(offset, kNoticeNameWidth);
}

// The text runs to the message's end.
std::string text_to_end(const NotifyReader& message, std::size_t offset) {
  // The length test comes before the subtraction, which would wrap for a message shorter than the
  // offset; such a message gives an empty text.
  return message.length() > offset ? message.text(offset, message.length() - offset) : std::string();
}

void evaluation_wait(CGame& game, const NotifyReader& message) {
  const std::uint16_t value = message.u16(6);
  // Zero is not a wait of no seconds but the refusal to evaluate someone who is not friendly.
  // Other values count steps, so 20 is told as 60 seconds.
  if (value == 0) {
    notify_post::line(game, text::kNotFriendly);
    return;
  }
  notify_post::line(game, text::kEvaluateAfter + std::to_string(value * kEvaluationStepSeconds) + text::kSeconds);
}

// The notice names the player who was evaluated. If that is the own character, the evaluation was
// received, otherwise the player gave it.
void evaluation(CGame& game, const NotifyReader& message) {
  const bool good = message.u8(6) == kGoodEvaluation;
  const std::string name = name_at(message, 7);
  if (is_own_name(game, name)) {
    // A bad evaluation of the own character is kept silent: no line and no sound.
    if (!good) return;
    notify_post::line(game, text::kGoodEvaluationReceived);
    notify_post::effect_sound(kGoodEvaluationSound);
    return;
  }
  notify_post::line(game, (good ? text::kGaveGood : text::kGaveBad) + name + "!");
}

// As with evaluations, the name tells the direction: the own name means the penalty was received,
// another name means this player imposed it.
void chat_penalty(CGame& game, const NotifyReader& message) {
  const std::string seconds = std::to_string(message.u16(6));
  const std::string name = name_at(message, 8);
  if (is_own_name(game, name)) {
    notify_post::line(game, text::kPenaltyReceived + seconds + text::kPenaltySeconds);
  } else {
    notify_post::line(game, text::kYouGave + name + text::kPenaltyGiven + seconds + text::kPenaltySeconds + ".");
  }
}

// The notice has up to three levels of detail: not connected, connected without a map, and
// connected with the map and two coordinates. The map at 17 and the numbers at 28 and 30 are read
// only for a connected player.
void online(CGame& game, const NotifyReader& message, bool connected) {
  const std::string name = name_at(message, 6);
  if (!connected) {
    notify_post::line(game, text::kPlayer + name + text::kNotConnected);
    return;
  }
  const std::string map = name_at(message, 17);
  if (map.empty()) {
    notify_post::line(game, text::kPlayer + name + text::kConnectedToServer);
    return;
  }
  notify_post::line(game, text::kPlayer + name + text::kConnectedTo + map + "(" + std::to_string(message.u16(28)) +
                              " " + std::to_string(message.u16(30)) + ").");
}

void server_text(CGame& game, const NotifyReader& message) {
  std::string line = text_to_end(message, 6);
  // Underscores in the server's text stand for spaces and are turned back before it is posted.
  std::replace(line.begin(), line.end(), '_', ' ');
  notify_post::line(game, line);
}

// The "/to" command that started whisper mode asks for no line about it.
void whisper_line(CGame& game, const std::string& line) {
  // The flag works once: the next whisper line, whether on or off, uses it up and the one after
  // that is shown again.
  if (game.suppress_whisper_notice != 0) {
    game.suppress_whisper_notice = 0;
    return;
  }
  notify_post::line(game, line);
}

// The whisper target changes whether or not the line about it is shown, because only whisper_line
// looks at the suppress flag.
void whisper_mode(CGame& game, const NotifyReader& message, bool on) {
  if (!on) {
    game.whisper_target.clear();
    whisper_line(game, text::kWhisperOff);
    return;
  }
  const std::string name = name_at(message, 6);
  ChatManager& chat = ChatManager::instance();
  chat.add_whisper_name(name);
  game.whisper_target = name;
  chat.add_whisper_partner(name);
  whisper_line(game, text::kWhisperOn + name + ".");
}

void movement_restricted(CGame& game, const NotifyReader& message) {
  const std::string key = name_at(message, 8);
  std::array<char, 32> shown{};
  game.get_map_display_name(key.c_str(), shown.data());
  // The lookup gets only a pointer, not the buffer's size. The last of the 32 bytes is set to zero
  // so that the text built below ends inside the buffer.
  shown.back() = '\0';
  game.show_top_notice(text::kMoveRestricted + std::to_string(message.i16(6)) + text::kMoveRestrictedExcept +
                           shown.data(),
                       kRestrictionSeconds);
  notify_post::effect_sound(kRestrictionSound);
}

void map_window(CGame& game, const NotifyReader& message) {
  const std::uint16_t map = message.u16(8);
  // Map numbers in the notice start at 1 and 0 means there is none. The window takes a 0-based
  // number, so map 1 is passed as 0.
  if (map == 0) {
    notify_post::line(game, text::kNoMap);
    return;
  }
  if (DialogManager* dialogs = notify_post::windows()) {
    dialogs->enable_dialog(kMapWindowId, 0, message.u16(6), map - 1, nullptr);
  }
}

}  // namespace

void notice_social(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  switch (sub_code) {
    case 2884:
      evaluation_wait(game, message);
      break;
    case 2885:
      evaluation(game, message);
      break;
    case 2882:
      chat_penalty(game, message);
      break;
    case 2867:
    case 2868:
      // Two pairs of codes share a handler each, and the lower code of a pair is the positive
      // case: 2867 is connected and 2868 is not, 2869 turns whispering on and 2870 turns it off.
      online(game, message, sub_code == 2867);
      break;
    case 2871:
      server_text(game, message);
      break;
    case 2869:
    case 2870:
      whisper_mode(game, message, sub_code == 2869);
      break;
    case 2965:
      movement_restricted(game, message);
      break;
    case 2859:
      map_window(game, message);
      break;
    default:
      break;
  }
}
