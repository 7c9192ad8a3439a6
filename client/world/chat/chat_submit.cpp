// Lines the player sends: whisper targets, watch and "/to " names typed as
// display names, item links, and voice notes.
#include <cctype>
#include <cstring>
#include <string>

#include "client/base/logger.h"
#include "client/base/rand_source.h"
#include "client/core/event_lines.h"
#include "client/core/game.h"
#include "client/media/voice_notes.h"
#include "client/net/asio_socket.h"
#include "client/windows/arena/spectator/spectator_camera.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/items/item.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/player/player_record.h"
#include "client/windows/items/travel_manager.h"

namespace {

// Upper bound on the slots scanned for a link; a shorter inventory ends the scan sooner.
constexpr std::size_t kInventorySlotsSearched = 50;
constexpr int kLastItemId = 6999;

// Matches "/spec" in any letter case as a whole word: "/SPEC bob" and a bare "/spec" pass,
// "/spectate" does not.
bool starts_with_spec(std::string_view line) {
  constexpr std::string_view kSpec = "/spec";
  if (line.size() < kSpec.size()) return false;
  for (std::size_t i = 0; i < kSpec.size(); ++i) {
    // The cast matters because tolower is undefined for negative char values, which UTF-8 bytes
    // can be.
    if (std::tolower(static_cast<unsigned char>(line[i])) != kSpec[i]) return false;
  }
  return line.size() == kSpec.size() || line[kSpec.size()] == ' ';
}

// Replaces only the first word after "/spec" and keeps the rest. With a display name "Bob" that
// stands for "hero1", "/spec  Bob now" becomes "/spec hero1 now". The observer target is set here
// too, to an empty name when no word follows.
std::string rewrite_spec(CGame& game, const std::string& line) {
  std::size_t word_at = 5;
  while (word_at < line.size() && line[word_at] == ' ') ++word_at;
  std::size_t word_end = word_at;
  while (word_end < line.size() && line[word_end] != ' ') ++word_end;
  const std::string word = line.substr(word_at, word_end - word_at);
  const std::string name = word.empty() ? std::string() : game.resolve_alias_name(word);
  set_observer_target(name);
  // An unchanged name returns the line as typed, with its original blanks and letter case.
  if (name == word) return line;
  return "/spec " + name + line.substr(word_end);
}

// Unlike rewrite_spec, takes everything after the blanks as one name, so display names containing
// spaces can be resolved. A line with no name comes back unchanged.
std::string rewrite_to(const CGame& game, const std::string& line) {
  std::size_t rest_at = 4;
  while (rest_at < line.size() && line[rest_at] == ' ') ++rest_at;
  if (rest_at >= line.size()) return line;
  const std::string rest = line.substr(rest_at);
  const std::string resolved = game.resolve_alias_name(rest);
  return resolved == rest ? line : "/to " + resolved;
}

std::uint8_t key_byte() { return static_cast<std::uint8_t>(1 + qm::shared::rand_value() % 255); }

}  // namespace

// Runs a line through the pending whisper, the local commands, the name rewrites and then the
// send. False also covers a line the command registry took, so it does not by itself mean that a
// send failed.
bool CGame::submit_chat_line(const char* line) {
  if (line == nullptr || TravelManager::instance().in_progress()) return false;
  std::string text(line);
  // The pending target applies to one line. Ordinary text sends "/to name" ahead of itself; an
  // empty line, or one starting with '/' or '!', only drops the target.
  if (!pending_whisper_target.empty()) {
    if (!text.empty() && text[0] != '/' && text[0] != '!') {
      send_chat_command("/to " + resolve_alias_name(pending_whisper_target));
      // The queue keeps the target as it was entered, not the resolved name sent above, and sheds
      // its oldest entries beyond 16.
      whisper_target_queue.push_back(pending_whisper_target);
      while (whisper_target_queue.size() > kWhisperQueueLimit) whisper_target_queue.pop_front();
    }
    pending_whisper_target.clear();
  }
  if (ChatCommandRegistry::instance().dispatch(text.c_str())) return false;
  if (starts_with_spec(text)) {
    last_spec_ms = now_ms;
    text = rewrite_spec(*this, text);
  }
  // Runs after the registry, so local commands see the line as typed. rfind with position 0 is a
  // prefix test.
  if (!name_aliases.empty() && (text.rfind("/to ", 0) == 0 || text.rfind("/TO ", 0) == 0)) {
    text = rewrite_to(*this, text);
  }
  if (!text.empty() && text[0] == '/') return send_chat_command(text);
  return send_chat_line(text);
}

// Looks up aliases backwards, from display name to real name. Both sides are normalised before
// comparing and the first match wins; text that matches nothing, or normalises to nothing, is
// returned as typed.
std::string CGame::resolve_alias_name(const std::string& typed) const {
  const std::string wanted = normalise_alias_text(typed);
  if (wanted.empty()) return typed;
  for (const auto& [name, display] : name_aliases) {
    if (normalise_alias_text(display) == wanted) return name;
  }
  return typed;
}

bool CGame::send_chat_command(std::string_view text) {
  // Without a player the message still goes out, with position 0,0 and an empty name.
  const std::int16_t x = player != nullptr ? player->tile_x : 0;
  const std::int16_t y = player != nullptr ? player->tile_y : 0;
  const std::string name = player != nullptr ? player->name : std::string();
  const std::vector<std::uint8_t> message = make_chat_plain(x, y, name, text);
  return send_raw(message.data(), message.size(), true);
}

// Attaches a record for each bracketed name that matches a carried item, up to kChatLinkRecords.
// The text itself is sent unaltered, and with no match it goes as a plain chat message.
bool CGame::send_chat_line(std::string_view text) {
  const std::vector<std::string_view> tokens = bracket_tokens(text);
  if (tokens.empty()) return send_chat_command(text);
  std::vector<ChatLinkRecord> records;
  for (std::string_view token : tokens) {
    // Outside the world nothing is carried, so nothing can be linked.
    if (player == nullptr || records.size() >= static_cast<std::size_t>(kChatLinkRecords)) break;
    const auto& carried_items = player->inventory;
    // The search starts at slot 0 for each token and stops at the first item whose configured name
    // equals it exactly, so equal tokens link the same slot.
    for (std::size_t slot = 0; slot < kInventorySlotsSearched && slot < carried_items.size(); ++slot) {
      const CItem* carried = carried_items[slot].get();
      if (carried == nullptr || carried->id < 1 || carried->id > kLastItemId) continue;
      const CItem* definition = get_item_config(carried->id);
      if (definition == nullptr || definition->name != token) continue;
      records.push_back(make_link_record(carried->id, *carried));
      break;
    }
  }
  if (records.empty()) return send_chat_command(text);
  const std::int16_t x = player != nullptr ? player->tile_x : 0;
  const std::int16_t y = player != nullptr ? player->tile_y : 0;
  const std::string name = player != nullptr ? player->name : std::string();
  const std::vector<std::uint8_t> message = make_chat_links(x, y, name, records, text);
  return send_raw(message.data(), message.size(), true);
}

// Common exit for chat and voice messages. The alternate route is tried first, and when it accepts
// the bytes the game socket is not used and no key byte is drawn.
bool CGame::send_raw(const std::uint8_t* bytes, std::size_t length, bool with_key) {
  if (m_game_socket == nullptr) return false;
  if (try_send_alternate(*m_game_socket, bytes, length)) return true;
  // The session's own framing seals every message; the key byte is drawn so
  // the random sequence stays as callers expect, but is not sent.
  if (with_key) static_cast<void>(key_byte());
  return on_send_result(m_game_socket->send(bytes, length));
}

void CGame::send_voice_note() {
  std::vector<std::uint8_t> audio;
  std::uint32_t frames = 0;
  VoiceNotes& notes = VoiceNotes::instance();
  // A failed finish leaves nothing to send, so the player gets a notice and the method stops.
  if (!notes.finish_recording(audio, frames)) {
    add_event_message("Voice note failed (see client log).", 10, true);
    return;
  }
  const std::vector<std::uint8_t> message =
      make_voice_note_message(audio.data(), audio.size(), frames);
  // The note is kept before sending and whatever the send returns.
  notes.keep_last_sent(audio.data(), audio.size(), frames);
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      "[voz] enviando " + std::to_string(message.size()) + " bytes (" +
                          std::to_string(frames) + " frames)");
  }
  send_raw(message.data(), message.size(), true);
}
