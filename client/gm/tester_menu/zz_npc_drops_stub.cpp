// Placeholder bodies for the drop table and spell list until they land.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

// Accepts the drop and spell calls without any effect: nothing is sent, stored or drawn, and the
// view state stays as it was.
void DialogBox_TesterMenu::reset_drop_view() {}
void DialogBox_TesterMenu::send_drop_op(int, const tester_menu::DropEntry&) {}
void DialogBox_TesterMenu::fetch_drop_table(std::int32_t) {}
void DialogBox_TesterMenu::commit_drop_cell() {}
void DialogBox_TesterMenu::start_drop_cell(int, int) {}
void DialogBox_TesterMenu::remove_drop_clicked(int, const std::string&) {}
// The bytes are never read, so this body behaves the same for a null pointer or a zero size.
void DialogBox_TesterMenu::apply_drop_table(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::draw_drops(const rect&) {}
void DialogBox_TesterMenu::reset_spell_view() {}
void DialogBox_TesterMenu::send_npc_spell_op(int, int) {}
void DialogBox_TesterMenu::add_npc_spell(int) {}
void DialogBox_TesterMenu::remove_spell_clicked(int, const std::string&) {}
void DialogBox_TesterMenu::apply_npc_spells(const std::uint8_t*, std::size_t) {}
void DialogBox_TesterMenu::draw_npc_magic(const rect&) {}
