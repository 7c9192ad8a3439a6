// The rift notice as the server's notifications reach the game: through its
// own message entry, each type starts its rift at the tile it names, and a
// notice cut short of its direction starts none.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/net/messages.h"
#include "tests/client/effects/sprite_fx/rift_fixture.h"
#include "tests/support/message_builder.h"

namespace {

namespace fx = qm::client::viderid_fx;
using qm::test::MessageBuilder;

constexpr std::uint16_t kRiftNotice = 3144;

class RiftNotice : public qm::test::RiftFixture {
 protected:
  void arrive(const MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
  static MessageBuilder rift(std::int16_t x, std::int16_t y, std::uint8_t type, std::uint8_t direction) {
    return MessageBuilder(qm::shared::net::kMsgNotify, kRiftNotice)
        .i16(6, x)
        .i16(8, y)
        .u8(10, type)
        .u8(11, direction)
        .length(12);
  }
};

TEST_F(RiftNotice, EachTypeStartsItsRiftAtTheNamedTileFacingTheGivenWay) {
  struct Case {
    std::uint8_t type;
    std::int32_t kind;
  };
  for (const Case c : {Case{0, fx::kRiftRise}, Case{2, fx::kRiftOpen}, Case{1, fx::kRiftSink}, Case{9, fx::kRiftRise}}) {
    fx::stop_rift();
    arrive(rift(27, 12, c.type, 3));
    const fx::RiftState& s = fx::rift_state();
    EXPECT_TRUE(s.active) << int(c.type);
    EXPECT_EQ(s.kind, c.kind) << int(c.type);
    EXPECT_EQ(s.tile_x, 27) << int(c.type);
    EXPECT_EQ(s.tile_y, 12) << int(c.type);
    EXPECT_EQ(s.direction, 3) << int(c.type);
  }
}

TEST_F(RiftNotice, TheReturnFollowsTheOpenRiftAndACutNoticeStartsNothing) {
  arrive(rift(27, 12, 2, 3));
  now += 500;
  arrive(rift(27, 12, 1, 3));
  EXPECT_EQ(fx::rift_state().kind, fx::kRiftReturn);

  fx::stop_rift();
  MessageBuilder cut = rift(27, 12, 0, 3);
  cut.length(11);
  arrive(cut);
  EXPECT_FALSE(fx::rift_state().active);
}

}  // namespace
