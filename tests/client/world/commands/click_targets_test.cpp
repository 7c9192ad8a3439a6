// The click handlers on the map: the NPC talk table, the quest officer's
// throttle, pointed spells and invitations, attack or approach, turning, the
// trap bar, and giving a dragged item. Requests are read back from a scripted
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/windows/social/dialog_box_party.h"
#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/net/asio_socket.h"
#include "client/net/messages.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/bag/dialog_box_item_drop.h"
#include "client/windows/items/item.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/traps/trap_state.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/commands/click_targets.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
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

// The player stands 30 tiles in from the map's pivot on both axes. The tests place targets as
// offsets from kMeX and kMeY, so moving these constants moves the whole scene.
constexpr int kPivotX = 100;
constexpr int kPivotY = 200;
constexpr int kMeX = 130;
constexpr int kMeY = 230;
constexpr std::uint16_t kSelf = 7;

// Each test drives the real click handlers with a fake clock, fake modifier keys and hand-set
// hover state, then looks at the player, the dialogs, the event log or the bytes the server
// received.
class ClickTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    // Code that asks for the time sees the same `clock` that left() and right() pass as an
    // argument, so a test moves both by adding to one field.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return clock; });
    // The factory gives the screen away in the returned pointer. `screen` is a bare alias, valid
    // until the mode manager lets the screen go.
    qm::test::make_current(game, "Screen_OnGame", [this](CGame* g) {
      auto made = std::make_unique<Screen_OnGame>(g);
      screen = made.get();
      return made;
    });
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(game.player, nullptr);
    // Fills in windows that the screen did not register itself, because window() dereferences the
    // lookup without a null check. Ids already present are left alone, since some tests cast them
    // to their real types.
    for (int id : {4, 17, 20, 32, 114}) {
      if (screen->dialogs()->get_dialog(id) == nullptr) {
        screen->dialogs()->register_dialog(std::make_unique<DialogBox_Placeholder>(id, &game));
      }
    }
    ASSERT_TRUE(qm::test::stand_player_on_new_map(game, kSelf, kMeX, kMeY, kPivotX, kPivotY, 0));
    game.player->hp = 10;
    game.player->sp = 5;
    // The lambda reads `keys` at the time of the query, so a test can press or release Shift and
    // Ctrl between two clicks.
    click_targets::set_key_query([this] { return keys; });
    // The log and the audio manager are singletons that outlive a test. Without clearing them,
    // counts such as the four sounds in the party test would include leftovers.
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
  }
  // The key query and the time source both capture `this`, so they must be replaced before the
  // fixture is destroyed. The socket and the mode are dropped here too, while `game` and `server`
  // still exist.
  void TearDown() override {
    click_targets::set_key_query({});
    game.m_game_socket.reset();
    GameModeManager::instance().reset();
    qm::shared::set_time_ms_source({});
  }

  // The game socket to the scripted server, the handshake done.
  void connect() { ASSERT_TRUE(qm::test::connect_game_to(game, server)); }
  void pump_once() { qm::test::pump_game_once(game, server); }
  template <typename Done>
  bool pump(Done done) {
    return qm::test::pump_game_until(game, server, done);
  }
  // Every common command with that command code the server has received,
  // after waiting for `expected` of them.
  std::vector<Bytes> commands(std::uint16_t command, std::size_t expected = 1) {
    // Rescans everything received so far, so a count is cumulative over the test unless
    // clear_received() was called. A message starts with a 32-bit id and a 16-bit command at
    // offset 4, hence the minimum of 6 bytes before reading.
    const auto matching = [&] {
      std::vector<Bytes> out;
      for (const Bytes& m : server.received()) {
        if (m.size() >= 6 && get_u32(m.data()) == qm::shared::net::kMsgCommonCommand &&
            get_u16(m.data() + 4) == command) {
          out.push_back(m);
        }
      }
      return out;
    };
    // The result is ignored on purpose: if the wait fails, the shorter list comes back and the
    // caller's size check reports it.
    pump([&] { return matching().size() >= expected; });
    // Ten more rounds after the expected number give a surplus request time to arrive, so that a
    // check for exactly one can fail on a duplicate.
    for (int i = 0; i < 10; ++i) pump_once();
    return matching();
  }

  // An object in the window.
  void put(std::uint16_t id, int x, int y, std::int16_t type, const std::string& name,
           std::int16_t npc_type = -1, std::uint8_t byte17 = 0) {
    std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
    // Byte 17 is the one appearance byte the tests vary: 254 keeps a type 21 NPC from talking, and
    // 255 makes a right click attack without Ctrl.
    appearance[17] = byte17;
    ASSERT_TRUE(game.map_data->update_object(id, x, y, static_cast<std::uint16_t>(type), 1,
                                             nullptr, appearance.data(), name, 0, 0, 0, 0, 0, 0,
                                             npc_type, 0, true));
  }
  // Sets the hover state directly and does not check that an object stands there. Tests pass 0, 0
  // and an empty name for a click with nothing under the cursor.
  void hover(int x, int y, const std::string& name) {
    game.hover_tile_x = static_cast<std::int16_t>(x);
    game.hover_tile_y = static_cast<std::int16_t>(y);
    game.hover_name = name;
  }
  // The mouse position and the tile are independent arguments, so a test can move the window
  // anchor without moving the target. A result of 1 means the click was used up; walking, running
  // and acting on the own tile return 0.
  std::uint8_t left(int tile_x, int tile_y, int mouse_x = 300, int mouse_y = 200) {
    return game.handle_left_click_target(mouse_x, mouse_y, tile_x, tile_y,
                                         static_cast<std::uint32_t>(clock), weapon_kind);
  }
  std::uint8_t right(int tile_x, int tile_y) {
    return game.handle_right_click_target(300, 200, tile_x, tile_y,
                                          static_cast<std::uint32_t>(clock), weapon_kind);
  }
  bool event_line(const std::string& text) {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  // Counts over both lists, so it can tell a repeated line from a single one, which event_line()
  // cannot.
  int lines_with(const std::string& text) {
    int n = 0;
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const EventLine& line : *list) n += line.text == text ? 1 : 0;
    }
    return n;
  }
  IDialogBox& window(int id) { return *screen->dialogs()->get_dialog(id); }
  // The cast is to a reference, so a window of another type under this id throws std::bad_cast
  // instead of giving null.
  const DialogBox_NpcActionQuery& query() {
    return dynamic_cast<const DialogBox_NpcActionQuery&>(window(DialogBox_NpcActionQuery::kId));
  }
  // Replaces whatever the slot held. Tests that need another item id change it after this call.
  void carry(int slot, std::uint64_t count, bool stackable) {
    auto item = std::make_unique<CItem>();
    item->id = 300;
    item->name = "Potion";
    item->count = count;
    item->stackable = stackable ? 1 : 0;
    game.player->inventory[static_cast<std::size_t>(slot)] = std::move(item);
  }

  // Members are destroyed in reverse order, so the game goes before the server, the statics and
  // the settings home it was built on.
  qm::test::SettingsHome home;
  qm::test::FreshStatics statics;
  qm::test::NetScriptedServer server;
  qm::test::TestGame game;
  Screen_OnGame* screen = nullptr;
  click_targets::Keys keys;
  // Starts far above the throttle times of 500 to 1000 ms, so a last-click stamp of zero counts as
  // long past and does not swallow the first click.
  std::int64_t clock = 100000;
  // The handlers write the chosen weapon kind back here; the attack rows expect it to go from 0 to
  // 1.
  std::uint16_t weapon_kind = 0;
};

TEST_F(ClickTargets, NpcTalkRowsOpenTheActionQuery) {
  struct Row {
    std::int16_t type;
    std::int16_t npc_type;
    std::uint8_t byte17;
    bool attack_mode;
    bool opens;
    // (mode, the window the first option opens, its value, menu code)
    int mode;
    int first;
    int second;
    int menu_code;
  };
  // The menu code is usually the object type, but not for every row: type 25 gives 25 with
  // npc_type 1 and 27 with npc_type 115, and type 92 also gives 27. Attack mode stops types 21 and
  // 69 from talking, while type 68 with npc_type 65 still opens.
  const Row rows[] = {
      {15, 1, 0, false, true, 5, 11, 1, 15},    {15, 2, 0, false, true, 5, 11, 2, 15},
      {19, 1, 0, false, true, 0, 16, 0, 19},    {20, 1, 0, false, true, 0, 14, 0, 20},
      {21, 1, 0, false, true, 4, 0, 0, 21},     {21, 1, 254, false, false, 0, 0, 0, 0},
      {21, 1, 0, true, false, 0, 0, 0, 0},      {24, 2, 0, false, true, 5, 11, 2, 24},
      {25, 1, 0, false, true, 0, 13, 0, 25},    {25, 115, 0, false, true, 0, 56, 0, 27},
      {26, 1, 0, false, true, 0, 7, 0, 26},     {67, 1, 0, false, true, 4, 0, 0, 67},
      {68, 65, 0, true, true, 6, 0, 0, 68},     {69, 1, 0, true, false, 0, 0, 0, 0},
      {90, 1, 0, false, true, 6, 0, 0, 90},     {92, 1, 0, false, true, 0, 56, 0, 27},
      {93, 1, 0, false, true, 0, 60, 0, 28},    {104, 1, 0, false, true, 0, 73, 0, 29},
      {114, 1, 0, false, true, 0, 121, 0, 31},
  };
  std::uint16_t id = 12000;
  // Each row gets its own tile. The 19 rows run from y 211 to 229 and end just above the player's
  // row at 230, so no NPC shares a tile with another.
  int ty = kMeY - 20;
  for (const Row& r : rows) {
    ++id;
    ++ty;
    // Ten seconds between rows keep the talk throttles from affecting the next row.
    clock += 10000;
    // Element 4 of `drawing` is the attack mode switch in this table.
    game.player->drawing[4] = r.attack_mode ? 1 : 0;
    put(id, kMeX + 4, ty, r.type, "N", r.npc_type, r.byte17);
    hover(kMeX + 4, ty, "N");
    // The window is closed and the action cleared before the click, because the previous row may
    // have left the window open or the player walking.
    screen->dialogs()->disable_dialog(20);
    game.player->set_action(0);
    const std::uint8_t handled = left(kMeX + 4, ty);
    SCOPED_TRACE(testing::Message() << "type " << r.type << " npc " << r.npc_type);
    if (!r.opens) {
      EXPECT_FALSE(window(20).enabled);
      EXPECT_EQ(game.player->action, 1) << "the click goes on to approach it";
      EXPECT_EQ(handled, 0);
      continue;
    }
    EXPECT_EQ(handled, 1);
    const auto& o = query();
    EXPECT_EQ(o.mode, r.mode);
    EXPECT_EQ(o.first_value, r.first);
    EXPECT_EQ(o.second_value, r.second);
    EXPECT_EQ(o.menu_code, r.menu_code);
    EXPECT_EQ(o.target_id, id);
    EXPECT_EQ(o.target_x, kMeX + 4);
    EXPECT_EQ(o.target_y, ty);
    EXPECT_TRUE(window(20).enabled);
  }
}

TEST_F(ClickTargets, TheTalkWindowStaysOnScreenAndRemembersItsNpc) {
  // The window goes 117 left of and 50 above the mouse, then is clamped: 400, 300 gives 283, 250,
  // while 50, 20 would give -67, -30 and ends at 0, 0. At the far corner it stops at width - 236
  // and height - 101. The clock stands still, so this NPC type reopens without a throttle.
  const auto& layout = qm::shared::render::get_screen_layout();
  put(12100, kMeX + 3, kMeY, 20, "Shop", 1);
  hover(kMeX + 3, kMeY, "Shop");
  EXPECT_EQ(left(kMeX + 3, kMeY, 50, 20), 1);
  EXPECT_EQ(window(20).x, 0);
  EXPECT_EQ(window(20).y, 0);
  EXPECT_EQ(game.talk_npc_kind, 20);
  EXPECT_EQ(game.talk_npc_id, 12100);
  EXPECT_EQ(game.talk_npc_tile_x, kMeX + 3);
  EXPECT_EQ(left(kMeX + 3, kMeY, layout.logical_width - 5, layout.logical_height - 5), 1);
  EXPECT_EQ(window(20).x, layout.logical_width - 236);
  EXPECT_EQ(window(20).y, layout.logical_height - 101);
  EXPECT_EQ(left(kMeX + 3, kMeY, 400, 300), 1);
  EXPECT_EQ(window(20).x, 283);
  EXPECT_EQ(window(20).y, 250);
}

TEST_F(ClickTargets, TheQuestOfficerAnswersOncePerSecond) {
  connect();
  put(12200, kMeX + 2, kMeY, 95, "Qo", 1);
  hover(kMeX + 2, kMeY, "Qo");
  EXPECT_EQ(left(kMeX + 2, kMeY), 1);
  EXPECT_EQ(lines_with("Talking to Quest Officer..."), 1);
  // The early click still returns 1, so it does not turn into a walk towards the officer; it just
  // adds no line and no request.
  clock += 999;
  EXPECT_EQ(left(kMeX + 2, kMeY), 1);
  EXPECT_EQ(lines_with("Talking to Quest Officer..."), 1) << "a second click within a second";
  auto sent = commands(0x0A92);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(get_u16(sent[0].data() + 6), kMeX);
  EXPECT_EQ(get_u16(sent[0].data() + 8), kMeY);
  EXPECT_EQ(sent[0][10], 2) << "type - 93";
  // Now exactly 1000 ms after the first click, which is enough. The refused click at 999 ms did
  // not restart the wait.
  clock += 1;
  EXPECT_EQ(left(kMeX + 2, kMeY), 1);
  // The count includes the first request, so 2 means one new one.
  EXPECT_EQ(commands(0x0A92, 2).size(), 2u);
}

TEST_F(ClickTargets, AnNpcClickKeepsTheMousePositionAtMostOncePerSecond) {
  put(12400, kMeX + 2, kMeY, 90, "Giver", 1);
  put(12401, kMeX - 2, kMeY, 1, "Someone");
  hover(kMeX + 2, kMeY, "Giver");
  left(kMeX + 2, kMeY, 410, 320);
  EXPECT_EQ(game.npc_click_x, 410);
  EXPECT_EQ(game.npc_click_y, 320);
  const struct {
    std::int64_t later;
    int x, y;
    // The position expected after the click: the new one if it was kept, otherwise the one from
    // before.
    int kept_x, kept_y;
  } clicks[] = {
      {999, 100, 90, 410, 320},   // within a second of the kept one
      {1, 120, 80, 120, 80},      // a second after it
      {500, 200, 200, 120, 80},
  };
  for (const auto& c : clicks) {
    clock += c.later;
    left(kMeX + 2, kMeY, c.x, c.y);
    EXPECT_EQ(game.npc_click_x, c.kept_x) << c.later;
    EXPECT_EQ(game.npc_click_y, c.kept_y) << c.later;
  }
  // Two seconds rule out the throttle, so the unchanged position can come only from the target
  // being a player.
  clock += 2000;
  hover(kMeX - 2, kMeY, "Someone");
  left(kMeX - 2, kMeY, 33, 44);
  EXPECT_EQ(game.npc_click_x, 120) << "a player is no NPC to talk to";
}

TEST_F(ClickTargets, NpcKinds104And114AreThrottledApart) {
  put(12300, kMeX + 2, kMeY, 104, "A", 1);
  put(12301, kMeX - 2, kMeY, 114, "B", 1);
  hover(kMeX + 2, kMeY, "A");
  left(kMeX + 2, kMeY);
  EXPECT_EQ(query().first_value, 73);
  hover(kMeX - 2, kMeY, "B");
  left(kMeX - 2, kMeY);
  // Both clicks happen at the same clock value, so a shared throttle would have left 73 from the
  // first NPC in place.
  EXPECT_EQ(query().first_value, 121) << "each its own throttle";
  screen->dialogs()->disable_dialog(20);
  // The limit for type 114 is 500 ms: 499 is refused and 500 is accepted, even though a refused
  // click came in between.
  clock += 499;
  left(kMeX - 2, kMeY);
  EXPECT_FALSE(window(20).enabled);
  clock += 1;
  left(kMeX - 2, kMeY);
  EXPECT_TRUE(window(20).enabled);
}

TEST_F(ClickTargets, PartyInvitationsRefuseUnderscoreNamesAndTheOwnName) {
  connect();
  put(50, kMeX + 1, kMeY, 2, "_Guard");
  // An underscore name, the player's own name and no name at all. The name comes from the hover
  // state, not from the object on the tile, which stays "_Guard" throughout.
  for (const char* name : {"_Guard", "Hero", ""}) {
    EventMessageLog::instance().clear();
    screen->pointing_action = 200;
    hover(kMeX + 1, kMeY, name);
    game.apply_pointing_action(kMeX + 1, kMeY, 255);
    EXPECT_TRUE(event_line(
        "A character for party member has not been selected. You can not join party."))
        << name;
  }
  screen->pointing_action = 200;
  hover(kMeX + 1, kMeY, "Mira");
  game.apply_pointing_action(kMeX + 1, kMeY, 255);
  const auto sent = commands(0x0A31);
  // The count covers the whole test, so it also shows that the three refusals sent nothing.
  ASSERT_EQ(sent.size(), 1u) << "only the valid name is invited";
  EXPECT_EQ(sent[0].size(), 69u);
  EXPECT_EQ(get_u32(sent[0].data() + 11), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 23)), "Mira");
  const auto& party = dynamic_cast<const DialogBox_Party&>(window(32));
  EXPECT_EQ(party.modal_state, 3);
  EXPECT_EQ(party.pending(), "Mira");
  const auto& sounds = AudioManager::instance().sound_requests();
  // The sound list is not cleared in the loop: three refusals and one invitation make four
  // requests.
  ASSERT_EQ(sounds.size(), 4u);
  EXPECT_EQ(sounds.back().category, 2);
  EXPECT_EQ(sounds.back().sound_id, 14);
  EXPECT_EQ(sounds.back().distance, 5);
}

TEST_F(ClickTargets, APointedSpellGoesToTheHoveredTarget) {
  connect();
  put(12400, kMeX + 3, kMeY + 1, 10, "Orc", 1);
  screen->pointing_mode = 1;
  screen->pointing_action = 120;
  hover(kMeX + 3, kMeY + 1, "Orc");
  // The click lands two tiles right of and four below the hovered orc, so the request shows which
  // of the two tiles was used.
  EXPECT_EQ(left(kMeX + 5, kMeY + 5), 1);
  EXPECT_EQ(screen->pointing_mode, 0);
  EXPECT_EQ(screen->pointing_since_ms, clock);
  EXPECT_EQ(game.player->ready, 0);
  const auto sent = commands(0x0A0D);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(get_u16(sent[0].data() + 6), kMeX);
  EXPECT_EQ(get_u16(sent[0].data() + 11), kMeX + 3) << "the hover tile, not the mouse tile";
  EXPECT_EQ(get_u16(sent[0].data() + 13), kMeY + 1);
  EXPECT_EQ(get_u32(sent[0].data() + 15), 120u);
  EXPECT_EQ(get_u32(sent[0].data() + 19), 12400u);

  // Within 750 ms of the cast a click does nothing at all.
  game.player->set_action(0);
  // At 749 ms the click is swallowed: it returns 1 and the player does not move. At 750 ms the
  // same click returns 0 and starts a walk.
  clock += 749;
  hover(0, 0, "");
  EXPECT_EQ(left(kMeX + 5, kMeY), 1);
  EXPECT_EQ(game.player->action, 0);
  clock += 1;
  EXPECT_EQ(left(kMeX + 5, kMeY), 0);
  EXPECT_EQ(game.player->action, 1);
}

TEST_F(ClickTargets, AnItemAimedAtATileSendsItsSlotAndTheHoveredName) {
  connect();
  carry(3, 1, false);
  put(51, kMeX + 2, kMeY, 3, "Abcdefghij");
  // The number decides what is pointed: 3 here is an inventory slot, 120 above is a spell and 200
  // is the party invitation.
  screen->pointing_action = 3;
  hover(kMeX + 2, kMeY, "Abcdefghij");
  game.apply_pointing_action(kMeX + 2, kMeY, 255);
  const auto sent = commands(0x0A11);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 69u);
  EXPECT_EQ(sent[0][10], 3);
  // The third argument of apply_pointing_action() travels unchanged in this field.
  EXPECT_EQ(get_u32(sent[0].data() + 11), 255u);
  EXPECT_EQ(get_u32(sent[0].data() + 15), static_cast<std::uint32_t>(kMeX + 2));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 23)), "Abcdefghij");
}

TEST_F(ClickTargets, WalkRunAttackAndApproach) {
  struct Row {
    const char* what;
    bool hovered;
    std::int16_t type;
    int dx;
    bool shift;
    int sp;
    int action;
    std::uint8_t handled;
  };
  // Actions are 1 for walk, 2 for run and 3 for attack. Reach depends on the type: type 66 is
  // attacked from two tiles away, while type 91 at three tiles is still approached. Shift also
  // applies to an approach, so the far monster is run to.
  const Row rows[] = {
      {"empty tile walks", false, 0, 4, false, 5, 1, 0},
      {"Shift runs", false, 0, 4, true, 5, 2, 0},
      {"no stamina walks", false, 0, 4, true, 0, 1, 0},
      {"adjacent monster", true, 10, 1, false, 5, 3, 1},
      {"far monster is approached", true, 10, 3, true, 5, 2, 0},
      {"type 66 two tiles away", true, 66, 2, false, 5, 3, 1},
      {"type 91 three tiles away", true, 91, 3, false, 5, 1, 0},
      {"adjacent player", true, 2, 1, false, 5, 3, 1},
  };
  std::uint16_t id = 12500;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ++id;
    // Sends the previous row's object to tile -1, -1, since rows reuse tiles: the adjacent monster
    // and the adjacent player share one. The result is not checked, because rows without a target
    // never placed an object.
    game.map_data->update_object(static_cast<std::uint16_t>(id - 1), -1, -1, 10, 0, nullptr,
                                 nullptr, "", 0, 0, 0, 0, 0, 0, -1, 0, false);
    keys.shift = r.shift;
    game.player->sp = r.sp;
    game.player->set_action(0);
    weapon_kind = 0;
    const int tx = kMeX + r.dx;
    if (r.hovered) {
      put(id, tx, kMeY, r.type, "T", 1);
      hover(tx, kMeY, "T");
    } else {
      hover(0, 0, "");
    }
    EXPECT_EQ(left(tx, kMeY), r.handled);
    EXPECT_EQ(game.player->action, r.action);
    // The destination is the clicked tile for an approach as well as for an attack.
    EXPECT_EQ(game.player->dest_x, tx);
    EXPECT_EQ(game.player->dest_y, kMeY);
    if (r.action == 3) {
      EXPECT_EQ(weapon_kind, 1);
    }
  }
}

TEST_F(ClickTargets, TheOwnCharacterActsOnItsTile) {
  hover(kMeX, kMeY, "Hero");
  game.player->set_action(0);
  EXPECT_EQ(left(kMeX, kMeY), 0);
  // Action 5 is what a click on the own tile starts, with either button, and both report 0.
  EXPECT_EQ(game.player->action, 5);
  EXPECT_EQ(game.player->dest_x, kMeX);
  game.player->set_action(0);
  EXPECT_EQ(right(kMeX, kMeY), 0);
  EXPECT_EQ(game.player->action, 5);
}

TEST_F(ClickTargets, RightClickCancelsAPointedSpellAndStillTurns) {
  connect();
  screen->pointing_mode = 1;
  screen->pointing_action = 120;
  hover(0, 0, "");
  // One click does both: it drops the pointed spell and turns the player towards the clicked tile.
  EXPECT_EQ(right(kMeX + 3, kMeY), 1);
  EXPECT_TRUE(event_line("Canceled"));
  EXPECT_EQ(screen->pointing_mode, 0);
  EXPECT_EQ(screen->pointing_action, -1);
  EXPECT_EQ(game.player->direction, 3) << "east";
  EXPECT_EQ(game.player->pending_commands, 1);
  EXPECT_EQ(game.player->ready, 0);
  EXPECT_EQ(game.player->last_command_ms, static_cast<std::uint32_t>(clock));
  ASSERT_TRUE(pump([&] { return !server.received().empty(); }));
  EXPECT_EQ(server.received()[0].size(), 25u) << "one turn request";

  // Not ready: handled, nothing more is sent.
  server.clear_received();
  // The first turn cleared `ready`, so this click to the south is swallowed and the player keeps
  // facing east.
  EXPECT_EQ(right(kMeX, kMeY + 3), 1);
  EXPECT_EQ(game.player->direction, 3);
  // Nothing is expected, so there is nothing to wait for; twenty rounds give a wrongly sent
  // request time to show up.
  for (int i = 0; i < 20; ++i) pump_once();
  EXPECT_TRUE(server.received().empty());
}

TEST_F(ClickTargets, RightClickAttacksTheHostileOrWithCtrl) {
  put(12600, kMeX + 1, kMeY, 10, "Calm", 1, 0);
  put(12601, kMeX - 1, kMeY, 10, "Mad", 1, 255);
  put(12602, kMeX, kMeY + 1, 15, "Shop", 1, 0);
  struct Row {
    int x;
    int y;
    const char* name;
    bool ctrl;
    int action;
  };
  // Ctrl forces an attack on the calm monster but not on the type 15 shop. The action is not reset
  // between rows, so the final 0 also shows that the turn replaces the attack left by the row
  // before.
  const Row rows[] = {
      {kMeX + 1, kMeY, "Calm", false, 0}, {kMeX - 1, kMeY, "Mad", false, 3},
      {kMeX + 1, kMeY, "Calm", true, 3},  {kMeX, kMeY + 1, "Shop", true, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    keys.ctrl = r.ctrl;
    // Every right click here uses up readiness, and without this the next row would be swallowed.
    game.player->ready = 1;
    hover(r.x, r.y, r.name);
    EXPECT_EQ(right(r.x, r.y), 1);
    EXPECT_EQ(game.player->action, r.action);
  }
}

TEST_F(ClickTargets, TheTrapBeltTakesTheClickFirst) {
  TrapState& traps = TrapState::instance();
  traps.slots = {6, 6, 6, 6};  // alarm traps need no spell
  carry(0, 1, false);
  game.player->inventory[0]->id = kMagicTrapItem;
  traps.armed_slot = 1;
  hover(0, 0, "");
  game.player->set_action(0);
  // The distance is limited per axis to 6 tiles: 7 to the side is refused, while 6 across and 6 up
  // is accepted. A refused throw keeps the trap armed and does not walk.
  EXPECT_EQ(left(kMeX + 7, kMeY), 1);
  EXPECT_TRUE(event_line("Too far to throw the trap."));
  EXPECT_EQ(armed_trap_slot(), 1);
  traps.click_latch = 0;  // the button went up in between
  EXPECT_EQ(left(kMeX + 6, kMeY - 6), 1);
  EXPECT_EQ(armed_trap_slot(), -1);
  EXPECT_EQ(game.player->action, 0);
  traps.click_latch = 0;
  traps.armed_slot = 2;
  EXPECT_EQ(right(kMeX + 1, kMeY), 1);
  EXPECT_EQ(armed_trap_slot(), -1);
  // A turn to the clicked tile would have given 3, east; 5 is the direction from before.
  EXPECT_EQ(game.player->direction, 5) << "the cancel was the whole click";
}

TEST_F(ClickTargets, InspectionRequestsAreThrottled) {
  connect();
  screen->object_lookup_flag = 1;
  put(52, kMeX + 2, kMeY, 2, "Ana");
  hover(kMeX + 2, kMeY, "Ana");
  EXPECT_EQ(left(kMeX + 2, kMeY), 1);
  // Still within the second, so the click is handled but no second request goes out.
  clock += 999;
  EXPECT_EQ(left(kMeX + 2, kMeY), 1);
  auto sent = commands(0x0A9C);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(get_u32(sent[0].data() + 11), 52u);
  EXPECT_EQ(game.inspected_tile_x, kMeX + 2);
}

TEST_F(ClickTargets, RecentGiveTargets) {
  // The list holds 21 ids. A new id is added and allowed, and once the list is full further ids
  // are allowed without being stored.
  for (std::int16_t id = 1; id <= 21; ++id) EXPECT_TRUE(click_targets::recent_give_targets(id));
  EXPECT_EQ(click_targets::recent_give_count(), 21);
  EXPECT_TRUE(click_targets::recent_give_targets(22)) << "a full list still allows";
  EXPECT_EQ(click_targets::recent_give_count(), 21);
  EXPECT_TRUE(click_targets::recent_give_targets(5)) << "listed, flag not set";
  // With the flag set, a listed id is refused. Id 22 never got into the full list, so it still
  // passes.
  click_targets::set_recent_give_flag(true);
  EXPECT_FALSE(click_targets::recent_give_targets(5));
  EXPECT_TRUE(click_targets::recent_give_targets(22));
}

TEST_F(ClickTargets, GivingADraggedItem) {
  connect();
  put(60, kMeX + 1, kMeY, 2, "Ana");
  put(12700, kMeX + 2, kMeY, 26, "Wh", 7);
  put(12701, kMeX + 3, kMeY, 67, "Kid", 7);
  put(12702, kMeX + 9, kMeY, 2, "Far");
  put(12703, kMeX - 1, kMeY, 15, "Shop", 7);
  // Row 7 matches the npc_type given to the NPCs above. The receiver's name is taken from this
  // table, which is why the prompt says "Keeper" although the object is called "Shop".
  game.npc_types[7].name = "Keeper";
  game.npc_types[7].present = 1;

  // A single item to a player: the action query in mode 1.
  carry(4, 1, false);
  // Starts a drag of slot 4, so that the check below can see it end.
  mouse_cursor::select(2, 4, 0, 0);
  hover(kMeX + 1, kMeY, "Ana");
  screen->give_item_to(4, 300, 200);
  EXPECT_EQ(query().mode, 1);
  EXPECT_EQ(query().target_id, 60);
  EXPECT_EQ(mouse_cursor::selected_type(), 0) << "the drag ends";

  // To the warehouse keeper: the give request at once.
  hover(kMeX + 2, kMeY, "Wh");
  screen->give_item_to(4, 300, 200);
  const auto sent = commands(0x0A05);
  // Exactly one request also shows that offering the item to the player merely opened the query
  // and sent nothing.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 69u);
  EXPECT_EQ(sent[0][10], 4);
  EXPECT_EQ(get_u32(sent[0].data() + 15), static_cast<std::uint32_t>(kMeX + 2));
  // The receiver's object id is the last four bytes of the 69-byte message.
  EXPECT_EQ(get_u32(sent[0].data() + 65), 12700u);

  // A type-67 NPC does not want it.
  hover(kMeX + 3, kMeY, "Kid");
  screen->give_item_to(4, 300, 200);
  EXPECT_TRUE(event_line("He doesn't want that."));

  // Out of reach: the drop window.
  hover(kMeX + 9, kMeY, "Far");
  // The drop and amount windows open 140 left of and 70 above the mouse: 300, 30 gives 160 and
  // -40, which is clamped to 0. For the amount prompt below, 400, 300 gives 260, 230.
  screen->give_item_to(4, 300, 30);
  EXPECT_TRUE(window(4).enabled);
  EXPECT_EQ(window(4).x, 160);
  EXPECT_EQ(window(4).y, 0);
  EXPECT_EQ(dynamic_cast<DialogBox_ItemDrop&>(window(4)).slot, 4) << "the slot is the window's type";

  // A stack to a shop: the amount prompt, the receiver remembered.
  carry(5, 12, true);
  hover(kMeX - 1, kMeY, "Shop");
  screen->give_item_to(5, 400, 300);
  EXPECT_TRUE(window(17).enabled);
  EXPECT_EQ(window(17).x, 260);
  EXPECT_EQ(window(17).y, 230);
  EXPECT_EQ(screen->give_target.valid, 1);
  EXPECT_EQ(screen->give_target.object_id, 12703);
  EXPECT_EQ(screen->give_target.name, "Keeper");
  // The prompt confirms to the receiver it names.
  const auto& prompt = dynamic_cast<DialogBox_ItemDropAmount&>(window(17));
  EXPECT_EQ(prompt.slot, 5);
  // The input starts with the whole stack, the 12 from carry().
  EXPECT_EQ(game.input_text(), "12");
  EXPECT_EQ(prompt.target_x, kMeX - 1);
  EXPECT_EQ(prompt.target_y, kMeY);
  EXPECT_EQ(prompt.target_type, 15);
  EXPECT_EQ(prompt.target_id, 12703);
  EXPECT_STREQ(prompt.target_name, "Keeper");

  // A worn or empty slot gives nothing.
  screen->dialogs()->disable_dialog(4);
  game.inventory_equipped[4] = 1;
  hover(0, 0, "");
  screen->give_item_to(4, 300, 200);
  // Slot 9 was never filled, so this is the empty case; the call before it is the worn one, with
  // an item still in slot 4.
  screen->give_item_to(9, 300, 200);
  EXPECT_FALSE(window(4).enabled);
}

}  // namespace
