// Which handler family takes a notification sub-code. The table is the
// complete list of sub-codes the client accepts; anything else is unknown.
#pragma once

#include <cstdint>

enum class NotifyFamily : std::uint8_t {
  unknown,  // not a notification the client knows: the dispatcher answers false
  ignored,  // accepted and deliberately left alone
  player_state,
  kills,
  world_events,
  exchange,
  crafting,
  quests,
  enchanting,
  game_master,
  guild_members,
  war,
  item_acquisition,
  item_loss,
  item_upgrade,
  party_social,
  magic,
  statistics,
  quest_tracker,
  event_announcements,
  session_notices,
  aliases,
  traps_pets,
  quest_offer,
  dispatcher,  // handled by the dispatcher itself
};

inline constexpr std::uint16_t kFirstNotifySubCode = 2665;
inline constexpr std::uint16_t kLastNotifySubCode = 3881;

NotifyFamily notify_family_of(std::uint16_t sub_code);
const char* notify_family_name(NotifyFamily family);
