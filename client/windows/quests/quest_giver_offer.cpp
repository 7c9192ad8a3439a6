// Reads a quest giver's offer notification into the window's offer store and
// builds the reward texts against the item catalogue.
#include "client/windows/quests/quest_giver_offer.h"

#include <algorithm>
#include <string_view>

#include "client/windows/chat/format_short.h"
#include "client/windows/options/tr.h"
#include "common/message_reader.h"

namespace {

// Each pattern goes through tr_pattern before its fields are filled in, so a translation has to
// take the same fields.
constexpr char kAvailableIn[] = "Available in {}";
constexpr char kAvailableAgainIn[] = "Available again in {}";
constexpr char kProgress[] = "Progress: {} / {}";
constexpr char kUnknownItem[] = "Item #{}";
constexpr char kGold[] = "x{} Gold";
constexpr char kCoins[] = "x{} Oathmere Coins";
constexpr char kContribution[] = "x{} Contribution";
constexpr char kItemCount[] = "x{} {}";

// The shortest catalogue-name prefix still looked for in the server's name.
constexpr std::size_t kShortestNamePrefix = 8;

// Header offsets.
constexpr std::size_t kGiverAt = 6;
constexpr std::size_t kStateAt = 8;
constexpr std::size_t kActiveAt = 9;
constexpr std::size_t kCompletedAt = 10;
constexpr std::size_t kCountAt = 11;
constexpr std::size_t kCooldownAt = 12;
// Three lines of 64 bytes from offset 16 end at 208, which is kQuestOfferHeaderBytes, where the
// first quest record starts.
constexpr std::size_t kSpeechAt = 16;
constexpr std::size_t kSpeechWidth = 64;

// Offsets inside one quest record.
constexpr std::size_t kIdAt = 0;
constexpr std::size_t kNameAt = 1;
constexpr std::size_t kNameWidth = 48;
constexpr std::size_t kDescriptionAt = 49;
constexpr std::size_t kDescriptionWidth = 384;
constexpr std::size_t kProgressAt = 433;
constexpr std::size_t kGoalAt = 435;
// Each reward takes 49 bytes: 42 of name, 1 of type, 2 of item id and 4 of amount. The second thus
// starts at 437 + 49 = 486 and ends at 535, where the target card flag sits.
constexpr std::size_t kRewardAt[2] = {437, 486};
constexpr std::size_t kRewardNameWidth = 42;
constexpr std::size_t kRewardTypeAfterName = 42;
constexpr std::size_t kRewardItemAfterName = 43;
constexpr std::size_t kRewardAmountAfterName = 45;
constexpr std::size_t kNoTargetCardAt = 535;
constexpr std::size_t kObjectiveCountAt = 536;
// Room for six objectives of 6 bytes is always set aside, so the target type stays at 537 + 36 =
// 573 however many are used.
constexpr std::size_t kObjectivesAt = 537;
constexpr std::size_t kObjectiveBytes = 6;
constexpr std::size_t kTargetTypeAt = 573;
constexpr std::size_t kTargetMapAt = 575;
constexpr std::size_t kTargetMapWidth = 24;

// Fills a slot that may still hold a quest of an earlier offer. Plain fields are overwritten, but
// the objectives are appended one by one and so must be cleared first.
void read_quest(QuestGiverQuest& quest, const qm::common::MessageReader& m, std::size_t at,
                const ItemNameLookup& items, const TextMeasure& measure) {
  quest.id = m.i8(at + kIdAt);
  quest.name = m.text(at + kNameAt, kNameWidth);
  quest.description = m.text(at + kDescriptionAt, kDescriptionWidth);
  quest.progress = m.i16(at + kProgressAt);
  quest.goal = m.i16(at + kGoalAt);
  quest.no_target_card = m.i8(at + kNoTargetCardAt);
  quest.target_type = m.i16(at + kTargetTypeAt);
  quest.target_map = m.text(at + kTargetMapAt, kTargetMapWidth);

  quest.objectives.clear();
  // The upper limit keeps the reads inside this record's objective block; a negative count gives
  // no objectives.
  const int objective_count = std::clamp<int>(m.i8(at + kObjectiveCountAt), 0, kQuestMaxObjectives);
  for (int i = 0; i < objective_count; ++i) {
    const std::size_t o = at + kObjectivesAt + static_cast<std::size_t>(i) * kObjectiveBytes;
    QuestObjective objective;
    objective.item_id = m.i16(o);
    objective.required = m.i16(o + 2);
    objective.progress = m.i16(o + 4);
    // The lookup itself may be empty, and calling an empty std::function throws. No lookup, no
    // entry and an empty name all end in the numbered placeholder.
    const char* name = items ? items(objective.item_id) : nullptr;
    objective.name = name != nullptr && *name != '\0'
                         ? std::string(name)
                         : format_fields(tr_pattern(kUnknownItem), {objective.item_id});
    quest.objectives.push_back(std::move(objective));
  }

  quest.description_lines = layout_justified_text(quest.description, kQuestDescriptionWidth, measure);

  for (int r = 0; r < 2; ++r) {
    const std::size_t o = at + kRewardAt[r];
    QuestReward& reward = quest.rewards[static_cast<std::size_t>(r)];
    reward.sent_name = m.text(o, kRewardNameWidth);
    reward.type = m.i8(o + kRewardTypeAfterName);
    reward.item_id = m.i16(o + kRewardItemAfterName);
    reward.amount = m.i32(o + kRewardAmountAfterName);
    // Comes last, as it works from the type, item id, amount and sent name read just above.
    build_reward_text(reward, items);
  }
}

// Where the catalogue name, or failing that its longest prefix of at least
// kShortestNamePrefix characters, first occurs in the server's name.
std::size_t find_catalogue_name(const std::string& sent, const std::string& name) {
  // The whole name is tried first, then ever shorter prefixes: a name of 12 characters is tried at
  // 11, 10, 9 and 8. Names of 8 characters or fewer are only looked for whole, since shorter
  // pieces could match by chance.
  std::size_t p = sent.find(name);
  for (std::size_t n = name.size(); p == std::string::npos && n > kShortestNamePrefix;) {
    --n;
    p = sent.find(std::string_view(name).substr(0, n));
  }
  return p;
}

}  // namespace

// Taking the bytes out by shifting gives the same order on any machine. The final cast drops the
// upper half where size_t has 32 bits.
std::size_t GiverIdHash::operator()(std::int32_t giver_id) const {
  std::uint64_t hash = 14695981039346656037ull;
  const auto bits = static_cast<std::uint32_t>(giver_id);
  for (int i = 0; i < 4; ++i) {
    hash ^= (bits >> (8 * i)) & 0xFFu;
    hash *= 1099511628211ull;
  }
  return static_cast<std::size_t>(hash);
}

void build_reward_text(QuestReward& reward, const ItemNameLookup& items) {
  // Cleared before the type is looked at, because the currency types return early and would
  // otherwise keep the values of an earlier reward.
  reward.fragile = 0;
  reward.detail.clear();
  switch (reward.type) {
    case 0:
      reward.display_text = format_fields(tr_pattern(kGold), {reward.amount});
      return;
    case 1:
      reward.display_text = format_fields(tr_pattern(kCoins), {reward.amount});
      return;
    case 3:
      reward.display_text = format_fields(tr_pattern(kContribution), {reward.amount});
      return;
    default:
      break;
  }
  const char* catalogue = items ? items(reward.item_id) : nullptr;
  // A nameless entry would leave the label blank; the server's name is shown
  // as for an unknown item.
  if (catalogue == nullptr || *catalogue == '\0') {
    reward.display_text = reward.sent_name;
    return;
  }
  std::string name = catalogue;
  const std::string& sent = reward.sent_name;
  const std::size_t p = find_catalogue_name(sent, name);
  // A match at 0 is a plain item, and no match leaves the catalogue name as it is. For "Iron
  // Sword" sent as "Timed Iron Sword (3 days)", p is 6, the detail becomes "3 days" and the name
  // "Timed Iron Sword".
  if (p != std::string::npos && p > 0) {
    // Leading text before the item's own name marks a timed reward; the
    // server puts the timer's wording in parentheses after the name.
    reward.fragile = 1;
    // After a match on a mere prefix this start can lie past the end of the sent name; find then
    // returns npos and the detail stays empty.
    const std::size_t open = sent.find('(', p + name.size());
    if (open != std::string::npos) {
      const std::size_t close = sent.find(')', open + 1);
      // Without a closing parenthesis, the rest of the text is taken.
      reward.detail = sent.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    }
    // Joins the leading text to the full catalogue name, so a name cut short in the message is
    // shown whole.
    name = sent.substr(0, p) + name;
  }
  reward.display_text =
      reward.amount < 2 ? name : format_fields(tr_pattern(kItemCount), {reward.amount, name});
}

// Reads the header first, because the quest count and active index decide what follows. The store
// is reused: only the first quest_count slots are refreshed, and later ones keep their old
// contents, so readers must go by the count.
void load_quest_offer(QuestGiverOffer& offer, const std::uint8_t* message, std::size_t length,
                      const ItemNameLookup& items, const TextMeasure& measure) {
  const qm::common::MessageReader m(message, length);
  offer.giver_id = m.u16(kGiverAt);
  offer.state = m.i8(kStateAt);
  offer.active_index = m.i8(kActiveAt);
  offer.completed_index = m.i8(kCompletedAt);
  offer.cooldown_seconds = m.i32(kCooldownAt);
  // The clamp keeps the loop below inside the fixed array of fifteen quests.
  offer.quest_count = std::clamp<int>(m.i8(kCountAt), 0, kQuestGiverMaxQuests);
  offer.suppress_close_notice = 0;
  offer.mode = 0;

  // An active index past the offer's quests names none of them: the list
  // then starts at the top with the first quest, as for no active quest.
  const bool active_listed = offer.active_index >= 0 && offer.active_index < offer.quest_count;
  // Puts an active quest beyond the sixth on the sixth row: index 8 gives a top of 3. active_index
  // itself stays as sent, so code that indexes with it must check it first.
  offer.scroll_top = active_listed && offer.active_index > 5 ? offer.active_index - 5 : 0;
  offer.selected = active_listed ? offer.active_index : 0;

  offer.available_in_text.clear();
  offer.available_again_text.clear();
  if (offer.cooldown_seconds > 0) {
    const std::string duration = format_duration(offer.cooldown_seconds);
    offer.available_in_text = format_fields(tr_pattern(kAvailableIn), {duration});
    offer.available_again_text = format_fields(tr_pattern(kAvailableAgainIn), {duration});
  }

  for (int i = 0; i < offer.quest_count; ++i) {
    // Records follow the header without gaps, so the third starts at 208 + 2 * 599 = 1406.
    read_quest(offer.quests[static_cast<std::size_t>(i)], m,
               kQuestOfferHeaderBytes + static_cast<std::size_t>(i) * kQuestRecordBytes, items, measure);
  }

  offer.speech_lines.clear();
  for (int i = 0; i < kQuestGiverMaxSpeechLines; ++i) {
    const std::size_t at = kSpeechAt + static_cast<std::size_t>(i) * kSpeechWidth;
    // A line whose first byte is zero is skipped, so the lines kept close up and hold no blanks.
    if (m.u8(at) != 0) offer.speech_lines.push_back(m.text(at, kSpeechWidth));
  }

  offer.progress_text.clear();
  // Has to come after the quest loop, which fills in the progress and goal used here.
  if (active_listed) {
    const QuestGiverQuest& active = offer.quests[static_cast<std::size_t>(offer.active_index)];
    offer.progress_text = format_fields(tr_pattern(kProgress), {active.progress, active.goal});
  }
}
