/*
 * Lays out a quest offer as a fixed 208-byte header followed by 599-byte records, writing each
 * field at its byte offset through one MessageBuilder. Counts can be overridden to disagree with
 * the records present.
 */
#include "tests/support/quest_offer_messages.h"

#include <algorithm>

#include "tests/support/message_builder.h"

namespace qm::test {

namespace {

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;

// Takes 42 + 1 + 2 + 4 = 49 bytes, which is why the two rewards sit at 437 and 486 and the next
// field at 535.
void put_reward(MessageBuilder& m, std::size_t at, const QuestOfferReward& reward) {
  m.text(at, reward.name, 42);
  m.u8(at + 42, static_cast<std::uint8_t>(reward.type));
  m.i16(at + 43, reward.item_id);
  m.i32(at + 45, reward.amount);
}

}  // namespace

std::vector<std::uint8_t> quest_offer_bytes(const QuestOfferFields& fields) {
  MessageBuilder m(kMsgNotify, kQuestOfferNotice);
  m.u16(6, fields.giver_id);
  m.u8(8, static_cast<std::uint8_t>(fields.state));
  m.u8(9, static_cast<std::uint8_t>(fields.active_index));
  m.u8(10, static_cast<std::uint8_t>(fields.completed_index));
  // An override changes only this byte, not the records written; the cast keeps the low eight
  // bits, so 256 becomes 0.
  const int count = fields.count >= 0 ? fields.count : static_cast<int>(fields.quests.size());
  m.u8(11, static_cast<std::uint8_t>(count));
  m.i32(12, fields.cooldown_seconds);
  // Three lines of 64 bytes from 16 end at 208, where the records begin.
  for (std::size_t i = 0; i < fields.speech.size(); ++i) m.text(16 + 64 * i, fields.speech[i], 64);
  m.length(kQuestOfferHeader);
  for (std::size_t q = 0; q < fields.quests.size(); ++q) {
    const QuestOfferRecord& quest = fields.quests[q];
    const std::size_t at = kQuestOfferHeader + q * kQuestOfferRecord;
    m.length(at + kQuestOfferRecord);
    m.u8(at, static_cast<std::uint8_t>(quest.id));
    m.text(at + 1, quest.name, 48);
    m.text(at + 49, quest.description, 384);
    m.i16(at + 433, quest.progress);
    m.i16(at + 435, quest.goal);
    put_reward(m, at + 437, quest.rewards[0]);
    put_reward(m, at + 486, quest.rewards[1]);
    m.u8(at + 535, static_cast<std::uint8_t>(quest.no_target_card));
    const int objectives =
        quest.objective_count >= 0 ? quest.objective_count : static_cast<int>(quest.objectives.size());
    m.u8(at + 536, static_cast<std::uint8_t>(objectives));
    // Six objectives of 6 bytes fill 537 to 572; a seventh would overwrite target_type at 573. The
    // count byte above may still say more than six.
    for (std::size_t o = 0; o < std::min<std::size_t>(quest.objectives.size(), 6); ++o) {
      const std::size_t oa = at + 537 + 6 * o;
      m.i16(oa, quest.objectives[o].item_id);
      m.i16(oa + 2, quest.objectives[o].required);
      m.i16(oa + 4, quest.objectives[o].progress);
    }
    m.i16(at + 573, quest.target_type);
    m.text(at + 575, quest.target_map, 24);
  }
  return m.bytes();
}

}  // namespace qm::test
