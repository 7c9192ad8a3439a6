// Shared pieces of the chat tests: received chat messages as bytes and a game
// whose screen is current.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game_mode_manager.h"
#include "client/core/settings/config_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/windows/chat/chat_manager.h"
#include "tests/support/chat_lines.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace qm::test {

using ChatBytes = std::vector<std::uint8_t>;

struct LinkRecordSpec {
  int item_id = 0;
};

// Builds one received chat message. The link layout is used when count is not negative or link_ids
// has entries, otherwise the plain one. A non-negative count overrides link_ids.size(), so a test
// can announce a number of links that differs from the records present. The default position (100,
// 200) lies inside the map window that ChatGameTest sets up.
inline ChatBytes chat_bytes(std::uint16_t sender, const std::string& name, int channel,
                            const std::string& text, const std::vector<int>& link_ids = {},
                            int count = -1, std::int16_t x = 100, std::int16_t y = 200) {
  const bool links = count >= 0 || !link_ids.empty();
  const std::size_t at = links ? kChatLinkTextOffset : kChatHeaderSize;
  // The extra byte stays zero and terminates the text. Zero filling also covers the name's unused
  // bytes and the parts of a link record that are not set below.
  ChatBytes m(at + text.size() + 1, 0);
  qm::shared::net::put_u32(m.data(), links ? kMsgChatLinks : kMsgChatPlain);
  qm::shared::net::put_u16(m.data() + 4, sender);
  qm::shared::net::put_u16(m.data() + 6, static_cast<std::uint16_t>(x));
  qm::shared::net::put_u16(m.data() + 8, static_cast<std::uint16_t>(y));
  // The name field is bytes 10 to 20, so a longer name is cut at 11 bytes and cannot run into the
  // channel at byte 21. An 11-byte name has no terminator in its field.
  std::memcpy(m.data() + 10, name.data(), std::min<std::size_t>(name.size(), 11));
  m[21] = static_cast<std::uint8_t>(channel);
  if (links) {
    m[22] = static_cast<std::uint8_t>(count >= 0 ? count : static_cast<int>(link_ids.size()));
    // Records lie 38 bytes apart from byte 23, so the third starts at 23 + 2 * 38 = 99. At most
    // five are written, even if count announces more.
    for (std::size_t i = 0; i < link_ids.size() && i < 5; ++i) {
      qm::shared::net::put_u16(m.data() + 23 + i * 38, static_cast<std::uint16_t>(link_ids[i]));
    }
  }
  std::memcpy(m.data() + at, text.data(), text.size());
  return m;
}

// A game with its world screen current, a player record, a map window
// around (60..140, 160..240) and clean chat singletons.
class ChatGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // Kept so that TearDown can put the display settings back, since the configuration outlives
    // the test.
    saved_display_ = ConfigManager::get().display;
    make_current(game, "Screen_OnGame",
                 [](CGame* owner) { return std::make_unique<Screen_OnGame>(owner); });
    screen = get_game_screen();
    ASSERT_NE(screen, nullptr);
    // The game gets a plain pointer to a fixture member. TearDown clears it because player is
    // declared after game and is therefore destroyed first.
    game.player = &player;
    player.name = "Me";
    player.object_id = 500;
    player.tile_x = 120;
    player.tile_y = 130;
    game.map_data = std::make_unique<CMapData>(nullptr);
    game.map_data->set_pivot(60, 160);
    game.now_ms = 100000;
    ChatManager& chat = ChatManager::instance();
    // The reset comes before the flags below, so they hold whatever state the reset leaves.
    chat.reset();
    chat.chat_public = true;
    chat.listen_whispers = true;
    chat.public_chat_allowed = true;
    chat.tab_whisper_name.clear();
    EventMessageLog::instance().clear();
    text_input_manager::end_input();
    text_input_manager::instance().chat_mode = false;
  }
  void TearDown() override {
    text_input_manager::end_input();
    ChatManager::instance().reset();
    ChatManager::instance().shutdown();
    game.player = nullptr;
    GameModeManager::instance().reset();
    ConfigManager::get().display = saved_display_;
    qm::shared::render::destroy_window();
  }

  // Hands the bytes straight to the game's handler, so no connection is needed to test reception.
  void receive(const ChatBytes& m) { game.on_chat_message(m.data(), m.size()); }
  // Looks for an exact match in both notice lists, so the caller need not know which list a notice
  // went to.
  static bool event_posted(const std::string& text) {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  // Reverses the order of the shared helper's list. The qualified name matters: an unqualified
  // call would find this method and recurse.
  static std::vector<std::string> chat_texts() {
    std::vector<std::string> out = qm::test::chat_texts();
    return {out.rbegin(), out.rend()};
  }

  // Declared before game, so the settings home exists while the game is built and until it is
  // gone.
  SettingsHome home;
  TestGame game;
  CPlayer player;
  Screen_OnGame* screen = nullptr;
  ConfigManager::DisplaySection saved_display_;
};

}  // namespace qm::test

#include "client/net/asio_socket.h"
#include "client/net/udp_channel.h"
#include "tests/support/net_scripted_server.h"
#include "tests/client/game_server_link.h"

namespace qm::test {

// The chat game connected to a scripted server on 127.0.0.1, which records
// every message the client sends.
class ChatNetTest : public ChatGameTest {
 protected:
  // The base fixture runs first because connecting needs the finished game. A failed connection
  // ends the setup here.
  void SetUp() override {
    ChatGameTest::SetUp();
    ASSERT_TRUE(connect_game_to(game, server));
    // The "waiting for the server" card the connection put up.
    GameModeManager::instance().clear_overlay();
  }
  void TearDown() override {
    // The socket goes before the shared UDP channel is shut down and before the base fixture takes
    // the game's state apart.
    game.m_game_socket.reset();
    qm::shared::net::udp_channel_shutdown();
    ChatGameTest::TearDown();
  }
  void pump_once() { pump_game_once(game, server); }
  template <typename Done>
  bool pump(Done done) {
    return pump_game_until(game, server, done);
  }
  // Every message received so far with one of these ids, after letting the
  // last sends arrive.
  std::vector<ChatBytes> sent(std::initializer_list<std::uint32_t> ids, std::size_t at_least = 0) {
    // Filters the server's whole record anew on each call. Nothing is removed from it, so a later
    // call to sent() returns the earlier messages again.
    const auto take = [&] {
      std::vector<ChatBytes> out;
      for (const ChatBytes& m : server.received()) {
        // Too short to hold the four-byte id read next.
        if (m.size() < 4) continue;
        const std::uint32_t id = qm::shared::net::get_u32(m.data());
        for (std::uint32_t wanted : ids) {
          if (id == wanted) out.push_back(m);
        }
      }
      return out;
    };
    // The result is not checked: if the wait runs out, the caller gets what did arrive and its own
    // comparison fails.
    pump([&] { return take().size() >= at_least; });
    for (int i = 0; i < 10; ++i) pump_once();
    return take();
  }
  std::vector<std::string> sent_texts(std::size_t at_least = 0) {
    std::vector<std::string> out;
    // The two layouts put the text at different offsets, so the id picks the offset. The string is
    // built up to the message's zero byte.
    for (const ChatBytes& m : sent({kMsgChatPlain, kMsgChatLinks}, at_least)) {
      const std::size_t at =
          qm::shared::net::get_u32(m.data()) == kMsgChatLinks ? kChatLinkTextOffset : kChatHeaderSize;
      out.emplace_back(reinterpret_cast<const char*>(m.data() + at));
    }
    return out;
  }

  NetScriptedServer server;
};

}  // namespace qm::test
