// Window 60: the auction house. It draws in immediate mode: every control
// registers its rectangle with an action while drawing, and the next click or
// wheel step is resolved against that list, the last registered first, so
// whatever is drawn on top shields what lies under it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/commerce/auction/auction_model.h"

namespace auction {

enum AuctionAction : std::uint8_t {
  kActNone = 0,
  kActClose = 1,
  kActTab = 2,
  kActCategory = 3,
  kActDropdownButton = 5,
  kActDropdownRow = 6,
  kActDropdownList = 7,
  kActSearchClear = 8,
  kActTile = 9,
  kActBuy = 10,
  kActOffer = 11,
  kActModify = 12,
  kActCancel = 13,
  kActRefresh = 14,
  kActPage = 15,
  kActBagTile = 16,
  kActSellCurrency = 17,
  kActQuickAmount = 18,
  kActListItem = 19,
  kActAcceptOffer = 20,
  kActCounterOffer = 21,
  kActDeclineOffer = 22,
  kActRateSeller = 23,
  kActRatingStars = 24,
  kActModalConfirm = 25,
  kActModalCancel = 26,
  kActModalCurrency = 27,
  kActModalDiscount = 28,
  kActModalStar = 29,
  kActModalBox = 30,
  kActModalBackdrop = 31,
  // Wheel areas: never clicked.
  kWheelGrid = 32,
  kWheelBag = 33,
  kWheelDropdown = 34,
};

enum AuctionTab : std::uint8_t { kTabBrowse = 0, kTabSell = 1, kTabMine = 2 };
enum AuctionDropdown : std::uint8_t {
  kNoDropdown = 0,
  kSortDropdown = 1,
  kSubtypeDropdown = 2,
  kAttributeDropdown = 3,
};
enum AuctionField : std::uint8_t {
  kNoField = 0,
  kSearchField = 1,
  kSellPriceField = 2,
  kModalPriceField = 3,
};
enum AuctionModalKind : std::uint8_t {
  kNoModal = 0,
  kConfirmPurchase = 1,
  kMakeOffer = 2,
  kChangePrice = 3,
  kCancelAuction = 4,
  kRateSeller = 5,
  kCounterOffer = 6,
};

struct AuctionHitArea {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::uint8_t code = 0;
  std::int32_t argument = 0;

  bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// A modal form over the window: the listing it is about (its rating field
// holds the chosen stars, its last field the change-price currency), the
// offer it answers and when it opened.
struct AuctionModal {
  AuctionModalKind kind = kNoModal;
  AuctionListing listing;
  std::int32_t offer_id = 0;
  std::int32_t offered_price = 0;
  std::string name;
  std::int64_t opened_ms = 0;
  std::string price_text;
};

}  // namespace auction

class DialogBox_AuctionHouse : public IDialogBox {
 public:
  static constexpr int kId = 60;
  static constexpr int kOfferWindowId = 61;
  static constexpr int kLeft = 120;
  static constexpr int kTop = 41;
  static constexpr int kWidth = 560;
  static constexpr int kHeight = 460;
  static constexpr int kHeaderHeight = 30;
  // The tab's view, from the window's corner.
  static constexpr int kViewX = 12;
  static constexpr int kViewY = 65;
  static constexpr int kViewW = 536;
  static constexpr int kViewH = 383;
  static constexpr std::int64_t kToastMs = 4000;
  static constexpr int kDropdownRowHeight = 17;
  static constexpr int kDropdownRowsShown = 10;

  explicit DialogBox_AuctionHouse(CGame* owner);
  // The text box lets go of the fields it is typing into.
  ~DialogBox_AuctionHouse() override;

  void on_draw() override;
  bool on_click() override;
  void on_update() override {}
  bool on_double_click() override { return false; }
  bool on_right_click() override;
  int on_press() override { return 0; }
  bool on_item_drop() override;
  bool on_enable(int type, std::int64_t value1, int value2, const char* text) override;
  bool on_disable() override;
  bool can_drag() const override { return true; }

  // Frame: actions, hit areas and the controls every tab uses.
  void do_action(std::uint8_t code, std::int32_t argument);
  void add_hit_area(int x, int y, int w, int h, std::uint8_t code, std::int32_t argument);
  bool is_hovered(std::uint8_t code, std::int32_t argument) const {
    return hovered_code == code && hovered_argument == argument;
  }
  void draw_action_button(int x, int y, int w, int h, const char* label, std::uint8_t code,
                          std::int32_t argument, bool enabled, bool primary);
  // `currency` < 0: a field without a currency icon.
  void draw_text_field(std::uint8_t id, std::string& text, int x, int y, int w, int h,
                       const char* placeholder, std::int32_t currency);
  void draw_dropdown_button(std::uint8_t id, int x, int y, int w, int h, const std::string& label);
  void draw_dropdown_list();
  std::vector<std::string> dropdown_rows() const;
  // The seller's stars and count; returns the width drawn. `align` 2 ends
  // at x, anything else starts there.
  int draw_rating_summary(const std::string& name, int x, int y, int align, int size);
  void draw_rating_tooltip(const std::string& name, int x, int y);
  void show_toast(std::string text, bool success) { model.show_toast(std::move(text), success); }
  // Called by the notification route after a status notice.
  void on_status_notice();

  // Browse tab.
  void draw_browse_tab(int x, int y, int w, int h);
  std::vector<std::int32_t> rebuild_filtered() const;
  bool matches_category(const auction::AuctionListingRecord& record, int category) const;
  bool matches_subtype(const auction::AuctionListingRecord& record) const;
  // The hover card of a listing at the mouse.
  void draw_listing_card(const auction::AuctionListing& listing, bool with_seller);

  // Sell Item tab: actions 18 and 19.
  void draw_sell_tab(int x, int y, int w, int h);
  void apply_quick_amount(std::int32_t amount);
  void list_chosen_item();
  // My Auctions tab: actions 20 to 22.
  void draw_my_auctions_tab(int x, int y, int w, int h);
  void accept_offer(std::int32_t offer_id);
  void counter_offer(std::int32_t offer_id);
  void decline_offer(std::int32_t offer_id);

  // Modal forms.
  void open_modal(auction::AuctionModalKind kind, const auction::AuctionListing& listing);
  void close_modal();
  void submit_modal();
  // Action 28.
  void apply_discount(std::int32_t percent);
  void draw_modal();

  auction::AuctionHouseModel& model;

  std::uint8_t tab = auction::kTabBrowse;
  // Browse.
  std::int32_t category = 0;
  std::int32_t subtype = 0;
  std::int32_t attribute_filter = 0;
  std::int32_t sort = 0;
  float scroll_target = 0.0f;
  float scroll_smoothed = 0.0f;
  float scroll_largest = 0.0f;
  std::string search_text;
  std::string applied_search_text;
  std::vector<std::int32_t> filtered;
  // Dropdowns.
  std::uint8_t open_dropdown = auction::kNoDropdown;
  int dropdown_x = 0;
  int dropdown_y = 0;
  int dropdown_w = 0;
  std::int32_t dropdown_scroll = 0;
  // Sell Item.
  std::int32_t bag_scroll = 0;
  std::int32_t chosen_slot = -1;
  std::int32_t sell_currency = auction::kGold;
  std::string price_text;
  // Modal form.
  auction::AuctionModal modal;
  std::uint8_t active_field = auction::kNoField;
  // This frame's controls; the last frame's until drawing starts.
  std::vector<auction::AuctionHitArea> hit_areas;
  // Hover results of the last frame.
  std::uint8_t hovered_code = 0;
  std::int32_t hovered_argument = 0;
  std::string hovered_rating_name;
  int hovered_rating_x = 0;
  int hovered_rating_y = 0;
  std::int32_t hovered_listing = -1;
  std::int32_t hovered_slot = -1;

  // Forms and offers.
  // A non-empty name equal to the local player's.
  bool is_player_name(const std::string& name) const;
  // The page's record of that listing, null when it is not on the page.
  const auction::AuctionListingRecord* page_record(std::uint32_t listing_id) const;
  // False only when the known balance of the form's currency is below its price.
  bool purchase_affordable() const;
  // Sends the answer and forgets the offer at once; window 61 closes.
  void answer_offer(std::int32_t offer_id, std::int32_t answer);
  // A currency choice box with its icon and short label, registering `code`
  // with the currency.
  void draw_currency_choice(int x, int y, int w, int h, std::int32_t currency, bool chosen,
                            std::uint8_t code);
  // Sell Item: the slot holds an item that is not gold and not in use.
  bool slot_is_sellable(int slot) const;
  std::vector<int> sellable_slots() const;
  // The cheapest live listing of the item by another seller, by currency
  // rank first; null when there is none.
  const auction::AuctionListingRecord* lowest_current_listing(std::int32_t item_id) const;
  void draw_sell_form(int x, int y, int w, int h);

  // Frame.
  // The text input manager is bound to one of this window's fields; the
  // window never ends or takes over a box another owner is typing into.
  bool owns_text_input() const;
  void end_own_input();
  // The active field of this frame by tab and form.
  std::uint8_t wanted_field() const;
  void draw_auction_tabs(int x, int y, int w);
  void draw_currency_header(int right, int centre_y);
  void draw_toast();
  void draw_hover_tooltip(int mx, int my);
};
