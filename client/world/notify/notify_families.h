// The notification families the dispatcher hands a sub-code to. Each family
// switches again on the sub-code; a sub-code a family does not know changes
// nothing. Every read goes through the bounded reader: a short message reads
// zeros past its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/message_reader.h"

class CGame;

using NotifyReader = qm::common::MessageReader;

// Player state (stored values, notices, majestic points, resync).
void notify_player_state(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Kills, deaths and penalties.
void notify_kills(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Magic, skills, abilities, slates and boosts.
void notify_magic(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Player statistic changes (HP, MP, SP, experience, level, hunger...).
void notify_statistics(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Item acquisition and inventory bookkeeping.
void notify_item_acquisition(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Item loss, trade and service notices.
void notify_item_loss(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Item upgrade and equipment notices.
void notify_item_upgrade(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Exchange, safekeeping and mail notices.
void notify_exchange(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The mail replies (their own message id; the type is the sub-code's place).
void notify_mail_reply(CGame& game, const NotifyReader& message);
// The new-mail notice (3024).
void notify_new_mail(CGame& game, const NotifyReader& message);
// Enchanting, disenchanting and recovery.
void notify_enchanting(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Fishing, manufacturing, crafting, alchemy and farming (only while the game
// screen is current).
void notify_crafting(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Guild messages (their own message id, with sub-codes of their own; only
// while the game screen is current).
void notify_guild_message(CGame& game, const NotifyReader& message);
// Guild member events.
void notify_guild_members(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Party, social and player notices.
void notify_party_social(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The war of the Derozuraz.
void notify_war(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Traps and pets.
void notify_traps_pets(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Quests and their rewards.
void notify_quests(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The quest offer.
void notify_quest_offer(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The quest tracker's list.
void notify_quest_tracker(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Event announcements (boosts, team events, arenas, world boss...).
void notify_event_announcements(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Session, server and world notices (server texts, server change, day phase...).
void notify_session_notices(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// World events: crusades, apocalypse, energy sphere, meteors.
void notify_world_events(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Game-master tool notices (2666, 2667).
void notify_game_master(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Game-master replies (their own message id).
void notify_game_master_reply(CGame& game, const NotifyReader& message);
// Name aliases and character statistics.
void notify_aliases(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// The most names the alias table holds. A server names the characters a
// player can meet, 40 to a message, and clears the table when it likes; a
// few thousand leaves room for every character online on a busy world, while
// a server that never clears can no longer grow the table without end.
inline constexpr std::size_t kNameAliasLimit = 4096;
