// The way to the talent altar in the running game screen: a tap on the Book
// of Oathmere on the city hall map, "Open Book" in the menu that comes up,
// the talent request at the scripted server and its answer through the
// dispatcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/windows/talents/talent_requests.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/client/world/map_player_fixture.h"
#include "tests/support/message_builder.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;

// Stands a player beside the book's tile in a running game screen and follows one tap through to
// the altar. The pixel helpers turn the tile into a screen position using the view of the last
// frame, so a frame has to run after the camera is set. The tap opens a menu, the menu's first
// option sends one talent request, and the state message dispatched afterwards opens the altar.
// The second test changes just the map key, so a missing menu there can be put down to the map.
constexpr int kBookX = 36;
constexpr int kBookY = 33;
constexpr int kQueryWindow = DialogBox_NpcActionQuery::kId;
constexpr int kBookWindow = 69;
constexpr int kAltarWindow = 118;
constexpr std::uint16_t kClassTalentState = 3221;

class ClassBookRoad : public qm::test::NpcWindowFixture {
 protected:
  ClassBookRoad() {
    // Three tiles right of the book and two below, so the tap does not land on the player's own
    // tile. EXPECT is used because GoogleTest's fatal assertions cannot be used in a constructor.
    EXPECT_TRUE(qm::test::stand_player_on_new_map(game, 7, kBookX + 3, kBookY + 2, kBookX - 20, kBookY - 20));
    // The view on the book, the middle of the screen clear of the HUD.
    game.camera.reset(kBookX * 32 - 400, kBookY * 32 - 300);
    player().hp = 50;
    game.map_key = "cityhall_1";
    frame(0, 0, false, false);
  }

  // Counts whole tiles from the view's corner, then takes off the scroll within a tile. With a
  // view sum of 23 and a scroll of 16, tile 36 gives 12 * 32 - 16 + 25 = 393.
  int pixel_x(int tile_x) const {
    return (tile_x - 1 - (on_game->view_origin_x + on_game->view_tile_x)) * 32 - on_game->view_pixel_x + 25;
  }
  int pixel_y(int tile_y) const {
    return (tile_y - 1 - (on_game->view_origin_y + on_game->view_tile_y)) * 32 - on_game->view_pixel_y + 25;
  }
  DialogBox_NpcActionQuery& query() { return window<DialogBox_NpcActionQuery>(kQueryWindow); }
  // The last field starts at 42 and ends the message at 44 bytes; a state message of 43 is
  // ignored.
  void answer_state(std::uint8_t flags) {
    const MessageBuilder m = MessageBuilder(qm::test::kNotifyId, kClassTalentState)
                                 .u8(6, 0)
                                 .u8(7, flags)
                                 .u8(8, 1)
                                 .u16(22, 0)
                                 .u32(32, 0)
                                 .u16(42, 0);
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()));
  }
};

TEST_F(ClassBookRoad, TheBookOnTheCityHallMapLeadsToTheTalentAltar) {
  // Checked before the tap, so a wrongly placed view fails here and not as a menu that never came.
  ASSERT_GT(pixel_x(kBookX), 200);
  ASSERT_LT(pixel_x(kBookX), 600);
  ASSERT_GT(pixel_y(kBookY), 200);
  ASSERT_LT(pixel_y(kBookY), 400);
  tap_on(pixel_x(kBookX), pixel_y(kBookY));
  ASSERT_TRUE(window_open(kQueryWindow)) << "the book's menu";
  EXPECT_EQ(query().first_value, kBookWindow);
  const NpcMenuOptions options = query().current_options();
  ASSERT_FALSE(options.labels.empty());
  EXPECT_EQ(options.labels.front(), "Open Book");

  frame(0, 0, false, false);
  const DialogBox_NpcActionQuery::OptionRect open_book = query().option_rect(0);
  ASSERT_TRUE(open_book.found);
  const std::vector<Bytes> sent =
      sent_by(1, [&] { tap_on(open_book.x + open_book.w / 2, open_book.y + open_book.h / 2); });
  // The count is asserted first because the next line indexes the list. Byte 11 is the low byte of
  // the 32-bit action.
  const std::vector<Bytes> requests = commands(sent, kCommandClassTalent);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0][11], kTalentActionOpen);
  EXPECT_FALSE(window_open(kBookWindow)) << "the book itself never shows";
  EXPECT_FALSE(window_open(kQueryWindow));

  // Bit 0 of the flags asks for the altar, so the window comes from this answer and not from the
  // tap.
  answer_state(0x01);
  EXPECT_TRUE(window_open(kAltarWindow));
}

TEST_F(ClassBookRoad, OnAnotherMapTheSameTileOpensNoBook) {
  game.map_key = "cityhall_2";
  tap_on(pixel_x(kBookX), pixel_y(kBookY));
  EXPECT_FALSE(window_open(kQueryWindow));
}

}  // namespace
