// The chat lines, tabs and per-character chat files of the process.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/world/chat/chat_messages.h"

struct ChatLine {
  // Ties the line to a translation request; 0 for lines none can reach.
  std::int32_t id = 0;
  std::int32_t kind = 0;
  std::string text;
  // The untranslated line and its language, once a translation replaced it.
  std::string original;
  std::int32_t original_language = 0;
  // Set on the last piece of a translated line.
  bool translated = false;
  // Received lines: the tab they show in (every line also shows in the all
  // tab), their item links and the whisper partner they answer.
  std::int32_t tab = -1;
  std::vector<ChatLinkSlot> links;
  std::string partner;
};

// Width in pixels of a chat text.
using ChatTextWidth = std::function<int(std::string_view)>;

// Pixels a chat line may fill, before the time stamp is taken off.
inline constexpr int kChatWidth = 267;

// Splits `text` at spaces into lines that fit the chat beside its "00:00"
// time stamp; every line after the first starts with a three-space indent.
// A word wider than the chat is never split.
std::vector<std::string> wrap_chat_text(std::string_view text, const ChatTextWidth& width);
// The same with the chat font's widths.
std::vector<std::string> wrap_chat_text(std::string_view text);

class ChatManager {
 public:
  static constexpr std::size_t kMaxLines = 200;

  static ChatManager& instance();

  // Start state: no lines, no tab state, nothing pending.
  void reset();
  // End of the client: pending work finished, every line released.
  void shutdown();
  bool active() const { return active_; }

  // Adds one line as the newest; the oldest beyond 200 is dropped.
  void add_line(const std::string& text, std::int32_t kind, std::int32_t line_id);
  void add_kind_line(const std::string& text, std::int32_t kind) { add_line(text, kind, 0); }
  // One piece of a received line.
  void add_received_line(const std::string& text, std::int32_t channel, std::int32_t tab,
                         const std::vector<ChatLinkSlot>& links, const std::string& partner,
                         std::int32_t line_id);
  // Ids for received lines; never 0.
  std::int32_t next_line_id();
  // Lines of the server's "Damage" sender.
  void add_damage_line(const std::string& text) { damage_lines_.push_back(text); }
  const std::vector<std::string>& damage_lines() const { return damage_lines_; }

  bool is_ignored(const std::string& name) const;
  void set_ignored(const std::string& name, bool ignored);
  // The quick-reply target forgets `name` once that sender speaks again.
  void clear_reply_target(const std::string& name) {
    if (reply_target == name) reply_target.clear();
  }

  // The options window's switches and the server-granted right to shout.
  bool shouts_off = false;
  bool whispers_off = false;
  bool public_chat_allowed = true;
  std::string reply_target;
  // Frame time until which the reply target is fresh, and the server's flag for it.
  std::uint32_t reply_target_until_ms = 0;
  std::uint8_t reply_target_flag = 0;
  // The whisper partner of the selected tab; empty for the other tabs.
  std::string tab_whisper_name;
  // The trade channel's counter the server sends, shown as "Trade N/10:".
  std::uint8_t trade_count = 10;

  // The newest of the five recent whisper names the chat cycles through (a
  // name already there is added again), with the cursor on it.
  void add_whisper_name(const std::string& name);
  // Appended when not empty and not listed yet.
  void add_whisper_partner(const std::string& name);
  std::vector<std::string> whisper_partners;

  // Word-wraps the text to the chat width and adds each piece as a system line.
  void add_wrapped_line(const std::string& text);
  // A translation arrived for line `id`: its first (newest) record is replaced
  // by `pieces` in reading order, the line's other records are dropped. False,
  // and nothing changed, for id 0, no pieces or no such line.
  bool replace_line(std::int32_t id, const std::vector<std::string>& pieces,
                    const std::string& original, std::int32_t original_language);

  // Newest first.
  const std::deque<ChatLine>& lines() const { return lines_; }

 private:
  ChatManager() = default;
  bool active_ = false;
  std::deque<ChatLine> lines_;
  std::vector<std::string> damage_lines_;
  std::vector<std::string> ignored_;
  std::int32_t last_line_id_ = 0;
};
