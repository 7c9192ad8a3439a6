// The hero's aura and the rift boss on the road: "/dev berserk" dresses Alba
// in the berserker's set and makes her berserk, and the aura's warm light
// rises round her outline while her body itself keeps its look; "/dev boss"
// stands the Viderid near her, hurt and attacking, its burning skulls
// circling above it; "/dev caster" has the caster's orbs circle it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tests/tools/dev_world/road_still.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/berserk_service.h"
#include "tools/dev_world/boss_service.h"
#include "tools/dev_world/caster_service.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/rift_line.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

struct Box {
  int x, y, w, h;
  bool holds(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Alba's figure: feet on the player's screen point, head less than two tiles up.
constexpr Box kBody{kPlayerScreenX - 16, kPlayerScreenY - 56, 32, 58};
// Her middle, well inside the outline, where the aura draws nothing.
constexpr Box kBodyCentre{kPlayerScreenX - 6, kPlayerScreenY - 40, 12, 24};
// The ring just outside the body box the aura's flames and glows fill, down
// to above the feet: the berserk's ring on the ground lies below.
constexpr int kRingWidth = 14;
constexpr int kRingBottom = kPlayerScreenY - 12;
// The character window's first four slot boxes (head, body, arms,
// leggings), as F5 opens it at 88 % of its size: their middles.
constexpr int kSlotX = kCharacterX + static_cast<int>(22 * kCharacterScale);
constexpr int kSlotY[4] = {kCharacterY + static_cast<int>(132 * kCharacterScale),
                           kCharacterY + static_cast<int>(169 * kCharacterScale),
                           kCharacterY + static_cast<int>(206 * kCharacterScale),
                           kCharacterY + static_cast<int>(243 * kCharacterScale)};
// The boss bar's track at the top of the screen, one row through its fill.
constexpr int kBossBarLeft = 347;
constexpr int kBossBarRight = 501;
constexpr int kBossBarRow = 52;

// Warmer and brighter than before: light added in the aura's orange.
bool warmed(const ScreenPixel& before, const ScreenPixel& now) {
  return now.r >= before.r + 30 && now.r - before.r >= now.b - before.b + 15 && now.r >= now.b;
}
// A burning skull: bright, red and green well above blue.
bool skull_fire(const ScreenPixel& p) { return p.r >= 200 && p.g >= 110 && p.b <= p.g - 40; }

ScreenPixel pixel_of(const dw::Rgb8& c) { return {c.r, c.g, c.b}; }

int channel_gap(const ScreenPixel& a, const ScreenPixel& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class HeroAuraRoadGl : public RoadFixture {
 protected:
  Shot shot(qm::test::XTestDriver& x) { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; }
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    rest_at(x, 20, 580);
  }
  // Types the line and waits for the server's record of it; the count of
  // such lines before tells a repeat from the first.
  bool line_answered(qm::test::XTestDriver& x, std::string_view line, std::string_view record) {
    const int before = count_records(record);
    if (!send_chat_line(x, line)) return false;
    rest_at(x, 20, 580);
    return qm::test::wait_until([&] { return count_records(record) > before; }, 5s);
  }
  int count_records(std::string_view detail) const {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, dw::stage::kDev, detail) ? 1 : 0;
    return n;
  }
  // Pixels of the ring round the body box warmed against `before`.
  static int warmed_ring(const Shot& before, const Shot& now) {
    int n = 0;
    const Box outer{kBody.x - kRingWidth, kBody.y - kRingWidth, kBody.w + 2 * kRingWidth, kBody.h + 2 * kRingWidth};
    for (int py = std::max(outer.y, 0); py < std::min(kRingBottom, kScreenHeight); ++py) {
      for (int px = std::max(outer.x, 0); px < std::min(outer.x + outer.w, kScreenWidth); ++px) {
        if (kBody.holds(px, py)) continue;
        n += warmed(before.at(px, py), now.at(px, py)) ? 1 : 0;
      }
    }
    return n;
  }
  // The mean change per pixel of the box's three channels.
  static double mean_change(const Shot& a, const Shot& b, const Box& box) {
    long sum = 0;
    for (int py = box.y; py < box.y + box.h; ++py) {
      for (int px = box.x; px < box.x + box.w; ++px) sum += channel_gap(a.at(px, py), b.at(px, py));
    }
    return static_cast<double>(sum) / (box.w * box.h);
  }
};

TEST_F(HeroAuraRoadGl, BerserkInTheSetTheAuraLightsTheOutlineAndLeavesTheBody) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  keep_picture(x, "hero_aura_arrival");

  // The first line dresses her: the character window shows the set worn,
  // the helm at the head and the three others (pictured as capes) at body,
  // arms and leggings, where nothing was worn before.
  const ScreenPixel helm = pixel_of(dw::item_icon_colour(dw::ItemIcon::helm, kSeed));
  const ScreenPixel cape = pixel_of(dw::item_icon_colour(dw::ItemIcon::cape, kSeed));
  const auto worn_slots = [&] {
    int n = x.count_colour(kSlotX - 12, kSlotY[0] - 12, 24, 24, helm, 24) > 6 ? 1 : 0;
    for (int box = 1; box < 4; ++box) n += x.count_colour(kSlotX - 12, kSlotY[box] - 12, 24, 24, cape, 24) > 6 ? 1 : 0;
    return n;
  };
  x.press_chord({"F5"});
  ASSERT_TRUE(qm::test::wait_until([&] { return worn_slots() >= 1; }, 5s)) << "no worn helm after F5\n" << context();
  EXPECT_EQ(worn_slots(), 1) << "only the helm is worn before the line";
  x.press_chord({"F5"});
  ASSERT_TRUE(line_answered(x, dw::kBerserkLine, "berserk on, set 4 worn")) << context();
  // Two frames after the answer was written.
  rest_at(x, 20, 580);
  keep_picture(x, "hero_aura_dressed");
  x.press_chord({"F5"});
  EXPECT_TRUE(qm::test::wait_until([&] { return worn_slots() == 4; }, 5s))
      << "the set is not worn in the character window: " << worn_slots() << "\n" << context();
  keep_picture(x, "hero_aura_character_window");
  x.press_chord({"F5"});

  // Typed again the berserk ends: the shot to compare with, in the same armour.
  ASSERT_TRUE(line_answered(x, dw::kBerserkLine, "berserk off")) << context();
  // The aura out: round her body the picture stands (but for a few pixels)
  // over two frames, its flames no longer flickering there.
  ASSERT_TRUE(wait_still(x, kBody.x - kRingWidth, kBody.y - kRingWidth, kBody.w + 2 * kRingWidth,
                         kRingBottom - (kBody.y - kRingWidth), [&] { rest_at(x, 20, 580); return true; }, 15s, 0.03))
      << "the aura never went out round her\n" << context();
  const Shot calm = shot(x);
  keep_picture(x, "hero_aura_calm");

  ASSERT_TRUE(line_answered(x, dw::kBerserkLine, "berserk on, set 4 worn")) << context();
  // The aura lit again: its ring warmed on some frame.
  int ring = 0;
  qm::test::wait_until(
      [&] {
        rest_at(x, 20, 580);
        ring = std::max(ring, warmed_ring(calm, shot(x)));
        return ring >= 25;
      },
      15s);
  double centre = 0.0;
  constexpr int kFrames = 6;
  for (int n = 0; n < kFrames; ++n) {
    const Shot now = shot(x);
    ring = std::max(ring, warmed_ring(calm, now));
    centre += mean_change(calm, now, kBodyCentre) / kFrames;
    if (n == 0) keep_picture(x, "hero_aura_berserk");
    rest_at(x, 20, 580);
  }
  std::printf("aura: %d warmed ring pixels, body centre changed by %.1f a pixel\n", ring, centre);
  // The plain berserk glow would light no ring and brighten the whole body;
  // the aura's flames flicker, so the count swings from frame to frame.
  EXPECT_GE(ring, 25) << "no aura light round the outline";
  EXPECT_LE(centre, 60.0) << "the body's middle changed under the aura";
}

TEST_F(HeroAuraRoadGl, TheBossLineStandsTheVideridHurtAndAttackingWithItsSkulls) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(line_answered(x, dw::kBossLine, "viderid")) << context();
  std::optional<dw::Tile> at;
  int health = -1;
  for (const std::string& line : record()) {
    int vx = 0;
    int vy = 0;
    int hp = 0;
    if (std::sscanf(line.c_str(), "dev viderid %d,%d health %d", &vx, &vy, &hp) == 3) {
      at = dw::Tile{vx, vy};
      health = hp;
    }
  }
  ASSERT_TRUE(at.has_value()) << "the Viderid found no tile\n" << context();
  EXPECT_EQ(dw::chebyshev(*at, {start.x, start.y}), dw::kVideridDistance);
  EXPECT_EQ(health, dw::kVideridHealthPercent);
  EXPECT_TRUE(record_has(dw::stage::kDev, "boss ")) << "the Black Demon stands as before\n" << context();
  // The health reached the client: the boss bar names it filled to a quarter.
  const auto bar_fill = [&] {
    const Shot s = shot(x);
    int red = 0;
    for (int px = kBossBarLeft; px < kBossBarRight; ++px) {
      const ScreenPixel p = s.at(px, kBossBarRow);
      red += p.r >= p.g + 60 && p.r >= p.b + 60 ? 1 : 0;
    }
    return static_cast<double>(red) / (kBossBarRight - kBossBarLeft);
  };

  // The demon's first sight plays its cut-scene; ESC ends it.
  const auto top_black = [&] {
    const Shot s = shot(x);
    return s.count(150, 0, 500, 12, ScreenPixel{0, 0, 0}, 6) > 500 * 12 * 95 / 100;
  };
  if (qm::test::wait_until(top_black, 10s)) {
    // Two frames into the cut-scene before ESC.
    rest_at(x, 20, 580);
    x.press_chord({"Escape"});
    EXPECT_TRUE(qm::test::wait_until([&] { return !top_black(); }, 5s)) << context();
  }
  double fill = 1.0;
  EXPECT_TRUE(qm::test::wait_until([&] { return (fill = bar_fill()) > 0.1 && fill < 0.4; }, 15s))
      << "the boss bar is not a quarter full: " << fill << "\n" << context();

  // The skulls circle 50 to 110 px above its feet.
  const int sx = kPlayerScreenX + (at->x - start.x) * kTile;
  const int sy = kPlayerScreenY + (at->y - start.y) * kTile;
  const Box skulls{sx - 80, sy - 110, 160, 60};
  ASSERT_GE(skulls.x, 0);
  ASSERT_LE(skulls.x + skulls.w, kScreenWidth);
  // Looked at frame after frame: a busy client draws few of the skulls'
  // turns in a second.
  int most = 0;
  bool kept = false;
  qm::test::wait_until(
      [&] {
        if (!wait_for_frame(x)) return false;
        const Shot now = shot(x);
        int fire = 0;
        for (int py = skulls.y; py < skulls.y + skulls.h; ++py) {
          for (int px = skulls.x; px < skulls.x + skulls.w; ++px) fire += skull_fire(now.at(px, py)) ? 1 : 0;
        }
        most = std::max(most, fire);
        if (!kept) keep_picture(x, "hero_aura_viderid");
        kept = true;
        return most >= 20;
      },
      30s);
  std::printf("Viderid at %d,%d: at most %d skull fire pixels\n", at->x, at->y, most);
  EXPECT_GE(most, 20) << "no burning skulls round the Viderid\n" << context();
}

// The open rift glows orange along its crack, which runs along the row
// through its tile's top-left corner.
TEST_F(HeroAuraRoadGl, TheOpenRiftGlowsAlongItsCrack) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  const Shot before = shot(x);

  ASSERT_TRUE(line_answered(x, std::string(dw::kRiftLine) + " 2", "rift 2 at")) << context();
  std::optional<dw::Tile> at;
  for (const std::string& line : record()) {
    int rx = 0;
    int ry = 0;
    if (std::sscanf(line.c_str(), "dev rift 2 at %d,%d", &rx, &ry) == 2) at = dw::Tile{rx, ry};
  }
  ASSERT_TRUE(at.has_value()) << context();
  // The tile's top-left corner on screen: the player stands at its tile's centre.
  const int ox = kPlayerScreenX + (at->x - start.x) * kTile - kTile / 2;
  const int oy = kPlayerScreenY + (at->y - start.y) * kTile - kTile / 2;
  const Box crack{std::max(ox - 120, 0), oy - 12, 240, 24};
  const auto orange = [](const ScreenPixel& p) { return p.r >= 180 && p.g >= 50 && p.r >= p.g + 50 && p.b + 40 <= p.g; };
  int most = 0;
  int was = 0;
  for (int py = crack.y; py < crack.y + crack.h; ++py) {
    for (int px = crack.x; px < crack.x + crack.w; ++px) was += orange(before.at(px, py)) ? 1 : 0;
  }
  // A loaded machine draws the opening rift at a few frames a second: look
  // for up to twelve seconds, stopping once the crack glows.
  const auto give_up = std::chrono::steady_clock::now() + 12s;
  while (most < was + 40 && std::chrono::steady_clock::now() < give_up) {
    rest_at(x, 20, 580);
    const Shot now = shot(x);
    int glow = 0;
    for (int py = crack.y; py < crack.y + crack.h; ++py) {
      for (int px = crack.x; px < crack.x + crack.w; ++px) glow += orange(now.at(px, py)) ? 1 : 0;
    }
    if (glow > most) {
      most = glow;
      keep_picture(x, "rift_open");
    }
  }
  std::printf("rift at %d,%d: %d orange crack pixels (before: %d)\n", at->x, at->y, most, was);
  EXPECT_GE(most, was + 40) << "no glowing crack at the rift's tile\n" << context();
}

// The caster's volley: its orbs circle the caster 96 px round, a little
// above the ground, for about three and a half seconds, then fly up out of
// sight. Above the caster one of the eight passes at any moment.
TEST_F(HeroAuraRoadGl, TheCasterLineSetsOrbsCirclingTheCaster) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;

  // Its first sight plays its cut-scene, which moves the view: ESC ends it,
  // and the line typed again has it act once more in the player's view.
  ASSERT_TRUE(line_answered(x, dw::kCasterLine, "caster ")) << context();
  const auto top_black = [&] {
    const Shot s = shot(x);
    return s.count(150, 0, 500, 12, ScreenPixel{0, 0, 0}, 6) > 500 * 12 * 95 / 100;
  };
  if (qm::test::wait_until(top_black, 10s)) {
    // Two frames into the cut-scene before ESC, and two after it ended.
    rest_at(x, 20, 580);
    x.press_chord({"Escape"});
    ASSERT_TRUE(qm::test::wait_until([&] { return !top_black(); }, 5s)) << context();
    rest_at(x, 20, 580);
  }
  ASSERT_TRUE(line_answered(x, dw::kCasterLine, "caster ")) << context();
  const auto answered = std::chrono::steady_clock::now();
  std::optional<dw::Tile> at;
  for (const std::string& line : record()) {
    int cx = 0;
    int cy = 0;
    if (std::sscanf(line.c_str(), "dev caster %d,%d", &cx, &cy) == 2) at = dw::Tile{cx, cy};
  }
  ASSERT_TRUE(at.has_value()) << "the caster found no tile\n" << context();
  // The caster's tile centre on screen, and the band the ring's top passes
  // through: 89 to 96 px up the ground, the orbs 23 px over it.
  const int sx = kPlayerScreenX + (at->x - start.x) * kTile;
  const int sy = kPlayerScreenY + (at->y - start.y) * kTile;
  const Box above{sx - 56, sy - 140, 112, 48};
  ASSERT_GE(above.x, 0);
  ASSERT_GE(above.y, 0);
  ASSERT_LE(above.x + above.w, kScreenWidth);

  std::vector<Shot> during;
  // One of the eight orbs passes above it at any moment of the circling:
  // shots two frames apart.
  for (int n = 0; n < 8; ++n) {
    rest_at(x, 20, 580);
    during.push_back(shot(x));
    if (n == 2) keep_picture(x, "caster_orbs");
  }
  // The ring has flown up by then; the strikes fall round the player, away
  // from the box.
  std::this_thread::sleep_until(answered + 5500ms);
  const Shot after = shot(x);
  // What moves there of itself over a span like the one the volley's own
  // time course set between the shots above and `after`.
  std::this_thread::sleep_for(300ms);
  const Shot later = shot(x);
  const auto changed = [&](const Shot& a, const Shot& b) {
    int n = 0;
    for (int py = above.y; py < above.y + above.h; ++py) {
      for (int px = above.x; px < above.x + above.w; ++px) n += channel_gap(a.at(px, py), b.at(px, py)) >= 60 ? 1 : 0;
    }
    return n;
  };
  int most = 0;
  for (const Shot& s : during) most = std::max(most, changed(s, after));
  // What moves there anyway (the crowd, a flicker of light), for scale.
  const int still = changed(later, after);
  std::printf("caster at %d,%d: at most %d orb pixels above it (%d without)\n", at->x, at->y, most, still);
  EXPECT_GE(most, still + 40) << "no orbs circling above the caster\n" << context();
}

}  // namespace
