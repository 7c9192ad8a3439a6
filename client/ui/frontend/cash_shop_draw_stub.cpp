// Empty drawing pieces so the store links before its drawing kit lands.
#include "client/ui/frontend/cash_shop.h"

namespace qm::client::frontend {
// Gives the store's drawing functions empty bodies, so the overlay can be linked and run without
// putting anything on screen. No click areas are registered by these bodies, and state that
// drawing would update, such as scroll_max or history_rows, keeps its value. Several members are
// also defined in the real drawing sources, so a program must link one set or the other; both
// together define the same symbols twice.
void store_set_draw_alpha(float) {}
}  // namespace qm::client::frontend

void Overlay_CashShop::draw_frame_and_header(int, int) {}
void Overlay_CashShop::draw_balance_pill(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_header_buttons(int, int) {}
void Overlay_CashShop::draw_offers_banner(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_offer_slide(const StoreOffer&, const StoreClip&, float, float, float,
                                        bool, std::uint32_t) {}
void Overlay_CashShop::draw_category_tabs(int, int) {}
void Overlay_CashShop::draw_item_area(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_item_card(const StoreItem&, float, float, float, float,
                                      const StoreClip&, std::uint32_t) {}
void Overlay_CashShop::draw_detail_view(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_quantity_stepper(int, int, int) {}
void Overlay_CashShop::draw_history_dialog(int, int) {}
void Overlay_CashShop::draw_extract_dialog(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_coin_particles(std::uint32_t) {}
// With this body an expired toast keeps its text, because the drawing version is what clears it.
void Overlay_CashShop::draw_toast(int, int, std::uint32_t) {}
void Overlay_CashShop::draw_store_button(std::uint8_t, int, int, int, int, const char*, bool, bool,
                                         bool) {}
void Overlay_CashShop::draw_item_icon(int, float, float, float, float) {}
