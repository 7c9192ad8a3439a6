// The selection screen driven as a player would: keys and clicks through the
// input back-end, the zoom on a fake clock, and the road into the world with
// a scripted login server and a scripted game server.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "client/core/game_mode_manager.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/enter_game_veil.h"
#include "client/ui/frontend/char_info.h"
#include "client/ui/frontend/login_requests.h"
#include "client/ui/frontend/screen_select_character.h"
#include "tests/client/game_fixture.h"
#include "tests/client/net/net_test_support.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;
using qm::test::CharRecord;

constexpr int kEnter = 13;
constexpr int kRight = 39;

class SelectScreen : public ::testing::Test {
 protected:
  SelectScreen() : cwd(dir.path()) {
    qm::shared::render::install_input_without_window();
    game.server_address = "127.0.0.1";
    game.login_port = script.port();
    game.m_game_server_address = "127.0.0.1";
    game.m_game_server_port = game_server.port();
    game.m_account_name = "alice";
    game.m_password = "secret1";
    game.world_name = "WS1";
    GameModeManager::instance().initialize(&game);
    enter_game_veil() = EnterGameVeil{};
  }
  ~SelectScreen() override {
    enter_game_veil() = EnterGameVeil{};
    qm::shared::render::destroy_window();
  }

  qm::shared::render::IInput& input() { return *qm::shared::render::get_input(); }
  // One frame: the screen's update, then the input's frame edges cleared, as
  // the program's loop does before the next frame's events.
  void update() {
    screen()->on_update();
    input().begin_frame();
  }

  template <typename Done>
  bool pump_until(Done done) {
    for (int i = 0; i < 4000; ++i) {
      if (done()) return true;
      game.poll_login_socket();
      script.pump(1);
    }
    return done();
  }

  void finish_transition() {
    GameModeManager& modes = GameModeManager::instance();
    for (int i = 0; i < 8 && (modes.has_pending_screen() || modes.get_phase() != 0); ++i) {
      modes.update_transition(10.0f);
    }
  }

  Screen_SelectCharacter* screen() {
    return dynamic_cast<Screen_SelectCharacter*>(GameModeManager::instance().current_screen());
  }
  std::string current_name() {
    const IGameScreen* s = GameModeManager::instance().current_screen();
    return s == nullptr ? "" : s->get_name();
  }

  // Fills the slots and makes a fresh selection screen current.
  void open_with(const std::vector<CharRecord>& records) {
    const Bytes list = qm::test::character_list_reply(records);
    game.m_last_login_msg_size = static_cast<std::uint32_t>(list.size());
    ASSERT_TRUE(game.on_front_end_response(0x0F14, list.data()));
    finish_transition();
    ASSERT_NE(screen(), nullptr);
  }

  void tap_key(int key) {
    input().feed_key_down(key);
    update();
    input().feed_key_up(key);
    update();
  }
  void click(int x, int y) {
    input().feed_mouse_position(x, y);
    input().feed_mouse_down(0);
    update();
    input().feed_mouse_up(0);
    update();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd;
  qm::test::SettingsHome home;
  qm::test::FakeClock clock;
  qm::test::LoginServerScript script;
  qm::test::NetScriptedServer game_server;
  qm::test::TestGame game;
};

CharRecord named(const std::string& name, std::uint16_t gender = 1) {
  CharRecord r;
  r.name = name;
  r.gender = gender;
  r.level = 42;
  r.map_name = "town1";
  return r;
}

TEST_F(SelectScreen, LoginRightEnterAndIntoTheGameServer) {
  script.on(fe::kMsgLogin, qm::test::character_list_reply({named("Aria"), named("Longnamedhero")}));
  Bytes code_payload(18 + 21, 0);
  const std::string code = "ENTRY-7781";
  std::memcpy(code_payload.data() + 18, code.data(), code.size());
  script.on(fe::kMsgEnterGame, qm::test::login_reply(0x0F22, code_payload));

  const fe::LoginRequest login = fe::build_login_request("alice", "secret1", "WS1");
  game.start_login_request(login.data(), login.size(), "11");
  ASSERT_TRUE(pump_until([&] { return game.m_login_socket == nullptr; }));
  finish_transition();
  ASSERT_EQ(current_name(), "Screen_SelectCharacter");
  EXPECT_EQ(screen()->selected_slot, 0);

  tap_key(kRight);
  EXPECT_EQ(screen()->selected_slot, 1);
  EXPECT_EQ(game.front_cursor, 2);
  const std::int64_t start = clock.now();
  input().feed_key_down(kEnter);
  update();
  input().feed_key_up(kEnter);
  ASSERT_TRUE(screen()->entering);
  EXPECT_EQ(screen()->enter_start_ms, static_cast<int>(start));

  clock.advance(1375);
  update();
  EXPECT_TRUE(game.m_pending_login_message.empty()) << "not before 1376 ms";
  EXPECT_GT(screen()->zoom, 1.0f);
  clock.advance(1);
  update();
  ASSERT_EQ(game.m_pending_login_message.size(), 90u);
  EXPECT_TRUE(enter_game_veil().active);
  EXPECT_EQ(game.result_code(), "33");

  const Bytes sent = game.m_pending_login_message;
  fe::EnterFields fields{"Longnamedh", "town1", "alice", "secret1", 42, "WS1"};
  const fe::EnterRequest expected = fe::build_enter_request(fe::kEnterTypeNormal, fields);
  EXPECT_EQ(sent, Bytes(expected.begin(), expected.end()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 6)), "Longnamedh");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent.data() + 54)), "WS1");
  EXPECT_EQ(sent[84], 0x00);
  EXPECT_EQ(sent[85], 0x00);
  EXPECT_EQ(sent[86], 0x09);
  EXPECT_EQ(sent[87], 0x00);
  EXPECT_EQ(sent[4] | sent[5] << 8, 0x0F1C);

  ASSERT_TRUE(pump_until([&] { return game.m_login_socket == nullptr; }));
  ASSERT_EQ(script.requests().size(), 2u);
  EXPECT_EQ(script.requests()[1], sent);
  EXPECT_EQ(game.m_entry_ticket, code);
  finish_transition();
  ASSERT_EQ(current_name(), "Screen_OnGame");
  EXPECT_EQ(game.game_entered_ms, static_cast<std::uint32_t>(clock.now()));

  bool arrived = false;
  for (int i = 0; i < 4000 && !arrived; ++i) {
    game.poll_game_socket();
    game_server.pump(1);
    arrived = !game_server.received().empty();
  }
  ASSERT_TRUE(arrived);
  const Bytes& entry = game_server.received()[0];
  ASSERT_EQ(entry.size(), qm::shared::net::kGameEntrySize);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data() + 40)), code);
}

TEST_F(SelectScreen, ASecondEnterSendsAtOnce) {
  open_with({named("Aria")});
  tap_key(kEnter);
  ASSERT_TRUE(screen()->entering);
  clock.advance(200);
  tap_key(kEnter);
  EXPECT_EQ(game.m_pending_login_message.size(), 90u);
}

TEST_F(SelectScreen, SwitchTargetEntersOnTheFirstUpdateWithoutZoom) {
  game.m_switch_target_name = "Cato";
  open_with({named("Aria"), named("Bree"), named("Cato")});
  EXPECT_EQ(screen()->selected_slot, 2);
  EXPECT_TRUE(screen()->auto_enter);
  EXPECT_TRUE(game.m_switch_target_name.empty());
  update();
  EXPECT_FALSE(screen()->entering);
  ASSERT_EQ(game.m_pending_login_message.size(), 90u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(game.m_pending_login_message.data() + 6)),
            "Cato");
}

TEST_F(SelectScreen, UnknownSwitchTargetIsForgotten) {
  game.m_switch_target_name = "Nobody";
  open_with({named("Aria"), named("Bree")});
  EXPECT_EQ(screen()->selected_slot, 0);
  EXPECT_FALSE(screen()->auto_enter);
  EXPECT_TRUE(game.m_switch_target_name.empty());
}

TEST_F(SelectScreen, DoubleClickOnTheSelectedCardEntersWithin400Ms) {
  struct Case {
    int gap;
    bool enters;
  };
  for (const Case c : {Case{400, true}, Case{401, false}}) {
    GameModeManager::instance().reset();
    GameModeManager::instance().initialize(&game);
    open_with({named("Aria"), named("Bree")});
    click(100, 170);  // second card (96 + 58 + 6 = 160)
    EXPECT_EQ(screen()->selected_slot, 1);
    click(100, 170);
    EXPECT_FALSE(screen()->entering);
    clock.advance(c.gap);
    click(100, 170);
    EXPECT_EQ(screen()->entering, c.enters) << c.gap;
  }
}

TEST_F(SelectScreen, PetBoxCyclesAndRewritesTheFile) {
  CharRecord pets = named("Aria");
  pets.pet_flags[0] = pets.pet_flags[1] = pets.pet_flags[2] = 1;
  CharRecord second_only = named("Bree");
  second_only.pet_flags[1] = 1;
  open_with({pets, second_only});
  const auto file_bytes = [&] {
    std::ifstream in(dir.path() / "pet_sel_alice.dat", std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  for (int expected : {0, 1, 2, -1}) {
    click(355, 410);
    EXPECT_EQ(game.character_list[0]->selected_pet, expected);
    EXPECT_EQ(file_bytes(), (Bytes{static_cast<std::uint8_t>(expected), 255, 255, 255}));
  }
  tap_key(kRight);
  for (int expected : {1, -1}) {
    click(355, 410);
    EXPECT_EQ(game.character_list[1]->selected_pet, expected);
    EXPECT_EQ(file_bytes().size(), 4u);
  }
}

TEST_F(SelectScreen, RefreshLeavingTwoMovesSlotThreeToSlotOne) {
  open_with({named("Aria"), named("Bree"), named("Cato"), named("Dion")});
  for (int i = 0; i < 3; ++i) tap_key(kRight);
  ASSERT_EQ(screen()->selected_slot, 3);
  Bytes list = qm::test::character_list_reply({named("Aria"), named("Bree")});
  list[4] = 0x1F;
  game.m_last_login_msg_size = static_cast<std::uint32_t>(list.size());
  EXPECT_TRUE(game.screen_on_login_response(0x0F1F, list.data()));
  EXPECT_EQ(screen()->selected_slot, 1);
  EXPECT_EQ(game.character_count, 2);
  EXPECT_EQ(game.result_code(), "3A");
}

TEST_F(SelectScreen, ASlotTheRequestRefusesNeverStartsTheZoomOrTheCurtain) {
  for (const CharRecord& bad : {named("Two words"), named("Nogender", 0)}) {
    GameModeManager::instance().reset();
    GameModeManager::instance().initialize(&game);
    enter_game_veil() = EnterGameVeil{};
    open_with({bad});
    tap_key(kEnter);
    EXPECT_FALSE(screen()->entering) << bad.name;
    clock.advance(2000);
    update();
    EXPECT_FALSE(enter_game_veil().active) << bad.name;
    EXPECT_TRUE(game.m_pending_login_message.empty()) << bad.name;
    EXPECT_FALSE(screen()->send_enter_request()) << bad.name;
  }
}

TEST_F(SelectScreen, EnterOnAnEmptySlotOpensCreationAndArrowsStopAtTheEnds) {
  open_with({named("Aria")});
  tap_key(37);  // Left on slot 0
  EXPECT_EQ(screen()->selected_slot, 0);
  for (int i = 0; i < 5; ++i) tap_key(kRight);
  EXPECT_EQ(screen()->selected_slot, 3);
  tap_key(kEnter);
  EXPECT_FALSE(screen()->entering);
  finish_transition();
  EXPECT_EQ(current_name(), "Screen_CreateNewCharacter");
}

}  // namespace
