// Stand-in until the configure page's file lands.
#include "client/gm/item_creator/dialog_box_item_creator.h"

// Gives these members bodies that do nothing: no option lists are built, nothing is drawn or
// created, a click answers false and the preview name is an empty string.
void DialogBox_ItemCreator::build_creator_options(int) {}
void DialogBox_ItemCreator::reset_creator_choices() {}
void DialogBox_ItemCreator::draw_configure_page(int, int, int, int, int, int) {}
void DialogBox_ItemCreator::draw_option_box(int, int, int, const std::string&, bool, bool) {}
bool DialogBox_ItemCreator::click_configure_page(int, int) { return false; }
std::string DialogBox_ItemCreator::creator_preview_name() const { return {}; }
void DialogBox_ItemCreator::create_item() {}
