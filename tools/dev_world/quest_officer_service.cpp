/*
 * Answers the quest officer's commands for two kinds of quest that share one QuestOfficerState. A
 * board row is accepted, gathers kills, is marked finished by a claim and becomes free again when
 * its reward is picked; a proposed quest moves from `offered` to `held` when accepted. Messages
 * are built after the state has changed, so they show the result. The quest list and slot table
 * are put together from the giver's state and the officer's, which is why many calls take both.
 */
#include "tools/dev_world/quest_officer_service.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;
using qm::test::MessageBuilder;

constexpr std::size_t kTalkSize = 86;
constexpr std::size_t kTalkTextAt = 24;
constexpr std::size_t kTalkMapAt = 66;
constexpr std::size_t kTalkMapWidth = 19;
// A talk message's kind is one of these bases plus a number: entry 3 is row kind 2003 and claim
// kind 3003. The added number must stay below 1000, or the ranges would run into each other.
constexpr std::int16_t kHeaderFirst = 1000;
constexpr std::int16_t kEntryFirst = 2000;
constexpr std::int16_t kClaimFirst = 3000;
constexpr std::int16_t kDoneOnLevel = 2;
constexpr std::int16_t kNeededOnLevel = 5;
constexpr std::int16_t kCompletedFlag = 1;
constexpr std::int16_t kAcceptedFlag = 2;
// Sent with the claim and expected back as the second value of 2709.
constexpr std::int16_t kClaimTag = kOfficerLevel + 1;
constexpr std::int16_t kClaimGold = 100;
constexpr std::int32_t kClaimExperience = 200;
constexpr std::size_t kRewardSize = 60;
constexpr std::size_t kPrizeNameWidth = 41;
constexpr std::size_t kRemovedSize = 8;
constexpr std::int8_t kHuntKind = 1;
// Officer quests are numbered from here, board rows first and the proposed quest right after them.
// The giver's ids must stay below it, because answer_cancel_quest tells the owner of a list line
// by its id alone.
constexpr std::int16_t kFirstOfficerQuestId = 100;
constexpr const char* kBoardTitle = "Field Watch";
constexpr std::int16_t kOfferTag = 1;
constexpr std::size_t kTalkTitleWidth = 41;
constexpr std::size_t kProgressSize = 12;
constexpr std::size_t kChainSize = 44;
constexpr std::size_t kChainNameWidth = 32;

// Does not check the index: pass a loop index or an entry that on_board has accepted.
const OfficerBoardQuest& quest_of(int entry) { return officer_board()[static_cast<std::size_t>(entry)]; }

bool on_board(int entry) { return entry >= 0 && entry < kOfficerBoardSize; }

// A finished row reports its full target whatever its kill count, because claim_officer_quest can
// finish it early. With a target of 5 and 2 kills it gives 2 before the claim and 5 after.
std::int16_t progress_of(const QuestOfficerState& state, int entry) {
  const std::size_t e = static_cast<std::size_t>(entry);
  return state.finished[e] ? quest_of(entry).target_count : state.kills[e];
}

const char* offer_word(const OfficerOfferQuest& q) {
  return q.kind == kHuntQuestKind ? "hunt" : "observation";
}

// The map key as the slot table and the log keep it: none for anywhere.
std::string held_map(const OfficerOfferQuest& q) { return std::string_view(q.map) == "NONE" ? "" : q.map; }

// Checks the size; fills `why` when the command is refused.
bool well_formed(const Bytes& message, std::string& why) {
  if (message.size() == net::kCommonCommandSize) return true;
  why = "of " + std::to_string(message.size()) + " bytes";
  return false;
}

// The n-th long value, counted from 0: n = 2 reads the four bytes at 19. The size must have been
// checked by well_formed first.
std::int32_t value(const Bytes& message, int n) {
  return static_cast<std::int32_t>(net::get_u32(message.data() + 11 + 4 * static_cast<std::size_t>(n)));
}

// The common start of header, row, claim and proposal messages: the kind at 6 and the full size,
// with the caller adding its own fields.
MessageBuilder talk(std::int16_t kind) {
  MessageBuilder m(net::kMsgNotify, kQuestTalkNotice);
  m.i16(6, kind).length(kTalkSize);
  return m;
}

Bytes header_bytes() {
  MessageBuilder m = talk(static_cast<std::int16_t>(kHeaderFirst + kOfficerBoardKey));
  m.i16(8, kOfficerLevel).i16(10, kDoneOnLevel).i16(12, kNeededOnLevel).i16(14, kOfficerBoardSize);
  m.i16(16, kOfficerTimerSeconds).text(kTalkMapAt, kBoardTitle, kTalkMapWidth);
  return m.bytes();
}

Bytes entry_bytes(const QuestOfficerState& state, int entry) {
  const OfficerBoardQuest& q = quest_of(entry);
  const std::size_t e = static_cast<std::size_t>(entry);
  // The low byte holds the flags and the high byte the progress. An accepted row with 3 kills
  // gives 2 + 3 * 256 = 770. The completed flag comes from the board's fixed data, not from
  // `finished`.
  int flags = q.completed ? kCompletedFlag : 0;
  if (state.accepted[e]) flags |= kAcceptedFlag;
  // The progress byte: a finished hunt counts every kill.
  flags |= (progress_of(state, entry) & 0xFF) << 8;
  MessageBuilder m = talk(static_cast<std::int16_t>(kEntryFirst + entry));
  m.i16(8, static_cast<std::int16_t>(flags)).i16(10, q.gold).i16(14, kDemoQuestTarget).i16(16, q.target_count);
  m.i16(18, q.contribution).i16(20, q.reward_a).i16(22, q.reward_b).text(kTalkMapAt, q.map, kTalkMapWidth);
  return m.bytes();
}

Bytes slot_notice(std::uint16_t sub_code, int slot) {
  MessageBuilder m(net::kMsgNotify, sub_code);
  m.i16(6, static_cast<std::int16_t>(slot)).length(kRemovedSize);
  return m.bytes();
}

// The order is a contract: the giver's quest, then accepted board rows by entry, then the proposed
// quest. answer_cancel_quest uses the row number from the client as an index into this same list,
// so a changed order would cancel a different quest.
std::vector<QuestListLine> list_lines(const QuestOfficerState& state, const QuestGiverState& giver) {
  std::vector<QuestListLine> lines = giver_list_lines(giver);
  for (int e = 0; e < kOfficerBoardSize; ++e) {
    if (!state.accepted[static_cast<std::size_t>(e)]) continue;
    const OfficerBoardQuest& q = quest_of(e);
    const bool done = state.finished[static_cast<std::size_t>(e)];
    QuestListLine line;
    line.kind = kHuntKind;
    line.id = static_cast<std::int16_t>(kFirstOfficerQuestId + e);
    line.name = "Board: Kill " + std::to_string(q.target_count) + " Slime";
    line.description = "The quest officer's board asks for this hunt.";
    line.count = progress_of(state, e);
    line.goal = q.target_count;
    line.done = done;
    lines.push_back(line);
  }
  if (state.held >= 0) {
    const OfficerOfferQuest& q = officer_offers()[static_cast<std::size_t>(state.held)];
    QuestListLine line;
    line.kind = static_cast<std::int8_t>(q.kind);
    // One past the last board row's id, which is how a cancel recognises the proposed quest.
    line.id = static_cast<std::int16_t>(kFirstOfficerQuestId + kOfficerBoardSize);
    line.name = std::string(q.kind == kHuntQuestKind ? "Hunt" : "Watch") + ": " + std::to_string(q.target_count) +
                " Slime";
    line.description = q.text;
    line.count = state.held_kills;
    line.goal = q.target_count;
    lines.push_back(line);
  }
  return lines;
}

// Takes the same quests as list_lines, but each line carries its own slot: the giver's from its
// state, a board row's from officer_slot, and the proposed quest's fixed one. `client` stays 0 on
// the officer's lines.
std::vector<QuestTableLine> table_lines(const QuestOfficerState& state, const QuestGiverState& giver,
                                        std::uint16_t giver_id) {
  std::vector<QuestTableLine> lines = giver_table_lines(giver, giver_id);
  for (int e = 0; e < kOfficerBoardSize; ++e) {
    if (!state.accepted[static_cast<std::size_t>(e)]) continue;
    const OfficerBoardQuest& q = quest_of(e);
    const bool done = state.finished[static_cast<std::size_t>(e)];
    QuestTableLine line;
    line.slot = officer_slot(e);
    line.kind = kHuntKind;
    line.contribution = q.contribution;
    line.target_type = kDemoQuestTarget;
    line.target_count = q.target_count;
    line.completed = done;
    // Goes through progress_of, so a finished row has 0 remaining even when fewer kills were
    // counted. With a target of 10 and 4 kills it is 6.
    line.remaining = static_cast<std::int16_t>(q.target_count - progress_of(state, e));
    line.map = q.map;
    lines.push_back(line);
  }
  if (state.held >= 0) {
    const OfficerOfferQuest& q = officer_offers()[static_cast<std::size_t>(state.held)];
    QuestTableLine line;
    line.slot = kOfficerOfferSlot;
    line.kind = q.kind;
    line.contribution = q.contribution;
    line.target_type = kDemoQuestTarget;
    line.target_count = q.target_count;
    line.remaining = static_cast<std::int16_t>(q.target_count - state.held_kills);
    line.map = held_map(q);
    lines.push_back(line);
  }
  return lines;
}

Bytes chain_bytes(const QuestOfficerState& state) {
  MessageBuilder m(net::kMsgNotify, kQuestChainNotice);
  // Counts from 0 and starts over after the last step. `offers_taken` must already include the
  // quest just accepted: the first one gives step 0 here and "step 1" in the record.
  const int step = (state.offers_taken - 1) % kOfficerChainSteps;
  m.i16(6, kOfficerChainId).i16(8, static_cast<std::int16_t>(step)).i16(10, kOfficerChainSteps);
  m.text(12, kOfficerChainName, kChainNameWidth).length(kChainSize);
  return m.bytes();
}

// Choices 0 and 1 are the row's two items and 2 is gold. A row without that item, or an item
// without a name, falls back to "Contribution", so the notice never has an empty prize.
std::string prize_name(const OfficerBoardQuest& q, int choice) {
  const std::int16_t item = choice == 0 ? q.reward_a : choice == 1 ? q.reward_b : 0;
  if (choice == 2) return "Gold";
  const std::string name = item > 0 ? demo_item_terms(item).name : std::string();
  return name.empty() ? "Contribution" : name;
}

}  // namespace

const std::array<OfficerBoardQuest, kOfficerBoardSize>& officer_board() {
  // A row's position is its entry number, from which its talk kind, slot, quest id and claim key
  // are derived. Moving rows therefore changes what a stored state refers to.
  static const std::array<OfficerBoardQuest, kOfficerBoardSize> board = {{
      {5, 10, kDemoSword, 0, 0, kDemoMapKey, false},
      {10, 20, 0, kDemoPotion, 200, "", false},
      {15, 30, kDemoShield, kDemoPotion, 0, kDemoMapKey, false},
      // Done before: the board shows a finished row.
      {20, 40, 0, 0, 500, "", true},
      {30, 60, kDemoSword, kDemoShield, 1000, kDemoMapKey, false},
  }};
  return board;
}

const std::array<OfficerOfferQuest, 2>& officer_offers() {
  static const std::array<OfficerOfferQuest, 2> offers = {{
      {kHuntQuestKind, 8, 15, kDemoMapKey, "Slimes overrun the field."},
      {kObservationQuestKind, 3, 25, "NONE", "Watch the slimes and report."},
  }};
  return offers;
}

// Board rows start at slot 1 because the giver's quest takes slot 0.
int officer_slot(int entry) { return entry + 1; }

Bytes quest_log_bytes(const QuestOfficerState& state, const QuestGiverState& giver) {
  return quest_list_bytes(list_lines(state, giver));
}

// Sent with the claim at offset 22; 2709 must bring it back as its first value. Entry 2 has key
// 42.
std::int16_t officer_claim_key(int entry) { return static_cast<std::int16_t>(40 + entry); }

// Changes nothing and can be asked again at will. The open notice goes first, then the board
// header, then one message per row with its current flags and progress.
OfficerAnswer answer_officer_talk(const QuestOfficerState& state, std::uint16_t officer_id, const Bytes& message) {
  std::string why;
  if (!well_formed(message, why)) return {{}, "2706 refused: " + why};
  if (officer_id == 0) return {{}, "2706 refused: no officer in the field"};
  OfficerAnswer answer;
  MessageBuilder open(net::kMsgNotify, kOpenOfficerNotice);
  open.length(net::kMessageHeaderSize + 2);
  answer.messages.push_back(open.bytes());
  answer.messages.push_back(header_bytes());
  for (int e = 0; e < kOfficerBoardSize; ++e) answer.messages.push_back(entry_bytes(state, e));
  answer.record = "2706 board " + std::to_string(kOfficerBoardKey) + " " + std::to_string(kOfficerBoardSize) + " quests";
  return answer;
}

OfficerAnswer answer_accept_board_quest(QuestOfficerState& state, const QuestGiverState& giver,
                                        std::uint16_t giver_id, const Bytes& message) {
  std::string why;
  if (!well_formed(message, why)) return {{}, "2708 refused: " + why};
  const std::int32_t key = value(message, 0);
  const std::int32_t level = value(message, 1);
  const std::int32_t entry = value(message, 2);
  if (key != kOfficerBoardKey || level != kOfficerLevel) {
    return {{}, "2708 refused: board " + std::to_string(key) + " level " + std::to_string(level)};
  }
  // The entry comes from the client, so it has to be checked before it indexes the board or the
  // state.
  if (!on_board(entry)) return {{}, "2708 refused: entry " + std::to_string(entry)};
  const std::size_t e = static_cast<std::size_t>(entry);
  // Rows completed in the board's data can't be taken, nor can a row that is already accepted.
  if (quest_of(entry).completed || state.accepted[e]) {
    return {{}, "2708 refused: entry " + std::to_string(entry) + " taken"};
  }
  // The kill count is not touched here; the reward and the cancel set it to 0 when they free the
  // row.
  state.accepted[e] = true;
  return {{entry_bytes(state, entry), quest_table_bytes(table_lines(state, giver, giver_id)),
           quest_list_bytes(list_lines(state, giver))},
          "2708 entry " + std::to_string(entry) + " slot " + std::to_string(officer_slot(entry))};
}

// Picks the lowest accepted entry and finishes it whatever its kill count. The row stays accepted
// until its reward is picked, so a second call before that announces the same entry again.
OfficerAnswer claim_officer_quest(QuestOfficerState& state) {
  int entry = -1;
  for (int e = 0; e < kOfficerBoardSize && entry < 0; ++e) {
    if (state.accepted[static_cast<std::size_t>(e)]) entry = e;
  }
  if (entry < 0) return {{}, "claim refused: no board quest accepted"};
  const OfficerBoardQuest& q = quest_of(entry);
  state.finished[static_cast<std::size_t>(entry)] = true;
  // Remembers which row is waiting, since 2709 is checked against it.
  state.claiming = entry;
  MessageBuilder claim = talk(static_cast<std::int16_t>(kClaimFirst + entry));
  // A row without gold still offers the default amount.
  claim.i16(8, kClaimTag).i16(10, q.gold > 0 ? q.gold : kClaimGold).i16(12, q.contribution);
  // The last field here is the extra contribution for choosing gold, rounded down: 15 gives 7.
  // answer_claim_reward adds the same half, so the two must change together.
  claim.i16(14, q.reward_a).i16(16, q.reward_b).i16(18, static_cast<std::int16_t>(q.contribution / 2));
  claim.i16(20, static_cast<std::int16_t>(officer_slot(entry))).i16(22, officer_claim_key(entry));
  return {{slot_notice(kQuestCompletedNotice, officer_slot(entry)), claim.bytes()},
          "claim entry " + std::to_string(entry)};
}

OfficerAnswer answer_claim_reward(QuestOfficerState& state, const QuestGiverState& giver, std::uint16_t giver_id,
                                  const Bytes& message) {
  std::string why;
  if (!well_formed(message, why)) return {{}, "2709 refused: " + why};
  if (state.claiming < 0) return {{}, "2709 refused: nothing to claim"};
  const int entry = state.claiming;
  const std::int32_t key = value(message, 0);
  const std::int32_t tag = value(message, 1);
  const std::int32_t pick = value(message, 2);
  // The pick holds entry and choice as entry * 10 + choice: 32 means entry 3, choice 2.
  const int choice = pick % 10;
  // The sign needs its own test because division rounds toward zero: -2 / 10 is 0, which would
  // pass for entry 0 with a choice of -2. A refusal leaves `claiming` set, so the client can send
  // another pick.
  if (key != officer_claim_key(entry) || tag != kClaimTag || pick < 0 || pick / 10 != entry || choice > 2) {
    return {{}, "2709 refused: key " + std::to_string(key) + " tag " + std::to_string(tag) + " pick " +
                    std::to_string(pick)};
  }
  const OfficerBoardQuest& q = quest_of(entry);
  MessageBuilder reward(net::kMsgNotify, kQuestRewardNotice);
  reward.u16(8, 1).i32(10, kClaimExperience).text(14, prize_name(q, choice), kPrizeNameWidth);
  reward.i32(56, q.contribution + (choice == 2 ? q.contribution / 2 : 0)).length(kRewardSize);
  // Frees the row so it can be accepted again from zero kills. This must come before the table and
  // list below are built, or they would still show the quest.
  state.accepted[static_cast<std::size_t>(entry)] = false;
  state.finished[static_cast<std::size_t>(entry)] = false;
  state.kills[static_cast<std::size_t>(entry)] = 0;
  state.claiming = -1;
  return {{reward.bytes(), quest_table_bytes(table_lines(state, giver, giver_id)),
           quest_list_bytes(list_lines(state, giver))},
          "2709 entry " + std::to_string(entry) + " reward " + std::to_string(choice)};
}

// Goes through the offers in turn: the first, the second, then the first again. Only a held quest
// blocks a new proposal; one not yet answered is simply replaced by the next.
OfficerAnswer propose_officer_quest(QuestOfficerState& state) {
  if (state.held >= 0) return {{}, "offer refused: a proposed quest is held"};
  const int index = state.offers_made % static_cast<int>(officer_offers().size());
  const OfficerOfferQuest& q = officer_offers()[static_cast<std::size_t>(index)];
  ++state.offers_made;
  state.offered = index;
  MessageBuilder m = talk(q.kind);
  m.i16(8, kOfferTag).i16(12, q.contribution).i16(14, kDemoQuestTarget).i16(16, q.target_count);
  m.text(kTalkTextAt, q.text, kTalkTitleWidth).text(kTalkMapAt, q.map, kTalkMapWidth);
  return {{m.bytes()}, std::string("offer ") + offer_word(q) + " " + std::to_string(q.target_count)};
}

OfficerAnswer answer_accept_offer(QuestOfficerState& state, const QuestGiverState& giver, std::uint16_t giver_id,
                                  const Bytes& message) {
  std::string why;
  if (!well_formed(message, why)) return {{}, "2594 refused: " + why};
  if (state.offered < 0) return {{}, "2594 refused: no quest proposed"};
  const OfficerOfferQuest& q = officer_offers()[static_cast<std::size_t>(state.offered)];
  // Moving the index from `offered` to `held` uses up the proposal, so a repeated 2594 is refused.
  state.held = state.offered;
  state.offered = -1;
  state.held_kills = 0;
  // Must come before chain_bytes, which works out its step from this count.
  ++state.offers_taken;
  const int step = (state.offers_taken - 1) % kOfficerChainSteps + 1;
  return {{quest_table_bytes(table_lines(state, giver, giver_id)), quest_list_bytes(list_lines(state, giver)),
           chain_bytes(state)},
          std::string("2594 ") + offer_word(q) + " slot " + std::to_string(kOfficerOfferSlot) + " chain step " +
              std::to_string(step) + " of " + std::to_string(kOfficerChainSteps)};
}

// Each kill counts for one quest only: the lowest accepted board row still short of its target, or
// the proposed quest when no row needs it. With two accepted rows of target 5, kills one to five
// go to the first and the sixth to the second. Reaching the target does not finish a row; that is
// left to the claim.
OfficerAnswer count_officer_kill(QuestOfficerState& state) {
  std::int16_t* kills = nullptr;
  std::int16_t target = 0;
  int slot = -1;
  for (int e = 0; e < kOfficerBoardSize && kills == nullptr; ++e) {
    const std::size_t i = static_cast<std::size_t>(e);
    if (!state.accepted[i] || state.finished[i] || state.kills[i] >= quest_of(e).target_count) continue;
    kills = &state.kills[i];
    target = quest_of(e).target_count;
    slot = officer_slot(e);
  }
  // The kind is not looked at, so a held observation quest counts kills as well.
  if (kills == nullptr && state.held >= 0) {
    const std::int16_t goal = officer_offers()[static_cast<std::size_t>(state.held)].target_count;
    if (state.held_kills < goal) {
      kills = &state.held_kills;
      target = goal;
      slot = kOfficerOfferSlot;
    }
  }
  if (kills == nullptr) return {{}, "hunt: no officer quest hunting"};
  // Writes through the pointer into the state, so the notice below carries the new total and not a
  // step of one.
  ++*kills;
  MessageBuilder m(net::kMsgNotify, kQuestProgressNotice);
  m.i32(6, *kills).i16(10, static_cast<std::int16_t>(slot)).length(kProgressSize);
  return {{m.bytes()}, "hunt slot " + std::to_string(slot) + " " + std::to_string(*kills) + "/" + std::to_string(target)};
}

OfficerAnswer answer_cancel_quest(QuestOfficerState& state, QuestGiverState& giver, const Bytes& message) {
  std::string why;
  if (!well_formed(message, why)) return {{}, "2755 refused: " + why};
  // The row is in the first short field and is signed, so 0xFFFF becomes -1 and is refused.
  const int row = static_cast<std::int16_t>(net::get_u16(message.data() + 6));
  // Built before anything changes, so it matches the rows as they stand when the command arrives.
  const std::vector<QuestListLine> lines = list_lines(state, giver);
  if (row < 0 || row >= static_cast<int>(lines.size())) return {{}, "2755 refused: row " + std::to_string(row)};
  OfficerAnswer answer;
  if (lines[static_cast<std::size_t>(row)].id < kFirstOfficerQuestId) {
    // Slot and quest id are read before the giver's state is reset below.
    answer.messages.push_back(slot_notice(kQuestRemovedNotice, giver.slot));
    answer.record = "2755 giver quest " + std::to_string(giver.quest_id);
    giver = QuestGiverState{};
  } else if (lines[static_cast<std::size_t>(row)].id == kFirstOfficerQuestId + kOfficerBoardSize) {
    state.held = -1;
    state.held_kills = 0;
    answer.messages.push_back(slot_notice(kQuestRemovedNotice, kOfficerOfferSlot));
    answer.record = "2755 proposed quest";
  } else {
    const int entry = lines[static_cast<std::size_t>(row)].id - kFirstOfficerQuestId;
    state.kills[static_cast<std::size_t>(entry)] = 0;
    state.accepted[static_cast<std::size_t>(entry)] = false;
    state.finished[static_cast<std::size_t>(entry)] = false;
    // Without this, 2709 could still claim a reward for the row just dropped. A claim on another
    // row is kept.
    if (state.claiming == entry) state.claiming = -1;
    answer.messages.push_back(slot_notice(kQuestRemovedNotice, officer_slot(entry)));
    // The row is sent after its flags are cleared, so the board shows it as free again with no
    // progress.
    answer.messages.push_back(entry_bytes(state, entry));
    answer.record = "2755 board entry " + std::to_string(entry);
  }
  // Built anew from the changed state, since the `lines` above still hold the dropped quest.
  answer.messages.push_back(quest_list_bytes(list_lines(state, giver)));
  return answer;
}

}  // namespace qm::dev_world
