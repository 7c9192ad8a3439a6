// The weather layer: the kind the server announced and the day phase, the
// falling rain and snow over the world, the storm clouds and flash, and the
// lightning bolts the effects draw. Widely included: no SFML here.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class CMapData;
namespace qm::shared::render {
class IRenderer;
struct ColoredSegment;
}  // namespace qm::shared::render
class SpriteTable;

struct SnowFlake {
  std::int16_t x = 0;
  std::int16_t y = 0;
  // Screen x where it settled, 0 while it falls.
  std::int16_t landed_x = 0;
  // Negative: waiting to start; 0..79 alive; 80 and above ended.
  std::int8_t age = 0;
  // Where it ends in the 3D view.
  std::int16_t target_y = 0;
};

struct RainDrop {
  float x = 0.0f;
  float y = 0.0f;
  float landing_y = 0.0f;
  // 0..1: deeper drops fall faster, streak longer and splash wider.
  float depth = 0.0f;
  bool active = false;
};

struct RainSplash {
  float x = 0.0f;
  float y = 0.0f;
  float depth = 0.0f;
  float age = 0.0f;  // ms
  std::array<float, 5> vx{};
  std::array<float, 5> vy{};
};

inline constexpr int kWeatherFlakes = 600;
inline constexpr int kWeatherDrops = 2100;
inline constexpr int kWeatherSplashes = 1500;
inline constexpr int kSnowPileSlots = 1000;
inline constexpr int kRainSoundId = 38;
inline constexpr int kSnowSpriteKey = 11;
inline constexpr int kBoltSparkKey = 6;

// Drops (rain kinds 1-3) or flakes (snow kinds 4-6) a kind asks for; 0 else.
int weather_drop_target(int kind);
int weather_flake_count(int kind);
inline bool is_rain_kind(int kind) { return kind >= 1 && kind <= 3; }
inline bool is_snow_kind(int kind) { return kind >= 4 && kind <= 6; }

// The festive snow that settled: screen positions and frames, y <= 10 empty.
struct SnowPileRing {
  std::array<std::int32_t, kSnowPileSlots> x{};
  std::array<std::int32_t, kSnowPileSlots> y{};
  std::array<std::int32_t, kSnowPileSlots> frame{};
};
SnowPileRing& snow_pile_ring();

// cos(2*pi*i/14) for i = 0..14, then the sines: point 14 closes the ring.
const std::array<float, 30>& weather_ring_table();

// What the layer asks of the audio; tests stand a recorder in.
class WeatherAudio {
 public:
  virtual ~WeatherAudio() = default;
  virtual bool sounds_on() const;
  virtual bool ambient_on() const;
  virtual bool music_on() const;
  virtual void play_loop(int id);
  virtual void stop(int id);
};

class WeatherFx {
 public:
  static WeatherFx& instance();

  // What the layer draws with; update and draw do nothing until bound. The
  // view is two i32: the world pixel at the screen's top-left corner.
  void bind(qm::shared::render::IRenderer* renderer, SpriteTable* effect_sprites,
            const std::int32_t* view_origin);
  void set_map_data(CMapData* map) { map_ = map; }
  // End of the client: forgets the renderer, sprites, view and map.
  void unbind();
  bool bound() const { return renderer_ != nullptr && effect_sprites_ != nullptr && view_ != nullptr; }
  CMapData* map_data() const { return map_; }

  // Start of the game: no weather, no particles, day.
  void reset();
  // A new map: the particles go; kind, phase and sound stay.
  void clear_particles();
  void reset_particles() { clear_particles(); }

  // Stops the rain loop, then switches the weather on with a kind or off.
  void set_weather(bool on, int kind);
  // 1 day, 2 night.
  void set_time_of_day(int phase);
  // The pale screen flash of a lightning strike; a second one restarts it.
  void trigger_flash();
  void flash() { trigger_flash(); }

  // The per-frame step, at the game's frame time.
  void update(std::uint32_t now);
  void update_rain(std::uint32_t now);
  // The per-frame drawing, over the world and the effects.
  void draw();

  // One jagged bolt at once, in screen pixels: kind 1 thick with an end spark,
  // 2 thin, others nothing; limit the largest jitter step.
  void spawn_lightning(int start_x, int start_y, int target_x, int target_y, int jitter_x,
                       int jitter_y, int kind, int limit, int bright);

  int kind() const { return kind_; }
  bool weather_on() const { return active_; }
  int day_phase() const { return day_phase_; }
  // The kind the server last announced, kept apart from the one shown.
  int server_kind() const { return server_kind_; }
  void set_server_kind(int kind) { server_kind_ = static_cast<std::int8_t>(kind); }
  int requested_kind() const { return server_kind(); }
  void set_requested_kind(int kind) { set_server_kind(kind); }
  // The shown kind alone, without touching particles or sound.
  void set_kind(int kind) { kind_ = static_cast<std::int8_t>(kind); }

  // Snow piles are recorded and drawn.
  bool festive = false;
  // 1 while the snow tile set is wanted.
  std::uint8_t snow_tiles = 0;

  // Read by tests and the benchmark.
  const std::vector<RainDrop>& drops() const { return drops_; }
  const std::vector<RainSplash>& splashes() const { return splashes_; }
  const std::array<SnowFlake, kWeatherFlakes>& flakes() const { return flakes_; }
  int drop_target() const { return drop_target_; }
  std::uint32_t cloud_start() const { return cloud_start_; }
  std::uint32_t cloud_next() const { return cloud_next_; }
  std::uint32_t flash_start() const { return flash_start_; }
  float density() const { return density_; }

  // Tests: null restores the audio manager.
  static void set_audio(WeatherAudio* audio);
  static WeatherAudio& audio();

 private:
  friend struct WeatherFxTestAccess;
  WeatherFx() = default;
  void spawn_drop(RainDrop& drop);
  void update_snow(std::uint32_t now);
  void draw_rain();
  void draw_rain_3d();
  void draw_snow();
  void draw_snow_3d();
  void draw_clouds_and_flash();

  std::uint32_t cloud_start_ = 0;
  std::uint32_t cloud_next_ = 0;
  std::uint32_t now_ = 0;
  std::array<SnowFlake, kWeatherFlakes> flakes_{};
  std::vector<RainDrop> drops_;
  std::vector<RainSplash> splashes_;
  int drop_target_ = 0;
  float area_x_min_ = 0.0f;
  float area_y_min_ = 0.0f;
  float area_x_max_ = 0.0f;
  float area_y_max_ = 0.0f;
  float density_ = 1.0f;
  bool fresh_spawn_ = true;
  std::uint32_t rain_last_update_ = 0;
  std::uint32_t flash_start_ = 0;
  bool active_ = false;
  std::int8_t kind_ = 0;
  std::int8_t server_kind_ = 0;
  std::uint32_t snow_last_step_ = 0;
  int day_phase_ = 1;
  int pile_index_ = 0;
  bool rain_loop_ = false;
  qm::shared::render::IRenderer* renderer_ = nullptr;
  SpriteTable* effect_sprites_ = nullptr;
  const std::int32_t* view_ = nullptr;
  CMapData* map_ = nullptr;
};
