#include "client/windows/quests/talent_record.h"

#include <bit>
#include <cstddef>

#include "client/core/game.h"
#include "client/net/messages.h"

namespace {

constexpr std::uint32_t kLearnableBits = 0x7FFFEu;  // bits 1..18
constexpr std::size_t kCommonCommandSize = 27;

}  // namespace

int TalentRecord::learned_count() const { return std::popcount(learned_mask & kLearnableBits); }

TalentRecord& talent_record() {
  static TalentRecord record;
  return record;
}

void CGame::request_talent_tree() {
  std::uint8_t message[kCommonCommandSize] = {};
  make_common_command(message, kCommandTalentTree, 1, 0, 0);
  send_message(message, sizeof message);
}
