/*
 * Packs the quest log and the slot table into whole messages, each a count followed by fixed-size
 * entries. Entry i starts at the first entry's offset plus i entry sizes, so an empty list is just
 * the head with count 0.
 */
#include "tools/dev_world/quest_lists.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/quest_giver_service.h"

namespace qm::dev_world {

namespace {

constexpr std::uint32_t kNotify = qm::shared::net::kMsgNotify;
constexpr std::size_t kListEntriesAt = 7;
constexpr std::size_t kListEntrySize = 184;
constexpr std::size_t kTableEntriesAt = 8;
constexpr std::size_t kTableEntrySize = 43;

}  // namespace

// The count is a single byte, so it can express at most 255 lines. Two lines make 7 + 2 * 184 =
// 375 bytes.
Bytes quest_list_bytes(const std::vector<QuestListLine>& lines) {
  qm::test::MessageBuilder m(kNotify, kActiveQuestsNotice);
  m.u8(6, static_cast<std::uint8_t>(lines.size()));
  m.length(kListEntriesAt + kListEntrySize * lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QuestListLine& q = lines[i];
    const std::size_t at = kListEntriesAt + kListEntrySize * i;
    m.u8(at, static_cast<std::uint8_t>(q.kind)).i16(at + 1, q.id);
    m.text(at + 3, q.name, 47).text(at + 51, q.description, 127);
    m.i16(at + 179, q.count).i16(at + 181, q.goal).u8(at + 183, q.done ? 1 : 0);
  }
  return m.bytes();
}

// The count takes two bytes here, which puts the first entry at 8 instead of 7. Each entry names
// its own slot, so the order of the lines does not decide the slots.
Bytes quest_table_bytes(const std::vector<QuestTableLine>& lines) {
  qm::test::MessageBuilder m(kNotify, kQuestTableNotice);
  m.i16(6, static_cast<std::int16_t>(lines.size()));
  m.length(kTableEntriesAt + kTableEntrySize * lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const QuestTableLine& q = lines[i];
    const std::size_t at = kTableEntriesAt + kTableEntrySize * i;
    m.u16(at, static_cast<std::uint16_t>(q.slot)).i16(at + 2, q.client).i16(at + 4, q.kind);
    m.i16(at + 6, q.contribution).i16(at + 8, q.target_type).i16(at + 10, q.target_count);
    m.i16(at + 18, q.completed ? 1 : 0).i16(at + 20, q.remaining).text(at + 22, q.map, 19);
  }
  return m.bytes();
}

}  // namespace qm::dev_world
