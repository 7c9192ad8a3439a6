// The type-100 boss's second phase on a scripted clock and HP map: when it
// transforms, the banner and flash it raises, the growth about the anchor,
// the records it forgets, the body, aura and eye looks and the banner text.
#include "client/windows/boss/demon_phase.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/sprite_draw_params.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/render/screen_layout.h"
#include "client/render/text/font_table.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/equipment_indices.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

namespace dp = qm::client::demon_phase;
using qm::test::RecordingSprite;

// The id keys both the game's HP map and the phase records, so `draw_at`, `record()` and the purge
// checks all speak of the same demon.
constexpr std::uint16_t kDemonId = 4100;
// First sheet of the demon's block, 22040. The sheet drawn for a standing demon is this plus its
// direction less one, so direction 5 uses 22044 and direction 1 uses 22040 itself.
constexpr int kBlock = 16440 + 100 * 56;

// Holds a demon, a scripted clock and a recording renderer. The phase code keeps its records,
// banner and flash stamps outside any object, so the fixture resets them before and after each
// test. A test usually calls `draw_at` once per HP step, then reads the scale captured during that
// drawing, the demon's record, or the stamps on the shared screen state.
class DemonPhase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock reads `now` through the fixture, so adding to `now` is all it takes to move time.
    // Nothing advances by itself.
    qm::shared::set_time_ms_source([this] { return now; });
    dp::reset_demon_phase();
    qm::shared::effects::HeroAura::reset_sprite_set(true);  // no archive read
    demon.object_id = kDemonId;
    demon.owner_type = dp::kDemonType;
    demon.direction = 5;
    demon.frame = 2;
    game.renderer = &renderer;
    // Starts at zero so that any shake raised by the phase shows up as a larger value.
    game.camera.jitter = 0;
  }
  void TearDown() override {
    // Everything installed from outside is taken out again: the texture source may capture a
    // test's locals and the clock captures this fixture, so neither may outlive the test.
    dp::reset_demon_phase();
    dp::set_hero_aura_texture_source(nullptr);
    qm::shared::effects::HeroAura::reset_sprite_set(true);
    qm::shared::text::set_text_translator(nullptr);
    game.renderer = nullptr;
    qm::shared::set_time_ms_source({});
  }

  // One drawing of the demon at `hp` percent (none: no entry), `after` ms on.
  void draw_at(int hp, std::int64_t after = 16) {
    // Time moves before the drawing, so after the call `now` is the moment of that drawing and can
    // be compared with the stamps it set.
    now += after;
    if (hp < 0) {
      // A missing entry is a different case from 0: it reads as full health, while 0 reads as
      // dead.
      game.m_hp_percent_by_object.erase(kDemonId);
    } else {
      game.m_hp_percent_by_object[kDemonId] = static_cast<std::uint8_t>(hp);
    }
    // The published scale is only in force between begin and end, so progress and scale are copied
    // out before `end_spawn_scale` puts the scale back to 1.
    bool active = false;
    dp::begin_spawn_scale(active, game, demon);
    ASSERT_TRUE(active);
    progress = dp::published_spawn_scale().progress;
    scale = dp::published_spawn_scale().scale;
    dp::end_spawn_scale(active);
  }
  // Throws if the demon has no record, so it is for use after a drawing; the purge checks count
  // keys instead.
  const dp::DemonPhaseRecord& record() { return dp::demon_phase_records().at(kDemonId); }
  std::uint32_t banner() const { return dp::demon_phase_screen().banner_start; }
  std::uint32_t flash() const { return dp::demon_phase_screen().flash_start; }
  RecordingSprite* add_sheet(int number, int width = 40, int height = 60) {
    auto* sheet = new RecordingSprite(8, width, height);
    // The offset runs from the anchor to the picture's top left corner. At scale 1.5 it grows by
    // half, so a picture at 100,200 moves by -10,-28 to 90,172.
    sheet->set_frame_offset(-20, -56);
    game.sprites.set(static_cast<std::uint64_t>(number), sheet);
    return sheet;
  }
  // Full-screen fills are how the flash is seen; the banner adds none under this name.
  std::vector<std::string> fills() const { return record_log->names_starting("renderer.fill_rect"); }

  // Members are built in this order and destroyed in reverse, so the statics guard is in place
  // before the game exists and is still there when the game goes. The call log likewise has to
  // precede the renderer that is given it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  std::shared_ptr<qm::test::CallRecord> record_log = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer{record_log};
  // Well away from 0, because a stamp of 0 means that no transformation, banner or flash is
  // running.
  std::int64_t now = 50000;
  CEntityRenderState demon;
  float progress = 0.0f;
  float scale = 1.0f;
};

// Without an earlier drawing there is no crossing to announce: a demon that comes into view at 40
// % is fully grown at once and its transformation clock never starts.
TEST_F(DemonPhase, FirstSeenBelowHalfIsTransformedAtOnceWithoutBannerOrFlash) {
  draw_at(40);
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_FLOAT_EQ(scale, 1.5f);
  EXPECT_EQ(record().transform_start, 0u);
  EXPECT_EQ(banner(), 0u);
  EXPECT_EQ(flash(), 0u);
  EXPECT_EQ(dp::demon_phase_banner_height(), 0);
}

// Walks one transformation through its timeline: the drop at 0 ms, halfway at 1300, the impact at
// 2600, the flash over at 2912 and the banner over at 4750.
TEST_F(DemonPhase, CrossingHalfTransformsWithBannerThenFlash) {
  // This drawing stores 51 as the last HP; the next one at 50 is then a crossing, which shows that
  // exactly half already counts.
  draw_at(51);
  EXPECT_FLOAT_EQ(progress, 0.0f);
  EXPECT_FLOAT_EQ(scale, 1.0f);
  draw_at(50);
  const std::uint32_t start = static_cast<std::uint32_t>(now);
  EXPECT_EQ(record().transform_start, start);
  EXPECT_EQ(banner(), start);
  EXPECT_EQ(dp::demon_phase_banner_height(), 139);

  draw_at(50, 1300);
  // 1300 of 2600 ms is half way, but the growth is eased: 0.125 is 0.5 cubed, so the scale is
  // 1.4375 and not the 1.25 a straight line would give.
  EXPECT_NEAR(progress, 0.5f, 1e-4f);
  EXPECT_NEAR(scale, 1.0f + 0.5f * (1.0f - 0.125f), 1e-4f);
  EXPECT_EQ(flash(), 0u) << "no flash while it transforms";
  EXPECT_GT(game.camera.jitter, 2) << "the transformation shakes the screen";

  draw_at(50, 1300);  // 2600 ms after the drop
  EXPECT_FLOAT_EQ(progress, 1.0f);
  EXPECT_EQ(record().transform_start, 0u);
  // The drawing comes 1300 ms after the last one, yet only 50 ms of decay is taken, at 6 a second:
  // 4.8 - 0.3 = 4.5. Without that cap the pulse would be gone in the very drawing that sets it.
  EXPECT_NEAR(record().impact, 4.8f - 6.0f * 0.05f, 1e-4f) << "the pulse decays from 4.8";
  EXPECT_EQ(flash(), static_cast<std::uint32_t>(now));
  // The shake follows the full 4.8 and not the 4.5 already left in the record.
  EXPECT_EQ(game.camera.jitter, dp::shake_jitter_for_level(4.8f)) << "the impact shakes hardest";

  // The flash runs 312 ms, the banner 4750 ms from the drop.
  const std::int64_t flash_at = now;
  const std::int64_t drop_at = start;
  // The banner is still up at both moments, 2911 and 2912 ms after the drop, so the single fill
  // that disappears between them can only be the flash.
  now = flash_at + 311;
  record_log->clear();
  game.draw_demon_phase_banner();
  ASSERT_EQ(fills().size(), 1u);
  // `rfind` with position 0 is a prefix check: the fill must cover the whole 800x600 screen, while
  // the rest of the entry is left open.
  EXPECT_EQ(fills()[0].rfind("renderer.fill_rect 0,0 800x600", 0), 0u) << fills()[0];
  now = flash_at + 312;
  record_log->clear();
  game.draw_demon_phase_banner();
  EXPECT_TRUE(fills().empty());
  EXPECT_EQ(flash(), 0u) << "the spent flash is cleared";

  now = drop_at + 4749;
  EXPECT_EQ(dp::demon_phase_banner_height(), 139);
  now = drop_at + 4750;
  EXPECT_EQ(dp::demon_phase_banner_height(), 0);
  game.draw_demon_phase_banner();
  EXPECT_EQ(banner(), 0u);
}

// The latch opens when HP falls to half or less and closes again when it rises above. While it is
// open further drops start nothing, so at 20 the progress is only the 16 ms since the drop, about
// 0.006. After the heal to 60 the drop to 45 is a new crossing, with a new banner and progress
// back at 0.
TEST_F(DemonPhase, LaterDropsHealsAndDeathsFollowTheLatch) {
  const struct Case {
    const char* name;
    std::vector<int> hps;  // one drawing each, 16 ms apart
    bool banner_at_last;   // a banner started at the last drawing
    float last_progress;
  } cases[] = {
      {"51 -> 50 -> 20: nothing new at 20", {51, 50, 20}, false, 16.0f / 2600.0f},
      {"heal to 60 and drop to 45 again", {51, 50, 20, 60, 45}, true, 0.0f},
      {"0 at the drop: transformed, no banner", {60, 0}, false, 1.0f},
      {"no entry counts as full health", {-1, 50}, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock runs on from case to case; only the phase state is cleared, so each case's first
    // drawing is a first sighting.
    dp::reset_demon_phase();
    for (const int hp : c.hps) draw_at(hp);
    // Compares two truths: whether the banner began at exactly this drawing, and whether it should
    // have. An older banner still on screen counts as not begun here.
    EXPECT_EQ(banner() == static_cast<std::uint32_t>(now), c.banner_at_last);
    EXPECT_NEAR(progress, c.last_progress, 1e-4f);
  }
}

// The map holds a byte, so values up to 255 can arrive. Clamping happens on reading, and the
// record therefore stores 100 for a drawing at 255.
TEST_F(DemonPhase, ServerPercentsAreClampedToAHundred) {
  EXPECT_EQ(dp::demon_hp_percent(game, kDemonId), 100) << "no entry";
  for (const int hp : {0, 50, 100, 101, 255}) {
    game.m_hp_percent_by_object[kDemonId] = static_cast<std::uint8_t>(hp);
    EXPECT_EQ(dp::demon_hp_percent(game, kDemonId), std::min(hp, 100)) << hp;
  }
  draw_at(255);
  EXPECT_EQ(record().last_hp, 100);
}

TEST_F(DemonPhase, ADyingDemonCrossingHalfGetsNoBanner) {
  draw_at(60);
  // With motion 10 the drop from 60 to 30 goes straight to the grown form: progress is 1 in the
  // same drawing, where a standing demon would begin at 0.
  demon.motion = 10;
  draw_at(30);
  EXPECT_EQ(banner(), 0u);
  EXPECT_FLOAT_EQ(progress, 1.0f);
}

// Shrinking steps by the time since the last drawing, at most 50 ms. The first step of 16 ms gives
// 0.968; the 400 ms gap counts as 50, 66 in total, which gives 0.868.
TEST_F(DemonPhase, AHealShrinksItBackAtTwoPerSecond) {
  draw_at(40);
  draw_at(60, 16);
  EXPECT_NEAR(progress, 1.0f - 2.0f * 0.016f, 1e-4f);
  draw_at(60, 400);  // steps are capped at 50 ms
  EXPECT_NEAR(progress, 1.0f - 2.0f * 0.066f, 1e-4f);
}

TEST_F(DemonPhase, ShakesRaiseTheJitterButNeverLowerIt) {
  EXPECT_EQ(dp::shake_jitter_for_level(0.0f), 0);
  EXPECT_EQ(dp::shake_jitter_for_level(0.66f), 2);
  EXPECT_EQ(dp::shake_jitter_for_level(1.65f), 4);
  EXPECT_EQ(dp::shake_jitter_for_level(4.8f), 10);
  // 30 is above the 10 that the strongest impact asks for, so a whole transformation must leave it
  // alone.
  game.camera.jitter = 30;
  draw_at(51);
  draw_at(50);
  draw_at(50, 2600);
  EXPECT_EQ(game.camera.jitter, 30);
}

// Two limits work together: a record must be more than 5000 ms old, and the purge itself runs only
// once every 5000 ms. A record can therefore outlive its limit by almost one more interval.
TEST_F(DemonPhase, RecordsGoFiveSecondsAfterTheirDemonWasLastDrawn) {
  draw_at(80);
  CEntityRenderState other = demon;
  other.object_id = kDemonId + 1;
  // Draws only the second demon, so the clock and the purge go on while the first one's last
  // drawing stays where it was.
  const auto draw_other = [&](std::int64_t after) {
    now += after;
    bool active = false;
    dp::begin_spawn_scale(active, game, other);
    dp::end_spawn_scale(active);
  };
  draw_other(5000);
  EXPECT_EQ(dp::demon_phase_records().count(kDemonId), 1u) << "5000 ms old is kept";
  // The first demon's record is now 9999 ms old, but the last purge was 4999 ms ago. One more
  // millisecond lets the next purge run and the record goes.
  draw_other(4999);
  EXPECT_EQ(dp::demon_phase_records().count(kDemonId), 1u) << "purges run every 5000 ms";
  draw_other(1);
  EXPECT_EQ(dp::demon_phase_records().count(kDemonId), 0u);
  EXPECT_EQ(dp::demon_phase_records().count(kDemonId + 1), 1u);

  // Seen again later it starts anew: at 40 % it is transformed quietly.
  draw_at(40);
  // Had the old record with 80 % survived, 40 % would have been a crossing and raised a banner.
  EXPECT_EQ(banner(), 0u);
  EXPECT_FLOAT_EQ(progress, 1.0f);
}

TEST_F(DemonPhase, OtherTypesPublishNothing) {
  CEntityRenderState monster = demon;
  monster.owner_type = 50;
  // Starts as true so that the call has to write false itself for a type it does not handle.
  bool active = true;
  dp::begin_spawn_scale(active, game, monster);
  EXPECT_FALSE(active);
  EXPECT_TRUE(dp::demon_phase_records().empty());
  EXPECT_FLOAT_EQ(dp::published_spawn_scale().scale, 1.0f);
}

TEST_F(DemonPhase, TheWholeFigureGrowsAboutItsAnchor) {
  RecordingSprite* sheet = add_sheet(kBlock + 4);
  // Odd offsets make half pixels: -21 and -57 grow by -10.5 and -28.5. The whole part goes into x
  // and y, and the 0.5 left over travels in the draw parameters, so the figure does not jitter
  // about its anchor as it grows.
  sheet->set_frame_offset(-21, -57);
  game.m_hp_percent_by_object[kDemonId] = 40;
  bool active = false;
  dp::begin_spawn_scale(active, game, demon);
  ASSERT_FLOAT_EQ(dp::published_spawn_scale().scale, 1.5f);
  int x = 100;
  int y = 200;
  qm::shared::sprite::SpriteDrawParams params;
  dp::apply_spawn_scale_to_rect(x, y, *sheet, 2, params);
  EXPECT_EQ(x, 89);   // floor(100 - 10.5)
  EXPECT_EQ(y, 171);  // floor(200 - 28.5)
  EXPECT_FLOAT_EQ(params.scale, 1.5f);
  EXPECT_FLOAT_EQ(params.offset_x, 0.5f);
  EXPECT_FLOAT_EQ(params.offset_y, 0.5f);
  dp::end_spawn_scale(active);

  x = 100;
  y = 200;
  qm::shared::sprite::SpriteDrawParams plain;
  // The same call after the end must leave position and scale alone, or every sprite drawn after
  // the demon would be moved and enlarged.
  dp::apply_spawn_scale_to_rect(x, y, *sheet, 2, plain);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 200);
  EXPECT_FLOAT_EQ(plain.scale, 1.0f);
}

TEST_F(DemonPhase, TheMonsterChainDrawsTheGrownBodyItsRedCopyAndAura) {
  CEntityRenderState& state = demon;
  EquipmentIndices indices;
  build_npc_equipment_indices(indices, state, 0);
  // Replaces whatever body index was worked out, so the chain draws the sheet registered just
  // below.
  indices.body = kBlock;
  RecordingSprite* body = add_sheet(kBlock + state.direction - 1);
  game.m_hp_percent_by_object[kDemonId] = 40;

  bool active = false;
  dp::begin_spawn_scale(active, game, state);
  game.draw_monster_body(indices, state, 100, 200, false);
  dp::end_spawn_scale(active);

  // Shadow, plain body, red copy, then the dark and the red aura copies.
  std::vector<RecordingSprite::Draw> looks;
  for (const auto& d : body->draws()) {
    if (!d.params.shadow) looks.push_back(d);
  }
  // Order matters here, since later copies lie over earlier ones. Both aura copies are larger than
  // the body, above 1.8 against 1.5, and so reach out past its outline.
  ASSERT_EQ(looks.size(), 4u);
  EXPECT_FALSE(looks[0].params.tint);
  EXPECT_FLOAT_EQ(looks[0].params.scale, 1.5f);
  EXPECT_EQ(looks[0].x, 90);
  EXPECT_EQ(looks[0].y, 172);
  EXPECT_EQ(looks[1].params.tint_r, 235);
  EXPECT_NEAR(looks[1].params.alpha, 0.33f, 1e-5f);
  EXPECT_EQ(looks[2].params.tint_r, 6);
  EXPECT_NEAR(looks[2].params.alpha, 0.2f, 1e-5f);
  EXPECT_GT(looks[2].params.scale, 1.8f);
  EXPECT_EQ(looks[3].params.tint_r, 235);
  EXPECT_NEAR(looks[3].params.alpha, 0.088f, 1e-5f);
  for (const auto& d : body->draws()) {
    if (d.params.shadow) {
      EXPECT_FLOAT_EQ(d.params.scale, 1.5f) << "the shadow grows with the body";
    }
  }
  EXPECT_FLOAT_EQ(dp::published_spawn_scale().scale, 1.0f);
}

// The return value tells the caller whether the body has been drawn. False means that it must do
// its own plain draw, which is the answer both when no scale is published and when the sheet is
// missing.
TEST_F(DemonPhase, BodyLooks) {
  RecordingSprite* body = add_sheet(kBlock);
  EXPECT_FALSE(game.draw_demon_phase_body(kBlock, 0, 0, 1, false)) << "idle: the plain draw";
  game.m_hp_percent_by_object[kDemonId] = 40;
  bool active = false;
  dp::begin_spawn_scale(active, game, demon);
  ASSERT_TRUE(game.draw_demon_phase_body(kBlock, 0, 0, 1, true));
  ASSERT_EQ(body->draws().size(), 1u) << "the frozen look has no red copy";
  EXPECT_EQ(body->draws()[0].params.tint_r, 94);
  EXPECT_EQ(body->draws()[0].params.tint_g, 160);
  EXPECT_EQ(body->draws()[0].params.tint_b, 208);
  EXPECT_FALSE(game.draw_demon_phase_body(kBlock + 9, 0, 0, 1, false)) << "no such sheet";
  dp::end_spawn_scale(active);
}

// The pose replaces sprite and frame in place, and only if the demon is in mid-transformation, has
// motion 0 and a pose sheet exists for its direction. Otherwise both are left as they came.
TEST_F(DemonPhase, TheTransformationPoseWhileStanding) {
  add_sheet(dp::kPoseSpriteBase + 5);
  int sprite = kBlock + 4;
  int frame = 1;
  draw_at(60);
  game.demon_phase_pose(demon, sprite, frame);
  EXPECT_EQ(sprite, kBlock + 4) << "not transforming";
  draw_at(45);
  game.demon_phase_pose(demon, sprite, frame);
  EXPECT_EQ(sprite, dp::kPoseSpriteBase + 5);
  EXPECT_EQ(frame, 3);

  // The last call overwrote both values, so they are put back before the next condition is tried.
  sprite = kBlock + 4;
  frame = 1;
  demon.motion = 1;
  game.demon_phase_pose(demon, sprite, frame);
  EXPECT_EQ(sprite, kBlock + 4) << "only standing";
  demon.motion = 0;
  demon.direction = 6;
  game.demon_phase_pose(demon, sprite, frame);
  EXPECT_EQ(sprite, kBlock + 4) << "no pose sheet for that direction";
}

// Each eye is a quad of two triangles, six vertices. At scale 1 the eyes sit 4.5 either side of x
// and are 12 across. Directions 3 and 7 show one eye, 4 to 6 show two, and 2 and 8 show none.
TEST_F(DemonPhase, EyeQuadsByDirection) {
  const sf::IntRect source(64, 32, 16, 16);
  const struct Case {
    int direction;
    std::vector<float> centres_x;
  } cases[] = {
      {2, {}}, {3, {104.5f}}, {4, {95.5f, 104.5f}}, {5, {95.5f, 104.5f}},
      {6, {95.5f, 104.5f}}, {7, {95.5f}}, {8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    const auto v = dp::demon_eye_glow_vertices(c.direction, 100, 200, 60, -56, 1.0f, 1.0f, 0, source);
    ASSERT_EQ(v.size(), 6 * c.centres_x.size());
    for (std::size_t q = 0; q < c.centres_x.size(); ++q) {
      const sf::Vertex& top_left = v[q * 6];
      EXPECT_FLOAT_EQ(top_left.position.x, c.centres_x[q] - 6.0f);
      // The eye line lies 13 % down the 60 pixel body: 200 + 7.8 - 56 is the centre at 151.8, and
      // 6 less is the quad's top at 145.8.
      EXPECT_FLOAT_EQ(top_left.position.y, 200.0f + 0.13f * 60.0f - 56.0f - 6.0f);
      EXPECT_FLOAT_EQ(top_left.texCoords.x, 64.0f);
      EXPECT_FLOAT_EQ(v[q * 6 + 2].texCoords.x, 80.0f);
      EXPECT_EQ(top_left.color.r, 235);
      EXPECT_EQ(top_left.color.a, 179);  // 0.7 at time 0
    }
  }
  // At progress 0.2 the eyes have not yet begun to glow, so no vertices are made.
  EXPECT_TRUE(dp::demon_eye_glow_vertices(5, 0, 0, 60, 0, 0.2f, 1.0f, 0, source).empty());
  // Growth scales the distance from the anchor and the quad alike: 4.5 becomes 6.75 and the half
  // width 6 becomes 9, so the left edge is at -15.75.
  const auto grown = dp::demon_eye_glow_vertices(5, 0, 0, 100, -50, 1.0f, 1.5f, 0, source);
  ASSERT_EQ(grown.size(), 12u);
  EXPECT_FLOAT_EQ(grown[0].position.x, -6.75f - 9.0f);
  EXPECT_FLOAT_EQ(grown[0].position.y, (13.0f - 50.0f) * 1.5f - 9.0f);
}

TEST_F(DemonPhase, TheEyeImageIsLookedUpOnceAndNeedsTheAuraSheet) {
  // Only its address is handed on: a real texture would need a GL context.
  alignas(sf::Texture) static unsigned char storage[sizeof(sf::Texture)];
  // The pointer is only compared and never followed, so raw storage of the right size and
  // alignment will do.
  const auto* texture = reinterpret_cast<const sf::Texture*>(storage);
  int asked = 0;
  dp::set_hero_aura_texture_source([&]() -> const sf::Texture* {
    ++asked;
    return texture;
  });
  // A failed lookup is remembered too. Loading the sheet afterwards changes nothing until the
  // phase state is reset.
  EXPECT_EQ(dp::demon_eye_glow_image().texture, nullptr) << "no aura sheet loaded";
  EXPECT_EQ(dp::demon_eye_glow_image().texture, nullptr);

  qm::shared::effects::HeroAuraSpriteSet& set = qm::shared::effects::HeroAura::sprite_set();
  set.atlas_width = 256;
  set.atlas_height = 256;
  set.atlas_rects[5] = {10, 20, 30, 40, 0, 0};
  set.loaded = true;
  EXPECT_EQ(dp::demon_eye_glow_image().texture, nullptr) << "the failed lookup holds";
  dp::reset_demon_phase();
  EXPECT_EQ(dp::demon_eye_glow_image().texture, texture);
  EXPECT_EQ(dp::demon_eye_glow_image().rect, sf::IntRect(10, 20, 30, 40));
  // One request for five calls: while no sheet was loaded the source was not asked, and after the
  // success the answer was kept.
  EXPECT_EQ(asked, 1);
}

// Stands in for a translation that is longer than the original. The string is static because the
// returned pointer is used after the function has ended; any other text is handed back unchanged.
const char* long_title(const char* text) {
  static const std::string kLong = "LA SOMBRA TE ALCANZA POR FIN Y PARA SIEMPRE JAMAS";
  return std::string(text) == dp::kBannerTitle ? kLong.c_str() : text;
}

TEST_F(DemonPhase, TheBannerTitleShrinksForALongTranslationNeverBelowTen) {
  // The 300 pixel title box is centred on this width: (800 - 300) / 2 = 250.
  qm::shared::render::get_screen_layout().logical_width = 800;
  qm::test::RecordingText text;
  draw_at(51);
  draw_at(50);
  now += 1000;
  game.draw_demon_phase_banner();
  const qm::test::RecordedText* title = text.last(dp::kBannerTitle);
  const qm::test::RecordedText* line = text.last(dp::kBannerLine);
  ASSERT_NE(title, nullptr);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(title->size, 18) << "22 characters fit 276 pixels at 6 a byte";
  EXPECT_EQ(title->x, 250);
  EXPECT_EQ(title->y, 89);
  EXPECT_EQ(title->w, 300);
  EXPECT_EQ(title->h, 27);
  EXPECT_EQ(title->colour.r, 200);
  EXPECT_EQ(line->y, 114);
  EXPECT_EQ(line->h, 16);
  EXPECT_EQ(line->size, 13);

  // Width grows with the size: 1 pixel a byte per size step.
  text.truetype_width = [](const std::string& s, int size, bool) {
    return static_cast<int>(s.size()) * size / 3;
  };
  // Earlier records are dropped, so the next lookups can only find text from the new drawing. The
  // title must then be looked up by its translated wording.
  text.clear();
  qm::shared::text::set_text_translator(&long_title);
  game.draw_demon_phase_banner();
  const std::string shown = "LA SOMBRA TE ALCANZA POR FIN Y PARA SIEMPRE JAMAS";
  title = text.last(shown);
  ASSERT_NE(title, nullptr);
  // 49 bytes: 49 * 16 / 3 = 261 fits, 49 * 17 / 3 = 277 does not.
  EXPECT_EQ(title->size, 16);

  // No size can fit 1000 pixels, so the search runs to its floor: 10 for the title and 9 for the
  // line below it.
  text.truetype_width = [](const std::string&, int, bool) { return 1000; };
  text.clear();
  game.draw_demon_phase_banner();
  title = text.last(shown);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->size, 10);
  line = text.last(dp::kBannerLine);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->size, 9);
}

// The game screen's own wiring: its world pass grows the demon standing on
// the map and puts the scale back for the next object; its render pass
// draws the banner and reports the room it takes.
TEST_F(DemonPhase, TheGameScreenDrawsTheGrownDemonAndItsBanner) {
  // Cells are addressed relative to this pivot, so the demon on tile 140,138 lies in the cell at
  // offset 40,38.
  constexpr int kPivot = 100;
  constexpr int kViewTile = 30;
  Screen_OnGame screen(&game);
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(kPivot, kPivot);
  CPlayer me;
  me.name = "Hero";
  me.object_id = 7;
  me.appearance_type = 1;
  me.x = 135;
  me.y = 136;
  me.hp = 10;
  game.player = &me;
  MapCell& cell = *game.map_data->cell_at_offset(140 - kPivot, 138 - kPivot);
  cell.object_id = kDemonId;
  cell.object_type = dp::kDemonType;
  cell.npc_type = -1;
  cell.name = "Demon";
  cell.animation.action = 0;
  // Direction 1 picks the first sheet of the block, the one registered below.
  cell.animation.direction = 1;
  RecordingSprite* body = add_sheet(kBlock);

  // Clears the recorded draws first, so each check sees a single world pass.
  const auto pass = [&] {
    body->clear();
    screen.draw_world_objects(kPivot, kPivot, kViewTile, kViewTile, 0, 0, 5, 5);
  };
  game.m_hp_percent_by_object[kDemonId] = 60;
  pass();
  ASSERT_FALSE(body->draws().empty());
  for (const auto& d : body->draws()) EXPECT_FLOAT_EQ(d.params.scale, 1.0f);

  game.m_hp_percent_by_object[kDemonId] = 50;
  now += 16;
  pass();
  RenderPassCalls calls(screen);
  EXPECT_EQ(calls.boss_phase_banner_height(), 139);
  // The second pass lands exactly at the end of the transformation. It also starts the flash that
  // the render pass is expected to draw further down.
  now += 2600;
  pass();
  bool grown = false;
  // One draw at 1.5 is enough, because the aura copies of the same sheet use larger scales. 1.5
  // has an exact float value, so plain equality holds.
  for (const auto& d : body->draws()) grown = grown || d.params.scale == 1.5f;
  EXPECT_TRUE(grown);
  EXPECT_FLOAT_EQ(dp::published_spawn_scale().scale, 1.0f) << "put back after the object";

  qm::test::RecordingText text;
  record_log->clear();
  calls.call(RenderCall::kBossPhaseBanner);
  EXPECT_EQ(fills().size(), 1u) << "the flash";
  EXPECT_NE(text.last(dp::kBannerTitle), nullptr);
  now += 4750;
  EXPECT_EQ(calls.boss_phase_banner_height(), 0);
  // The game holds a pointer to the local player, which is destroyed before the screen declared
  // above it.
  game.player = nullptr;
}

}  // namespace
