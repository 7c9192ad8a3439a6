// The dropped item's label and description tooltips, drawn flat over the
// world after everything else of the pass.
#include "client/world/render/ground_item_tooltips.h"

#include <array>
#include <cstdint>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/view_projection.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/tooltip/item_tooltip_builder.h"

namespace world_layers {
namespace {

// Tooltips are built as plain values first and drawn afterwards at the cursor. A description
// starts from the item's described name, adds up to three attribute lines and, for the
// split-damage gems, two fixed lines. The label tooltip is a single compact line. The draw
// function takes what the world pass collected about the hovered item and shows whichever of the
// two has content.
constexpr TooltipColour kWhite{255, 255, 255, 255};
constexpr TooltipColour kCustomTitle{150, 110, 210, 255};
constexpr TooltipColour kSecondTitle{238, 95, 182, 255};
constexpr TooltipColour kSpecialTitle{255, 185, 59, 255};
constexpr TooltipColour kPairLeft{180, 180, 180, 255};
constexpr TooltipColour kGreen{0, 255, 50, 255};

constexpr std::int16_t kGoldItem = 90;
constexpr std::size_t kMaxAttributeLines = 3;

// The split-damage gems 6000..6011, two lines each.
constexpr std::int16_t kFirstSplitGem = 6000;
// Indexed by gem number times two: item 6003 is gem 3 and uses entries 6 and 7, Fire and Earth
// 25/75. A new gem needs both of its lines, or every later pair shifts.
constexpr std::array<const char*, 24> kSplitGemLines = {
    "Splits Fire and Water Damage 25/75",  "+15% Damage",
    "Splits Air and Water Damage 25/75",   "+15% Damage",
    "Splits Earth and Water Damage 25/75", "+15% Damage",
    "Splits Fire and Earth Damage 25/75",  "+15% Damage",
    "Splits Fire and Air Damage 25/75",    "+15% Damage",
    "Splits Air and Earth Damage 25/75",   "+15% Damage",
    "Splits Fire and Water Damage 50/50",  "+20% Damage",
    "Splits Air and Water Damage 50/50",   "+20% Damage",
    "Splits Earth and Water Damage 50/50", "+20% Damage",
    "Splits Fire and Earth Damage 50/50",  "+20% Damage",
    "Splits Fire and Air Damage 50/50",    "+20% Damage",
    "Splits Air and Earth Damage 50/50",   "+20% Damage",
};

// Reads the first eight bytes of the record as a little-endian number, starting from the highest
// byte. Bytes E8 03 followed by zeros give 1000. The record must not be null; the caller checks
// that.
std::uint64_t record_amount(const std::uint8_t* record) {
  std::uint64_t amount = 0;
  for (int i = 7; i >= 0; --i) amount = (amount << 8) | record[i];
  return amount;
}

// The order decides when several marks are set: custom wins over epic, and epic over highlighted.
TooltipColour title_colour(const ItemNameText& name) {
  if (name.custom) return kCustomTitle;
  if (name.epic) return kSecondTitle;
  if (name.highlighted) return kSpecialTitle;
  return kWhite;
}

void add_attribute_lines(ItemTooltip& tip, const ItemNameText& name) {
  std::size_t shown = 0;
  for (const ItemTextSegment& segment : name.lines) {
    if (shown == kMaxAttributeLines) break;
    // The line count is compared before and after, so a segment that adds no line, such as one of
    // another kind, doesn't use up one of the three places.
    const std::size_t before = tip.lines.size();
    if (segment.kind == item_line_kind::kGauge) {
      tip.add_ratio_line(segment.label, segment.gauge_current, segment.gauge_max);
    } else if (segment.kind == item_line_kind::kPlain) {
      tip.add_pair_line(segment.label, kPairLeft, segment.value, kGreen);
    }
    if (tip.lines.size() > before) ++shown;
  }
}

}  // namespace

ItemTooltip item_label_tooltip(const std::string& text) {
  ItemTooltip tip;
  tip.set_compact(true);
  tip.add_line(text, kWhite);
  return tip;
}

ItemTooltip item_description_tooltip(std::int16_t item_id, const std::uint8_t* record,
                                     const ItemNameText& name) {
  std::string title = name.text;
  // Only gold reads its amount from the record; without a record, or with an amount of zero, the
  // title stays bare.
  if (item_id == kGoldItem && record != nullptr) {
    const std::uint64_t amount = record_amount(record);
    if (amount != 0) title += " (" + format_thousands(amount) + ")";
  }
  ItemTooltip tip;
  tip.add_line(title, title_colour(name));
  // Past the first two, attributes wait for Shift in the compact look.
  tip.group = 1;
  add_attribute_lines(tip, name);
  // Back to group 0, so the gem lines below aren't grouped with the attributes.
  tip.group = 0;
  const int gem = item_id - kFirstSplitGem;
  // Ids below 6000 give a negative number, which has to be ruled out before the cast to an
  // unsigned type. Item 6012 gives 24, which is past the last pair.
  if (gem >= 0 && static_cast<std::size_t>(gem) * 2 < kSplitGemLines.size()) {
    tip.add_line(kSplitGemLines[static_cast<std::size_t>(gem) * 2], kGreen);
    tip.add_line(kSplitGemLines[static_cast<std::size_t>(gem) * 2 + 1], kGreen);
  }
  return tip;
}

ItemTooltip ground_item_tooltip(const HoverItem& item) {
  ItemTooltip tip = item_description_tooltip(
      item.item_id, item.record,
      ItemTextBuilder::instance().describe_attributes(item.item_id,
                                                      ItemAttributes::from_record(item.record)));
  // Compact by default; the full look appears only while details are asked for.
  tip.set_compact(!tooltip_details_requested());
  return tip;
}

// The two tooltips are independent. If both are set, they share one position and the description
// is drawn second.
void draw_hover_tooltips(Screen_OnGame& screen, const std::string& hover_text,
                         const HoverItem& hovered) {
  CGame* game = screen.owner();
  qm::shared::render::IRenderer* renderer = game != nullptr ? game->renderer : nullptr;
  const int x = mouse_cursor::cursor_x();
  const int y = mouse_cursor::cursor_y() + kItemTooltipDrop;
  if (!hover_text.empty()) {
    // Holds the world projection off until the end of this block, so the draw has to stay inside
    // it.
    const qm::shared::render::ProjectionSuspension flat;
    item_label_tooltip(hover_text).draw(x, y, renderer);
  }
  // Item id 0 means that no item was hovered with Shift held. The setting hides the description
  // only; labels still appear.
  if (hovered.item_id != 0 && ConfigManager::get().interface.showItemDescription) {
    const qm::shared::render::ProjectionSuspension flat;
    ground_item_tooltip(hovered).draw(x, y, renderer);
  }
}

}  // namespace world_layers
