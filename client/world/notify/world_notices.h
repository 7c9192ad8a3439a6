// The session, server and world notices and the world events (Apocalypse,
// energy sphere, crusade, meteors): each handler reads its payload through
// the bounded reader, so a short message reads zeros past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/world/notify/notify_families.h"

class CGame;

// ---- rules of the server texts
// "name killed name": one " killed " after the first character, a single
// word after it, nothing bracketed and no speaker's colon before it.
bool is_kill_line(std::string_view text);
// The decimal number at the start of `text`, as far as it reads (0 when none).
std::int64_t leading_number(std::string_view text);

// ---- session and server
void notice_session_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
void notice_server_text(CGame& game, const NotifyReader& message);
void notice_play_mode(CGame& game, const NotifyReader& message);
// Moves the session to another game server: once until the next map entry.
void notice_server_change(CGame& game, const NotifyReader& message);
void notice_level_and_stats(CGame& game, const NotifyReader& message);
void notice_own_text(CGame& game, const NotifyReader& message);

// ---- the world around the player
void notice_day_phase(CGame& game, const NotifyReader& message);
void notice_weather(CGame& game, const NotifyReader& message);
void notice_map_effect(CGame& game, const NotifyReader& message);
void notice_viderid_rise(CGame& game, const NotifyReader& message);
void notice_area_particles(const NotifyReader& message);
void notice_trial_state(const NotifyReader& message);
void notice_talent_timer(CGame& game, const NotifyReader& message);

// ---- world events
void notice_apocalypse(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
void notice_sphere_dropped(CGame& game, const NotifyReader& message);
void notice_sphere_pushed(CGame& game, const NotifyReader& message);
void notice_crusade_status(CGame& game, const NotifyReader& message);
// 3169: the war's status report for the war bar; kept only while the game
// screen is in crusade mode, and a report under 32 bytes is dropped.
void notice_crusade_report(CGame& game, const NotifyReader& message);
void notice_war_values(CGame& game, const NotifyReader& message);
void notice_crusade_line(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
void notice_meteor_strike(CGame& game);
void notice_meteor_strike_result(CGame& game, const NotifyReader& message);

// The war's result page in the text window: a win (result above 0, the
// experience gained), a draw (0) or a loss (below 0).
void write_war_result_text(CGame& game, std::int32_t result);
// The result overlay for the winning side (1 Vuzariv, 2 Zazuvi, 0 none).
void show_war_result_overlay(CGame& game, std::int32_t winner);

// A sound at the player (category 0 character, 2 effect).
void world_sound(int category, int id);
// Entry `number` of the game message list; null when missing.
const std::string* game_message_text(const CGame& game, std::size_t number);
