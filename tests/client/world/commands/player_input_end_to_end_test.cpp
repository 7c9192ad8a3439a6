// A click on the map travels the whole way against a scripted server on
// 127.0.0.1: the click becomes a walk request, the server confirms it, and
// the game screen's frames make the player ready for the next command.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/effects/character/fishing_state.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/client/game_server_link.h"

namespace {

using qm::test::Bytes;
using qm::shared::net::get_u16;
using qm::shared::net::get_u32;

constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kMeX = 130;
constexpr int kMeY = 230;
constexpr std::uint16_t kSelf = 7;
constexpr std::uint16_t kConfirm = 1001;

void put_u16(Bytes& m, std::size_t at, std::uint16_t v) {
  m[at] = static_cast<std::uint8_t>(v);
  m[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put_u32(Bytes& m, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) m[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The fishing commands (2583: a cast or a pull) the server has received.
std::vector<Bytes> fishing_commands(const qm::test::NetScriptedServer& server) {
  std::vector<Bytes> out;
  for (const Bytes& m : server.received()) {
    if (m.size() >= 6 && get_u32(m.data()) == qm::shared::net::kMsgCommonCommand && get_u16(m.data() + 4) == 2583) {
      out.push_back(m);
    }
  }
  return out;
}

class PlayerInputEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    qm::shared::render::install_input_without_window();
    qm::shared::render::get_input()->set_active(true);
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    game.in_world = 1;
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, kPivotX, kPivotY));
    game.player->hp = 40;
  }
  void TearDown() override {
    game.m_game_socket.reset();
    GameModeManager::instance().reset();
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }

  void connect() { ASSERT_TRUE(qm::test::connect_game_to(game, server)); }
  void pump_once() { qm::test::pump_game_once(game, server); }
  template <typename Done>
  bool pump(Done done) {
    return qm::test::pump_game_until(game, server, done);
  }
  std::vector<Bytes> motion_requests() const {
    std::vector<Bytes> out;
    for (const Bytes& m : server.received()) {
      if (m.size() >= 6 && get_u32(m.data()) == kMotionRequestId) out.push_back(m);
    }
    return out;
  }

  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  std::int64_t clock = 200000;
};

TEST_F(PlayerInputEndToEnd, ClickRequestConfirmReadyAgain) {
  connect();
  CPlayer& me = *game.player;

  // A left press on the empty tile east of the player.
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  input->begin_frame();
  input->feed_mouse_position(300, 200);
  input->feed_mouse_down(0);
  game.process_player_input(300, 200, kMeX + 1, kMeY, 1, 0);
  input->feed_mouse_up(0);

  ASSERT_TRUE(pump([&] { return !motion_requests().empty(); }));
  const Bytes request = motion_requests().front();
  ASSERT_EQ(request.size(), 25u);
  EXPECT_EQ(get_u16(request.data() + 4), 1) << "a walk";
  EXPECT_EQ(get_u16(request.data() + 6), kMeX);
  EXPECT_EQ(get_u16(request.data() + 8), kMeY);
  EXPECT_EQ(request[10], 3) << "east";
  const std::uint32_t counter = get_u32(request.data() + 17);
  EXPECT_NE(counter, 0u);
  EXPECT_EQ(me.ready, 0) << "busy until the step is done";
  EXPECT_EQ(me.x, kMeX + 1) << "predicted at once";
  EXPECT_EQ(me.pending_commands, 1);
  ASSERT_EQ(game.predicted_steps.size(), 1u);

  Bytes confirm(21, 0);
  put_u32(confirm, 0, kMotionReplyId);
  put_u16(confirm, 4, kConfirm);
  put_u16(confirm, 6, static_cast<std::uint16_t>(kMeX + 1));
  put_u16(confirm, 8, static_cast<std::uint16_t>(kMeY));
  confirm[10] = 0;
  confirm[11] = 0;
  put_u32(confirm, 13, 40);
  put_u32(confirm, 17, counter);
  server.send_message(confirm);
  ASSERT_TRUE(pump([&] { return game.predicted_steps.empty() && me.pending_commands == 0; }));
  EXPECT_EQ(me.hp, 40);

  // The game screen's frames finish the step; the player is ready again. The
  // slide between tiles advances in the render pass, which needs a window:
  // the frames here advance the player's cell as that pass does.
  for (int i = 0; i < 200 && me.ready == 0; ++i) {
    clock += 10;
    if (MapCell* moving = game.map_data->cell_at(me.x, me.y)) {
      moving->motion.advance(static_cast<std::uint32_t>(clock));
    }
    input->begin_frame();
    screen->on_update();
  }
  const MapCell* cell = game.map_data->cell_at(me.x, me.y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(me.ready, 1) << "action " << int(me.action) << " id " << cell->object_id << " active "
                         << int(cell->motion.active) << " progress " << cell->motion.progress
                         << " returning " << int(cell->motion.returning) << " anim "
                         << int(cell->animation.action) << " busy " << me.busy_until_ms;
  EXPECT_EQ(me.x, kMeX + 1);
  for (int i = 0; i < 20; ++i) pump_once();
  EXPECT_EQ(motion_requests().size(), 1u) << "the destination was reached: nothing more to ask";
}

// Most of a walk is spent with a step under way, and the last step is still
// settling when the player stops. A tap on an NPC then opens its menu as it
// does at a standstill, and the walk keeps its destination; a tap on the
// grass or on a monster only moves the destination of a walk.
TEST_F(PlayerInputEndToEnd, ATapOnAnNpcWhileAStepIsUnderWayOpensItsMenu) {
  connect();
  CPlayer& me = *game.player;
  game.npc_types[1] = {};
  game.npc_types[1].present = 1;
  game.npc_types[1].name = "Shopkeeper";
  game.npc_types[14] = {};
  game.npc_types[14].present = 1;
  game.npc_types[14].name = "Stableman";
  struct Case {
    const char* name;
    std::int16_t type;  // 0: no object under the pointer
    std::int16_t npc_type;
    // Arrived: no longer walking, the last step not settled yet.
    bool stopped;
    bool opens;
    int mode;
    int menu_code;
  };
  const Case cases[] = {
      {"the stableman", 114, 14, false, true, 0, 31},
      {"the shop keeper", 15, 1, false, true, 5, 15},
      {"the stableman, arrived", 114, 14, true, true, 0, 31},
      {"a slime", 10, 1, false, false, 0, 0},
      {"the grass", 0, 0, false, false, 0, 0},
      {"the grass, arrived", 0, 0, true, false, 0, 0},
  };
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  IDialogBox* query_window = screen->dialogs()->get_dialog(DialogBox_NpcActionQuery::kId);
  ASSERT_NE(query_window, nullptr);
  std::uint16_t npc_id = 12000;
  for (const Case& c : cases) {
    clock += 2000;
    screen->dialogs()->disable_dialog(DialogBox_NpcActionQuery::kId);
    game.hover_tile_x = 0;
    game.hover_tile_y = 0;
    game.hover_name.clear();
    // A tap on the grass five tiles east starts a walk there.
    const int goal_x = me.x + 5;
    const int goal_y = me.y;
    input->begin_frame();
    input->feed_mouse_position(500, 300);
    input->feed_mouse_down(0);
    game.process_player_input(500, 300, goal_x, goal_y, 1, 0);
    input->feed_mouse_up(0);
    input->begin_frame();
    game.process_player_input(500, 300, goal_x, goal_y, 0, 0);
    ASSERT_EQ(me.ready, 0) << c.name << ": the first step is under way";
    ASSERT_EQ(me.action, 1) << c.name;
    if (c.stopped) me.set_action(0);

    // What stands two tiles south-east, under the pointer as the world pass
    // last found it.
    const int at_x = me.x + 2;
    const int at_y = me.y + 2;
    if (c.type != 0) {
      ++npc_id;
      std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
      ASSERT_TRUE(game.map_data->update_object(npc_id, at_x, at_y, static_cast<std::uint16_t>(c.type), 1, nullptr,
                                               appearance.data(), "N", 0, 0, 0, 0, 0, 0, c.npc_type, 0, true));
      game.hover_tile_x = static_cast<std::int16_t>(at_x);
      game.hover_tile_y = static_cast<std::int16_t>(at_y);
      game.hover_name = "N";
    }
    clock += 40;
    input->begin_frame();
    input->feed_mouse_position(460, 370);
    input->feed_mouse_down(0);
    game.process_player_input(460, 370, at_x, at_y, 1, 0);
    input->feed_mouse_up(0);
    input->begin_frame();
    game.process_player_input(460, 370, at_x, at_y, 0, 0);

    EXPECT_EQ(query_window->enabled, c.opens) << c.name;
    if (c.opens) {
      const auto& query = dynamic_cast<const DialogBox_NpcActionQuery&>(*query_window);
      EXPECT_EQ(query.mode, c.mode) << c.name;
      EXPECT_EQ(query.menu_code, c.menu_code) << c.name;
      EXPECT_EQ(query.target_id, npc_id) << c.name;
      EXPECT_EQ(me.dest_x, goal_x) << c.name << ": the walk goes on where it was going";
      EXPECT_EQ(me.dest_y, goal_y) << c.name;
    } else if (!c.stopped) {
      EXPECT_EQ(me.dest_x, at_x) << c.name << ": the walk turns to the tapped tile";
      EXPECT_EQ(me.dest_y, at_y) << c.name;
    }
    // The player stops before the next case.
    me.set_action(0);
    me.dest_x = static_cast<std::int16_t>(me.x);
    me.dest_y = static_cast<std::int16_t>(me.y);
    me.ready = 1;
    me.pending_commands = 0;
  }
}

// The fishing key arms a cast; the next click on the map is the spot: the
// cast goes to the server instead of a walk, and only that one click is taken.
TEST_F(PlayerInputEndToEnd, TheClickAfterTheFishingKeyCastsThere) {
  connect();
  game.item_table.resize(7000);
  ItemTextBuilder::instance().set_item_table(&game.item_table);
  auto rod_definition = std::make_unique<CItem>();
  rod_definition->id = 300;
  rod_definition->name = "Fishing Rod";
  rod_definition->item_kind = 10;
  game.item_table[300] = std::move(rod_definition);
  auto rod = std::make_unique<CItem>();
  rod->id = 300;
  rod->count = 1;
  rod->durability = 5;
  game.player->inventory[3] = std::move(rod);
  game.equipped_slot_by_position[9] = 3;
  game.map_key = "2ndmiddle";

  struct Case {
    const char* name;
    bool armed;
    bool casts;
    bool walks;
  };
  const Case cases[] = {
      {"armed: the spot is taken", true, true, false},
      {"not armed: a plain walk", false, false, true},
  };
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const auto casts = [&] { return fishing_commands(server); };
  for (const Case& c : cases) {
    server.clear_received();
    EventMessageLog::instance().clear();
    fishing::reset();
    if (c.armed) {
      game.start_fishing(*screen);
      ASSERT_EQ(screen->pending_item_target, 1) << c.name;
    }
    input->begin_frame();
    input->feed_mouse_position(300, 200);
    input->feed_mouse_down(0);
    game.process_player_input(300, 200, kMeX + 3, kMeY, 1, 0);
    input->feed_mouse_up(0);
    input->begin_frame();
    game.process_player_input(300, 200, kMeX + 3, kMeY, 0, 0);

    if (c.casts || c.walks) {
      pump([&] { return !casts().empty() || !motion_requests().empty(); });
    }
    for (int i = 0; i < 20; ++i) pump_once();
    EXPECT_EQ(screen->pending_item_target, 0) << c.name;
    EXPECT_EQ(screen->pending_item_slot, -1) << c.name;
    const std::vector<Bytes> sent = casts();
    ASSERT_EQ(sent.size(), c.casts ? 1u : 0u) << c.name;
    if (c.casts) {
      EXPECT_EQ(get_u16(sent[0].data() + 6), kMeX) << "cast from the player's tile";
      EXPECT_EQ(get_u16(sent[0].data() + 8), kMeY);
    }
    bool attempting = false;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) attempting = attempting || line.text == "Attempting to Fish....";
    }
    EXPECT_EQ(attempting, c.casts) << c.name;
    EXPECT_EQ(!motion_requests().empty(), c.walks) << c.name;
  }
  fishing::reset();
  ItemTextBuilder::instance().set_item_table(nullptr);
}

// While a fish bites, the click on the bobber the display drew last pulls it
// instead of walking there; a click beside the bobber is a plain walk.
TEST_F(PlayerInputEndToEnd, AClickOnTheBobberOfABitingFishPulls) {
  connect();
  struct Case {
    const char* name;
    int bobber_x;  // the pointer stays at (300, 200)
    bool pulls;
  };
  // The pull first: it leaves the player free for the walk after it.
  const Case cases[] = {
      {"on the bobber", 303, true},
      {"13 px beside it", 313, false},
  };
  qm::shared::render::IInput* input = qm::shared::render::get_input();
  const auto pulls = [&] { return fishing_commands(server); };
  for (const Case& c : cases) {
    server.clear_received();
    EventMessageLog::instance().clear();
    fishing::reset();
    fishing::set_active(true);
    fishing::set_bobber_anchor(c.bobber_x, 204, static_cast<std::uint32_t>(clock));
    input->begin_frame();
    input->feed_mouse_position(300, 200);
    input->feed_mouse_down(0);
    game.process_player_input(300, 200, kMeX + 3, kMeY, 1, 0);
    input->feed_mouse_up(0);
    input->begin_frame();
    game.process_player_input(300, 200, kMeX + 3, kMeY, 0, 0);

    pump([&] { return !pulls().empty() || !motion_requests().empty(); });
    for (int i = 0; i < 20; ++i) pump_once();
    const std::vector<Bytes> sent = pulls();
    ASSERT_EQ(sent.size(), c.pulls ? 1u : 0u) << c.name;
    if (c.pulls) {
      EXPECT_EQ(get_u16(sent[0].data() + 6), kMeX) << "from the player's tile";
      EXPECT_EQ(get_u16(sent[0].data() + 8), kMeY);
    }
    EXPECT_EQ(fishing::is_active(), !c.pulls) << c.name;
    EXPECT_EQ(!motion_requests().empty(), !c.pulls) << c.name;
  }
  fishing::reset();
}

}  // namespace
