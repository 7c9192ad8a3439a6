// The quest slot notices read into the slot table and the chain record alone,
// apart from the game screen, so they can be fed any bytes.
#pragma once

#include <array>

#include "client/world/notify/quest_state.h"
#include "common/message_reader.h"

namespace quest_slots {

using Slots = std::array<QuestSlot, kQuestSlots>;

int used(const Slots& slots);
// The whole table (3088); returns the count the server announced, 0..15.
int set_list(Slots& slots, const qm::common::MessageReader& message);
// One slot (2918): by its number, by a matching quest, else the first free;
// false when the table is full.
bool update(Slots& slots, const qm::common::MessageReader& message);
// The kills of one slot (3042): the given one, else the first open quest.
void set_progress(Slots& slots, const qm::common::MessageReader& message);
// The chain state (3092).
void read_chain(QuestChainState& chain, const qm::common::MessageReader& message);

}  // namespace quest_slots
