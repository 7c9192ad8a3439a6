// The temple boss scene in the running game screen: its file read from a
// test folder, the server's scene control sent through the game's notify
// dispatch, frames drawn through the render slot onto a recording surface,
// with the sound files and the top notice the game received.
#include "client/effects/sprite_fx/temple_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/engine/effect_support.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/world/notify/game_screen_notice_fixture.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace qm::test {
namespace {

constexpr std::uint32_t kNotify = 0x0FA314D0;
// Compared as a whole with the notice the screen receives, so it has to match the game's text to
// the letter.
constexpr char kBanner[] = "The final boss of the Serpent Temple has appeared!";
// The centre is in map tiles of 32 pixels, as the position test below works out.
constexpr int kCentreX = 40;
constexpr int kCentreY = 30;

// Each pose and layer draws one slice whose source x tells which it is.
constexpr int kStand = 1;
constexpr int kGlow = 2;
constexpr int kThrow = 3;
constexpr int kBlow = 4;
constexpr int kOnce = 10;
constexpr int kLooped = 20;

// Writes one pose as JSON. The id goes into the source x and the frame number into the source y,
// so a recorded slice names both: pose(kGlow, 100, false, 2) gives slices with x 2 and y 0, then
// 1.
std::string pose(int id, int ms, bool loop, int frames) {
  std::string out = R"({"ms": )" + std::to_string(ms) + R"(, "loop": )" + (loop ? "true" : "false") +
                    R"(, "frames": [)";
  for (int f = 0; f < frames; ++f) {
    if (f > 0) out += ",";
    // Frame f: y = f.
    out += "[0," + std::to_string(id) + "," + std::to_string(f) + ",8,8,-4,-8]";
  }
  return out + "]}";
}

// One head, a layer that plays once from 1000 to 1200 ms and a layer that loops from 3000 to 4000.
// The stray 7 and "x" are not objects; the tests expect them to be passed over without spoiling
// the file. The timeline is pasted in as it is, so a test can set just the keys it cares about.
std::string scene_text(const std::string& timeline) {
  return R"({"pages": ["page.png"], "scale": 2,
    "heads": [{"x": 10, "y": -5, "poses": {"stand": )" + pose(kStand, 100, true, 3) +
         R"(, "glow": )" + pose(kGlow, 100, false, 2) + R"(, "throw": )" + pose(kThrow, 1000, true, 2) +
         R"(, "blow": )" + pose(kBlow, 100, false, 3) + R"(}}, 7],
    "layers": [{"t0_ms": 1000, "ms": 100, "frames": [[0,10,0,8,8],[0,10,1,8,8]]},
               {"t0_ms": 3000, "loop_until_ms": 4000, "ms": 100, "frames": [[0,20,0,8,8],[0,20,1,8,8]]}, "x"],
    "timeline": )" + timeline + "}";
}

// Stands in for the renderer: it reports itself ready and keeps the slices in drawing order, which
// the tests rely on to find the head first.
class RecordingSurface : public TempleScene::Surface {
 public:
  bool ready() override { return true; }
  std::pair<int, int> logical_size() override { return {800, 600}; }
  void draw(const TempleScene::DrawnSlice& slice) override { drawn.push_back(slice); }
  std::vector<TempleScene::DrawnSlice> drawn;
};

class TempleSceneTest : public GameScreenNoticeTest {
 protected:
  TempleSceneTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    // Accepts any bytes as a picture, so the word "page" written to page.png passes as one and no
    // texture is made.
    monster_fx::set_page_maker([](const std::vector<std::uint8_t>&, std::unique_ptr<sf::Texture>&) { return true; });
    write("page.png", "page");
    use_scene(scene_text(R"({"boss_spawn_ms": 9000})"));
    TempleScene::set_surface_for_tests(&surface);
    AudioManager::instance().set_sound_enabled(true);
    // The audio manager outlives a single test, so requests left by an earlier one would be
    // counted here.
    AudioManager::instance().clear_sound_file_requests();
    game.map_key = "serpent2";
  }
  ~TempleSceneTest() override {
    // The surface and the clock both refer to members of this fixture and must be let go before
    // those are destroyed.
    TempleScene::set_surface_for_tests(nullptr);
    TempleScene::reset_for_tests();
    monster_fx::set_page_maker({});
    qm::shared::set_time_ms_source(nullptr);
  }

  // Into the scene's folder, one below the test folder.
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.path() / "scene");
    std::ofstream(dir.path() / "scene" / name) << text;
  }
  // The file is written before the reset, so the next load finds the new text.
  void use_scene(const std::string& text) {
    write("scene.json", text);
    TempleScene::reset_for_tests(dir.path() / "scene" / "scene.json");
  }

  // Centre, mode and elapsed time sit at bytes 6, 8, 10 and 12. The elapsed time takes four bytes
  // and so ends at 16, the default length; a smaller length cuts into it.
  void control(std::uint8_t mode, std::uint32_t elapsed, std::size_t length = 16) {
    MessageBuilder m(kNotify, 3239);
    m.i16(6, kCentreX).i16(8, kCentreY).u8(10, mode).u32(12, elapsed).length(length);
    game.notify_dispatch(kNotify, m.data(), m.size());
  }
  // One frame of the game screen's render pass, at `t` ms from `base`.
  std::vector<TempleScene::DrawnSlice> frame_at(std::int64_t t) {
    // Sets the clock without drawing the moments in between. Slices are cleared for each frame,
    // but sounds and notices pile up across calls.
    now = base + t;
    surface.drawn.clear();
    RenderPassCalls(*screen).call(RenderCall::kMonsterEffectsUpper);
    return surface.drawn;
  }
  // The source x of each drawn slice.
  static std::vector<int> ids(const std::vector<TempleScene::DrawnSlice>& drawn) {
    std::vector<int> out;
    // The inner slice is the piece of the page as the scene file gives it; the outer one adds the
    // place on screen and the scale.
    for (const auto& d : drawn) out.push_back(d.slice.slice.x);
    return out;
  }
  static std::vector<std::string> sounds() {
    const auto& r = AudioManager::instance().sound_file_requests();
    return {r.begin(), r.end()};
  }

  TempDir dir;
  RecordingSurface surface;
  std::int64_t base = 1'000'000;
  std::int64_t now = base;
};

TEST_F(TempleSceneTest, TheTimelineRunsPosesLayersSoundsAndTheBannerOnce) {
  control(1, 0);
  struct Step {
    std::int64_t t;
    std::vector<int> ids;
    int frame_y;  // of the head's slice
    std::uint8_t alpha;
  };
  // Frame numbers follow from the pose lengths. Throw frames last 1000 ms and loop in pairs, so
  // 3500 shows frame 1 and 4000 frame 0 again. Blow has three frames of 100 ms and does not loop,
  // so at 9350 it holds frame 2 while fading, and by 9700 it is gone.
  const std::vector<Step> steps = {
      {0, {kGlow}, 0, 255},         {150, {kGlow}, 1, 255},
      {1100, {kGlow, kOnce}, 1, 255},  // glow holds its last frame
      {1200, {kGlow}, 1, 255},  // the layer played once
      {2000, {kThrow}, 0, 255},     {2600, {kThrow}, 0, 255},
      {3500, {kThrow, kLooped}, 1, 255}, {4000, {kThrow}, 0, 255},  // the layer's loop ends at 4000
      {5100, {kThrow}, 1, 255},     {7500, {kThrow}, 1, 255},  // throw loops
      {9000, {kBlow}, 0, 255},      {9350, {kBlow}, 2, 128},
      {9700, {}, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.t);
    const auto drawn = frame_at(s.t);
    // Must stop the test on a mismatch, because the first slice is read right after it.
    ASSERT_EQ(ids(drawn), s.ids);
    if (drawn.empty()) continue;
    EXPECT_EQ(drawn[0].slice.slice.y, s.frame_y);
    EXPECT_EQ(drawn[0].alpha, s.alpha);
    // The head comes first and covers what lies behind it; the layers follow and add their light.
    EXPECT_FALSE(drawn[0].additive);
    for (std::size_t i = 1; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i].additive);
  }
  // Each moment sounded once, when its frame came.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"music/temple_brillo.wav", "music/temple_rayos.wav",
                                                "music/temple_explosion.wav", "music/temple_aparicion.wav",
                                                "music/temple_romper.wav", "music/temple_reina.wav"}));
  EXPECT_EQ(screen->top_notice_text, kBanner);
  // The timeline sets no banner time, so the default of 5500 ms applies, rounded up to 6 seconds.
  EXPECT_EQ(screen->top_notice_seconds, 6);
  // Emptied so that a second showing would leave a trace.
  screen->top_notice_text.clear();
  frame_at(9500);
  EXPECT_TRUE(screen->top_notice_text.empty()) << "the banner shows once";
}

TEST_F(TempleSceneTest, HeadsStandAtTheirOffsetScaledFromTheCentre) {
  control(0, 12345);  // the elapsed time is read only while running
  EXPECT_EQ(TempleScene::state().start_ms, static_cast<std::int32_t>(base));
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(&game, vx, vy);
  // The clock base makes this differ from counting since the scene's start: at t = 0 the frame is
  // 10000 % 3 = 1, not 0. The other times give 2, 0 and 1.
  for (const std::int64_t t : {0, 100, 250, 9000}) {
    SCOPED_TRACE(t);
    const auto drawn = frame_at(t);
    ASSERT_EQ(ids(drawn), std::vector<int>{kStand});
    // The stand pose counts on the client clock, looping.
    EXPECT_EQ(drawn[0].slice.slice.y, static_cast<int>(((base + t) / 100) % 3));
    // The head's offset of (10, -5) is added in unscaled pixels to the centre tile's position. The
    // slice's own offset of (-4, -8) is not part of this point.
    EXPECT_FLOAT_EQ(drawn[0].slice.x, static_cast<float>(kCentreX * 32 - vx + 10));
    EXPECT_FLOAT_EQ(drawn[0].slice.y, static_cast<float>(kCentreY * 32 - vy - 5));
    EXPECT_FLOAT_EQ(drawn[0].slice.scale, 2.0f);
    EXPECT_TRUE(drawn[0].hidden);
  }
  EXPECT_TRUE(sounds().empty());
  // Mode 0 shows the heads but is no running scene. Passing null asks for the answer without the
  // bounds.
  EXPECT_FALSE(TempleScene::running_bounds(game, nullptr));

  control(2, 0);
  EXPECT_TRUE(frame_at(3000).empty()) << "hidden";
  // Mode 2 draws nothing, yet the scene stays active.
  EXPECT_TRUE(TempleScene::state().active);
  control(3, 0);
  EXPECT_TRUE(frame_at(3000).empty()) << "no pose for an unknown mode";
}

TEST_F(TempleSceneTest, OnlyTheBossMomentSetMovesTheHeadsBreakToo) {
  // The fixture's scene sets boss_spawn_ms alone.
  control(1, 0);
  // Given alone, the boss moment also replaces the default of 9869 for the heads' break. The
  // frames at 8999 and 9000 below show the switch to the millisecond.
  EXPECT_EQ(TempleScene::load().timeline.heads_break_ms, 9000);
  EXPECT_EQ(ids(frame_at(8999)), std::vector<int>{kThrow});
  EXPECT_EQ(ids(frame_at(9000)), std::vector<int>{kBlow});

  use_scene(scene_text(R"({"boss_spawn_ms": 9000, "heads_break_ms": 6000})"));
  // The clock has moved on to the last frame drawn, so the new run is counted from there.
  base = now;
  control(1, 0);
  // With both keys given they are independent: the heads break at 6000 although the boss comes at
  // 9000.
  EXPECT_EQ(ids(frame_at(6000)), std::vector<int>{kBlow});
}

TEST_F(TempleSceneTest, ArrivingLateHearsOnlyRecentMomentsAndSeesTheBannerUpToASecondLate) {
  control(1, 5000);
  base -= 5000;  // the scene began 5 s ago
  // The latest moment so far is the one at 2504 ms, about 2.5 s back, so its sound is skipped
  // while the pose is still the right one for 5000.
  EXPECT_EQ(ids(frame_at(5000)), std::vector<int>{kThrow});
  EXPECT_TRUE(sounds().empty()) << "every moment so far lies more than 1.5 s back";
  frame_at(7477);
  EXPECT_EQ(sounds(), std::vector<std::string>{"music/temple_aparicion.wav"});
  frame_at(9000);
  EXPECT_EQ(screen->top_notice_text, kBanner);

  struct Case {
    std::uint32_t elapsed;
    bool banner;
  };
  // The boss comes at 9000, so 10000 is exactly one second late and still shows the banner; one
  // millisecond more does not.
  for (const Case c : {Case{10'000, true}, Case{10'001, false}}) {
    SCOPED_TRACE(c.elapsed);
    screen->top_notice_text.clear();
    // Moves far enough from the previous run that the control starts a new one. A start within two
    // seconds of the old one would count as the same run.
    now += 30'000;
    base = now - c.elapsed;
    control(1, c.elapsed);
    frame_at(c.elapsed);
    EXPECT_EQ(!screen->top_notice_text.empty(), c.banner);
  }
}

TEST_F(TempleSceneTest, AResyncWithinTwoSecondsReplaysNothingAndALaterOneStartsOver) {
  control(1, 0);
  frame_at(0);
  frame_at(2600);
  // The glow at 0, the ray at 2027 and the boom at 2504, the last two both caught by the frame at
  // 2600.
  ASSERT_EQ(sounds().size(), 3u);
  // The server says 4100 ms at 2600: 1.5 s apart, the same run.
  control(1, 4100);
  base -= 1500;
  EXPECT_EQ(ids(frame_at(4100)), std::vector<int>{kThrow});
  EXPECT_EQ(sounds().size(), 3u);
  EXPECT_EQ(TempleScene::state().start_ms, static_cast<std::int32_t>(base));

  // 100 ms at a moment 4 s past the old start: a new run, the glow again.
  control(1, 100);
  base = now - 100;
  frame_at(100);
  ASSERT_EQ(sounds().size(), 4u);
  EXPECT_EQ(sounds().back(), "music/temple_brillo.wav");
}

TEST_F(TempleSceneTest, BoundsHoldOnTheSceneMapForItsRunningTime) {
  control(1, 0);
  TempleSceneBounds b;
  // The last millisecond of the running time; 15369 below is the first one outside it.
  now = base + 15'368;
  ASSERT_TRUE(TempleScene::running_bounds(game, &b));
  EXPECT_EQ(b.x, kCentreX);
  EXPECT_EQ(b.y, kCentreY);
  EXPECT_EQ(b.start_ms, static_cast<std::int32_t>(base));
  EXPECT_EQ(b.elapsed_ms, 15'368);
  // Slices 8 x 8 at (-4, -8), scale 2, head at (10, -5): none reaches below
  // the centre, and the reach starts from 0.
  EXPECT_FLOAT_EQ(b.half_width, 18.0f);
  // The head's top edge is -5 - 8 * 2 = -21, so it reaches 21 above the centre. Sideways its right
  // edge, 10 + 4 * 2 = 18, is the farther one. The bottom edge is at -5, still above the centre.
  EXPECT_FLOAT_EQ(b.above, 21.0f);
  EXPECT_FLOAT_EQ(b.below, 0.0f);
  now = base + 15'369;
  EXPECT_FALSE(TempleScene::running_bounds(game, &b));

  now = base + 1000;
  // The scene is still running by the clock here, so the map alone makes the difference.
  game.map_key = "serpent1";
  EXPECT_FALSE(TempleScene::running_bounds(game, &b));
  EXPECT_TRUE(frame_at(1000).empty());
  EXPECT_TRUE(frame_at(16'000).empty());
  EXPECT_TRUE(sounds().empty()) << "nothing plays on another map";
}

TEST_F(TempleSceneTest, ShortControlsAreIgnored) {
  // One byte short of the end of the elapsed time: the control is dropped whole and the scene
  // stays inactive.
  control(1, 0, 15);
  EXPECT_FALSE(TempleScene::state().active);
  EXPECT_TRUE(frame_at(0).empty());
  control(1, 0, 16);
  EXPECT_TRUE(TempleScene::state().active);
}

TEST_F(TempleSceneTest, BannerSecondsAreRoundedUpAndHeldToOneToThirty) {
  struct Case {
    int banner_ms;
    int seconds;
  };
  // 1001 ms needs a second second, so it gives 2. Zero and negative times are raised to 1, and 100
  // seconds are cut to 30.
  for (const Case c : {Case{0, 1}, Case{1, 1}, Case{1001, 2}, Case{100'000, 30}, Case{-5000, 1}}) {
    SCOPED_TRACE(c.banner_ms);
    use_scene(scene_text(R"({"boss_spawn_ms": 100, "banner_ms": )" + std::to_string(c.banner_ms) + "}"));
    // Twenty seconds on, so each case is a new run with its own banner and not a resync of the
    // last one.
    now += 20'000;
    base = now;
    control(1, 0);
    frame_at(100);
    EXPECT_EQ(screen->top_notice_seconds, c.seconds);
  }
}

TEST_F(TempleSceneTest, ABrokenSceneFileNeverDrawsAndSaysWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* warning;
  };
  const std::string missing = "sin la escena del jefe del Templo";
  const std::string page = "falta una pagina de";
  // A wrong type in these keys spoils the whole file, and a page that cannot be used has its own
  // warning. A file with no heads is refused too, but no warning is expected for it.
  const std::vector<Case> cases = {
      {"not json", "{", missing.c_str()},
      {"an array", "[1]", missing.c_str()},
      {"scale as text", R"({"scale": "2", "pages": ["page.png"], "heads": [{}]})", missing.c_str()},
      {"ms as text", R"({"pages": ["page.png"], "heads": [{"poses": {"glow": {"ms": "9"}}}]})", missing.c_str()},
      {"loop as number", R"({"pages": ["page.png"], "heads": [{"poses": {"glow": {"loop": 1}}}]})",
       missing.c_str()},
      {"timeline as text", R"({"pages": ["page.png"], "heads": [{}], "timeline": {"throw_ms": "x"}})",
       missing.c_str()},
      {"page not a string", R"({"pages": ["page.png", 3], "heads": [{}]})", page.c_str()},
      {"page missing", R"({"pages": ["nothing.png"], "heads": [{}]})", page.c_str()},
      {"page above the folder", R"({"pages": ["../page.png"], "heads": [{}]})", page.c_str()},
      {"absolute page", R"({"pages": [")" + (dir.path() / "scene" / "page.png").generic_string() + R"("], "heads": [{}]})",
       page.c_str()},
      {"no heads", R"({"pages": ["page.png"], "layers": [{"frames": [[0,0,0,8,8]]}]})", nullptr},
  };
  // Puts a real file above the scene's folder, so the "../page.png" case fails because of its path
  // and not because the file is absent. The absolute page also names a file that exists.
  write("../page.png", "page");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the counts hold that case's warnings alone.
    LogCapture log;
    use_scene(c.text);
    control(1, 0);
    EXPECT_TRUE(frame_at(0).empty());
    EXPECT_FALSE(TempleScene::load().ok);
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1u);
    }
    // A second frame would log the warning again if the broken file were read anew for each draw.
    frame_at(10);
    if (c.warning != nullptr) {
      EXPECT_EQ(log.count(c.warning), 1u) << "read once";
    }
  }
}

TEST(TempleSceneFile, KeysKeepTheirDefaultsAndFloors) {
  // Parses the text directly, with no file or page involved. Times of 0 and -3 ms are raised to 1,
  // which keeps a frame from having no length. Fractions are cut, so 2.9 becomes 2 and 5.5 becomes
  // 5.
  const auto scene = temple_scene::parse_scene(R"({"heads": [{"poses": {"glow": {"ms": 0}, "throw": {"ms": 1}}}],
    "layers": [{"ms": -3, "loop_until_ms": "soon"}, {"t0_ms": 2.9, "loop_until_ms": 5.5}],
    "timeline": {"throw_ms": 1500}})");
  ASSERT_TRUE(scene.has_value());
  EXPECT_FLOAT_EQ(scene->scale, 1.0f);
  ASSERT_EQ(scene->heads.size(), 1u);
  // The stand pose is not in the text at all and still has a usable frame time.
  EXPECT_EQ(scene->heads[0].stand.ms, 125);
  EXPECT_EQ(scene->heads[0].glow.ms, 1);
  EXPECT_EQ(scene->heads[0].throwing.ms, 1);
  ASSERT_EQ(scene->layers.size(), 2u);
  EXPECT_EQ(scene->layers[0].ms, 1);
  // Text in this key does not reject the file, unlike text in a pose's ms; it counts as not set,
  // which is -1.
  EXPECT_EQ(scene->layers[0].loop_until_ms, -1);
  EXPECT_EQ(scene->layers[1].t0_ms, 2);
  EXPECT_EQ(scene->layers[1].loop_until_ms, 5);
  EXPECT_EQ(scene->layers[1].ms, 66);
  const temple_scene::Timeline& t = scene->timeline;
  // Setting one moment leaves the others at their defaults. With no boss moment given, the heads'
  // break keeps the same 9869 as the boss.
  EXPECT_EQ(t.throw_ms, 1500);
  EXPECT_EQ(t.boss_spawn_ms, 9869);
  EXPECT_EQ(t.heads_break_ms, 9869);
  EXPECT_EQ(t.banner_ms, 5500);
  EXPECT_EQ(t.ray_ms, 2027);
  EXPECT_EQ(t.boom_ms, 2504);
  EXPECT_EQ(t.regen_ms, 7477);
}

}  // namespace
}  // namespace qm::test
