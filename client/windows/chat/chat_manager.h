// Every chat line the client shows: eight tabs of 200 lines, their unread
// counts, the recent whisper names, the ignore list, the typing notice and
// the trade counter, with each character's chat files.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/game_records.h"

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

// The tab a line of that kind shows in besides "All" (low byte only).
int chat_tab_for_type(int kind);
// "Global" ... "All"; "?" outside 0..7.
const char* chat_tab_name(int tab);
// "x1", "x2", "x3"; "?" outside 0..2.
const char* chat_size_name(int size);
// 6, 10 and 14 rows; 6 for any other size.
int chat_rows_for_size(int size);

// The file name part of a character's chat files: the name's ASCII letters,
// digits and underscores. A name that lost other bytes gets a short hash of
// itself after a dash (no kept name has one), so "Bob-" never reads "Bob"'s
// whispers; "default" stands for a name that kept nothing.
std::string chat_file_key(std::string_view name);

class ChatManager {
 public:
  static constexpr int kTabs = 8;
  static constexpr int kTabLines = 200;
  static constexpr int kWhisperNames = 5;
  static constexpr int kAllTab = 7;
  static constexpr int kSystemTab = 6;
  // The log is written again at most this often while lines arrive.
  static constexpr std::uint32_t kLogFlushMs = 2000;

  static ChatManager& instance();

  // Client start: no lines, no whisper name selected, both switches on.
  void reset();
  // Client end: a pending log is written, then every line goes.
  void shutdown();

  // Adds the line to "All" (not counted unread) and to its kind's tab.
  void add_line(std::string_view text, int kind, const ChatLineAttachment* attachments, int count,
                std::string_view partner, std::int32_t line_id);
  void add_kind_line(std::string_view text, int kind) { add_line(text, kind, nullptr, 0, {}, 0); }
  // Word-wraps the text to the chat width, each piece a system line (kind 10).
  void add_wrapped_line(std::string_view text);
  // A line of the "System" tab only.
  void add_system_line(std::string_view text);
  // A voice note's line: "All", and unless `all_only` the guild or party tab.
  void add_voice_line(std::string_view text, int kind, std::int32_t voice_note_id, bool guild,
                      bool all_only);
  // A translation arrived for line `line_id`: in every tab its first record
  // gives way to `pieces` in reading order, the line's other records go. False,
  // and nothing changed, for id 0, no pieces or no such line.
  bool replace_line(std::int32_t line_id, const std::vector<std::string>& pieces,
                    std::string_view original, std::uint8_t original_language);
  // Drops from "Whisper" and "All" the lines with that partner or that open
  // with the name and a colon.
  void remove_conversation(std::string_view name);
  // Null outside 0..7 / 0..199 or for an empty slot; index 0 is the newest.
  const CMsg* line(int tab, int index) const;
  int line_count(int tab) const;
  int unread_count(int tab) const;
  // Never hands out 0, also after the counter wraps.
  std::int32_t next_line_id();
  void clear_lines();

  void set_active_tab(int tab);
  void set_size(int size);
  void set_hidden(bool hidden);

  // The newest first; a name already there is added again.
  void add_whisper_name(std::string_view name);
  const char* whisper_name(int index) const;
  void whisper_prev();
  void whisper_next();
  void clear_whisper_names();
  // Appended when not empty and not listed yet.
  void add_whisper_partner(std::string_view name);
  void remove_whisper_partner(std::string_view name);

  // Byte for byte; false for an empty name.
  bool is_ignored(std::string_view name) const;
  void add_ignored(std::string_view name);
  void remove_ignored(std::string_view name);
  const std::vector<std::string>& ignored() const { return ignore_list_; }

  void set_typing(std::string_view name, std::uint32_t until_ms);
  void clear_typing(std::string_view name);

  // Switches to a character's files: the lines, tab settings and ignore list
  // of the last character are replaced by that character's.
  void open_character(std::string_view name);
  // True when the log was written.
  bool save_log();
  void load_log();
  void save_settings();
  void load_settings();
  void save_ignore_list();
  void load_ignore_list();
  // Writes the log while it is out of date and the last write is old enough.
  void flush_log(std::uint32_t now_ms);

  // Lines of the server's "Damage" sender, the newest last; only as many as a
  // tab holds are kept, since a fight sends them for as long as it lasts.
  void add_damage_line(const std::string& text);
  const std::deque<std::string>& damage_lines() const { return damage_lines_; }

  std::int8_t whisper_cursor = 0;
  // The options window's switches: whisper lines and public lines are shown.
  bool listen_whispers = true;
  bool chat_public = true;
  // The server-granted right to shout.
  bool public_chat_allowed = true;
  // Saved with the tab settings.
  std::int32_t size = 0;
  std::int32_t active_tab = kAllTab;
  bool hidden = false;
  std::int32_t last_line_ms = 0;
  std::string character_key;
  std::string log_path;
  std::string settings_path;
  std::string ignore_path;
  std::uint32_t last_write_ms = 0;
  bool log_dirty = false;
  std::int32_t pending_lines = 0;
  // The player whose "is typing" notice is due until `typing_until` (game ms).
  std::string typing_name;
  std::uint32_t typing_until = 0;
  // The trade channel's counter the server sends, shown as "Trade N/10:".
  std::uint8_t trade_count = 10;
  std::int32_t line_id_counter = 0;
  std::vector<std::string> whisper_partners;
  // The whisper partner of the selected tab; empty for the other tabs.
  std::string tab_whisper_name;

 private:
  // A tab's lines as a ring: index 0 (the newest) sits at `head`.
  struct Tab {
    std::array<std::unique_ptr<CMsg>, kTabLines> slots;
    int head = 0;
    int count = 0;
    CMsg* at(int index) const { return slots[static_cast<std::size_t>((head + index) % kTabLines)].get(); }
  };

  ChatManager() = default;
  // A fresh record for the tab's new front: the one that falls off a full
  // tab is reused, so a full chat allocates nothing per line.
  CMsg& push_front(int tab, bool count_unread);
  void rebuild_tab(int tab, std::vector<std::unique_ptr<CMsg>> records);
  std::vector<std::unique_ptr<CMsg>> take_tab(int tab);
  void mark_log_dirty();

  std::array<Tab, kTabs> tabs_{};
  std::array<std::int32_t, kTabs> unread_{};
  std::array<std::unique_ptr<CMsg>, kWhisperNames> whisper_names_{};
  std::vector<std::string> ignore_list_;
  std::deque<std::string> damage_lines_;
};
