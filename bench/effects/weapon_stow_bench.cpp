// Stowed weapons and shields behind characters facing the camera: 10 against
// 200 characters a frame, each with a weapon and a shield (two canvas clears,
// the items and the body into them, two composites), so the cost per
// character shows whether the kept canvas pair scales; the slices' geometry
// alone is printed beside it.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdio>
#include <memory>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/assets/null_sprite.h"
#include "client/core/game.h"
#include "client/effects/character/weapon_stow.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/effects/character/weapon_stow_draw.h"
#include "client/effects/character/weapon_stow_slices.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"

namespace {

using namespace WeaponStow;

// Slots kBody to kBody + 7 hold one null sprite for each direction from 1 to 8. Scene::frame draws
// with kBody + 4, the slot of direction 5, which matches the direction set in the scene's state.
constexpr int kBody = 500;
// Both counts are benchmark arguments and also the divisors in weapon_stow_summary, which looks
// the times up under the literal names ending in /10 and /200. Change a count and its name
// together, or the lookup gives -1 and no line is printed.
constexpr int kFew = 10;
constexpr int kMany = 200;

// The weapon and the shield differ only in depth, 0.20 against 0.10, so the other profile numbers
// are the same for both.
StowProfile profile_of(float depth) { return StowProfile{10.0f, 1.0f, 1.0f, 0.2f, 0.1f, depth, 20.0f, 0.05f}; }

StowItem item_of(const char* kind) {
  StowItem item;
  item.kind = kind;
  item.a = 45.0f;
  return item;
}

// Owns the renderer and lends it to the game as a plain pointer. When the render textures can't be
// made, the constructor stops early with `ready` false and no profiles or sprites set, so callers
// must test `ready` before calling frame.
struct Scene {
  Scene() : game(0, 0) {
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ready = renderer->create_render_textures();
    if (!ready) return;
    renderer->begin_frame();
    game.renderer = renderer.get();
    sf::Image grey;
    grey.create(32, 64, sf::Color(128, 128, 128, 255));
    texture.loadFromImage(grey);
    config.enabled = true;
    config.ppu_m = 40.0f;
    config.profiles["espada"] = profile_of(0.20f);
    config.profiles["escudo"] = profile_of(0.10f);
    weapon = item_of("espada");
    shield = item_of("escudo");
    // Every slot gets the same enabled anchor, so both hands have a place to stow an item
    // whichever slot is looked up in this set.
    for (auto& slot : config.anchors_m[0]) slot = {0.0f, -40.0f, 3.0f, true};
    for (int d = 1; d <= 8; ++d) game.sprites.set(kBody + d - 1, new qm::shared::sprite::NullSprite());
    state.owner_type = 1;
    state.direction = 5;
  }
  // Members are destroyed in reverse order, so the renderer goes before the game. Clearing the
  // sprites and the borrowed pointer here means the game is not left pointing at a renderer that
  // is already gone.
  ~Scene() {
    game.sprites.clear();
    game.renderer = nullptr;
  }

  // Turns a placement into the input of build_slices. The result points into this scene's config
  // and items, so it must not outlive the scene. The profile lookup uses at(), which throws if the
  // constructor did not register the kind.
  StowSliceInput input(const StowItemPlacement& p) const {
    StowSliceInput in;
    in.profile = &config.profiles.at(p.piece == StowPiece::kWeapon ? "espada" : "escudo");
    in.item = p.piece == StowPiece::kWeapon ? &weapon : &shield;
    in.is_shield = p.piece == StowPiece::kShield;
    in.length = 1.0f;
    in.out_offset = p.out_offset;
    in.side_offset = p.side_offset;
    in.scale = p.scale;
    in.brightness = p.brightness;
    in.anchor_x = p.anchor_x;
    in.anchor_y = p.anchor_y;
    in.lean = p.lean;
    in.direction = p.direction;
    in.tex_w = 32.0f;
    in.tex_h = 64.0f;
    return in;
  }

  // One frame of `characters` facing the camera.
  void frame(int characters) {
    // Each call builds its slices from nothing, so the frame's time includes the geometry as well
    // as the drawing. The target is asked for at the moment of the call, so the item lands on
    // whichever target is current then.
    const StowItemPainter paint = [this](const StowItemPlacement& p) {
      StowSlices slices;
      build_slices(input(p), slices);
      paint_slices(*renderer->current_target(), slices, texture, StowDye{},
                   sf::RenderStates(sf::BlendAlpha));
    };
    // The body is a plain 24 by 60 box standing on its position: for x 40 and y 80 it covers 28 to
    // 52 across and 20 to 80 down.
    const RedrawCharacter body = [this](int x, int y) {
      sf::RectangleShape torso({24.0f, 60.0f});
      torso.setPosition(static_cast<float>(x - 12), static_cast<float>(y - 60));
      renderer->current_target()->draw(torso);
    };
    // Characters stand in rows of 20, 30 apart across and 40 apart down. Number 199 is in column
    // 19 of row 9, at x 610 and y 440.
    for (int i = 0; i < characters; ++i) {
      draw_behind_body(game, config, state, kBody + 4, 40 + (i % 20) * 30, 80 + (i / 20) * 40, 0,
                       kRightHand | kLeftHand, body, paint);
    }
    renderer->back_buffer()->display();
  }

  CGame game;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  bool ready = false;
  sf::Texture texture;
  WeaponStowConfig config;
  StowItem weapon;
  StowItem shield;
  CEntityRenderState state;
};

// Each run makes its own scene, so the canvas pair starts anew for 10 and for 200 characters, and
// one untimed frame comes first.
void BM_StowBehind(benchmark::State& state) {
  Scene scene;
  if (!scene.ready) {
    state.SkipWithError("no render textures (run under Xvfb)");
    return;
  }
  const int characters = static_cast<int>(state.range(0));
  scene.frame(characters);  // the canvas pair is made outside the timing
  for (auto _ : state) scene.frame(characters);
  state.counters["characters"] = characters;
}

// Needs no scene or render target. `out` is kept over all iterations, while the painter in
// Scene::frame makes a new StowSlices for each item.
void BM_StowBuildSlices(benchmark::State& state) {
  const StowProfile weapon_profile = profile_of(0.20f);
  const StowProfile shield_profile = profile_of(0.10f);
  const StowItem weapon = item_of("espada");
  const StowItem shield = item_of("escudo");
  StowSliceInput in;
  in.length = 1.0f;
  in.scale = 20.0f;
  in.anchor_x = 128.0f;
  in.anchor_y = 170.0f;
  in.lean = 3.0f;
  in.direction = 5;
  in.tex_w = 32.0f;
  in.tex_h = 64.0f;
  StowSlices out;
  for (auto _ : state) {
    // Two items: one character's geometry.
    in.profile = &weapon_profile;
    in.item = &weapon;
    in.is_shield = false;
    build_slices(in, out);
    benchmark::DoNotOptimize(out.vertices.data());
    in.profile = &shield_profile;
    in.item = &shield;
    in.is_shield = true;
    build_slices(in, out);
    benchmark::DoNotOptimize(out.vertices.data());
    benchmark::ClobberMemory();
  }
}

// The microsecond unit is part of the contract with the summary, which prints the reported times
// as us without converting them.
BENCHMARK(BM_StowBehind)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StowBuildSlices)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

// Divides each frame time by its character count and compares the two. With 100 us for 10 and 2400
// us for 200, the costs are 10 and 12 us a character, a ratio of 1.20x. A missing time is -1, so
// the line is left out when either run is absent.
void weapon_stow_summary(const SideBySideReporter& times) {
  const double few = times.time_of("BM_StowBehind/10");
  const double many = times.time_of("BM_StowBehind/200");
  const double slices = times.time_of("BM_StowBuildSlices");
  if (few <= 0.0 || many <= 0.0) return;
  const double per_few = few / kFew;
  const double per_many = many / kMany;
  std::printf("stowed items behind %d against %d characters: %.2f us and %.2f us a character, "
              "%.2fx (goal <= 1.3x); build_slices alone %.3f us a character\n",
              kFew, kMany, per_few, per_many, per_many / per_few, slices);
}

}  // namespace qm::bench
