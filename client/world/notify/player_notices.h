// The player-state and kill notifications: each handler reads its payload
// through the bounded reader and changes the game, the player record, the
// event lines, the floating texts and the sounds.
#pragma once

#include <cstdint>
#include <string>

#include "client/world/notify/notify_families.h"

class CGame;
class CPlayer;

// ---- player state
// The values copied into the player record without any other effect.
void notice_stored_value(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The line notices (plain server text, safe attack, attack prohibition...).
void notice_player_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The server notice window: opened when closed, then given the notice.
void notice_server_window(CGame& game, const NotifyReader& message);
void notice_majestic_points(CGame& game, const NotifyReader& message);
void notice_last_hit(CGame& game, const NotifyReader& message);
void notice_cast_ended(CGame& game);
void notice_position_report(CGame& game, const NotifyReader& message);
void notice_position_check(CGame& game, const NotifyReader& message);
void notice_observer_mode(CGame& game, const NotifyReader& message);
void notice_guide_map_marker(CGame& game, const NotifyReader& message);
void notice_mount(CGame& game, const NotifyReader& message);
// Writes the player's object into the map from the record (position, look,
// name), whether or not the map holds it now.
void place_own_object(CGame& game);

// The prize gold the server keeps for the player (the city hall pays it out);
// a negative amount is logged and stored as none.
void store_prize_gold(CPlayer& player, std::int32_t amount);

// 0 below 50, 1 below 200, 2 below 500, else 3.
std::uint8_t hit_size_class(std::int32_t amount);

// ---- kills, deaths and penalties
void notice_enemy_killed(CGame& game, const NotifyReader& message);
void notice_criminal_beaten(CGame& game, const NotifyReader& message);
void notice_pk_penalty(CGame& game, const NotifyReader& message);
void notice_player_died(CGame& game);
void notice_floating(CGame& game, const NotifyReader& message);
void notice_armour_damage(CGame& game, const NotifyReader& message);
// The kill-replay exchange's notice, handed to the death replay recorder.
void notice_kill_replay(const NotifyReader& message);

// Writes the kill time into the ring and returns the banner for the kills of
// the last five seconds, the new one included.
std::string record_kill(CGame& game, std::uint32_t now_ms);
