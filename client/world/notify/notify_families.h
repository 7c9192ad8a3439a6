// The notification families the dispatcher hands a sub-code to. Each family
// switches again on the sub-code; a sub-code a family does not know changes
// nothing. Every read goes through the bounded reader: a short message reads
// zeros past its end.
#pragma once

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
// Enchanting, disenchanting and recovery.
void notify_enchanting(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
// Fishing, manufacturing, crafting, alchemy and farming (only while the game
// screen is current).
void notify_crafting(CGame& game, std::uint16_t sub_code, const NotifyReader& message);
