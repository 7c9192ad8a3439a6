// A rider seated on a mount on the real renderer: one whole composition into
// the result canvas beside one plain layered drawing of the same rider into
// the back buffer, and the leg measurement from its cache beside one measured
// afresh. The composition is paid once per look by the picture cache, so it
// may cost many plain drawings (goal: at most 40 x).
// Joined to the uniforms program; needs an X display.
#include "bench/client/rider_compose.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/rider_composition.h"
#include "client/windows/mounts/rider_legs.h"
#include "client/world/render/character_draw.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;
using namespace qm::mounts;

// Five layers of eight directions take 40 sprite numbers from here: layer 4, direction 8 lands on
// 40000 + 32 + 7 = 40039.
constexpr int kMountBase = 40000;
constexpr int kBodySheets = 500;  // owner type 1, motion 0
constexpr int kUnderwearSheet = 1400;
constexpr int kDirection = 5;
constexpr double kGoalRatio = 40.0;

// A filled rectangle in sheet pixels. It has to lie inside its image, because sf::Image::setPixel
// does not check the coordinates.
struct Block {
  int x, y, w, h;
  sf::Color colour;
};

// Owns the renderer, the game and the pictures made for them in a temporary folder, and offers the
// steps that get timed. The compose input and the leg pose hold addresses of other members, so an
// instance must stay where it was built; fixture() keeps the one static instance.
class Fixture {
 public:
  Fixture() {
    folder_ = fs::temp_directory_path() / ("rider_compose_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    renderer_ = std::make_unique<SFMLRenderer>();
    // Leaving here keeps ok_ false and canvases_ null; run() tests ok() before it takes any step.
    if (!renderer_->create_render_textures()) return;
    renderer_->begin_frame();
    game_.renderer = renderer_.get();

    const auto body = sheet("mount_body", 160, 90, -80, -90,
                            {{70, 10, 26, 30, sf::Color(40, 40, 220)}, {0, 30, 160, 60, sf::Color(200, 40, 40)}}, 1);
    const auto mask = sheet("mount_mask", 26, 15, -10, -75, {{0, 0, 26, 15, sf::Color::White}}, 1);
    // Layer 0 gets the mount's body and the four others the small mask. Every pair of layer and
    // direction loads a sprite of its own, 40 in all, even where the picture is the same.
    for (int layer = 0; layer < 5; ++layer) {
      for (int d = 1; d <= 8; ++d) {
        game_.sprites.set(kMountBase + layer * 8 + d - 1, load(layer == 0 ? body : mask));
      }
    }
    // A green upper part 31 rows high stands on two yellow legs of 29 rows, filling the 60. The
    // legs cover columns 0 to 9 and 15 to 23, which leaves a clear gap of five columns between
    // them.
    const auto rider = sheet("rider_body", 24, 60, -12, -60,
                             {{0, 0, 24, 31, sf::Color(40, 200, 40)}, {0, 31, 10, 29, sf::Color(220, 220, 40)},
                              {15, 31, 9, 29, sf::Color(220, 220, 40)}},
                             8);
    for (int d = 1; d <= 8; ++d) game_.sprites.set(kBodySheets + d - 1, load(rider));
    game_.sprites.set(kUnderwearSheet,
                      load(sheet("underwear", 24, 6, -12, -34, {{0, 0, 24, 6, sf::Color(250, 250, 250)}}, 64)));

    mount_.id = 1;
    mount_.sprite_base = kMountBase;
    mount_.animation_count = 1;
    mount_.frame_count = 1;
    // Every direction gets the same saddle point, and only for frame 0, as the mount has one
    // animation of one frame.
    for (auto& direction : mount_.saddle[0]) direction[0] = {0.0f, -50.0f};
    state_.object_id = 7;
    state_.owner_type = 1;
    state_.direction = kDirection;
    // The state's owner type and direction are set before this call, which reads the state to fill
    // the equipment indices.
    build_player_equipment_indices(equipment_, state_, 0, true, true);
    fill_equipment_colours(equipment_, state_);
    input_.mount = &mount_;
    input_.direction = kDirection;
    input_.equipment = &equipment_;
    input_.state = &state_;
    canvases_ = mount_canvases(game_);
    // Composing once here shows that the whole chain works, so a failure skips the benchmarks
    // instead of timing calls that do nothing.
    ok_ = canvases_ != nullptr && compose_rider(game_, input_).composed;

    // Copied after the state is filled in, so the seated rider keeps its object id and owner type;
    // the pose points at this copy.
    seated_ = state_;
    seated_.direction = 5;
    pose_.equipment = &equipment_;
    pose_.state = &seated_;
    pose_.mount_direction = kDirection;
  }
  ~Fixture() {
    // The sprites were built with a pointer to the renderer, so the table is emptied and the
    // game's pointer cleared before the renderer goes.
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
    // With an error code, remove_all reports a failed delete through it instead of throwing out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  bool ok() const { return ok_; }

  void compose() {
    compose_rider(game_, input_);
    finish();
  }
  void plain() {
    RenderHelpers::draw_player_layers(game_, equipment_, state_, 160, 230, false, kStandardBackOrder, 8, false);
    // The flush comes before finish() because glFinish waits only for commands that GL has already
    // been given.
    renderer_->flush_sprites();
    finish();
  }
  // A cold step swaps in an empty cache first, so the legs are measured again each time; that
  // reset is part of the cold figure. A warm step finds the entry left by the untimed step in
  // run().
  void measure(bool cold) {
    if (cold) legs_cache() = LegsCache{};
    benchmark::DoNotOptimize(measure_rider_legs_cached(game_, *canvases_, pose_));
    finish();
  }

 private:
  // Paints the blocks in order on a clear image, later ones over earlier ones, saves it as a PNG
  // and reads the encoded bytes back for the archive writer. All frames share one rectangle, the
  // whole picture, so the frame number changes nothing on screen.
  qm::test::TestSprite sheet(const std::string& name, int w, int h, int pivot_x, int pivot_y,
                             const std::vector<Block>& blocks, int frames) {
    sf::Image image;
    image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), sf::Color::Transparent);
    for (const Block& b : blocks) {
      for (int y = b.y; y < b.y + b.h; ++y) {
        for (int x = b.x; x < b.x + b.w; ++x) image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), b.colour);
      }
    }
    const fs::path png = folder_ / (name + ".png");
    image.saveToFile(png.string());
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite s;
    s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    for (int i = 0; i < frames; ++i) {
      s.rects.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                         static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)});
    }
    return s;
  }
  // Each call writes a new archive holding one sprite, numbered by next_, so no earlier file is
  // overwritten. Loading at once keeps file reading and decoding out of the timed steps. The
  // caller gets a raw pointer and puts it in the game's sprite table.
  qm::shared::sprite::ISprite* load(const qm::test::TestSprite& s) {
    const std::string archive = (folder_ / ("sheet" + std::to_string(next_++) + ".pak")).string();
    qm::test::write_bytes(archive, qm::test::make_plain_archive({s}));
    auto* sprite = new qm::shared::sprite::SFMLSprite(renderer_.get(), archive, 0, false);
    sprite->ensure_loaded();
    return sprite;
  }
  void finish() {
    sf::RenderTexture* buffer = renderer_->back_buffer();
    // glFinish acts on the current GL context, so the back buffer is made active first and the
    // wait is left out if that fails.
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

  fs::path folder_;
  std::unique_ptr<SFMLRenderer> renderer_;
  qm::test::TestGame game_;
  MountDef mount_;
  CEntityRenderState state_;
  CEntityRenderState seated_;
  EquipmentIndices equipment_;
  RiderComposeInput input_;
  RiderLegPose pose_;
  MountCanvases* canvases_ = nullptr;
  int next_ = 0;
  bool ok_ = false;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// Shared frame of the four benchmarks. The first step is not timed, so work done only once, such
// as filling the leg cache, stays out of the figures.
template <typename Step>
void run(benchmark::State& state, Step step) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context with render textures");
    return;
  }
  step(f);
  for (auto _ : state) step(f);
}

void BM_RiderComposition(benchmark::State& state) { run(state, [](Fixture& f) { f.compose(); }); }
void BM_PlainRiderLayers_Baseline(benchmark::State& state) { run(state, [](Fixture& f) { f.plain(); }); }
void BM_RiderLegsWarm(benchmark::State& state) { run(state, [](Fixture& f) { f.measure(false); }); }
void BM_RiderLegsCold(benchmark::State& state) { run(state, [](Fixture& f) { f.measure(true); }); }
// Wall time is used because waiting in glFinish need not show up as CPU time of this thread. It
// also adds "/real_time" to the name, which the summary below looks up.
BENCHMARK(BM_RiderComposition)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainRiderLayers_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RiderLegsWarm)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RiderLegsCold)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_rider_compose_summary(const SideBySideReporter& times) {
  const double composed = times.time_of("BM_RiderComposition/real_time");
  const double plain = times.time_of("BM_PlainRiderLayers_Baseline/real_time");
  // Both times must be above zero, which also guards the division. With 800 us against 25 us the
  // ratio is 32 and the goal is met; 1200 us would give 48 and miss it.
  if (composed > 0.0 && plain > 0.0) {
    const double ratio = composed / plain;
    std::printf("\nRider on a mount: composition %.1f us, plain layers %.1f us, ratio %.1f (goal <= %.0f: %s)\n",
                composed, plain, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
  const double warm = times.time_of("BM_RiderLegsWarm/real_time");
  const double cold = times.time_of("BM_RiderLegsCold/real_time");
  if (warm > 0.0 && cold > 0.0) {
    std::printf("Rider legs: cached %.2f us, measured afresh %.1f us (x%.0f)\n", warm, cold, cold / warm);
  }
}

}  // namespace qm::bench
