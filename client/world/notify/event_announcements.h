// Event announcements: each handler stores its event's state on the game or
// the game screen, starts banners and plays sounds; the HUD draws the rest.
// Handlers with a stated minimum length ignore shorter messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/notify/event_announcement_texts.h"
#include "client/world/notify/notify_families.h"

class CGame;

namespace event_announce {

// The shortest messages the length-checked handlers take.
inline constexpr std::size_t kMinWarOfFactions = 24;
inline constexpr std::size_t kMinRelicRush = 7;
// Below this a relic rush message carries only its on switch.
inline constexpr std::size_t kFullRelicRush = 30;
inline constexpr std::size_t kMinGodsEye = 742;
inline constexpr std::size_t kMinSurvival = 22;
inline constexpr std::size_t kMinTitleLeaders = 1240;

// The longest lists the server may fill.
inline constexpr std::size_t kMaxLastBloodEntries = 20;
inline constexpr std::size_t kMaxScoreboardEntries = 10;
inline constexpr std::size_t kMaxGodsEyeMarkers = 120;

// The client's millisecond clock, as the event fields keep it.
std::uint32_t now_ms();
// Starts the centre banner; nothing while the game screen is not up.
void show_banner(const event_text::Banner& banner);
// An effect sound at distance 0, pan 0.
void effect_sound(int id);

// Happy hour (3152/3153) and drop boost (3154/3155).
void on_boost(CGame& game, std::uint16_t sub_code, const NotifyReader& message);

// Team vs team, capture the flag, last blood, the gladiator arena, war of
// factions, relic rush and survival.
void on_team_vs_team(CGame& game, const NotifyReader& message);
void on_capture_the_flag(CGame& game, const NotifyReader& message);
void on_last_blood(CGame& game, const NotifyReader& message);
void on_gladiator_scoreboard(CGame& game, const NotifyReader& message);
void on_gladiator_points(CGame& game, const NotifyReader& message);
void on_gladiator_arena(CGame& game, const NotifyReader& message);
void on_war_of_factions(CGame& game, const NotifyReader& message);
void on_relic_rush(CGame& game, const NotifyReader& message);
void on_survival(CGame& game, const NotifyReader& message);

// World boss, Slime King, the hunt board, God's Eye, title leaders and the
// plain announcements.
void on_world_boss(CGame& game, const NotifyReader& message);
void on_slime_king(CGame& game, const NotifyReader& message);
void on_hunt_board(const NotifyReader& message);
void on_gods_eye(CGame& game, const NotifyReader& message);
void on_title_leaders(CGame& game, const NotifyReader& message);
void on_crusade_bonus(bool on);
void on_timed_announcement(const NotifyReader& message);
void on_announcement_notice(CGame& game, const NotifyReader& message);
void on_event_strip_text(const NotifyReader& message);

}  // namespace event_announce
