// The coin store overlay: the server's catalogue, offers, balance and
// purchase history, the purchase and extraction requests, and the input that
// drives them. The drawing pieces are declared here and defined with the
// store's drawing kit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/game_screen.h"
#include "client/windows/options/tr.h"

namespace qm::client::frontend {

// One catalogue entry as the server sends it (216 bytes, little-endian).
struct StoreItem {
  static constexpr std::size_t kWireSize = 216;
  std::int32_t id = 0;
  std::int16_t icon = 0;
  std::string name;         // at most 39 bytes used of its 40
  std::int32_t price = 0;
  std::string tags;         // comma-separated words
  std::int32_t stock = 0;   // negative: unlimited
  std::int16_t days = 0;    // 0 or less: permanent
  std::int8_t category = 0;
  std::uint8_t active = 0;
  std::string description;
};

// One featured offer of the banner (275 bytes).
struct StoreOffer {
  static constexpr std::size_t kWireSize = 275;
  std::int16_t icon = 0;
  std::string tags;
  std::string title;
  std::string description;
  std::int32_t full_price = 0;
  std::int32_t price = 0;   // 0 or less hides the price line
  std::int32_t item_id = 0;
};

// One line of the purchase history (60 bytes).
struct PurchaseRecord {
  static constexpr std::size_t kWireSize = 60;
  std::int64_t time = 0;    // seconds since 1970
  std::int32_t paid = 0;
  std::int16_t icon = 0;
  std::uint16_t quantity = 0;
  std::string name;
};

// Each reader takes exactly kWireSize bytes; text fields stop at their first
// zero byte or at the field's end.
StoreItem read_store_item(const std::uint8_t* bytes);
StoreOffer read_store_offer(const std::uint8_t* bytes);
PurchaseRecord read_purchase_record(const std::uint8_t* bytes);

// The catalogue notification: its header and the records it carries that lie
// wholly inside the message (offers cut to 10, item slots to 60, inactive
// items left out).
struct CatalogMessage {
  std::int32_t balance = 0;
  std::int16_t item_count = 0;
  std::int8_t offer_count = 0;
  std::uint8_t transition = 0;
  std::int16_t interval_ms = 0;
  std::vector<StoreOffer> offers;
  std::vector<StoreItem> items;
};
inline constexpr std::size_t kCatalogHeaderSize = 16;
inline constexpr std::size_t kCatalogOffersAt = 16;
inline constexpr std::size_t kCatalogItemsAt = 2766;
// False (and `out` untouched) when the message ends inside its header.
bool read_catalog_message(const std::uint8_t* message, std::size_t length, CatalogMessage& out);

struct PurchaseResult {
  std::int32_t item_id = 0;
  std::uint8_t result = 0;  // 0 success
  std::int32_t balance = 0;
  std::string reason;       // read no further than the message end
};
inline constexpr std::size_t kPurchaseResultHeaderSize = 15;
bool read_purchase_result(const std::uint8_t* message, std::size_t length, PurchaseResult& out);

inline constexpr std::size_t kHistoryHeaderSize = 8;
// The records wholly inside the message, at most 30.
bool read_history_message(const std::uint8_t* message, std::size_t length,
                          std::vector<PurchaseRecord>& out);

// The coin balance a store notification carries (at 6 for the catalogue and
// balance, at 11 for a purchase result); false for other codes or when the
// message is too short.
bool read_store_balance(const std::uint8_t* message, std::size_t length, std::int32_t& balance);

// A clickable area registered while drawing.
struct HitArea {
  std::uint8_t kind = 0;
  std::int32_t value = -1;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};

// A rectangle areas and drawing are cut to.
struct StoreClip {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
};

// One coin effect: a flying coin (kind 0) or a burst (kind 1).
struct CoinParticle {
  float from_x = 0.0f;
  float from_y = 0.0f;
  float to_x = 0.0f;
  float to_y = 0.0f;
  float spread = 0.0f;
  std::int32_t start = 0;
  std::int32_t duration = 0;
  std::uint8_t kind = 0;
};

// Kinds of the clickable areas.
enum StoreHit : std::uint8_t {
  kHitNone = 0,
  kHitClose = 1,
  kHitHistory = 2,
  kHitBuyCoins = 3,
  kHitExtract = 4,
  kHitCategoryTab = 5,
  kHitItemCard = 6,
  kHitSeeAll = 7,
  kHitRowLeft = 8,
  kHitRowRight = 9,
  kHitItemArea = 10,
  kHitBanner = 11,
  kHitClaim = 12,
  kHitBannerDot = 13,
  kHitBannerLeft = 14,
  kHitBannerRight = 15,
  kHitDetailBackdrop = 16,
  kHitDetailPanel = 17,
  kHitDetailCancel = 18,
  kHitQuantityMinus = 19,
  kHitQuantityPlus = 20,
  kHitBuyNow = 21,
  kHitHistoryBackdrop = 22,
  kHitHistoryPanel = 23,
  kHitHistoryClose = 24,
  kHitHistoryList = 25,
  kHitExtractBackdrop = 26,
  kHitAmountField = 27,
  kHitExtractConfirm = 28,
  kHitExtractCancel = 29,
};

inline constexpr int kStoreWindowWidth = 510;
inline constexpr int kStoreWindowHeight = 470;
inline constexpr int kStoreCategoryCount = 7;
inline constexpr std::size_t kMaxStoreOffers = 10;
inline constexpr std::size_t kMaxStoreItems = 60;
inline constexpr std::size_t kMaxPurchaseRecords = 30;
inline constexpr int kMaxQuantity = 99;
inline constexpr std::uint32_t kToastMs = 2600;

// Notification sub-codes and request commands.
inline constexpr std::uint16_t kStoreCatalog = 2934;
inline constexpr std::uint16_t kStorePurchaseResult = 2935;
inline constexpr std::uint16_t kStoreBalance = 2936;
inline constexpr std::uint16_t kStoreHistory = 3226;
inline constexpr std::uint16_t kStoreRequestCatalog = 2936;
inline constexpr std::uint16_t kStoreRequestPurchase = 2937;
inline constexpr std::uint16_t kStoreRequestExtract = 2938;
inline constexpr std::uint16_t kStoreRequestHistory = 3226;
inline constexpr std::size_t kStoreRequestSize = 27;

// Per tab: item display id of its icon, tab label, row title.
struct StoreCategory {
  int icon;
  const char* label;
  const char* row_title;
};
extern const StoreCategory kStoreCategories[kStoreCategoryCount];

// The interface text in the selected language, or the English text.
const char* store_tr(const char* english);
// As store_tr for a text used as a printf format: a translation whose
// conversions differ from the English text's is not used.
const char* store_tr_format(const char* english);
// The format check every window shares.
using ::same_format_conversions;
// The store's sound effects (category effect, distance 5, centred).
void store_play_sound(int sound_id);
inline constexpr int kSoundClick = 14;
inline constexpr int kSoundPurchased = 23;
inline constexpr int kSoundRefused = 24;

// The 27-byte request; value 1 and 2 at 11 and 15.
std::array<std::uint8_t, kStoreRequestSize> build_store_request(std::uint16_t command,
                                                                std::int16_t tile_x,
                                                                std::int16_t tile_y,
                                                                std::int32_t value1,
                                                                std::int32_t value2,
                                                                std::uint32_t client_time);

// Test seams: where requests go instead of the game socket, and what opens
// the store page instead of the desktop's browser.
using StoreRequestSink = std::function<void(const std::uint8_t* bytes, std::size_t length)>;
void set_store_request_sink(StoreRequestSink sink);
using StorePageOpener = std::function<bool(const std::string& url)>;
void set_store_page_opener(StorePageOpener opener);

// Ends any overlay and opens a fresh store over the game screen.
void open_cash_shop(CGame* game);

// The store's drawing alpha (defined with the drawing kit).
void store_set_draw_alpha(float alpha);

}  // namespace qm::client::frontend

class Overlay_CashShop : public IGameScreen {
 public:
  using StoreItem = qm::client::frontend::StoreItem;
  using StoreOffer = qm::client::frontend::StoreOffer;
  using PurchaseRecord = qm::client::frontend::PurchaseRecord;
  using HitArea = qm::client::frontend::HitArea;
  using StoreClip = qm::client::frontend::StoreClip;
  using CoinParticle = qm::client::frontend::CoinParticle;

  explicit Overlay_CashShop(CGame* owner) : IGameScreen(owner) {}
  ~Overlay_CashShop() override;

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Overlay_CashShop"; }
  bool wants_dim_layer() const override { return false; }
  bool blocks_input() const override { return true; }
  bool on_char(std::uint32_t code) override;
  bool on_key_down(int key) override;

  // Server notifications: the whole message and its length.
  void on_catalog(const std::uint8_t* message, std::size_t length);
  void on_purchase_result(const std::uint8_t* message, std::size_t length);
  void on_balance(const std::uint8_t* message, std::size_t length);
  void on_history(const std::uint8_t* message, std::size_t length);

  void handle_action(std::uint8_t kind, std::int32_t value);
  void buy_selected();
  void open_item(std::int32_t id);
  void go_to_offer(std::int32_t index, std::int32_t direction, std::uint32_t now);
  std::vector<std::int32_t> items_in_category(int tab) const;
  void show_toast(const std::string& text, bool is_error, std::int32_t coins);
  std::int32_t parse_amount() const;
  void add_hit(std::uint8_t kind, std::int32_t value, std::int32_t x, std::int32_t y,
               std::int32_t w, std::int32_t h, const StoreClip* clip = nullptr);
  void update_animations(std::uint32_t now);
  void open_history();
  void open_extract();
  void confirm_extract();
  void open_store_page();

  // The catalogue entry with this id, or null.
  const StoreItem* find_item(std::int32_t id) const;
  // quantity x price of the open item in 64 bits (0 when none is open).
  std::int64_t selected_total() const;
  // The toast's opacity at `now` (fade in 160 ms, out over the last 350 ms);
  // 0 once it has ended or when none is raised.
  float toast_alpha(std::uint32_t now) const;

  // Drawing pieces, in the order on_render calls them; each registers its
  // areas with add_hit.
  void draw_frame_and_header(int X, int Y);
  void draw_balance_pill(int X, int Y, std::uint32_t now);
  void draw_header_buttons(int X, int Y);
  void draw_offers_banner(int X, int Y, std::uint32_t now);
  void draw_offer_slide(const StoreOffer& offer, const StoreClip& R, float dx, float dy,
                        float alpha, bool rays, std::uint32_t now);
  void draw_category_tabs(int X, int Y);
  void draw_item_area(int X, int Y, std::uint32_t now);
  void draw_item_card(const StoreItem& item, float x, float y, float w, float h,
                      const StoreClip& clip, std::uint32_t now);
  void draw_detail_view(int X, int Y, std::uint32_t now);
  void draw_quantity_stepper(int x, int y, int size);
  void draw_history_dialog(int X, int Y);
  void draw_extract_dialog(int X, int Y, std::uint32_t now);
  void draw_coin_particles(std::uint32_t now);
  void draw_toast(int X, int Y, std::uint32_t now);
  // Kit members that read the overlay's state.
  void draw_store_button(std::uint8_t kind, int x, int y, int w, int h, const char* label,
                         bool primary, bool enabled, bool coin);
  void draw_item_icon(int display_id, float x, float y, float size, float alpha);

  std::int32_t balance = 0;
  float shown_balance = 0.0f;
  std::vector<StoreOffer> offers;
  std::int32_t offer_interval_ms = 5000;
  std::uint8_t offer_transition = 2;
  std::vector<StoreItem> items;
  bool catalog_loaded = false;
  std::int32_t offer_index = 0;
  std::int32_t previous_offer = 0;
  std::int32_t slide_direction = 1;
  std::uint32_t last_advance_ms = 0;
  std::uint32_t transition_start_ms = 0;
  std::int32_t category_tab = 0;
  std::int32_t scroll = 0;
  float scroll_shown = 0.0f;
  std::int32_t scroll_max = 0;
  std::array<std::int32_t, 7> row_offset{};
  std::array<float, 7> row_offset_shown{};
  std::int32_t row_visible = 5;
  std::int32_t selected_item = -1;
  std::int32_t quantity = 1;
  bool purchase_pending = false;
  std::int32_t pending_item = -1;
  std::int32_t pending_quantity = 0;
  std::int32_t pending_total = 0;
  std::string pending_name;
  float buy_button_x = 0.0f;
  float buy_button_y = 0.0f;
  bool history_open = false;
  bool history_loaded = false;
  std::vector<PurchaseRecord> history;
  std::int32_t history_scroll = 0;
  std::int32_t history_rows = 1;
  std::string toast_text;
  bool toast_is_error = false;
  std::int32_t toast_coins = 0;
  std::uint32_t toast_time = 0;
  std::uint32_t shake_time = 0;
  std::vector<CoinParticle> particles;
  float coin_x = 0.0f;
  float coin_y = 0.0f;
  std::vector<std::uint8_t> banner_rays;
  std::int32_t banner_rays_w = 0;
  std::int32_t banner_rays_h = 0;
  std::uint32_t banner_rays_time = 0;
  std::vector<std::uint8_t> detail_rays;
  std::int32_t detail_rays_w = 0;
  std::int32_t detail_rays_h = 0;
  std::uint32_t detail_rays_time = 0;
  std::uint32_t last_frame_ms = 0;
  bool hits_suppressed = false;
  std::vector<HitArea> hits_shown;
  std::vector<HitArea> hits;
  std::uint8_t hover_kind = 0;
  std::int32_t hover_value = -1;
  std::int32_t window_x = -1;
  std::int32_t window_y = -1;
  bool dragging = false;
  std::int32_t grab_dx = 0;
  std::int32_t grab_dy = 0;
  bool extract_open = false;
  bool amount_focused = false;
  std::array<char, 14> amount_digits{};
  std::int32_t amount_length = 0;

  // drawing state
  // (end of drawing state)

 private:
  void send_request(std::uint16_t command, std::int32_t value1, std::int32_t value2);
  void close_store();
  std::uint32_t now_ms() const;
};
