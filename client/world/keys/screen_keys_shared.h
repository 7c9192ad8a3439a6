// Helpers the game screen's key files share: the world and typing tests, the
// window toggles and the small commands that several keys send.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class Screen_OnGame;

namespace qm::client::keys {

// The game screen is the current screen (mode 4).
bool in_world();
bool text_input_active();
std::uint32_t now_ms();
bool window_open(Screen_OnGame& screen, int id);
// Open: close it; closed: open it with type 0.
void toggle_window(Screen_OnGame& screen, int id);
// The chat window is open and top-most or its search has the focus.
bool chat_window_has_focus(Screen_OnGame& screen);
// The chat input at the bottom left, bound to the chat line.
void open_chat_input(CGame& game);
// Ends any typing, puts "/to name" in the chat line and opens the chat input.
void start_whisper_to(CGame& game, const std::string& name);
// The whisper partner at the cycle's cursor into the chat input.
void whisper_at_cursor(CGame& game);
bool whisper_name_under_mouse(Screen_OnGame& screen);
void zoom_minimap(CGame& game, int step);

// The common command with the player's tile and three zero values.
void send_player_command(CGame& game, std::uint16_t command, bool client_time);
void send_attack_mode_toggle(CGame& game);
// The 69-byte party invite for `name`, and its event line.
void send_party_invite(CGame& game, const std::string& name);
void party_invite_from_keys(Screen_OnGame& screen);
// Ctrl+digit: the spell book on a page.
void open_spell_book_page(Screen_OnGame& screen, int key);
void run_escape_chain(Screen_OnGame& screen);
// Enter with the open warehouse's search typing: the input ends and the view
// is rebuilt; false when the warehouse's search was not typing.
bool end_warehouse_search(Screen_OnGame& screen);

}  // namespace qm::client::keys
