/*
 * Toggles a mark on one figure and builds the single object event that shows the change. The
 * caller's OrbitFigure is the only state: it decides whether the mark comes off on the remembered
 * tile or the figure is placed anew beside the player.
 */
#include "tools/dev_world/orbit_line.h"

#include <array>

#include "tests/support/message_builder.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"

namespace qm::dev_world {
namespace {

constexpr std::uint16_t kObjectEventStand = 0;
constexpr std::size_t kNameAt = 15;
constexpr std::size_t kNameBytes = 11;
constexpr std::array<Tile, 8> kBeside{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

Bytes stance_bytes(Tile at, Tile facing, bool marked) {
  return qm::test::MessageBuilder(kObjectEventId, kObjectEventStand)
      .u16(6, kOrbitFigureId)
      .u16(8, static_cast<std::uint16_t>(at.x))
      .u16(10, static_cast<std::uint16_t>(at.y))
      .u16(12, kOrbitFigurePlayerType)
      .u8(14, direction_toward(at, facing))
      .text(kNameAt, std::string(kOrbitFigureName), kNameBytes)
      .u8(kOrbitEventStatusAt + kOrbitMarkStatusByte, marked ? 1 : 0)
      .length(kOrbitEventBytes)
      .bytes();
}

}  // namespace

std::optional<OrbitAnswer> answer_orbit_line(std::string_view line, Tile player,
                                             const std::function<bool(Tile)>& free, OrbitFigure& figure) {
  // No value means the line belongs to someone else; an answer without messages means it was
  // handled but found no room.
  if (line != kOrbitLine) return std::nullopt;
  if (figure.marked) {
    figure.marked = false;
    // The tile is the remembered one, but the facing is worked out from where the player stands
    // now.
    return OrbitAnswer{{stance_bytes(figure.at, player, false)}, "orbit off at " + tile_text(figure.at)};
  }
  for (const Tile& step : kBeside) {
    const Tile at{player.x + step.x, player.y + step.y};
    if (!free || !free(at)) continue;
    // The state changes only once a tile is found, so after a failed search the next line tries
    // again.
    figure = {true, at};
    return OrbitAnswer{{stance_bytes(at, player, true)}, "orbit on at " + tile_text(at)};
  }
  return OrbitAnswer{{}, "orbit: no room beside the player"};
}

}  // namespace qm::dev_world
