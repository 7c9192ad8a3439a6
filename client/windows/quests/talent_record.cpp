#include "client/windows/quests/talent_record.h"

#include <cstddef>

#include "client/core/game.h"
#include "client/net/messages.h"

namespace {

constexpr std::size_t kCommonCommandSize = 27;

}  // namespace

TalentRecord& talent_record() {
  static TalentRecord record;
  return record;
}

void CGame::request_talent_tree() {
  std::uint8_t message[kCommonCommandSize] = {};
  make_common_command(message, kCommandTalentTree, 1, 0, 0);
  send_message(message, sizeof message);
}
