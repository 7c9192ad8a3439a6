// The aimed spell's ground marks through the program itself (Xvfb): with the
// spell circle setting on, a press on Fire Field's row of the spell book
// readies it, and the mouse over a tile near the character lights the
// square the spell will strike.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "client/windows/magic/dialog_box_magic.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/spell_service.h"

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
// The square (five tiles across) around the aimed tile, and the tiles' warm
// glow there: red and green both lit far above the demo ground.
constexpr int kAreaLeft = kAimX - 2 * kTile - kTile / 2;
constexpr int kAreaTop = kAimY - 2 * kTile - kTile / 2;
constexpr int kAreaSide = 5 * kTile;

int glow_pixels(qm::test::XTestDriver& x) {
  const std::vector<qm::test::ScreenPixel> shot = x.pixels(kAreaLeft, kAreaTop, kAreaSide, kAreaSide);
  int n = 0;
  for (const qm::test::ScreenPixel& p : shot) n += p.r >= 220 && p.g >= 160 && p.r >= p.b + 40;
  return n;
}

class MarksRoadGl : public RoadFixture {};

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
  ASSERT_TRUE(move_for_a_frame(x, kAimX, kAimY)) << context();
  std::this_thread::sleep_for(300ms);
  const int before = glow_pixels(x);

  const auto book_shown = [&] {
    return x.count_colour(kBookTitleX, kBookTitleY, 110, 27, kBookTitle, 24) > 8;
  };
  bool lit = false;
  for (int attempt = 0; attempt < 3 && !lit; ++attempt) {
    if (!book_shown()) x.press_chord({"F7"});
    ASSERT_TRUE(qm::test::wait_until(book_shown, 5s)) << "no spell book after F7\n" << context();
    ASSERT_TRUE(tap(x, kRowX, kRowY)) << context();
    // The casting motion runs before the aim starts; the aiming cursor is
    // not the one the fixture looks for, so the move gets time instead.
    std::this_thread::sleep_for(800ms);
    x.move_to(kAimX, kAimY);
    lit = qm::test::wait_until([&] { return glow_pixels(x) > before + kAreaSide * kAreaSide / 10; }, 4s);
  }
  std::string picture = QM_ROAD_SCREENSHOT_PATH;
  picture.replace(picture.rfind(".png"), 4, "_marks.png");
  save_window_picture(x, picture.c_str());
  EXPECT_TRUE(lit) << "aiming Fire Field lit " << glow_pixels(x) << " pixels of its square, " << before
                   << " before\n" << context();
}

}  // namespace
