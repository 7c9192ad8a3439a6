// The tester menu open on its NPCs tab, with a way to stand a type in the
// list as selected and shown, and the game-master requests among the sends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/tester_menu/npcs_state.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {

class NpcTabFixture : public TesterMenuFixture {
 protected:
  static constexpr std::uint32_t kGmRequestId = 0x1E000001;
  static constexpr std::uint32_t kGmReplyId = 0x1E000002;
  // The right panel and its sub-tab content, as the tab lays them out.
  static constexpr int kPanelX = kContentX + 208;
  static constexpr int kPanelW = kContentW - 208;
  static constexpr int kSubtabContentY = kContentY + 84;
  // The tab's content height: the window's 446 less 74.
  static constexpr int kContentH = 372;

  NpcTabFixture() { tester().select_tab(tester_menu::kNpcsTab); }

  tester_menu::npcs_tab_state& npcs() { return tester().npcs; }

  // `entry` in the catalogue, selected, with a loaded detail, on `subtab`;
  // nothing is sent.
  void show_type(const tester_menu::NpcTypeEntry& entry, int subtab) {
    auto& n = npcs();
    n.npc_types.push_back(entry);
    n.selected_npc_type = entry.type_id;
    n.npc_detail.loaded = true;
    n.npc_detail.type_id = entry.type_id;
    n.npc_detail.name = entry.name;
    n.npc_detail.sprite = entry.sprite;
    n.npc_subtab = subtab;
  }

  // The game-master requests with sub-command `sub` among `sent`.
  static std::vector<Bytes> gm_requests(const std::vector<Bytes>& sent, std::uint16_t sub) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kGmRequestId && u16_at(m, 4) == sub) out.push_back(m);
    }
    return out;
  }
  // The sub-commands of every game-master request among `sent`, in order.
  static std::vector<std::uint16_t> gm_order(const std::vector<Bytes>& sent) {
    std::vector<std::uint16_t> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kGmRequestId) out.push_back(u16_at(m, 4));
    }
    return out;
  }

  // A reply through the tester menu's own entry.
  void reply(const MessageBuilder& m) { tester().handle_gm_reply(m.data(), m.size()); }
};

}  // namespace qm::test
