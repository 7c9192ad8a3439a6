// Server-opened prompts over the game screen: new character name, new guild
// name, and the "are you there?" presence question.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/core/game_screen.h"

namespace qm::client::frontend {

enum class NameKind { kPlain, kDisplay, kGuild };

inline constexpr std::uint16_t kCommandCharacterName = 2939;
inline constexpr std::uint16_t kCommandDisplayName = 2957;
inline constexpr std::uint16_t kCommandGuildName = 2940;
inline constexpr std::uint16_t kCommandPresenceReply = 2942;
inline constexpr std::size_t kNameRequestSize = 69;
inline constexpr std::size_t kPresenceReplySize = 27;
// The wire field holds 41 bytes and a terminator.
inline constexpr std::size_t kWireNameBytes = 41;
inline constexpr std::size_t kDisplayNameBytes = 64;

bool is_name_valid(NameKind kind, std::string_view name);
// Appends a typed code point when the kind allows it and room is left.
bool append_name_char(NameKind kind, std::string& name, std::uint32_t code_point);
// Removes the last character (a whole UTF-8 sequence for display names).
void remove_last_name_char(NameKind kind, std::string& name);
// Appends ":code:" when the display name stays within its 64 bytes.
bool append_emoji_code(std::string& name, std::string_view code);
// The emoji picker's grid for a category: rows of 8, at most 5 shown.
int emoji_grid_rows(int category);
int emoji_grid_visible_rows(int category);
// The picker's left edge for a dialog whose left edge is `x0`.
int emoji_panel_left(int x0);

// `name` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string cut_utf8(std::string_view name, std::size_t limit);

std::array<std::uint8_t, kNameRequestSize> build_name_request(std::uint16_t command,
                                                               std::int16_t x, std::int16_t y,
                                                               std::string_view name);
std::array<std::uint8_t, kPresenceReplySize> build_presence_reply(std::int16_t x, std::int16_t y,
                                                                  std::uint32_t client_ms);
// The server's message at offset 7, read within `length`, at most 95 bytes.
std::string read_result_text(const std::uint8_t* bytes, std::size_t length);

// Whole seconds left before `deadline_ms` (0 once reached).
int presence_seconds_left(std::uint32_t deadline_ms, std::uint32_t now_ms);
// A limit of 0 seconds means a minute.
std::uint32_t presence_deadline(std::uint32_t now_ms, std::uint16_t seconds);

}  // namespace qm::client::frontend

class Overlay_NameChange : public IGameScreen {
 public:
  explicit Overlay_NameChange(CGame* owner) : IGameScreen(owner) {}
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  bool on_char(std::uint32_t code_point) override;
  bool on_key_down(int key) override;
  const char* get_name() const override { return "Overlay_NameChange"; }
  std::uint8_t get_mode() const override { return 254; }

  qm::client::frontend::NameKind kind() const;
  bool can_submit() const;
  void submit_name();
  void on_result(const std::uint8_t* bytes, std::size_t length);

  // The display name's emoji picker (name_emoji_panel.cpp). The click and
  // the wheel take the dialog's top-left corner (x0, y0).
  bool handle_emoji_click(int mouse_x, int mouse_y, int x0, int y0);
  void scroll_emoji_panel();
  void draw_emoji_panel(int x0, int y0) const;

  bool display_name_mode = false;
  bool emoji_panel_open = false;
  int emoji_category = 0;
  int emoji_scroll = 0;
  std::string name;
  std::string message;
  bool waiting = false;
  bool mouse_was_down = false;
};

class Overlay_GuildNameChange : public IGameScreen {
 public:
  explicit Overlay_GuildNameChange(CGame* owner) : IGameScreen(owner) {}
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  bool on_char(std::uint32_t code_point) override;
  bool on_key_down(int key) override;
  const char* get_name() const override { return "Overlay_GuildNameChange"; }
  std::uint8_t get_mode() const override { return 254; }

  bool can_submit() const;
  void submit_name();
  void on_result(const std::uint8_t* bytes, std::size_t length);

  std::string name;
  std::string message;
  bool waiting = false;
  bool done = false;
  bool mouse_was_down = false;
};

class Overlay_AntiAfkChallenge : public IGameScreen {
 public:
  explicit Overlay_AntiAfkChallenge(CGame* owner) : IGameScreen(owner) {}
  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  bool on_key_down(int key) override;
  const char* get_name() const override { return "Overlay_AntiAfkChallenge"; }
  std::uint8_t get_mode() const override { return 254; }

  void set_time_limit(std::uint16_t seconds);
  void send_presence_reply();

  std::uint32_t deadline_ms = 0;
  bool answered = false;
  bool mouse_was_down = false;
};
