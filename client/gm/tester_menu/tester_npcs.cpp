// The NPCs tab's shell: the reply entry that hands each NPC reply to its
// panel, and the selection of a type, which asks for its detail, drop table
// and spell list in that order.
#include <cstdint>
#include <string>

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/windows/options/format_thousands.h"

using namespace tester_menu;

std::string tester_menu::format_signed_thousands(std::int64_t n) {
  // The magnitude as unsigned, so the lowest number keeps its digits.
  const std::uint64_t magnitude =
      n < 0 ? static_cast<std::uint64_t>(-(n + 1)) + 1 : static_cast<std::uint64_t>(n);
  return (n < 0 ? "-" : "") + format_thousands(magnitude);
}

NpcTypeEntry* DialogBox_TesterMenu::find_npc_type(std::int32_t type_id) {
  for (NpcTypeEntry& entry : npcs.npc_types) {
    if (entry.type_id == type_id) return &entry;
  }
  return nullptr;
}

void DialogBox_TesterMenu::select_npc_type(std::int32_t type_id) {
  end_edit();
  commit_drop_cell();
  armed_key.clear();
  npcs.selected_npc_type = type_id;
  clear_npc_detail();
  reset_drop_view();
  npcs.drop_list_scroll = 0;
  npcs.npc_fields_scroll = 0;
  request_npc_detail(type_id);
  const NpcTypeEntry* entry = find_npc_type(type_id);
  const std::int32_t table = entry != nullptr ? entry->drop_table : 0;
  npcs.npc_drop_view.npc_type = type_id;
  npcs.npc_drop_view.table_id = table;
  if (table >= 1) {
    fetch_drop_table(table);
  } else {
    npcs.npc_drop_view.loaded = true;
  }
  reset_spell_view();
  npcs.npc_spells_scroll = 0;
  send_npc_spell_op(0, 0);
}

void DialogBox_TesterMenu::handle_npc_reply(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr || length < 6) return;
  const auto sub = static_cast<std::uint16_t>(message[4] | (message[5] << 8));
  switch (sub) {
    case 30: apply_npc_types(message, length); break;
    case 32: apply_npc_detail(message, length); break;
    case 34: apply_npc_field_answer(message, length); break;
    case 36: apply_drop_table(message, length); break;
    case 43: apply_npc_spells(message, length); break;
    default: break;
  }
}
