/*
 * Chooses the labels of an NPC's menu and the talk text that belongs to an NPC. npc_menu_options
 * switches on the mode and appends labels in order, so a label's index is also its bit in
 * disabled_mask. The two talk lookups return an empty NpcTalk for values they do not list. No
 * state is kept between calls.
 */
#include "client/windows/npc/npc_menu_options.h"

#include "client/windows/npc/npc_texts.h"

namespace {

constexpr int kWantedBoard = 32;
constexpr int kGuildhallWindow = 7;
constexpr int kCityHallWindow = 13;
constexpr int kShopMenu = 15;
constexpr int kBlacksmithMenu = 24;

const char* first_label(int menu_code) {
  switch (menu_code) {
    case 19: return npc_text::kLearn;
    case 20: return npc_text::kWithdraw;
    case 25: return npc_text::kOffer;
    case 27: return npc_text::kOpenMailBox;
    case 28: return npc_text::kOpenHouse;
    case 29: return npc_text::kBuyPet;
    case 30: return npc_text::kOpenBook;
    case 31: return npc_text::kBuyMounts;
    default: return npc_text::kBuyItem;
  }
}

// Menu codes 25 and 29 to 31 never offer talk in mode 0; the others do unless the talk window is
// already open.
bool talk_allowed(const NpcMenuInputs& in) {
  if (in.menu_code == 25 || (in.menu_code >= 29 && in.menu_code <= 31)) return false;
  return !in.talk_window_open;
}

}  // namespace

NpcMenuOptions npc_menu_options(const NpcMenuInputs& in) {
  NpcMenuOptions out;
  auto& l = out.labels;
  switch (in.mode) {
    case 0:
      // The menu code is tested before first_value, so code 32 gets its own labels whatever window
      // value comes with it.
      if (in.menu_code == kWantedBoard) {
        l = {npc_text::kSearchWanted, npc_text::kBountyBoard};
      } else if (in.first_value == kGuildhallWindow) {
        l = {npc_text::kGuild, npc_text::kSearchGuilds, npc_text::kBank};
      } else {
        l.emplace_back(first_label(in.menu_code));
        if (in.menu_code == 19) l.emplace_back(npc_text::kLearnAll);
        if (talk_allowed(in)) l.emplace_back(npc_text::kTalk);
        if (in.first_value == kCityHallWindow) {
          if (in.stats_unspent) {
            // The bits are set before the two labels are added, so l.size() is the index the first
            // will take. With buy and talk present that is 2, giving bits 2 and 3; without talk,
            // bits 1 and 2.
            out.disabled_mask |= 1u << l.size();
            out.disabled_mask |= 1u << (l.size() + 1);
          }
          l.emplace_back(npc_text::kGetDkSet);
          l.emplace_back(npc_text::kGetDkItem);
        }
      }
      break;
    case 5:
      l = {npc_text::kBuyItem, npc_text::kSellItem};
      if (in.menu_code == kBlacksmithMenu) {
        l.emplace_back(npc_text::kRepair);
        l.emplace_back(npc_text::kRepairAll);
      } else if (in.menu_code == kShopMenu) {
        l.emplace_back(npc_text::kRest);
      }
      // These two menus get the recovery entry where others get talk, so the blacksmith's list has
      // six labels with Cancel.
      if (in.menu_code == kShopMenu || in.menu_code == kBlacksmithMenu) {
        l.emplace_back(npc_text::kRecoveryItems);
      } else if (!in.talk_window_open) {
        l.emplace_back(npc_text::kTalk);
      }
      break;
    case 6:
      l = {npc_text::kOpenMenu, npc_text::kScores, npc_text::kInfo};
      break;
    case 2:
      l.emplace_back(npc_text::kSellItem);
      if (in.repair_possible) l.emplace_back(npc_text::kRepair);
      break;
    case 3:
      l.emplace_back(npc_text::kDeposit);
      break;
    case 4:
      if (!in.talk_window_open) l.emplace_back(npc_text::kTalk);
      break;
    default:
      // An unknown mode returns before Cancel is added, leaving no labels at all; mode 4 with the
      // talk window open still gets Cancel alone.
      return out;
  }
  l.emplace_back(npc_text::kCancel);
  return out;
}

NpcTalk npc_talk_for(int first_value, int second_value) {
  switch (first_value) {
    case 7: return {1, npc_text::kTalkGuildhall};
    case 11:
      if (second_value == 1) return {2, npc_text::kTalkShopKeeper};
      if (second_value == 2) return {3, npc_text::kTalkBlacksmith};
      return {};
    case 13: return {4, npc_text::kTalkCityhall};
    case 14: return {5, npc_text::kTalkWarehouse};
    case 16: return {6, npc_text::kTalkSorcerer};
    default: return {};
  }
}

// Keyed by menu code, unlike npc_talk_for, and the number returned equals that code.
NpcTalk npc_talk_only_for(int menu_code) {
  switch (menu_code) {
    case 21: return {21, npc_text::kTalkGuard};
    case 67: return {67, npc_text::kTalkTownMan};
    case 68: return {68, npc_text::kTalkTownMaiden};
    case 69: return {69, npc_text::kTalkTownMagician};
    default: return {};
  }
}
