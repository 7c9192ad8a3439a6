// Game-state queries and small client services.
#include "client/core/game_queries.h"

#include "client/core/game.h"
#include "client/world/screen_on_game.h"

DialogManager* get_dialog_manager() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

FloatingTextList* get_object_render_extras() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? &screen->floating_texts() : nullptr;
}

void request_sprite_load(std::uint8_t, SpriteTable&, std::int64_t) {}
std::uint8_t get_direction_to(std::int16_t, std::int16_t, std::int16_t, std::int16_t) { return 0; }
int get_hero_set_level(const std::uint8_t*) { return 0; }
int hero_item_class(std::int16_t) { return 0; }
void send_text_command(CGame&, std::uint16_t, std::string& text) { text.clear(); }
std::string format_number_grouped(std::uint64_t value) { return std::to_string(value); }
std::string trim_whitespace(const std::string& text) { return text; }

void CGame::draw_cursor() {}
void CGame::draw_ui_sprite(std::uint8_t, int, int, int, bool, int) {}
void CGame::draw_version_status() {}
void CGame::remember_player_position() {}
void CGame::get_pending_target(std::int16_t& x, std::int16_t& y, std::uint16_t& id) const {
  x = -1;
  y = -1;
  id = 0;
}
bool CGame::is_holding_move_button() const { return false; }
bool CGame::hands_occupied() const { return false; }
bool CGame::check_view_restriction() const { return false; }
void CGame::apply_snow_tiles() {}
void CGame::show_meteor_strike_result(const char*, std::int32_t, std::int32_t, std::int32_t,
                                      std::int32_t, std::int32_t) {}
