// "/dev spell166": the line answers one cast event of effect 166 at the
// player's tile, and the game's own client plays it there and marks the
// player hit.
#include "tools/dev_world/spell166_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/spell_fx.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/effect_triggers.h"

namespace {

namespace dw = qm::dev_world;

// Checks the line twice: first answer_spell166_line alone, whose message must equal what the
// general cast event builder gives, then the same line sent as chat by a client in the world.
// After the second, the client's effect slots, the hit count and the server's record are read.
TEST(Spell166Line, AnswersOneCastAtThePlayerAndNothingElse) {
  const std::optional<dw::Spell166Answer> answer = dw::answer_spell166_line("/dev spell166", {30, 12});
  ASSERT_TRUE(answer.has_value());
  ASSERT_EQ(answer->messages.size(), 1u);
  EXPECT_EQ(answer->messages[0], dw::effect_cast_event_bytes(166, {30, 12}, {30, 12}, 0));
  EXPECT_EQ(answer->record, "spell 166 at 30,12");
  // The match is exact, so a single space after the number is enough to leave the line unanswered.
  for (const char* line : {"/dev spell", "/dev spell16", "/dev spell166 ", "/dev spell1666", "/dev spell195"}) {
    EXPECT_FALSE(dw::answer_spell166_line(line, {30, 12}).has_value()) << line;
  }
}

class ClientSpell166 : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    // Entering may or may not have made the manager. Without one there would be no slots to look
    // through below.
    if (game.effects == nullptr) game.effects = std::make_unique<EffectManager>(&game);
    // Hits are counted outside the fixture, so they are cleared here and again in TearDown to keep
    // one test's count out of the next.
    qm::client::spell_fx::clear_hits();
  }
  void TearDown() override {
    qm::client::spell_fx::clear_hits();
    ClientInWorld::TearDown();
  }
};

TEST_F(ClientSpell166, TheLinePlaysEffect166OnThePlayerAndHitsThem) {
  const dw::Reply reply = chat("/dev spell166");
  ASSERT_EQ(reply.messages.size(), 1u);
  int found = 0;
  for (const auto& slot : game.effects->slots) {
    // Slots can be empty, so the null test must come before the type is read.
    if (slot == nullptr || slot->type != 166) continue;
    ++found;
    EXPECT_EQ(slot->dst_x, start.x);
    EXPECT_EQ(slot->dst_y, start.y);
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(qm::client::spell_fx::hit_count(), 1u) << "the player stands on the target tile";
  // The service puts "dev " in front of the answer's own record text.
  EXPECT_EQ(world.record.lines().back(),
            "dev spell 166 at " + std::to_string(start.x) + "," + std::to_string(start.y));
}

}  // namespace
