// The chat lines, tabs and per-character chat files of the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChatLine {
  std::int32_t id = 0;
  std::string text;
  // The line as first shown, kept when a translation replaces the text.
  std::string original;
  std::int32_t value = 0;
};

class ChatManager {
 public:
  static ChatManager& instance();

  // Start state: no lines, no tab state, nothing pending.
  void reset();
  // End of the client: pending work finished, every line released.
  void shutdown();
  bool active() const { return active_; }

  // Word-wraps and appends a chat line.
  void add_wrapped_line(const std::string& text);
  // A translation arrived for line `id`: it shows `text` in place of `original`.
  void replace_line(std::int32_t id, const std::string& text, const std::string& original,
                    std::int32_t value);
  const std::vector<ChatLine>& lines() const { return lines_; }

 private:
  ChatManager() = default;
  bool active_ = false;
  std::vector<ChatLine> lines_;
};
