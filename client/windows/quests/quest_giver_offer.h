// What a quest giver offers the player, as the giver's window keeps it: the
// quests of one offer notification, the player's standing with the giver and
// the giver's speech, plus the parser that fills it from the raw message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/windows/quests/quest_reward_text.h"

class CGame;

struct QuestObjective {
  std::int32_t item_id = 0;
  std::int32_t required = 0;
  std::int32_t progress = 0;
  std::string name;
};

struct QuestReward {
  // 0 gold, 1 Oathmere Coins, 3 contribution points, anything else an item.
  std::int32_t type = 0;
  std::int32_t item_id = 0;
  std::int32_t amount = 0;
  std::string sent_name;
  std::string display_text;
  // The reward is lost when its timer runs out.
  std::uint8_t fragile = 0;
  // What the server put in parentheses after the item name.
  std::string detail;
};

struct QuestGiverQuest {
  std::int32_t id = 0;
  std::string name;
  std::string description;
  std::int32_t progress = 0;
  std::int32_t goal = 0;
  std::int32_t no_target_card = 0;
  std::vector<QuestObjective> objectives;
  std::array<QuestReward, 2> rewards{};
  // NPC type of the monster to hunt; negative = none.
  std::int32_t target_type = -1;
  std::string target_map;
  // The description justified at kQuestDescriptionWidth.
  std::vector<JustifiedLine> description_lines;
};

// Giver ids hash with 64-bit FNV-1a over their four little-endian bytes.
struct GiverIdHash {
  std::size_t operator()(std::int32_t giver_id) const;
};

inline constexpr int kQuestGiverMaxQuests = 15;
inline constexpr int kQuestMaxObjectives = 6;
inline constexpr int kQuestGiverMaxSpeechLines = 3;
inline constexpr int kQuestDescriptionWidth = 242;
inline constexpr std::size_t kQuestOfferHeaderBytes = 208;
inline constexpr std::size_t kQuestRecordBytes = 599;
// Header plus fifteen quest records.
inline constexpr std::size_t kQuestOfferFullBytes = kQuestOfferHeaderBytes + 15 * kQuestRecordBytes;

// The offer store the quest giver window carries (it inherits it, so the
// fields read as the window's own).
struct QuestGiverOffer {
  // 0 compact menu, 1 quest list, 2 reward choice.
  std::int32_t mode = 0;
  std::int32_t giver_id = 0;
  // While set, closing the window sends nothing.
  std::uint8_t suppress_close_notice = 0;
  // 0 no quest with this giver, 2 reward ready to claim, else in progress.
  std::int32_t state = 0;
  std::int32_t active_index = -1;
  std::int32_t completed_index = -1;
  std::int32_t quest_count = 0;
  std::int32_t selected = 0;
  std::int32_t cooldown_seconds = 0;
  std::array<QuestGiverQuest, kQuestGiverMaxQuests> quests{};
  std::int32_t scroll_top = 0;
  std::string progress_text;
  std::string available_in_text;
  std::string available_again_text;
  std::vector<std::string> speech_lines;
  // Remembered position of the full-size window; -1 until first used.
  std::int32_t list_pos_x = -1;
  std::int32_t list_pos_y = -1;
  // Frame-clock millisecond of the last talk per giver id.
  std::unordered_map<std::int32_t, std::uint32_t, GiverIdHash> last_talk;
};

// The catalogue name of an item id, or null when the catalogue has no such
// item.
using ItemNameLookup = std::function<const char*(std::int32_t item_id)>;
// The game's item catalogue as a lookup (the game must outlive it).
ItemNameLookup game_item_names(const CGame& game);

// Fills `offer` from a whole offer notification (message id at 0, sub-code
// at 4). Bytes the message lacks read as zero; nothing past `length` is read.
// Leaves `last_talk` and the remembered list position alone; placing the
// window is the window's own business.
void load_quest_offer(QuestGiverOffer& offer, const std::uint8_t* message, std::size_t length,
                      const ItemNameLookup& items, const TextMeasure& measure);

// Sets the reward's display text, fragile flag and detail from its type,
// amount and the server's name against the item catalogue.
void build_reward_text(QuestReward& reward, const ItemNameLookup& items);
