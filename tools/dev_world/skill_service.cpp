/*
 * Builds the skill table records and fills in the masteries, both from kDemoSkills, so a skill
 * added there reaches both. It also recognises the command that starts a skill and words it for
 * the record; skill_text checks only the length, so is_skill_message has to come first.
 */
#include "tools/dev_world/skill_service.h"

#include <string>

#include "client/net/messages.h"
#include "tests/support/net_static_data.h"

namespace qm::dev_world {

namespace {
namespace net = qm::shared::net;
constexpr std::uint16_t kSkillCommand = 2578;
// The item list ends with the 60 skill masteries.
constexpr std::size_t kMasteryBlock = 60;
constexpr std::size_t kUseModeByte = 45;
}  // namespace

std::vector<Bytes> demo_skill_records() {
  std::vector<Bytes> out;
  for (const DemoSkill& skill : kDemoSkills) {
    Bytes record = qm::test::skill_record(skill.id, skill.name);
    record[kUseModeByte] = skill.use_mode;
    out.push_back(std::move(record));
  }
  return out;
}

void mark_skill_mastery(Bytes& item_list) {
  if (item_list.size() < kMasteryBlock) return;
  // Skill ids index the block at the list's end. In a 200-byte list it starts at 140, so Fishing,
  // id 1, puts 60 at 141.
  const std::size_t at = item_list.size() - kMasteryBlock;
  for (const DemoSkill& skill : kDemoSkills) item_list[at + static_cast<std::size_t>(skill.id)] = skill.mastery;
  item_list[at + kMagicSkill] = kDemoMagicMastery;
}

bool is_skill_message(const Bytes& message) {
  return message.size() >= 6 && net::get_u32(message.data()) == net::kMsgCommonCommand &&
         net::get_u16(message.data() + 4) == kSkillCommand;
}

std::string skill_text(const Bytes& message) {
  if (message.size() < net::kCommonCommandSize) return "of " + std::to_string(message.size()) + " bytes";
  return std::to_string(static_cast<std::int32_t>(net::get_u32(message.data() + 11)));
}

}  // namespace qm::dev_world
