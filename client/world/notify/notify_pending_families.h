// The notification families whose handlers this client has not built yet.
// Each accepts its messages and changes nothing, so the dispatcher's table is
// complete; a family's real handlers replace its function here.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

// Game-master tool notices (2666, 2667).
bool notify_game_master_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Game-master replies (their own message id).
bool notify_game_master_reply_pending(CGame& game, const NotifyReader& message);
// Guild messages (their own message id, with sub-codes of their own).
bool notify_guild_message_pending(CGame& game, const NotifyReader& message);
// The system menu's character-switch list and answer (their own message ids).
bool notify_character_switch_pending(CGame& game, std::uint32_t id, const NotifyReader& message);
// World events: crusades, apocalypse, heldenian and weather.
bool notify_world_events_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Quests and their rewards.
bool notify_quests_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Guild member events.
bool notify_guild_members_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The war of the Derozuraz.
bool notify_war_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Party, social and player notices.
bool notify_party_social_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The quest tracker's list.
bool notify_quest_tracker_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Event announcements the client has no handler for yet.
bool notify_event_announcements_pending(CGame& game, std::uint16_t sub_code,
                                        const NotifyReader& message);
// Play mode, forced logout and recall, server notices not handled yet.
bool notify_session_notices_pending(CGame& game, std::uint16_t sub_code,
                                    const NotifyReader& message);
// Name aliases and character statistics.
bool notify_aliases_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Traps and pets.
bool notify_traps_pets_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The quest offer.
bool notify_quest_offer_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Sub-codes handled in the dispatcher whose window, store or effect the
// client does not have yet.
bool notify_in_place_pending(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
