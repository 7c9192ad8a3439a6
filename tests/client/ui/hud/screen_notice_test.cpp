// The event banner on the game screen: started by the crusade's start notice,
// drawn through the frame's banner step, timed by its sound, faded, zoomed
// and fitted to the view; the machine's side is stood in for.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/hud/screen_notice.h"
#include "client/world/notify/world_notice_state.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/world/notify/world_notice_fixture.h"

namespace {

// Drives the banner through the same frame step the game uses, on a clock the test sets and with
// recorded services in place of disk, sound and window. A banner is armed by the crusade notice or
// by a direct show(), and frame_at() then moves the clock, runs the step and reports whether a
// sprite was added. Times are relative to start, so a test that arms another banner must move
// start to the current clock first.
constexpr char kCrusadeImage[] = "sprites/royalpass/crusade_active.png";
constexpr char kCrusadeSound[] = "sounds/teamvsteamsound.mp3";

// Pictures by path with their sizes, sounds by path with their lengths, and
// the sprites drawn.
class FakeServices : public ScreenNoticeServices {
 public:
  struct Drawn {
    sf::Vector2u size;
    ScreenNoticeSprite sprite;
  };
  class Picture : public ScreenNoticeImage {
   public:
    // The list belongs to FakeServices and is held by reference, so the record of sprites stays
    // readable after the banner has let go of its picture.
    Picture(sf::Vector2u size, std::vector<Drawn>& drawn) : size_(size), drawn_(drawn) {}
    sf::Vector2u size() const override { return size_; }
    void draw(const ScreenNoticeSprite& sprite) override { drawn_.push_back({size_, sprite}); }

   private:
    sf::Vector2u size_;
    std::vector<Drawn>& drawn_;
  };

  // A path without a listed length gives 0, which the banner takes as no usable length and so
  // keeps its default time.
  float play_sound(const std::string& path) override {
    played.push_back(path);
    const auto found = sound_seconds.find(path);
    return found != sound_seconds.end() ? found->second : 0.0f;
  }
  // The path is noted before the lookup, so failed loads are counted too; the missing-picture test
  // relies on that to see that there is no second try.
  std::unique_ptr<ScreenNoticeImage> load_texture(const std::string& path) override {
    loads.push_back(path);
    const auto found = pictures.find(path);
    if (found == pictures.end()) return nullptr;
    return std::make_unique<Picture>(found->second, drawn);
  }
  sf::Vector2u target_size() override { return target; }

  std::map<std::string, sf::Vector2u> pictures;
  std::map<std::string, float> sound_seconds;
  sf::Vector2u target{800, 600};
  std::vector<std::string> played;
  std::vector<std::string> loads;
  std::vector<Drawn> drawn;
};

class ScreenNoticeTest : public qm::test::WorldNoticeTest {
 protected:
  ScreenNoticeTest() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    world_notice_state() = WorldNoticeState{};
    screen->event_banner.services = &fake;
    fake.pictures[kCrusadeImage] = {400, 200};
    player().player_type = 2;
    player().citizen = 0;
  }
  // The clock source captures this fixture, so it must be cleared before the fixture's memory
  // goes.
  ~ScreenNoticeTest() override { qm::shared::set_time_ms_source({}); }
  // The crusade's start, as the server announces it.
  void crusade_starts() { world(message(2964).i32(6, 1).i32(10, 2)); }
  // One frame's banner step at `at_ms` after the start; false when nothing drew.
  bool frame_at(std::int64_t at_ms) {
    now = start + at_ms;
    const std::size_t before = fake.drawn.size();
    RenderPassCalls(*screen).call(RenderCall::kEventBanner);
    return fake.drawn.size() > before;
  }
  // Needs at least one drawn sprite, so callers first assert that a frame drew.
  const ScreenNoticeSprite& last() const { return fake.drawn.back().sprite; }

  FakeServices fake;
  std::int64_t now = 50000;
  // Initialised from now, which therefore has to be declared above it; both begin at 50000.
  std::int64_t start = now;
};

TEST_F(ScreenNoticeTest, TheCrusadesStartShowsItsBannerAtTheNextFrameWithItsSound) {
  crusade_starts();
  EXPECT_TRUE(fake.loads.empty()) << "nothing is read before the banner's first frame";
  EXPECT_TRUE(fake.played.empty());
  ASSERT_TRUE(frame_at(0));
  EXPECT_EQ(fake.loads, std::vector<std::string>{kCrusadeImage});
  EXPECT_EQ(fake.played, std::vector<std::string>{kCrusadeSound});
  ASSERT_TRUE(frame_at(100));
  EXPECT_EQ(fake.loads.size(), 1u) << "read once per banner";
  EXPECT_EQ(fake.played.size(), 1u) << "played once per banner";
}

TEST_F(ScreenNoticeTest, TheSoundsLengthSetsHowLongTheBannerStays) {
  struct Case {
    float sound_seconds;
    std::int64_t last_drawn_ms;
  };
  // The end is exclusive: a 4 s sound gives 4000 ms, so the banner is drawn at 3999 and gone at
  // 4000. Lengths up to half a second count as no length and give 6000 ms.
  const Case cases[] = {
      {0.0f, 5999},   // sound off or not playing: the default
      {0.4f, 5999},   // a jingle keeps the default
      {0.5f, 5999},
      {1.0f, 1999},   // raised to the shortest
      {4.0f, 3999},
      {30.0f, 14999},  // cut to the longest
  };
  for (const Case& c : cases) {
    fake.sound_seconds[kCrusadeSound] = c.sound_seconds;
    // The clock runs on from the previous case instead of going back, so each banner starts at a
    // fresh time.
    start = now;
    screen->event_banner.show(kCrusadeImage, kCrusadeSound);
    EXPECT_TRUE(frame_at(0)) << c.sound_seconds;
    EXPECT_TRUE(frame_at(c.last_drawn_ms)) << c.sound_seconds;
    EXPECT_FALSE(frame_at(c.last_drawn_ms + 1)) << c.sound_seconds;
    EXPECT_EQ(screen->event_banner.shown, 0) << c.sound_seconds;
    EXPECT_FALSE(frame_at(c.last_drawn_ms + 2000)) << "an ended banner stays ended";
  }
}

TEST_F(ScreenNoticeTest, SixSecondsFadeInOverOneAndAHalfAndOutOverOne) {
  crusade_starts();
  struct Case {
    std::int64_t at_ms;
    int alpha;
    float zoom;
  };
  // alpha = int(share x 255); zoom falls from 1.15 to 1 over the first 2.5 s.
  const Case cases[] = {
      {0, 0, 1.15f},       {750, 127, 1.105f}, {1500, 255, 1.06f}, {2500, 255, 1.0f},
      {4999, 255, 1.0f},   {5500, 127, 1.0f},  {5900, 25, 1.0f},
  };
  // The 400 x 200 picture is limited by width: 0.6 x 800 / 400 = 1.2, against 0.6 x 600 / 200 =
  // 1.8 by height. At 750 ms the zoom has covered 0.3 of its way, 1.15 - 0.15 x 0.3 = 1.105, so
  // the scale is 1.326.
  const float fit = 0.6f * 800.0f / 400.0f;
  for (const Case& c : cases) {
    ASSERT_TRUE(frame_at(c.at_ms)) << c.at_ms;
    EXPECT_NEAR(last().alpha, c.alpha, 1) << c.at_ms;
    EXPECT_NEAR(last().scale, fit * c.zoom, 1e-3f) << c.at_ms;
  }
}

TEST_F(ScreenNoticeTest, TwoSecondsFadeInOverHalfASecondAndOutOverFourTenths) {
  fake.sound_seconds[kCrusadeSound] = 1.0f;
  crusade_starts();
  // The one-second sound is raised to 2000 ms, so the fade-out begins at 1600; at 1800 half of its
  // 400 ms is left, and 127.5 is cut to 127.
  const std::pair<std::int64_t, int> alphas[] = {{0, 0}, {250, 127}, {500, 255}, {1599, 255}, {1800, 127}};
  for (const auto& [at_ms, alpha] : alphas) {
    ASSERT_TRUE(frame_at(at_ms)) << at_ms;
    EXPECT_NEAR(last().alpha, alpha, 1) << at_ms;
  }
  ASSERT_TRUE(frame_at(1500));
  EXPECT_NEAR(last().scale / (0.6f * 800.0f / 400.0f), 1.0f, 1e-4f) << "zoom done after 1.5 s";
}

TEST_F(ScreenNoticeTest, EveryPictureFillsSixtyPercentOfTheViewsTighterSideCentred) {
  struct Case {
    sf::Vector2u picture;
    sf::Vector2u target;
    float scale;
  };
  const Case cases[] = {
      {{400, 200}, {800, 600}, 1.2f},    // width first
      {{100, 300}, {800, 600}, 1.2f},    // height first
      {{4000, 1000}, {1920, 1080}, 0.288f},  // a large picture shrinks
      {{16, 16}, {1024, 768}, 28.8f},    // a small one grows
  };
  for (const Case& c : cases) {
    fake.pictures[kCrusadeImage] = c.picture;
    fake.target = c.target;
    start = now;
    screen->event_banner.show(kCrusadeImage, "");
    // At 3000 ms the zoom is over and the fade-out has not begun, so the scale is the plain fit.
    ASSERT_TRUE(frame_at(3000));
    const ScreenNoticeSprite& s = last();
    EXPECT_NEAR(s.scale, c.scale, 1e-3f) << c.picture.x << "x" << c.picture.y;
    // x and y are the top left corner. The first case is 480 wide at x = 160, and 160 + 240 is the
    // view's middle, 400.
    EXPECT_NEAR(s.x + s.scale * c.picture.x / 2.0f, c.target.x / 2.0f, 0.01f);
    EXPECT_NEAR(s.y + s.scale * c.picture.y / 2.0f, c.target.y / 2.0f, 0.01f);
  }
}

TEST_F(ScreenNoticeTest, AMissingPictureDropsTheBannerWithoutASound) {
  fake.pictures.clear();
  crusade_starts();
  EXPECT_FALSE(frame_at(0));
  EXPECT_EQ(screen->event_banner.shown, 0);
  EXPECT_TRUE(fake.played.empty());
  EXPECT_FALSE(frame_at(100));
  EXPECT_EQ(fake.loads.size(), 1u);

  screen->event_banner.show(nullptr, kCrusadeSound);
  EXPECT_FALSE(frame_at(200)) << "no path, no picture";
  EXPECT_TRUE(fake.played.empty());
}

TEST_F(ScreenNoticeTest, ASecondBannerReplacesTheFirstAtOnceAndPlaysItsOwnSound) {
  fake.pictures["b.png"] = {200, 200};
  fake.sound_seconds[kCrusadeSound] = 1.0f;
  crusade_starts();
  ASSERT_TRUE(frame_at(0));
  // The first banner has 2000 ms to live, so it is still showing here. Had its timing carried
  // over, alpha would be 255 instead of 0 and the 5999 ms frame would draw nothing.
  now = start + 600;
  screen->event_banner.show("b.png", "b.wav");
  start = now;
  ASSERT_TRUE(frame_at(0));
  EXPECT_EQ(fake.drawn.back().size, sf::Vector2u(200, 200));
  EXPECT_EQ(last().alpha, 0) << "the new banner starts its own fade";
  EXPECT_EQ(fake.played, (std::vector<std::string>{kCrusadeSound, "b.wav"}));
  EXPECT_TRUE(frame_at(5999)) << "its own silent sound keeps the default";
  EXPECT_FALSE(frame_at(6000));
}

TEST_F(ScreenNoticeTest, TheBannerIsNotDrawnWithoutATarget) {
  crusade_starts();
  fake.target = {0, 0};
  EXPECT_FALSE(frame_at(0));
  // Unlike a missing picture, an empty target only skips the drawing, so the banner can appear
  // later in its run.
  EXPECT_EQ(screen->event_banner.shown, 1) << "its time runs on";
  fake.target = {800, 600};
  EXPECT_TRUE(frame_at(1000));
}

}  // namespace
