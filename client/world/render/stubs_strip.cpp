// Temporary bodies until the event strip and boards land.
#include "client/world/render/event_strip.h"
#include "client/world/screen_on_game.h"

// Empty for any time, so text joined with it gains no characters.
std::string format_mmss(std::int64_t) { return {}; }
std::string format_event_countdown(std::uint64_t) { return {}; }
void Screen_OnGame::draw_event_timers() {}
void Screen_OnGame::draw_location_title() {}
void Screen_OnGame::draw_event_scoreboard() {}
// False for each click, so a caller that tests the result carries on as if the scoreboard took
// nothing.
bool Screen_OnGame::click_event_scoreboard() { return false; }
void Screen_OnGame::draw_kill_table() {}
void Screen_OnGame::draw_wanted_board_plate() {}
void Screen_OnGame::update_wanted_board_plate() {}
