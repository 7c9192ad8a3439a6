// Feeds arbitrary bytes to the game object's chat receive handler as either
// chat form (first byte, bit 0), then the decoded text through the link
// insertion and the wrapper the handler uses. The message is copied to a
// buffer exactly as long, so any read past it is caught. One game object with
// a map window, a local player and a few named items persists across inputs.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

struct World {
  World() : game(0, 0) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    player.object_id = 7;
    player.name = "Hero";
    player.x = 140;
    player.y = 140;
    player.hp = 50;
    game.player = &player;
    game.item_table.resize(7000);
    const char* names[] = {"Sword", "Long Bow", "A", "[x]", "Ring of the Deep"};
    for (int i = 0; i < 5; ++i) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(i + 1);
      item->name = names[i];
      game.item_table[static_cast<std::size_t>(i + 1)] = std::move(item);
    }
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    game.name_aliases["Hero"] = "Champion";
  }
  CGame game;
  CPlayer player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return std::int64_t{123456}; });
    return new World();
  }();
  if (size == 0) return 0;
  const std::uint32_t id = (data[0] & 1) != 0 ? kMsgChatLinks : kMsgChatPlain;
  std::vector<std::uint8_t> message(size - 1 + 4);
  for (int i = 0; i < 4; ++i) message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(id >> (8 * i));
  if (size > 1) std::memcpy(message.data() + 4, data + 1, size - 1);
  world->game.on_chat_message(message.data(), message.size());
  const ReceivedChat chat = read_chat_message(message.data(), message.size());
  if (!chat.valid) return 0;
  std::string text = world->game.insert_item_links(chat.text, chat.links);
  world->game.apply_display_aliases(text);
  static_cast<void>(world->game.wrap_chat_text(chat.name + ": " + text));
  return 0;
}
