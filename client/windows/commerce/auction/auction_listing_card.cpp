// The hover card of a listing: the item's tooltip lines from its definition
// and the listing's own attributes, and the seller's part when asked for.
#include <algorithm>
#include <array>
#include <string>

#include "client/core/game.h"
#include "client/render/rgba_word.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_tooltip.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

// The card opens this far right of and below the scaled mouse position, which keeps its corner
// clear of the cursor.
constexpr int kCardDx = 18;
constexpr int kCardDy = 12;
constexpr int kMagicKind = 7;
constexpr int kLightEnchantment = 6;
constexpr int kLightPercentPerStep = 4;
constexpr TooltipColour kPriceColour = qm::shared::render::rgba(0xFF8CDEFFu);

bool between(int v, int low, int high) { return v >= low && v <= high; }
// Equip positions whose cards carry defence lines: 1 to 5, 7, 12 and 13. Positions 8 and 9 are
// left out and get the damage line instead, so one item never shows both.
bool defended(int p) { return between(p, 1, 5) || p == 7 || p == 12 || p == 13; }

// Pairs the listing's three gem ids with their levels for the tooltip. The clamp has to come
// before the unsigned cast: -1 cast directly would turn into 65535 and be looked up as a gem.
std::array<TooltipSocketEntry, 3> listing_sockets(const CGame& game,
                                                  const auction::AuctionListing& listing) {
  std::array<std::uint16_t, 3> ids{};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // A negative id off the wire is no gem.
    ids[i] = static_cast<std::uint16_t>(std::max<std::int16_t>(0, listing.gem_ids[i]));
  }
  return gem_socket_entries(game, ids, listing.gem_levels, auction_text::kCardUnknownGem);
}

}  // namespace

namespace auction {

// Lines are added in the order they appear on the card. An item without a definition gives an
// empty tooltip, which draw_listing_card takes as nothing to draw.
ItemTooltip build_listing_card(const DialogBox_AuctionHouse& window, const AuctionListing& listing,
                               bool with_seller) {
  using namespace item_summary;
  namespace text = auction_text;
  const CGame* game = window.game;
  const CItem* d = game->get_item_config(listing.item_id);
  if (d == nullptr) return {};
  const ItemNameText name = listing_display_name(listing);
  const int p = d->equip_position;
  ItemTooltip tip;
  tip.add_line(name.text, title_colour(name, false));
  if (p == 8 || p == 9) {
    const auto [low, high] = d->damage_range();
    tip.add_line(std::string(d->item_kind == kMagicKind ? text::kCardMagicDamage : text::kCardDamage) +
                     format_range(low, high),
                 kPlain);
  }
  if (defended(p)) {
    tip.add_line(format_fields(text::kCardDefenseRatio, {d->effect_value[0]}), kPlain);
    if (d->effect_value[1] >= 1) {
      tip.add_line(format_fields(text::kCardAbsorption, {d->effect_value[1]}), kPlain);
    }
  }
  add_segment_lines(tip, name);
  if (d->required_level != 0) {
    tip.add_line(format_fields(text::kCardRequiredLevel, {d->required_level}), kPlain);
  }
  // Enchantment kind 6 lowers the stat requirements by 4 per step: a value of 5 passes a reduction
  // of 20, while another kind passes 0.
  const int reduction =
      listing.enchant1_kind == kLightEnchantment ? kLightPercentPerStep * listing.enchant1_value : 0;
  tip.add_stat_requirements(d, reduction, window.player(), game->accessory_bonuses);
  if (d->weight != 0) {
    // The stored weight is divided by 1000 as a double to keep the fraction, so 2500 is shown from
    // 2.5.
    tip.add_line(format_fields(text::kCardWeight, {static_cast<double>(d->weight) / 1000.0}), kPlain);
  }
  if (between(p, 1, 13)) {
    // A listing durability of zero or less falls back to the definition's maximum, so 0 with a
    // maximum of 300 reads as 300 of 300.
    const int shown = listing.durability > 0 ? listing.durability : d->max_durability;
    tip.add_line(format_fields(text::kCardDurability, {shown, d->max_durability}), kPlain);
  }
  if (takes_sockets(p)) tip.set_extra_entries(listing_sockets(*game, listing));
  if (with_seller) {
    tip.add_separator();
    tip.add_line(format_fields(text::kSellerIs, {listing.seller}), kPlain);
    // A negative score stands for a seller without ratings and gets the new seller text; a score
    // of exactly 0 is still shown as a rating.
    const float score = window.model.seller_score(listing.seller);
    tip.add_line(score < 0.0f ? std::string(text::kNewSeller)
                              : format_fields(text::kCardRating, {score}),
                 kPlain);
    tip.add_line(format_fields(text::kCardPrice, {format_grouped_number(listing.price),
                                                  auction_currency_name(listing.currency)}),
                 kPriceColour);
  }
  return tip;
}

}  // namespace auction

void DialogBox_AuctionHouse::draw_listing_card(const auction::AuctionListing& listing,
                                               bool with_seller) {
  const ItemTooltip tip = auction::build_listing_card(*this, listing, with_seller);
  if (tip.empty()) return;
  tip.draw(scaled_mouse_x() + kCardDx, scaled_mouse_y() + kCardDy, game->renderer);
}
