// A game with an item table, a player and name texts for building tooltips.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/windows/items/item.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

// Sets up a small in-memory game for tooltip tests and offers helpers that find lines in the
// result. A test defines item records in the table, carries instances that refer to them by id,
// may mark a slot as equipped, and then calls build, which hands the game, the item and the
// per-instance name texts to the tooltip builder. The free helpers search the returned lines, and
// a lookup that found nothing passes through the value helpers as an empty text or colour.
class TooltipWorld {
 public:
  TooltipWorld() {
    game.item_table.resize(7000);
    game.player = player.get();
    // -1 marks a position with nothing equipped.
    game.equipped_slot_by_position.fill(-1);
  }
  // The game holds a plain pointer to the player, who is declared later and so destroyed first;
  // the pointer is cleared before that happens.
  ~TooltipWorld() { game.player = nullptr; }

  // Ids must lie in 0 to 6999. Defining an id again destroys the earlier record and leaves
  // references to it dangling.
  CItem& define(int id, int equip_kind = 0) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->name = "Item" + std::to_string(id);
    item->equip_position = static_cast<std::uint8_t>(equip_kind);
    CItem& out = *item;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
    return out;
  }

  CItem& carry(int slot, int id) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->count = 1;
    CItem& out = *item;
    player->inventory[static_cast<std::size_t>(slot)] = std::move(item);
    return out;
  }

  void equip(int kind, int slot) {
    game.equipped_slot_by_position[static_cast<std::size_t>(kind)] =
        static_cast<std::int16_t>(slot);
  }

  // Names by instance: what the test gave, else the plain definition name.
  ItemNameSource names() {
    return [this](const CItem& item) {
      auto found = name_texts.find(&item);
      if (found != name_texts.end()) return found->second;
      ItemNameText out;
      out.text = "Item" + std::to_string(item.id);
      return out;
    };
  }

  ItemTooltip build(const CItem& item, bool details = false) {
    return build_item_tooltip(game, item, details, names());
  }

  SettingsHome home;
  TestGame game;
  std::unique_ptr<CPlayer> player = std::make_unique<CPlayer>();
  std::map<const CItem*, ItemNameText> name_texts;
};

// The line whose left text or first segment is `label`, or null.
inline const TooltipLine* line_labelled(const ItemTooltip& tip, const std::string& label) {
  // The result points into tip.lines, so it must not outlive the tooltip.
  for (const auto& line : tip.lines) {
    if (line.left == label) return &line;
    if (!line.segments.empty() && line.segments[0].text == label) return &line;
  }
  return nullptr;
}

// The value part: the second segment, else the right text.
inline std::string second_text(const TooltipLine* line) {
  if (line == nullptr) return {};
  return line->segments.size() > 1 ? line->segments[1].text : line->right;
}

inline TooltipColour second_colour(const TooltipLine* line) {
  if (line == nullptr) return {};
  return line->segments.size() > 1 ? line->segments[1].colour : line->right_colour;
}

inline std::vector<std::string> texts(const ItemTooltip& tip) {
  std::vector<std::string> out;
  for (const auto& line : tip.lines) {
    if (!line.separator) out.push_back(line.text());
  }
  return out;
}

inline bool has_text(const ItemTooltip& tip, const std::string& text) {
  for (const auto& t : texts(tip)) {
    if (t == text) return true;
  }
  return false;
}

}  // namespace qm::test
