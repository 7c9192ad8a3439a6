// A game screen in the world with its windows, a fake clock, the window-less
// input and the game socket joined to a scripted server on 127.0.0.1, so the
// keys' sends can be read back byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/fresh_statics.h"

namespace qm::test {

inline std::uint16_t u16_at(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t u32_at(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
         (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

class KeysFixture : public SocketTest {
 protected:
  KeysFixture() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    EventMessageLog::instance().clear();
    screen = std::make_unique<Screen_OnGame>(&game);
    screen->on_initialize();
    game.m_game_socket.reset();
    GameModeManager::instance().set_mode(4);
    game.player->x = 120;
    game.player->y = 130;
    game.player->name = "Hero";
    game.item_table.resize(7000);
    ItemTextBuilder::instance().set_item_table(&game.item_table);
  }
  ~KeysFixture() override {
    // A string of the test body the box may be bound to is gone by now: the
    // box goes without writing into it.
    text_input_manager::instance().bound_text = nullptr;
    text_input_manager::end_input();
    ItemTextBuilder::instance().set_item_table(nullptr);
    screen.reset();
    game.player = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  CPlayer& player() { return *game.player; }

  // The game socket talks to the scripted server from here on.
  void join_server() {
    handshake();
    joined = true;
  }

  // Runs `act` with the joined socket as the game's and waits for `expected`
  // messages at the server; returns every message that arrived meanwhile.
  template <typename Act>
  std::vector<Bytes> sent_by(std::size_t expected, Act act) {
    if (!joined) join_server();
    const std::size_t before = server->received().size();
    std::swap(game.m_game_socket, socket);
    act();
    std::swap(game.m_game_socket, socket);
    if (expected > 0) pump_until([&] { return server->received().size() >= before + expected; });
    // A little longer, so a message too many would show.
    for (int i = 0; i < 30; ++i) step();
    return {server->received().begin() + static_cast<std::ptrdiff_t>(before),
            server->received().end()};
  }

  // The commands of the common command message among `sent`.
  static std::vector<Bytes> commands(const std::vector<Bytes>& sent, std::uint16_t command) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == 0x0FA314DC && u16_at(m, 4) == command) out.push_back(m);
    }
    return out;
  }

  // A new frame with `key` newly pressed (held modifiers stay down).
  bool press(int key) {
    input()->feed_key_up(key);
    input()->begin_frame();
    input()->feed_key_down(key);
    return screen->on_key_down(key);
  }
  // The key stays down and the system repeats it.
  bool repeat(int key) {
    input()->begin_frame();
    input()->feed_key_down(key);
    return screen->on_key_down(key);
  }
  void release(int key) {
    input()->feed_key_up(key);
    screen->on_key_up(key);
  }
  void hold(int key) { input()->feed_key_down(key); }
  void let_go(int key) { input()->feed_key_up(key); }

  std::vector<std::string> event_lines() const {
    std::vector<std::string> out;
    for (const auto& line : EventMessageLog::instance().second()) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    for (const auto& line : EventMessageLog::instance().first()) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    return out;
  }
  bool posted(const std::string& text) const {
    const auto lines = event_lines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  CItem& give_item(int slot, int id, std::uint64_t count = 1) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->count = count;
    item->durability = 5;
    CItem& out = *item;
    player().inventory[static_cast<std::size_t>(slot)] = std::move(item);
    return out;
  }
  CItem& define_item(int id, const std::string& name, int kind = 0) {
    auto definition = std::make_unique<CItem>();
    definition->id = static_cast<std::int16_t>(id);
    definition->name = name;
    definition->item_kind = static_cast<std::uint8_t>(kind);
    CItem& out = *definition;
    game.item_table[static_cast<std::size_t>(id)] = std::move(definition);
    return out;
  }

  FreshStatics statics;
  std::int64_t now = 500000;
  SettingsHome home;
  TestGame game;
  std::unique_ptr<Screen_OnGame> screen;
  bool joined = false;
};

}  // namespace qm::test
