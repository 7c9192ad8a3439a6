// Wanted list and bounty board notices of any bytes: the first byte picks
// the sub-code (3116 or 3201), the rest is the message after its id and
// sub-code, copied to a buffer exactly as long so any read past it is
// caught. The game and its windows persist across inputs, as in play;
// afterwards the board must hold at most 30 records with terminated names
// and draw.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

constexpr std::array<std::uint16_t, 2> kCodes = {3116, 3201};
std::int64_t g_now = 1000;

struct World {
  World() {
    qm::shared::set_time_ms_source([] { return g_now; });
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-bounties-XXXXXX");
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr || screen->dialogs() == nullptr) std::terminate();
    window = dynamic_cast<DialogBox_Bounties*>(screen->dialogs()->get_dialog(DialogBox_Bounties::kId));
    wanted = dynamic_cast<DialogBox_WantedList*>(screen->dialogs()->get_dialog(DialogBox_WantedList::kId));
    if (window == nullptr || wanted == nullptr) std::terminate();
    game->player->name = "Hero";
  }
  CGame* game = nullptr;
  DialogBox_Bounties* window = nullptr;
  DialogBox_WantedList* wanted = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  g_now += 1500;
  const std::uint16_t code = kCodes[data[0] % kCodes.size()];
  const std::vector<std::uint8_t> message = qm::fuzz::notify_message(code, data + 1, size - 1);
  const std::uint32_t id = qm::shared::net::kMsgNotify;
  if (!world->game->notify_dispatch(id, message.data(), message.size())) __builtin_trap();

  DialogBox_Bounties& w = *world->window;
  if (w.record_count < 0 || w.record_count > 30) __builtin_trap();
  for (int i = 0; i < w.record_count; ++i) {
    if (w.records[static_cast<std::size_t>(i)].name[10] != '\0') __builtin_trap();
  }
  // Every tab once: the form reads the records by the typed name too.
  w.target_name = w.record_count > 0 ? std::string(w.records[0].name) : std::string("Nobody");
  for (int t = 0; t < 3; ++t) {
    w.tab = t;
    w.on_draw();
  }
  w.tab = 0;

  DialogBox_WantedList& list = *world->wanted;
  if (list.entry_count < 0 || list.entry_count > static_cast<int>(kWantedEntries)) __builtin_trap();
  for (int i = 0; i < list.entry_count; ++i) {
    if (list.entries[static_cast<std::size_t>(i)].name[10] != '\0') __builtin_trap();
  }
  // Every sort and a search: the visible list stays within the entries.
  std::array<int, kWantedEntries> order{};
  list.search_text = "a";
  for (int sort = 0; sort < 3; ++sort) {
    list.sort_mode = sort;
    const int visible = filter_and_sort_wanted(list, order);
    if (visible < 0 || visible > list.entry_count) __builtin_trap();
    for (int i = 0; i < visible; ++i) {
      if (order[static_cast<std::size_t>(i)] < 0 || order[static_cast<std::size_t>(i)] >= list.entry_count) __builtin_trap();
    }
  }
  list.selected_name = list.entry_count > 0 ? std::string(list.entries[0].name) : std::string();
  list.on_draw();
  list.selected_name.clear();
  list.on_draw();
  return 0;
}
