// The auction house's frame: opening, closing, the hit areas and the actions.
#include "client/windows/commerce/auction/dialog_box_auction_house.h"

#include "client/windows/commerce/auction/auction_house.h"

DialogBox_AuctionHouse::DialogBox_AuctionHouse(CGame* owner)
    : IDialogBox(kId, owner), model(auction_house_model(*owner)) {
  set_rect(kLeft, kTop, kWidth, kHeight);
}

void DialogBox_AuctionHouse::on_draw() {}
bool DialogBox_AuctionHouse::on_click() { return false; }
bool DialogBox_AuctionHouse::on_right_click() { return false; }
bool DialogBox_AuctionHouse::on_item_drop() { return false; }
bool DialogBox_AuctionHouse::on_enable(int, std::int64_t, int, const char*) { return true; }
bool DialogBox_AuctionHouse::on_disable() { return true; }
void DialogBox_AuctionHouse::do_action(std::uint8_t, std::int32_t) {}
void DialogBox_AuctionHouse::add_hit_area(int x, int y, int w, int h, std::uint8_t code,
                                          std::int32_t argument) {
  hit_areas.push_back({x, y, w, h, code, argument});
}
void DialogBox_AuctionHouse::draw_action_button(int, int, int, int, const char*, std::uint8_t,
                                                std::int32_t, bool, bool) {}
void DialogBox_AuctionHouse::draw_text_field(std::uint8_t, std::string&, int, int, int, int,
                                             const char*, std::int32_t) {}
void DialogBox_AuctionHouse::draw_dropdown_button(std::uint8_t, int, int, int, int,
                                                  const std::string&) {}
void DialogBox_AuctionHouse::draw_dropdown_list() {}
std::vector<std::string> DialogBox_AuctionHouse::dropdown_rows() const { return {}; }
int DialogBox_AuctionHouse::draw_rating_summary(const std::string&, int, int, int, int) { return 0; }
void DialogBox_AuctionHouse::draw_rating_tooltip(const std::string&, int, int) {}
void DialogBox_AuctionHouse::on_status_notice() {}
