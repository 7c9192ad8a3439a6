/*
 * Builds the notice that starts the temple scene near the player.
 */
#include "tools/dev_world/temple_scene_trigger.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {
namespace {

constexpr std::uint16_t kSceneControl = 3239;
constexpr std::uint8_t kRunning = 1;
constexpr std::size_t kSceneControlSize = 16;

}  // namespace

// The centre keeps the player's x and moves y by the offset: a player at (50, 40) gives (50, 37).
Bytes temple_scene_start(Tile player) {
  return qm::test::MessageBuilder(qm::shared::net::kMsgNotify, kSceneControl)
      .i16(6, static_cast<std::int16_t>(player.x))
      .i16(8, static_cast<std::int16_t>(player.y + kTempleSceneOffsetY))
      .u8(10, kRunning)
      .u32(12, 0)
      .length(kSceneControlSize)
      .bytes();
}

}  // namespace qm::dev_world
