// The aimed spell's ground marks through the program itself (Xvfb): with the
// spell circle setting on and the sword taken off (it keeps the hands busy),
// a press on Fire Field's row of the spell book readies it, and the mouse
// over a tile near the character lights the square the spell will strike.
// Cast at a tile, Lightning Bolt (from the book's air page) throws its
// violet-blue bolts from the character to it, Storm Path strikes its bolts
// from the sky along the way, and a click on open ground
// leaves the gold click mark. From the water page, Frost Lance and Tide
// Chain draw their high-definition parts along the way to the aimed tile,
// and Frostfire Wall leaves it burning in blue. Chain Lightning, a trap's
// spell the book does not list, comes with a Lightning Trap: put on the belt
// in the Traps window and thrown, it strikes its bolt from the sky onto its
// tile when it goes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/windows/magic/dialog_box_magic.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/art_spell_hd.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/trap_service.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// The book's rows in its element view follow the spell numbers: Fire Field
// is the fourth of the character's spells.
constexpr int kFieldRow = 3;
constexpr int kRowX = DialogBox_Magic::kLeft + 40;
constexpr int kRowY = DialogBox_Magic::kTop + DialogBox_Magic::kRowTop + kFieldRow * DialogBox_Magic::kRowHeight +
                      DialogBox_Magic::kRowHeight / 2;
constexpr int kBookTitleX = DialogBox_Magic::kLeft + 60;
constexpr int kBookTitleY = DialogBox_Magic::kTop;
const qm::test::ScreenPixel kBookTitle{185, 179, 171};
// Three tiles left of the character, well in reach and clear of the book.
constexpr int kAimX = kPlayerScreenX - 3 * kTile;
constexpr int kAimY = kPlayerScreenY;
// The square (five tiles across) around the aimed tile. Its tiles' glows
// and runes overlap into pale gold over the green ground: red and green both
// lit far above the demo ground's.
constexpr int kAreaLeft = kAimX - 2 * kTile - kTile / 2;
constexpr int kAreaTop = kAimY - 2 * kTile - kTile / 2;
constexpr int kAreaSide = 5 * kTile;
// A tile two right of the character, past the square's glow: a mark drawn
// around the character instead of the aimed tile would light it.
constexpr int kBeyondLeft = kPlayerScreenX + 2 * kTile - kTile / 2;
constexpr int kBeyondTop = kPlayerScreenY - kTile / 2;

qm::test::ScreenPixel pixel_of(const dw::Rgb8& c) { return {c.r, c.g, c.b}; }

int glow_pixels(qm::test::XTestDriver& x, int left, int top, int w, int h) {
  const std::vector<qm::test::ScreenPixel> shot = x.pixels(left, top, w, h);
  int n = 0;
  for (const qm::test::ScreenPixel& p : shot) n += p.r >= 180 && p.g >= 150 && p.r >= p.b;
  return n;
}
int square_glow(qm::test::XTestDriver& x) { return glow_pixels(x, kAreaLeft, kAreaTop, kAreaSide, kAreaSide); }
int beyond_glow(qm::test::XTestDriver& x) { return glow_pixels(x, kBeyondLeft, kBeyondTop, kTile, kTile); }

class MarksRoadGl : public RoadFixture {
 protected:
  // No spell leaves a hand holding the sword: F5 opens the character window
  // (at its default 88 %) and a double click on the sword's box, the
  // right hand's, takes it off; the server answers with the release. F5
  // closes the window again.
  void take_off_sword(qm::test::XTestDriver& x) {
    const int sword_x = kCharacterX + static_cast<int>(70 * kCharacterScale);
    const int sword_y = kCharacterY + static_cast<int>(316 * kCharacterScale);
    const qm::test::ScreenPixel sword = pixel_of(dw::item_icon_colour(dw::ItemIcon::sword, kSeed));
    const auto sword_shown = [&] { return x.count_colour(sword_x - 12, sword_y - 12, 24, 24, sword, 24) > 6; };
    x.press_chord({"F5"});
    ASSERT_TRUE(qm::test::wait_until(sword_shown, 5s)) << "no worn sword after F5\n" << context();
    bool released = false;
    for (int attempt = 0; attempt < 3 && !released; ++attempt) {
      ASSERT_TRUE(move_for_a_frame(x, sword_x, sword_y)) << context();
      // Two clicks a frame apart: in one frame they would be one tap.
      x.click(sword_x, sword_y);
      ASSERT_TRUE(wait_for_frame(x)) << context();
      x.click(sword_x, sword_y);
      released = qm::test::wait_until([&] { return record_has(dw::stage::kBag, "2570 slot 0 released"); }, 3s);
    }
    ASSERT_TRUE(released) << "the sword never came off\n" << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return !sword_shown(); }, 3s)) << "the sword stays in its box\n"
                                                                             << context();
    x.press_chord({"F5"});
  }
  // Readies the book's row `row` and casts it at the aimed tile, the pointer
  // parked at (park_x, park_y) after, until the server has the cast of
  // `spell`; false after three tries.
  bool cast_book_row_at_aim(qm::test::XTestDriver& x, int row, std::int16_t spell, int park_x, int park_y) {
    const auto book_shown = [&] {
      return x.count_colour(kBookTitleX, kBookTitleY, 110, 27, kBookTitle, 24) > 8;
    };
    const int row_y = DialogBox_Magic::kTop + DialogBox_Magic::kRowTop + row * DialogBox_Magic::kRowHeight +
                      DialogBox_Magic::kRowHeight / 2;
    const std::string aimed = std::to_string(spell) + " at ";
    const int earlier = record_count(dw::stage::kCast);
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!book_shown()) x.press_chord({"F7"});
      if (!qm::test::wait_until(book_shown, 5s)) return false;
      if (move_for_a_frame(x, kRowX, row_y)) x.click(kRowX, row_y);
      // The casting motion runs before the aim starts; once it does, the
      // arrow at the aim spot gives way to the aiming cursor.
      move_for_a_frame(x, kAimX, kAimY);
      qm::test::wait_until([&] { return !cursor_at(x, kAimX, kAimY); }, 5s);
      x.click(kAimX, kAimY);
      x.move_to(park_x, park_y);
      if (qm::test::wait_until(
              [&] { return record_count(dw::stage::kCast) > earlier && record_has(dw::stage::kCast, aimed); }, 3s)) {
        return true;
      }
    }
    return false;
  }
};

TEST_F(MarksRoadGl, AimedAreaSpellLightsTheSquareItWillStrike) {
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": false, "showSpellCircle": true}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  take_off_sword(x);
  if (HasFatalFailure()) return;
  // Two frames drawn with the pointer at the aim spot.
  rest_at(x, kAimX, kAimY);
  // Nothing is aimed yet: the square shows the ground (a name's few
  // letters at most).
  const int before = square_glow(x);
  const int beyond_before = beyond_glow(x);
  EXPECT_LT(before, kAreaSide * kAreaSide / 20) << "the square glows before any aim\n" << context();

  const auto book_shown = [&] {
    return x.count_colour(kBookTitleX, kBookTitleY, 110, 27, kBookTitle, 24) > 8;
  };
  const auto square_lit = [&] { return square_glow(x) > before + kAreaSide * kAreaSide / 3; };
  bool lit = false;
  for (int attempt = 0; attempt < 3 && !lit; ++attempt) {
    if (!book_shown()) x.press_chord({"F7"});
    ASSERT_TRUE(qm::test::wait_until(book_shown, 5s)) << "no spell book after F7\n" << context();
    // Once the spell is readied the pointer wears the aiming cursor, which
    // the fixture does not look for: then the row is not pressed again.
    if (move_for_a_frame(x, kRowX, kRowY)) x.click(kRowX, kRowY);
    // The casting motion runs before the aim starts: the pointer moves
    // by a pixel within the aimed tile until the square lights, so a move
    // comes after the aim has started.
    int nudge = 0;
    lit = qm::test::wait_until(
        [&] {
          x.move_to(kAimX + nudge, kAimY);
          nudge = 1 - nudge;
          return qm::test::wait_until(square_lit, 200ms);
        },
        6s);
  }
  const std::filesystem::path picture =
      std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_spell_marks.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_TRUE(lit) << "aiming Fire Field lit " << square_glow(x) << " pixels of its square, " << before
                   << " before\n" << context();
  EXPECT_LE(beyond_glow(x), beyond_before + kTile * kTile / 10)
      << "the glow reaches past the aimed square\n" << context();
}

TEST_F(MarksRoadGl, LightningBoltCastAtATileThrowsItsBoltsThere) {
  // The book opens on its air page, where Lightning Bolt is the first row.
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": false},
    "spellbook": {"viewMode": "elements", "selectedElement": 2}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  take_off_sword(x);
  if (HasFatalFailure()) return;
  // The bolts run from above the character down to the aimed tile, three
  // tiles left; the character's own figure and the pointer (parked far
  // off) stay outside.
  constexpr int kPathLeft = kAimX - kTile / 2;
  constexpr int kPathTop = kPlayerScreenY - 2 * kTile;
  constexpr int kPathWidth = kPlayerScreenX - kTile / 2 - kPathLeft;
  constexpr int kPathHeight = 2 * kTile + kTile / 2;
  constexpr int kParkX = 700;
  constexpr int kParkY = 480;
  const auto path = [&] { return x.pixels(kPathLeft, kPathTop, kPathWidth, kPathHeight); };
  ASSERT_TRUE(move_for_a_frame(x, kParkX, kParkY)) << context();
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<qm::test::ScreenPixel> before = path();
  ASSERT_LT(blued_pixels(before, path()), 10) << "the path flickers blue with no cast\n" << context();

  const auto cast_at_aim = [&](int row, std::int16_t spell) {
    return cast_book_row_at_aim(x, row, spell, kParkX, kParkY);
  };
  // The most pixels of the path turned violet-blue within `span` of the
  // cast's answer; the first picture showing more than `enough` is kept.
  const auto watch_path = [&](std::chrono::milliseconds span, int enough, const char* picture_name) {
    int best = 0;
    bool saved = false;
    const auto answered = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < answered + span) {
      const int n = blued_pixels(before, path());
      best = std::max(best, n);
      if (!saved && n > enough) {
        const std::filesystem::path picture =
            std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / picture_name;
        save_window_picture(x, picture.string().c_str());
        saved = true;
      }
    }
    return best;
  };
  ASSERT_TRUE(cast_at_aim(0, dw::kDemoBoltSpell)) << "no cast of Lightning Bolt reached the server\n" << context();
  // The answer's effect throws bolts for over half a second.
  const int bolt = watch_path(1500ms, 60, "road_lightning_bolt.png");
  EXPECT_GT(bolt, 60) << "at most " << bolt << " pixels of the bolt's path turned violet-blue\n" << context();

  // Storm Path, the next row, strikes its bolts from the sky (from up and
  // to the left: the tile lies left of her) onto points along the same way.
  ASSERT_TRUE(qm::test::wait_until([&] { return blued_pixels(before, path()) < 10; }, 3s))
      << "the first bolts stay\n" << context();
  ASSERT_TRUE(cast_at_aim(1, dw::kDemoStormPathSpell)) << "no cast of Storm Path reached the server\n" << context();
  const int storm = watch_path(1500ms, 60, "road_storm_path.png");
  EXPECT_GT(storm, 60) << "at most " << storm << " pixels of Storm Path's way turned violet-blue\n" << context();
}

// How many pixels of `now` an added light changed from `before`: brighter by
// more than 120 over the three channels with none of them darker. A
// character turning to cast moves its colours about instead.
int changed_pixels(const std::vector<qm::test::ScreenPixel>& before, const std::vector<qm::test::ScreenPixel>& now) {
  if (before.size() != now.size()) return 0;
  int n = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const int dr = now[i].r - before[i].r;
    const int dg = now[i].g - before[i].g;
    const int db = now[i].b - before[i].b;
    n += dr + dg + db > 120 && std::min({dr, dg, db}) > -15;
  }
  return n;
}

TEST_F(MarksRoadGl, HighDefinitionWaterSpellsCastAtATileDrawTheirParts) {
  // The book opens on its water page: Frost Lance, Tide Chain, Frostfire Wall.
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": false},
    "spellbook": {"viewMode": "elements", "selectedElement": 4}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  take_off_sword(x);
  if (HasFatalFailure()) return;
  // The way from the character to the tile three left of her, with the
  // tile itself and a tile round it; her own figure and the pointer
  // (parked far off) stay outside.
  constexpr int kWayLeft = kAimX - 3 * kTile / 2;
  constexpr int kWayTop = kPlayerScreenY - 2 * kTile;
  constexpr int kWayWidth = kPlayerScreenX - kTile - kWayLeft;
  constexpr int kWayHeight = 4 * kTile;
  constexpr int kParkX = 700;
  constexpr int kParkY = 480;
  const auto way = [&] { return x.pixels(kWayLeft, kWayTop, kWayWidth, kWayHeight); };
  ASSERT_TRUE(move_for_a_frame(x, kParkX, kParkY)) << context();
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<qm::test::ScreenPixel> before = way();
  ASSERT_LT(changed_pixels(before, way()), 20) << "the way changes with no cast\n" << context();

  const auto cast_at_aim = [&](int row, std::int16_t spell) {
    return cast_book_row_at_aim(x, row, spell, kParkX, kParkY);
  };
  // The most pixels of the way changed within `span`, by `count`; the first
  // picture showing more than `enough` is kept.
  const auto watch_way = [&](std::chrono::milliseconds span, int enough, const char* picture_name,
                             int (*count)(const std::vector<qm::test::ScreenPixel>&,
                                          const std::vector<qm::test::ScreenPixel>&)) {
    int best = 0;
    bool saved = false;
    const auto answered = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < answered + span) {
      const int n = count(before, way());
      best = std::max(best, n);
      if (!saved && n > enough) {
        const std::filesystem::path picture =
            std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / picture_name;
        save_window_picture(x, picture.string().c_str());
        saved = true;
      }
    }
    return best;
  };
  // Frost Lance: its head (the one for a cast from the right) and its streak
  // turned along the way, frost on the ground at the tile, for a second.
  ASSERT_TRUE(cast_at_aim(0, dw::kHdLanceSpell)) << "no cast of Frost Lance reached the server\n" << context();
  const int lance = watch_way(1500ms, 150, "road_hd_spell_frost_lance.png", changed_pixels);
  EXPECT_GT(lance, 150) << "at most " << lance << " pixels of the lance's way changed\n" << context();

  // Tide Chain: beads along the way, a marker off it, a splash on the tile.
  ASSERT_TRUE(qm::test::wait_until([&] { return changed_pixels(before, way()) < 20; }, 3s))
      << "the lance stays\n" << context();
  ASSERT_TRUE(cast_at_aim(1, dw::kHdChainSpell)) << "no cast of Tide Chain reached the server\n" << context();
  const int chain = watch_way(1500ms, 150, "road_hd_spell_tide_chain.png", changed_pixels);
  EXPECT_GT(chain, 150) << "at most " << chain << " pixels of the chain's way changed\n" << context();

  // Frostfire Wall: three tiles burn at the aimed one in blue flames (the
  // burning tiles' variant 101) long after the flare has gone.
  ASSERT_TRUE(qm::test::wait_until([&] { return changed_pixels(before, way()) < 20; }, 3s))
      << "the chain stays\n" << context();
  ASSERT_TRUE(cast_at_aim(2, dw::kHdFrostWallSpell)) << "no cast of Frostfire Wall reached the server\n" << context();
  // The wall's flare lasts its own span on the client's clock and nothing
  // tells its end from the burning tiles it leaves: the watch starts after it.
  std::this_thread::sleep_for(1500ms);
  const int wall = watch_way(1500ms, 100, "road_hd_spell_frostfire_wall.png", blued_pixels);
  EXPECT_GT(wall, 100) << "at most " << wall << " pixels at the wall burn blue\n" << context();
}

TEST_F(MarksRoadGl, ALightningTrapStrikesChainLightningFromTheSkyOntoItsTile) {
  std::ofstream(settings_path()) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
    "interface": {"guideMapOpen": false}
  })";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  // The Traps window opens at its fixed place: the Lightning row is the
  // fourth of its list, the belt's first slot the ring's top.
  constexpr int kTrapWindowX = 190;
  constexpr int kTrapWindowY = 110;
  constexpr int kLightningRowX = kTrapWindowX + 236 + 85;
  constexpr int kLightningRowY = kTrapWindowY + 46 + 3 * 30 + 13;
  constexpr int kTopSlotX = kTrapWindowX + 118;
  constexpr int kTopSlotY = kTrapWindowY + 159 - 66;
  const std::string belt = "belt " + std::to_string(dw::kLightningTrapKind) + " 0 0 0";
  bool filled = false;
  for (int attempt = 0; attempt < 3 && !filled; ++attempt) {
    x.press_chord({"Control_L", "q"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
    ASSERT_TRUE(move_for_a_frame(x, kLightningRowX, kLightningRowY)) << context();
    x.click(kLightningRowX, kLightningRowY);
    ASSERT_TRUE(move_for_a_frame(x, kTopSlotX, kTopSlotY)) << context();
    x.click(kTopSlotX, kTopSlotY);
    filled = qm::test::wait_until([&] { return record_has(dw::kTrapStage, belt); }, 3s);
    x.press_chord({"Control_L", "q"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  ASSERT_TRUE(filled) << "the belt with Lightning in slot 1 never reached the server\n" << context();

  // The bolt falls from above the screen onto the top-left corner of the
  // trap's tile, three left of the character: the column over the tile,
  // clear of the trap's own mark on it, of her figure and of the pointer
  // (parked far off), turns violet-blue.
  constexpr int kParkX = 700;
  constexpr int kParkY = 480;
  constexpr int kCornerX = kAimX - kTile / 2;
  constexpr int kColumnLeft = kCornerX - 40;
  constexpr int kColumnTop = 130;
  constexpr int kColumnWidth = 80;
  constexpr int kColumnHeight = kAimY - kTile / 2 - 8 - kColumnTop;
  const auto column = [&] { return x.pixels(kColumnLeft, kColumnTop, kColumnWidth, kColumnHeight); };
  ASSERT_TRUE(move_for_a_frame(x, kParkX, kParkY)) << context();
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<qm::test::ScreenPixel> before = column();
  ASSERT_LT(blued_pixels(before, column()), 10) << "the column flickers blue with no bolt\n" << context();

  const std::string thrown_line = "throw " + std::to_string(dw::kLightningTrapKind) + " at";
  bool thrown = false;
  for (int attempt = 0; attempt < 3 && !thrown; ++attempt) {
    x.press_chord({"Shift_L", "1"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
    ASSERT_TRUE(move_for_a_frame(x, kAimX, kAimY)) << context();
    x.click(kAimX, kAimY);
    x.move_to(kParkX, kParkY);
    thrown = qm::test::wait_until([&] { return record_has(dw::kTrapStage, thrown_line); }, 3s);
  }
  ASSERT_TRUE(thrown) << "the aimed Lightning trap was never thrown\n" << context();

  // The strike lasts a few frames, so the column is read without pause from
  // the throw until a while after the server's trap went off.
  int best = 0;
  bool saved = false;
  const auto struck = [&] { return record_has(dw::kTrapStage, "(Lightning Trap strikes"); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(dw::kTrapFuseMs) + 10s;
  std::optional<std::chrono::steady_clock::time_point> went_off;
  while (std::chrono::steady_clock::now() < deadline) {
    const int n = blued_pixels(before, column());
    best = std::max(best, n);
    if (!saved && n > 60) {
      const std::filesystem::path picture =
          std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_chain_lightning.png";
      save_window_picture(x, picture.string().c_str());
      saved = true;
    }
    if (!went_off && struck()) went_off = std::chrono::steady_clock::now();
    if (went_off && (saved || std::chrono::steady_clock::now() > *went_off + 2s)) break;
  }
  ASSERT_TRUE(went_off) << "the Lightning trap never went off\n" << context();
  EXPECT_GT(best, 60) << "at most " << best << " pixels of the column over the trap turned violet-blue\n"
                      << context();
}

// How many pixels of `now` were lit gold over `before`: red up by more than
// `by`, more than green and well over twice as much as blue, as the click
// mark's (255, 205, 95) adds. Green ground sliding by as the view follows the
// walk changes green the most.
int warmed(const std::vector<qm::test::ScreenPixel>& before, const std::vector<qm::test::ScreenPixel>& now,
           int by) {
  if (before.size() != now.size()) return 0;
  int n = 0;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const int dr = now[i].r - before[i].r;
    const int dg = now[i].g - before[i].g;
    const int db = now[i].b - before[i].b;
    n += dr > by && dr >= dg && 2 * db < dr;
  }
  return n;
}

TEST_F(MarksRoadGl, ClickedGroundTileShowsTheGoldClickMark) {
  // A free, walkable tile three across and two up from the arrival, so the
  // character walks a while toward it.
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  bool found = false;
  int dx = 0;
  int dy = 0;
  for (const auto& [ox, oy] : {std::pair{-3, -2}, {3, -2}, {-3, 2}, {3, 2}, {-4, 0}, {4, 0}}) {
    const dw::Tile target{start.x + ox, start.y + oy};
    bool occupied = false;
    for (const dw::NpcPlace& npc : npcs) {
      occupied = occupied || (std::abs(npc.tile.x - target.x) <= 1 && std::abs(npc.tile.y - target.y) <= 1);
    }
    if (map.walkable(target.x, target.y) && !occupied) {
      dx = ox;
      dy = oy;
      found = true;
      break;
    }
  }
  ASSERT_TRUE(found) << "no free ground near the arrival";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  const int px = kPlayerScreenX + dx * kTile;
  const int py = kPlayerScreenY + dy * kTile;
  // Left of the clicked point, where the burst lies and the pointer's arrow
  // (down and right of its tip) does not.
  const auto region = [&] { return x.pixels(px - 18, py - 8, 14, 6); };
  rest_at(x, px, py);
  if (HasFatalFailure()) return;
  const std::vector<qm::test::ScreenPixel> before = region();
  x.click(px, py);
  // The pointer leaves right after the click, in the same queue: the first
  // frame that draws the cursor at the park spot has taken the click too,
  // and the mark's life (and the walk toward the tile) runs from there on
  // the client's clock. A busy machine may take a long while to that frame.
  x.move_to(kParkA.x, kParkA.y);
  int best = 0;
  std::optional<std::chrono::steady_clock::time_point> clicked;
  const auto sent = std::chrono::steady_clock::now();
  bool saved = false;
  while (clicked ? std::chrono::steady_clock::now() < *clicked + 700ms
                 : std::chrono::steady_clock::now() < sent + 30s) {
    best = std::max(best, warmed(before, region(), 8));
    if (!clicked && cursor_at(x, kParkA.x, kParkA.y)) clicked = std::chrono::steady_clock::now();
    if (!saved && clicked && std::chrono::steady_clock::now() > *clicked + 120ms) {
      const std::filesystem::path picture =
          std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_click_mark.png";
      save_window_picture(x, picture.string().c_str());
      saved = true;
    }
  }
  EXPECT_TRUE(clicked.has_value()) << "no frame took the click\n" << context();
  EXPECT_GE(best, 4) << "at most " << best << " pixels left of the clicked point turned gold\n" << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] { return record_has(dw::stage::kWalk); }, 5s))
      << "the click did not walk\n" << context();
}

}  // namespace
