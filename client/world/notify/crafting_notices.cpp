/*
 * Turns the server's fishing, manufacturing, crafting, alchemy and farming answers into posted
 * lines, sounds and window changes, and sends the fishing command the other way. notify_crafting
 * needs the game screen and its dialog manager; it first tries the sub-codes that carry state or
 * fields, then looks the rest up in a table of plain lines. A bite sets the fishing flag and the
 * screen's using_skill, and every ending clears both through end_fishing. The contribution cost
 * noted on the game object is charged by a crafting success and dropped by a failure.
 */
#include "client/world/notify/crafting_notices.h"

#include <array>
#include <iterator>
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/effects/character/fishing_state.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/items/workbench_windows.h"
#include "client/windows/fishing/fishing_window.h"
#include "client/world/notify/notice_posting.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace crafting_notices {
namespace {

constexpr int kCraftingWindow = 25;
constexpr int kManufactureType = 6;
constexpr int kSuccessSound = 23;
constexpr int kFailureSound = 24;
constexpr int kCatchSound = 17;
constexpr int kCastSound = 14;
constexpr std::size_t kFishNameAt = 8;
// These 21 bytes at most fit the 41-byte name field below with room left for the closing zero.
constexpr std::size_t kFishNameWidth = 21;
// The item table compares whole name fields.
constexpr std::size_t kItemNameField = 41;
// Values from here on stand for negative amounts.
constexpr int kNegativeBase = 10000;

constexpr std::uint8_t kSucceeded = 1;
constexpr std::uint8_t kFailed = 2;

struct LineAndResult {
  std::uint16_t sub_code;
  const char* text;
  std::uint8_t result;  // 0: the line only
};

// Searched only after the switch in notify_crafting, so a sub-code handled there never reaches
// this table. The farming rows carry 0 and leave the alchemy window's last result as it was.
constexpr LineAndResult kPlainNotices[] = {
    {kWrongIngredients, "Incorrect ingredients to mix the potion.", kFailed},
    {kAlchemyTooLow, "Your alchemy level is too low to mix the potion.", kFailed},
    {kMixFailed, "You failed on mixing a potion.", kFailed},
    {kMixed, "You successfully mixed a potion!", kSucceeded},
    {kFarmingExhausted, "You cannot farm any more.", 0},
    {kFarmingSkillLow, "Farming is not possible with your current farming skill.", 0},
    {kNotFarmland, "This is not an area to farm.", 0},
};

// The cast gives null both for a missing window and for one of another type, so callers need one
// test only.
DialogBox_Alchemy* alchemy_window(DialogManager& windows) {
  return dynamic_cast<DialogBox_Alchemy*>(windows.get_dialog(kAlchemyWindowId));
}

// Writes the result even while the window is closed; alchemy_takes_result is the variant that asks
// for an open one.
void set_alchemy_result(DialogManager& windows, std::uint8_t result) {
  if (DialogBox_Alchemy* alchemy = alchemy_window(windows)) alchemy->last_result = result;
}

// The alchemy window shows the outcome when it is open.
bool alchemy_takes_result(DialogManager& windows, std::uint8_t result) {
  // The return value tells the manufacture handlers whether the alchemy window already shows the
  // outcome, in which case they do not open their own result page. The crafting handlers ignore
  // it.
  if (!windows.is_enabled(kAlchemyWindowId)) return false;
  set_alchemy_result(windows, result);
  return true;
}

// Undoes the two marks fish_biting sets. Caught, lost and stopped all pass through here, so a new
// ending must do the same or the skill stays in use.
void end_fishing(Screen_OnGame& screen) {
  fishing::set_active(false);
  screen.using_skill = 0;
}

void fish_biting(CGame& game, Screen_OnGame& screen, const NotifyReader& message) {
  fishing::set_active(true);
  screen.using_skill = 1;
  notify_post::line(game, "Started to fish...");
  // Zero-filled and copied one short of its size: the name always ends in a zero, and the bytes
  // behind it are zeros too, which a comparison of whole fields relies on. A name of 5 letters
  // leaves 36 zeros.
  std::array<char, kItemNameField> name{};
  const std::string fish = message.text(kFishNameAt, kFishNameWidth);
  fish.copy(name.data(), name.size() - 1);
  const std::uint16_t id = game.find_item_id_by_name(name.data());
  // The line shows the name the item table gives for the id, not the text from the message.
  const std::string shown =
      ItemTextBuilder::instance().item_name_by_id(static_cast<std::int16_t>(id)).text;
  notify_post::line(game, ("A " + shown + " is biting! Click the bobber to pull it out.").c_str());
}

// A cut offer would show a catch nobody named: it is left unopened.
void fishing_offer(DialogManager& windows, const NotifyReader& message) {
  // The size is 12 + 32 = 44 bytes, so a message of 43 is logged and dropped before a field is
  // read.
  if (!message.has(0, kOfferSize)) {
    if (qm::logger::is_enabled(qm::logger::error)) {
      qm::logger::write(1, qm::logger::error,
                        "[notify] fishing offer of " + std::to_string(message.length()) + " bytes ignored");
    }
    return;
  }
  const std::string name = message.text(kOfferNameAt, kOfferNameWidth);
  // The name's pointer is good only until this function returns.
  windows.enable_dialog(DialogBox_Fishing::kId, 0, message.u16(kOfferChanceAt), message.i32(kOfferValueAt),
                        name.c_str());
}

// Fishing ends before the reason is looked at, so an unknown reason still clears the state.
void fishing_stopped(CGame& game, Screen_OnGame& screen, std::uint16_t reason) {
  end_fishing(screen);
  static constexpr const char* kReasons[] = {
      "You can't fish anymore because you were disturbed!",
      "The other player took first the fish. What a pity it is!",
      "You can't fish anymore. The fish left!",
  };
  // Reasons 0 to 2 index the table; from 3 on no line is posted.
  if (reason < std::size(kReasons)) notify_post::line(game, kReasons[reason]);
}

void manufactured(CGame& game, DialogManager& windows, const NotifyReader& message) {
  const bool alchemy_open = alchemy_takes_result(windows, kSucceeded);
  // Closed in both cases: with the alchemy window open it stays closed, otherwise it is opened
  // afresh on its result page. The 1 passed there marks success, where manufacture_failed passes
  // 0.
  windows.disable_dialog(kManufactureWindowId);
  if (!alchemy_open) {
    windows.enable_dialog(kManufactureWindowId, kManufactureType, 1,
                          manufacture_value(message.u16(6)), nullptr);
  }
  if (auto* window =
          dynamic_cast<DialogBox_Manufacture*>(windows.get_dialog(kManufactureWindowId))) {
    // Set after the opening call, and also when the alchemy window took the result.
    window->result_value = message.u16(8);
  }
  notify_post::line(game, "Item manufacture success!");
  notify_post::effect_sound(kSuccessSound);
  notify_post::voice_sound(game);
}

void manufacture_failed(CGame& game, DialogManager& windows) {
  // Unlike a success, a failure shown by the alchemy window leaves the manufacture window as it
  // is.
  if (!alchemy_takes_result(windows, kFailed)) {
    windows.disable_dialog(kManufactureWindowId);
    windows.enable_dialog(kManufactureWindowId, kManufactureType, 0, 0, nullptr);
  }
  notify_post::line(game, "Failed on manufacturing item.");
  notify_post::effect_sound(kFailureSound);
}

void crafted(CGame& game, DialogManager& windows) {
  alchemy_takes_result(windows, kSucceeded);
  // The cost is taken only now that the server confirmed the item. With 50 points and a pending
  // cost of 8 the player keeps 42; the zero below makes a repeated notice take nothing more.
  if (game.player != nullptr) game.player->contribution -= game.pending_contribution_cost;
  game.pending_contribution_cost = 0;
  windows.disable_dialog(kCraftingWindow);
  notify_post::line(game, "Item manufacture success!");
  notify_post::effect_sound(kSuccessSound);
  notify_post::voice_sound(game);
}

void crafting_failed(CGame& game, DialogManager& windows, std::uint32_t reason) {
  alchemy_takes_result(windows, kFailed);
  // Forgotten without being charged, so the next success cannot take the cost of this failed
  // attempt.
  game.pending_contribution_cost = 0;
  // Every reason but 1 and 2, zero included, gets the general text.
  const char* text = reason == 1   ? "There is not enough material"
                     : reason == 2 ? "There is not enough Contribution Point"
                                   : "Crafting failed";
  notify_post::line(game, text);
  notify_post::effect_sound(kFailureSound);
}

// The cast and the pull are one command: the server tells them apart by
// whether a fish bites.
void send_fishing_command(CGame& game) {
  send_fish_attempt(game);
  notify_post::line(game, "Attempting to Fish....");
  notify_post::effect_sound(kCastSound);
  // The bite is used up by this command; the next kFishBiting sets the flag again. using_skill is
  // left for end_fishing.
  fishing::set_active(false);
}

}  // namespace

bool send_fish_attempt(CGame& game) {
  std::array<std::uint8_t, qm::shared::net::kCommonCommandSize> message{};
  const std::int16_t x = game.player != nullptr ? game.player->x : 0;
  const std::int16_t y = game.player != nullptr ? game.player->y : 0;
  make_common_command(message.data(), kFishingCommand, x, y, 0);
  return game.send_message(message.data(), message.size());
}

int manufacture_value(std::uint16_t value) {
  // 9999 stays 9999, 10000 becomes 0 and 10005 becomes -5.
  return value >= kNegativeBase ? kNegativeBase - value : value;
}

}  // namespace crafting_notices

void notify_crafting(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace crafting_notices;
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->dialogs() == nullptr) return;
  DialogManager& windows = *screen->dialogs();
  switch (sub_code) {
    case kFishBiting:
      fish_biting(game, *screen, message);
      return;
    case kBiteChance:
      fishing::set_catch_chance(message.u16(6));
      return;
    case kFishingOffer:
      fishing_offer(windows, message);
      return;
    case kFishCaught:
      end_fishing(*screen);
      notify_post::line(game, "You were successful on fishing!!! ");
      notify_post::effect_sound(kSuccessSound);
      notify_post::effect_sound(kCatchSound);
      notify_post::voice_sound(game);
      return;
    case kFishLost:
      end_fishing(*screen);
      notify_post::line(game, "You failed to fish...");
      notify_post::effect_sound(kFailureSound);
      return;
    case kFishingStopped:
      fishing_stopped(game, *screen, message.u16(6));
      return;
    case kManufactured:
      manufactured(game, windows, message);
      return;
    case kManufactureFailed:
      manufacture_failed(game, windows);
      return;
    case kCrafted:
      crafted(game, windows);
      return;
    case kCraftingFailed:
      crafting_failed(game, windows, message.u32(6));
      return;
    default:
      break;
  }
  // Reached only through the default case. A sub-code found in neither place changes nothing.
  for (const LineAndResult& notice : kPlainNotices) {
    if (notice.sub_code != sub_code) continue;
    notify_post::line(game, notice.text);
    if (notice.result != 0) set_alchemy_result(windows, notice.result);
    return;
  }
}

// Both arguments are ignored, since send_fish_attempt takes the tile from the player record.
bool CGame::fishing_attempt(int, int) {
  crafting_notices::send_fishing_command(*this);
  return true;
}

bool crafting_notices::fishing_bobber_click_handler(CGame& game, int pointer_x, int pointer_y) {
  if (!fishing::hit_bobber(pointer_x, pointer_y)) return false;
  send_fishing_command(game);
  return true;
}
