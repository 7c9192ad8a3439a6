// Stand-in until the window's own file lands.
#include "client/gm/admin/dialog_box_admin_drop_editor.h"

// Gives the drop editor window a body that does nothing: it draws nothing, reports clicks as not
// handled, agrees to open and close, and discards the pages and edits passed to it, so callers can
// use the class as it is.
DialogBox_AdminDropEditor::DialogBox_AdminDropEditor(CGame* game) : IDialogBox(kId, game) {}
DialogBox_AdminDropEditor::~DialogBox_AdminDropEditor() = default;
void DialogBox_AdminDropEditor::on_draw() {}
bool DialogBox_AdminDropEditor::on_click() { return false; }
bool DialogBox_AdminDropEditor::on_enable(int, std::int64_t, int, const char*) { return true; }
bool DialogBox_AdminDropEditor::on_disable() { return true; }
void DialogBox_AdminDropEditor::on_drop_page(const std::uint8_t*, std::size_t) {}
void DialogBox_AdminDropEditor::commit_drop_edit(bool) {}
void DialogBox_AdminDropEditor::request_drop_page(std::int32_t) {}
void DialogBox_AdminDropEditor::begin_drop_cell_edit(std::int32_t, std::uint8_t, std::int32_t) {}
