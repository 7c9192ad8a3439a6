// What the NPC action menu and the city hall show the player.
#pragma once

namespace npc_text {

// Option labels.
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kSearchWanted = "Search Wanted";
inline constexpr const char* kBountyBoard = "Bounty Board";
inline constexpr const char* kGuild = "Guild";
inline constexpr const char* kSearchGuilds = "Search Guilds";
inline constexpr const char* kBank = "Bank";
inline constexpr const char* kLearn = "Learn";
inline constexpr const char* kWithdraw = "Withdraw";
inline constexpr const char* kOffer = "Offer";
inline constexpr const char* kOpenMailBox = "Open Mail Box";
inline constexpr const char* kOpenHouse = "Open House";
inline constexpr const char* kBuyPet = "Buy Pet";
inline constexpr const char* kOpenBook = "Open Book";
inline constexpr const char* kBuyMounts = "Buy Mounts";
inline constexpr const char* kBuyItem = "Buy Item";
inline constexpr const char* kLearnAll = "Learn All";
inline constexpr const char* kTalk = "Talk";
inline constexpr const char* kGetDkSet = "Get Dk Set";
inline constexpr const char* kGetDkItem = "Get Dk Item";
inline constexpr const char* kSellItem = "Sell Item";
inline constexpr const char* kRepair = "Repair";
inline constexpr const char* kRepairAll = "Repair All";
inline constexpr const char* kRest = "Rest";
inline constexpr const char* kRecoveryItems = "Recovery Items";
inline constexpr const char* kOpenMenu = "Open Menu";
inline constexpr const char* kScores = "Scores";
inline constexpr const char* kInfo = "Info";
inline constexpr const char* kDeposit = "Deposit";
inline constexpr const char* kGive = "Give";
inline constexpr const char* kTrade = "Trade";

// Small boxes and the give panel.
inline constexpr const char* kItemTo = "{} to";
// Two placeholder styles live in this namespace: "{}" here and printf's "%s" and "%d" elsewhere. A
// text has to go to the formatter that knows its style, or the marker is shown as it stands.
inline constexpr const char* kGiveOrTrade = "Give or trade ";
// The space at the front, like the one ending the text before it, lets a name be joined between
// the two: "Give or trade " + "Dagger" + " to:".
inline constexpr const char* kGiveOrTradeTail = " to:";
inline constexpr const char* kTargetQuestion = "%s?";

// The rest tip.
inline constexpr const char* kRestTip1 = "Restores your health, mana and stamina points";
// Continues the sentence the first tip line leaves open, so the two have to stay together and in
// this order.
inline constexpr const char* kRestTip2 = "and resets their regen timers.";
inline constexpr const char* kRestTip3 = "Also restores hunger.";
// The amount is part of the text and is not filled in, so it has to be edited by hand whenever the
// price of a rest changes.
inline constexpr const char* kRestCost = "Cost: 100 gold";

// Event lines.
inline constexpr const char* kTransactionOpen = "Item transaction not finished.";
inline constexpr const char* kTooFarGive = "Too far to give the item.";
inline constexpr const char* kTooFarExchange = "Too far to exchange item.";
inline constexpr const char* kNoSellGold = "You cannot sell gold.";
inline constexpr const char* kWarehouseFull = "There is no empty space left in warehouse.";
inline constexpr const char* kSpendStatsFirst =
    "Choose your class and spend your stat points first (Level Up window).";
// NpcTalk holds its text as a bare pointer. String literals like these last as long as the
// program, so such a pointer needs no owner and is never freed.
inline constexpr const char* kTalkGuildhall = "Talking to Guildhall Officer...";
inline constexpr const char* kTalkShopKeeper = "Talking to Shop Keeper...";
inline constexpr const char* kTalkBlacksmith = "Talking to Blacksmith Keeper...";
inline constexpr const char* kTalkCityhall = "Talking to Cityhall Officer...";
inline constexpr const char* kTalkWarehouse = "Talking to Warehouse Keeper...";
inline constexpr const char* kTalkSorcerer = "Talking to Sorcerer...";
inline constexpr const char* kTalkGuard = "Talking to Guard...";
inline constexpr const char* kTalkTownMan = "Talking to a town man...";
inline constexpr const char* kTalkTownMaiden = "Talking to a town maiden...";
inline constexpr const char* kTalkTownMagician = "Talking to a town magician...";

// City hall.
inline constexpr const char* kCityHallTitle = "Cityhall Officer";
inline constexpr const char* kWantedList = "Wanted List";
inline constexpr const char* kTakePrizeGold = "Take the Prize Gold";
inline constexpr const char* kHeroEquipment = "Hero's Equipment";
inline constexpr const char* kTeleportList = "Teleport List";
inline constexpr const char* kOathmereStore = "Oathmere Store";
inline constexpr const char* kItemStore = "Item Store";
// The prize question is one sentence cut into three lines in the middle of phrases. Only the
// second line takes a value: 500 turns it into "activities is 500 Gold. Do", which makes sense
// only between the other two.
inline constexpr const char* kPrizeLine1 = "The prize gold for your";
inline constexpr const char* kPrizeLine2 = "activities is {} Gold. Do";
inline constexpr const char* kPrizeLine3 = "you wish to receive this now?";
inline constexpr const char* kYes = "Yes";
inline constexpr const char* kNo = "No";
// The same name also exists in npc_talk_text, prompt_text and service_text. Keep the namespace in
// front of it, since a scope that opens two of them with using directives makes the plain name
// ambiguous.
inline constexpr const char* kOk = "OK";
inline constexpr const char* kCitizenshipAcquired = "Congratulations!! You acquired Citizenship";
inline constexpr const char* kCitizenshipFailed1 = "Failed on acquiring citizenship!";
// The second and third failure lines form one sentence, so neither reads properly without the
// other.
inline constexpr const char* kCitizenshipFailed2 = "Low Level or Criminal Character";
inline constexpr const char* kCitizenshipFailed3 = "can't be a citizen";
inline constexpr const char* kEkAndContribution = "EK: %d   Contrib: %d";
// Prints its two ints in the order given: 3 and 5 show "3 / 5 pieces", so the owned count goes
// first.
inline constexpr const char* kPiecesOwned = "%d / %d pieces";
inline constexpr const char* kRemaining = "Remaining: %d EK";
inline constexpr const char* kSetComplete = "Set complete";
inline constexpr const char* kObtained = "Obtained";
inline constexpr const char* kEkPrice = "%d EK";
// The number of pieces comes before the price: 2 and 300 give "Buy 2 for 300 EK". The plan title
// below takes the same two values in the same order.
inline constexpr const char* kBuyPlan = "Buy %d for %d EK";
inline constexpr const char* kNotEnoughEk = "Not enough EK";
inline constexpr const char* kBack = "Back";
// The plural is fixed in the text, so a count of 1 reads "1 pieces".
inline constexpr const char* kPlanTitle = "%d pieces for %d EK";
inline constexpr const char* kAcquirePieces = "Acquire these pieces?";
inline constexpr const char* kAcquireItem = "Acquire this item?";
inline constexpr const char* kAccept = "Accept";

}  // namespace npc_text
