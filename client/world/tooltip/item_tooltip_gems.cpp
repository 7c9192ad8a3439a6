// Gem lines: a gem's own tooltip and the sockets of an item.
#include <cstdio>

#include "client/core/game.h"
#include "client/windows/items/gem_table.h"
#include "client/windows/items/item.h"
#include "client/world/tooltip/item_tooltip_blocks.h"
#include "client/world/tooltip/item_tooltip_texts.h"

namespace {
using namespace tooltip_colour;
}  // namespace

// A gem from the gem table returns early; otherwise only ids 2016 and 2017 add lines, and other
// items leave the tooltip untouched.
void add_gem_lines(TooltipBuild& b) {
  using namespace tooltip_text;
  ItemTooltip& tip = b.tip;
  const int id = b.item.id;
  if (const GemInfo* gem = find_gem_info(id)) {
    // The socket wording comes from this id list, not from GemInfo. A weapon gem added to the
    // table must be added here too, or its tooltip would name an armor socket.
    const bool weapon = (id >= 2013 && id <= 2015) || id == 2202;
    tip.add_line(weapon ? kWeaponSocket : kArmorSocket, kLabel);
    char text[128];
    // Both patterns take the same three arguments. With per_level 3 and a top level of 5, the last
    // one is 15, the bonus at full level.
    std::snprintf(text, sizeof text, gem->percent ? kGemPercent : kGemPlain, gem->per_level,
                  gem->stat_name, gem->per_level * gem_max_level(id));
    tip.add_line(text, kGreen);
    if (b.item.upgrade_level() != 0) {
      char carried[64];
      std::snprintf(carried, sizeof carried, kCarriedLevel, b.item.upgrade_level());
      tip.add_line(carried, kLabel);
    }
    tip.add_line(kGemUse, kMuted);
    return;
  }
  const std::array<const char*, 3>* lines = id == 2016 ? &kGemUpgrader
                                            : id == 2017 ? &kGemExtractor
                                                         : nullptr;
  if (lines == nullptr) return;
  tip.add_line((*lines)[0], kGreen);
  tip.add_line((*lines)[1], kLabel);
  tip.add_line((*lines)[2], kMuted);
}

void add_gem_sockets(TooltipBuild& b) { b.tip.set_extra_entries(gem_socket_entries(b.game, b.item)); }

std::array<TooltipSocketEntry, 3> gem_socket_entries(const CGame& game, const CItem& item) {
  return gem_socket_entries(game, item.gem_id, item.gem_level, nullptr);
}

// Slot i of the result describes socket i. An empty socket (id 0) keeps its default entry, so
// later gems don't move up.
std::array<TooltipSocketEntry, 3> gem_socket_entries(const CGame& game, const std::array<std::uint16_t, 3>& ids,
                                                     const std::array<std::uint8_t, 3>& levels,
                                                     const char* unknown_name) {
  std::array<TooltipSocketEntry, 3> entries{};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::uint16_t id = ids[i];
    if (id == 0) continue;
    TooltipSocketEntry& entry = entries[i];
    entry.item_id = id;
    entry.level = levels[i];
    const CItem* gem_def = game.get_item_config(id);
    if (const GemInfo* gem = find_gem_info(id)) {
      entry.name = gem->short_name;
      char text[96];
      // Shows the bonus at the gem's current level: level 4 with per_level 3 gives 12.
      std::snprintf(text, sizeof text,
                    gem->percent ? tooltip_text::kSocketPercent : tooltip_text::kSocketPlain,
                    entry.level * gem->per_level, gem->stat_name);
      entry.text = text;
      entry.colour = gem->colour;
    } else {
      // Names an unlisted gem by the caller's text, then the item config's name, then a fixed
      // text. The colour keeps its default.
      entry.name = unknown_name != nullptr ? unknown_name : gem_def != nullptr ? gem_def->name : tooltip_text::kUnknownGem;
      entry.text = tooltip_text::fill(tooltip_text::kGemLevel, {std::to_string(entry.level)});
    }
    // The icon depends on the item config, not the gem table, so an unlisted gem can have one too.
    if (gem_def != nullptr && gem_def->display_id >= 0) {
      const ItemDraw draw = game.get_item_draw(gem_def->display_id, 2, 0);
      entry.icon = draw.sprite;
      entry.frame = static_cast<std::int16_t>(draw.frame);
    }
  }
  return entries;
}
