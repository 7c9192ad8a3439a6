// The map object layer: trees (simplified view, see-through, shadow, glow
// motes, snow), building shadows, see-through roofs, low-detail decoration,
// lamps and night emitters, on recording sheets with a scripted pixel test.
#include "client/world/render/map_object_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/glow_motes.h"
#include "client/assets/null_sprite.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/fixtures/light_batches.h"
#include "client/effects/weather/weather_fx.h"
#include "client/effects/lighting/world_lights.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_render_state.h"
#include "client/world/render/world_layer_hooks.h"
#include "client/world/render/world_pass.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/rand_script.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

namespace render = qm::shared::render;
using qm::test::RecordingSprite;

// Exercises the drawing of single map objects by placing a sprite number and frame on a tile,
// calling the layer for that tile, and reading what the recording sheets, effect slots, mote queue
// and light lists received. The player's screen box, the time of day, the settings and the time
// passed in decide the outcome. Roof results pass through two sets: a draw writes into the current
// one and reads the previous one, so the tests swap them between frames. The last test runs the
// whole world pass, which does that swap and the emitter time stamp itself.
constexpr int kTileX = 300;
constexpr int kTileY = 300;
constexpr int kX = 200;  // the tile's screen point
constexpr int kY = 300;
constexpr std::uint32_t kNow = 100000;
// Tree frames: 100 x 150 with no pivot, drawn at the point minus 16.
constexpr int kTreeW = 100;
constexpr int kTreeH = 150;

// A recording sheet that also keeps the projection options of each draw and
// answers the pixel test from a script (point relative to the draw position).
class ProbeSprite : public RecordingSprite {
 public:
  using RecordingSprite::RecordingSprite;

  // The options are copied before the draw is recorded, because the layer changes them between the
  // shadow and the tree and puts them back afterwards. Entry i belongs to recorded draw i only
  // until clear() is called, which empties the draws but not this list.
  void draw(int x, int y, int frame, const qm::shared::sprite::SpriteDrawParams* params) override {
    options.push_back(render::view_projection_state().options);
    RecordingSprite::draw(x, y, frame, params);
  }
  // A frame outside the sheet, or a sheet without a script, counts as a miss. The script receives
  // the point relative to where the sheet was drawn, not a screen point.
  bool hit_test(int x, int y, int frame, int px, int py) override {
    if (frame < 0 || frame >= frame_count() || !opaque) return false;
    return opaque(px - x, py - y);
  }

  std::function<bool(int, int)> opaque;
  std::vector<render::ViewOptions> options;
};

class MapObjectLayer : public ::testing::Test {
 protected:
  MapObjectLayer() : screen_(&game_) {}

  void SetUp() override {
    // The projection state is shared by the whole process and some tests switch it to the 3D view,
    // so it is saved here and put back in TearDown.
    saved_view_ = render::save_sprite_draw_state();
    game_.map_data = std::make_unique<CMapData>(&game_);
    player_.x = kTileX;
    player_.y = kTileY;
    game_.player = &player_;
    // A camera away from zero makes world points differ from screen points: the tile's point (200,
    // 300) is (1200, 2300) in the world.
    game_.camera.x = 1000;
    game_.camera.y = 2000;
    // With the stamp at 0 and the tests' time at 100000 the emitter throttle has long run out, so
    // emitters may fire from the first draw.
    world_layers::night_emitter_ms() = 0;
    qm::shared::sprite::NullSprite::reset_missing_draw_count();
  }
  void TearDown() override {
    // The player is declared after the game and so is destroyed before it; the pointer is dropped
    // while both still exist.
    game_.player = nullptr;
    // Time of day 1 is day and 2 is night. The weather object is a singleton, so a night set by
    // one test would otherwise reach the next.
    WeatherFx::instance().set_time_of_day(1);
    world_layers::night_emitter_ms() = 0;
    render::restore_sprite_draw_state(saved_view_);
  }

  // Puts a new sheet under the number in the game and keeps a plain pointer to it for lookups.
  // Calling it again for the same number starts with no recorded draws, which the building test
  // relies on; a reference from the earlier call must not be used after that.
  ProbeSprite& tile_sheet(int number, int width = kTreeW, int height = kTreeH, int frames = 40) {
    auto* s = new ProbeSprite(frames, width, height);
    game_.tile_sprites.set(static_cast<std::uint64_t>(number), s);
    sheets_[number] = s;
    return *s;
  }
  ProbeSprite& effect_sheet(int number) {
    auto* s = new ProbeSprite(40, 4, 4);
    game_.effect_sprites.set(static_cast<std::uint64_t>(number), s);
    return *s;
  }

  // The numbers are narrowed to 16 bits as the map stores them, so test values have to lie between
  // -32768 and 32767. A tile off the map fails the test here.
  void put(int tile_x, int tile_y, int sprite, int frame) {
    MapTile* tile = game_.map_data->tile_at(tile_x, tile_y);
    ASSERT_NE(tile, nullptr);
    tile->object_sprite = static_cast<std::int16_t>(sprite);
    tile->object_frame = static_cast<std::int16_t>(frame);
  }

  // One map object as the world pass hands it over.
  void draw_at(int tile_x, int tile_y, int x, int y, bool player_drawn = true,
               bool translucent_roofs = true, std::uint32_t now = kNow) {
    world_layers::draw_map_object(screen_, tile_x, tile_y, x, y, now, translucent_roofs,
                                  player_drawn, roofs_now_, roofs_before_);
  }
  void draw_one(int sprite, int frame, bool player_drawn = true) {
    put(kTileX, kTileY, sprite, frame);
    draw_at(kTileX, kTileY, kX, kY, player_drawn);
  }
  // The world pass's end of frame for the roof sets.
  void next_frame() {
    // What this frame recorded becomes what the next frame reads. The clear must follow the swap,
    // or the old entries would be carried on and a roof would stay see-through.
    roofs_before_.swap(roofs_now_);
    roofs_now_.clear();
  }

  // Copies the occupied slots in slot order, skipping the empty ones. The emitter test compares
  // positions in this same order.
  std::vector<CEffect> effects() const {
    std::vector<CEffect> out;
    for (int i = 0; i < EffectManager::kSlots; ++i) {
      if (const CEffect* e = game_.effects->slot(i)) out.push_back(*e);
    }
    return out;
  }

  std::size_t draws_of(int number) const {
    auto it = sheets_.find(number);
    return it == sheets_.end() ? 0 : it->second->draws().size();
  }

  // Members are built in this order and destroyed in reverse. The game has to come before the
  // screen, which is constructed with its address.
  qm::test::FreshStatics statics_;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  Screen_OnGame screen_;
  CPlayer player_;
  world_layers::RoofSet roofs_now_;
  world_layers::RoofSet roofs_before_;
  std::map<int, ProbeSprite*> sheets_;
  render::SpriteDrawState saved_view_;
};

// ---- trees

TEST_F(MapObjectLayer, SimplifiedViewsDrawTheRepresentativeTreeWithoutShadow) {
  struct Case {
    int tree;
    int shown;
  };
  // The pairs sit on the edges of the groups: 100 to 110 show 104, 111 to 122 show 109, 123 to 131
  // show 123, and 132 to 199 show 132.
  const Case cases[] = {{100, 104}, {110, 104}, {111, 109}, {122, 109}, {123, 123},
                        {131, 123}, {132, 132}, {145, 132}, {199, 132}};
  // A tree's shadow sheet is its number plus 50, so tree 199 would use 249. Giving those numbers
  // real sheets means a stray shadow would be counted in the total below.
  for (int n = 100; n <= 249; ++n) tile_sheet(n);
  // The player stands wholly inside every tree: still never see-through.
  game_.player_rect = {kX, kY, 10, 10};
  for (const bool low_detail : {false, true}) {
    ConfigManager::get().display.detailLevel = low_detail ? 0 : 2;
    // Each round turns on only one of the two causes: first the setting with detail level 2, then
    // detail level 0 without the setting. Either one alone is enough for the simplified view.
    ConfigManager::get().interface.transparentTrees = !low_detail;
    for (const Case& c : cases) {
      for (auto& [number, sheet] : sheets_) sheet->clear();
      draw_one(c.tree, 3);
      int drawn = 0;
      for (auto& [number, sheet] : sheets_) drawn += static_cast<int>(sheet->draws().size());
      ASSERT_EQ(drawn, 1) << c.tree << " low detail " << low_detail;
      ASSERT_EQ(draws_of(c.shown), 1u) << c.tree;
      const RecordingSprite::Draw& d = sheets_[c.shown]->draws()[0];
      EXPECT_EQ(d.x, kX - 16);
      EXPECT_EQ(d.y, kY - 16);
      EXPECT_EQ(d.frame, 3);
      EXPECT_EQ(d.params.blend_mode, 0u);
      EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
    }
  }
}

// The player's box must lie inside the tree's box, shared edges included. A box at x 255 that is
// 30 wide ends at 285, one past the tree's right edge at 284, and so leaves the tree opaque.
TEST_F(MapObjectLayer, TreeTurnsSeeThroughOnlyWithThePlayerWhollyBehindIt) {
  // Tree box: (184, 284) to (284, 434).
  struct Case {
    const char* name;
    DrawnRect player;
    // Whether the player was already drawn in this pass. Before that the tree stays opaque even
    // when the box would fit.
    bool player_drawn;
    bool view3d;
    bool see_through;
  };
  const Case cases[] = {
      {"wholly inside", {200, 300, 30, 60}, true, false, true},
      {"touching every edge", {184, 284, 100, 150}, true, false, true},
      {"one pixel out to the right", {255, 300, 30, 60}, true, false, false},
      {"one pixel out at the top", {200, 283, 30, 60}, true, false, false},
      {"beside the tree", {400, 300, 30, 60}, true, false, false},
      {"not drawn yet in this pass", {200, 300, 30, 60}, false, false, false},
      {"inside, 3D view", {200, 300, 30, 60}, true, true, true},
  };
  ProbeSprite& tree = tile_sheet(120);
  // 170 is the shadow sheet of tree 120. It is drawn in each case; only its look changes.
  ProbeSprite& shadow = tile_sheet(170);
  for (const Case& c : cases) {
    tree.clear();
    shadow.clear();
    render::ViewProjectionState& view = render::view_projection_state();
    view.view_active = view.drawing_in_view = c.view3d;
    game_.player_rect = c.player;
    draw_one(120, 5, c.player_drawn);

    ASSERT_EQ(shadow.draws().size(), 1u) << c.name;
    ASSERT_EQ(tree.draws().size(), 1u) << c.name;
    const auto& sp = shadow.draws()[0].params;
    const auto& tp = tree.draws()[0].params;
    // The see-through look comes from blend mode 4 and not from alpha, which stays at 1 either
    // way.
    EXPECT_EQ(tp.blend_mode, c.see_through ? 4u : 0u) << c.name;
    EXPECT_FLOAT_EQ(tp.alpha, 1.0f) << c.name;
    // In the flat view the shadow behind a see-through tree uses the darken flag at full alpha.
    // The 3D view gets a black tint at half alpha instead.
    if (c.see_through && !c.view3d) {
      EXPECT_TRUE(sp.darken) << c.name;
      EXPECT_FLOAT_EQ(sp.alpha, 1.0f) << c.name;
    } else if (c.see_through) {
      EXPECT_FALSE(sp.darken) << c.name;
      EXPECT_FLOAT_EQ(sp.alpha, 0.5f) << c.name;
      EXPECT_TRUE(sp.tint) << c.name;
      EXPECT_EQ(sp.tint_r + sp.tint_g + sp.tint_b, 0) << c.name;
    } else {
      EXPECT_FALSE(sp.darken) << c.name;
      EXPECT_FALSE(sp.tint) << c.name;
      EXPECT_FLOAT_EQ(sp.alpha, 1.0f) << c.name;
    }
  }
}

TEST_F(MapObjectLayer, ShadowLiesFlatWhileTheTreeStandsAtItsTile) {
  ProbeSprite& tree = tile_sheet(130);
  ProbeSprite& shadow = tile_sheet(180);
  // Kept by value for the comparison at the end: the layer must leave the options as it found
  // them, or later draws would inherit the tree's anchor.
  const render::ViewOptions before = render::view_projection_state().options;
  draw_one(130, 2);

  ASSERT_EQ(shadow.draws().size(), 1u);
  ASSERT_EQ(tree.draws().size(), 1u);
  // The shadow goes to the bare tile point, while the tree is moved 16 up and to the left.
  EXPECT_EQ(shadow.draws()[0].x, kX);
  EXPECT_EQ(shadow.draws()[0].y, kY);
  EXPECT_EQ(shadow.draws()[0].frame, 2);
  EXPECT_FALSE(shadow.options[0].anchor_locked);
  EXPECT_TRUE(shadow.options[0].ground_aligned);

  EXPECT_EQ(tree.draws()[0].x, kX - 16);
  EXPECT_EQ(tree.draws()[0].y, kY - 16);
  EXPECT_TRUE(tree.options[0].anchor_locked);
  EXPECT_FALSE(tree.options[0].ground_aligned);
  EXPECT_TRUE(tree.options[0].depth_refinement);
  // The anchor is the tile's point and not the sheet's shifted corner, so the tree stands on its
  // own tile in the view.
  EXPECT_FLOAT_EQ(tree.options[0].anchor_x, static_cast<float>(kX));
  EXPECT_FLOAT_EQ(tree.options[0].anchor_y, static_cast<float>(kY));

  EXPECT_EQ(render::view_projection_state().options, before);
}

TEST_F(MapObjectLayer, GlowMotesAreQueuedForTreesUpTo145AtNightAndAtMost64) {
  using qm::shared::sprite::mote_queue;
  // No sheet is loaded in this test; motes depend on the tree number and the time of day and are
  // queued even when the sheet is missing.
  draw_one(100, 0);
  EXPECT_TRUE(mote_queue().empty()) << "daytime";

  WeatherFx::instance().set_time_of_day(2);
  draw_one(146, 0);
  EXPECT_TRUE(mote_queue().empty()) << "146 glows not";
  // A second tile with its own screen point shows that the request carries the values passed to
  // the draw, not those of the player's tile.
  put(kTileX + 1, kTileY + 2, 145, 0);
  draw_at(kTileX + 1, kTileY + 2, 60, 70);
  ASSERT_EQ(mote_queue().size(), 1u);
  const qm::shared::sprite::MoteRequest& e = mote_queue()[0];
  EXPECT_EQ(e.x, 60);
  EXPECT_EQ(e.y, 70);
  EXPECT_EQ(e.tile_x, kTileX + 1);
  EXPECT_EQ(e.tile_y, kTileY + 2);

  // One request is already waiting, so 100 more would make 101; the queue stops at its limit and
  // drops the rest.
  for (int i = 0; i < 100; ++i) draw_one(100, 0);
  EXPECT_EQ(mote_queue().size(), qm::shared::sprite::kMaxMoteRequests);
  // The queue outlives the test, so it is emptied for the tests that follow.
  qm::shared::sprite::clear_motes();
}

TEST_F(MapObjectLayer, SnowFlakesComeFromTheRandomSourceAndAdvanceOncePerSnowyTree) {
  ProbeSprite& tree = tile_sheet(110);
  // Flake k is drawn from sheet 66 + k % 6, which gives the six sheets 66 to 71.
  std::array<ProbeSprite*, 6> flakes{};
  for (int i = 0; i < 6; ++i) flakes[static_cast<std::size_t>(i)] = &effect_sheet(66 + i);
  // Flake i lands at (i - 50, -2i) from the point; even offsets hit leaves.
  std::vector<int> script;
  // Each flake takes two random values, first across and then up. The first is lowered by 200, so
  // 150 + i lands at i - 50; the second is negated, so 2 * i lands at -2i.
  for (int i = 0; i < 100; ++i) {
    script.push_back(150 + i);
    script.push_back(2 * i);
  }
  qm::test::RandScript rand(script, 7);
  // The tree is drawn 16 to the left of its point, an even shift, so an even flake offset stays
  // even in this test. It is in force during the daytime draws below, so a flake drawn by day
  // would show up in the later count.
  tree.opaque = [](int dx, int) { return dx % 2 == 0; };
  screen_.snow_ground = 1;

  // Snow lies on trees only at night: these neither draw nor count.
  for (int i = 0; i < 5; ++i) draw_one(110, 1);
  WeatherFx::instance().set_time_of_day(2);
  auto flake_draws = [&] {
    std::size_t n = 0;
    for (ProbeSprite* f : flakes) n += f->draws().size();
    return n;
  };
  // The first 76 snowy trees keep the start pattern (hidden here by a pixel
  // test that always misses); the 77th draws a new one.
  tree.opaque = [](int, int) { return false; };
  // Nothing is drawn in this loop, but the counter still advances with each tree, which is what
  // brings on the new pattern.
  for (int i = 0; i < 76; ++i) draw_one(110, 1);
  EXPECT_EQ(rand.draws(), 0u);
  EXPECT_EQ(flake_draws(), 0u);

  tree.opaque = [](int dx, int) { return dx % 2 == 0; };
  draw_one(110, 1);
  // 100 flakes at two values each. Half of them have an even offset and hit the tree, which leaves
  // 50 draws.
  EXPECT_EQ(rand.draws(), 200u);
  ASSERT_EQ(flake_draws(), 50u);
  for (int i = 0; i < 6; ++i) {
    for (const RecordingSprite::Draw& d : flakes[static_cast<std::size_t>(i)]->draws()) {
      const int dx = d.x - kX;
      const int k = dx + 50;  // the flake's index
      EXPECT_EQ(k % 6, i);
      EXPECT_EQ(k % 2, 0);
      EXPECT_EQ(d.y - kY, -2 * k);
      // Frame 0 on the 77th tree shows that the counter started over together with the new
      // pattern.
      EXPECT_EQ(d.frame, 0);
      EXPECT_FLOAT_EQ(d.params.alpha, 0.5f);
    }
  }

  // Nine more trees: the same pattern, the counter at 9 shows frame 2.
  for (ProbeSprite* f : flakes) f->clear();
  for (int i = 0; i < 9; ++i) draw_one(110, 1);
  // The count of random values must not move: the pattern is kept between redraws and only the
  // frame changes. Each of the nine trees draws the same 50 flakes again.
  EXPECT_EQ(rand.draws(), 200u);
  EXPECT_EQ(flake_draws(), 9u * 50u);
  EXPECT_EQ(flakes[0]->draws().back().frame, 2);
}

TEST_F(MapObjectLayer, NoSnowWithoutTheSnowFlag) {
  ProbeSprite& tree = tile_sheet(110);
  ProbeSprite& flake = effect_sheet(66);
  tree.opaque = [](int, int) { return true; };
  qm::test::RandScript rand({}, 0);
  WeatherFx::instance().set_time_of_day(2);
  // 80 trees go past the 77th, where a new pattern would be drawn. Night and an always-hit pixel
  // test are in place, so the snow flag is the only condition left out.
  for (int i = 0; i < 80; ++i) draw_one(110, 1);
  EXPECT_EQ(rand.draws(), 0u);
  EXPECT_TRUE(flake.draws().empty());
}

// ---- buildings

TEST_F(MapObjectLayer, ShadowPrePassOfSomeBuildings) {
  struct Case {
    int sprite;
    int frame;
    bool pre_pass;
  };
  // 200 and 223 get the extra shadow draw. 224 gets it too, except for frames such as 24, 34, 35
  // and 38; 223 with frame 35 shows that the exception belongs to 224 alone.
  const Case cases[] = {{200, 0, true},  {223, 4, true},  {223, 35, true}, {224, 24, false},
                        {224, 34, false}, {224, 35, false}, {224, 38, false}, {224, 30, true},
                        {224, 33, true},  {224, 39, true},  {201, 0, false}, {222, 0, false}};
  for (const Case& c : cases) {
    // A fresh sheet per case, so repeated sprite numbers do not add up their draws.
    ProbeSprite& sheet = tile_sheet(c.sprite);
    draw_one(c.sprite, c.frame);
    const auto& draws = sheet.draws();
    ASSERT_EQ(draws.size(), c.pre_pass ? 2u : 1u) << c.sprite << "/" << c.frame;
    // With a pre-pass the shadow has to come first, or it would cover the building. Without one,
    // this first draw is the building itself.
    EXPECT_EQ(draws[0].params.shadow, c.pre_pass) << c.sprite << "/" << c.frame;
    EXPECT_FALSE(draws.back().params.shadow);
    for (const RecordingSprite::Draw& d : draws) {
      EXPECT_EQ(d.x, kX - 16);
      EXPECT_EQ(d.y, kY - 16);
      EXPECT_EQ(d.frame, c.frame);
      EXPECT_FLOAT_EQ(d.params.alpha, 1.0f);
    }
  }
}

TEST_F(MapObjectLayer, LowestDetailLeavesOutSprites6And9) {
  ProbeSprite& six = tile_sheet(6);
  // Sheet 7 is the control: it is still drawn at the lowest detail, so the setting removes
  // particular sprites and not the whole range.
  ProbeSprite& seven = tile_sheet(7);
  ProbeSprite& nine = tile_sheet(9);
  ConfigManager::get().display.detailLevel = 0;
  for (int n : {6, 7, 9}) draw_one(n, 0);
  EXPECT_TRUE(six.draws().empty());
  EXPECT_EQ(seven.draws().size(), 1u);
  EXPECT_TRUE(nine.draws().empty());

  ConfigManager::get().display.detailLevel = 1;
  for (int n : {6, 9}) draw_one(n, 0);
  EXPECT_EQ(six.draws().size(), 1u);
  EXPECT_EQ(nine.draws().size(), 1u);
}

TEST_F(MapObjectLayer, LampPostsOfSprite223Frame4LightADarkMapAtTheirScreenPoint) {
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRenderer renderer(record);
  game_.renderer = &renderer;
  game_.map_key = "vuzariv";
  std::int64_t now = 5000;
  // The clock reads a local variable by reference, so it has to be reset before this test returns.
  qm::shared::set_time_ms_source([&now] { return now; });
  tile_sheet(223);

  // By day the outdoor map is not dark: the post is drawn but gives no light.
  put(kTileX + 3, kTileY - 1, 223, 4);
  draw_at(kTileX + 3, kTileY - 1, 40, 50);
  EXPECT_TRUE(lamp_post_batch().empty());
  EXPECT_TRUE(world_lights().empty());

  WeatherFx::instance().set_time_of_day(2);
  ++now;  // the darkness answer is kept for the rest of its millisecond
  // Same sprite, wrong frame: at night frame 3 still adds no lamp.
  draw_one(223, 3);
  EXPECT_TRUE(lamp_post_batch().empty());
  draw_at(kTileX + 3, kTileY - 1, 40, 50);
  ASSERT_EQ(lamp_post_batch().size(), 1u);
  const LightFixtureEntry& post = lamp_post_batch()[0];
  // The pass hands the view-relative point, which is where a flat view draws.
  EXPECT_FLOAT_EQ(post.x, 40.0f);
  EXPECT_FLOAT_EQ(post.y, 50.0f);
  EXPECT_FLOAT_EQ(post.scale, 1.0f);
  EXPECT_FLOAT_EQ(post.depth, -1.0f);
  // Unsigned 32-bit values let the products wrap around. The hash depends on the tile alone, so a
  // post keeps it while the view scrolls.
  const std::uint32_t tx = kTileX + 3;
  const std::uint32_t ty = kTileY - 1;
  EXPECT_EQ(post.hash, (ty * 19349663u) ^ (tx * 73856093u));

  const std::vector<WorldLight>& lights = world_lights();
  ASSERT_EQ(lights.size(), 4u);
  // Seen from the post's point (40, 50) the four lights sit at (0, -4), (2, -147), (16, -94) and
  // (-19, -126).
  const int at[4][2] = {{40, 46}, {42, -97}, {56, -44}, {21, -76}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lights[i].x, at[i][0]) << i;
    EXPECT_EQ(lights[i].y, at[i][1]) << i;
  }
  EXPECT_EQ(lights[0].radius, 255);
  EXPECT_EQ(lights[1].radius, 45);
  // Batches and light lists are shared by the process, and the renderer is a local of this test,
  // so both are cleared before it goes away.
  clear_light_batches();
  clear_light_lists();
  game_.renderer = nullptr;
  qm::shared::set_time_ms_source({});
}

TEST_F(MapObjectLayer, NightEmittersFireByFrameAndPhase) {
  struct Case {
    int sprite;
    int frame;
    bool night;
    std::vector<std::pair<int, int>> at;  // offsets from the world point
  };
  // An emitter needs its own frame: 376 fires with frame 12 but not 11. Most of these also need
  // night, while 429 with frame 2 fires by day as well.
  const Case cases[] = {
      {376, 12, true, {{-16, -346}, {11, -308}}},
      {382, 9, true, {{73, -264}, {23, -228}}},
      {370, 11, true, {{1, -316}}},
      {374, 7, true, {{7, -356}}},
      {378, 11, true, {{0, -91}}},
      {376, 12, false, {}},
      {376, 11, true, {}},
      {429, 2, false, {{-15, -224}}},
      {429, 2, true, {{-15, -224}}},
      {380, 9, true, {}},
  };
  for (const Case& c : cases) {
    // Emptying the slots keeps earlier cases out of the count. The throttle does not get in the
    // way, because a single object draw reads the time stamp without setting it.
    game_.effects->clear();
    WeatherFx::instance().set_time_of_day(c.night ? 2 : 1);
    draw_one(c.sprite, c.frame);
    const std::vector<CEffect> got = effects();
    ASSERT_EQ(got.size(), c.at.size()) << c.sprite << "/" << c.frame;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, 65);
      // The effect is placed in world coordinates. For the first case that is 200 + 1000 - 16 =
      // 1184 across and 300 + 2000 - 346 = 1954 down.
      EXPECT_EQ(got[i].src_x, kX + 1000 + c.at[i].first);
      EXPECT_EQ(got[i].src_y, kY + 2000 + c.at[i].second);
      EXPECT_EQ(got[i].dst_x, 0);
      EXPECT_EQ(got[i].dst_y, 0);
    }
  }
}

TEST_F(MapObjectLayer, EmittersShareOneThrottle) {
  WeatherFx::instance().set_time_of_day(2);
  put(kTileX, kTileY, 376, 12);
  put(kTileX + 4, kTileY, 382, 9);
  auto frame = [&](std::uint32_t now) {
    game_.effects->clear();
    draw_at(kTileX, kTileY, kX, kY, true, true, now);
    // Four tiles to the right is 4 * 32 = 128 pixels.
    draw_at(kTileX + 4, kTileY, kX + 128, kY, true, true, now);
    return effects().size();
  };
  // More than 400 ms must have passed: 401 fires and 400 does not. Each building adds two effects,
  // so a count of 4 shows that the first one does not block the second within a frame.
  world_layers::night_emitter_ms() = kNow - 401;
  EXPECT_EQ(frame(kNow), 4u) << "both buildings fire in one frame";
  world_layers::night_emitter_ms() = kNow;  // what the pass does at its end
  EXPECT_EQ(frame(kNow + 200), 0u);
  EXPECT_EQ(frame(kNow + 400), 0u);
  EXPECT_EQ(frame(kNow + 401), 4u);
}

// ---- roofs

TEST_F(MapObjectLayer, PlayerBoxTrimmedBeforeTheRoofOverlap) {
  // The trimmed box must share at least 8 pixels with the roof in both directions. A roof starting
  // at x 8 shares 16 - 8 = 8 and counts, one starting at 9 shares 7 and does not. From the other
  // side, a right edge at 12 shares 12 - 4 = 8, and a bottom edge at 14 shares 14 - 6 = 8. A roof
  // box whose first field is false never counts.
  struct Case {
    DrawnRect player;
    map_objects::FrameBox roof;
    bool under;
  };
  // A 20 x 20 player box is trimmed to (4, 6) - (16, 18).
  const Case cases[] = {
      {{0, 0, 20, 20}, {true, 8, 10, 100, 100}, true},
      {{0, 0, 20, 20}, {true, 9, 10, 100, 100}, false},
      {{0, 0, 20, 20}, {true, -50, -50, 12, 100}, true},
      {{0, 0, 20, 20}, {true, -50, -50, 11, 100}, false},
      {{0, 0, 20, 20}, {true, 0, -100, 100, 14}, true},
      {{0, 0, 20, 20}, {true, 0, -100, 100, 13}, false},
      {{0, 0, 20, 20}, {false, 0, 0, 100, 100}, false},
      // Boxes of 8 or less keep their size.
      {{0, 0, 8, 8}, {true, 0, 0, 100, 100}, true},
      {{0, 0, 8, 8}, {true, 1, 0, 100, 100}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(map_objects::player_under_roof(c.player, c.roof), c.under)
        << c.roof.left << "," << c.roof.top << "-" << c.roof.right << "," << c.roof.bottom;
  }
}

TEST_F(MapObjectLayer, RoofTurnsSeeThroughTheFrameAfterThePlayerStoodUnderIt) {
  ProbeSprite& roof = tile_sheet(400, 200, 200);
  ProbeSprite& partner = tile_sheet(401, 200, 200);
  // This box lies well within the 200 x 200 roof drawn at the same tile point.
  game_.player_rect = {kX, kY, 30, 60};

  // Frame k: 400 overlapped, still opaque.
  draw_one(400, 0);
  ASSERT_EQ(roof.draws().size(), 1u);
  EXPECT_FLOAT_EQ(roof.draws()[0].params.alpha, 1.0f);
  // The overlap found while drawing is only noted here; the same draw still uses the previous
  // frame's set, which is why it was opaque.
  EXPECT_EQ(roofs_now_, world_layers::RoofSet{400});
  next_frame();
  draw_one(400, 0);
  EXPECT_FLOAT_EQ(roof.draws()[1].params.alpha, 0.5f);

  // Only 401 overlapped: 400 elsewhere turns see-through, 401 never does.
  next_frame();
  // The swap has just carried 400 over, so it is removed by hand; otherwise the next result could
  // not be traced to 401.
  roofs_before_.clear();
  put(kTileX, kTileY, 401, 0);
  draw_at(kTileX, kTileY, kX, kY);
  // Roofs are noted in pairs under the even number, so 401 is entered as 400.
  EXPECT_EQ(roofs_now_, world_layers::RoofSet{400});
  next_frame();
  put(kTileX - 10, kTileY - 10, 400, 0);
  // Drawn far off the player, this roof cannot overlap by itself, so its half alpha can only come
  // from the set of the previous frame.
  draw_at(kTileX - 10, kTileY - 10, -2000, -2000);
  draw_at(kTileX, kTileY, kX, kY);
  EXPECT_FLOAT_EQ(roof.draws().back().params.alpha, 0.5f);
  EXPECT_FLOAT_EQ(partner.draws().back().params.alpha, 1.0f);
  EXPECT_EQ(roofs_now_, world_layers::RoofSet{400}) << "401 still overlapped";
}

TEST_F(MapObjectLayer, RoofTestNeedsTheSettingAPlayerBoxAndTheNearbyRange) {
  struct Case {
    const char* name;
    int dx, dy;  // tiles from the player
    bool translucent;
    bool player_drawn;
    DrawnRect rect;
    int sprite;
    bool tested;
  };
  const DrawnRect box{kX, kY, 30, 60};
  // 16 tiles is still near in either direction and 17 is not. The roof sprites run from 363 to
  // 429. A player not yet drawn is still tested with the box kept from before, provided that the
  // box has both a width and a height.
  const Case cases[] = {
      {"near", 3, -2, true, true, box, 400, true},
      {"16 tiles away", 16, -16, true, true, box, 400, true},
      {"17 tiles across", 17, 0, true, true, box, 400, false},
      {"17 tiles down", 0, 17, true, true, box, 400, false},
      {"setting off", 0, 0, false, true, box, 400, false},
      {"not drawn, old box kept", 0, 0, true, false, box, 400, true},
      {"not drawn, no box", 0, 0, true, false, {kX, kY, 0, 60}, 400, false},
      {"drawn, empty box", 0, 0, true, true, {kX, kY, 0, 0}, 400, false},
      {"first roof sprite", 0, 0, true, true, box, 363, true},
      {"last roof sprite", 0, 0, true, true, box, 429, true},
      {"below the roofs", 0, 0, true, true, box, 362, false},
      {"above the roofs", 0, 0, true, true, box, 430, false},
  };
  for (const Case& c : cases) {
    tile_sheet(c.sprite, 200, 200);
    roofs_now_.clear();
    game_.player_rect = c.rect;
    put(kTileX + c.dx, kTileY + c.dy, c.sprite, 0);
    // The screen point is the same in each case, so the overlap would always succeed and only the
    // conditions in the table decide.
    draw_at(kTileX + c.dx, kTileY + c.dy, kX, kY, c.player_drawn, c.translucent);
    EXPECT_EQ(!roofs_now_.empty(), c.tested) << c.name;
    if (c.tested) {
      // The entry is the even number of the pair: 363 is noted as 362 and 429 as 428.
      EXPECT_EQ(*roofs_now_.begin(), c.sprite - c.sprite % 2) << c.name;
    }
  }
}

// ---- map data the client cannot trust

TEST_F(MapObjectLayer, MissingSheetsDrawTheNullSprite) {
  game_.player_rect = {kX, kY, 10, 10};
  // This call counts twice, and the next two once each, which makes the four missing draws.
  draw_one(120, 0);   // tree and shadow missing
  draw_one(5000, 0);  // unknown object
  draw_one(-7, 2);    // negative number from a damaged map
  EXPECT_EQ(qm::shared::sprite::NullSprite::missing_draw_count(), 4);
}

TEST_F(MapObjectLayer, FramesOutsideTheSheetGiveNoBounds) {
  ProbeSprite& tree = tile_sheet(120);
  tile_sheet(170);
  ProbeSprite& roof = tile_sheet(400, 200, 200);
  // A box that would sit inside the empty box of a missing frame.
  game_.player_rect = {kX - 16, kY - 16, 0, 0};
  // The sheets have frames 0 to 39. These are one below, one above, and the largest frame number a
  // tile can hold.
  for (int frame : {-1, 40, 32767}) {
    draw_one(120, frame);
    EXPECT_EQ(tree.draws().back().params.blend_mode, 0u) << frame;
  }
  game_.player_rect = {kX, kY, 30, 60};
  for (int frame : {-1, 40, 32767}) {
    roofs_now_.clear();
    draw_one(400, frame);
    EXPECT_TRUE(roofs_now_.empty()) << frame;
  }
  // The object is still handed to its sheet with the bad frame each time; only the roof test is
  // left out.
  EXPECT_EQ(roof.draws().size(), 3u);
}

// ---- through the world pass

TEST_F(MapObjectLayer, WorldPassSwapsTheRoofSetsAndStampsTheEmitterTime) {
  constexpr int kPivot = 100;
  constexpr int kView = 30;
  mouse_cursor::reset();
  game_.map_data->set_pivot(kPivot, kPivot);
  player_.name = "Hero";
  player_.x = 135;
  // The view starts at tile 100 + 30 = 130 on both axes, so tile (135, 136) is 5 to the right and
  // 6 down.
  player_.y = 136;
  game_.now_ms = kNow;
  WeatherFx::instance().set_time_of_day(2);
  ProbeSprite& roof = tile_sheet(400, 200, 200);
  put(135, 136, 400, 0);
  // An emitter that gives a single effect, so the effect count of each pass is either 0 or 1.
  put(137, 136, 429, 2);
  // The tile's point: 5 tiles right, 6 down of the view, less the pixel offset.
  const int x = 5 * 32 - 8;
  const int y = 6 * 32 - 4;
  game_.player_rect = {x, y, 30, 60};
  auto pass = [&](std::uint32_t now) {
    game_.now_ms = now;
    game_.effects->clear();
    // The 8 and 4 are the pixel offsets of the scrolled view, the same ones taken off the roof's
    // point above.
    screen_.draw_world_objects(kPivot, kPivot, kView, kView, 8, 4, 5, 5);
  };

  pass(kNow);
  ASSERT_EQ(roof.draws().size(), 1u);
  EXPECT_FLOAT_EQ(roof.draws()[0].params.alpha, 1.0f);
  EXPECT_EQ(effects().size(), 1u);
  EXPECT_EQ(world_layers::night_emitter_ms(), kNow);

  pass(kNow + 100);
  ASSERT_EQ(roof.draws().size(), 2u);
  // No set is touched by hand here: the pass has to swap them itself for the overlap of the first
  // pass to show in the second.
  EXPECT_FLOAT_EQ(roof.draws()[1].params.alpha, 0.5f);
  EXPECT_TRUE(effects().empty());
  // This fires only if the silent pass at 100 ms left the stamp alone. Had it been renewed then,
  // only 301 ms would have gone by.
  pass(kNow + 401);
  EXPECT_EQ(effects().size(), 1u);
}

}  // namespace
