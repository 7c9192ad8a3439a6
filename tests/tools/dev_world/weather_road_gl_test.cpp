// Weather, night and the dark cave on the road: "/dev rain 3" draws thin
// slanted streaks of the rain colour over the world and "/dev rain 0" ends
// them; "/dev snow 6" lays small white flakes over the world that settle
// along its foot and "/dev snow 0" ends them; "/dev night" and "/dev day" are taken and the day's picture comes
// back; "/dev cave" enters a dungeon dark at the character and at the
// screen's edge, where the fire torch, lit from the character window's
// torch panel, first clears a circle around the character and then the
// whole screen. Each case compares shots with the one before its line.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tests/tools/dev_world/road_still.h"
#include "tools/dev_world/art_torch_post.h"
#include "tools/dev_world/cave_map.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The world above the chat bar and the HUD, and above the pointer's two
// resting places.
constexpr int kWorldBottom = kParkA.y - 24;

// The rain's colour, laid over the scene at alpha 95 of 255.
constexpr ScreenPixel kRain{175, 195, 220};
int distance_to_rain(const ScreenPixel& p) {
  return std::abs(p.r - kRain.r) + std::abs(p.g - kRain.g) + std::abs(p.b - kRain.b);
}
// The pixel came toward the rain colour. A 95/255 blend takes away about
// 37 % of its distance, but a one-texel line at a render scale of 2 covers
// half of each logical pixel, so an eighth (and a little over the noise of
// dark pixels) is the sign.
bool toward_rain(const ScreenPixel& before, const ScreenPixel& now) {
  const int was = distance_to_rain(before);
  return was - distance_to_rain(now) >= std::max(12, was / 8);
}

struct Streaks {
  // Moved pixels with a moved pixel in the row above, straight or one
  // column aside: parts of a falling line.
  int streak = 0;
  // Moved pixels with moved neighbours on both sides in their own row: a
  // blot, not a thin line.
  int wide = 0;
};

// The sparkling glow three tiles south-east of the character twinkles pale
// from frame to frame on its own: rain is read everywhere but there.
constexpr int kGlowLeft = kPlayerScreenX + 40;
constexpr int kGlowRight = kPlayerScreenX + 160;
constexpr int kGlowTop = kPlayerScreenY + 8;
constexpr int kGlowBottom = kPlayerScreenY + 120;
bool in_glow(int px, int py) { return px >= kGlowLeft && px < kGlowRight && py >= kGlowTop && py < kGlowBottom; }

Streaks streaks_over(const Shot& before, const Shot& now) {
  std::vector<char> moved(static_cast<std::size_t>(kScreenWidth * kWorldBottom), 0);
  const auto at = [&](int px, int py) -> char& { return moved[static_cast<std::size_t>(py * kScreenWidth + px)]; };
  for (int py = 0; py < kWorldBottom; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) {
      at(px, py) = !in_glow(px, py) && toward_rain(before.at(px, py), now.at(px, py)) ? 1 : 0;
    }
  }
  Streaks s;
  for (int py = 1; py < kWorldBottom; ++py) {
    for (int px = 1; px + 1 < kScreenWidth; ++px) {
      if (at(px, py) == 0) continue;
      if (at(px, py - 1) != 0 || at(px - 1, py - 1) != 0 || at(px + 1, py - 1) != 0) ++s.streak;
      if (at(px - 1, py) != 0 && at(px + 1, py) != 0) ++s.wide;
    }
  }
  return s;
}

// A pixel the snow made whiter: every channel rose, and it is light now.
bool whiter(const ScreenPixel& before, const ScreenPixel& now) {
  const int rise = std::min({now.r - before.r, now.g - before.g, now.b - before.b});
  return rise >= 40 && std::min({now.r, now.g, now.b}) >= 150;
}

struct Spots {
  // Groups of touching whiter pixels, and the pixels in them.
  int spots = 0;
  int pixels = 0;
  // Groups larger than a flake: a box or a blot, not snow.
  int large = 0;
};

// The whiter groups between rows `top` and `bottom`.
Spots spots_over(const Shot& before, const Shot& now, int top, int bottom) {
  const int rows = bottom - top;
  std::vector<char> seen(static_cast<std::size_t>(kScreenWidth * rows), 0);
  const auto at = [&](int px, int py) -> char& {
    return seen[static_cast<std::size_t>((py - top) * kScreenWidth + px)];
  };
  for (int py = top; py < bottom; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) at(px, py) = whiter(before.at(px, py), now.at(px, py)) ? 1 : 0;
  }
  Spots s;
  std::vector<std::pair<int, int>> stack;
  for (int py = top; py < bottom; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) {
      if (at(px, py) != 1) continue;
      int size = 0;
      stack.assign(1, {px, py});
      at(px, py) = 2;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        ++size;
        for (const auto& [nx, ny] : {std::pair{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}}) {
          if (nx < 0 || nx >= kScreenWidth || ny < top || ny >= bottom || at(nx, ny) != 1) continue;
          at(nx, ny) = 2;
          stack.push_back({nx, ny});
        }
      }
      ++s.spots;
      s.pixels += size;
      if (size > 150) ++s.large;
    }
  }
  return s;
}

// The mean of the three channels over a box.
int brightness(const Shot& shot, int x, int y, int w, int h) {
  long sum = 0;
  long n = 0;
  for (int py = std::max(y, 0); py < std::min(y + h, kScreenHeight); ++py) {
    for (int px = std::max(x, 0); px < std::min(x + w, kScreenWidth); ++px) {
      const ScreenPixel p = shot.at(px, py);
      sum += p.r + p.g + p.b;
      ++n;
    }
  }
  return n == 0 ? 0 : static_cast<int>(sum / (3 * n));
}

// The character and the ground a tile round it; and a box at the screen's
// top-right corner, clear of the character window (which covers the left),
// a little in from the edge.
struct Box {
  int x, y, w, h;
};
constexpr Box kAtCharacter{kPlayerScreenX - 48, kPlayerScreenY - 72, 96, 96};
constexpr Box kCorner{kScreenWidth - 72, 48, 56, 56};
int brightness(const Shot& shot, const Box& b) { return brightness(shot, b.x, b.y, b.w, b.h); }

// The torch box of the character window (drawn at 88 %) and the panel's
// ACTIVATE button, centred under its bar whatever the font's line height.
constexpr int kTorchBoxX = kCharacterX + static_cast<int>(172 * kCharacterScale);
constexpr int kTorchBoxY = kCharacterY + static_cast<int>(316 * kCharacterScale);
constexpr int kActivateY = kCharacterY + static_cast<int>(259 * kCharacterScale);

class WeatherRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
  // The first frame of thin streaks, `goal` pixels of them, over the frame
  // before it, else the thinnest seen once `span` passes. A drop falls
  // about its own length or more from one frame to the next, while the
  // world's own stir (the figures' idle steps) moves little in a frame:
  // read against a dry shot taken seconds before, that stir alone could
  // pass for rain.
  Streaks most_streaks(qm::test::XTestDriver& x, int goal, std::chrono::milliseconds span) {
    Streaks most;
    Shot previous = shot(x);
    qm::test::wait_until(
        [&] {
          Shot now = shot(x);
          constexpr std::size_t kWhole = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;
          if (now.pixels.size() != kWhole || previous.pixels.size() != kWhole || now.pixels == previous.pixels) {
            previous = std::move(now);
            return false;
          }
          const Streaks s = streaks_over(previous, now);
          previous = std::move(now);
          // A storm's cloud or flash pales whole areas at once: the frame
          // looked for is one of thin lines, and frames are ranked by those.
          if (s.streak - s.wide >= goal && s.wide * 3 < s.streak) {
            most = s;
            return true;
          }
          if (s.streak - s.wide > most.streak - most.wide) most = s;
          return false;
        },
        span);
    return most;
  }
};

TEST_F(WeatherRoadGl, ADevRainDrawsThinSlantedStreaksOverTheWorldUntilItStops) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const Shot before = shot(x);
  keep_picture(x, "rain_before");
  // The ground's own stir (the character's idle steps, the pointer) between
  // two shots of the dry world, for the message.
  const int still = streaks_over(before, shot(x)).streak;
  ASSERT_TRUE(send_chat_line(x, "/dev rain 3")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "rain 3"); }, 5s)) << context();
  // Heavy rain keeps some 700 drops of nine or ten pixels falling; well over
  // a third of them in the world above the bar.
  constexpr int kStreakGoal = 600;
  // Drops advance by a frame's time, held to at most a step: a slow machine's
  // frames take longer to fill the air, and the road waits for them.
  const Streaks rain = most_streaks(x, kStreakGoal, 30s);
  keep_picture(x, "rain");
  EXPECT_GE(rain.streak, kStreakGoal) << "pixels drawn toward the rain colour in falling lines (" << still
                                      << " between two dry shots), see road_world_rain.png and "
                                         "road_world_rain_before.png\n"
                                      << context();
  EXPECT_LT(rain.wide * 3, std::max(rain.streak, 1)) << "the rain draws thin lines, not blots: " << rain.wide
                                                     << " wide of " << rain.streak << "\n" << context();

  ASSERT_TRUE(send_chat_line(x, "/dev rain 0")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "rain 0"); }, 5s)) << context();
  // The drops still in the air land; none follow. The world stirs on its
  // own (trees sway in the wind, the sparkling glow south-east of the
  // character moves toward pale colours too), and the longer the wait the
  // further it is from the dry shot of the start: each shot is read against
  // the one before it, where only falling drops draw new streaks.
  int left = 0;
  Shot previous = shot(x);
  const bool stopped = qm::test::wait_until(
      [&] {
        const Shot now = shot(x);
        left = streaks_over(previous, now).streak;
        previous = now;
        return left < kStreakGoal / 2 && left * 3 < rain.streak;
      },
      30s);
  keep_picture(x, "rain_stopped");
  EXPECT_TRUE(stopped) << left << " streak pixels stay after \"/dev rain 0\", see road_world_rain_stopped.png\n"
                       << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// Snow falls as small white flakes over the world, more of them as the
// fall goes on, and settles along the bottom of the world view (the
// client lays the settled flakes 54 pixels above the screen's foot).
TEST_F(WeatherRoadGl, ADevSnowDrawsSmallWhiteFlakesThatSettleUntilItStops) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const Shot before = shot(x);
  keep_picture(x, "snow_before");
  const Spots still = spots_over(before, shot(x), 0, kWorldBottom);
  ASSERT_TRUE(send_chat_line(x, "/dev snow 6")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "snow 6"); }, 5s)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const Spots early = spots_over(before, shot(x), 0, kWorldBottom);
  // The flakes move one step a frame at most, so how many are out after so
  // many seconds is the frame rate's: the road waits for them to be out, as
  // long as a slow machine takes, and looks at the shot that shows them.
  constexpr int kFlakeGoal = 40;
  Spots later;
  qm::test::wait_until(
      [&] {
        later = spots_over(before, shot(x), 0, kWorldBottom);
        return later.spots >= kFlakeGoal;
      },
      60s);
  keep_picture(x, "snow");
  constexpr int kSettledTop = kScreenHeight - 64;
  constexpr int kSettledBottom = kScreenHeight - 44;
  // Flakes settle late in their fall and then stay ten times as long: they
  // gather over more frames still. Beside the button bar, which covers the
  // middle of that row.
  Spots settled;
  qm::test::wait_until(
      [&] {
        const Spots s = spots_over(before, shot(x), kSettledTop, kSettledBottom);
        if (s.pixels > settled.pixels) settled = s;
        return settled.pixels >= 20;
      },
      60s);
  keep_picture(x, "snow_settled");
  const std::string seen = "flake spots over the world: " + std::to_string(still.spots) + " between two clear shots, " +
                           std::to_string(early.spots) + " at the start, " + std::to_string(later.spots) + " (" +
                           std::to_string(later.pixels) + " pixels, " + std::to_string(later.large) +
                           " large) once out; " + std::to_string(settled.spots) +
                           " settled near the foot (" + std::to_string(settled.pixels) + " pixels); see road_world_snow.png, road_world_snow_settled.png and road_world_snow_before.png\n";
  EXPECT_GE(later.spots, kFlakeGoal) << seen << context();
  EXPECT_GT(later.spots, early.spots) << seen << context();
  EXPECT_LE(later.large * 10, later.spots) << "flakes are small spots, not boxes: " << seen << context();
  EXPECT_GE(settled.pixels, 20) << seen << context();

  ASSERT_TRUE(send_chat_line(x, "/dev snow 0")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "snow 0"); }, 5s)) << context();
  // The flakes in the air live their time out; none follow.
  int left = 0;
  const bool stopped = qm::test::wait_until(
      [&] {
        left = spots_over(before, shot(x), 0, kWorldBottom).spots;
        return left * 4 < later.spots;
      },
      60s);
  keep_picture(x, "snow_stopped");
  EXPECT_TRUE(stopped) << left << " flake spots stay after \"/dev snow 0\", see road_world_snow_stopped.png\n"
                       << seen << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The demo map is not one of the client's outdoor maps, whose scene darkens
// at night: what the road can hold is that both lines are taken, the client
// keeps drawing, and the day's picture is back after "/dev day".
TEST_F(WeatherRoadGl, ADevNightThenADevDayLeaveTheDayPicture) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  constexpr Box kWorld{0, 0, kScreenWidth, kWorldBottom};
  const int day = brightness(shot(x), kWorld);
  keep_picture(x, "day_before");
  ASSERT_TRUE(send_chat_line(x, "/dev night")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, " night"); }, 5s)) << context();
  // The night level of a darkening map moves over 8 s: the night's picture
  // is the one whose brightness holds over three frames.
  int night = 0;
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        int low = brightness(shot(x), kWorld);
        int high = low;
        for (int frame = 0; frame < 2; ++frame) {
          if (!wait_for_frame(x)) return false;
          night = brightness(shot(x), kWorld);
          low = std::min(low, night);
          high = std::max(high, night);
        }
        return high - low <= 1;
      },
      30s))
      << "no steady frame at night\n" << context();
  keep_picture(x, "night");
  ASSERT_TRUE(send_chat_line(x, "/dev day")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, " day"); }, 5s)) << context();
  int back = 0;
  const bool restored = qm::test::wait_until(
      [&] {
        back = brightness(shot(x), kWorld);
        return std::abs(back - day) <= std::max(4, day / 12);
      },
      10s);
  keep_picture(x, "day");
  EXPECT_TRUE(restored) << "the world's mean brightness " << day << " by day, " << night << " at night, " << back
                        << " after \"/dev day\"; see road_world_day_before.png, road_world_night.png and "
                           "road_world_day.png\n"
                        << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// Shot `s` written next to the road screenshot with `name` in its file name,
// for a shot taken earlier than the moment of writing.
void keep_shot(const Shot& s, const std::string& name) {
  sf::Image image;
  image.create(kScreenWidth, kScreenHeight);
  for (int py = 0; py < kScreenHeight; ++py) {
    for (int px = 0; px < kScreenWidth; ++px) {
      const ScreenPixel p = s.at(px, py);
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), sf::Color(p.r, p.g, p.b));
    }
  }
  std::string path = QM_ROAD_SCREENSHOT_PATH;
  path.replace(path.rfind(".png"), 4, "_" + name + ".png");
  EXPECT_TRUE(image.saveToFile(path)) << path;
}

// A pixel the torch's fire turned warm over the day's: red up well past
// green and blue, as the generator's yellow and orange flames laid over the
// grass at the stream's 0.7 make it.
bool fire_lit(const ScreenPixel& day, const ScreenPixel& now) {
  const int dr = now.r - day.r;
  const int dg = now.g - day.g;
  const int db = now.b - day.b;
  return dr > 60 && dr > dg + 25 && dr > db + 40 && now.r > 170;
}
// Fire pixels in the box over torch `t`'s bowl, where the stream's flames
// stand: its rim at the emitter's point, the flames up to 28 pixels over it.
int fire_over_torch(const Shot& day, const Shot& now, dw::Tile start, int t) {
  const dw::Tile torch = dw::kDemoGateTorches[static_cast<std::size_t>(t)];
  const map_objects::NightEmitter point = dw::torch_post_fire_point();
  const int rim_x = kPlayerScreenX + (torch.x - start.x) * kTile + point.dx;
  const int rim_y = kPlayerScreenY + (torch.y - start.y) * kTile + point.dy;
  int n = 0;
  for (int py = rim_y - 34; py < rim_y + 4; ++py) {
    for (int px = rim_x - 10; px < rim_x + 10; ++px) n += fire_lit(day.at(px, py), now.at(px, py)) ? 1 : 0;
  }
  return n;
}

TEST_F(WeatherRoadGl, TheTorchesByTheCityHallsGateBurnAtNightAndNotByDay) {
  const dw::StartTile arrival = dw::demo_start_tile(dw::DemoMap::load(game_folder));
  const dw::Tile start{arrival.x, arrival.y};
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const Shot day = shot(x);
  // By day the bowls hold dead coals: nothing warm over them from frame to
  // frame.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  const Shot later = shot(x);
  for (int t = 0; t < 2; ++t) EXPECT_LT(fire_over_torch(day, later, start, t), 5) << "torch " << t << " burns by day";

  ASSERT_TRUE(send_chat_line(x, "/dev night")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, " night"); }, 5s)) << context();
  // The fire flickers: a new flame leaves each bowl every 400 ms and rises
  // past its top within a quarter second, so shots are taken until one
  // shows both torches' flames at once.
  constexpr int kFireShown = 40;
  std::array<int, 2> best{};
  Shot night;
  const bool burning = qm::test::wait_until(
      [&] {
        night = shot(x);
        if (night.pixels.size() != day.pixels.size()) return false;
        const int west = fire_over_torch(day, night, start, 0);
        const int east = fire_over_torch(day, night, start, 1);
        best = {std::max(best[0], west), std::max(best[1], east)};
        return west > kFireShown && east > kFireShown;
      },
      20s);
  keep_shot(night, "gate_torches_night");
  EXPECT_TRUE(burning) << "the most fire over the bowls at night: west " << best[0] << ", east " << best[1]
                       << "; see road_world_gate_torches_night.png\n"
                       << context();

  // By day again the streams stop and the last flames rise away.
  ASSERT_TRUE(send_chat_line(x, "/dev day")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, " day"); }, 5s)) << context();
  const auto out = [&] {
    if (!wait_for_frame(x)) return false;
    const Shot now = shot(x);
    return fire_over_torch(day, now, start, 0) + fire_over_torch(day, now, start, 1) < 5;
  };
  // Once out, they stay out.
  EXPECT_TRUE(qm::test::wait_until(out, 10s)) << "the torches still burn by day\n" << context();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_TRUE(out()) << "the torches lit again by day\n" << context();
}

// The circle grows over 1.8 s and then the darkness goes. The shots are
// taken back to back from the tap on ACTIVATE for four seconds; the last,
// the screen clear, gives each box its clear brightness and the shot before
// the tap its dark one, so a light the cave already keeps around the
// character counts for nothing. One shot within the rise must show the
// character and a box five tiles east of it cleared most of the way while
// the corner is still dark; the last the corner clear as well. The dark
// cave is compared with the demo map before the line (the same ground).
TEST_F(WeatherRoadGl, TheTorchClearsACircleInTheDarkCaveAndThenTheScreen) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const Shot town = shot(x);
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCaveLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "cave deathzone"); }, 5s)) << context();
  // The cave's darkness in and at rest: at the character and in the corner
  // the same over two frames, and darker there than the town was.
  const auto dark_at_rest = [&] {
    const Shot seen = shot(x);
    if (!wait_for_frame(x)) return false;
    const Shot now = shot(x);
    return brightness(now, kAtCharacter) < brightness(town, kAtCharacter) &&
           brightness(now, kCorner) < brightness(town, kCorner) &&
           std::abs(brightness(now, kAtCharacter) - brightness(seen, kAtCharacter)) <= 2 &&
           std::abs(brightness(now, kCorner) - brightness(seen, kCorner)) <= 2;
  };
  EXPECT_TRUE(qm::test::wait_until(dark_at_rest, 30s)) << "the cave never darkened and held\n" << context();
  const Shot cave = shot(x);
  keep_picture(x, "cave_dark");
  constexpr Box kEast{kPlayerScreenX + 5 * kTile - 24, kPlayerScreenY - 40, 48, 48};
  const int town_character = brightness(town, kAtCharacter);
  const int town_corner = brightness(town, kCorner);
  const int dark_character = brightness(cave, kAtCharacter);
  const int dark_east = brightness(cave, kEast);
  const int dark_corner = brightness(cave, kCorner);
  EXPECT_LT(dark_character, town_character * 9 / 10)
      << "the cave is not dark at the character: " << dark_character << " against " << town_character
      << " on the demo map; see road_world_cave_dark.png\n" << context();
  EXPECT_LE(dark_corner * 2, town_corner) << "the cave is not dark at the corner: " << dark_corner << " against "
                                          << town_corner << " on the demo map\n" << context();

  // F5 opens the character window; a tap on the torch box opens its panel
  // (it names the dark zones), a tap on ACTIVATE asks to light the torch.
  const std::vector<qm::test::ScreenPixel> no_window = x.pixels(kTorchBoxX - 20, kTorchBoxY - 12, 40, 24);
  x.press_chord({"F5"});
  ASSERT_TRUE(wait_shown(x, kTorchBoxX - 20, kTorchBoxY - 12, 40, 24, no_window, [&] { return wait_for_frame(x); }, 15s))
      << "F5 never drew the character window's torch box\n" << context();
  ASSERT_TRUE(tap(x, kTorchBoxX, kTorchBoxY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "cave_torch_panel");
  ASSERT_TRUE(tap(x, kTorchBoxX, kActivateY)) << context();
  // Each shot's three boxes; the shots themselves only for the rise's time.
  struct Seen {
    int character, east, corner;
  };
  std::vector<Seen> seen;
  std::vector<Shot> rising;
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < 4s) {
    Shot s = shot(x);
    seen.push_back({brightness(s, kAtCharacter), brightness(s, kEast), brightness(s, kCorner)});
    if (std::chrono::steady_clock::now() - start < 2500ms) rising.push_back(std::move(s));
    std::this_thread::sleep_for(20ms);
  }
  keep_picture(x, "cave_torch_lit");
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(record_has(dw::stage::kTorch, "2779 lit")) << "the torch was never lit\n" << context();

  const Seen clear = seen.back();
  // How far a box has come from its dark toward its clear brightness, in
  // percent; a box with nothing to clear counts as clear.
  const auto cleared = [](int now, int dark, int bright) {
    return bright - dark <= 0 ? 100 : (now - dark) * 100 / (bright - dark);
  };
  constexpr int kMostOfTheWay = 60;
  constexpr int kStillDark = 20;
  int rise_shot = -1;
  for (std::size_t i = 0; i < rising.size() && i + 1 < seen.size() && rise_shot < 0; ++i) {
    const Seen& s = seen[i];
    if (cleared(s.character, dark_character, clear.character) >= kMostOfTheWay &&
        cleared(s.east, dark_east, clear.east) >= kMostOfTheWay &&
        cleared(s.corner, dark_corner, clear.corner) <= kStillDark) {
      rise_shot = static_cast<int>(i);
    }
  }
  const int clear_character = clear.character;
  const int clear_east = clear.east;
  const int clear_corner = clear.corner;
  if (rise_shot >= 0) keep_shot(rising[static_cast<std::size_t>(rise_shot)], "cave_torch_rise");
  constexpr int kClear = 25;
  EXPECT_GE(clear_corner - dark_corner, kClear)
      << "the screen never cleared at the corner: " << clear_corner << " after the rise, " << dark_corner
      << " dark, " << town_corner << " on the demo map; see road_world_cave_torch_lit.png\n" << context();
  EXPECT_GE(rise_shot, 0) << "none of " << rising.size() << " shots within the rise shows the character ("
                          << dark_character << " dark, " << clear_character << " clear) and five tiles east ("
                          << dark_east << ", " << clear_east << ") cleared with the corner still dark ("
                          << dark_corner << ", " << clear_corner << "); see road_world_cave_dark.png and "
                          << "road_world_cave_torch_lit.png\n" << context();

  // Typed again, the line takes the player home.
  x.press_chord({"F5"});
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kCaveLine))) << context();
  EXPECT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "cave huntzone1"); }, 5s)) << context();
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

}  // namespace
