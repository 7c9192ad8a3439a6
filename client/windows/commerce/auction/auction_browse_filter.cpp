// The Browse tab's filter and sorts: which of the page's listings the grid
// shows, and in what order.
#include <algorithm>
#include <string>
#include <string_view>

#include "client/core/game.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/item.h"

namespace auction {
namespace {

// These values are the row numbers of the category list and the values of the window's category
// field, so reordering them would make rows select the wrong items.
enum Category : int {
  kAll = 0,
  kWeapons = 1,
  kArmor = 2,
  kAccessories = 3,
  kConsumables = 4,
  kMaterials = 5,
  kOther = 6,
};

// No effect appears in both this list and the next, so an item is a consumable or a material but
// not both. It can still count as a weapon, armour or accessory as well, because those go by equip
// position alone.
constexpr std::int16_t kConsumableEffects[] = {4,  5,  6,  7,  11, 12, 17, 22, 23, 28,
                                               32, 33, 34, 36, 37, 41, 42, 43, 44};
constexpr std::int16_t kMaterialEffects[] = {21, 31, 38, 39, 40};

template <std::size_t N>
bool listed(const std::int16_t (&values)[N], std::int16_t value) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// Positions 1 to 13 are exactly those that weapons, armour and accessories share out between them
// below. A position added to one of those cases must be added here too, or its items would also
// show under the last category.
bool worn(int position) { return position >= 1 && position <= 13; }

// What the sorts and the text search read of a record, worked out once per
// rebuild.
struct Entry {
  std::int32_t index = 0;
  AuctionListing listing;
  std::string name;
  int rank = 0;
  std::int32_t received_seconds = 0;
  float score = 0.0f;
};

// Tries each word of a list split by bars. For "bow|staff" and "oak staff", "bow" fails, the text
// up to the bar is cut off, and "staff" matches. The words must already be in lower case, since
// only the name is lowered.
bool keyword_in(std::string_view keywords, std::string_view lowered_name) {
  while (!keywords.empty()) {
    const std::size_t bar = keywords.find('|');
    const std::string_view word = keywords.substr(0, bar);
    // An empty word, as between two bars, is skipped because find would report it in every name.
    if (!word.empty() && lowered_name.find(word) != std::string_view::npos) return true;
    if (bar == std::string_view::npos) break;
    keywords.remove_prefix(bar + 1);
  }
  return false;
}

}  // namespace

bool definition_in_category(const CItem* definition, int category) {
  // A category the tables do not know reads as "All", like its name does.
  if (category <= kAll || category >= kCategoryCount) return true;
  // An item with no definition still appears under "All" and the last category, so its listing
  // does not vanish from the tab.
  if (definition == nullptr) return category == kOther;
  const int p = definition->equip_position;
  const std::int16_t t = definition->effect_type;
  switch (category) {
    case kWeapons: return p >= 7 && p <= 9;
    case kArmor: return (p >= 1 && p <= 5) || p == 12 || p == 13;
    case kAccessories: return p == 6 || p == 10 || p == 11;
    case kConsumables: return listed(kConsumableEffects, t);
    case kMaterials: return listed(kMaterialEffects, t);
    default: return !worn(p) && !listed(kConsumableEffects, t) && !listed(kMaterialEffects, t);
  }
}

// Returns a pointer into the caller's vector, valid only until that vector changes. Id 0 counts as
// no listing and matches nothing.
const AuctionListingRecord* find_listing_record(const std::vector<AuctionListingRecord>& records,
                                                std::uint32_t listing_id) {
  if (listing_id == 0) return nullptr;
  for (const AuctionListingRecord& record : records) {
    if (auction_listing_from_record(record).listing_id == listing_id) return &record;
  }
  return nullptr;
}

}  // namespace auction

bool DialogBox_AuctionHouse::matches_category(const auction::AuctionListingRecord& record,
                                              int chosen) const {
  if (chosen <= 0 || chosen >= auction::kCategoryCount) return true;
  const auction::AuctionListing listing = auction::auction_listing_from_record(record);
  return auction::definition_in_category(game->get_item_config(listing.item_id), chosen);
}

bool DialogBox_AuctionHouse::matches_subtype(const auction::AuctionListingRecord& record) const {
  const char* keywords = auction::subtype_keywords(category, subtype);
  if (*keywords == '\0') return true;
  const auction::AuctionListing listing = auction::auction_listing_from_record(record);
  const std::string name = auction::to_lower_ascii(auction::listing_display_name(listing).text);
  return auction::keyword_in(keywords, name);
}

// Filters the records now in the model, sorts what is left and returns positions in model.records,
// not listing ids. The result is out of date as soon as the records change. The cheap tests run
// first, so names are built only for listings that passed them.
std::vector<std::int32_t> DialogBox_AuctionHouse::rebuild_filtered() const {
  using auction::Entry;
  const std::string needle = auction::to_lower_ascii(search_text);
  const auction::AttributeAsk ask = auction::attribute_ask(attribute_filter);
  const char* keywords = auction::subtype_keywords(category, subtype);
  // Building a display name is the dearest step; only a name test or the
  // name sort needs it.
  const bool wants_name = !needle.empty() || *keywords != '\0' || sort == auction::kSortNameAz;
  std::vector<Entry> kept;
  kept.reserve(model.records.size());
  for (std::size_t i = 0; i < model.records.size(); ++i) {
    const auction::AuctionListingRecord& record = model.records[i];
    if (model.seconds_left(record) <= 0) continue;
    Entry e;
    e.listing = auction::auction_listing_from_record(record);
    if (category > 0 && category < auction::kCategoryCount &&
        !auction::definition_in_category(game->get_item_config(e.listing.item_id), category)) {
      continue;
    }
    // When an attribute is asked for, a match in either enchant slot is enough. The tests against
    // 0 matter: without them a filter that asks only for a first kind would also accept each
    // listing whose second kind is 0.
    if ((ask.first_kind != 0 || ask.second_kind != 0) &&
        !(ask.first_kind != 0 && e.listing.enchant1_kind == ask.first_kind) &&
        !(ask.second_kind != 0 && e.listing.enchant2_kind == ask.second_kind)) {
      continue;
    }
    if (wants_name) {
      e.name = auction::listing_display_name(e.listing).text;
      const std::string lowered = auction::to_lower_ascii(e.name);
      if (*keywords != '\0' && !auction::keyword_in(keywords, lowered)) continue;
      // The search text may match the item or the seller, while the subtype keywords above look at
      // the item name alone.
      if (!needle.empty() && lowered.find(needle) == std::string::npos &&
          auction::to_lower_ascii(e.listing.seller).find(needle) == std::string::npos) {
        continue;
      }
    }
    e.index = static_cast<std::int32_t>(i);
    e.rank = auction::currency_info(e.listing.currency).rank;
    // The ending-soon sort uses the time read from the record itself; the expiry test above asks
    // the model instead.
    e.received_seconds = auction::record_seconds_left(record);
    kept.push_back(std::move(e));
  }

  // The sorts move small pointers, not the entries with their strings.
  std::vector<const Entry*> order;
  // The pointers lead into kept, so nothing may be added to or removed from kept after this point.
  order.reserve(kept.size());
  for (const Entry& e : kept) order.push_back(&e);
  const auto by = [&order](auto less) {
    // A stable sort leaves ties in page order, so equal prices do not swap places between
    // rebuilds.
    std::stable_sort(order.begin(), order.end(),
                     [&less](const Entry* a, const Entry* b) { return less(*a, *b); });
  };
  switch (sort) {
    case auction::kSortLowestPrice:
      by([](const Entry& a, const Entry& b) {
        // Amounts in different currencies cannot be compared, so listings are grouped by currency
        // rank and sorted by price within each group.
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.listing.price < b.listing.price;
      });
      break;
    case auction::kSortHighestPrice:
      by([](const Entry& a, const Entry& b) {
        // The rank still rises here; only the prices turn round. A listing of 500 at rank 0 stays
        // ahead of one of 900 at rank 1.
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.listing.price > b.listing.price;
      });
      break;
    case auction::kSortEndingSoon:
      by([](const Entry& a, const Entry& b) { return a.received_seconds < b.received_seconds; });
      break;
    case auction::kSortNameAz:
      // std::string compares as unsigned bytes: upper case before lower,
      // a prefix before the longer name.
      by([](const Entry& a, const Entry& b) { return a.name < b.name; });
      break;
    case auction::kSortBestSellers:
      // Scores are worked out once per entry rather than at each comparison. Writing them through
      // kept is enough, as the pointers in order refer to the same entries.
      for (Entry& e : kept) e.score = model.seller_score(e.listing.seller);
      by([](const Entry& a, const Entry& b) { return a.score > b.score; });
      break;
    // Any other sort value leaves the listings in page order.
    default:
      break;
  }

  std::vector<std::int32_t> out;
  out.reserve(order.size());
  for (const Entry* e : order) out.push_back(e->index);
  return out;
}
