// The development world's class talents through the game service: the
// "/dev talents" line, the four talent actions, the trial commands and the
// talent use, each answer read back by the client's own handlers.
#include "tools/dev_world/talent_service.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "client/core/game.h"
#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/windows/talents/class_talent_text.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using namespace dw::test_world;

// The code that tells notices apart sits in bytes 4 and 5, low byte first, after the four bytes of
// the message id.
std::uint16_t sub_code(const Bytes& m) { return static_cast<std::uint16_t>(m[4] | (m[5] << 8)); }

// Builds a 27 byte command with the action at byte 11 and its argument at byte 15, both as 32-bit
// values. Negative numbers keep their bit pattern through the cast. The trial commands and the
// talent use pass 0 for both.
Bytes command(std::uint16_t number, std::int32_t action, std::int32_t argument) {
  std::array<std::uint8_t, 27> b{};
  make_common_command(b.data(), number, 20, 20, 0);
  qm::shared::net::put_u32(b.data() + 11, static_cast<std::uint32_t>(action));
  qm::shared::net::put_u32(b.data() + 15, static_cast<std::uint32_t>(argument));
  return Bytes(b.begin(), b.end());
}

// Server and client live side by side: send changes the connection's talents and returns the
// answer, and to_client passes that answer to the game, whose state the tests then read. The fresh
// statics are declared first, so they are set up before the world and the game and released after
// them.
class DevTalents : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 1000); }
  void to_client(const dw::Reply& reply) {
    for (const Bytes& m : reply.messages) game.notify_dispatch(0x0FA314D0, m.data(), m.size());
  }
  qm::test::FreshStatics statics;
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
  qm::test::TestGame game;
};

TEST_F(DevTalents, DevLineSendsTheStateWithTheAltarFlagAndTheValues) {
  const dw::Reply reply = world.service.handle(conn, make_chat_plain(20, 20, conn.character, "/dev talents"), 1000);
  ASSERT_EQ(reply.messages.size(), 2u);
  EXPECT_EQ(sub_code(reply.messages[0]), 3221);
  EXPECT_EQ(reply.messages[0].size(), 44u);
  // Only the lowest bit of byte 7 is tested, so the other bits may carry something else without
  // failing here.
  EXPECT_EQ(reply.messages[0][7] & 1, 1) << "opens the altar";
  EXPECT_EQ(sub_code(reply.messages[1]), 3222);
  EXPECT_EQ(reply.messages[1].size(), 3857u);
  to_client(reply);
  EXPECT_EQ(game.class_talent.soul_crystals, 3);
  EXPECT_EQ(game.class_talent.unspent_points, 6);
  EXPECT_EQ(game.class_talent.values_received, 1);
  EXPECT_EQ(talent_level_gains(game.class_talent, 1, 1),
            "II: Attack per stack +1.25% · Attack +25% · Duration 13 s · Cooldown 10:30")
      << "the server's values are the built-in ones";
}

// The steps build on each other and cannot be reordered: the same connection and game carry
// crystals, points and the worn talent from one action to the next. Action 1 asks for the state, 2
// learns, 3 equips and 4 raises a level.
TEST_F(DevTalents, ActionsLearnEquipAndLevel) {
  to_client(send(command(2774, 1, 0)));
  EXPECT_EQ(game.class_talent.received, 1);
  EXPECT_EQ(game.talent_id, 1) << "the demo starts with its first talent worn";
  to_client(send(command(2774, 2, 3)));
  EXPECT_EQ(game.class_talent.levels[3], 1);
  EXPECT_EQ(game.class_talent.soul_crystals, 2) << "one crystal less";
  // Learning a talent does not put it on; the first one is still worn.
  EXPECT_EQ(game.talent_id, 1);
  // Learning the same talent again must not cost another crystal, so the count stays at 2 after
  // the first step from 3.
  to_client(send(command(2774, 2, 3)));
  EXPECT_EQ(game.class_talent.soul_crystals, 2) << "learned once";
  to_client(send(command(2774, 3, 2)));
  EXPECT_EQ(game.talent_id, 2);
  to_client(send(command(2774, 4, 2)));
  EXPECT_EQ(game.class_talent.levels[2], 2);
  // Raising talent 2 to level 2 takes two points, from 6 to 4.
  EXPECT_EQ(game.class_talent.unspent_points, 4);
  to_client(send(command(2774, 4, 7)));
  EXPECT_EQ(game.class_talent.levels[7], 0) << "another class's talent";
  // An unknown action gets no answer at all, not even the current state.
  EXPECT_TRUE(send(command(2774, 9, 1)).messages.empty());
}

TEST_F(DevTalents, TrialCommandsAndTalentUse) {
  dw::Reply accepted = send(command(2732, 0, 0));
  ASSERT_EQ(accepted.messages.size(), 1u);
  EXPECT_EQ(sub_code(accepted.messages[0]), 3160);
  // Accepting and cancelling a trial each get one message, and byte 6 tells them apart: 1 for
  // accepted, 0 for cancelled.
  EXPECT_EQ(accepted.messages[0][6], 1);
  dw::Reply cancelled = send(command(2733, 0, 0));
  ASSERT_EQ(cancelled.messages.size(), 1u);
  EXPECT_EQ(cancelled.messages[0][6], 0);
  // Set directly on the connection, because the demo starts with a talent worn and the refusal
  // could not be reached otherwise.
  conn.talents.equipped = 0;
  EXPECT_TRUE(send(command(2734, 0, 0)).messages.empty()) << "no talent worn";
  // The answer is dropped on purpose; only the equipped talent it leaves on the connection matters
  // for the use that follows.
  send(command(2774, 3, 1));
  dw::Reply used = send(command(2734, 0, 0));
  ASSERT_EQ(used.messages.size(), 1u);
  EXPECT_EQ(sub_code(used.messages[0]), 3161);
  const Bytes& m = used.messages[0];
  // The value is put together low byte first: 660000 is 0x000A1220, so bytes 6 to 9 hold 20, 12,
  // 0A and 00 in hexadecimal.
  EXPECT_EQ(static_cast<std::uint32_t>(m[6] | m[7] << 8 | m[8] << 16 | m[9] << 24), 660000u);
}

}  // namespace

#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_talents.h"

namespace {

TEST(DevTalentArt, TheTalentArchiveHoldsEveryAltarFrame) {
  const std::vector<qm::test::TestSprite> sprites = dw::placeholder_sprites({dw::kTalentArchive, 1}, 7);
  ASSERT_EQ(sprites.size(), 1u);
  // Frames run from 0 to 220. The count is asserted before the cases index the list, the highest
  // of them being 219.
  ASSERT_EQ(sprites[0].rects.size(), 221u);
  struct Case {
    int frame, w, h;
  };
  // A sample, not every frame. Where a size is shared by a run of frames, both ends are probed,
  // such as 96 and 131 or 160 and 219, so a run shifted by one frame is likely to show.
  for (const Case c : {Case{0, 50, 50}, Case{83, 46, 46}, Case{132, 276, 34}, Case{136, 50, 28},
                       Case{141, 66, 20}, Case{149, 58, 58}, Case{96, 35, 35}, Case{131, 35, 35},
                       Case{156, 110, 110}, Case{157, 60, 60}, Case{158, 50, 50}, Case{159, 300, 5},
                       Case{160, 100, 100}, Case{219, 100, 100}}) {
    EXPECT_EQ(sprites[0].rects[static_cast<std::size_t>(c.frame)].width, c.w) << c.frame;
    EXPECT_EQ(sprites[0].rects[static_cast<std::size_t>(c.frame)].height, c.h) << c.frame;
  }
}

}  // namespace
