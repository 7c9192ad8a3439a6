/*
 * Builds the whole answer to the lunge line without touching any world state: the caller supplies
 * the player's tile and a test for free tiles, and gets back messages, a record line and the
 * places taken. Figures are matched to free neighbour tiles in table order, and their messages
 * precede the strike.
 */
#include "tools/dev_world/lunge_line.h"

#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

struct Figure {
  std::uint16_t object_id;
  std::uint16_t player_type;
  const char* name;
};

constexpr std::array<Figure, 2> kFigures{{{kBramFigureId, 1, "Bram"}, {kCoraFigureId, 4, "Cora"}}};
// Side by side first, so the two afterimages fly apart.
constexpr std::array<Tile, 8> kBeside{{{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}}};

}  // namespace

// With the player at (10, 10) and every tile free, Bram gets (11, 10) and Cora (9, 10). If (11,
// 10) is taken, Bram gets (9, 10) and Cora (10, 9).
std::optional<LungeAnswer> answer_lunge_line(std::string_view line, Tile player,
                                             const std::function<bool(Tile)>& free) {
  if (line != kLungeLine) return std::nullopt;
  LungeAnswer answer;
  answer.record = "lunge at " + tile_text(player);
  std::size_t next = 0;
  for (const Tile& step : kBeside) {
    if (next == kFigures.size()) break;
    const Tile at{player.x + step.x, player.y + step.y};
    // A taken tile uses up the step but not the figure, which tries the next tile.
    if (!free(at)) continue;
    CrowdMember figure;
    figure.object_id = kFigures[next].object_id;
    figure.player = true;
    figure.player_type = kFigures[next].player_type;
    figure.name = kFigures[next].name;
    figure.home = at;
    figure.tile = at;
    figure.direction = direction_toward(at, player);
    answer.messages.push_back(crowd_move_bytes(figure));
    answer.stood.push_back({figure.object_id, 0, at});
    answer.record += std::string(", ") + kFigures[next].name + " at " + tile_text(at);
    ++next;
  }
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kStrikeNotice)
                                .i16(6, static_cast<std::int16_t>(player.x))
                                .i16(8, static_cast<std::int16_t>(player.y))
                                .length(kStrikeNoticeSize)
                                .bytes());
  return answer;
}

}  // namespace qm::dev_world
