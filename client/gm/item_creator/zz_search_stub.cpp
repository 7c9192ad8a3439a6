// Stand-in until the search page's file lands.
#include "client/gm/item_creator/dialog_box_item_creator.h"

// Gives these members bodies without effects of their own: the constructor just passes kId and the
// game on to IDialogBox, enabling and disabling answer true without any check, clicks answer
// false, and a search answer is dropped unread.
DialogBox_ItemCreator::DialogBox_ItemCreator(CGame* game) : IDialogBox(kId, game) {}
DialogBox_ItemCreator::~DialogBox_ItemCreator() = default;
void DialogBox_ItemCreator::on_draw() {}
bool DialogBox_ItemCreator::on_click() { return false; }
bool DialogBox_ItemCreator::on_enable(int, std::int64_t, int, const char*) { return true; }
bool DialogBox_ItemCreator::on_disable() { return true; }
void DialogBox_ItemCreator::set_search_results(const std::uint8_t*, std::size_t) {}
void DialogBox_ItemCreator::draw_search_page(int, int, int) {}
bool DialogBox_ItemCreator::click_search_page(int, int) { return false; }
void DialogBox_ItemCreator::start_search_input() {}
void DialogBox_ItemCreator::play_click_sound() {}
