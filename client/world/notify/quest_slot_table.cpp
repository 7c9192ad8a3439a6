/*
 * Turns quest messages into changes to the fixed table of kQuestSlots quest slots. set_list
 * rebuilds the whole table, while update and set_progress first settle which slot is meant, by the
 * number sent or else by searching, and then write it. A slot counts only while in_use is
 * non-zero, so the searches for a quest test that first. No windows are touched here; callers
 * decide what to refresh.
 */
#include "client/world/notify/quest_slot_table.h"

#include <algorithm>
#include <cstdint>

namespace quest_slots {
namespace {

using qm::common::MessageReader;

constexpr std::size_t kListCountAt = 6;
constexpr std::size_t kListEntriesAt = 8;
// An entry is read as 42 bytes: the index, eight values, completed, remaining and a 20-byte map
// key. The stride is 43, so the second entry starts at 51.
constexpr std::size_t kListEntrySize = 43;
constexpr std::size_t kMapKeyWidth = 20;
constexpr std::size_t kChainNameWidth = 32;

bool in_slots(int slot) { return slot >= 0 && slot < kQuestSlots; }

// The eight 16-bit values both slot messages carry in the same order.
void read_values(QuestSlot& slot, const MessageReader& message, std::size_t at) {
  slot.client = message.i16(at);
  slot.kind = message.i16(at + 2);
  slot.contribution = message.i16(at + 4);
  slot.target_type = message.i16(at + 6);
  slot.target_count = message.i16(at + 8);
  slot.pos_x = message.i16(at + 10);
  slot.pos_y = message.i16(at + 12);
  slot.range = message.i16(at + 14);
}

}  // namespace

int used(const Slots& slots) {
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const QuestSlot& s) { return s.in_use != 0; }));
}

int set_list(Slots& slots, const MessageReader& message) {
  slots.fill(QuestSlot{});
  // The table is already cleared, so a count of 0 or less leaves it empty.
  const int count = std::min<int>(message.i16(kListCountAt), kQuestSlots);
  if (count <= 0) return 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t at = kListEntriesAt + kListEntrySize * static_cast<std::size_t>(i);
    const int index = message.u16(at);
    if (!in_slots(index)) continue;
    QuestSlot& slot = slots[static_cast<std::size_t>(index)];
    slot.in_use = 1;
    read_values(slot, message, at + 2);
    slot.completed = message.i16(at + 18) != 0 ? 1 : 0;
    slot.remaining = message.i16(at + 20);
    slot.map = message.text(at + 22, kMapKeyWidth);
  }
  return count;
}

// The slot number counts from 1, so 3 means index 2. A number outside 1 to kQuestSlots looks for a
// used slot with the same client, target type and count, then for the first free one; with
// neither, it returns false and changes nothing.
bool update(Slots& slots, const MessageReader& message) {
  const int number = message.u16(20);
  int index = -1;
  if (number >= 1 && number <= kQuestSlots) {
    index = number - 1;
  } else {
    const std::int16_t client = message.i16(6);
    const std::int16_t target_type = message.i16(12);
    const std::int16_t target_count = message.i16(14);
    for (int i = 0; i < kQuestSlots && index < 0; ++i) {
      const QuestSlot& s = slots[static_cast<std::size_t>(i)];
      if (s.in_use != 0 && s.client == client && s.target_type == target_type && s.target_count == target_count) {
        index = i;
      }
    }
    for (int i = 0; i < kQuestSlots && index < 0; ++i) {
      if (slots[static_cast<std::size_t>(i)].in_use == 0) index = i;
    }
    if (index < 0) return false;
  }
  QuestSlot& slot = slots[static_cast<std::size_t>(index)];
  slot.in_use = 1;
  read_values(slot, message, 6);
  slot.completed = message.i16(22) != 0 ? 1 : 0;
  slot.map = message.text(24, kMapKeyWidth);
  slot.remaining = message.i16(45);
  return true;
}

// Turns the number done into the number left: a target of 10 with 4 done leaves 6, and 12 done
// leaves 0. An index without a used slot falls back to the first unfinished quest.
void set_progress(Slots& slots, const MessageReader& message) {
  const std::int64_t done = message.i32(6);
  int index = message.i16(10);
  if (!in_slots(index) || slots[static_cast<std::size_t>(index)].in_use == 0) {
    index = -1;
    for (int i = 0; i < kQuestSlots && index < 0; ++i) {
      const QuestSlot& s = slots[static_cast<std::size_t>(i)];
      if (s.in_use != 0 && s.completed == 0) index = i;
    }
    if (index < 0) return;
  }
  QuestSlot& slot = slots[static_cast<std::size_t>(index)];
  const std::int64_t left = std::clamp<std::int64_t>(slot.target_count - done, 0, INT16_MAX);
  slot.remaining = static_cast<std::int16_t>(left);
}

void read_chain(QuestChainState& chain, const MessageReader& message) {
  chain.chain_id = message.i16(6);
  chain.current_step = message.i16(8);
  chain.step_count = message.i16(10);
  chain.chain_name = message.text(12, kChainNameWidth);
}

}  // namespace quest_slots
