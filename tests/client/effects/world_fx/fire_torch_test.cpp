// The fire torch as the game keeps it: the server's torch notice, the light
// level around it, the seconds counted down between notices and the toggle
// request with its lock.
#include <gtest/gtest.h>

#include <cmath>

#include "client/effects/world_fx/fire_torch.h"
#include "client/world/tooltip/item_tooltip_values.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

constexpr int kTorch = 22;
constexpr int kTorchSlot = 4;

// Drives the torch through the game's own message handling on the item notice fixture. The torch
// state is global and not part of the game object, so it is reset on both sides of each test.
class FireTorch : public qm::test::ItemNoticeFixture {
 protected:
  FireTorch() {
    fire_torch_reset();
    define_item(kTorch, "Fire Torch").equip_position = 15;
    // With -1 in each place nothing is worn until wear_torch() says so.
    game.equip_slots.fill(-1);
  }
  ~FireTorch() override { fire_torch_reset(); }

  // A worn torch takes two entries that must agree: the flag on its bag slot and the equipment
  // place 15, which names that slot. The item's durability holds the seconds left, and the
  // returned reference lets a test watch or change them.
  CItem& wear_torch(std::uint16_t seconds) {
    CItem& torch = give_item(kTorchSlot, kTorch);
    torch.durability = seconds;
    game.equipped[kTorchSlot] = 1;
    game.equip_slots[15] = kTorchSlot;
    return torch;
  }
  // The server's torch notice, through the game's own message handling.
  void notice(std::uint32_t seconds, std::int16_t index, bool lit, std::size_t length = kTorchNoticeSize) {
    MessageBuilder m(qm::test::kNotifyId, kTorchNoticeCode);
    m.u32(6, seconds).i16(10, index).u8(12, lit ? 1 : 0).length(length);
    game.on_game_message(m.size(), m.data());
  }
};

TEST_F(FireTorch, LightLevelRisesAndFallsSmoothly) {
  wear_torch(600);
  EXPECT_FLOAT_EQ(fire_torch_light_level(static_cast<std::uint32_t>(now)), 0.0f) << "nothing lit yet";
  const auto lit_at = static_cast<std::uint32_t>(now);
  notice(600, kTorchSlot, true);
  // The rise takes 1800 ms, so half of it gives half the light.
  EXPECT_NEAR(fire_torch_light_level(lit_at + 900), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(fire_torch_light_level(lit_at + 1800), 1.0f);
  // Full light needs no darkness pass, but the pass must go on until then because it also shows
  // the ring.
  EXPECT_TRUE(fire_torch_darkness_needed(lit_at + 1799)) << "the warm ring is still growing";
  EXPECT_FALSE(fire_torch_darkness_needed(lit_at + 1800));

  // A notice repeating the state keeps the curve where it was.
  now += 400;
  notice(590, kTorchSlot, true);
  // Restarting the curve on each repeated notice would throw a lit torch back to dark.
  EXPECT_EQ(fire_torch_state().level_start, lit_at);

  now = lit_at + 5000;
  const auto out_at = static_cast<std::uint32_t>(now);
  notice(580, kTorchSlot, false);
  // The fall is shorter than the rise, 1600 ms, so half the light is left after 800.
  EXPECT_NEAR(fire_torch_light_level(out_at + 800), 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(fire_torch_light_level(out_at + 1600), 0.0f);
  EXPECT_FALSE(fire_torch_light_visible(out_at + 1600));
}

TEST_F(FireTorch, SecondsLeftCountDownOnlyWhileLit) {
  CItem& torch = wear_torch(0);
  notice(120, kTorchSlot, true);
  EXPECT_EQ(torch.durability, 120) << "the notice writes the seconds into the item";
  now += 61500;
  // 120 s less 61.5 s leaves 58.5, and a second that has begun counts whole, hence 59.
  EXPECT_EQ(game.torch_seconds_left(), 59);
  EXPECT_EQ(format_mm_ss(game.torch_seconds_left()), "00:59");
  EXPECT_EQ(fire_torch_item_seconds_left(&game, &torch), 59);
  now += 600000;
  EXPECT_EQ(game.torch_seconds_left(), 0) << "never below zero";

  notice(100, kTorchSlot, false);
  now += 30000;
  // Thirty seconds passed, yet the 100 from the notice still stands.
  EXPECT_EQ(game.torch_seconds_left(), 100) << "an unlit torch keeps its time";

  // Clearing the flag alone is enough to take the torch off, even though equipment place 15 still
  // names the slot.
  game.equipped[kTorchSlot] = 0;
  EXPECT_EQ(game.equipped_torch_slot(), -1);
  EXPECT_EQ(game.torch_seconds_left(), 0);
}

TEST_F(FireTorch, BadNoticesChangeNothingTheyCannotName) {
  CItem& torch = wear_torch(50);
  // One byte short makes the whole notice void: neither the item nor the state's slot changes.
  notice(70000, kTorchSlot, false, kTorchNoticeSize - 1);
  EXPECT_EQ(torch.durability, 50) << "a short notice is ignored";
  EXPECT_EQ(fire_torch_state().slot, -1);

  notice(70000, 60, true);
  EXPECT_EQ(torch.durability, 50) << "an index past the bag writes no seconds";
  EXPECT_TRUE(fire_torch_is_lit()) << "but the state follows the notice";

  // The field holds up to 65535 seconds (read unsigned); more is stored as that.
  struct Case {
    std::uint32_t seconds;
    int kept;
    const char* shown;
  };
  // 40000 is above 32767 and would come out negative if the field were read as signed. The minutes
  // may take more than two digits: 65535 = 1092 * 60 + 15.
  for (const Case& c : {Case{40000, 40000, "666:40"}, Case{65535, 65535, "1092:15"}, Case{70000, 65535, "1092:15"}}) {
    SCOPED_TRACE(c.seconds);
    notice(c.seconds, kTorchSlot, false);
    EXPECT_EQ(game.torch_seconds_left(), c.kept);
    EXPECT_EQ(format_mm_ss(fire_torch_item_seconds_left(&game, &torch)), c.shown);
    // The torch is unlit here, so it can be toggled only if its stored time reads as more than
    // zero.
    EXPECT_TRUE(game.can_toggle_torch());
  }
}

TEST_F(FireTorch, ToggleSendsOnceAndWaitsForTheServer) {
  wear_torch(300);
  player().tile_x = 41;
  player().tile_y = 57;
  ASSERT_TRUE(game.can_toggle_torch());
  // The second request comes 1000 ms after the first, still inside the lock, so a single packet is
  // expected.
  const auto sent = sent_by(1, [&] {
    game.send_torch_toggle(true);
    now += 1000;
    game.send_torch_toggle(true);
  });
  ASSERT_EQ(sent.size(), 1u) << "a second request within 1500 ms is dropped";
  ASSERT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(u16_at(sent[0], 4), kTorchToggleCommand);
  EXPECT_EQ(u16_at(sent[0], 6), 41);
  EXPECT_EQ(u16_at(sent[0], 8), 57);
  // The packet carries the player's tile at offsets 6 and 8 and the wanted state at 11: 1 to
  // light, 0 to put out.
  EXPECT_EQ(u32_at(sent[0], 11), 1u);
  EXPECT_TRUE(fire_torch_request_pending());

  notice(300, kTorchSlot, true);
  EXPECT_FALSE(fire_torch_request_pending()) << "the answer ends the wait at once";
  // Still only 1000 ms after the first request, so it is the notice and not the passing of time
  // that lets this one through.
  const auto again = sent_by(1, [&] { game.send_torch_toggle(false); });
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(u32_at(again[0], 11), 0u);
}

TEST_F(FireTorch, WhoCanToggle) {
  EXPECT_FALSE(game.can_toggle_torch()) << "no torch worn";
  CItem& torch = wear_torch(0);
  EXPECT_FALSE(game.can_toggle_torch()) << "an unlit torch without time";
  torch.durability = 1;
  EXPECT_TRUE(game.can_toggle_torch());
  torch.durability = 0;
  // The same empty torch, now lit: time left matters only for lighting.
  notice(0, kTorchSlot, true);
  EXPECT_TRUE(game.can_toggle_torch()) << "a lit torch can always be put out";
}

}  // namespace
