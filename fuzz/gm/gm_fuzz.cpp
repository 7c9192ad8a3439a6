// Game-master server bytes of any kind: the first byte is the mode, the rest
// is the message after its id, copied to a buffer exactly as long so a read
// past it is caught. Mode 0: a game-master reply (sub-command and payload).
// Mode 1: a tool notification, the next byte picking the item search results
// (even) or the map list (odd), the rest its payload. Other modes are kept
// for later tools. The game and its windows persist across inputs, as in
// play; no window may keep more than the layout it reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/static_data/static_data_state.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

constexpr std::uint8_t kReplyMode = 0;
constexpr std::uint8_t kNotificationMode = 1;
constexpr std::uint16_t kSearchResults = 2666;
constexpr std::uint16_t kMapList = 2667;

std::int64_t g_now = 1000;

struct World {
  World() {
    qm::shared::set_time_ms_source([] { return g_now; });
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-gm-XXXXXX");
    DialogManager* dialogs = get_game_screen()->dialogs();
    if (dialogs == nullptr) std::terminate();
    npc = dynamic_cast<DialogBox_AdminNpcEditor*>(dialogs->get_dialog(DialogBox_AdminNpcEditor::kId));
    drops = dynamic_cast<DialogBox_AdminDropEditor*>(dialogs->get_dialog(DialogBox_AdminDropEditor::kId));
    creator = dynamic_cast<DialogBox_ItemCreator*>(dialogs->get_dialog(DialogBox_ItemCreator::kId));
    tester = dynamic_cast<DialogBox_TesterMenu*>(dialogs->get_dialog(dialog_id::kTesterMenu));
    if (npc == nullptr || drops == nullptr || creator == nullptr || tester == nullptr) std::terminate();
  }
  CGame* game = nullptr;
  DialogBox_AdminNpcEditor* npc = nullptr;
  DialogBox_AdminDropEditor* drops = nullptr;
  DialogBox_ItemCreator* creator = nullptr;
  DialogBox_TesterMenu* tester = nullptr;
};

std::vector<std::uint8_t> reply_message(const std::uint8_t* rest, std::size_t length) {
  std::vector<std::uint8_t> message(4 + length);
  for (int i = 0; i < 4; ++i) {
    message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(gm_message::kReplyId >> (8 * i));
  }
  if (length > 0) std::memcpy(message.data() + 4, rest, length);
  return message;
}

void check_bounds(const World& w) {
  if (w.npc->snapshot.bytes().size() > DialogBox_AdminNpcEditor::kSnapshotLength ||
      w.npc->step.bytes().size() > DialogBox_AdminNpcEditor::kStepLength ||
      w.drops->page.bytes().size() > DialogBox_AdminDropEditor::kPageLength ||
      w.creator->search_results.bytes().size() > DialogBox_ItemCreator::kResultsLength) {
    __builtin_trap();
  }
  // Pages never hold more than the grids' slots, whatever the server repeats.
  const tester_menu::players_tab_state& players = w.tester->players;
  if (players.inventory_items.size() > static_cast<std::size_t>(kInventorySlots) ||
      players.warehouse_items.size() > static_cast<std::size_t>(kWarehouseSlots) ||
      players.inventory_flags.size() != players.inventory_items.size() ||
      players.warehouse_flags.size() != players.warehouse_items.size()) {
    __builtin_trap();
  }
  // Whatever limits the server sent, every level range stays one the
  // attribute word can hold, so a value list is never longer than 255.
  for (int category = 0; category < 3; ++category) {
    const tester_menu::stat_option_lists lists = w.tester->stat_options_for(category);
    for (const auto* list : {&lists.primary, &lists.secondary, &lists.slaying}) {
      for (const tester_menu::stat_option& o : *list) {
        if (o.step < 1 || o.min < 1 || o.min > o.max || o.max > tester_menu::kMaxStatLevel) {
          __builtin_trap();
        }
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  g_now += 1500;
  switch (data[0]) {
    case kReplyMode: {
      const std::vector<std::uint8_t> message = reply_message(data + 1, size - 1);
      if (!world->game->notify_dispatch(gm_message::kReplyId, message.data(), message.size())) {
        __builtin_trap();
      }
      break;
    }
    case kNotificationMode: {
      if (size < 2) return 0;
      const std::uint16_t code = (data[1] & 1) != 0 ? kMapList : kSearchResults;
      const std::vector<std::uint8_t> message = qm::fuzz::notify_message(code, data + 2, size - 2);
      if (!world->game->notify_dispatch(qm::shared::net::kMsgNotify, message.data(), message.size())) {
        __builtin_trap();
      }
      break;
    }
    default: return 0;
  }
  check_bounds(*world);
  return 0;
}
