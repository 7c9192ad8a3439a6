// A game in the world with the game screen current, the player on a small
// map, its socket joined to a scripted server, and a side channel that
// records what it is offered; notifications are fed to the player-state and
// kill families. It runs in a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/windows/chat/event_message_log.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/notify_families.h"
#include "client/world/notify/player_notices.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/temp_dir.h"

namespace qm::test {

inline constexpr std::uint32_t kNotifyId = 0x0FA314D0;

// Records every message offered to the side channel and takes none unless told.
class SideChannelGame : public TestGame {
 public:
  bool udp_channel_send(const std::uint8_t* bytes, std::size_t length,
                        qm::shared::net::ASIOSocket&) override {
    offered.emplace_back(bytes, bytes + length);
    return takes;
  }
  std::vector<Bytes> offered;
  bool takes = false;
};

class PlayerNoticesTest : public ::testing::Test {
 protected:
  static constexpr int kX = 100;
  static constexpr int kY = 100;
  static constexpr std::uint16_t kSelf = 7;

  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock_ms; });
    qm::shared::render::install_input_without_window();
    ConfigManager::get().display.screenshotOnKill = false;
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = server.port();
    make_current(game, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(pump_until([&] { return server.received().size() == 1; }));
    server.clear_received();

    game.now_ms = 50000;
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(kX - 40, kY - 40);
    game.effects = std::make_unique<EffectManager>(&game);
    p = game.player;
    ASSERT_NE(p, nullptr);
    p->object_id = kSelf;
    p->name = "Hero";
    p->appearance_type = 1;
    p->x = kX;
    p->y = kY;
    p->hp = 20;
    place(kSelf, kX, kY);
  }
  void TearDown() override {
    ConfigManager::get().display.screenshotOnKill = true;
    TravelManager::instance().travel_in_progress = false;
    qm::shared::set_time_ms_source(nullptr);
    qm::shared::render::destroy_window();
  }

  void place(std::uint16_t id, int x, int y) {
    MapCell* cell = game.map_data->cell_at(x, y);
    ASSERT_NE(cell, nullptr);
    cell->object_id = id;
    cell->object_type = 1;
  }

  void state(std::uint16_t sub_code, const MessageBuilder& m) {
    notify_player_state(game, sub_code, NotifyReader(m.data(), m.size()));
  }
  void kills(std::uint16_t sub_code, const MessageBuilder& m) {
    notify_kills(game, sub_code, NotifyReader(m.data(), m.size()));
  }
  static MessageBuilder message(std::uint16_t sub_code) { return MessageBuilder(kNotifyId, sub_code); }
  // As the network poll hands a received message to the game.
  void deliver(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }

  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      game.poll_game_socket();
      server.pump(1);
    }
    return done();
  }
  // What the server received since the last call; waits for `expected`
  // messages, then a little longer so that extra ones show.
  std::vector<Bytes> sent(std::size_t expected) {
    pump_until([&] { return server.received().size() >= expected; });
    for (int i = 0; i < 5; ++i) {
      game.poll_game_socket();
      server.pump(1);
    }
    std::vector<Bytes> out = server.received();
    server.clear_received();
    return out;
  }

  // Event lines with their colour codes, each list oldest first.
  std::vector<std::pair<std::string, int>> lines() const {
    std::vector<std::pair<std::string, int>> out;
    for (const auto* list : {&EventMessageLog::instance().second(), &EventMessageLog::instance().first()}) {
      for (const EventLine& line : *list) {
        if (!line.text.empty()) out.emplace_back(line.text, line.colour_code);
      }
    }
    return out;
  }

  // The status texts over an object, in slot order.
  std::vector<std::pair<int, std::string>> texts_of(std::int32_t id) {
    std::vector<std::pair<int, std::string>> out;
    FloatingTextList& list = screen->floating_texts();
    for (int slot = 1; slot < kFloatingTextSlots; ++slot) {
      const FloatingText* t = list.get_slot(slot);
      if (t != nullptr && t->owner == id) out.emplace_back(t->status_kind, t->text);
    }
    return out;
  }

  std::int64_t clock_ms = 1000000;
  // Notices that save (the remembered mount) write here, not beside the tests.
  TempDir folder;
  ScopedWorkingDir in_folder{folder.path()};
  FreshStatics statics;
  SettingsHome home;
  NetScriptedServer server;
  SideChannelGame game;
  Screen_OnGame* screen = nullptr;
  CPlayer* p = nullptr;
};

}  // namespace qm::test
