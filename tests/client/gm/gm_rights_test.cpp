// Game-master rights lost while the tools are open: the server's refresh of
// the player's own character or its motion answer clears the flag, every
// game-master window closes at its next frame, and ten seconds of clicks and
// typing where they stood send nothing a game master's tools would; no
// game-master request leaves the client without the rights.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/admin/dialog_box_admin_drop_editor.h"
#include "client/gm/admin/dialog_box_admin_npc_editor.h"
#include "client/gm/item_creator/dialog_box_item_creator.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/world/map/map_data.h"
#include "tests/client/gm/gm_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {
namespace {

constexpr std::uint32_t kGmRequest = 0x1E000001;
constexpr std::uint32_t kCommonCommand = 0x0FA314DC;
constexpr std::uint32_t kObjectEvent = 0x0FA314D7;
constexpr std::uint32_t kMotionReply = 0x0FA314D6;
constexpr std::uint16_t kSelf = 7;
// The game-master byte of the appearance record.
constexpr std::size_t kGameMasterByte = 28;

constexpr int kTester = dialog_id::kTesterMenu;
constexpr int kCreator = DialogBox_ItemCreator::kId;
constexpr int kNpcEditor = DialogBox_AdminNpcEditor::kId;
constexpr int kDropEditor = DialogBox_AdminDropEditor::kId;
constexpr int kWindows[] = {kTester, kCreator, kNpcEditor, kDropEditor};

void put16(Bytes& m, std::size_t at, int v) {
  m[at] = static_cast<std::uint8_t>(v);
  m[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& m, std::size_t at, std::uint32_t v) {
  put16(m, at, static_cast<int>(v & 0xFFFF));
  put16(m, at + 2, static_cast<int>(v >> 16));
}

// Object event 100 for the player's own character, its appearance record
// carrying `game_master`.
Bytes own_refresh(const std::string& name, int x, int y, std::uint8_t game_master) {
  Bytes m(165, 0);
  put32(m, 0, kObjectEvent);
  put16(m, 4, 100);
  put16(m, 6, kSelf);
  put16(m, 8, x);
  put16(m, 10, y);
  put16(m, 12, 1);
  m[14] = 5;
  std::memcpy(m.data() + 15, name.data(), std::min<std::size_t>(name.size(), 11));
  m[94 + kGameMasterByte] = game_master;
  return m;
}

// The motion answer that puts the player back where the server has them,
// with its own appearance record.
Bytes motion_reject(int x, int y, std::uint8_t game_master) {
  Bytes m(168, 0);
  put32(m, 0, kMotionReply);
  put16(m, 4, 1010);
  put16(m, 6, kSelf);
  put16(m, 8, x);
  put16(m, 10, y);
  put16(m, 12, 1);
  m[14] = 5;
  m[93 + kGameMasterByte] = game_master;
  return m;
}

// What only the game-master tools send: the game-master request and the
// tester, item search, item creation and map list commands.
bool game_master_message(const Bytes& m) {
  if (m.size() < 6) return false;
  if (u32_at(m, 0) == kGmRequest) return true;
  return u32_at(m, 0) == kCommonCommand && u16_at(m, 4) >= 2678 && u16_at(m, 4) <= 2681;
}

Bytes common_command(std::uint16_t command, std::size_t length) {
  Bytes m(length, 0);
  put32(m, 0, kCommonCommand);
  put16(m, 4, command);
  return m;
}

class GmRightsTest : public GmWindowFixture {
 protected:
  GmRightsTest() {
    player().object_id = kSelf;
    player().hp = 100;
    game.now_ms = 100000;
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 110);
  }

  // Every game-master window open as a game master has them, the NPC editor
  // on top, and one frame drawn.
  void open_every_window() {
    player().is_game_master = 1;
    dialogs().enable_dialog(kTester, 0, 0, 0, nullptr);
    dialogs().enable_dialog(kDropEditor, 44, 0, 0, nullptr);
    dialogs().enable_dialog(kCreator, 0, 0, 0, nullptr);
    dialogs().enable_dialog(kNpcEditor, 42, 0, 0, nullptr);
    frame();
    for (int id : kWindows) ASSERT_TRUE(window_open(id)) << id;
  }
  // Where the windows' controls stood: the NPC editor's Next, a value and
  // its close box, the drop table's Next and a cell, the item creator's OK
  // and first row, the tester menu's Players tab and its Character card.
  std::vector<std::pair<int, int>> where_the_windows_were() const {
    return {{709, 457}, {527, 261}, {749, 131}, {400, 512}, {380, 156},
            {455, 500}, {344, 262}, {368, 93},  {200, 130}};
  }
  // Ten seconds of the game's clock, a frame every 100 ms: a tap each
  // frame where a window stood, a number typed and Enter now and then.
  void ten_seconds_of_hands() {
    const auto places = where_the_windows_were();
    for (int t = 0; t < 100; ++t) {
      now += 100;
      game.now_ms += 100;
      const auto& [x, y] = places[static_cast<std::size_t>(t) % places.size()];
      tap(x, y);
      if (t % 10 == 4) type("12");
      if (t % 10 == 9) enter();
    }
  }
};

TEST_F(GmRightsTest, ADemotionClosesEveryGameMasterWindowAndSilencesThem) {
  struct Case {
    const char* what;
    Bytes demotion;
  };
  const Case cases[] = {
      {"the own character's refresh", own_refresh("Hero", 120, 130, 0)},
      {"a motion answer", motion_reject(120, 130, 0)},
  };
  for (const Case& c : cases) {
    open_every_window();
    if (HasFatalFailure()) return;
    const std::vector<Bytes> sent = sent_by(0, [&] {
      game.on_game_message(c.demotion.size(), c.demotion.data());
      ASSERT_EQ(player().is_game_master, 0) << c.what;
      frame();
      for (int id : kWindows) EXPECT_FALSE(window_open(id)) << c.what << ": window " << id;
      ten_seconds_of_hands();
    });
    int gm_messages = 0;
    for (const Bytes& m : sent) gm_messages += game_master_message(m) ? 1 : 0;
    EXPECT_EQ(gm_messages, 0) << c.what << ": of " << sent.size() << " messages sent";
    for (int id : kWindows) EXPECT_FALSE(window_open(id)) << c.what << ": window " << id;
  }
}

TEST_F(GmRightsTest, TheGameMasterWindowsDoNotOpenWithoutTheRights) {
  player().is_game_master = 0;
  const std::vector<Bytes> sent = sent_by(0, [&] {
    for (int id : {kCreator, kNpcEditor, kDropEditor}) dialogs().enable_dialog(id, 3, 0, 0, nullptr);
    frame();
  });
  for (int id : {kCreator, kNpcEditor, kDropEditor}) EXPECT_FALSE(window_open(id)) << id;
  EXPECT_TRUE(sent.empty());
}

// Whatever window asks, and even when it asks before its next frame could
// close it: without the rights the request is dropped with one line.
TEST_F(GmRightsTest, NoGameMasterRequestLeavesWithoutTheRights) {
  struct Case {
    const char* what;
    Bytes message;
    bool game_master_only;
  };
  Bytes snapshot(10, 0);
  put32(snapshot, 0, kGmRequest);
  put16(snapshot, 4, 1);
  Bytes player_action(314, 0);
  put32(player_action, 0, kGmRequest);
  put16(player_action, 4, 24);
  const Case cases[] = {
      {"an NPC snapshot request", snapshot, true},
      {"a player action", player_action, true},
      {"a tester command", common_command(2678, 69), true},
      {"an item search", common_command(2679, 69), true},
      {"an item creation", common_command(2680, 69), true},
      {"a map list request", common_command(2681, 27), true},
      {"another command", common_command(2677, 27), false},
  };
  LogCapture log;
  player().is_game_master = 0;
  const std::vector<Bytes> refused = sent_by(1, [&] {
    for (const Case& c : cases) EXPECT_EQ(game.send_message(c.message.data(), c.message.size()), !c.game_master_only) << c.what;
  });
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(u16_at(refused[0], 4), 2677);
  EXPECT_EQ(log.count("request dropped: not a game master"), 6u);

  // A window that has not drawn since the rights went sends through the same gate.
  player().is_game_master = 1;
  dialogs().enable_dialog(kNpcEditor, 42, 0, 0, nullptr);
  player().is_game_master = 0;
  auto* editor = dynamic_cast<DialogBox_AdminNpcEditor*>(dialogs().get_dialog(kNpcEditor));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(sent_by(0, [&] { editor->request_npc_snapshot(42); }).empty());
  EXPECT_EQ(log.count("request dropped: not a game master"), 7u);

  player().is_game_master = 1;
  const std::vector<Bytes> allowed = sent_by(6, [&] {
    for (const Case& c : cases) {
      if (c.game_master_only) {
        EXPECT_TRUE(game.send_message(c.message.data(), c.message.size())) << c.what;
      }
    }
  });
  EXPECT_EQ(allowed.size(), 6u);
}

}  // namespace
}  // namespace qm::test
