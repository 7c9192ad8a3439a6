// Combat feedback on the road: "/dev hit" slashes the player, a potion drunk
// with its hotkey bursts around her, "/dev lunge" and "/dev spell166" flash
// the figures they strike, Ctrl+B brings the super-compact bar's arcs, and
// when she walks up to the Slime and strikes it her pet's blows spark on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_compact_arcs.h"
#include "tools/dev_world/art_pet_sparks.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

struct Box {
  int x, y, w, h;
};
using PixelTest = bool (*)(const ScreenPixel&);

// The player's figure from her head to her feet, clear of the potion and the
// sword lying beside her tile (both would pass the red tests below) by more
// than the view's shake on a hit.
constexpr Box kFigure{kPlayerScreenX - 18, kPlayerScreenY - 72, 44, 80};
// Her figure and the eight tiles round it, where the lunge's targets stand.
constexpr Box kAround{kPlayerScreenX - 64, kPlayerScreenY - 96, 128, 112};
// The arcs' ring is drawn round her body: health on its left, mana on its
// right.
constexpr Box kRingLeft{kPlayerScreenX - 48, kPlayerScreenY - 66, 40, 56};
constexpr Box kRingRight{kPlayerScreenX + 8, kPlayerScreenY - 66, 40, 56};

// The slash adds red light: the grass and the skin it crosses keep their
// green and blue. The struck flash that comes with it only warms the skin
// (at most about (190, 105, 70)), far less red than this.
bool slash_red(const ScreenPixel& p) { return p.r >= 200 && p.r - p.g >= 100 && p.r - p.b >= 100; }
// The level-up column's magenta added over the grass and the figure.
bool levelup_column(const ScreenPixel& p) { return p.r >= 200 && p.b >= 200 && p.g < 170; }
// The red potion's burst is brighter and covers the whole figure.
bool burst_red(const ScreenPixel& p) { return p.r >= 230 && p.r - p.g >= 40 && p.r - p.b >= 40; }
// A struck figure flashes white; nothing on the demo map is as light.
bool flash_white(const ScreenPixel& p) { return std::min({p.r, p.g, p.b}) >= 235; }
bool spell_orange(const ScreenPixel& p) { return near(p, {255, 156, 97}, 30); }
// The ring's pictures are shaded from 80 % to full of their colour.
constexpr int kArtShade = 48;
ScreenPixel ring_colour(std::size_t art) {
  const dw::Rgb8 c = dw::kCompactRingArt[art].colour;
  return {c.r, c.g, c.b};
}
bool hp_arc(const ScreenPixel& p) { return near(p, ring_colour(1), kArtShade); }
bool mp_arc(const ScreenPixel& p) { return near(p, ring_colour(2), kArtShade); }
bool pet_spark(const ScreenPixel& p) {
  return near(p, {dw::kPetSparkRay.r, dw::kPetSparkRay.g, dw::kPetSparkRay.b}, 24);
}

// Fewer than these and the effect is not there: measured shows give the
// slash 9 or 10 pixels of the figure in each of its frames (1 with its
// ribbons left out), the burst 300 to 600, the lunge's flashes 350 to 700,
// the spell's flash 28 to 210 and each arc about 500, against none in the
// frames before and after.
constexpr int kSlashPixels = 5;
constexpr int kBurstPixels = 150;
constexpr int kLungeFlashPixels = 150;
constexpr int kSpellFlashPixels = 40;
constexpr int kArcPixels = 200;
// A spark's rays cover 13 pixels in its first frame and 210 in its last.
constexpr int kPetSparkPixels = 20;
// A stray pixel of a figure's edge is not an effect left behind.
constexpr int kGonePixels = 2;

class CombatRoadGl : public RoadFixture {
 protected:
  void enter(qm::test::XTestDriver& x) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    x.move_to(kParkA.x, kParkA.y);
    // The majestic points the world tells at entry raise the level-up
    // column over her for its 125 frames; its added magenta leaves no room
    // for a slash's red or a flash's white, so the road waits it out.
    ASSERT_TRUE(qm::test::wait_until([&] { return count(x, kFigure, levelup_column) <= kGonePixels; }, 30s))
        << "the entry's level-up column stays on the player\n" << context();
  }
  static int count(qm::test::XTestDriver& x, const Box& box, PixelTest test) {
    const std::vector<ScreenPixel> shot = x.pixels(box.x, box.y, box.w, box.h);
    return static_cast<int>(std::count_if(shot.begin(), shot.end(), test));
  }
  // The effects last a few frames: the box is read as fast as it can be, and
  // the window kept for a reader at the moment it shows. `most` is the
  // largest count seen, for the failure's message.
  bool shows(qm::test::XTestDriver& x, const Box& box, PixelTest test, int at_least, const std::string& picture,
             std::chrono::milliseconds timeout) {
    most = 0;
    const bool seen = qm::test::wait_until(
        [&] {
          most = std::max(most, count(x, box, test));
          return most >= at_least;
        },
        timeout);
    if (seen) keep_picture(x, picture);
    return seen;
  }
  int most = 0;
  bool gone(qm::test::XTestDriver& x, const Box& box, PixelTest test, std::chrono::milliseconds timeout) {
    return qm::test::wait_until([&] { return count(x, box, test) <= kGonePixels; }, timeout);
  }
  // Ctrl+B tapped, and a frame drawn in the design it chose.
  bool next_bar_design(qm::test::XTestDriver& x) {
    x.press_chord({"Control_L", "b"});
    return wait_for_frame(x) && wait_for_frame(x);
  }
  // Where the world has her now: her last step's tile, else the start.
  dw::Tile here(const dw::StartTile& start) const {
    dw::Tile at{start.x, start.y};
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) at = {wx, wy};
    }
    return at;
  }
  // The screen point of `tile` while she stands on `at`.
  static Box tile_box(dw::Tile tile, dw::Tile at, int left, int top, int w, int h) {
    return {kPlayerScreenX + (tile.x - at.x) * kTile + left, kPlayerScreenY + (tile.y - at.y) * kTile + top, w, h};
  }
};

TEST_F(CombatRoadGl, LinesAndArcsForAReader) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  keep_picture(x, "combat_before");
  // None of the effects' colours is on the figure before they play.
  for (const PixelTest test : {slash_red, burst_red, spell_orange}) {
    ASSERT_LE(count(x, kFigure, test), kGonePixels) << context();
  }
  ASSERT_LE(count(x, kAround, flash_white), kGonePixels) << context();

  // Bram steps up and lands his blow after his swing: the slash crosses her
  // and, lasting 300 ms, is gone soon after.
  ASSERT_TRUE(send_chat_line(x, "/dev hit")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "hit from"); }, 5s)) << context();
  EXPECT_TRUE(shows(x, kFigure, slash_red, kSlashPixels, "combat_hit", 5s))
      << "no slash across the player (at most " << most << " pixels)\n" << context();
  EXPECT_TRUE(gone(x, kFigure, slash_red, 1s)) << "the slash stays on the player";

  // Insert drinks a healing potion from the bag; the server's count answer
  // sets off the burst round her.
  x.press_chord({"Insert"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kBag, "2577"); }, 5s))
      << "the potion was never used\n" << context();
  EXPECT_TRUE(shows(x, kFigure, burst_red, kBurstPixels, "combat_potion", 5s))
      << "no potion burst at the player (at most " << most << " pixels)\n" << context();
  EXPECT_TRUE(gone(x, kFigure, burst_red, 2s)) << "the potion burst stays";

  // Her strike round herself: its afterimages reach the figures beside her,
  // which flash white a moment later.
  ASSERT_TRUE(send_chat_line(x, "/dev lunge")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "lunge at"); }, 5s)) << context();
  EXPECT_TRUE(shows(x, kAround, flash_white, kLungeFlashPixels, "combat_lunge", 5s))
      << "no white flash on the figures beside the player (at most " << most << " pixels)\n" << context();
  EXPECT_TRUE(gone(x, kAround, flash_white, 2s)) << "the lunge's flashes stay";

  // Effect 166 on her tile: its layers play, then she flashes orange.
  ASSERT_TRUE(send_chat_line(x, "/dev spell166")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "spell 166 at"); }, 5s)) << context();
  EXPECT_TRUE(shows(x, kFigure, spell_orange, kSpellFlashPixels, "combat_spell", 5s))
      << "no orange flash on the player (at most " << most << " pixels)\n" << context();
  EXPECT_TRUE(gone(x, kFigure, spell_orange, 3s)) << "the spell's flash stays";

  // From the "New" bar, Compact has no arcs; Super Compact draws the red one
  // on her left and the blue one on her right; hiding the bar takes them.
  ASSERT_TRUE(next_bar_design(x)) << context();
  keep_picture(x, "combat_bar_compact");
  EXPECT_LE(count(x, kRingLeft, hp_arc), kGonePixels) << "arcs in the compact design";
  EXPECT_LE(count(x, kRingRight, mp_arc), kGonePixels) << "arcs in the compact design";
  ASSERT_TRUE(next_bar_design(x)) << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return count(x, kRingLeft, hp_arc) >= kArcPixels && count(x, kRingRight, mp_arc) >= kArcPixels; }, 3s))
      << "no health and mana arcs: " << count(x, kRingLeft, hp_arc) << " red, " << count(x, kRingRight, mp_arc)
      << " blue\n" << context();
  keep_picture(x, "combat_bar_super_compact");
  EXPECT_LE(count(x, kRingLeft, mp_arc), kGonePixels) << "mana drawn on the health side";
  EXPECT_LE(count(x, kRingRight, hp_arc), kGonePixels) << "health drawn on the mana side";
  ASSERT_TRUE(next_bar_design(x)) << context();
  keep_picture(x, "combat_bar_hidden");
  EXPECT_TRUE(gone(x, kRingLeft, hp_arc, 1s) && gone(x, kRingRight, mp_arc, 1s)) << "the arcs stay with the bar hidden";

  // A click on the Slime walks her up to it, the next strikes it; her pet
  // takes it on with her, and each of its blows sparks on the Slime.
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* slime = npc_of(npcs, 0);
  ASSERT_NE(slime, nullptr);
  // The spark stands over the Slime's body, above its tile.
  const auto around_slime = [&] { return tile_box(slime->tile, here(start), -40, -64, 112, 104); };
  ASSERT_LE(count(x, around_slime(), pet_spark), kGonePixels) << "the spark's colour before any blow";
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        // Its upper body: a figure standing in front would take a click
        // lower down.
        const Box b = tile_box(slime->tile, here(start), 0, -48, 0, 0);
        rest_at(x, b.x, b.y);
        x.click(b.x, b.y);
        return qm::test::wait_until([&] { return record_has(dw::stage::kPet, "fights"); }, 2s);
      },
      30s))
      << "the pet never joined her fight (the Slime on " << slime->tile.x << " " << slime->tile.y << ")\n"
      << context();
  EXPECT_TRUE(shows(x, around_slime(), pet_spark, kPetSparkPixels, "combat_pet", 6s))
      << "no spark of the pet's blow on the Slime (at most " << most << " pixels)\n" << context();
  EXPECT_TRUE(gone(x, around_slime(), pet_spark, 8s)) << "the sparks stay after the fight";

  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// The first seconds in the world draw slowly (textures arrive, windows open),
// and a slow frame may step the swing over the frame its blow lands on: the
// blow still lands.
TEST_F(CombatRoadGl, ABlowRightAfterEntrySlashesThePlayer) {
  qm::test::XTestDriver x;
  enter(x);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(send_chat_line(x, "/dev hit")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "hit from"); }, 5s)) << context();
  const bool slashed = shows(x, kFigure, slash_red, kSlashPixels, "hit_slash", 3s);
  if (slashed) {
    std::string path = QM_ROAD_SCREENSHOT_PATH;
    path.replace(path.rfind('/') + 1, std::string::npos, "road_hit_slash.png");
    save_window_picture(x, path.c_str());
  }
  EXPECT_TRUE(slashed) << "no slash across the player within 3 s (at most " << most << " pixels)\n" << context();
}

}  // namespace
