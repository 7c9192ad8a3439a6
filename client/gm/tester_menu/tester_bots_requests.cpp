// The Bots tab's senders: each request goes out whole and restarts the
// tab's poll.
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/gm/tester_menu/bots_messages.h"
#include "client/gm/tester_menu/bots_texts.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace {

// Every sender below ends here, so the time of the last request is noted in one place. The clock
// value is narrowed to 32 bits, so code that compares it should use the same unsigned width.
void send_request(DialogBox_TesterMenu& window, const tester_menu::BotsRequest& m) {
  window.send_message(m.data(), m.size(), true);
  window.bots.bots_request_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

}  // namespace

void DialogBox_TesterMenu::send_bots_request(int operation) {
  send_request(*this, tester_menu::bots_request(operation));
}

// Asks for the opposite of the state now known. bots_enabled itself is left alone here, so a
// second call before it changes asks for the same thing again.
void DialogBox_TesterMenu::send_bots_switch() {
  send_request(*this, tester_menu::bots_switch_request(!bots.bots_enabled));
}

void DialogBox_TesterMenu::send_bots_create(const std::string& map_key) {
  tester_menu::BotsCreate create;
  // The loop runs over the request's counts, so bots.bot_counts needs at least as many entries.
  for (std::size_t i = 0; i < create.counts.size(); ++i) {
    create.counts[i] = tester_menu::bot_count_of(bots.bot_counts[i]);
  }
  create.equipment = bots.bot_equipment;
  create.aggression = bots.bot_aggression;
  // A negative choice means none was made, and the server's drop flag decides. Otherwise only 1
  // turns drops on: choice 0 sends false even when the server flag is set.
  create.drop = bots.bot_drop_choice >= 0 ? bots.bot_drop_choice == 1
                                          : (bots.bot_server_flags & tester_menu::kServerFlagDrop) != 0;
  create.afk = bots.bot_afk_mode == 1;
  create.items = bots.bot_items;
  create.map_key = map_key;
  create.role = bots.bot_role;
  send_request(*this, tester_menu::bots_create_request(create));
}

void DialogBox_TesterMenu::send_bots_equip() {
  if (bots.equip_step != tester_menu::kEquipStepSend) return;
  // The step is cleared before the check, so a refused attempt uses it up as well and the caller
  // must set it again.
  bots.equip_step = 0;
  // Equipment 0 is accepted as long as items were picked; only when both are missing is there
  // nothing to send.
  if (bots.bot_equipment == 0 && bots.bot_items.empty()) {
    show_line(tester_menu::bots_texts::kChooseEquipment, tester_menu::kEquipRefusedColour);
    return;
  }
  // A request names one bot: each bot of the target gets its own.
  std::vector<std::string> names;
  if (bots.equip_target == tester_menu::kEquipMarkedTarget) {
    names.assign(bots.marked_bots.begin(), bots.marked_bots.end());
  }
  // Three marked bots give three requests with the same equipment and items. The marks stay set
  // afterwards.
  for (const std::string& name : names) {
    tester_menu::BotsEquip equip;
    equip.equipment = bots.bot_equipment;
    equip.items = bots.bot_items;
    equip.bot = name;
    send_request(*this, tester_menu::bots_equip_request(equip));
  }
}

// The target is a bot's name. The list uses this for both the act and the remove operation.
void DialogBox_TesterMenu::send_bots_target(int operation, const std::string& target) {
  send_request(*this, tester_menu::bots_target_request(operation, target));
}
