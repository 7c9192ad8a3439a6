// The view page: another player's card and the own card's preview.
#include "client/windows/mounts/profile_card.h"

using namespace profile_card;

// The drawing calls for sections, slots, items, tooltips and medals have empty bodies and leave
// the render target untouched. The click handler answers false for each layout, so a caller sees
// no click as handled.
void DialogBox_ProfileCard::draw_view_page(const CardViewLayout&, bool) {}
void DialogBox_ProfileCard::draw_view_sections(const CardViewLayout&, bool, RgbaColor) {}
void DialogBox_ProfileCard::draw_equipment_slot(int, int, int) {}
void DialogBox_ProfileCard::draw_equipment_item(const EquipmentSlot&, int, int, int) {}
void DialogBox_ProfileCard::draw_equipment_tooltip(int) {}
void DialogBox_ProfileCard::draw_achievement_tooltip(std::int32_t) {}
bool DialogBox_ProfileCard::on_view_click(const CardViewLayout&, bool) { return false; }
void DialogBox_ProfileCard::draw_achievement_medal(std::int32_t, int, int, RgbaColor, int, bool) {}
