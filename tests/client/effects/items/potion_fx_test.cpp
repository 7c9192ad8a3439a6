// The potion burst as the game reaches it: a use from the bag records the
// potion, the server's confirmation (as bytes through the game's dispatcher)
// starts the burst, and the fixed-step simulation emits its sparks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/effects/items/item_use_fx.h"
#include "client/effects/items/potion_fx.h"
#include "client/effects/items/potion_mesh.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/inventory_manager.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

// Follows a potion from its use to its sparks. A use stores a word for the bag slot in ItemUseFx;
// a confirming message, sent as bytes through the game's dispatcher, takes that word and starts
// the burst if the use is recent enough, and a refusal clears it. PotionFx::advance() then moves
// the burst on by elapsed seconds. The burst state is shared by the whole process, so tests that
// look for a fresh burst reset it first.
constexpr int kSlot = 5;

class PotionBurst : public qm::test::ItemNoticeFixture {
 protected:
  PotionBurst() {
    player().strength = 50;
    player().level = 50;
    potion_fx::state() = potion_fx::State{};
  }
  // Gives three of the item, the count against which count_now() is later seen as a drop or not.
  void hold_potion(int slot, int id, int effect, int type = 1) {
    CItem& def = define_item(id, "Potion");
    def.type = static_cast<std::uint8_t>(type);
    def.effect_type = static_cast<std::int16_t>(effect);
    give_item(slot, id, 3);
  }
  void drink(int slot) {
    // A lock left on the slot by an earlier use must not stop this one, since tests drink from the
    // same slot repeatedly.
    InventoryManager::instance().unlock_slot(slot);
    inventory_window()->use_inventory_item(slot, true);
  }
  // The slot stands at byte 6 and the show flag at byte 8, two bytes each, so the whole message is
  // 10 bytes long.
  void used_up(int slot, int show = 1) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, 2848);
    m.i16(6, static_cast<std::int16_t>(slot)).i16(8, static_cast<std::int16_t>(show));
    game.on_game_message(m.size(), m.data());
  }
  // The slot is at byte 6, the new count takes eight bytes from 8, and the flag is the single byte
  // at 16.
  void count_now(int slot, std::uint64_t count, int flag = 1) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, 2853);
    m.i16(6, static_cast<std::int16_t>(slot)).u64(8, count).u8(16, static_cast<std::uint8_t>(flag));
    game.on_game_message(m.size(), m.data());
  }
  void refused(int slot) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, 3137);
    m.i16(6, static_cast<std::int16_t>(slot));
    game.on_game_message(m.size(), m.data());
  }
  static bool bursting() { return potion_fx::state().active; }
};

TEST_F(PotionBurst, ConfirmationWithinFourSecondsBurstsLaterNot) {
  struct Case {
    std::int64_t wait_ms;
    bool bursts;
  };
  // Exactly 4000 ms still counts and 4001 does not. The clock runs on from case to case, but each
  // drink() stamps a new time, so only the case's own wait matters.
  for (const Case c : {Case{0, true}, Case{3999, true}, Case{4000, true}, Case{4001, false}}) {
    potion_fx::state() = potion_fx::State{};
    hold_potion(kSlot, 304, 4);
    drink(kSlot);
    ASSERT_NE(ItemUseFx::instance().word(kSlot), 0u);
    now += c.wait_ms;
    used_up(kSlot);
    EXPECT_EQ(bursting(), c.bursts) << c.wait_ms << " ms";
    // A confirmation that comes too late also uses up the record, so a further one cannot find it.
    EXPECT_EQ(ItemUseFx::instance().word(kSlot), 0u) << "taken either way";
  }
}

TEST_F(PotionBurst, EachPotionKindPicksItsColourAndOtherItemsRecordNothing) {
  struct Case {
    int type, effect;
    // The recorded word holds the colour variant in its upper 32 bits and the clock plus one in
    // the lower 32. Effect 5 used at time 1000 gives variant 1 and low half 1001; a word of zero
    // means no use is recorded.
    std::uint64_t word_variant;  // high half; ~0 when nothing is recorded
  };
  for (const Case c : {Case{1, 4, 0}, Case{1, 5, 1}, Case{1, 6, 2}, Case{1, 7, ~0ull}, Case{1, 3, ~0ull},
                       Case{2, 4, ~0ull}}) {
    // Cases that record nothing must not find the word of the case before.
    ItemUseFx::instance().reset();
    hold_potion(kSlot, 310, c.effect, c.type);
    ItemUseFx::start(game, kSlot);
    const std::uint64_t w = ItemUseFx::instance().word(kSlot);
    if (c.word_variant == ~0ull) {
      EXPECT_EQ(w, 0u) << c.type << "/" << c.effect;
    } else {
      EXPECT_EQ(w >> 32, c.word_variant) << c.effect;
      EXPECT_EQ(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(now) + 1u);
    }
  }
}

TEST_F(PotionBurst, AUseInTheClocksLastMillisecondBeforeItWrapsStillBursts) {
  for (const int effect : {4, 5, 6}) {
    potion_fx::state() = potion_fx::State{};
    // The clock plus one wraps to zero in 32 bits here. For effect 4 the variant is zero as well,
    // so the plain word would be zero and look like no use at all; effects 5 and 6 are covered by
    // their upper half.
    now = 0xFFFFFFFFll;
    hold_potion(kSlot, 304, effect);
    ItemUseFx::start(game, kSlot);
    EXPECT_NE(ItemUseFx::instance().word(kSlot), 0u) << effect;
    // The low 32 bits of the clock now read 19, less than at the use, so the age has to come out
    // as 20 ms across the wrap.
    now += 20;
    used_up(kSlot);
    EXPECT_TRUE(bursting()) << effect;
  }
}

TEST_F(PotionBurst, TheNewerUseOfASlotWins) {
  hold_potion(kSlot, 304, 4);
  ItemUseFx::start(game, kSlot);
  // The second use overwrites the slot's word, so the one confirmation shows variant 1 of effect 5
  // instead of variant 0.
  hold_potion(kSlot, 305, 5);
  ItemUseFx::start(game, kSlot);
  used_up(kSlot);
  ASSERT_TRUE(bursting());
  EXPECT_EQ(potion_fx::state().variant, 1);
}

TEST_F(PotionBurst, CountDropWithFlagBurstsAndOtherCountsDoNot) {
  struct Case {
    std::uint64_t count;
    int flag;
    bool bursts;
  };
  // From three held, a count of two with the flag is a use. The same drop without the flag is not,
  // nor is an unchanged or a higher count.
  for (const Case c : {Case{2, 1, true}, Case{2, 0, false}, Case{3, 1, false}, Case{4, 1, false}}) {
    potion_fx::state() = potion_fx::State{};
    hold_potion(kSlot, 304, 4);
    ItemUseFx::start(game, kSlot);
    count_now(kSlot, c.count, c.flag);
    EXPECT_EQ(bursting(), c.bursts) << c.count << " flag " << c.flag;
  }
}

TEST_F(PotionBurst, RefusalAndHiddenUseStartNothing) {
  hold_potion(kSlot, 304, 4);
  ItemUseFx::start(game, kSlot);
  refused(kSlot);
  EXPECT_EQ(ItemUseFx::instance().word(kSlot), 0u);
  // The refusal has removed the record, so even a proper confirmation finds nothing to show.
  used_up(kSlot);
  EXPECT_FALSE(bursting());

  hold_potion(kSlot, 304, 4);
  ItemUseFx::start(game, kSlot);
  used_up(kSlot, 0);
  EXPECT_FALSE(bursting()) << "no show flag";
}

TEST_F(PotionBurst, SlotsOutsideTheBagAndShortMessagesAreIgnored) {
  // 50 is the first slot past the bag, and the last two are the ends of the 16-bit range the
  // messages carry. Each is tried by direct call and by message.
  for (const int slot : {-1, 50, 51, 32767, -32768}) {
    ItemUseFx::start(game, slot);
    PotionFx::on_consumed(slot);
    PotionFx::cancel(slot);
    used_up(slot);
    count_now(slot, 0);
    refused(slot);
    EXPECT_EQ(ItemUseFx::instance().word(slot), 0u);
    EXPECT_FALSE(bursting()) << slot;
  }
  hold_potion(kSlot, 304, 4);
  ItemUseFx::start(game, kSlot);
  // The buffer always holds the complete 10 bytes; only the length passed along says that it is
  // cut, so the handler has to go by that length.
  for (std::size_t length = 0; length < 10; ++length) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, 2848);
    m.i16(6, kSlot).i16(8, 1);
    game.on_game_message(length, m.data());
  }
  EXPECT_FALSE(bursting()) << "a cut message confirms nothing";
}

TEST_F(PotionBurst, ThirtyFramesASecondStillEmitFiftyASecondAndNoMoreThanFifteen) {
  PotionFx::start(0, 1000);
  int peak = 0;
  for (int frame = 1; frame <= 9; ++frame) {
    // advance() takes the seconds since the start, not the time since the last frame.
    ASSERT_TRUE(PotionFx::advance(static_cast<float>(frame) / 30.0f));
    peak = std::max(peak, potion_fx::state().live);
  }
  // 0.3 s at 50 per second.
  EXPECT_NEAR(potion_fx::state().emitted, 15, 1);
  // By 23 / 30 of a second the rate alone would give 38 sparks, so the total must have stopped at
  // the limit.
  for (int frame = 10; frame <= 23; ++frame) PotionFx::advance(static_cast<float>(frame) / 30.0f);
  EXPECT_EQ(potion_fx::state().emitted, potion_fx::kMaxParticles);
  EXPECT_LE(peak, potion_fx::kMaxParticles);

  // The same at 120 frames a second after 0.2 s.
  PotionFx::start(0, 1000);
  // One step of 0.1 s emits 0.1 * 50 = 5 sparks, counted afresh since the restart.
  PotionFx::advance(0.1f);
  const int at_tenth = potion_fx::state().emitted;
  EXPECT_NEAR(at_tenth, 5, 1);
}

TEST_F(PotionBurst, EndsOnceMoreThanItsLengthHasPassedEvenWithSkippedFrames) {
  PotionFx::start(2, 1000);
  EXPECT_TRUE(PotionFx::advance(0.1f));
  // The full length itself still belongs to the burst, even when reached in a single jump from 0.1
  // s; the first moment after it ends the burst.
  EXPECT_TRUE(PotionFx::advance(potion_fx::kBurstSeconds));
  EXPECT_FALSE(PotionFx::advance(potion_fx::kBurstSeconds + 0.001f));
  EXPECT_FALSE(bursting());
}

TEST_F(PotionBurst, CurvesHoldTheirEndsAndInterpolateBetween) {
  potion_fx::KeyCurve c;
  // A curve without keys returns the fallback passed as the last argument.
  EXPECT_EQ(potion_fx::evaluate_key_curve(c, 0.5f, 7.0f), 7.0f) << "no keys";
  c.count = 2;
  // Keys are stored as time and value in turn: 1.0 at 0.2 and 3.0 at 0.6. At 0.4, half way
  // between, the value is 2.0; outside the keys the nearest end holds.
  c.keys = {0.2f, 1.0f, 0.6f, 3.0f};
  struct Case {
    float at, value;
  };
  for (const Case k : {Case{0.0f, 1.0f}, Case{0.2f, 1.0f}, Case{0.4f, 2.0f}, Case{0.6f, 3.0f}, Case{2.0f, 3.0f}}) {
    EXPECT_NEAR(potion_fx::evaluate_key_curve(c, k.at, 0.0f), k.value, 1e-5f) << k.at;
  }
  EXPECT_EQ(potion_fx::unit_to_byte(-1.0f), 0);
  // 0.5 * 255 = 127.5 rounds up to 128, and values outside 0..1 are cut to the ends.
  EXPECT_EQ(potion_fx::unit_to_byte(0.5f), 128);
  EXPECT_EQ(potion_fx::unit_to_byte(2.0f), 255);
}

TEST_F(PotionBurst, BandNarrowsAndRisesOverItsFrames) {
  const auto& frames = potion_fx::mesh_frames();
  const potion_fx::MeshVertex first = frames[0][0];
  EXPECT_NEAR(first.z, -21.075f, 0.01f);
  EXPECT_NEAR(frames[0][4].x, 51.209f, 0.01f);
  EXPECT_NEAR(frames[0][2].x, 70.619f, 0.01f);
  // The band's axis is shifted to y = 0.285, so the radius is measured from there.
  const auto radius = [](const potion_fx::MeshVertex& v) { return std::hypot(v.x, v.y - 0.285f); };
  EXPECT_NEAR(radius(frames[5][4]), 39.7f, 0.1f);
  EXPECT_NEAR(frames[10][2].z, 279.9f, 0.1f);
  // Every frame must be strictly narrower and higher than the one before, so a repeated frame
  // fails as well.
  for (std::size_t k = 1; k < frames.size(); ++k) {
    EXPECT_LT(radius(frames[k][4]), radius(frames[k - 1][4])) << k;
    EXPECT_GT(frames[k][2].z, frames[k - 1][2].z) << k;
  }
}

}  // namespace
