// Game-master server bytes of any kind: the first byte is the mode, the rest
// is the message after its id, copied to a buffer exactly as long so a read
// past it is caught. Mode 0: a game-master reply (sub-command and payload).
// Mode 1: a tool notification, the next byte picking the item search results
// (even) or the map list (odd), the rest its payload. Mode 2: a map editor
// reply (sub-command and payload) straight to the tester menu's Map tab, its
// state made as the tab's first frame makes it and an edit of each kind
// waiting for its result. Mode 3: the rest as the tester menu's favourites
// file, read again by the window, which keeps at most six recent maps and no
// key its file could not hold. Other modes are kept for later tools. The game
// and its windows persist across inputs, as in play; no window may keep more
// than the layout it reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/core/game.h"
#include "client/core/static_data/static_data_state.h"
#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/gm_reply_routing.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

constexpr std::uint8_t kReplyMode = 0;
constexpr std::uint8_t kNotificationMode = 1;
constexpr std::uint8_t kMapEditorMode = 2;
constexpr std::uint8_t kTesterMenuFileMode = 3;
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
  // The search results stay within their table and their names within
  // their fields, whatever count and bytes the server sends.
  bool long_name = false;
  for (const creator_result& r : w.creator->results) long_name = long_name || r.name.size() > 42;
  if (w.creator->result_count < 0 || w.creator->result_count > DialogBox_ItemCreator::kMaxResults || long_name ||
      w.tester->bots.bots.size() > (qm::shared::net::kMaxMessageSize - 312) / 59) {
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

// Whatever the server sends, the Map tab keeps no more than its arrays, the
// map grid and the bounded edit queues.
void check_map_editor(const World& w) {
  const map_editor::MapEditorState* s = w.tester->map_state.get();
  if (s == nullptr) return;
  constexpr std::size_t kGridCells =
      static_cast<std::size_t>(map_editor::kGridSide) * static_cast<std::size_t>(map_editor::kGridSide);
  bool bad = s->spots.size() > static_cast<std::size_t>(map_editor::kMaxSpots) ||
             s->teleports.size() > static_cast<std::size_t>(map_editor::kMaxTeleports) ||
             s->maps.size() > static_cast<std::size_t>(map_editor::kMaxMapList) ||
             s->monster_types.size() > static_cast<std::size_t>(map_editor::kMaxMonsters) ||
             s->waypoints.size() > static_cast<std::size_t>(map_editor::kMaxMapWaypoints) ||
             s->server_invited.size() > static_cast<std::size_t>(map_editor::kMaxInvited) ||
             s->safe_rows_buffer.size() > kGridCells || s->safe_grid.size() > kGridCells ||
             s->spot_edits.size() > map_editor::kMaxPendingEdits ||
             s->teleport_edits.size() > map_editor::kMaxPendingEdits ||
             s->access_edits.size() > map_editor::kMaxPendingEdits;
  for (const map_editor::MapSpot& spot : s->spots) {
    bad = bad || spot.corners.size() > static_cast<std::size_t>(map_editor::kMaxCorners) ||
          spot.waypoints.size() > static_cast<std::size_t>(map_editor::kMaxSpotWaypoints);
  }
  if (bad) __builtin_trap();
}

void feed_map_editor(World& w, const std::vector<std::uint8_t>& message) {
  if (!w.tester->map_state) w.tester->map_state = std::make_unique<map_editor::MapEditorState>();
  map_editor::MapEditorState& s = *w.tester->map_state;
  map_editor::spot_edit_request(s, 0);
  map_editor::teleport_edit_request(s, 0);
  map_editor::access_edit_request(s, 1);
  w.tester->handle_map_editor_reply(message.data(), message.size());
}

// The file is written by hand as often as by the window: whatever it holds,
// the lists stay small and every key is one a line can carry.
void feed_tester_menu_file(World& w, const std::uint8_t* rest, std::size_t length) {
  {
    std::ofstream out(qm::shared::data::resolve_data_path(tester_menu::kTesterMenuFile),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(rest), static_cast<std::streamsize>(length));
  }
  tester_menu::teleport_tab_state& t = w.tester->teleport;
  t.favorite_maps.clear();
  t.recent_maps.clear();
  w.tester->load_tester_menu_file();
  const auto line_safe = [](const std::string& key) {
    if (key.size() > static_cast<std::size_t>(tester_menu::kMapKeyBytes)) return false;
    for (const char c : key) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7F) return false;
    }
    return true;
  };
  bool bad = t.recent_maps.size() > static_cast<std::size_t>(tester_menu::kMostRecentMaps);
  for (const std::string& key : t.favorite_maps) bad = bad || !line_safe(key);
  for (const std::string& key : t.recent_maps) bad = bad || !line_safe(key);
  if (bad) __builtin_trap();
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
    case kMapEditorMode:
      feed_map_editor(*world, reply_message(data + 1, size - 1));
      check_map_editor(*world);
      break;
    case kTesterMenuFileMode: feed_tester_menu_file(*world, data + 1, size - 1); break;
    default: return 0;
  }
  check_bounds(*world);
  return 0;
}
