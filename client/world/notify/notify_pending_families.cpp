#include "client/world/notify/notify_pending_families.h"

// Every family here takes its message and leaves the game as it was.

bool notify_game_master_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_world_events_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_quests_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_guild_members_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_war_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_party_social_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_quest_tracker_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_event_announcements_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_session_notices_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_aliases_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_traps_pets_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_quest_offer_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_in_place_pending(CGame&, std::uint16_t, const NotifyReader&) { return true; }
bool notify_game_master_reply_pending(CGame&, const NotifyReader&) { return true; }
bool notify_guild_message_pending(CGame&, const NotifyReader&) { return true; }
bool notify_character_switch_pending(CGame&, std::uint32_t, const NotifyReader&) { return true; }
