/*
 * Takes one giver quest through offer, acceptance, completion and reward, and builds the notices
 * for each step. QuestGiverState carries the progress between calls: accepting sets `quest_id` and
 * `slot`, the next offer sets `done`, and choosing a reward puts the state back to none. Each
 * command must pass for_this_giver before its values are used, and a refused command leaves the
 * state as it was. The list and table lines are derived from the same state, so a caller can put
 * other quests behind them.
 */
#include "tools/dev_world/quest_giver_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/quest_offer_messages.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::test::QuestOfferRecord;

constexpr std::size_t kSlotNoticeSize = 47;
constexpr std::size_t kSlotMapKeyWidth = 20;
constexpr std::size_t kRewardNoticeSize = 60;
constexpr std::size_t kPrizeNameWidth = 42;
constexpr std::int8_t kHuntKind = 1;
constexpr std::int8_t kQuestInProgress = 1;
constexpr std::int8_t kQuestDone = 2;

constexpr std::array<const char*, 2> kSpeech = {"You there! The field needs a steady blade.",
                                                "Pick a task and I will make it worth your while."};

// Built once on first use and shared by reference, so pointers into it stay valid after the call.
// Ids must stay 1 to 3 in array order, because offer_quests finds the taken quest at index
// `quest_id - 1`, and 0 means none.
const std::array<QuestOfferRecord, kDemoQuestCount>& demo_quests() {
  static const std::array<QuestOfferRecord, kDemoQuestCount> quests = [] {
    std::array<QuestOfferRecord, kDemoQuestCount> q{};
    q[0].id = 1;
    q[0].name = "Slime Cull";
    q[0].description =
        "The slimes by the gate multiply faster than the guards can count them. Thin them out before "
        "nightfall, and mind the small ones: they bite.";
    q[0].goal = 5;
    // The position in `rewards` is the card number that comes with 2748, so swapping two rewards
    // changes which name is announced.
    q[0].rewards = {{{"Gold", 0, 0, 300}, {"Long Sword", 5, kDemoSword, 1}}};
    q[0].target_type = kDemoQuestTarget;
    q[0].target_map = kDemoMapKey;

    q[1].id = 2;
    q[1].name = "Potion Run";
    q[1].description = "The guard captain's stores ran dry. Bring three healing potions to the gate.";
    q[1].goal = 3;
    // The timed reward: leading text before the item's name and its timer in
    // parentheses.
    q[1].rewards = {{{"Coins", 1, 0, 20}, {"Timed Long Sword (7 days)", 5, kDemoSword, 1}}};
    q[1].objectives = {{kDemoPotion, 3, 0}};
    q[1].no_target_card = 1;

    q[2].id = 3;
    q[2].name = "Guard Duty";
    q[2].description = "Walk the field's edge and chase off whatever crawls out of the grass.";
    q[2].goal = 8;
    q[2].rewards = {{{"Contribution", 3, 0, 10}, {"Healing Potion", 5, kDemoPotion, 3}}};
    q[2].target_type = kDemoQuestTarget;
    q[2].target_map = kDemoMapKey;
    return q;
  }();
  return quests;
}

const QuestOfferRecord* quest_by_id(int id) {
  for (const QuestOfferRecord& q : demo_quests()) {
    if (q.id == id) return &q;
  }
  return nullptr;
}

// The zero fill matters: fields not written later go out as 0, and put_text relies on it for the
// end of its text.
Bytes notify_head(std::uint16_t sub_code, std::size_t size) {
  Bytes out(size, 0);
  net::put_u32(out.data(), net::kMsgNotify);
  net::put_u16(out.data() + 4, sub_code);
  return out;
}

// Narrowing keeps the low 16 bits, so a giver id of 40000 still goes out unchanged although it
// passes through a signed type.
void put_i16(Bytes& out, std::size_t at, int value) {
  net::put_u16(out.data() + at, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
}

// Copies at most `width - 1` characters, so a zero byte of the fresh buffer always ends the text
// and longer text is cut. `width` must be at least 1, and the field must lie inside the buffer.
void put_text(Bytes& out, std::size_t at, const std::string& text, std::size_t width) {
  std::copy_n(text.begin(), std::min(text.size(), width - 1), out.begin() + static_cast<std::ptrdiff_t>(at));
}

// The taken quest in the client's quest table.
Bytes slot_bytes(const QuestGiverState& state, std::uint16_t giver_id) {
  // A quest must be taken before this runs, since the lookup gives null for id 0. Both callers see
  // to that.
  const QuestOfferRecord& q = *quest_by_id(state.quest_id);
  Bytes out = notify_head(kQuestSlotNotice, kSlotNoticeSize);
  put_i16(out, 6, giver_id);
  put_i16(out, 8, kHuntKind);
  put_i16(out, 10, kDemoQuestContribution);
  put_i16(out, 12, kDemoQuestTarget);
  put_i16(out, 14, q.goal);
  // The notice counts slots from 1 and the state from 0, so the first slot goes out as 1.
  put_i16(out, 20, state.slot + 1);
  put_i16(out, 22, state.done ? 1 : 0);
  put_text(out, 24, kDemoMapKey, kSlotMapKeyWidth);
  put_i16(out, 45, state.done ? 0 : q.goal);
  return out;
}

// The quest list: the taken quest, or none.
Bytes active_quests_bytes(const QuestGiverState& state) { return quest_list_bytes(giver_list_lines(state)); }

// Checks the command's size and giver; fills `why` when it is refused.
bool for_this_giver(const Bytes& message, std::uint16_t giver_id, std::string& why) {
  // The size is checked before anything is read, because the values at 11 and 15 need those bytes
  // to exist.
  if (message.size() != net::kCommonCommandSize) {
    why = "of " + std::to_string(message.size()) + " bytes";
    return false;
  }
  // The window sends the player's tile in the two short fields and the
  // giver and its choice in the first two long values.
  const auto asked = net::get_u32(message.data() + 11);
  // Giver 0 is refused on its own: with no giver in the field, a command asking for 0 would
  // otherwise match.
  if (giver_id == 0 || asked != giver_id) {
    why = "for giver " + std::to_string(asked);
    return false;
  }
  return true;
}

// Call it only after for_this_giver has accepted the size. The value is signed, so 0xFFFFFFFF
// becomes -1, which neither caller accepts.
int second_value(const Bytes& message) { return static_cast<std::int32_t>(net::get_u32(message.data() + 15)); }

}  // namespace

std::vector<QuestListLine> giver_list_lines(const QuestGiverState& state) {
  const QuestOfferRecord* q = quest_by_id(state.quest_id);
  if (q == nullptr) return {};
  QuestListLine line;
  line.kind = kHuntKind;
  line.id = static_cast<std::int16_t>(q->id);
  line.name = q->name;
  line.description = q->description;
  // No kills are counted for the giver's quest: the count jumps from 0 to the goal once it is
  // done.
  line.count = static_cast<std::int16_t>(state.done ? q->goal : 0);
  line.goal = static_cast<std::int16_t>(q->goal);
  line.done = state.done;
  return {line};
}

std::vector<QuestTableLine> giver_table_lines(const QuestGiverState& state, std::uint16_t giver_id) {
  const QuestOfferRecord* q = quest_by_id(state.quest_id);
  if (q == nullptr || state.slot < 0) return {};
  QuestTableLine line;
  line.slot = state.slot;
  line.client = static_cast<std::int16_t>(giver_id);
  line.kind = kHuntKind;
  line.contribution = kDemoQuestContribution;
  line.target_type = kDemoQuestTarget;
  line.target_count = static_cast<std::int16_t>(q->goal);
  line.completed = state.done;
  // The mirror of the list's count: Slime Cull with goal 5 shows 5 remaining, then 0 once done.
  line.remaining = static_cast<std::int16_t>(state.done ? 0 : q->goal);
  line.map = kDemoMapKey;
  return {line};
}

QuestAnswer offer_quests(QuestGiverState& state, std::uint16_t giver_id) {
  if (giver_id == 0) return {{}, "quest: no giver in the field"};
  qm::test::QuestOfferFields f;
  f.giver_id = giver_id;
  f.speech = {kSpeech[0], kSpeech[1], ""};
  // These are copies, so the progress written below does not reach the shared demo quests.
  f.quests.assign(demo_quests().begin(), demo_quests().end());
  QuestAnswer answer;
  if (state.quest_id != 0) {
    // Asked again, the taken quest is done: its reward can be chosen.
    state.done = true;
    f.state = kQuestDone;
    f.active_index = static_cast<std::int8_t>(state.quest_id - 1);
    f.quests[static_cast<std::size_t>(state.quest_id - 1)].progress = f.quests[static_cast<std::size_t>(state.quest_id - 1)].goal;
    answer.messages.push_back(slot_bytes(state, giver_id));
    answer.record = "quest offer " + std::to_string(giver_id) + " quest " + std::to_string(state.quest_id) + " done";
  } else {
    answer.record = "quest offer " + std::to_string(giver_id) + " " + std::to_string(kDemoQuestCount) + " quests";
  }
  // For a taken quest the slot notice is already in the answer, so the offer is inserted in front
  // of it and goes out first.
  answer.messages.insert(answer.messages.begin(), qm::test::quest_offer_bytes(f));
  return answer;
}

QuestAnswer answer_accept_quest(QuestGiverState& state, std::uint16_t giver_id, const Bytes& message) {
  std::string why;
  if (!for_this_giver(message, giver_id, why)) return {{}, "2747 refused: " + why};
  const int id = second_value(message);
  if (quest_by_id(id) == nullptr) return {{}, "2747 refused: no quest " + std::to_string(id)};
  if (state.quest_id != 0) return {{}, "2747 refused: quest " + std::to_string(state.quest_id) + " is taken"};
  // The checks above limit the id to 1 to 3, so it fits. The state has to be set before the two
  // messages below are built from it.
  state.quest_id = static_cast<std::int8_t>(id);
  // The giver's one quest goes to the first slot; the client's table has 15.
  state.slot = 0;
  state.done = false;
  return {{slot_bytes(state, giver_id), active_quests_bytes(state)},
          "2747 quest " + std::to_string(id) + " slot " + std::to_string(state.slot + 1)};
}

QuestAnswer answer_choose_reward(QuestGiverState& state, std::uint16_t giver_id, const Bytes& message) {
  std::string why;
  if (!for_this_giver(message, giver_id, why)) return {{}, "2748 refused: " + why};
  const int card = second_value(message);
  if (card != 0 && card != 1) return {{}, "2748 refused: card " + std::to_string(card)};
  Bytes out = notify_head(kQuestRewardNotice, kRewardNoticeSize);
  const QuestOfferRecord* q = quest_by_id(state.quest_id);
  if (q == nullptr || !state.done) {
    // Outcome 0: the client shows the giver's refusal.
    return {{std::move(out)}, "2748 refused: nothing to claim"};
  }
  put_i16(out, 8, 1);
  net::put_u32(out.data() + 10, static_cast<std::uint32_t>(kDemoQuestExperience));
  put_text(out, 14, q->rewards[static_cast<std::size_t>(card)].name, kPrizeNameWidth);
  // The name field covers 14 to 55, so the contribution starts right behind it and fills the last
  // four of the 60 bytes.
  net::put_u32(out.data() + 56, static_cast<std::uint32_t>(kDemoQuestContribution));
  const std::string record = "2748 quest " + std::to_string(q->id) + " reward " + std::to_string(card);
  // The reset comes before the list is built, so the list goes out empty. `q` points into the
  // static quests and the record is already made, so neither needs the old state.
  state = QuestGiverState{};
  return {{std::move(out), active_quests_bytes(state)}, record};
}

// Only makes a record: it gets no state, so closing the window leaves a taken quest and its reward
// as they are.
QuestAnswer answer_quest_window_closed(std::uint16_t giver_id, const Bytes& message) {
  std::string why;
  if (!for_this_giver(message, giver_id, why)) return {{}, "2778 refused: " + why};
  return {{}, "2778 closed " + std::to_string(giver_id)};
}

}  // namespace qm::dev_world
