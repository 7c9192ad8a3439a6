// The chat lines, tabs and per-character chat files of the process.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
};
