// The editor page of the own card.
#include "client/windows/mounts/profile_card.h"

using namespace profile_card;

void DialogBox_ProfileCard::draw_editor_page(const CardEditorLayout&) {}
bool DialogBox_ProfileCard::on_editor_click(const CardEditorLayout&) { return false; }
