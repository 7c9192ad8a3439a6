// Using a carried item: handed to the window it is meant for, its own
// window opened, a consumable's request sent, a target mode entered or the
// item equipped.
#include "client/windows/chat/format_short.h"
#include "client/windows/items/bag/dialog_box_inventory.h"

#include <cstdint>
#include <initializer_list>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/items/item_use_fx.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/item_use_texts.h"
#include "client/windows/items/workbench_windows.h"
#include "client/windows/npc/dialog_box_repair_one.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace {

constexpr std::uint16_t kCommandUseItem = 2577;
constexpr std::uint16_t kCommandRepairQuery = 2580;
constexpr std::size_t kLongCommandBytes = 69;
constexpr std::uint8_t kNoticeColour = 10;
constexpr int kBlacksmithKind = 24;
constexpr int kScrollEffect = 10;
constexpr int kUnlockedEffect = 29;
constexpr std::uint32_t kScrollDamageWaitMs = 10000;
constexpr int kAlchemySkill = 12;
constexpr int kManufactureSkill = 13;
constexpr int kSlatesWindow = 40;
constexpr int kCharacterWindow = 1;

namespace window {
constexpr int kShop = 11;
constexpr int kSellOrRepair = 23;
constexpr int kRepairOne = 72;
constexpr int kMail = 56;
constexpr int kBank = 14;
constexpr int kGuild = 7;
constexpr int kSellList = 31;
constexpr int kUpgrade = 34;
constexpr int kEnchant = 94;
constexpr int kCustomDye = 65;
constexpr int kSlayingChange = 88;
constexpr int kCapeEditor = 87;
}  // namespace window


// equip_slots names the bag slot worn at a position, and the equipped flag of that slot must
// agree. A position with no valid slot, or one whose flag is clear, counts as bare.
bool worn_at(const CGame& game, int position) {
  const int slot = game.equip_slots[static_cast<std::size_t>(position)];
  return slot >= 0 && slot < InventoryManager::kSlots && game.equipped[static_cast<std::size_t>(slot)] != 0;
}

// Both hands are taken by a shield, a two-hand weapon or a weapon in the
// right hand (kind 7, the one-hand kind that leaves a hand free, excepted).
bool hands_busy(const CGame& game) {
  if (worn_at(game, 7) || worn_at(game, 9)) return true;
  // worn_at has also checked that the slot number is within the bag, which the lookup below relies
  // on.
  if (!worn_at(game, 8) || game.player == nullptr) return false;
  const CItem* item = game.player->inventory[static_cast<std::size_t>(game.equip_slots[8])].get();
  const CItem* definition = item == nullptr ? nullptr : game.get_item_config(item->id);
  // An item that cannot be looked up counts as keeping the hands busy.
  return definition == nullptr || definition->item_kind != 7;
}

}  // namespace

// The steps run from top to bottom and the first that returns ends the use. True means the request
// was dealt with, which includes refusals that merely post a message. The consumable and target
// steps do not return after success, so an item can go on to later steps.
bool DialogBox_Inventory::use_inventory_item(int slot, bool from_window) {
  namespace t = item_use_text;
  if (slot < 0 || slot >= InventoryManager::kSlots || game == nullptr || game->player == nullptr) return false;
  CItem* item = game->player->inventory[static_cast<std::size_t>(slot)].get();
  if (item == nullptr) return false;
  InventoryManager& rules = InventoryManager::instance();
  // Comes before the definition test, so an item without a definition is still raised in the
  // drawing order.
  rules.bring_to_front(false, slot);
  const CItem* definition = game->get_item_config(item->id);
  if (definition == nullptr) return false;
  CGame& g = *game;
  CPlayer& player = *g.player;
  const std::string name = ItemTextBuilder::instance().item_display_name(*item).text;
  const auto post = [this](const std::string& text) { add_event_message(text.c_str(), kNoticeColour, true); };
  const auto open = [this](int other) { return manager != nullptr && manager->is_enabled(other); };
  // Windows without their class yet are placeholders, whose drop takes nothing.
  const auto drop_on = [this](int other) {
    IDialogBox* target = get_dialog(other);
    return target != nullptr && target->on_item_drop();
  };
  // Every request carries the player's tile and the slot; the callers vary the command, the second
  // and fourth values and the text.
  const auto send_long = [&](std::uint16_t command, std::int32_t value2, std::string_view text,
                             std::int32_t value4) {
    std::uint8_t message[kLongCommandBytes] = {};
    make_long_common_command(message, command, player.tile_x, player.tile_y, 0, slot, value2, 0, text, value4);
    send_message(message, sizeof message, true);
  };

  // With several windows open, the order of these tests decides which one gets the item. A window
  // that ends the use regardless of its answer hides those below it.
  if (from_window) {
    // An equippable item clicked at a blacksmith's shop asks for a repair price. Other items pass
    // on to the next windows, as does everything while the sell-or-repair window is open.
    if (open(window::kShop) && !open(window::kSellOrRepair) && g.talk_npc_kind == kBlacksmithKind &&
        definition->equip_position != 0) {
      send_long(kCommandRepairQuery, g.talk_npc_kind, definition->name, g.talk_npc_id);
      return true;
    }
    if (open(window::kRepairOne) && !open(window::kSellOrRepair)) {
      auto* repair = dynamic_cast<DialogBox_RepairOne*>(get_dialog(window::kRepairOne));
      // An item the repair window turns down is offered further along.
      if (repair != nullptr && repair->offer_item(slot)) return true;
    }
    if (open(window::kMail) && drop_on(window::kMail)) return true;
    if (open(window::kBank)) {
      // The bank's answer is ignored: while it is open, a click in the bag never falls through to
      // using or equipping the item.
      drop_on(window::kBank);
      return true;
    }
    // A guild refusal skips the sell list and the upgrade window but not the enchant window. With
    // guild and sell list both open, a refused item is therefore not put up for sale and may end
    // up being used.
    bool guild_refused = false;
    if (open(window::kGuild)) {
      if (drop_on(window::kGuild)) return true;
      guild_refused = true;
    }
    if (!guild_refused) {
      if (open(window::kSellList)) {
        drop_on(window::kSellList);
        return true;
      }
      if (open(window::kUpgrade)) {
        drop_on(window::kUpgrade);
        return true;
      }
    }
    if (open(window::kEnchant)) {
      if (auto* enchanting = dynamic_cast<DialogBox_Enchant*>(get_dialog(window::kEnchant))) {
        // The disenchant list is tried just when the slot was not accepted as the enchant target,
        // so one click never fills both.
        if (enchanting->set_enchant_target(slot) || enchanting->add_to_disenchant_list(slot)) return true;
      }
    }
  }

  // These effects open their own window and end here, before the consumable step could send a use
  // request.
  switch (definition->effect_type) {
    case 36:
      enable_dialog(window::kCustomDye, 0, 0, 0, nullptr);
      return true;
    case 49:
      enable_dialog(window::kSlayingChange, 0, 0, 0, nullptr);
      return true;
    case 46:
      enable_dialog(window::kCapeEditor, 0, 0, 0, nullptr);
      return true;
    default:
      break;
  }

  Screen_OnGame* screen = get_game_screen();
  if (definition->type == 1 && definition->use_kind != 1 && definition->use_kind != 2 &&
      definition->equip_position == 0) {
    // The refusal still answers true, as the slot did hold a usable definition.
    if (!rules.can_use_item(slot)) return true;
    // With damage at 50000 ms, a scroll is refused at 57000 (7000 passed) and goes through from
    // 60000 on.
    if (definition->effect_type == kScrollEffect && g.game_time_ms - g.last_damage_ms < kScrollDamageWaitMs) {
      post(format_fields(t::kScrollAfterDamage, {name}));
      return true;
    }
    // The item is not removed here: the request goes out and the slot is locked. Effect 29 skips
    // both the lock and the pending mark.
    send_long(kCommandUseItem, 0, {}, 0);
    ItemUseFx::start(g, slot);
    if (definition->effect_type != kUnlockedEffect) {
      rules.lock_slot(slot);
      if (screen != nullptr) {
        screen->item_use_pending = 1;
        // Cut to 32 bits, so elapsed time against it has to be worked out in 32-bit unsigned
        // arithmetic to survive a wrap.
        screen->item_use_time = static_cast<std::uint32_t>(qm::shared::get_time_ms());
      }
    }
  }

  const bool skill_busy = screen != nullptr && screen->skill_in_use != 0;
  // The two refusals every target and tool mode starts with; true: refused.
  const auto refused = [&]() {
    // Tested before the skill, so a player with both problems sees just the message about the
    // hands.
    if (hands_busy(g)) {
      post(t::kHandsBusy);
      return true;
    }
    if (skill_busy) {
      post(t::kOtherSkill);
      return true;
    }
    return false;
  };
  const auto await_target = [&](const char* text) {
    if (screen != nullptr) {
      screen->awaiting_target = 1;
      // Holds the bag slot, not the item's id.
      screen->pending_target_value = slot;
    }
    post(format_fields(text, {name}));
  };
  const int use = definition->use_kind;
  // Kinds 2 and 11 are left out because they have their own steps below; without that a type 5
  // item of kind 2 would be prompted twice. Kind 10 gets no target prompt.
  if (definition->type == 5 && use != 2 && use != 10 && use != 11) {
    if (refused()) return true;
    if (item->durability == 0) {
      post(t::kExhausted);
    } else {
      await_target(t::kSelectPosition);
    }
  }
  // Tests the kind alone, so it covers items of every type. The consumable step above leaves kind
  // 2 out for its part.
  if (use == 2) {
    if (refused()) return true;
    if (item->durability == 0) {
      post(t::kExhausted);
    } else {
      await_target(t::kSelectItem);
    }
  }
  // The item's id picks the tool window. An id not listed passes the refusals and opens nothing.
  if (use == 11) {
    if (refused()) return true;
    if (item->durability == 0) {
      post(t::kExhausted);
    } else if (item->id == 227) {
      // The tool alone is not enough: at skill level 0 a message is posted and no window opens.
      if (player.skill_levels[kAlchemySkill] != 0) {
        enable_dialog(kAlchemyWindowId, 1, 0, 0, nullptr);
        post(t::kUsingAlchemy);
      } else {
        post(t::kNoAlchemy);
      }
    } else if (item->id == 236) {
      if (player.skill_levels[kManufactureSkill] != 0) {
        enable_dialog(kManufactureWindowId, 3, 0, 0, nullptr);
        post(t::kUsingManufacture);
      } else {
        post(t::kNoManufacture);
      }
    } else if (item->id >= 868 && item->id <= 871) {
      enable_dialog(kSlatesWindow, 1, 0, 0, nullptr);
    } else if (item->id == 1107) {
      enable_dialog(kManufactureWindowId, 7, 0, 0, nullptr);
      post(t::kCrafting);
    }
  }
  // Not tied to from_window, unlike the windows further up. The item is offered just when the
  // window's type is 1, 4 or 7.
  if (open(kManufactureWindowId)) {
    const auto* crafting = dynamic_cast<const DialogBox_Manufacture*>(get_dialog(kManufactureWindowId));
    if (crafting != nullptr && (crafting->type == 1 || crafting->type == 4 || crafting->type == 7)) {
      drop_on(kManufactureWindowId);
    }
  }
  if (definition->equip_position != 0 || use == 1) {
    // Equipping is done as a drag in miniature: the cursor picks up the slot, the character window
    // receives the drop, and the selection is cleared. The selection must come first, as
    // on_item_drop takes no argument, and clearing it keeps the item from staying on the cursor.
    mouse_cursor::select(2, slot, 0, 0);
    if (IDialogBox* character = get_dialog(kCharacterWindow)) character->on_item_drop();
    mouse_cursor::clear_selection();
  }
  return true;
}
