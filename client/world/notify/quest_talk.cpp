/*
 * Parses one quest talk notice into a QuestTalk and stores the officer kinds as a board header, a
 * board entry or a claim offer. The store functions work on the parsed record alone, not on the
 * message. A header has to come first: it makes the board valid, empties the entries and fixes the
 * count that the following entries are measured against.
 */
#include "client/world/notify/quest_talk.h"

#include <algorithm>

namespace quest_talk {
namespace {

constexpr std::size_t kTextAt = 24;
constexpr std::size_t kTextWidth = 41;
constexpr std::size_t kMapKeyAt = 66;
constexpr std::size_t kMapKeyWidth = 20;
constexpr int kCompletedBit = 1;
constexpr int kAcceptedBit = 2;

}  // namespace

QuestTalk read_quest_talk(const qm::common::MessageReader& m) {
  QuestTalk t;
  t.kind = m.i16(6);
  t.b = m.i16(8);
  t.c = m.i16(10);
  t.m = m.i16(12);
  t.d = m.i16(14);
  t.n = m.i16(16);
  t.e = m.i16(18);
  t.f = m.i16(20);
  t.g = m.i16(22);
  t.text = m.text(kTextAt, kTextWidth);
  t.map_key = m.text(kMapKeyAt, kMapKeyWidth);
  return t;
}

// A key shorter than four characters compares unequal without throwing, since the compare starts
// at position 0, so an empty key does not mean anywhere.
bool means_anywhere(const std::string& map_key) { return map_key.compare(0, 4, "NONE") == 0; }

bool store_board_header(QuestOfficerBoard& board, const QuestTalk& t, std::uint32_t now_ms) {
  board.valid = 1;
  // The kind doubles as the key: kind 1007 stores key 7.
  board.board_key = t.kind - kBoardHeaderFirst;
  board.level = t.b;
  board.done = t.c;
  board.needed = t.m;
  // A header announcing more than the board holds would otherwise wait for
  // entries that cannot come.
  board.entry_count = std::clamp(t.d, 0, kQuestBoardEntries);
  board.timer_seconds = t.n;
  board.received_ms = now_ms;
  board.board_title = t.map_key;
  board.entries.fill(QuestBoardEntry{});
  board.entries_received = 0;
  return board.entry_count == 0;
}

bool store_board_entry(QuestOfficerBoard& board, const QuestTalk& t) {
  const int index = t.kind - kBoardEntryFirst;
  if (board.valid == 0 || index < 0 || index >= kQuestBoardEntries) return false;
  QuestBoardEntry& e = board.entries[static_cast<std::size_t>(index)];
  e.index = index;
  e.target_type = t.d;
  e.target_count = t.n;
  e.contribution = t.e;
  e.reward_a = t.f;
  e.reward_b = t.g;
  e.gold = t.c;
  e.extra = t.m;
  e.flags = t.b;
  // The low two bits are flags and bits 8 to 15 the progress: 0x0503 gives completed 1, accepted 1
  // and progress 5.
  e.completed = (t.b & kCompletedBit) != 0 ? 1 : 0;
  e.accepted = (t.b & kAcceptedBit) != 0 ? 1 : 0;
  e.progress = (t.b >> 8) & 0xFF;
  e.map = t.map_key;
  board.entries_received += 1;
  // Equality reports completion once per header, on the entry that reaches the announced count.
  return board.entries_received == board.entry_count;
}

void store_claim(QuestOfficerOffer& offer, const QuestTalk& t) {
  offer.pending = 1;
  offer.kind = kClaimKind;
  offer.tag = static_cast<std::int16_t>(t.b);
  offer.gold = t.c;
  offer.contribution = t.m;
  offer.value_d = t.d;
  offer.value_n = t.n;
  offer.bonus = t.e;
  offer.slot = t.f;
  offer.claim_key = t.g;
  offer.text = t.d > 0 ? "Item A" : "";
  offer.map_key.clear();
  offer.npc_name.clear();
  // Kind 3012 with g 7 and b 40 gives "npc=7 lv=40 qi=12".
  offer.place = "npc=" + std::to_string(t.g) + " lv=" + std::to_string(t.b) +
                " qi=" + std::to_string(t.kind - kClaimFirst);
}

}  // namespace quest_talk
