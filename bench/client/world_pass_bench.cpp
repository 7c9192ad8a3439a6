// One frame of the world with 10 and with 200 animated characters on the
// 800 x 600 screen (players and monsters mixed, the same map and generated
// sprite archive): the ground, the world object pass, the labels (plate
// style 1) and the floating damage, each timed alone, and the pass again
// without its name plates. The pass runs once more with every player of the
// crowd riding a mount, its picture cache warm (goal: at most 1.5 x the crowd
// on foot). The end of the run prints the two crowds side by side with the
// cost per character, the riders beside the walkers, and the ground batched
// per sheet against one draw per tile. The 200-character pass runs once more
// with the boss phase's per-object scale hooks bypassed (goal: the pass as
// built at most 1.05 x that).
// Each frame moves the client's clock on by 16 ms, as a 60 fps run does.
// Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/client/ground_frame.h"
#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/settings/config_manager.h"
#include "client/map3d/scene/gpu_memory_query.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/font_files.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/render/text/sprite_glyph_source.h"
#include "client/render/view_projection.h"
#include "client/windows/boss/demon_phase.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/map/object_record.h"
#include "client/world/player/player_record.h"
#include "client/world/render/render_state_blocks.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"

namespace {

namespace fs = std::filesystem;
namespace render = qm::shared::render;
using qm::shared::sprite::SFMLSprite;

constexpr int kMapSize = 200;
// The local player's tile; the window's pivot puts it in the middle.
constexpr int kHomeX = 100;
constexpr int kHomeY = 100;
constexpr int kPivotX = kHomeX - 40;
constexpr int kPivotY = kHomeY - 40;
// The screen's top-left tile, counted from the pivot (25 x 19 tiles show).
constexpr int kViewTileX = kHomeX - 12 - kPivotX;
constexpr int kViewTileY = kHomeY - 9 - kPivotY;
constexpr int kTileSheets = 4;
constexpr int kFewCharacters = 10;
constexpr int kManyCharacters = 200;
// Characters stand on the rows from 8 tiles above the player, 23 tiles a
// row; the player's own tile is skipped. A few start on the fifth row, where
// their labels and numbers are on the screen.
constexpr int kColumns = 23;
constexpr int kPlayerSlot = 8 * kColumns + 11;
constexpr int kFewFirstSlot = 4 * kColumns + 6;

// Archive entries.
constexpr int kBodyEntry = 0;
constexpr int kPartEntry = 1;
constexpr int kTileEntry = 2;
constexpr int kEffectEntry = 3;
constexpr int kGlyphEntry = 4;
constexpr int kMountEntry = 5;
constexpr int kMountMaskEntry = 6;

// The riders' mount: one definition of six states of eight frames, its
// sprites from the first mount block, the seat 40 pixels above its feet.
constexpr int kBenchMount = 1;
constexpr int kMountStates = 6;
constexpr int kMountFrames = 8;
constexpr int kMountLayers = 5;
constexpr int kMountSeatY = -40;
constexpr int kFrameMs = 16;
constexpr double kMountedGoal = 1.5;
constexpr double kSpawnScaleGoal = 1.05;
// Frames drawn before the mounted pass is timed, so its cache is warm.
constexpr int kWarmFrames = 30;

constexpr int kPlayerTypes[] = {1, 4};
constexpr int kMonsterTypes[] = {14, 17};
constexpr int kPlayerMotions = 15;
constexpr int kMonsterMotions = 7;

std::vector<std::uint8_t> png_bytes(const fs::path& folder, unsigned w, unsigned h, sf::Color c) {
  sf::Image image;
  image.create(w, h, c);
  // A darker half so the frames are not one flat colour.
  for (unsigned y = h / 2; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) image.setPixel(x, y, sf::Color(c.r / 2, c.g / 2, c.b / 2));
  }
  const fs::path png = folder / "entry.png";
  image.saveToFile(png.string());
  std::ifstream in(png, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A sheet of 8 x 8 frames of w x h, the pivot at the feet.
qm::test::TestSprite frame_sheet(const fs::path& folder, int w, int h, sf::Color c) {
  qm::test::TestSprite s;
  s.image = png_bytes(folder, static_cast<unsigned>(8 * w), static_cast<unsigned>(8 * h), c);
  for (int f = 0; f < 64; ++f) {
    s.rects.push_back({static_cast<std::uint16_t>((f % 8) * w), static_cast<std::uint16_t>((f / 8) * h),
                       static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                       static_cast<std::int16_t>(-w / 2), static_cast<std::int16_t>(-h)});
  }
  return s;
}

// One row of `frames` frames of w x h, the pivot at the feet.
qm::test::TestSprite frame_row(const fs::path& folder, int w, int h, int frames, sf::Color c) {
  qm::test::TestSprite s;
  s.image = png_bytes(folder, static_cast<unsigned>(frames * w), static_cast<unsigned>(h), c);
  for (int f = 0; f < frames; ++f) {
    s.rects.push_back({static_cast<std::uint16_t>(f * w), 0, static_cast<std::uint16_t>(w),
                       static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2), static_cast<std::int16_t>(-h)});
  }
  return s;
}

// The mount's definitions file: every state, direction and frame seats the
// rider at the same point.
std::string mount_definitions() {
  static const char* const kStates[kMountStates] = {"WAIT", "WALK", "RUN", "ATTACK", "DAMAGE", "DEAD"};
  std::string seats;
  for (int s = 0; s < kMountStates; ++s) {
    seats += std::string(s ? ", " : "") + "\"" + kStates[s] + "\": {";
    for (int d = 1; d <= 8; ++d) {
      seats += std::string(d > 1 ? ", " : "") + "\"" + std::to_string(d) + "\": [";
      for (int f = 0; f < kMountFrames; ++f) seats += std::string(f ? ", " : "") + "[0, " + std::to_string(kMountSeatY) + "]";
      seats += "]";
    }
    seats += "}";
  }
  return R"({"anims": ["WAIT", "WALK", "RUN", "ATTACK", "DAMAGE", "DEAD"], "frames": )" +
         std::to_string(kMountFrames) + R"(, "mounts": [{"id": )" + std::to_string(kBenchMount) +
         R"(, "key": "bench", "name": "Bench", "pak": "bench", "saddle": {)" + seats + "}}]}";
}

// Characters 32..127 as 8 x 12 glyphs.
qm::test::TestSprite glyph_sheet(const fs::path& folder) {
  qm::test::TestSprite s;
  s.image = png_bytes(folder, 16 * 8, 6 * 12, sf::Color(250, 250, 250));
  for (int g = 0; g < 96; ++g) {
    s.rects.push_back({static_cast<std::uint16_t>((g % 16) * 8),
                       static_cast<std::uint16_t>((g / 16) * 12), 8, 12, 0, 0});
  }
  return s;
}

// Every TrueType font is the system's DejaVu Sans.
bool read_font(const std::string&, std::vector<std::uint8_t>& out) {
  const std::string file = qm::shared::text::resolve_system_font("C:\\Windows\\Fonts\\DejaVuSans.ttf");
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

struct Character {
  std::uint16_t id = 0;
  int tile_x = 0;
  int tile_y = 0;
  bool player = false;
};

class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("world_pass_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    render::get_screen_layout() = render::ScreenLayout{};
    render::view_projection_state() = render::ViewProjectionState{};
    if (!render::create_renderer(0)) return;
    renderer_ = render::sfml_renderer();
    if (renderer_ == nullptr || !renderer_->create_render_textures()) return;
    // As the game holds it once its window is up; the riders compose through it.
    game_.renderer = render::get_renderer();
    // QM_BENCH_KEPT_MAPS=3 sizes the picture pool as a card with 10 GiB or
    // more would (the software rasteriser reports no memory: the smallest pool).
    if (const char* kept = std::getenv("QM_BENCH_KEPT_MAPS")) map3d::kept_visited_maps() = std::atoi(kept);
    ConfigManager::get().display.namePlateStyle = 1;
    // The drawing's clock is the game's: one frame, 16 ms.
    qm::shared::set_time_ms_source([this] { return static_cast<std::int64_t>(game_.now_ms); });
    write_archive();
    fill_sprite_tables();
    const fs::path mounts = folder_ / "mounts.json";
    qm::test::write_text(mounts, mount_definitions());
    if (!load_mount_data(mounts.string())) return;
    if (!load_fonts()) return;
    make_map();
    screen_ = std::make_unique<Screen_OnGame>(&game_);
    ok_ = true;
  }
  ~Fixture() {
    qm::shared::set_time_ms_source({});
    screen_.reset();
    game_.sprites.clear();
    game_.tile_sprites.clear();
    game_.effect_sprites.clear();
    game_.equipment_sprites.clear();
    game_.player = nullptr;
    game_.renderer = nullptr;
    qm::shared::text::clear_bitmap_fonts();
    glyphs_.clear();
    render::destroy_renderer();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  bool ok() const { return ok_; }
  int riders() const { return riders_; }
  Screen_OnGame& screen() { return *screen_; }
  CGame& game() { return game_; }
  render::SFMLRenderer& renderer() { return *renderer_; }

  // The first `count` characters stand on the map, the rest are gone; each
  // has one damage number over it. With `mounted`, every player but the
  // local one rides.
  void populate(int count, bool mounted = false) {
    if (count == placed_ && mounted == mounted_) return;
    mounted_ = mounted;
    riders_ = 0;
    CMapData& map = *game_.map_data;
    for (const Character& c : characters_) {
      if (MapCell* cell = map.cell_at(c.tile_x, c.tile_y)) clear_object_record(*cell);
      if (c.id < kObjectIdTableSize) map.x_by_id[c.id] = map.y_by_id[c.id] = 0;
    }
    characters_.clear();
    screen_->floating_texts().clear();
    screen_->floating_texts().clear_damage_stacks();
    place_local_player();
    // The crowd fills the screen from its top row, whose labels lie above the
    // screen; a few characters stand mid-screen, so theirs are drawn too.
    const int first_slot = count < kManyCharacters ? kFewFirstSlot : 0;
    for (int i = 0; i < count - 1; ++i) place_character(i, first_slot + i);
    placed_ = count;
  }

  // Moves every character one animation frame on, as the update would.
  void step_animation() {
    ++tick_;
    game_.now_ms += kFrameMs;
    for (const Character& c : characters_) {
      if (MapCell* cell = game_.map_data->cell_at(c.tile_x, c.tile_y)) {
        cell->animation.frame = static_cast<std::uint8_t>((tick_ + c.id) % 4);
      }
    }
  }

  // Each character's label through the game screen's entry.
  void draw_labels() {
    for (const Character& c : characters_) {
      const MapCell* cell = game_.map_data->cell_at(c.tile_x, c.tile_y);
      if (cell == nullptr || cell->object_type == 0) continue;
      CEntityRenderState state;
      state.object_id = cell->object_id;
      state.owner_type = cell->object_type;
      state.npc_table_id = cell->npc_type;
      state.motion = cell->animation.action;
      state.direction = static_cast<std::int8_t>(cell->animation.direction);
      state.frame = static_cast<std::int8_t>(cell->animation.frame);
      const std::size_t n = std::min<std::size_t>(cell->name.size(), 11);
      std::copy_n(cell->name.begin(), n, state.name.begin());
      load_render_state_blocks(state, cell->drawing, cell->appearance);
      screen_->draw_object_label(state, screen_x(c.tile_x), screen_y(c.tile_y) - 72);
    }
  }

  void draw_floating_damage() {
    FloatingTextList& texts = screen_->floating_texts();
    for (const Character& c : characters_) {
      texts.set_object_anchor(c.id, screen_x(c.tile_x), screen_y(c.tile_y) - 60);
    }
    texts.draw_slots(-200, -200, 1000, 800, damage_time_, render::get_renderer());
    texts.draw_damage_stacks(damage_time_, render::get_renderer());
  }

  const CMapData& map() const { return *game_.map_data; }
  qm::bench::GroundView ground_view() const {
    return {kPivotX + kViewTileX, 0, kPivotY + kViewTileY, 0, 800, 600};
  }

 private:
  static int screen_x(int tile_x) { return (tile_x - kPivotX - kViewTileX) * 32; }
  static int screen_y(int tile_y) { return (tile_y - kPivotY - kViewTileY) * 32; }

  void write_archive() {
    std::vector<qm::test::TestSprite> entries;
    entries.push_back(frame_sheet(folder_, 24, 44, sf::Color(200, 160, 120)));
    entries.push_back(frame_sheet(folder_, 24, 20, sf::Color(80, 60, 40)));
    qm::test::TestSprite tiles;
    tiles.image = png_bytes(folder_, 128, 32, sf::Color(60, 120, 60));
    for (int f = 0; f < 4; ++f) tiles.rects.push_back({static_cast<std::uint16_t>(32 * f), 0, 32, 32, 0, 0});
    entries.push_back(std::move(tiles));
    entries.push_back(frame_sheet(folder_, 32, 32, sf::Color(255, 255, 160)));
    entries.push_back(glyph_sheet(folder_));
    entries.push_back(frame_row(folder_, 80, 56, kMountFrames, sf::Color(140, 90, 50)));
    entries.push_back(frame_row(folder_, 24, 14, kMountFrames, sf::Color(255, 255, 255)));
    archive_ = (folder_ / "world.pak").string();
    qm::test::write_bytes(archive_, qm::test::make_plain_archive(entries));
  }

  // The TrueType renderers draw into the back buffer made after them; the
  // bitmap fonts come from the archive's glyph sheet.
  bool load_fonts() {
    namespace text = qm::shared::text;
    text::set_font_file_reader(read_font);
    std::vector<text::ITextRenderer*> fonts{text::get_default_text_renderer()};
    for (int n = 0; n < text::kNumberedFontCount; ++n) fonts.push_back(text::get_text_renderer(n));
    for (text::ITextRenderer* font : fonts) {
      auto* sfml = dynamic_cast<text::SFMLTextRenderer*>(font);
      if (sfml == nullptr) return false;
      sfml->set_target(renderer_->get_back_buffer());
      if (!sfml->load_font("fonts/default.ttf")) return false;
    }
    add(glyphs_, 0, kGlyphEntry);
    for (int index = 1; index < text::kBitmapFontSlots; ++index) {
      text::register_bitmap_font_fixed(index, glyphs_.get(0), 32, 127, 0);
    }
    return true;
  }

  void add(SpriteTable& table, std::int64_t key, int entry) {
    auto* sheet = new SFMLSprite(renderer_, archive_, entry, false);
    sheet->ensure_loaded();
    table.set(static_cast<std::uint64_t>(key), sheet);
  }

  void fill_sprite_tables() {
    for (int type : kPlayerTypes) {
      const int female = type >= 4 ? 10000 : 0;
      for (int m = 0; m < kPlayerMotions; ++m) {
        for (int d = 0; d < 8; ++d) add(game_.sprites, 380 + type * 120 + m * 8 + d, kBodyEntry);
        add(game_.sprites, 1400 + female + m, kPartEntry);  // underwear style 0
        add(game_.sprites, 1600 + female + 15 + m, kPartEntry);  // hair style 1
        for (int appearance : {3, 5}) {
          add(game_.equipment_sprites, appearance * 13 + m + female, kPartEntry);
        }
      }
    }
    for (int type : kMonsterTypes) {
      for (int m = 0; m < kMonsterMotions; ++m) {
        for (int d = 0; d < 8; ++d) add(game_.sprites, 16440 + type * 56 + m * 8 + d, kBodyEntry);
      }
    }
    // The mount's body and its four masks for each state and direction.
    const int base = kMountSpriteBase;
    for (int layer = 0; layer < kMountLayers; ++layer) {
      for (int state = 0; state < kMountStates; ++state) {
        for (int d = 0; d < 8; ++d) {
          add(game_.sprites, base + (state + layer * kMountStates) * 8 + d, layer == 0 ? kMountEntry : kMountMaskEntry);
        }
      }
    }
    for (int s = 1; s <= kTileSheets; ++s) add(game_.tile_sprites, s, kTileEntry);
    for (int e = 0; e < 8; ++e) add(game_.effect_sprites, e, kEffectEntry);
  }

  void make_map() {
    game_.map_data = std::make_unique<CMapData>(&game_);
    CMapData& map = *game_.map_data;
    map.map_size_x = kMapSize;
    map.map_size_y = kMapSize;
    map.set_pivot(kPivotX, kPivotY);
    for (int y = 0; y < kMapSize; ++y) {
      for (int x = 0; x < kMapSize; ++x) {
        MapTile* t = map.tile_at(x, y);
        t->tile_sprite = static_cast<std::int16_t>(1 + ((x / 3 + y / 4 * 3) % kTileSheets));
        t->tile_frame = static_cast<std::int16_t>((x + y) % 4);
      }
    }
    me_.name = "Benchmark";
    me_.object_id = 1;
    me_.appearance_type = 1;
    me_.x = kHomeX;
    me_.y = kHomeY;
    me_.hp = 100;
    game_.player = &me_;
  }

  // A look with two worn pieces and a colour, the same for every player.
  static void player_look(CEntityRenderState& look, int i) {
    look.hair_style = 1;
    look.hair_colour = static_cast<std::uint8_t>(32 + i % 16);
    look.combat_mode = static_cast<std::uint8_t>(i % 2);
    look.equipment[kPairBody] = {412, 3};
    look.equipment[kPairRightHand] = {845, 5};
    look.colours[kColourBody] = static_cast<std::uint8_t>(1 + i % 31);
    look.side = 1;
  }

  void put(const Character& c, std::uint16_t type, const CEntityRenderState& look,
           const std::string& name, std::int16_t action, std::int16_t npc_type, int direction) {
    AppearanceBlock appearance{};
    StatusBlock status{};
    const MapCell fresh;
    appearance = fresh.drawing;
    status = fresh.appearance;
    store_render_state_blocks(look, appearance, status);
    game_.map_data->update_object(c.id, c.tile_x, c.tile_y, type,
                                  static_cast<std::uint8_t>(direction), appearance.data(),
                                  status.data(), name, action, 0, 0, 0, 0, 0, npc_type, 0, false);
    characters_.push_back(c);
    if (c.id != me_.object_id) {
      screen_->floating_texts().show_damage(10 + c.id % 300, false, damage_time_, c.id,
                                            game_.map_data.get(), 0, 0, 1, false, false, false);
    }
  }

  void place_local_player() {
    CEntityRenderState look;
    player_look(look, 0);
    put({me_.object_id, kHomeX, kHomeY, true}, 1, look, me_.name, 0, -1, 5);
  }

  // Character i on tile `at` of the screen's rows, away from the player's
  // tile; players and monsters alternate, standing, walking, running,
  // attacking.
  void place_character(int i, int at) {
    const int slot = at >= kPlayerSlot ? at + 1 : at;  // skip the player's tile
    const int tile_x = kHomeX - 11 + slot % kColumns;
    const int tile_y = kHomeY - 8 + slot / kColumns;
    const bool player = i % 2 == 0;
    static constexpr std::int16_t kActions[] = {0, 1, 2, 3, 0, 8};
    const std::int16_t action = kActions[i % 6];
    const int direction = 1 + i % 8;
    CEntityRenderState look;
    if (player) {
      player_look(look, i);
      if (mounted_) {
        look.kind_a = kBenchMount;
        ++riders_;
      }
      const int type = kPlayerTypes[(i / 2) % 2];
      put({static_cast<std::uint16_t>(2 + i), tile_x, tile_y, true}, static_cast<std::uint16_t>(type),
          look, "Walker" + std::to_string(i), action, -1, direction);
    } else {
      look.side = i % 4 == 1 ? 255 : 0;
      const int type = kMonsterTypes[(i / 2) % 2];
      put({static_cast<std::uint16_t>(10000 + i), tile_x, tile_y, false},
          static_cast<std::uint16_t>(type), look, "Mob" + std::to_string(i % 100), action,
          static_cast<std::int16_t>(i % 50), direction);
    }
  }

  fs::path folder_;
  std::string archive_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  CPlayer me_;
  render::SFMLRenderer* renderer_ = nullptr;
  std::unique_ptr<Screen_OnGame> screen_;
  SpriteTable glyphs_;
  std::vector<Character> characters_;
  int placed_ = 0;
  bool mounted_ = false;
  int riders_ = 0;
  std::uint32_t tick_ = 0;
  std::uint32_t damage_time_ = 1000;
  bool ok_ = false;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Waits for the GPU (Mesa's rasteriser threads) so the frame's work is counted.
void finish(render::SFMLRenderer& renderer) {
  renderer.flush_sprites();
  sf::RenderTexture* buffer = renderer.back_buffer();
  if (buffer != nullptr && buffer->setActive(true)) glFinish();
}

template <typename Draw>
void run_frames(benchmark::State& state, Draw draw, bool mounted = false) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  f.populate(count, mounted);
  for (int i = 0; mounted && i < kWarmFrames; ++i) {
    f.step_animation();
    draw(f);
    finish(f.renderer());
  }
  const std::size_t calls_before = f.renderer().sprite_batch().draw_calls();
  // The pool's counters start anew with each 30 s report of the game clock.
  const qm::mounts::MountCacheStats& pool = qm::mounts::mount_composition_cache().stats();
  std::uint64_t built = 0;
  std::uint64_t reused = 0;
  for (auto _ : state) {
    const std::uint32_t built_before = pool.built();
    const std::uint32_t reused_before = pool.reused();
    f.step_animation();
    draw(f);
    finish(f.renderer());
    built += pool.built() >= built_before ? pool.built() - built_before : pool.built();
    reused += pool.reused() >= reused_before ? pool.reused() - reused_before : pool.reused();
  }
  state.counters["characters"] = count;
  if (mounted) {
    state.counters["riders"] = f.riders();
    state.counters["pool"] = static_cast<double>(qm::mounts::mount_composition_cache().size());
    // What the kept pictures hold in graphics memory (RGBA).
    state.counters["pool_mib"] =
        static_cast<double>(qm::mounts::mount_composition_cache().texels()) * 4.0 / (1 << 20);
    // Pictures composed and reused a frame: how warm the pool stays.
    state.counters["built"] = benchmark::Counter(static_cast<double>(built), benchmark::Counter::kAvgIterations);
    state.counters["reused"] = benchmark::Counter(static_cast<double>(reused), benchmark::Counter::kAvgIterations);
  }
  // The batch's draw calls a frame: how well labels and figures share runs.
  state.counters["batch_draws"] = benchmark::Counter(
      static_cast<double>(f.renderer().sprite_batch().draw_calls() - calls_before),
      benchmark::Counter::kAvgIterations);
}

void BM_Ground(benchmark::State& state) {
  run_frames(state, [](Fixture& f) {
    const qm::bench::GroundView v = f.ground_view();
    f.screen().draw_ground_tiles(v.view_column, v.pixel_x, v.view_row, v.pixel_y);
  });
}

void BM_WorldPass(benchmark::State& state) {
  run_frames(state, [](Fixture& f) {
    f.screen().draw_world_objects(kPivotX, kPivotY, kViewTileX, kViewTileY, 0, 0, 400, 300);
  });
}

// The same pass with every player on a mount, after frames that filled the
// picture cache.
void BM_WorldPassMounted(benchmark::State& state) {
  run_frames(
      state,
      [](Fixture& f) { f.screen().draw_world_objects(kPivotX, kPivotY, kViewTileX, kViewTileY, 0, 0, 400, 300); },
      true);
}

// The same pass with plate style 0: what the pass costs apart from the
// name plates it draws with style 1.
void BM_WorldPassWithoutPlates(benchmark::State& state) {
  ConfigManager::get().display.namePlateStyle = 0;
  run_frames(state, [](Fixture& f) {
    f.screen().draw_world_objects(kPivotX, kPivotY, kViewTileX, kViewTileY, 0, 0, 400, 300);
  });
  ConfigManager::get().display.namePlateStyle = 1;
}

// The same pass with begin/end_spawn_scale doing nothing: what the boss
// phase's hooks around every object cost.
void BM_WorldPassSpawnScaleBypassed(benchmark::State& state) {
  qm::client::demon_phase::set_spawn_scale_bypassed(true);
  run_frames(state, [](Fixture& f) {
    f.screen().draw_world_objects(kPivotX, kPivotY, kViewTileX, kViewTileY, 0, 0, 400, 300);
  });
  qm::client::demon_phase::set_spawn_scale_bypassed(false);
}

void BM_Labels(benchmark::State& state) {
  run_frames(state, [](Fixture& f) { f.draw_labels(); });
}

void BM_FloatingDamage(benchmark::State& state) {
  run_frames(state, [](Fixture& f) { f.draw_floating_damage(); });
}

void BM_GroundOneDrawPerSheet(benchmark::State& state) {
  run_frames(state, [](Fixture& f) {
    sf::RenderTarget* target = f.renderer().current_target();
    if (target != nullptr) {
      benchmark::DoNotOptimize(
          qm::bench::draw_ground_per_sheet(f.map(), f.game().tile_sprites, *target, f.ground_view()));
    }
  });
}

void BM_GroundOneDrawPerTile(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.ok()) f.renderer().set_sprite_batching(false);
  run_frames(state, [](Fixture& fx) {
    benchmark::DoNotOptimize(
        qm::bench::draw_ground_per_tile(fx.map(), fx.game().tile_sprites, fx.ground_view()));
  });
  if (f.ok()) f.renderer().set_sprite_batching(true);
}

#define CROWDS Arg(kFewCharacters)->Arg(kManyCharacters)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Ground)->CROWDS;
BENCHMARK(BM_WorldPass)->CROWDS;
BENCHMARK(BM_WorldPassMounted)->CROWDS;
BENCHMARK(BM_WorldPassWithoutPlates)->CROWDS;
BENCHMARK(BM_WorldPassSpawnScaleBypassed)->Arg(kManyCharacters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Labels)->CROWDS;
BENCHMARK(BM_FloatingDamage)->CROWDS;
BENCHMARK(BM_GroundOneDrawPerSheet)->Arg(kManyCharacters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroundOneDrawPerTile)->Arg(kManyCharacters)->Unit(benchmark::kMillisecond)->UseRealTime();
#undef CROWDS

double per_character(double few, double many) {
  return (many - few) * 1000.0 / (kManyCharacters - kFewCharacters);
}

void print_summary(const qm::bench::SideBySideReporter& times) {
  const auto find = [&](const char* name, int arg) {
    return times.time_of(std::string(name) + "/" + std::to_string(arg) + "/real_time");
  };
  std::printf("\nframe part            %d chars (ms)   %d chars (ms)   per extra character (us)\n", kFewCharacters,
              kManyCharacters);
  double total_few = 0.0;
  double total_many = 0.0;
  for (const char* part : {"BM_Ground", "BM_WorldPass", "BM_Labels", "BM_FloatingDamage"}) {
    const double few = find(part, kFewCharacters);
    const double many = find(part, kManyCharacters);
    if (few < 0.0 || many < 0.0) continue;
    total_few += few;
    total_many += many;
    std::printf("  %-18s %12.3f   %12.3f   %12.2f\n", part + 3, few, many, per_character(few, many));
  }
  std::printf("  %-18s %12.3f   %12.3f   %12.2f\n", "whole", total_few, total_many,
              per_character(total_few, total_many));
  if (total_few > 0.0) std::printf("  whole 200 / 10: %.2f\n", total_many / total_few);
  const double bare_few = find("BM_WorldPassWithoutPlates", kFewCharacters);
  const double bare_many = find("BM_WorldPassWithoutPlates", kManyCharacters);
  if (bare_few > 0.0 && bare_many >= 0.0) {
    std::printf("\nworld pass without plates %12.3f   %12.3f   %12.2f  (200 / 10: %.2f)\n", bare_few, bare_many,
                per_character(bare_few, bare_many), bare_many / bare_few);
  }
  const double walking = find("BM_WorldPass", kManyCharacters);
  const double riding = find("BM_WorldPassMounted", kManyCharacters);
  const double few_riding = find("BM_WorldPassMounted", kFewCharacters);
  if (walking > 0.0 && riding > 0.0) {
    const double ratio = riding / walking;
    std::printf("\nworld pass, %d characters: on foot %.3f ms, players mounted (warm cache) %.3f ms = %.2f x "
                "(goal <= %.1f: %s)",
                kManyCharacters, walking, riding, ratio, kMountedGoal, ratio <= kMountedGoal ? "met" : "missed");
    std::printf("; pool of %.0f pictures", times.counter_of("BM_WorldPassMounted/" + std::to_string(kManyCharacters) +
                                                              "/real_time", "pool"));
    if (few_riding > 0.0) {
      std::printf("; %d characters (%.0f riders) %.3f ms", kFewCharacters,
                  times.counter_of("BM_WorldPassMounted/" + std::to_string(kFewCharacters) + "/real_time", "riders"),
                  few_riding);
    }
    std::printf("\n");
  }
  const double bypassed = find("BM_WorldPassSpawnScaleBypassed", kManyCharacters);
  if (walking > 0.0 && bypassed > 0.0) {
    const double ratio = walking / bypassed;
    std::printf("\nworld pass, %d characters: as built %.3f ms, spawn scale bypassed %.3f ms = %.3f x "
                "(goal <= %.2f: %s)\n",
                kManyCharacters, walking, bypassed, ratio, kSpawnScaleGoal,
                ratio <= kSpawnScaleGoal ? "met" : "missed");
  }
  const double sheet = find("BM_GroundOneDrawPerSheet", kManyCharacters);
  const double tile = find("BM_GroundOneDrawPerTile", kManyCharacters);
  if (sheet >= 0.0 && tile > 0.0) {
    std::printf("\nground per sheet / per tile: %.3f / %.3f ms = %.2f\n", sheet, tile, sheet / tile);
  }
}

}  // namespace

int main(int argc, char** argv) { return qm::bench::run_side_by_side(argc, argv, print_summary); }
