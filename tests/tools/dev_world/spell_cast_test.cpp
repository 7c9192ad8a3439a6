// A spell cast at a tile: the dev world answers a learned spell's cast with
// the world event the client plays the spell's effect from, and the game's
// own client turns the lightning spells' answers into the bolts it draws
// (effect 151 from the caster, 220 and 143 from the sky).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/effects/engine/effect_manager.h"
#include "client/net/messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/spell_service.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// The aimed click's command as the client builds it.
Bytes cast_at(dw::Tile from, dw::Tile to, std::int32_t action) {
  Bytes m(net::kCommonCommandSize);
  make_common_command(m.data(), 0x0A0D, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), 0, 77);
  net::put_u16(m.data() + 11, static_cast<std::uint16_t>(to.x));
  net::put_u16(m.data() + 13, static_cast<std::uint16_t>(to.y));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(action));
  return m;
}

TEST(SpellCastAt, LearnedSpellsAreAnsweredWithTheirEffectFromTheCasterToTheTarget) {
  struct Case {
    std::int32_t action;
    std::int16_t kind;  // 0: no answer
    const char* record;
  };
  const std::array<Case, 6> cases = {{
      {100 + dw::kDemoBoltSpell, 174, "74 at 27,30"},
      {100 + dw::kDemoStormPathSpell, 179, "79 at 27,30"},
      {110, 110, "10 at 27,30"},
      {143, 143, "43 at 27,30"},  // Chain Lightning, a trap kind's spell
      {150, 0, "unknown 150 at 27,30"},  // not learned
      {20, 0, "unknown 20 at 27,30"},    // an item's use, not a spell
  }};
  for (const Case& c : cases) {
    const dw::CastAtAnswer answer = dw::answer_cast_at(cast_at({30, 30}, {27, 30}, c.action));
    EXPECT_EQ(answer.record, c.record);
    if (c.kind == 0) {
      EXPECT_TRUE(answer.messages.empty()) << c.action;
      continue;
    }
    ASSERT_EQ(answer.messages.size(), 1u) << c.action;
    EXPECT_EQ(answer.messages[0], dw::effect_cast_event_bytes(c.kind, {30, 30}, {27, 30}, 0)) << c.action;
  }
  const Bytes whole = cast_at({30, 30}, {27, 30}, 174);
  const dw::CastAtAnswer cut = dw::answer_cast_at(Bytes(whole.begin(), whole.begin() + 20));
  EXPECT_TRUE(cut.messages.empty());
  EXPECT_EQ(cut.record, "of 20 bytes");
  EXPECT_TRUE(dw::is_cast_at_message(whole));
  EXPECT_FALSE(dw::is_cast_message(whole)) << "the cooldown request is another command";
}

class ClientCastAt : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    if (game.effects == nullptr) game.effects = std::make_unique<EffectManager>(&game);
    game.now_ms = 5000;
  }
  std::vector<const CEffect*> effects_of(int type) const {
    std::vector<const CEffect*> found;
    for (const auto& effect : game.effects->slots) {
      if (effect != nullptr && effect->type == type) found.push_back(effect.get());
    }
    return found;
  }
  // Runs the effects for `ms`, one update per 16 ms, noting the most bolts
  // of `type` standing at once.
  std::size_t most_of(int type, int ms) {
    std::size_t most = effects_of(type).size();
    for (int t = 0; t < ms; t += 16) {
      game.now_ms += 16;
      game.effects->update();
      most = std::max(most, effects_of(type).size());
    }
    return most;
  }
  dw::Tile target() const { return {start.x - 3, start.y}; }
  void cast(std::int16_t spell) {
    to_client(service->handle(connection, cast_at(start, target(), 100 + spell), 6000));
  }
};

TEST_F(ClientCastAt, LightningBoltThrowsBoltsFromTheCasterAtTheTarget) {
  cast(dw::kDemoBoltSpell);
  ASSERT_EQ(effects_of(174).size(), 1u);
  EXPECT_GT(most_of(151, 200), 0u) << "no bolt was thrown";
  game.now_ms += 16;
  game.effects->update();
  for (const CEffect* bolt : effects_of(151)) {
    EXPECT_EQ(bolt->x, start.x * 32) << "a bolt leaves the caster's tile";
    EXPECT_LE(std::abs(bolt->dst_x - target().x), 1);
    EXPECT_LE(std::abs(bolt->dst_y - target().y), 1);
  }
  EXPECT_EQ(world.record.lines().back(), "cast 74 at " + std::to_string(target().x) + "," + std::to_string(target().y));
}

TEST_F(ClientCastAt, StormPathStrikesBoltsFromTheSkyOnItsWay) {
  cast(dw::kDemoStormPathSpell);
  ASSERT_EQ(effects_of(179).size(), 1u);
  EXPECT_GT(most_of(220, 400), 0u) << "no bolt struck";
}

TEST_F(ClientCastAt, ChainLightningStrikesItsBoltFromTheSkyOntoTheTile) {
  cast(43);
  const std::vector<const CEffect*> bolts = effects_of(143);
  ASSERT_EQ(bolts.size(), 1u);
  EXPECT_EQ(bolts[0]->dst_x, target().x);
  EXPECT_EQ(bolts[0]->dst_y, target().y);
}

}  // namespace
