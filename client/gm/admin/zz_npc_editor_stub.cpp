// Stand-in until the window's own file lands.
#include "client/gm/admin/dialog_box_admin_npc_editor.h"

// An inert body for the NPC editor window. Construction hands kId and the game to IDialogBox;
// after that, opening and closing report success, clicks are reported as not handled, and
// snapshots, steps, edits and requests are dropped with no state kept and no message sent.
DialogBox_AdminNpcEditor::DialogBox_AdminNpcEditor(CGame* game) : IDialogBox(kId, game) {}
DialogBox_AdminNpcEditor::~DialogBox_AdminNpcEditor() = default;
void DialogBox_AdminNpcEditor::on_draw() {}
bool DialogBox_AdminNpcEditor::on_click() { return false; }
bool DialogBox_AdminNpcEditor::on_enable(int, std::int64_t, int, const char*) { return true; }
bool DialogBox_AdminNpcEditor::on_disable() { return true; }
void DialogBox_AdminNpcEditor::on_npc_snapshot(const std::uint8_t*, std::size_t) {}
void DialogBox_AdminNpcEditor::on_npc_step(const std::uint8_t*, std::size_t) {}
void DialogBox_AdminNpcEditor::commit_npc_edit(bool) {}
void DialogBox_AdminNpcEditor::request_npc_snapshot(std::int32_t) {}
void DialogBox_AdminNpcEditor::request_npc_step(int) {}
void DialogBox_AdminNpcEditor::begin_npc_value_edit(std::uint8_t, std::int32_t) {}
void DialogBox_AdminNpcEditor::draw_npc_value(int, int, const char*, std::uint8_t, std::int32_t, bool) {}
