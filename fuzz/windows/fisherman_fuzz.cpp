// The Fisherman's two notices of any length and content (the same bytes the
// profile card takes), read on their own
// and, where the client library is built, routed through the game's notify
// dispatch into window 114 of the running game screen, which then draws the
// page the input picks. The first byte picks the notice; the rest is its body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/windows/fishing/fisherman_messages.h"
#include "common/message_reader.h"

#if defined(QM_FUZZ_FISHERMAN_WINDOW)
#include "client/core/game_queries.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/fishing/fisherman_window.h"
#include "fuzz/game_screen_world.h"

namespace {

void feed_window(const std::vector<std::uint8_t>& message, std::uint8_t pick) {
  static CGame* game = qm::fuzz::start_game_screen("/tmp/qm-fuzz-fisherman-XXXXXX");
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) __builtin_trap();
  auto* window = dynamic_cast<DialogBox_Fisherman*>(dialogs->get_dialog(DialogBox_Fisherman::kId));
  if (window == nullptr) __builtin_trap();
  game->notify_dispatch(qm::shared::net::kMsgNotify, message.data(), message.size());
  if (window->shop_entries.size() > 32 || window->fish_prices.size() > 32 || window->recipes.size() > 16) {
    __builtin_trap();
  }
  window->set_page(static_cast<FishermanPage>(pick % 4));
  window->shop_tab = (pick >> 2) % 3;
  window->shop_selection = pick >> 4;
  window->recipe_selection = pick >> 3;
  window->on_draw();
  if (window->quantity < 1 || window->quantity > DialogBox_Fisherman::kMaxQuantity) __builtin_trap();
}

}  // namespace
#endif

void fuzz_fisherman(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const bool result = (data[0] & 1) != 0;
  std::vector<std::uint8_t> message(6 + size - 1);
  const std::uint32_t id = 0x0FA314D0;
  for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  const std::uint16_t code = result ? fisherman::kNotifyResult : fisherman::kNotifyData;
  message[4] = static_cast<std::uint8_t>(code);
  message[5] = static_cast<std::uint8_t>(code >> 8);
  for (std::size_t i = 1; i < size; ++i) message[5 + i] = data[i];
  const qm::common::MessageReader reader(message.data(), message.size());
  if (result) {
    const fisherman::Result r = fisherman::read_result(reader);
    static_cast<void>(r);
  } else {
    const fisherman::Data d = fisherman::read_data(reader);
    if (d.shop.size() > 32 || d.fish_prices.size() > 32 || d.recipes.size() > 16) std::abort();
  }
#if defined(QM_FUZZ_FISHERMAN_WINDOW)
  feed_window(message, data[0] >> 1);
#endif
}
