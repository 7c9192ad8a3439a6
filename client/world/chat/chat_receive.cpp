// Chat lines from the server: filtered, formatted, added to the chat, shown
// over the sender and in the event lines, and sent for translation.
#include <cstring>
#include <string>

#include "client/base/logger.h"
#include "client/core/event_lines.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/translation/chat_languages.h"
#include "client/translation/chat_translator.h"
#include "client/ui/frontend/chat_markers.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/chat/chat_links.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr int kDamageChannel = 10;
constexpr int kSystemChannel = 16;
constexpr int kWhisperChannel = 20;
constexpr std::uint8_t kEmoteBubble = 3;

// Player characters hold the object ids 1..9999.
bool is_player_character(std::uint16_t id) { return id >= 1 && id <= 9999; }

std::string cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

std::string CGame::insert_item_links(std::string_view text, const std::vector<ChatLineAttachment>& links) {
  const auto lookup = [this](std::string_view name) { return static_cast<int>(find_item_id_named(name)); };
  const auto describe = [](int id, const ChatLineAttachment&) {
    // The record's layout is not the builder's ground record: the name is
    // built from the definition alone for now.
    const ItemNameText described =
        ItemTextBuilder::instance().item_name_by_id(static_cast<std::int16_t>(id));
    // Epic takes precedence over highlighted. The string starts as this single colour byte, and
    // resolve_item_links appends the closing one.
    std::string out(1, described.epic ? kChatColourEpic
                                      : (described.highlighted ? kChatColourSpecial : kChatColourItem));
    return out + described.text;
  };
  return resolve_item_links(text, links, lookup, describe);
}

void CGame::apply_display_aliases(std::string& text) const {
  if (name_aliases.empty() || text.empty()) return;
  // A line the aliases would lengthen past the chat's limit is shown as sent
  // rather than cut short.
  AliasedText aliased = alias_names(text, name_aliases);
  if (!aliased.cut) text = std::move(aliased.text);
}

// Handles one line in a fixed order: the ignore list, the typing notice, the whisper partner,
// control texts, damage lines and the channel filters come first, and each rejection returns
// before the line reaches the chat. What passes is added to the history, shown over the sender,
// perhaps posted as an event line, and last offered for translation, which needs the line id,
// bubble slot and texts from those earlier steps.
void CGame::on_chat_message(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  const ReceivedChat chat = read_chat_message(bytes, length);
  if (!chat.valid) {
    qm::logger::write(0, qm::logger::error,
                      "chat message of " + std::to_string(length) + " bytes is too short, dropped");
    return;
  }
  ChatManager& chats = ChatManager::instance();
  const int channel = chat.channel;
  const bool server_channel = channel == kDamageChannel || channel == kSystemChannel;
  // The two server channels skip the ignore list, so a matching name there cannot silence them.
  if (!server_channel && chats.is_ignored(chat.name)) return;
  chats.clear_typing(chat.name);

  std::string partner;
  // The player's own whisper comes back under the player's name and does not say whom it was for.
  // The addressee is taken from the front of the queue, one entry for each returned line, with the
  // current target as the fallback. This happens before the filters below, so a whisper they drop
  // still uses up its entry and the queue stays in step.
  if (channel == kWhisperChannel && player != nullptr && chat.name == player->name) {
    if (!whisper_target_queue.empty()) {
      partner = whisper_target_queue.front();
      whisper_target_queue.pop_front();
    } else {
      partner = whisper_target;
    }
  }

  // Control texts come from the server itself, never from a player's line.
  if (!is_player_character(chat.sender_id) &&
      qm::client::frontend::handle_chat_marker(channel, chat.text)) {
    return;
  }

  const bool emote = !chat.text.empty() && chat.text[0] == kEmoteMark;
  const std::string shown = emote ? chat.text.substr(1) : chat.text;
  // Damage lines have their own event and history calls and get no bubble; other lines on this
  // channel continue below.
  if (channel == kDamageChannel && chat.name == "Damage") {
    add_event_message(shown.c_str(), kDamageChannel, true);
    chats.add_damage_line(shown);
    return;
  }
  const ChatChannelRule rule = chat_channel_rule(channel);
  // The switches drop the line entirely: no history, bubble, event line or translation.
  if ((rule.whisper && !chats.listen_whispers) || (rule.shout && !chats.chat_public)) return;

  std::string line = cut(chat.name + ": " + shown, kChatLineLimit);
  Screen_OnGame* screen = get_game_screen();
  if (rule.guild_log && screen != nullptr) {
    // The guild log gets the line as sent, before name aliases are applied.
    screen->guild_state.add_chat_line(line, static_cast<std::uint8_t>(channel));
  }
  if (!name_aliases.empty()) {
    std::string aliased = line;
    apply_display_aliases(aliased);
    if (aliased != line && aliased.size() <= kChatLineLimit) line = std::move(aliased);
  }
  const std::int32_t line_id = chats.next_line_id();
  // A long line is split into several pieces that all carry the same line id, so they can be
  // recognised as one message when its translation arrives.
  for (const std::string& piece : wrap_chat_text(line)) {
    chats.add_line(piece, channel, chat.links.data(), static_cast<int>(chat.links.size()), partner,
                   line_id);
  }

  // The bubble and event line hold plain text, so item names are written in here; the history
  // pieces above keep their brackets and receive the link data instead. The search avoids the
  // lookup work for lines without a bracket.
  const std::string bubble_text =
      shown.find('[') != std::string::npos ? insert_item_links(shown, chat.links) : shown;
  int bubble_slot = 0;
  if (screen != nullptr) {
    FloatingTextList& texts = screen->floating_texts();
    // The sender's earlier text is removed first, so a new line replaces it instead of piling up
    // over the character.
    texts.remove_all_of(chat.sender_id);
    bubble_slot = texts.add_chat_text(bubble_text, now_ms, chat.sender_id, map_data.get(), chat.x,
                                      chat.y, emote ? kEmoteBubble : static_cast<std::uint8_t>(rule.bubble));
  }

  std::string event_text;
  if (!rule.never) {
    bool post = rule.always;
    if (!post) {
      const bool chat_window_open =
          screen != nullptr && screen->dialogs() != nullptr &&
          screen->dialogs()->is_enabled(dialog_id::kChatHistory);
      // Channel 1 is posted even with the chat window open because its rule sets always, and
      // channel 0 is not posted at all. A whisper on channel 20 is posted only while the window is
      // closed, since the player would otherwise read it there. Other channels also need a bubble
      // slot other than 0.
      post = !chat_window_open && (channel == 5 || server_channel || channel == kWhisperChannel ||
                                   bubble_slot != 0);
    }
    if (post) {
      event_text = chat.name + ": " + bubble_text;
      if (rule.always || server_channel) {
        EventMessageLog::instance().push_upper(event_text, static_cast<std::uint8_t>(channel));
      } else {
        add_event_message(event_text.c_str(), static_cast<std::uint8_t>(channel), true);
      }
    }
  }

  // Server lines, emotes, lines with item links and the player's own lines, known by id or by
  // name, are not translated.
  if (ConfigManager::get().display.translateChat && !server_channel && !emote &&
      chat.links.empty() && player != nullptr && chat.sender_id != player->object_id &&
      chat.name != player->name) {
    // event_text is empty here when no event line was posted.
    translate_chat_line(line_id, chat.channel, chat.sender_id, bubble_slot, chat.name, chat.text,
                        bubble_text, event_text);
  }
}

void CGame::translate_chat_line(std::int32_t line_id, std::uint8_t channel, std::int32_t sender_id,
                                std::int32_t bubble_slot, const std::string& name,
                                const std::string& text, const std::string& bubble_text,
                                const std::string& event_text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A line of nothing but spaces has nothing to translate.
  if (first == std::string::npos) return;
  const std::size_t last = text.find_last_not_of(' ');
  TranslatedLineRequest request;
  request.game = this;
  request.line_id = line_id;
  request.kind = channel;
  request.speaker_id = sender_id;
  request.overhead_slot = bubble_slot;
  request.speaker_name = name;
  request.text = text;
  request.leading_spaces = text.substr(0, first);
  request.overhead_text = bubble_text;
  request.event_text = event_text;
  const ConfigManager& config = ConfigManager::get();
  const auto target = static_cast<unsigned>(
      chat_translator::resolve_target_language(config.display.chatLanguage, config.display.language));
  // Only the part without outer spaces is sent: for "  hola " first is 2 and last is 5, so "hola"
  // goes out and the two leading spaces stay in the request. The callback captures the request by
  // value, so it does not depend on the caller's strings when it runs.
  chat_translator::enqueue(text.substr(first, last - first + 1), target,
                           [request](std::string translated, chat_translator::lang source) {
                             // The history's tooltip names the language the line came in.
                             on_chat_translated(request, translated, static_cast<std::int32_t>(source));
                           });
}
