/*
 * Keeps two process-wide talent stores, created on first use, and sends the request for the talent
 * tree.
 */
#include "client/windows/quests/talent_record.h"

#include <cstddef>

#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/net/messages.h"

namespace {

constexpr std::size_t kCommonCommandSize = 27;

}  // namespace

TalentRecord& talent_record() {
  static TalentRecord record;
  return record;
}

TalentNodes& talent_nodes() {
  static TalentNodes nodes;
  return nodes;
}

namespace {
// Back at the defaults tree_known is false, so every node in range counts as learned again.
[[maybe_unused]] const bool kResetNodes = qm::shared::register_static_reset([] { talent_nodes() = TalentNodes{}; });
}

bool TalentNodes::node_learned(int talent, int tier) const {
  if (talent < 1 || talent > kTalents || tier < 1 || tier > kTiers) return false;
  // The range test comes first, so ids outside the tree stay unlearned even now.
  if (!tree_known) return true;
  // Tier 3 of talent 2 is bit 2 of entry 1.
  return (learned_tiers[static_cast<std::size_t>(talent - 1)] >> (tier - 1) & 1U) != 0;
}

// A stored 250 reads as 2.5.
double TalentNodes::node_value(int talent, int tier, int index) const {
  if (talent < 1 || talent > kTalents || tier < 1 || tier > kTiers || index < 0 || index > 2) return 0.0;
  return values[static_cast<std::size_t>(talent - 1)][static_cast<std::size_t>(tier - 1)]
               [static_cast<std::size_t>(index)] /
         100.0;
}

void CGame::request_talent_tree() {
  std::uint8_t message[kCommonCommandSize] = {};
  make_common_command(message, kCommandTalentTree, 1, 0, 0);
  send_message(message, sizeof message);
}
