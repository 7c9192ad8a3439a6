// The handlers with logic of their own that the dispatcher keeps: rare item
// lines, tile marks, custom capes, voice notes, store lists, the scene light
// and the sell price factors.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/world/notify/notify_families.h"

void notify_rare_item_found(CGame& game, const NotifyReader& message);
void notify_walk_marks(CGame& game, const NotifyReader& message);
void notify_occupied_marks(CGame& game, const NotifyReader& message);
void notify_custom_cape(const NotifyReader& message);
void notify_voice_note(CGame& game, const NotifyReader& message);
void notify_voice_note_result(CGame& game, const NotifyReader& message);
// 3172 alchemy recipes, 3173 teleport destinations, 3174 scheduled events.
void notify_store_list(std::uint16_t sub_code, const NotifyReader& message);
void notify_light_and_hit(CGame& game, const NotifyReader& message);
void notify_sell_factors(const NotifyReader& message);

// The recovery list (3075) and its status text (3076), handed whole to the
// recovery window whether it is open or not.
void notify_recovery_items(std::uint16_t sub_code, const std::uint8_t* bytes, std::size_t length);

// The idle check starts over (2947).
void notify_idle_check_reset(CGame& game);
// A travel request is taken up, and the texts over the player go (3065).
void notify_travel_started(CGame& game);
// A spell's cooldown as the server counts it: id, seconds left, total seconds.
void notify_spell_cooldown(CGame& game, const NotifyReader& message);
// An object's speech becomes one line (3078).
void notify_object_speech(CGame& game, const NotifyReader& message);
// Another player's "is typing" notice (3034) and the trade channel's counter (3035).
void notify_typing(CGame& game, const NotifyReader& message);
void notify_trade_count(const NotifyReader& message);
// Where the travel leads (3167) and the player's marked position (3168); both
// show as crusade markers on the ground.
void notify_travel_target(const NotifyReader& message);
void notify_marked_position(CGame& game, const NotifyReader& message);
// An object gets or loses its hand-in marker (3079).
void notify_quest_marker(CGame& game, const NotifyReader& message);
// The marked objects are the quest givers the server names, and the set
// outlives map changes; the bound lies far above any real count, so only a
// misbehaving server reaches it. New ids past it are dropped.
inline constexpr std::size_t kMaxQuestMarkers = 1024;
