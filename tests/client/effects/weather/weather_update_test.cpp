// The weather's per-frame step: the rain drops and their splashes, the snow
// flakes, the storm cloud passes, the lightning flash and the rain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/effects/weather/weather_fx.h"
#include "client/map3d/world_turn_view.h"
#include "client/world/map/map_data.h"
#include "client/world/screen/screen_update_steps.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"

namespace {

// Stands in for the sound system: tests flip the switches and read which ids were played and
// stopped. Plays and stops go into separate lists, so the order between a stop and a play cannot
// be read from it.
class FakeWeatherAudio : public WeatherAudio {
 public:
  bool sounds_on() const override { return sounds; }
  bool ambient_on() const override { return ambient; }
  bool music_on() const override { return false; }
  void play_loop(int id) override { plays.push_back(id); }
  void stop(int id) override { stops.push_back(id); }

  bool sounds = true;
  bool ambient = true;
  std::vector<int> plays;
  std::vector<int> stops;
};

// The drop vector is a pool that also holds inactive entries, so its size says nothing about how
// much rain is falling.
int active_drops(const WeatherFx& weather) {
  return static_cast<int>(std::count_if(weather.drops().begin(), weather.drops().end(),
                                        [](const RainDrop& d) { return d.active; }));
}

// Steps the shared WeatherFx with a map and a view but without renderer or sprites, which updating
// does not need. Time is the member now, handed to update() by the tests.
class WeatherUpdateTest : public ::testing::Test {
 protected:
  WeatherUpdateTest() : map(std::make_unique<CMapData>(nullptr)) {
    WeatherFx::set_audio(&audio);
    map->set_pivot(0, 0);
    weather().bind(nullptr, nullptr, view.data());
    weather().set_map_data(map.get());
  }
  ~WeatherUpdateTest() override {
    weather().unbind();
    // The audio pointer is static and would outlive the fixture's fake, so it is taken back here.
    WeatherFx::set_audio(nullptr);
  }

  static WeatherFx& weather() { return WeatherFx::instance(); }

  // Frames of 16 ms from `now` for `ms`; `each` runs after every frame.
  template <typename Each>
  void run(std::uint32_t ms, Each each) {
    // Whole frames only, so the time can run past the end: run(500) takes 32 frames, or 512 ms.
    // The member now keeps its value, and the next run carries on from there.
    for (std::uint32_t end = now + ms; now < end;) {
      now += 16;
      weather().update(now);
      each();
    }
  }
  void run(std::uint32_t ms) {
    run(ms, [] {});
  }

  qm::test::FreshStatics fresh;
  // A fixed seed makes the drops and flakes the same from run to run.
  qm::test::SeededRand rand{7};
  FakeWeatherAudio audio;
  std::array<std::int32_t, 2> view{320, 640};
  std::unique_ptr<CMapData> map;
  // Starts well above 0, because a start time of 0 stands for no flash and no cloud pass.
  std::uint32_t now = 100000;
};

TEST_F(WeatherUpdateTest, NothingMovesUntilMapAndViewAreBound) {
  weather().set_weather(true, 3);
  // The weather is already on, so the missing map alone must hold back the drops and the cloud
  // schedule. Once the map is back, rain starts without another set_weather call.
  weather().set_map_data(nullptr);
  run(500);
  EXPECT_EQ(active_drops(weather()), 0);
  EXPECT_EQ(weather().cloud_next(), 0u);
  weather().set_map_data(map.get());
  run(500);
  EXPECT_EQ(active_drops(weather()), 700);
}

TEST_F(WeatherUpdateTest, RainKindsKeepTheirDropsFalling) {
  for (const auto& [kind, target] : {std::pair{1, 140}, std::pair{2, 350}, std::pair{3, 700}}) {
    SCOPED_TRACE(kind);
    weather().set_weather(true, kind);
    run(3000);
    // The pool has the same size for the three kinds, three times the heaviest count of 700. That
    // leaves room for the threefold density of a wide 3D view.
    EXPECT_EQ(weather().drops().size(), 2100u);
    // After three seconds to settle, the count must be exact after each frame: a drop that lands
    // has to start over within the same update. An ASSERT inside the lambda leaves only the
    // lambda, so the run itself goes on.
    run(2000, [&] { ASSERT_EQ(active_drops(weather()), target); });
    // The falling drops fill the front of the pool, so the entries from the target on must be
    // idle.
    for (std::size_t i = static_cast<std::size_t>(target); i < weather().drops().size(); ++i) {
      ASSERT_FALSE(weather().drops()[i].active) << i;
    }
  }
}

TEST_F(WeatherUpdateTest, SnowKindsStepOnlyTheirFlakes) {
  for (const auto& [kind, count] : {std::pair{4, 120}, std::pair{5, 300}, std::pair{6, 600}}) {
    SCOPED_TRACE(kind);
    weather().set_weather(true, kind);
    now += 1000;
    weather().update(now);
    // A copy, since auto drops the reference. With a reference, before and after would be the same
    // array.
    const auto before = weather().flakes();
    now += 30;
    weather().update(now);
    const auto& after = weather().flakes();
    for (int i = 0; i < kWeatherFlakes; ++i) {
      const SnowFlake& b = before[static_cast<std::size_t>(i)];
      const SnowFlake& a = after[static_cast<std::size_t>(i)];
      if (i < count) {
        // High above the screen's bottom nothing settles yet: every used
        // flake ages by one step.
        if (b.age < 79) {
          ASSERT_EQ(a.age, b.age + 1) << i;
        }
      } else {
        ASSERT_EQ(a.age, b.age) << i;
        ASSERT_EQ(a.x, b.x) << i;
        ASSERT_EQ(a.y, b.y) << i;
      }
    }
    EXPECT_EQ(active_drops(weather()), 0);
  }
}

TEST_F(WeatherUpdateTest, SnowStepsAtMostEveryThirtyMilliseconds) {
  weather().set_weather(true, 4);
  now += 1000;
  weather().update(now);
  const auto before = weather().flakes();
  // An update that comes too early must not restart the 30 ms wait: the call at +29 does nothing,
  // and the one at +30 still steps although only 1 ms has passed since.
  weather().update(now + 29);
  EXPECT_EQ(weather().flakes()[0].age, before[0].age);
  weather().update(now + 30);
  EXPECT_EQ(weather().flakes()[0].age, before[0].age + 1);
}

TEST_F(WeatherUpdateTest, DarkSkyAndUnknownKindsMakeNoParticles) {
  // The last value wraps to -56 as a signed byte, so negative kinds are covered in two ways.
  for (const int kind : {7, 0, 9, -3, static_cast<int>(static_cast<std::int8_t>(200))}) {
    SCOPED_TRACE(kind);
    weather().set_weather(true, kind);
    // Copied after set_weather, so that only changes made by the updates count.
    const auto seeded = weather().flakes();
    run(2000);
    EXPECT_EQ(active_drops(weather()), 0);
    EXPECT_TRUE(weather().splashes().empty());
    for (int i = 0; i < kWeatherFlakes; ++i) {
      ASSERT_EQ(weather().flakes()[static_cast<std::size_t>(i)].age,
                seeded[static_cast<std::size_t>(i)].age);
    }
    EXPECT_EQ(weather().cloud_next(), 0u);
  }
}

TEST_F(WeatherUpdateTest, ALongPauseMovesDropsByFiftyMillisecondsAtMost) {
  weather().set_weather(true, 3);
  run(1000);
  const std::vector<RainDrop> before = weather().drops();
  // Time going backwards moves nothing.
  weather().update(now - 100);
  for (std::size_t i = 0; i < before.size(); ++i) ASSERT_EQ(weather().drops()[i].y, before[i].y);

  // A minute passes in one update, but the drops may move by no more than 50 ms of falling.
  now += 60000;
  weather().update(now);
  int moved = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    const RainDrop& b = before[i];
    const RainDrop& a = weather().drops()[i];
    // A drop that landed starts over elsewhere; the others moved.
    if (!b.active || !a.active || a.landing_y != b.landing_y) continue;
    ++moved;
    const float dy = a.y - b.y;
    ASSERT_GT(dy, 0.0f);
    // At a top speed of 900 per second, 50 ms gives 45 pixels. The extra 0.01 is for float
    // rounding.
    ASSERT_LE(dy, 0.05f * 900.0f + 0.01f);
    // Drops fall slightly to the left, at a fixed slope: 45 down goes with about 4.73 left.
    ASSERT_NEAR(a.x - b.x, -dy * 0.105104f, 0.01f);
  }
  // Without this the loop could skip every drop and still pass.
  EXPECT_GT(moved, 100);
}

TEST_F(WeatherUpdateTest, LighterRainLetsTheExtraDropsLand) {
  weather().set_weather(true, 3);
  run(2000);
  ASSERT_EQ(active_drops(weather()), 700);
  weather().set_weather(true, 1);
  // The state after the previous frame, replaced at the end of the callback, so the checks compare
  // neighbouring frames.
  std::vector<RainDrop> last = weather().drops();
  int previous = 700;
  bool fell_between = false;
  run(2000, [&] {
    const int count = active_drops(weather());
    ASSERT_LE(count, previous);
    ASSERT_GE(count, 140);
    // Proves that the rain thins out gradually. Switching the extra drops off at once would jump
    // from 700 to 140 and leave this false.
    if (count > 140 && count < 700) fell_between = true;
    for (std::size_t i = 140; i < last.size(); ++i) {
      // Beyond the new count a drop only ever goes out.
      ASSERT_FALSE(!last[i].active && weather().drops()[i].active) << i;
      if (last[i].active && weather().drops()[i].active) {
        ASSERT_GT(weather().drops()[i].y, last[i].y) << i;
      }
    }
    previous = count;
    last = weather().drops();
  });
  EXPECT_TRUE(fell_between);
  EXPECT_EQ(active_drops(weather()), 140);
}

TEST_F(WeatherUpdateTest, SplashesLiveUnder320MillisecondsAndGoWithTheRain) {
  weather().set_weather(true, 3);
  bool any = false;
  run(3000, [&] {
    ASSERT_LE(weather().splashes().size(), 1500u);
    for (const RainSplash& s : weather().splashes()) ASSERT_LT(s.age, 320.0f);
    // Remembers whether a splash was ever seen, since the two limits above also hold for an empty
    // list.
    any = any || !weather().splashes().empty();
  });
  EXPECT_TRUE(any);
  weather().set_weather(false, 0);
  run(2000);
  EXPECT_EQ(active_drops(weather()), 0);
  EXPECT_TRUE(weather().splashes().empty());
}

// Every draw 0: all drops land together, each with a splash, and in a wide
// 3D view there are more of them at once than splashes may exist.
TEST_F(WeatherUpdateTest, SplashesStopAtTheirPoolSize) {
  // The script is empty, so each draw falls back to 0.
  qm::test::RandScript zeros({}, 0);
  WorldTurnView& v = world_turn_view();
  // The view state is shared, so it is reset before the fields are set. Focal length 100 at height
  // 1000 shows ten times the height's worth of map per unit, wide enough for the full density of
  // 3.
  v = WorldTurnView{};
  v.on = true;
  world_turn_view_forced() = true;
  v.eye_height = 1000.0f;
  v.f = 100.0f;
  weather().set_weather(true, 3);
  std::size_t most = 0;
  run(3000, [&] {
    ASSERT_LE(weather().splashes().size(), 1500u);
    // The peak is kept because the splashes die away between landings, and the last frame need not
    // have any.
    most = std::max(most, weather().splashes().size());
  });
  EXPECT_FLOAT_EQ(weather().density(), 3.0f);
  // 700 drops times a density of 3. With 2100 landing together, 600 splashes find no room in the
  // pool of 1500.
  EXPECT_EQ(active_drops(weather()), 2100);
  EXPECT_EQ(most, 1500u);
  world_turn_view_forced() = false;
}

TEST_F(WeatherUpdateTest, CloudPassesComeWhileItRains) {
  weather().set_weather(true, 2);
  now = 1000;
  weather().update(now);
  // The first update with rain sets the first pass 8 seconds ahead: 1000 + 8000.
  EXPECT_EQ(weather().cloud_next(), 9000u);
  for (now = 1100; now < 9000; now += 100) weather().update(now);
  EXPECT_EQ(weather().cloud_start(), 0u);
  // The loop ends with now at 9000, so this update is the first one at the due time and starts the
  // pass.
  weather().update(now);
  EXPECT_EQ(weather().cloud_start(), 9000u);
  // Runs up to 13500, where the pass is 4500 ms old and still on. The loop leaves now at 13600 for
  // the update that ends it.
  for (now += 100; now <= 13500; now += 100) weather().update(now);
  EXPECT_EQ(weather().cloud_start(), 9000u);
  weather().update(now);  // 4600 ms in
  EXPECT_EQ(weather().cloud_start(), 0u);
  // The next pass comes 18 to 32 seconds after the end of this one, at random.
  EXPECT_GE(weather().cloud_next(), now + 18000);
  EXPECT_LE(weather().cloud_next(), now + 32000);

  weather().set_weather(true, 5);
  // 40 seconds of snow, longer than the longest gap of 32, so a pass still scheduled from the rain
  // would have shown up.
  for (int i = 0; i < 400; ++i) weather().update(now += 100);
  EXPECT_EQ(weather().cloud_start(), 0u);
  EXPECT_EQ(weather().cloud_next(), 0u);
}

TEST_F(WeatherUpdateTest, ASecondFlashRestartsAndEachEndsAfter650Milliseconds) {
  weather().update(now);
  weather().update(now += 10);
  weather().trigger_flash();
  // The flash takes the time of the last update as its start, so the weather has to be stepped
  // before the trigger.
  EXPECT_EQ(weather().flash_start(), now);
  weather().update(now += 300);
  weather().trigger_flash();
  const std::uint32_t second = now;
  EXPECT_EQ(weather().flash_start(), second);
  weather().update(now += 650);
  // 650 ms after the second trigger the flash is still on, and 1 ms later it is over. Had the
  // second trigger not restarted it, it would have ended 300 ms earlier.
  EXPECT_EQ(weather().flash_start(), second);
  weather().update(now += 1);
  EXPECT_EQ(weather().flash_start(), 0u);
}

TEST_F(WeatherUpdateTest, RainLoopStartsWithAmbientOffAndRestartsOnceWhenItComesOn) {
  audio.ambient = false;
  weather().set_weather(true, 2);
  // set_weather starts the loop itself, without waiting for an update, and asks for a stop along
  // with the play.
  EXPECT_EQ(audio.plays, std::vector<int>{38});
  EXPECT_EQ(audio.stops, std::vector<int>{38});
  run(200);
  EXPECT_EQ(audio.plays, std::vector<int>{38});
  audio.ambient = true;
  run(500);
  // Turning ambient on gives one restart, not one for each of the 32 frames.
  EXPECT_EQ(audio.plays, (std::vector<int>{38, 38}));
  EXPECT_EQ(audio.stops, (std::vector<int>{38, 38}));

  // Off and on again: one more restart.
  audio.sounds = false;
  run(100);
  audio.sounds = true;
  run(100);
  EXPECT_EQ(audio.plays, (std::vector<int>{38, 38, 38}));
}

TEST_F(WeatherUpdateTest, SnowPilesOutlastMapAndWeatherChanges) {
  // The ring is shared state outside the weather object. Slot 3 is filled by hand so that a reset
  // along the way would show.
  SnowPileRing& ring = snow_pile_ring();
  ring.x[3] = 120;
  ring.y[3] = 545;
  ring.frame[3] = 42;
  weather().set_weather(true, 6);
  run(300);
  weather().clear_particles();
  weather().set_weather(true, 2);
  weather().set_weather(false, 0);
  run(300);
  EXPECT_EQ(ring.x[3], 120);
  EXPECT_EQ(ring.y[3], 545);
  EXPECT_EQ(ring.frame[3], 42);
}

TEST_F(WeatherUpdateTest, SnowSettlesNearTheBottomOfTheScreen) {
  // The weather reads the view through the bound pointer, so assigning the array is enough. The
  // screen's top is now at map y 64.
  view = {0, 64};
  weather().set_weather(true, 6);
  int settled = 0;
  run(20000, [&] {
    for (const SnowFlake& f : weather().flakes()) {
      // A flake that just started over may begin low, before its first step.
      if (f.age < 0 || f.age >= 80 || f.landed_x == 0) continue;
      // The settling line is at 64 + 546 = 610. A flake past it is held at 654, ten pixels above
      // the screen's bottom, and landed_x keeps its screen column.
      if (f.y > 64 + 600 - 54) {
        ASSERT_EQ(f.y, 64 + 600 - 10);
        ASSERT_EQ(f.landed_x, f.x - view[0]);
        // Counts a settled flake again in each frame it lies there, so this only shows that
        // settling happened, not how many flakes did.
        ++settled;
      }
    }
  });
  EXPECT_GT(settled, 0);
}

TEST_F(WeatherUpdateTest, TheGameScreenStepsTheWeatherAtItsFrameTime) {
  // Declared before the game, so it is set up first and outlives it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  weather().set_weather(true, 2);
  game.now_ms = 50000;
  update_steps::weather_step(game);
  game.now_ms = 50016;
  update_steps::weather_step(game);
  EXPECT_EQ(active_drops(weather()), 350);
  // 8 seconds after the first step at 50000, and the flash below starts at the second step's
  // 50016: both show that the game's now_ms reaches the weather unchanged.
  EXPECT_EQ(weather().cloud_next(), 58000u);
  weather().trigger_flash();
  EXPECT_EQ(weather().flash_start(), 50016u);
}

}  // namespace
