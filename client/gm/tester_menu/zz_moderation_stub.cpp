// Placeholder until the Moderation tab lands.
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {
// Answers sanction calls with neutral values: a default form, zero seconds and an empty reason;
// only select_reason changes a form.
SanctionForm initial_sanction_form(int) { return {}; }
std::int32_t sanction_seconds(const SanctionForm&, int) { return 0; }
std::string reason_text(int, std::string_view) { return {}; }
void select_reason(SanctionForm& form, int, const std::string& label) { form.reason = label; }
}  // namespace tester_menu

DialogBox_TesterMenu::sanction_drawn DialogBox_TesterMenu::draw_sanction_form(int, int, int, int sy) {
  // Hands back the sy it was given, since nothing was drawn below it.
  return {sy, 0};
}
void DialogBox_TesterMenu::draw_moderation(const rect&) {}
