// Placeholder bodies for the NPC list and detail until they land.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

// The sub-tab content where the right panel will put it.
void DialogBox_TesterMenu::draw_npcs(const rect& r) {
  // Reserves 208 pixels on the left and 84 at the top: a 600 by 400 area leaves a content of 392
  // by 316 at (208, 84) inside it.
  const rect content{r.x + 208, r.y + 84, r.w - 208, r.h - 84};
  // A sub-tab other than drops or magic matches neither test and draws nothing.
  if (npcs.npc_subtab == tester_menu::kNpcSubtabDrops) draw_drops(content);
  if (npcs.npc_subtab == tester_menu::kNpcSubtabMagic) draw_npc_magic(content);
}
void DialogBox_TesterMenu::request_npc_types() {}
void DialogBox_TesterMenu::draw_npc_icon(std::int32_t, const rect&) {}
void DialogBox_TesterMenu::apply_npc_types(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::clear_npc_detail() {}
void DialogBox_TesterMenu::request_npc_detail(std::int32_t) {}
void DialogBox_TesterMenu::apply_npc_detail(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::apply_npc_field_answer(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::apply_npc_changes() {}
void DialogBox_TesterMenu::revert_npc_changes() {}
// Agrees with npc_change_count below: no changes here, zero there. The two must keep matching for
// callers that use both.
bool DialogBox_TesterMenu::npc_has_changes() const { return false; }
int DialogBox_TesterMenu::npc_change_count() const { return 0; }
void DialogBox_TesterMenu::draw_npc_detail(const rect&) {}
void DialogBox_TesterMenu::draw_npc_field_group(const rect&, int) {}
