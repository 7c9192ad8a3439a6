// The window classes behind the ids: each window family adds its ids here as
// its windows land; the manager fills the other ids with placeholders.
#include <memory>

#include "client/ui/dialogs/dialog_box_death_screen.h"
#include "client/ui/dialogs/dialog_box_item_drop_notify.h"
#include "client/ui/dialogs/dialog_box_noticement.h"
#include "client/ui/dialogs/dialog_box_status_overlay.h"
#include "client/ui/dialogs/dialog_box_warning_msg.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/dialog_box_button_bar.h"
#include "client/ui/hud/dialog_box_hud_element.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/ui/hud/guide_map.h"
#include "client/windows/character/dialog_box_character.h"
#include "client/windows/character/dialog_box_level_up_setting.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/npc/dialog_box_city_hall_menu.h"
#include "client/windows/gm/gm_windows.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/bag/dialog_box_item_drop.h"
#include "client/windows/items/item_drop_amount.h"
#include "client/windows/items/workbench_windows.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/news/dialog_box_news.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "client/windows/options/sys_menu_window.h"
#include "client/windows/quests/hosted_quest_windows.h"
#include "client/windows/quests/quest_officer_window.h"
#include "client/windows/skills/dialog_box_skill.h"
#include "client/windows/social/dialog_box_party.h"
#include "client/windows/social/dialog_box_pet.h"
#include "client/windows/trade/hand_over_windows.h"
#include "client/windows/trade/npc_talk_window.h"
#include "client/windows/upgrade/dialog_box_upgrade_menu.h"

// Builds the window that belongs to an id and hands its ownership to the caller. Nothing is
// cached: asking twice for the same id gives two separate windows, each with its own state. The
// labels must be compile-time constants with different values, so two windows claiming one id stop
// the build here instead of hiding each other at run time.
std::unique_ptr<IDialogBox> make_game_window(int id, CGame* game) {
  switch (id) {
    // Apart from the HUD elements, a constructor receives the game but not the id. The label
    // therefore has to be the same id the window gives itself, or it would be built under one
    // number and act under another.
    case DialogBox_Character::kId:
      return std::make_unique<DialogBox_Character>(game);
    case DialogBox_Inventory::kId:
      return std::make_unique<DialogBox_Inventory>(game);
    case DialogBox_ItemDrop::kId:
      return std::make_unique<DialogBox_ItemDrop>(game);
    // Some ids come from the shared dialog_id list, others from the window class or from a
    // constant of its own. The switch sees only their values, so a number used in one place must
    // not be reused in another.
    case dialog_id::kNews:
      return std::make_unique<DialogBox_News>(game);
    case qm::hud::kButtonBarWindowId:
      return std::make_unique<DialogBox_ButtonBar>(game);
    case kSysMenuWindowId:
      return std::make_unique<DialogBox_SysMenu>(game);
    case dialog_id::kHudPanel:
      return std::make_unique<DialogBox_HudPanel>(game);
    // One factory serves the whole run from 95 to 109, fifteen ids in all, so it is the one call
    // that needs the id passed on. With id 97, for example, make_hud_element receives 97 and picks
    // the element itself. A new window must not take a number inside this run.
    case 95: case 96: case 97: case 98: case 99: case 100: case 101: case 102:
    case 103: case 104: case 105: case 106: case 107: case 108: case 109:
      return make_hud_element(id, game);
    case dialog_id::kGuideMap:
      return std::make_unique<DialogBox_GuideMap>(game);
    case dialog_id::kWarningMsg:
      return std::make_unique<DialogBox_WarningMsg>(game);
    case dialog_id::kStatusOverlay:
      return std::make_unique<DialogBox_StatusOverlay>(game);
    case dialog_id::kItemDropNotify:
      return std::make_unique<DialogBox_ItemDropNotify>(game);
    case DialogBox_Shop::kId:
      return std::make_unique<DialogBox_Shop>(game);
    case DialogBox_NpcActionQuery::kId:
      return std::make_unique<DialogBox_NpcActionQuery>(game);
    case dialog_id::kCityHallMenu:
      return std::make_unique<DialogBox_CityHallMenu>(game);
    case dialog_id::kDeathScreen:
      return std::make_unique<DialogBox_DeathScreen>(game);
    case kItemDropAmountWindowId:
      return std::make_unique<DialogBox_ItemDropAmount>(game);
    case dialog_id::kExchange:
      return std::make_unique<DialogBox_Exchange>(game);
    case DialogBox_Magic::kId:
      return std::make_unique<DialogBox_Magic>(game);
    case DialogBox_Skill::kId:
      return std::make_unique<DialogBox_Skill>(game);
    // The bank is matched by a bare number, as is the mail window at 56 below. Searching for a
    // named constant will not find these two, so check the literals as well before giving a new
    // window an id.
    case 14:
      return std::make_unique<DialogBox_Bank>(game);
    case 56:
      return std::make_unique<DialogBox_Mail>(game);
    case kNoticementWindowId:
      return std::make_unique<DialogBox_Noticement>(game);
    case kManufactureWindowId:
      return std::make_unique<DialogBox_Manufacture>(game);
    case kAlchemyWindowId:
      return std::make_unique<DialogBox_Alchemy>(game);
    case DialogBox_NpcTalk::kId:
      return std::make_unique<DialogBox_NpcTalk>(game);
    case DialogBox_QuestOfficer::kId:
      return std::make_unique<DialogBox_QuestOfficer>(game);
    case dialog_id::kTesterMenu:
      return std::make_unique<DialogBox_TesterMenu>(game);
    // The item creator, NPC editor and drop editor are numbered 54, 85 and 86 in gm_window_id, and
    // each passes the same constant to its base class. Changing the constant moves the label and
    // the window together.
    case gm_window_id::kItemCreator:
      return std::make_unique<DialogBox_ItemCreator>(game);
    case gm_window_id::kAdminNpcEditor:
      return std::make_unique<DialogBox_AdminNpcEditor>(game);
    case gm_window_id::kAdminDropEditor:
      return std::make_unique<DialogBox_AdminDropEditor>(game);
    case kPartyWindowId:
      return std::make_unique<DialogBox_Party>(game);
    case DialogBox_LevelUpSetting::kId:
      return std::make_unique<DialogBox_LevelUpSetting>(game);
    case DialogBox_UpgradeMenu::kId:
      return std::make_unique<DialogBox_UpgradeMenu>(game);
    case DialogBox_Enchant::kId:
      return std::make_unique<DialogBox_Enchant>(game);
    case DialogBox_GuildMenu::kId:
      return std::make_unique<DialogBox_GuildMenu>(game);
    case DialogBox_Pet::kId:
      return std::make_unique<DialogBox_Pet>(game);
    case DialogBox_QuestList::kId:
      return std::make_unique<DialogBox_QuestList>(game);
    case DialogBox_Titles::kId:
      return std::make_unique<DialogBox_Titles>(game);
    case DialogBox_Achievements::kId:
      return std::make_unique<DialogBox_Achievements>(game);
    // Null means that no class is tied to the id. It is an ordinary answer and not a failure, so
    // the result has to be tested before it is used. A window class left out of the switch ends up
    // here without any build error.
    default:
      return nullptr;
  }
}
