// The weather, day phase and fire torch notices with any length and
// content, each followed by a stretch of the weather layer's frames over a
// small map, and bolts with any coordinates: the rain pools never pass
// their caps.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/world_fx/fire_torch.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/world_notices.h"
#include "common/message_reader.h"
#include "fuzz/effects/fuzz_bytes.h"
#include "tests/support/recording_backend.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr std::size_t kMaxRecordBytes = 64;
constexpr int kFramesPerSecond = 60;

// Carries on across inputs and is never set back, so the weather layer sees time move only forward
// until the cast to 32 bits wraps.
std::int64_t g_now_ms = 1000000;

// Sound switches reach nothing.
class QuietAudio : public WeatherAudio {
 public:
  bool sounds_on() const override { return true; }
  bool ambient_on() const override { return true; }
  bool music_on() const override { return false; }
  void play_loop(int) override {}
  void stop(int) override {}
};

// Hands the WeatherFx singleton pointers to its own members, so it must outlive every later call;
// the entry point allocates it once and never deletes it.
struct World {
  World() : game(0, 0) {
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    game.camera.x = 100 * 32;
    game.camera.y = 100 * 32;
    WeatherFx::set_audio(&audio);
    WeatherFx& weather = WeatherFx::instance();
    weather.bind(&renderer, &sprites, &game.camera.x);
    weather.set_map_data(game.map_data.get());
  }
  CGame game;
  QuietAudio audio;
  qm::test::RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};
  SpriteTable sprites;
};

void check_pools() {
  const WeatherFx& weather = WeatherFx::instance();
  // A pool exactly at its cap passes; only one element more aborts.
  if (weather.drops().size() > static_cast<std::size_t>(kWeatherDrops) ||
      weather.splashes().size() > static_cast<std::size_t>(kWeatherSplashes)) {
    std::fprintf(stderr, "weather pools past their caps: %zu drops, %zu splashes\n",
                 weather.drops().size(), weather.splashes().size());
    std::abort();
  }
}

// A second of frames at the game's frame time.
void run_second(World& world) {
  WeatherFx& weather = WeatherFx::instance();
  for (int f = 0; f < kFramesPerSecond; ++f) {
    // 60 steps of 16 ms advance the clock by 960 ms. The pools are checked after each frame, so an
    // overrun stops at the frame that caused it.
    g_now_ms += 16;
    weather.update(static_cast<std::uint32_t>(g_now_ms));
    weather.draw();
    check_pools();
  }
  // The recorder keeps what it is given; a second's worth is enough.
  world.renderer.forget_draws();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The clock source is set before World is built, so anything that reads the time during
  // construction already gets the fake clock.
  static World* world = [] {
    qm::shared::set_time_ms_source([] { return g_now_ms; });
    return new World();
  }();
  std::uint32_t seed = 777;
  // The lambda holds a reference to the local seed, so the source has to be cleared before this
  // function returns. Reseeding per input makes the random sequence repeatable.
  qm::shared::set_rand_source([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  });
  // Clears what the previous input left in the singleton; the game object and the clock still
  // carry over.
  WeatherFx::instance().reset();

  // Each record: what it is (1), its length (1), then its bytes.
  qm::fuzz::ByteReader in(data, size);
  std::vector<std::uint8_t> record;
  for (int n = 0; n < kMaxRecords && !in.done(); ++n) {
    const std::uint32_t what = in.take(1);
    // The remainder keeps lengths in 0..64: a byte of 64 stays 64, 65 becomes 0 and 200 becomes 5.
    // If the input ends early, the record is just shorter.
    const std::size_t length = in.take(1) % (kMaxRecordBytes + 1);
    record.clear();
    for (std::size_t i = 0; i < length && !in.done(); ++i) {
      record.push_back(static_cast<std::uint8_t>(in.take(1)));
    }
    const qm::common::MessageReader message(record.data(), record.size());
    switch (what % 4) {
      case 0: notice_weather(world->game, message); break;
      case 1: notice_day_phase(world->game, message); break;
      case 2: fire_torch_on_notice(world->game, record.data(), record.size()); break;
      default: {
        qm::fuzz::ByteReader bolt(record.data(), record.size());
        // A braced list is evaluated left to right, which fixes the order of the reads; plain call
        // arguments would not. A full bolt takes 30 bytes, and a shorter record fills the rest
        // with zeros.
        const int v[9] = {bolt.take_i32(), bolt.take_i32(), bolt.take_i32(),
                          bolt.take_i32(), bolt.take_i32(), bolt.take_i32(),
                          static_cast<int>(bolt.take(1)), bolt.take_i32(),
                          static_cast<int>(bolt.take(1))};
        WeatherFx::instance().spawn_lightning(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        break;
      }
    }
    run_second(*world);
  }
  qm::shared::set_rand_source({});
  return 0;
}
