// Name-change and presence prompts: editing rules, requests and overlays.
#include "client/ui/frontend/name_change.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/dialogs/window_scale.h"

namespace qm::client::frontend {

namespace {

// Accepts ASCII letters and digits whatever the locale, so a code point that passes fits in one
// byte. The typing filter and the final check both build on it.
bool is_alnum(std::uint32_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The lead byte carries the sequence length and the top bits, and each later byte carries six
// bits. U+20AC, for example, becomes E2 82 AC. Above 0x10FFFF no branch runs, and the empty result
// makes append_name_char refuse the character.
std::string encode_utf8(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x110000) {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Continuation bytes have 10 as their top two bits, so a sequence may be cut or deleted only at a
// byte for which this is false.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

// Decides whether a finished name may be sent. The minimum of 3 is checked here and not while
// typing, because a name has to pass through the shorter lengths first. Display names are bounded
// by their byte length alone.
bool is_name_valid(NameKind kind, std::string_view name) {
  switch (kind) {
    case NameKind::kPlain:
      if (name.size() < 3 || name.size() > 10) return false;
      for (char c : name) {
        if (!is_alnum(static_cast<unsigned char>(c))) return false;
      }
      return true;
    case NameKind::kDisplay:
      return name.size() <= kDisplayNameBytes;
    case NameKind::kGuild:
      if (name.size() < 3 || name.size() > 20) return false;
      for (char c : name) {
        if (c != ' ' && !is_alnum(static_cast<unsigned char>(c))) return false;
      }
      return true;
  }
  return false;
}

// Uses the same character sets and upper limits as is_name_valid, so the two must change together.
// A false return leaves the name untouched.
bool append_name_char(NameKind kind, std::string& name, std::uint32_t cp) {
  switch (kind) {
    case NameKind::kPlain:
      if (!is_alnum(cp) || name.size() >= 10) return false;
      // The check above has limited cp to ASCII, so narrowing it to char loses nothing.
      name += static_cast<char>(cp);
      return true;
    case NameKind::kGuild:
      if ((!is_alnum(cp) && cp != ' ') || name.size() >= 20) return false;
      name += static_cast<char>(cp);
      return true;
    case NameKind::kDisplay: {
      if (cp <= 31) return false;
      const std::string bytes = encode_utf8(cp);
      // The limit counts bytes, not characters: at 61 bytes a three-byte character still fits, at
      // 62 it is refused whole, so no partial sequence is stored.
      if (bytes.empty() || name.size() + bytes.size() > kDisplayNameBytes) return false;
      name += bytes;
      return true;
    }
  }
  return false;
}

void remove_last_name_char(NameKind kind, std::string& name) {
  // Without this exit, size() - 1 below would wrap around on an empty name.
  if (name.empty()) return;
  if (kind != NameKind::kDisplay) {
    name.pop_back();
    return;
  }
  // Walks back to the lead byte and erases from there. For "a" followed by E2 82 AC, end goes from
  // 3 to 1 and "a" remains. An emoji shortcode is plain ASCII text here, so it goes one character
  // per call.
  std::size_t end = name.size() - 1;
  while (end > 0 && is_continuation(name[end])) --end;
  name.erase(end);
}

bool append_emoji_code(std::string& name, std::string_view code) {
  // The 2 pays for the colons: a 50-byte name takes a 12-byte code (64 in all) but not a 13-byte
  // one. The code goes in whole or not at all.
  if (name.size() + code.size() + 2 > kDisplayNameBytes) return false;
  name += ':';
  name += code;
  name += ':';
  return true;
}

std::string cut_utf8(std::string_view name, std::size_t limit) {
  if (name.size() <= limit) return std::string(name);
  // name[end] is the first byte to be dropped, and it exists because the name is longer than the
  // limit. With a limit of 41 and a four-byte character starting at index 39, end steps back to 39
  // and the whole character goes.
  std::size_t end = limit;
  // Step back over the continuation bytes of a sequence the limit would split.
  while (end > 0 && is_continuation(name[end])) --end;
  return std::string(name.substr(0, end));
}

// A display name may hold 64 bytes while the wire field takes 41, so the cut is made here and
// callers can pass the name as typed.
std::array<std::uint8_t, kNameRequestSize> build_name_request(std::uint16_t command,
                                                               std::int16_t x, std::int16_t y,
                                                               std::string_view name) {
  using namespace qm::shared::net;
  std::array<std::uint8_t, kNameRequestSize> out{};
  make_long_common_command(out.data(), command, x, y, 0, 0, 0, 0, cut_utf8(name, kWireNameBytes), 0);
  return out;
}

std::array<std::uint8_t, kPresenceReplySize> build_presence_reply(std::int16_t x, std::int16_t y,
                                                                  std::uint32_t client_ms) {
  std::array<std::uint8_t, kPresenceReplySize> out{};
  make_common_command(out.data(), kCommandPresenceReply, x, y, 0, client_ms);
  return out;
}

std::string read_result_text(const std::uint8_t* bytes, std::size_t length) {
  // This test must come before the subtraction: length is unsigned, and length - 7 would wrap for
  // a shorter packet.
  if (bytes == nullptr || length <= 7) return {};
  const std::size_t room = std::min<std::size_t>(length - 7, 95);
  const auto* start = reinterpret_cast<const char*>(bytes + 7);
  // The search is bounded by room, so text without a terminator ends at the packet's end or after
  // 95 bytes. A 20-byte packet, for example, offers at most 13 bytes of text.
  const void* nul = std::memchr(start, 0, room);
  const std::size_t n = nul != nullptr ? static_cast<const char*>(nul) - start : room;
  return std::string(start, n);
}

int presence_seconds_left(std::uint32_t deadline_ms, std::uint32_t now_ms) {
  // The signed difference keeps the order right when the 32-bit clock wraps: with now at
  // 4294966296 and a deadline of 2000, the difference is 3000 and the result 3. Part seconds are
  // dropped, so 999 ms left gives 0.
  if (static_cast<std::int32_t>(deadline_ms - now_ms) <= 0) return 0;
  return static_cast<int>((deadline_ms - now_ms) / 1000);
}

std::uint32_t presence_deadline(std::uint32_t now_ms, std::uint16_t seconds) {
  // Even 65535 seconds is 65,535,000 ms and fits in 32 bits. The sum may wrap, which is why
  // deadlines are compared by signed difference and not with a plain less-than.
  return now_ms + (seconds == 0 ? 60u : seconds) * 1000u;
}

}  // namespace qm::client::frontend

namespace fe = qm::client::frontend;
using cc::Rgba;

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

void play_click() { AudioManager::instance().play_sound(2, 14, 5, 0); }
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Enter never reaches on_key_down, so the prompts ask the input back-end.
bool enter_pressed_this_frame() {
  const auto* input = qm::shared::render::get_input();
  return input != nullptr && input->was_key_pressed(kKeyEnter);
}

// True only on the update on which the left button goes down.
bool left_went_down(bool& was_down) {
  // A missing input back-end counts as a released button.
  const auto* input = qm::shared::render::get_input();
  const bool down = input != nullptr && input->is_mouse_down_this_frame(0);
  const bool edge = down && !was_down;
  // Each overlay keeps its own was_down. Storing the state on every call makes a held button count
  // once: up, down, down gives false, true, false.
  was_down = down;
  return edge;
}

// The right and bottom edges are excluded, so rectangles that touch never both claim a pixel.
bool inside(int x, int y, int x0, int y0, int w, int h) {
  return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

struct Origin {
  int x, y;
};
// Hit tests and drawing each call this with the dialog's size, so the sizes in on_update and
// on_render must stay equal or the buttons would move away from their click areas. On a 1024x768
// layout a 330x176 dialog starts at (347, 296).
Origin centred(int w, int h) {
  const auto& layout = qm::shared::render::get_screen_layout();
  return {(layout.logical_width - w) / 2, (layout.logical_height - h) / 2};
}

void draw_frame(const Origin& o, int w, int h, const char* title) {
  const Rgba edge{80, 60, 30, 235};
  cc::fill(o.x, o.y, w, h, Rgba{0, 0, 0, 200});
  cc::outline(o.x, o.y, w, h, edge);
  cc::fill(o.x + 1, o.y + 1, w - 2, 26, Rgba{35, 35, 40, 245});
  cc::fill(o.x, o.y + 27, w, 1, edge);
  cc::text_in(0, o.x, o.y + 6, w, 16, title, Rgba{200, 168, 55, 255}, 12, 1);
}

void draw_button(int x, int y, int w, int h, const char* label, bool lit) {
  cc::fill(x, y, w, h, Rgba{35, 35, 40, 245});
  cc::outline(x, y, w, h, lit ? Rgba{200, 168, 55, 255} : Rgba{80, 60, 30, 235});
  cc::text_in(0, x, y + (h - 14) / 2, w, 14, label,
              lit ? Rgba{200, 168, 55, 255} : Rgba{170, 165, 160, 255}, 12, 1);
}

void draw_name_box(const Origin& o, int w, const std::string& name, bool caret) {
  cc::fill(o.x + 24, o.y + 64, w, 26, Rgba{10, 10, 14, 220});
  cc::outline(o.x + 24, o.y + 64, w, 26, Rgba{80, 60, 30, 235});
  const Rgba text{230, 230, 230, 255};
  cc::text_at(0, o.x + 32, o.y + 70, name.c_str(), text, 15);
  // Dividing the clock into half-second steps and testing for even ones makes the caret blink once
  // a second.
  if (caret && (now_ms() / 500) % 2 == 0) {
    // Approximate advance; the text back-end has no measuring call here.
    cc::fill(o.x + 34 + static_cast<int>(name.size()) * 8, o.y + 70, 1, 14, text);
  }
}

// Each request also carries the player's current tile, so game must be non-null by the time a
// prompt submits.
void send_request(CGame* game, std::uint16_t command, const std::string& name) {
  const auto request =
      fe::build_name_request(command, game->player_tile_x(), game->player_tile_y(), name);
  game->send_message(request.data(), request.size());
}

}  // namespace

// --- Character name ----------------------------------------------------------

void Overlay_NameChange::on_initialize() {
  // Clears what an earlier use may have left behind. display_name_mode is not reset, so a mode
  // chosen before this call stays in force.
  name.clear();
  message.clear();
  waiting = false;
  mouse_was_down = false;
  play_click();
}

fe::NameKind Overlay_NameChange::kind() const {
  return display_name_mode ? fe::NameKind::kDisplay : fe::NameKind::kPlain;
}

// Gates the Enter key and the button and also lights the button, so what looks enabled and what
// can be sent agree.
bool Overlay_NameChange::can_submit() const { return !waiting && fe::is_name_valid(kind(), name); }

void Overlay_NameChange::submit_name() {
  if (!can_submit()) return;
  message.clear();
  // Blocks further submissions until on_result clears it, so repeated Enter presses send one
  // request.
  waiting = true;
  send_request(game, display_name_mode ? fe::kCommandDisplayName : fe::kCommandCharacterName,
               name);
}

// Ends the wait even when the packet is too short to hold text, so the player can try again. The
// prompt stays open and shows whatever message came.
void Overlay_NameChange::on_result(const std::uint8_t* bytes, std::size_t length) {
  waiting = false;
  message = fe::read_result_text(bytes, length);
}

bool Overlay_NameChange::on_char(std::uint32_t code_point) {
  if (waiting) return true;
  // An accepted character clears the last server message, which concerned the earlier name. A
  // refused one leaves it standing.
  if (fe::append_name_char(kind(), name, code_point)) message.clear();
  return true;
}

bool Overlay_NameChange::on_key_down(int key) {
  switch (key) {
    case kKeyEscape:
      // Escape does nothing while a reply is pending, but still returns true.
      if (!waiting) GameModeManager::instance().clear_overlay();
      return true;
    case kKeyEnter:
      submit_name();
      return true;
    case kKeyBackspace:
      fe::remove_last_name_char(kind(), name);
      message.clear();
      return true;
    default:
      return false;
  }
}

void Overlay_NameChange::on_update() {
  if (enter_pressed_this_frame()) submit_name();
  scroll_emoji_panel();
  if (!left_went_down(mouse_was_down)) return;
  const Origin o = centred(330, 176);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // The open picker lies over the dialog's buttons, so it gets the click first. Otherwise picking
  // an emoji could also press CONFIRM or CANCEL beneath it.
  if (handle_emoji_click(mx, my, o.x, o.y)) return;
  if (inside(mx, my, o.x + 49, o.y + 134, 110, 28)) {
    if (can_submit()) {
      play_click();
      submit_name();
    }
  } else if (inside(mx, my, o.x + 171, o.y + 134, 110, 28)) {
    play_click();
    GameModeManager::instance().clear_overlay();
  }
}

void Overlay_NameChange::on_render() {
  const Origin o = centred(330, 176);
  draw_frame(o, 330, 176, display_name_mode ? "Special Change Name" : "CHANGE CHARACTER NAME");
  cc::text_at(0, o.x + 16, o.y + 38,
              display_name_mode ? "Display name \xE2\x80\x94 use the icon to add emojis."
                                : "Type a new name (3-10 letters or numbers).",
              Rgba{230, 230, 230, 255}, 12);
  // The narrower box ends at x 272 and leaves room for the emoji button at 278. That button ends
  // at 306, where the full-width box would.
  draw_name_box(o, display_name_mode ? 248 : 282, name, true);
  if (!message.empty()) {
    cc::text_at(0, o.x + 16, o.y + 100, message.c_str(), Rgba{215, 60, 55, 255}, 12);
  }
  draw_button(o.x + 49, o.y + 134, 110, 28, waiting ? "..." : "CONFIRM", can_submit());
  draw_button(o.x + 171, o.y + 134, 110, 28, "CANCEL", false);
  cc::text_in(0, o.x, o.y + 162, 330, 10, "[ Enter ] confirm   [ ESC ] cancel",
              Rgba{110, 105, 100, 255}, 10, 1);
  // Drawn last so that the open panel covers the buttons it overlaps.
  draw_emoji_panel(o.x, o.y);
}

// --- Guild name ----------------------------------------------------------------

void Overlay_GuildNameChange::on_initialize() {
  name.clear();
  message.clear();
  waiting = false;
  done = false;
  mouse_was_down = false;
  play_click();
}

// Adds done to the conditions: once the rename has succeeded, the prompt can only be closed, not
// submitted again.
bool Overlay_GuildNameChange::can_submit() const {
  return !waiting && !done && fe::is_name_valid(fe::NameKind::kGuild, name);
}

void Overlay_GuildNameChange::submit_name() {
  if (!can_submit()) return;
  message.clear();
  waiting = true;
  send_request(game, fe::kCommandGuildName, name);
}

void Overlay_GuildNameChange::on_result(const std::uint8_t* bytes, std::size_t length) {
  waiting = false;
  message = fe::read_result_text(bytes, length);
  // Byte 6 is the success flag and the text starts at byte 7, so a packet of exactly 7 bytes can
  // report success with an empty message.
  if (bytes != nullptr && length > 6 && bytes[6] != 0) done = true;
}

bool Overlay_GuildNameChange::on_char(std::uint32_t code_point) {
  if (waiting || done) return true;
  if (fe::append_name_char(fe::NameKind::kGuild, name, code_point)) message.clear();
  return true;
}

bool Overlay_GuildNameChange::on_key_down(int key) {
  switch (key) {
    case kKeyEscape:
      if (!waiting) GameModeManager::instance().clear_overlay();
      return true;
    case kKeyEnter:
      // After success Enter acts as OK and closes the prompt; before that it submits.
      if (done) {
        GameModeManager::instance().clear_overlay();
      } else {
        submit_name();
      }
      return true;
    case kKeyBackspace:
      if (!done) {
        fe::remove_last_name_char(fe::NameKind::kGuild, name);
        message.clear();
      }
      return true;
    default:
      return false;
  }
}

void Overlay_GuildNameChange::on_update() {
  if (enter_pressed_this_frame()) {
    // Goes through the key handler so that Enter's choice between submitting and closing exists
    // once. The return matters because the overlay may just have been closed.
    on_key_down(kKeyEnter);
    return;
  }
  if (!left_went_down(mouse_was_down)) return;
  // After success a click anywhere closes the prompt, so the button areas below matter only while
  // editing.
  if (done) {
    GameModeManager::instance().clear_overlay();
    return;
  }
  const Origin o = centred(380, 200);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (inside(mx, my, o.x + 74, o.y + 158, 110, 28)) {
    if (can_submit()) {
      play_click();
      submit_name();
    }
  } else if (inside(mx, my, o.x + 196, o.y + 158, 110, 28)) {
    play_click();
    GameModeManager::instance().clear_overlay();
  }
}

void Overlay_GuildNameChange::on_render() {
  const Origin o = centred(380, 200);
  draw_frame(o, 380, 200, "CHANGE GUILD NAME");
  cc::text_at(0, o.x + 16, o.y + 38, "Type a new guild name (3-20 letters, numbers or spaces).",
              Rgba{230, 230, 230, 255}, 12);
  draw_name_box(o, 332, name, !done);
  if (!message.empty()) {
    // The same line shows refusals in red and the success text in green.
    cc::text_at(0, o.x + 16, o.y + 100, message.c_str(),
                done ? Rgba{90, 180, 90, 255} : Rgba{215, 60, 55, 255}, 12);
  }
  draw_button(o.x + 74, o.y + 158, 110, 28, waiting ? "..." : (done ? "OK" : "CONFIRM"),
              can_submit() || done);
  draw_button(o.x + 196, o.y + 158, 110, 28, done ? "CLOSE" : "CANCEL", false);
  cc::text_in(0, o.x, o.y + 186, 380, 10, "[ Enter ] confirm   [ ESC ] cancel",
              Rgba{110, 105, 100, 255}, 10, 1);
}

// --- Presence challenge ----------------------------------------------------------

void Overlay_AntiAfkChallenge::on_initialize() {
  answered = false;
  mouse_was_down = false;
  play_click();
}

void Overlay_AntiAfkChallenge::set_time_limit(std::uint16_t seconds) {
  answered = false;
  // Stores an absolute time, so the countdown and the automatic close need no per-frame counter.
  // Clearing answered lets a new challenge be replied to.
  deadline_ms = fe::presence_deadline(now_ms(), seconds);
}

void Overlay_AntiAfkChallenge::send_presence_reply() {
  if (answered) return;
  // Set before the send so that one challenge yields at most one reply, however often Enter or a
  // click gets here.
  answered = true;
  const auto reply = fe::build_presence_reply(game->player_tile_x(), game->player_tile_y(), now_ms());
  game->send_message(reply.data(), reply.size());
  GameModeManager::instance().clear_overlay();
}

bool Overlay_AntiAfkChallenge::on_key_down(int key) {
  if (key == kKeyEnter) send_presence_reply();
  return true;
}

void Overlay_AntiAfkChallenge::on_update() {
  // Closes the prompt without a reply once 10 seconds have passed since the deadline: a deadline
  // of 60000 closes it at 70000. A deadline of 0 means no limit has been set. The signed
  // difference again copes with clock wrap.
  if (deadline_ms != 0 && static_cast<std::int32_t>(now_ms() - (deadline_ms + 10000)) >= 0) {
    GameModeManager::instance().clear_overlay();
    return;
  }
  if (enter_pressed_this_frame()) {
    send_presence_reply();
    return;
  }
  if (!left_went_down(mouse_was_down)) return;
  const Origin o = centred(320, 150);
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  // Both buttons lead to the same reply, which carries no yes or no, just the position and the
  // time.
  if (inside(mx, my, o.x + 44, o.y + 104, 110, 30) ||
      inside(mx, my, o.x + 166, o.y + 104, 110, 30)) {
    play_click();
    send_presence_reply();
  }
}

void Overlay_AntiAfkChallenge::on_render() {
  const Origin o = centred(320, 150);
  draw_frame(o, 320, 150, "VERIFICATION");
  cc::text_in(0, o.x, o.y + 46, 320, 20, "Are you there?", Rgba{230, 230, 230, 255}, 16, 1);
  // The count stays at 0 during the 10 seconds between the deadline and the automatic close.
  const int left = fe::presence_seconds_left(deadline_ms, now_ms());
  const std::string line = "Time left: " + std::to_string(left) + "s";
  cc::text_in(0, o.x, o.y + 74, 320, 14, line.c_str(),
              left <= 10 ? Rgba{215, 60, 55, 255} : Rgba{170, 165, 160, 255}, 12, 1);
  draw_button(o.x + 44, o.y + 104, 110, 30, "YES", true);
  draw_button(o.x + 166, o.y + 104, 110, 30, "NO", false);
}
