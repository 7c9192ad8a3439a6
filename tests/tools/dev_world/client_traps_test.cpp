// The demo world's traps on the client: the player arrives knowing every
// trap kind's spell with a stack of five Magic Traps, the generated world
// holds each kind's icon in its colour, and the server's trap notices reach
// the client's list of traps on the map through its own message entry.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/net/messages.h"
#include "client/windows/items/item.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/art_traps.h"
#include "tools/dev_world/trap_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Each test drives the server's service with a request or a clock tick, lets to_client pass the
// answers to the game, then looks at the client's state. Nothing is placed in the client's trap
// list by hand, so a trap found there came out of a server answer.
class ClientTraps : public dw::test_world::ClientWithBag {
 protected:
  // Builds a common command with the number and tile, then writes the value at byte 11 of the same
  // buffer; the builder has to run before that write. The time `at` is the server's clock for this
  // request, and the fuse of a thrown trap counts from it.
  dw::Reply ask(std::uint16_t number, std::int16_t x, std::int16_t y, std::int32_t value, std::uint64_t at) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), number, x, y, 0);
    net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value));
    return to_client(service->handle(connection, m, at));
  }
  // Both ids are widened to signed 64 bits so that the comparison does not mix signed and
  // unsigned; the id asked for can then never equal a negative one.
  bool on_map(std::uint32_t id) const {
    return std::any_of(game.world_traps.begin(), game.world_traps.end(), [id](const WorldTrap& trap) {
      return static_cast<std::int64_t>(trap.id) == static_cast<std::int64_t>(id);
    });
  }
};

TEST_F(ClientTraps, ThePlayerArrivesWithFiveMagicTrapsAndEveryTrapSpell) {
  std::uint64_t kits = 0;
  for (const auto& item : record.inventory) {
    // Empty bag slots are null and skipped. A stack whose count is 0 still counts as one item, so
    // five single items or one stack of five both give 5.
    if (item != nullptr && item->id == kMagicTrapItem) kits += std::max<std::uint64_t>(item->count, 1);
  }
  EXPECT_EQ(kits, 5u);
  const CItem* config = game.get_item_config(kMagicTrapItem);
  ASSERT_NE(config, nullptr) << "the item table holds it";
  EXPECT_EQ(config->name, "Magic Trap");
  EXPECT_EQ(config->display_id, kMagicTrapItem) << "shown with its own picture";

  for (const TrapKind& kind : trap_kinds) {
    // A negative spell marks a kind without a spell. It must be skipped before the casts below,
    // where -1 would become a huge index into both tables.
    if (kind.spell < 0) continue;
    SCOPED_TRACE(kind.name);
    EXPECT_GE(record.spells_known[static_cast<std::size_t>(kind.spell)], 1) << "learned";
    const auto& magic = game.magic_table[static_cast<std::size_t>(kind.spell)];
    ASSERT_NE(magic, nullptr) << "named in the magic table";
    EXPECT_FALSE(magic->name.empty());
    EXPECT_FALSE(magic->offered_in_shop) << "not for sale at the sorcerer";
  }
}

TEST_F(ClientTraps, EveryTrapKindHasItsOwnIconInItsColour) {
  std::set<std::uint64_t> pictures;
  for (const TrapKind& kind : trap_kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = std::string("sprites/interface/trap_") + kind.stem + ".png";
    EXPECT_EQ(dw::trap_icon_path(kind.id), path);
    sf::Image icon;
    ASSERT_TRUE(icon.loadFromFile((dir.path() / path).string())) << "written and decodable";
    EXPECT_EQ(icon.getSize().x, 64u);
    EXPECT_EQ(icon.getSize().y, 64u);
    // The colour is packed as 0xRRGGBB: 0xFF8000 would be red 255, green 128, blue 0. The shifts
    // below bind tighter than the masks, so each channel is moved down first and then cut to eight
    // bits.
    const std::uint32_t rgb = trap_kind_colour(kind.id);
    int coloured = 0;
    std::uint64_t picture = 0;
    for (unsigned y = 0; y < icon.getSize().y; ++y) {
      for (unsigned x = 0; x < icon.getSize().x; ++x) {
        const sf::Color p = icon.getPixel(x, y);
        // The comparison adds 1 or 0. Only fully opaque pixels of the exact colour count, so
        // softened edge pixels do not help to reach the 200 asked for below.
        coloured += p.a == 255 && p.r == (rgb >> 16 & 0xFF) && p.g == (rgb >> 8 & 0xFF) && p.b == (rgb & 0xFF);
        // Folds each pixel into one number that depends on the order of the pixels; overflow
        // wraps, which is well defined for unsigned values. Equal icons give equal numbers, so a
        // repeated icon leaves the set smaller than the table of kinds.
        picture = picture * 1099511628211ull + p.toInteger();
      }
    }
    EXPECT_GE(coloured, 200) << "the kind's sign is drawn in the kind's colour";
    EXPECT_EQ(icon.getPixel(0, 0).a, 0) << "round, on a clear ground";
    pictures.insert(picture);
  }
  EXPECT_EQ(pictures.size(), trap_kinds.size()) << "no two kinds alike";
}

TEST_F(ClientTraps, AThrownTrapStandsOnTheClientsMapUntilItGoesOffOrIsDisarmed) {
  const std::int16_t x = static_cast<std::int16_t>(connection.tile_x);
  const std::int16_t y = static_cast<std::int16_t>(connection.tile_y);
  // The value packs two belt entries, 1 in the low byte and 4 in the next: 1 + 1024 = 1025. The
  // throws below name entry 0 and entry 1. The one answer to the belt announces a trap that is not
  // the player's.
  const dw::Reply belt = ask(dw::kCmdTrapBelt, x, y, 1 | 4 << 8, 1000);
  ASSERT_EQ(belt.messages.size(), 1u);
  const std::uint32_t foreign = net::get_u32(belt.messages[0].data() + 6);
  EXPECT_TRUE(on_map(foreign)) << "someone else's trap beside the player";
  const dw::Reply first = ask(dw::kCmdTrapThrow, x + 6, y, 0, 1000);
  ASSERT_EQ(first.messages.size(), 1u);
  const std::uint32_t fire = net::get_u32(first.messages[0].data() + 6);
  // Thrown 1000 ms after the first, so its fuse ends 1000 ms later and the first tick below finds
  // only one trap due.
  const dw::Reply second = ask(dw::kCmdTrapThrow, x, y - 2, 1, 2000);
  ASSERT_EQ(second.messages.size(), 1u);
  const std::uint32_t lightning = net::get_u32(second.messages[0].data() + 6);
  EXPECT_TRUE(on_map(fire));
  EXPECT_TRUE(on_map(lightning));

  to_client(service->tick(connection, 1000 + dw::kTrapFuseMs));
  EXPECT_FALSE(on_map(fire)) << "went off";
  EXPECT_TRUE(on_map(lightning));

  // To disarm, the value carries the trap's id instead of a belt entry.
  ASSERT_EQ(ask(dw::kCmdAdjacentTrap, x, y, static_cast<std::int32_t>(lightning), 3000).messages.size(), 1u);
  EXPECT_FALSE(on_map(lightning)) << "disarmed";
  // This is the moment the second trap would have gone off. An empty answer shows that disarming
  // also ended its fuse on the server.
  EXPECT_TRUE(to_client(service->tick(connection, 2000 + dw::kTrapFuseMs)).messages.empty());
  EXPECT_TRUE(on_map(foreign));
  ASSERT_EQ(ask(dw::kCmdAdjacentTrap, x + 1, y, static_cast<std::int32_t>(foreign), 4000).messages.size(), 1u);
  EXPECT_FALSE(on_map(foreign)) << "disarmed";
}

TEST_F(ClientTraps, ALightningTrapGoingOffStrikesChainLightningsBoltOntoItsTile) {
  if (game.effects == nullptr) game.effects = std::make_unique<EffectManager>(&game);
  const std::int16_t x = static_cast<std::int16_t>(connection.tile_x);
  const std::int16_t y = static_cast<std::int16_t>(connection.tile_y);
  ask(dw::kCmdTrapBelt, x, y, dw::kLightningTrapKind, 1000);
  ask(dw::kCmdTrapThrow, x - 3, y + 1, 0, 1000);
  // Collects afresh at each call, because the tick changes the slots. The pointers stay owned by
  // the effect manager and are only good until the slots change again.
  const auto bolts = [&] {
    std::vector<const CEffect*> found;
    for (const auto& effect : game.effects->slots) {
      if (effect != nullptr && effect->type == 143) found.push_back(effect.get());
    }
    return found;
  };
  EXPECT_TRUE(bolts().empty()) << "no strike while the trap waits";
  to_client(service->tick(connection, 1000 + dw::kTrapFuseMs));
  const std::vector<const CEffect*> struck = bolts();
  // The belt's foreign trap is also on the map, so exactly one bolt means that only the thrown
  // trap went off.
  ASSERT_EQ(struck.size(), 1u);
  EXPECT_EQ(struck[0]->dst_x, x - 3);
  EXPECT_EQ(struck[0]->dst_y, y + 1);
}

}  // namespace
