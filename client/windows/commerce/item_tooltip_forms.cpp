/*
 * Builds item tooltips for several windows as ordered lists of lines and, for most of them, also
 * places and draws them. Each builder looks up the item's definition by id, gets the display name
 * with its bonus texts, and then appends lines through the shared helpers below, so the order of
 * the calls is the order on screen. The draw functions call their builder first and take a
 * non-empty result as proof that the definition exists before they fetch it again for the picture.
 * No state is kept between calls; everything comes from the game object and the item record passed
 * in.
 */
#include "client/windows/commerce/item_tooltip_forms.h"

#include <algorithm>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/commerce/warehouse_icon_tint.h"
#include "client/windows/commerce/item_tooltip_form_texts.h"
#include "client/windows/commerce/mail_texts.h"
#include "client/windows/commerce/trade_slot.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_summary_lines.h"
#include "client/windows/items/item_summary_texts.h"
#include "client/windows/npc/service_window_draw.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/tooltip/item_tooltip_texts.h"
#include "client/world/tooltip/item_tooltip_values.h"

namespace {

namespace text = item_tooltip_form_text;
namespace summary_text = item_summary_text;
using namespace item_summary;

constexpr TooltipColour kMobName{150, 150, 150, 255};
constexpr TooltipColour kClaim{0, 255, 0, 255};

// The logical screen the warehouse keeps its tooltip inside.
constexpr int kScreenWidth = 800;
// Gaps between the mouse and the tooltip for the four placements that warehouse_tooltip_spot
// chooses from.
constexpr int kWarehouseRight = 16;
constexpr int kWarehouseLeftGap = 8;
constexpr int kWarehouseAbove = 8;
constexpr int kWarehouseBelow = 16;
// The warehouse tooltip leaves a column for the item's picture.
constexpr int kIconColumn = 52;
// Lies inside the 52 pixels of kIconColumn, so the picture stays in the column that measure and
// draw both reserve; change the two together.
constexpr int kPictureX = 32;

// These offsets are added to the mouse position as they are; the trade and drop-log tooltips are
// not moved back at a screen edge as the warehouse one is.
constexpr int kTradeDx = 16;
constexpr int kTradeDy = 12;
constexpr int kDropLogDx = 50;
constexpr int kDropLogDy = 8;
constexpr int kDropLogPictureDx = 34;
constexpr int kDropLogPictureDy = 32;

constexpr int kItemPictures = 2;
constexpr int kFemale = 2;

// Positions 1 to 13 count as worn equipment; 0, negative values and 14 upwards do not. The
// durability line of the warehouse, trade, vault and mail forms depends on this test.
bool is_equipment(int position) { return position >= 1 && position <= 13; }

void add_category(ItemTooltip& tip, const CItem& d, const CategoryNaming& naming) {
  tip.add_line(category_line(d, naming), kPlain);
}

// The mailbox leaves the stamina line out.
void add_restores(ItemTooltip& tip, const CItem& d, bool with_sp = true, bool with_hunger = false) {
  // Stays null when the effect is a known one but the form has switched its line off, which the
  // check after the switch turns into no line.
  const char* pattern = nullptr;
  switch (d.effect_type) {
    case 4: pattern = tooltip_text::kRestoresHp; break;
    case 5: pattern = tooltip_text::kRestoresMp; break;
    case 6: pattern = with_sp ? tooltip_text::kRestoresSp : nullptr; break;
    case 7: pattern = with_hunger ? tooltip_text::kRestoresHunger : nullptr; break;
    // Other effect types restore nothing, so they leave before the dice values are read as a
    // range.
    default: return;
  }
  if (pattern == nullptr) return;
  const auto [low, high] = dice_range(d.effect_value[0], d.effect_value[1], d.effect_value[2]);
  tip.add_line(format_fields(pattern, {low, high}), kPlain);
}

void add_level(ItemTooltip& tip, const CItem& d) {
  // A required level of 0 means no requirement and gives no line.
  if (d.required_level != 0) tip.add_line(format_fields(text::kLabelValue, {text::kLevel, d.required_level}), kPlain);
}

// The bonus text's percentage raises the maximum; a negative result shows 0.
void add_warehouse_durability(ItemTooltip& tip, const CItem& item, const CItem& d, const ItemNameText& name) {
  // The item's own maximum wins; 0 there means it carries none and the definition's value is used.
  // Only the two durability fields of the item are read, which lets the vault form pass a nearly
  // blank item.
  const int maximum = item.max_durability != 0 ? item.max_durability : d.max_durability;
  const std::string* bonus = durability_bonus(name);
  if (bonus == nullptr) {
    tip.add_line(format_fields(summary_text::kDurability, {item.durability, maximum}), kPlain);
    return;
  }
  // A bonus of 20 on a maximum of 50 gives 120 * 50 / 100 = 60, while -150 gives -25, which is
  // raised to 0. The 100LL makes the whole product 64-bit, so a large percentage times the maximum
  // does not overflow an int.
  const long long raised = std::max(0LL, (bonus_percent(*bonus) + 100LL) * maximum / 100);
  tip.add_pair_line(format_fields(summary_text::kDurability, {item.durability, raised}), kBonus,
                    format_fields(text::kBonusPart, {*bonus}), kBonus);
}

// An id of 0 marks an empty socket, so three zeros mean there is no gem to list.
bool any_gem(const std::array<std::uint16_t, 3>& ids) {
  return std::any_of(ids.begin(), ids.end(), [](std::uint16_t id) { return id != 0; });
}

ItemDraw picture_of(const CGame& game, const CItem& d) {
  // A negative display id has no picture. The callers test the sprite for null before they use it,
  // and the same test covers a lookup that finds no sprite.
  if (d.display_id < 0) return {};
  return game.get_item_draw(d.display_id, kItemPictures, d.gender == kFemale ? 1 : 0);
}

void draw_picture(const CGame& game, const CItem& d, int x, int y,
                  const qm::shared::sprite::SpriteDrawParams& params) {
  const ItemDraw picture = picture_of(game, d);
  if (picture.sprite != nullptr) picture.sprite->draw(x, y, picture.frame, &params);
}

// The lines both mailbox forms share after the title: kind, main values,
// segments, restores.
void add_mail_body_lines(ItemTooltip& tip, const CItem& d, const ItemNameText& name) {
  // The order of these calls is the order of the lines. The mail forms add their title before this
  // and their weight, durability and sockets after it.
  add_category(tip, d, {.garment_names = true, .chest = true});
  add_main_value_lines(tip, d, false, segment_list(name, item_line_kind::kDamageBonus),
                       segment_list(name, item_line_kind::kDefenceBonus));
  add_segment_lines(tip, name);
  add_restores(tip, d, false);
}

// A stack's weight reads both the whole stack's and one piece's.
void add_mail_weight(ItemTooltip& tip, const CItem& d, const ItemNameText& name, int weight, std::uint64_t count) {
  // The test is on the definition's weight, so a weightless item also drops the bonus list that
  // would have shared the line.
  if (d.weight == 0) return;
  const std::string list = segment_list(name, item_line_kind::kBonusGroup);
  // A single piece, or a kind that does not stack, needs only one figure.
  if (d.stackable == 0 || count <= 1) {
    add_line_with_list(tip, weight_text(weight), list);
    return;
  }
  // Weights are held in thousandths of the unit shown. A weight of 1500 with a count of 3 reads
  // 4.5 for the stack and 1.5 for one piece; doing this in double keeps the fraction that integer
  // division would lose.
  const double one = static_cast<double>(weight) / 1000.0;
  add_line_with_list(tip, format_fields(mail_text::kWeightStones, {one * static_cast<double>(count), one}), list);
}

void add_mail_tail(ItemTooltip& tip, const CGame& game, const CItem& item, const CItem& d, const ItemNameText& name) {
  const int position = d.equip_position;
  if (is_equipment(position)) add_warehouse_durability(tip, item, d, name);
  // Sockets go in as extra entries, apart from the text lines, and for the mail forms they are set
  // even when no gem is in them.
  if (takes_sockets(position)) tip.set_extra_entries(gem_socket_entries(game, item));
}

// The mailbox's pictures take the tint of effect value 1 for the dyed kinds.
qm::shared::sprite::SpriteDrawParams mail_picture_params(const CGame& game, const CItem& item, const CItem& d) {
  // For these two effect types the colour comes from the definition, cut to its low 8 bits; other
  // items use the colour stored on the item itself.
  const bool effect_tint = d.effect_type == 32 || d.effect_type == 34;
  return service_draw::palette_tinted(game, effect_tint ? static_cast<std::uint8_t>(d.effect_value[1]) : item.colour);
}

}  // namespace

// The fullest of the forms: it works from a complete item record, so the title, bonus lists,
// requirements, durability and sockets can all come from the item itself. An unknown id returns
// the tooltip empty, which the draw function relies on.
ItemTooltip build_warehouse_item_tooltip(const CGame& game, const CItem& item) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(item.id);
  if (d == nullptr) return tip;
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  const int position = d->equip_position;
  const bool equipment = is_equipment(position);

  tip.add_line(name.text, title_colour(name, true));
  add_category(tip, *d, {.garment_names = true, .chest = true});
  add_main_value_lines(tip, *d, false, segment_list(name, item_line_kind::kDamageBonus),
                       segment_list(name, item_line_kind::kDefenceBonus));
  add_segment_lines(tip, name);
  add_restores(tip, *d);
  add_level(tip, *d);

  // Bytes 1 and 2 hold the attribute's kind and value. light_weight_percent turns them into a
  // percentage, and 0 means the item weighs what its definition says.
  const std::uint8_t kind = item.attribute_bytes[1];
  const std::uint8_t value = item.attribute_bytes[2];
  const int reduction = light_weight_percent(kind, value);
  // With a reduction of 20 a weight of 1050 becomes 80 * 1050 / 100 = 840. It is integer
  // arithmetic, so a fraction is dropped.
  const int weight = reduction != 0 ? (100 - reduction) * d->weight / 100 : d->weight;
  // The requirement helper gets the raw definition and the percentage, not the reduced weight
  // computed above.
  tip.add_stat_requirements(d, reduction, game.player, game.accessory_bonuses);
  tip.add_strength_and_speed(d, reduction, weight, equipment, game.player, game.accessory_bonuses, kind, value);
  // Asks the definition, not the reduced weight, so an item whose weight is reduced to 0 still
  // shows its line and its bonus list.
  if (d->weight != 0) add_line_with_list(tip, weight_text(weight), segment_list(name, item_line_kind::kBonusGroup));
  if (equipment) add_warehouse_durability(tip, item, *d, name);
  if (takes_sockets(position)) tip.set_extra_entries(gem_socket_entries(game, item));
  return tip;
}

// Works from the few fields a trade slot carries instead of an item record, so the name is
// described from the id, the attributes and the count. The bonus texts are not merged into the
// value lines here; they show only through the segment lines.
ItemTooltip build_trade_item_tooltip(const CGame& game, const TradeSlot& slot) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(slot.item_id);
  if (d == nullptr) return tip;
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(
      static_cast<std::int16_t>(slot.item_id), slot.attributes.attributes(slot.count));
  const int position = d->equip_position;
  const bool equipment = is_equipment(position);

  tip.add_line(name.text, title_colour(name, false));
  add_category(tip, *d, {.by_position = true});
  add_main_value_lines(tip, *d, true, {}, {});
  add_segment_lines(tip, name);
  add_level(tip, *d);

  const std::uint8_t kind = slot.attributes.bytes[1];
  const std::uint8_t value = slot.attributes.bytes[2];
  const int reduction = light_weight_percent(kind, value);
  tip.add_stat_requirements(d, reduction, game.player, game.accessory_bonuses);
  tip.add_strength_and_speed(d, reduction, d->weight, equipment, game.player, game.accessory_bonuses, kind, value);
  if (d->weight != 0) tip.add_line(weight_text(d->weight), kPlain);
  // A single item shows no count.
  if (slot.count > 1) tip.add_line(format_fields(text::kCount, {slot.count}), kPlain);
  // A negative current value, or -1 as the maximum, leaves the line out; a current value of 0
  // still prints, so a broken item can be seen as such.
  if (equipment && slot.durability != -1 && slot.max_durability != -1 && slot.durability >= 0) {
    tip.add_line(format_fields(summary_text::kDurability, {slot.durability, slot.max_durability}), kPlain);
  }
  // The socket rows appear only when at least one gem is set, unlike the warehouse form, which
  // adds them for each item kind that takes sockets.
  if (takes_sockets(position) && any_gem(slot.attributes.gem_ids)) {
    tip.set_extra_entries(gem_socket_entries(game, slot.attributes.gem_ids, slot.attributes.gem_levels, nullptr));
  }
  return tip;
}

// A short form: no level, weight or requirements, but who dropped the item and the prompt to claim
// it. The prompt is the last line and does not depend on the record.
ItemTooltip build_drop_log_item_tooltip(const CGame& game, const DropLogTooltipItem& item) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(item.item_id);
  if (d == nullptr) return tip;
  const ItemNameText name = ItemTextBuilder::instance().describe_attributes(item.item_id, item.attributes);

  tip.add_line(name.text, title_colour(name, false));
  add_category(tip, *d, {});
  add_main_value_lines(tip, *d, false, {}, {});
  add_segment_lines(tip, name);
  // The record holds only the current durability, so the maximum comes from the definition; a
  // maximum of 0 means the kind has no durability.
  if (d->max_durability != 0) {
    tip.add_line(format_fields(summary_text::kDurability, {item.durability, d->max_durability}), kPlain);
  }
  if (!item.mob_name.empty()) tip.add_line(text::kDroppedBy + item.mob_name, kMobName);
  tip.add_line(text::kClickToClaim, kClaim);
  return tip;
}

// The caller passes the name because it draws the title itself; here the name only supplies bonus
// lists and segments. Unlike the other builders this one does not return early without a
// definition, so the amount can still be shown.
ItemTooltip build_vault_item_lines(const CGame& game, const VaultTooltipItem& item, const ItemNameText& name) {
  constexpr std::uint8_t kAngelicPendantUse = 14;
  constexpr std::uint8_t kPendantUse = 13;
  ItemTooltip tip;
  const CItem* d = game.get_item_config(item.item_id);
  if (d != nullptr) {
    const int position = d->equip_position;
    // The use kind names a pendant only when the item is neither a garment nor worn at positions 7
    // to 9; in those cases the same number falls through to the general category line.
    const bool hand = position >= 7 && position <= 9;
    const bool garment = d->category == 1 || d->category == 2;
    if (!garment && !hand && d->use_kind == kAngelicPendantUse) {
      tip.add_line(text::kAngelicPendant, kPlain);
    } else if (!garment && !hand && d->use_kind == kPendantUse) {
      tip.add_line(text::kPendant, kPlain);
    } else {
      add_category(tip, *d, {.garment_names = true, .chest = true});
    }
    add_main_value_lines(tip, *d, false, segment_list(name, item_line_kind::kDamageBonus),
                         segment_list(name, item_line_kind::kDefenceBonus));
    add_segment_lines(tip, name);
    add_restores(tip, *d, true, true);
    add_level(tip, *d);
    const int reduction = light_weight_percent(item.attributes.primary_type, item.attributes.primary_value);
    // No test for 0 is needed: a reduction of 0 gives 100 * weight / 100, the weight itself.
    const int weight = (100 - reduction) * d->weight / 100;
    if (d->weight != 0) add_line_with_list(tip, weight_text(weight), segment_list(name, item_line_kind::kBonusGroup));
    if (is_equipment(position)) {
      // A temporary item carries the durability into the shared helper. The clamp fits the 32-bit
      // value into the 16-bit field: 40000 becomes 32767 and -5 becomes 0, where a bare cast would
      // wrap.
      CItem stored;
      stored.durability = static_cast<std::int16_t>(std::clamp(item.durability, 0, 32767));
      add_warehouse_durability(tip, stored, *d, name);
    }
  }
  if (item.amount > 1) tip.add_line(format_fields(text::kAmount, {item.amount}), kPlain);
  return tip;
}

// Each axis is decided on its own. With the mouse at x 700 and a width of 120 the right edge would
// be 836, past 800, so x becomes 700 - 120 - 8 = 572. With the mouse at y 30 and a height of 100
// the top would be -78, so y becomes 46.
TooltipSpot warehouse_tooltip_spot(int mouse_x, int mouse_y, int width, int height) {
  TooltipSpot spot{mouse_x + kWarehouseRight, mouse_y - height - kWarehouseAbove};
  if (spot.x + width > kScreenWidth) spot.x = mouse_x - width - kWarehouseLeftGap;
  if (spot.y < 0) spot.y = mouse_y + kWarehouseBelow;
  return spot;
}

void draw_warehouse_item_tooltip(const CGame& game, const CItem& item, int mouse_x, int mouse_y) {
  const ItemTooltip tip = build_warehouse_item_tooltip(game, item);
  if (tip.empty()) return;
  // Must be given the same column width as the draw below, or the size used for placing would not
  // match what is drawn.
  const auto [width, height] = tip.measure(kIconColumn);
  const TooltipSpot spot = warehouse_tooltip_spot(mouse_x, mouse_y, width, height);
  tip.draw(spot.x, spot.y, game.renderer, kIconColumn);
  // The title line is added whenever the definition is found, so a tooltip that is not empty means
  // this lookup succeeds. Removing the empty check above would leave a null pointer to
  // dereference.
  const CItem& d = *game.get_item_config(item.id);
  // The picture is anchored at half the tooltip's height and drawn after it, so the tooltip's
  // background does not cover it.
  draw_picture(game, d, spot.x + kPictureX, spot.y + height / 2, warehouse_icon_params(game, item, d));
}

void draw_trade_item_tooltip(const CGame& game, const TradeSlot& slot, int mouse_x, int mouse_y) {
  const ItemTooltip tip = build_trade_item_tooltip(game, slot);
  tip.draw(mouse_x + kTradeDx, mouse_y + kTradeDy, game.renderer);
}

void draw_drop_log_item_tooltip(const CGame& game, const DropLogTooltipItem& item, int mouse_x, int mouse_y) {
  const ItemTooltip tip = build_drop_log_item_tooltip(game, item);
  if (tip.empty()) return;
  tip.draw(mouse_x + kDropLogDx, mouse_y + kDropLogDy, game.renderer);
  draw_picture(game, *game.get_item_config(item.item_id), mouse_x + kDropLogPictureDx,
               mouse_y + kDropLogPictureDy, service_draw::palette_tinted(game, item.colour));
}

ItemTooltip build_mail_compose_item_tooltip(const CGame& game, const CItem& item, std::int32_t amount) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(item.id);
  if (d == nullptr) return tip;
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  tip.add_line(name.text, title_colour(name, false));
  // An amount below 1 stands for the whole item and gets no line.
  if (amount >= 1) tip.add_line(format_fields(mail_text::kAttachedAmount, {amount}), kBonus);
  add_mail_body_lines(tip, *d, name);
  const int reduction = light_weight_percent(item.attribute_bytes[1], item.attribute_bytes[2]);
  const int weight = reduction != 0 ? (100 - reduction) * d->weight / 100 : d->weight;
  tip.add_stat_requirements(d, reduction, game.player, game.accessory_bonuses);
  add_mail_weight(tip, *d, name, weight, item.count);
  add_mail_tail(tip, game, item, *d, name);
  return tip;
}

// Shorter than the compose form: it shows no stat requirements and takes the weight straight from
// the definition.
ItemTooltip build_mail_read_item_tooltip(const CGame& game, const CItem& item) {
  ItemTooltip tip;
  const CItem* d = game.get_item_config(item.id);
  if (d == nullptr) return tip;
  const ItemNameText name = ItemTextBuilder::instance().item_display_name(item);
  // Either the record's own byte or the name text can mark an item epic, and that outranks the
  // highlighted colour.
  if (item.epic != 0 || name.epic) {
    tip.add_line(mail_text::kEpicPrefix + name.text, kEpic);
  } else {
    tip.add_line(name.text, name.highlighted ? kHighlighted : kWhite);
  }
  add_mail_body_lines(tip, *d, name);
  add_mail_weight(tip, *d, name, d->weight, item.count);
  add_mail_tail(tip, game, item, *d, name);
  return tip;
}

void draw_mail_compose_item_tooltip(const CGame& game, const CItem& item, std::int32_t amount, int window_x,
                                    int window_y, int row_top) {
  const ItemTooltip tip = build_mail_compose_item_tooltip(game, item, amount);
  if (tip.empty()) return;
  const CItem& d = *game.get_item_config(item.id);
  // Opens 119 above the row but not above the window. With window_y 100 a row at 172 would give 53
  // and is held at 100; a row at 406 gives 287.
  const int top = std::max(row_top - 119, window_y);
  const ItemDraw picture = picture_of(game, d);
  // Without a picture the text moves left into the space the picture would have taken.
  if (picture.sprite == nullptr) {
    tip.draw(window_x + 18, top, game.renderer);
    return;
  }
  const auto frame = picture.sprite->frame_rect(picture.frame);
  tip.draw(window_x + 143, top, game.renderer);
  qm::shared::sprite::SpriteDrawParams params = mail_picture_params(game, item, d);
  // The position below is worked out as the frame's top left corner, so the sprite's own pivot
  // must not shift it again.
  params.ignore_pivot = true;
  // The picture's right edge stays at window_x + 139, four pixels before the text, whatever its
  // width: a frame 30 wide starts at 109. Vertically it is centred on top + 57.
  picture.sprite->draw(window_x + 139 - frame.width, top + 57 - frame.height / 2, picture.frame, &params);
}

void draw_mail_read_item_tooltip(const CGame& game, const CItem& item, int window_x, int window_y, int entry_x,
                                 int entry_y) {
  const ItemTooltip tip = build_mail_read_item_tooltip(game, item);
  if (tip.empty()) return;
  const CItem& d = *game.get_item_config(item.id);
  // The tooltip sits 8 right of the entry unless entry_x + 238 passes window_x + 366, that is,
  // unless the entry starts more than 128 into the window; then it takes a fixed place at window_x
  // + 136.
  const int left = window_x + 366 < entry_x + 238 ? window_x + 136 : entry_x + 8;
  // Above the entry first, below it if that passes the window's top, then held 115 short of
  // window_y + 400. With window_y 100, an entry at 180 gives 63 and flips to 195; an entry at 510
  // gives 393, whose end at 508 passes 500, so it becomes 385. The last max must come after the
  // others, since it catches an entry lying above the window.
  int top = entry_y - 117;
  if (top < window_y) top = entry_y + 15;
  if (window_y + 400 < top + 115) top = window_y + 285;
  top = std::max(top, window_y);
  const ItemDraw picture = picture_of(game, d);
  int picture_width = 0;
  if (picture.sprite != nullptr) {
    const auto frame = picture.sprite->frame_rect(picture.frame);
    picture_width = frame.width;
    qm::shared::sprite::SpriteDrawParams params = mail_picture_params(game, item, d);
    params.ignore_pivot = true;
    picture.sprite->draw(left, top + 57 - frame.height / 2, picture.frame, &params);
  }
  // The text starts two pixels after the picture; with no picture the width is still 0 and the
  // text moves up to the left edge.
  tip.draw(left + picture_width + 2, top, game.renderer);
}
