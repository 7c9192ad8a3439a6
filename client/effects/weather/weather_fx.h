// The weather layer: snow, rain, lightning and the day phase over the world.
#pragma once

#include <cstdint>
#include <functional>

class CMapData;
namespace qm::shared::render {
class IRenderer;
}
class SpriteTable;

// One lightning bolt as asked for: from the start to the end point, the
// joints thrown sideways by up to jitter_a and up and down by up to jitter_b
// pixels, style 1 a main bolt and 2 a thin branch, one joint every
// segment_length pixels, colour flag 0 the dark colour.
struct LightningBolt {
  int start_x = 0;
  int start_y = 0;
  int end_x = 0;
  int end_y = 0;
  int jitter_a = 0;
  int jitter_b = 0;
  int style = 1;
  int segment_length = 20;
  int colour_flag = 0;
};
using LightningSource = std::function<void(const LightningBolt&)>;

class WeatherFx {
 public:
  static WeatherFx& instance();

  // Start of the game: no weather, no particles, lightning and effects restarted.
  void reset();
  // End of the client: forgets the renderer, sprites and map it drew with.
  void unbind();
  // What the layer draws with; it draws nothing until all three are set. The
  // view record stays opaque here: only the drawing reads it.
  void bind(qm::shared::render::IRenderer* renderer, SpriteTable* effect_sprites, const void* view) {
    renderer_ = renderer;
    effect_sprites_ = effect_sprites;
    view_ = view;
  }
  void set_map_data(CMapData* map) { map_ = map; }
  bool bound() const { return renderer_ != nullptr && effect_sprites_ != nullptr && view_ != nullptr; }
  CMapData* map_data() const { return map_; }

  // A new map: particles and their lists go; the weather itself stays.
  void reset_particles();

  // Builds and draws one jagged bolt of at most 100 segments at once.
  void spawn_lightning(int start_x, int start_y, int end_x, int end_y, int jitter_a,
                       int jitter_b, int style, int segment_length, int colour_flag);
  // Tests stand a bolt drawing in; null restores the default.
  static void set_lightning_source(LightningSource source);

  // 1 day, 2 night.
  void set_time_of_day(int phase) { day_phase_ = phase; }
  // Kinds 1 to 3 rain, 4 to 6 snowfall, 7 a light transition.
  void set_weather(bool on, int kind) {
    on_ = on;
    kind_ = static_cast<std::uint8_t>(kind);
  }
  void set_kind(std::uint8_t kind) { kind_ = kind; }
  // The kind the server last asked for, kept apart from the one shown.
  void set_requested_kind(std::uint8_t kind) { requested_kind_ = kind; }
  int requested_kind() const { return requested_kind_; }

  // The lightning flash of the storm effect: the current kind, 1 without one.
  void flash() { flash_ = kind_ != 0 ? kind_ : 1; }
  int flash_state() const { return flash_; }
  void clear_flash() { flash_ = 0; }

  int kind() const { return kind_; }
  bool weather_on() const { return on_; }
  // Also the light mode: at night (2) the world pass queues glow motes.
  int day_phase() const { return day_phase_; }
  // The in-game screen's seasonal flag as of the last map enter.
  std::uint8_t seasonal = 0;
  // 1 while the snow tile set is wanted.
  std::uint8_t snow_tiles = 0;

 private:
  WeatherFx() = default;
  qm::shared::render::IRenderer* renderer_ = nullptr;
  SpriteTable* effect_sprites_ = nullptr;
  const void* view_ = nullptr;
  CMapData* map_ = nullptr;
  std::uint8_t kind_ = 0;
  std::uint8_t requested_kind_ = 0;
  bool on_ = false;
  int day_phase_ = 1;
  int flash_ = 0;
};
