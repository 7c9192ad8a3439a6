// The caster's breath and orb volley: what the server's bytes start, how long
// the volley lasts, which lists stop growing, and which objects draw what.
#include "client/effects/sprite_fx/caster_fx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/assets/clock.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"
#include "tests/support/rand_script.h"

namespace {

namespace fx = qm::client::viderid_fx;

constexpr std::uint32_t kNotify = 0x0FA314D0;
constexpr std::uint16_t kCaster = 7;

// Bytes 8 to 11 hold the caster's tile (10, 20) and bytes 12 to 15 the target's tile (14, 20), due
// east of it. The length is set last, so a test can end the message one byte short of what the
// reader needs.
qm::test::MessageBuilder breath_message(std::size_t length, std::uint8_t direction = 5) {
  qm::test::MessageBuilder m(kNotify, fx::kNotifyCasterBreath);
  m.u16(6, kCaster).i16(8, 10).i16(10, 20).i16(12, 14).i16(14, 20).u8(16, direction);
  m.length(length);
  return m;
}

// Writes nine targets whatever count says: target i is tile (30 + i, 40 + i), four bytes apart
// from byte 14. The count byte can thus claim more targets than the volley may use.
qm::test::MessageBuilder volley_message(std::size_t length, std::uint8_t count) {
  qm::test::MessageBuilder m(kNotify, fx::kNotifyCasterVolley);
  m.u16(6, kCaster).i16(8, 10).i16(10, 20).u8(12, count);
  for (std::size_t i = 0; i < 9; ++i) {
    m.i16(14 + 4 * i, static_cast<std::int16_t>(30 + i)).i16(16 + 4 * i, static_cast<std::int16_t>(40 + i));
  }
  m.length(length);
  return m;
}

class CasterFx : public ::testing::Test {
 protected:
  // The clock reads the member now at each call, so a test moves time by changing it. The source
  // captures this, so the destructor has to remove it before the object is gone.
  CasterFx() { qm::shared::set_time_ms_source([this] { return now; }); }
  ~CasterFx() override { qm::shared::set_time_ms_source(nullptr); }

  bool dispatch(const qm::test::MessageBuilder& m) { return game.notify_dispatch(kNotify, m.data(), m.size()); }
  void step(std::uint32_t at) { fx::step_casters("village", at, nullptr, nullptr); }
  // Throws when the caster has no record, so tests that may have lost it ask has_record() first.
  fx::CasterFx& record() { return fx::caster_fx().records.at(kCaster); }
  bool has_record() const { return fx::caster_fx().records.count(kCaster) != 0; }

  // Declared before home and game, so it is built before them and destroyed after them.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::int64_t now = 5000;
};

TEST_F(CasterFx, DispatchedNotificationsStartTheRecordAndShortOnesAreIgnored) {
  // True means the notification was recognised, not that it was used: one byte too few still
  // returns true but leaves no record.
  EXPECT_TRUE(dispatch(breath_message(fx::kBreathNoticeSize - 1)));
  EXPECT_TRUE(dispatch(volley_message(fx::kVolleyNoticeSize - 1, 8)));
  EXPECT_FALSE(has_record());

  EXPECT_TRUE(dispatch(breath_message(fx::kBreathNoticeSize)));
  ASSERT_TRUE(has_record());
  EXPECT_TRUE(record().breath_active);
  EXPECT_EQ(record().breath_start_ms, 5000u);
  // Tiles are 32 pixels wide and positions are tile centres: tile 10 gives 10 * 32 + 16 = 336.
  EXPECT_FLOAT_EQ(record().origin_x, 10 * 32 + 16);
  EXPECT_FLOAT_EQ(record().origin_y, 20 * 32 + 16);
  EXPECT_FLOAT_EQ(record().breath_angle, 0.0f);  // the target lies east
  EXPECT_EQ(record().direction, 5);

  EXPECT_TRUE(dispatch(volley_message(fx::kVolleyNoticeSize, 3)));
  EXPECT_TRUE(record().ring_active);
  ASSERT_EQ(record().strikes.size(), 3u);
  // The third target is tile (32, 42), whose centre is (1040, 1360).
  EXPECT_FLOAT_EQ(record().strikes[2].x, 32 * 32 + 16);
  EXPECT_FLOAT_EQ(record().strikes[2].y, 42 * 32 + 16);
}

TEST_F(CasterFx, BreathDirectionIsClampedToTheEightFacings) {
  for (const auto& [byte, expected] : {std::pair{0, 1}, {1, 1}, {8, 8}, {9, 8}, {255, 8}}) {
    fx::BreathNotice notice;
    // The temporary message lives until this whole expression ends, so its bytes are still there
    // while the reader fills the notice.
    ASSERT_TRUE(dispatcher_payloads::read_caster_breath(
        qm::common::MessageReader(breath_message(18, static_cast<std::uint8_t>(byte)).data(), 18), notice));
    fx::on_breath_notify(notice, 1);
    EXPECT_EQ(record().direction, expected) << byte;
  }
}

TEST_F(CasterFx, VolleyUsesAtMostEightTargets) {
  // A count of 0 is a valid volley without strikes. The same record takes all four volleys, so its
  // strike list must not grow past eight from one to the next.
  for (const auto& [count, expected] : {std::pair{0, 0u}, {8, 8u}, {9, 8u}, {255, 8u}}) {
    const qm::test::MessageBuilder m = volley_message(fx::kVolleyNoticeSize, static_cast<std::uint8_t>(count));
    fx::VolleyNotice notice;
    ASSERT_TRUE(dispatcher_payloads::read_caster_volley(qm::common::MessageReader(m.data(), m.size()), notice));
    EXPECT_EQ(notice.targets.size(), expected) << count;
    fx::on_volley_notify(notice, 1);
    EXPECT_EQ(record().strikes.size(), expected) << count;
  }
}

TEST_F(CasterFx, AFloodOfCastersKeepsTheCapTheNewestHeard) {
  for (std::uint16_t id = 1; id <= 1000; ++id) {
    qm::test::MessageBuilder m = breath_message(fx::kBreathNoticeSize);
    m.u16(6, id);
    // Gives each caster its own later start time, so newest is well defined when records must go.
    ++now;
    ASSERT_TRUE(dispatch(m));
    step(static_cast<std::uint32_t>(now));
  }
  const auto& records = fx::caster_fx().records;
  EXPECT_EQ(records.size(), fx::kCasterRecordCap);
  // The survivors are the highest ids: a cap of 100, for example, would leave 901 to 1000.
  for (std::uint16_t id = 1000 - fx::kCasterRecordCap + 1; id <= 1000; ++id) EXPECT_EQ(records.count(id), 1u) << id;
}

TEST_F(CasterFx, LastStrikeLandsAt8708AndTheRingEndsWithItsImpact) {
  // Runs before there is a record, so the later steps on the same map are no map change.
  step(1);
  ASSERT_TRUE(dispatch(volley_message(fx::kVolleyNoticeSize, 8)));
  const std::uint32_t start = 5000;
  const fx::OrbStrike last = record().strikes.back();
  // The first orb lands at 6258 ms and the eighth at 8708, which leaves 2450 ms for seven gaps,
  // 350 ms on average.
  EXPECT_EQ(last.time_ms, start + 8708);
  EXPECT_EQ(record().strikes.front().time_ms, start + 6258);

  // Visible one second before impact, at height 15 on landing.
  EXPECT_FALSE(fx::strike_look(last, start + 7707).visible);
  EXPECT_TRUE(fx::strike_look(last, start + 7708).visible);
  const fx::OrbLook landed = fx::strike_look(last, start + 8708);
  EXPECT_TRUE(landed.visible);
  EXPECT_EQ(landed.frame, 9);
  EXPECT_FLOAT_EQ(landed.height, 15.0f);
  EXPECT_EQ(fx::strike_look(last, start + 9157).frame, 11);
  EXPECT_FALSE(fx::strike_look(last, start + 9158).visible);

  // The impact shows for 450 ms, so 8708 + 449 = 9157 is the last millisecond with anything to
  // draw. One later the ring ends, and the record goes with it as nothing else keeps it.
  step(start + 9157);
  ASSERT_TRUE(has_record());
  EXPECT_TRUE(record().ring_active);
  step(start + 9158);
  EXPECT_FALSE(has_record());
}

TEST_F(CasterFx, OnlyTheCasterTypeDrawsBreathAndRingAroundItsBody) {
  ASSERT_TRUE(dispatch(breath_message(fx::kBreathNoticeSize)));
  ASSERT_TRUE(dispatch(volley_message(fx::kVolleyNoticeSize, 8)));
  CEntityRenderState object;
  object.object_id = kCaster;
  object.direction = 5;
  object.owner_type = 81;
  EXPECT_EQ(fx::body_layer_record(object), nullptr);
  // Both are passed by reference and may be replaced by a casting sprite. When the call returns
  // false they must keep their values, since the ordinary body is then drawn from them.
  int sprite = 100, frame = 3;
  EXPECT_FALSE(fx::breath_body_sprite(game, object, sprite, frame));
  EXPECT_EQ(sprite, 100);
  EXPECT_EQ(frame, 3);
  // Its falling orbs are still drawn: they belong to the record, not the body.
  EXPECT_TRUE(fx::strike_look(record().strikes[0], 5000 + 6258).visible);

  object.owner_type = fx::kCasterType;
  // Compares addresses: the caller gets the stored record itself, not a copy.
  EXPECT_EQ(fx::body_layer_record(object), &record());
  // No casting sprite in the table: the ordinary body stays.
  EXPECT_FALSE(fx::breath_body_sprite(game, object, sprite, frame));
  EXPECT_EQ(sprite, 100);
}

TEST_F(CasterFx, SprayGoesBehindTheBodyOnlyWhenFacingAway) {
  // Facing 1 looks straight away from the viewer, and 2 and 8 are its neighbours on the ring of
  // eight.
  for (int d = 1; d <= 8; ++d) EXPECT_EQ(fx::breath_behind_body(d), d == 1 || d == 2 || d == 8) << d;
}

TEST_F(CasterFx, SideOrbsOfTheRingAreInTheFrontPass) {
  // A volley with no targets still starts the ring, so the orbs can be checked without strikes.
  fx::on_volley_notify({kCaster, 10, 20, {}}, 1000);
  for (int i = 0; i < fx::kOrbCount; ++i) {
    const fx::RingOrb orb = fx::ring_orb(record(), i, 1000);
    ASSERT_TRUE(orb.visible);
    // Orbs 0 and 4 are the side ones, at angles 0 and pi, and both ends of that range count as
    // front.
    EXPECT_EQ(orb.front, i <= 4) << i;  // angles 0..pi at the start
  }
  // By now orb 0 has left the ring, 1300 ms before the first strike's landing time of 6258.
  EXPECT_FALSE(fx::ring_orb(record(), 0, 1000 + 4958).visible);
}

TEST_F(CasterFx, FullListsTakeNoMoreParticles) {
  // All draws 0: every chance is taken, so only the caps hold the lists.
  const qm::test::RandScript rand({}, 0);
  fx::on_breath_notify({kCaster, 10, 20, 14, 20, 5}, 0);
  fx::CasterFx& r = record();
  fx::SprayDrop drop;
  drop.life = 100.0f;
  // A step of 0.05 s takes the age to 55.04, past 55 hundredths of the life of 100.
  drop.age = 54.99f;  // its tongue chance comes this step
  r.spray.assign(fx::kSprayCap, drop);
  fx::FlameTongue tongue;
  tongue.life = 100.0f;
  r.tongues.assign(fx::kTongueCap, tongue);
  fx::BreathSpark spark;
  spark.life = 100.0f;
  // One below the limit, unlike the other lists: the first new spark must be taken and the next
  // ones refused.
  r.sparks.assign(fx::kSparkLimit - 1, spark);
  fx::SmokePuff puff;
  puff.life = 100.0f;
  r.smoke.assign(fx::kCasterSmokeCap, puff);
  fx::Scorch scorch;
  scorch.life = 100.0f;
  r.scorches.assign(fx::kScorchCap, scorch);

  // Five steps add 0.25 s against lives of 100, so nothing expires and no place comes free.
  for (int i = 0; i < 5; ++i) fx::update_breath(r, 900, 0.05f);  // b = 0.5, spraying
  EXPECT_TRUE(r.emitting);
  EXPECT_EQ(r.spray.size(), fx::kSprayCap);
  // Spray that found no room is not saved up, or it would burst out once the list had space.
  EXPECT_FLOAT_EQ(r.spray_acc, 0.0f);
  EXPECT_EQ(r.tongues.size(), fx::kTongueCap);
  EXPECT_EQ(r.sparks.size(), fx::kSparkLimit);
  EXPECT_EQ(r.smoke.size(), fx::kCasterSmokeCap);
  EXPECT_EQ(r.scorches.size(), fx::kScorchCap);
}

TEST_F(CasterFx, RecordStaysWhileSparksFlyAndIsDroppedOnMapChange) {
  step(1);
  fx::on_breath_notify({kCaster, 10, 20, 14, 20, 5}, 1);
  fx::BreathSpark spark;
  spark.life = 5.0f;
  record().sparks.push_back(spark);
  // At most 1.999 s have passed for a spark that lives 5 s, so the spark alone keeps the record.
  step(2000);  // the breath is over
  ASSERT_TRUE(has_record());
  EXPECT_FALSE(record().breath_active);
  EXPECT_EQ(record().sparks.size(), 1u);

  // The spark still has life left here, so it is the new map name that removes the record.
  fx::step_casters("other map", 2010, nullptr, nullptr);
  EXPECT_FALSE(has_record());
}

}  // namespace
