// Title and achievement notices of any bytes: the first byte picks the
// sub-code (3069, 3196, 3208, 3209, 3210 or 3211), the rest is the message
// after its id and sub-code, copied to a buffer exactly as long so any read
// past it is caught. The game and its windows persist across inputs, as in
// play; afterwards the achievement list, the toast queue and the lookups the
// name plates use must stay bounded and answer.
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
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "fuzz/game_screen_world.h"

namespace {

constexpr std::array<std::uint16_t, 6> kCodes = {3069, 3196, 3208, 3209, 3210, 3211};
std::int64_t g_now = 1000;

struct World {
  World() {
    qm::shared::set_time_ms_source([] { return g_now; });
    game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-titles-XXXXXX");
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr || screen->dialogs() == nullptr) std::terminate();
    window = dynamic_cast<DialogBox_Achievements*>(screen->dialogs()->get_dialog(DialogBox_Achievements::kId));
    if (window == nullptr) std::terminate();
    game->player->name = "Hero";
  }
  CGame* game = nullptr;
  DialogBox_Achievements* window = nullptr;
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

  DialogBox_Achievements& w = *world->window;
  w.draw_unlock_toast();
  if (w.book.toasts.size() > achievement_wire::kMaxToasts) __builtin_trap();
  // Ids are 16 bits: a list longer than every id means an entry was listed twice.
  if (w.book.list.size() > 65536) __builtin_trap();
  for (int c = 0; c < DialogBox_Achievements::kCategories; ++c) {
    w.category = c;
    for (const Achievement* a : w.visible_entries()) {
      if (a->category > achievement_wire::kLastCategory || a->goal == 0) __builtin_trap();
      const char* name = w.title_name(a->id);
      if (name == nullptr || std::strlen(name) > 32) __builtin_trap();
    }
  }
  w.category = 0;
  return 0;
}
