// Feeds arbitrary bytes, as a quest giver's offer of exactly that length, to
// its reader. The bytes are copied to a buffer exactly as long as the input,
// so any read past it is caught; counts and texts must stay in their bounds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "client/windows/quests/quest_giver_offer.h"

namespace {

class ByteWidthMeasure final : public TextMeasure {
 public:
  int width(const std::string& text) const override { return static_cast<int>(text.size()) * 7; }
  int fit(const std::string& text, int max_width) const override {
    return std::min(static_cast<int>(text.size()), max_width / 7);
  }
};

const char* names(std::int32_t id) {
  // A few catalogue names, one long enough for the prefix search.
  switch (id & 3) {
    case 0: return nullptr;
    case 1: return "Sword";
    case 2: return "Dragon Blade of Dawn";
    default: return "";
  }
}

bool has_zero(const std::string& text) { return text.find('\0') != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto copy = std::make_unique<std::uint8_t[]>(size == 0 ? 1 : size);
  if (size > 0) std::memcpy(copy.get(), data, size);

  static const ByteWidthMeasure measure;
  QuestGiverOffer offer;
  load_quest_offer(offer, copy.get(), size, names, measure);
  if (offer.quest_count < 0 || offer.quest_count > kQuestGiverMaxQuests) __builtin_trap();
  if (offer.speech_lines.size() > static_cast<std::size_t>(kQuestGiverMaxSpeechLines)) __builtin_trap();
  for (const std::string& line : offer.speech_lines) {
    if (line.empty() || line.size() > 64 || has_zero(line)) __builtin_trap();
  }
  if (offer.selected < 0 || (offer.quest_count > 0 && offer.selected >= offer.quest_count) ||
      (offer.quest_count == 0 && offer.selected != 0)) {
    __builtin_trap();
  }
  for (int i = 0; i < offer.quest_count; ++i) {
    const QuestGiverQuest& q = offer.quests[static_cast<std::size_t>(i)];
    if (q.name.size() > 48 || q.description.size() > 384 || q.target_map.size() > 24) __builtin_trap();
    if (has_zero(q.name) || has_zero(q.description) || has_zero(q.target_map)) __builtin_trap();
    if (q.objectives.size() > static_cast<std::size_t>(kQuestMaxObjectives)) __builtin_trap();
    std::size_t words = 0;
    for (const JustifiedLine& line : q.description_lines) {
      if (line.empty()) __builtin_trap();
      words += line.size();
    }
    if (words > q.description.size()) __builtin_trap();
    for (const QuestReward& r : q.rewards) {
      if (r.sent_name.size() > 42 || has_zero(r.sent_name)) __builtin_trap();
      if (r.detail.size() > r.sent_name.size()) __builtin_trap();
      (void)compose_reward_label(r.display_text, r.detail);
    }
  }
  // Any quest beyond the count stays as it was made: empty.
  for (int i = offer.quest_count; i < kQuestGiverMaxQuests; ++i) {
    if (!offer.quests[static_cast<std::size_t>(i)].name.empty()) __builtin_trap();
  }
  return 0;
}
