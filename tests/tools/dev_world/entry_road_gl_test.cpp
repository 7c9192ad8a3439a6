// The first minute in the world through the program itself (Xvfb): the
// windows the game opens by itself at entry (the release notes, the news, the
// class offer) stand one at a time, a tap on the ground beside the standing
// one walks, and each closed by its own means brings the next.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/ui/skin/window_skin.h"
#include "client/windows/news/dialog_box_news.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The world's rows above the HUD, and a margin from the screen's edges.
constexpr int kWorldTop = 60;
constexpr int kWorldBottom = 480;
// The release notes and the news stand where their windows are built; the
// character window at its corner, drawn scaled.
constexpr int kNotesX = 90;
constexpr int kNotesY = 36;
constexpr int kNotesHeader = 30;
constexpr int kNewsX = 220;
constexpr int kNewsY = 90;
constexpr int kSheetHeader = 34;
constexpr int kSheetWidth = 360;

// The part of the screen a window covers, left edge and right edge.
struct Band {
  int left = 0;
  int right = 0;
};

class EntryRoadGl : public RoadFixture {
 protected:
  // Mostly near black: the dark bodies of the windows over the bright ground.
  static bool dark(const ScreenPixel& p) { return p.r + p.g + p.b < 120; }
  int dark_share_percent(qm::test::XTestDriver& x, int px, int py, int w, int h) {
    const std::vector<ScreenPixel> pixels = x.pixels(px, py, w, h);
    int n = 0;
    for (const ScreenPixel& p : pixels) n += dark(p) ? 1 : 0;
    return pixels.empty() ? 0 : n * 100 / static_cast<int>(pixels.size());
  }
  // The character window's left column, beside the release notes and the
  // news.
  bool sheet_shown(qm::test::XTestDriver& x) { return dark_share_percent(x, 22, 100, 64, 300) > 60; }
  // The news' footer, whose last rows reach below the release notes.
  bool news_footer_shown(qm::test::XTestDriver& x) {
    return dark_share_percent(x, kNewsX + 4, kNotesY + DialogBox_PatchNotes::kHeight + 1, DialogBox_News::kWidth - 8,
                              2) > 90;
  }
  bool offer_shown(qm::test::XTestDriver& x) { return x.count_colour(16, 76, 316, 20, kOfferTitle, 12) > 20; }

  // Where Alba stands once her walk is over: her last step.
  dw::Tile standing_tile(qm::test::XTestDriver& x) {
    EXPECT_TRUE(walk_stopped(x, 30s)) << "she never stood still\n" << context();
    dw::Tile at{start.x, start.y};
    for (const std::string& line : record()) {
      int wx = 0;
      int wy = 0;
      if (std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) at = {wx, wy};
    }
    return at;
  }
  // The window over (px, py, w, h) done drawing itself in: the share of its
  // dark body the same over two frames (a fade changes it every frame; the
  // world's sparkles through it and the parked cursor are too small to).
  bool window_still(qm::test::XTestDriver& x, int px, int py, int w, int h) {
    return qm::test::wait_until(
        [&] {
          const int share = dark_share_percent(x, px, py, w, h);
          return wait_for_frame(x) && dark_share_percent(x, px, py, w, h) == share;
        },
        10s);
  }
  // A tap on a free ground tile drawn inside `band`, clear of every window
  // there; true once the server takes a step.
  bool walks_by_a_tap_in(qm::test::XTestDriver& x, Band band) {
    const dw::Tile at = standing_tile(x);
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -12; dx <= 12; ++dx) {
        const dw::Tile target{at.x + dx, at.y + dy};
        const int sx = kPlayerScreenX + dx * kTile;
        const int sy = kPlayerScreenY + dy * kTile;
        if ((dx == 0 && dy == 0) || sx < band.left || sx > band.right || sy < kWorldTop || sy > kWorldBottom) continue;
        bool occupied = false;
        for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == target;
        if (occupied || !map.walkable(target.x, target.y)) continue;
        const int walks = record_count(dw::stage::kWalk);
        if (!tap(x, sx, sy)) return false;
        const bool walked = qm::test::wait_until([&] { return record_count(dw::stage::kWalk) > walks; }, 5s);
        x.move_to(kParkA.x, kParkA.y);
        return walked;
      }
    }
    ADD_FAILURE() << "no free ground tile in " << band.left << ".." << band.right;
    return false;
  }
  // The screen as it stands, beside the road's own picture.
  void save_screen(qm::test::XTestDriver& x, const std::string& name) {
    const std::vector<ScreenPixel> shot = x.pixels(0, 0, kScreenWidth, kScreenHeight);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
    sf::Image image;
    image.create(kScreenWidth, kScreenHeight);
    for (int py = 0; py < kScreenHeight; ++py) {
      for (int px = 0; px < kScreenWidth; ++px) {
        const ScreenPixel& p = shot[static_cast<std::size_t>(py * kScreenWidth + px)];
        image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py), sf::Color(p.r, p.g, p.b));
      }
    }
    const std::filesystem::path path = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / name;
    EXPECT_TRUE(image.saveToFile(path.string())) << path;
  }

  // The generated world's ground and people, once it is written.
  void read_world() {
    map = dw::DemoMap::load(game_folder);
    start = dw::demo_start_tile(map);
    npcs = dw::place_npcs(map, {start.x, start.y});
  }

  dw::DemoMap map;
  dw::StartTile start;
  std::vector<dw::NpcPlace> npcs;
};

TEST_F(EntryRoadGl, TheEntrysWindowsStandOneAtATimeAndEachClosedBringsTheNext) {
  read_world();
  qm::test::XTestDriver x;
  arrive(x);
  if (HasFatalFailure()) return;

  // The release notes first, alone: neither the class offer's window beside
  // them nor the news' footer below them.
  ASSERT_TRUE(qm::test::wait_until([&] { return notes_shown(x); }, 30s)) << "no release notes\n" << context();
  EXPECT_TRUE(window_still(x, kNotesX, kNotesY, DialogBox_PatchNotes::kWidth, DialogBox_PatchNotes::kHeight))
      << context();
  save_screen(x, "road_entry_1_notes.png");
  EXPECT_FALSE(sheet_shown(x)) << "the class offer stands under the notes";
  EXPECT_FALSE(news_footer_shown(x)) << "the news stands under the notes";
  EXPECT_TRUE(walks_by_a_tap_in(x, {kNotesX + DialogBox_PatchNotes::kWidth + 8, kScreenWidth - 8}))
      << "a tap beside the notes did not walk\n" << context();
  EXPECT_TRUE(notes_shown(x));

  // Their close button brings the news.
  const auto notes_close = window_close_button_rect(DialogBox_PatchNotes::kWidth, kNotesHeader);
  ASSERT_TRUE(tap(x, kNotesX + notes_close.x + notes_close.width / 2, kNotesY + notes_close.y + notes_close.height / 2))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !notes_shown(x); }, 5s)) << "the notes stay\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return news_shown(x); }, 10s)) << "no news after the notes\n" << context();
  EXPECT_TRUE(window_still(x, kNewsX, kNewsY, DialogBox_News::kWidth, DialogBox_News::kHeight)) << context();
  save_screen(x, "road_entry_2_news.png");
  EXPECT_FALSE(sheet_shown(x)) << "the class offer stands beside the news";
  EXPECT_TRUE(walks_by_a_tap_in(x, {kNewsX + DialogBox_News::kWidth + 8, kScreenWidth - 8}))
      << "a tap beside the news did not walk\n" << context();

  // The news has only the right click to close it; the class offer follows.
  rest_at(x, kNewsBarX + kNewsBarW / 2, kNewsBarY + kNewsBarH / 2);
  x.click(kNewsBarX + kNewsBarW / 2, kNewsBarY + kNewsBarH / 2, 3);
  ASSERT_TRUE(qm::test::wait_until([&] { return !news_shown(x); }, 5s)) << "the news stays\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return offer_shown(x); }, 10s)) << "no class offer\n" << context();
  EXPECT_TRUE(window_still(x, kCharacterX, kCharacterY, static_cast<int>(kSheetWidth * kCharacterScale),
                           static_cast<int>(493 * kCharacterScale)))
      << context();
  save_screen(x, "road_entry_3_class.png");
  EXPECT_FALSE(news_shown(x));
  EXPECT_FALSE(notes_shown(x));
  const int sheet_right = kCharacterX + static_cast<int>(kSheetWidth * kCharacterScale);
  EXPECT_TRUE(walks_by_a_tap_in(x, {sheet_right + 8, kScreenWidth - 8}))
      << "a tap beside the class offer did not walk\n" << context();

  // The character window's close button leaves the world clear.
  const auto sheet_close = window_close_button_rect(kSheetWidth, kSheetHeader);
  ASSERT_TRUE(tap(x, kCharacterX + static_cast<int>((sheet_close.x + sheet_close.width / 2) * kCharacterScale),
                  kCharacterY + static_cast<int>((sheet_close.y + sheet_close.height / 2) * kCharacterScale)))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !offer_shown(x) && !sheet_shown(x); }, 5s))
      << "the class offer stays\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  // The world clear of the closed window, standing so over two frames.
  const auto world_dark = [&] {
    return dark_share_percent(x, 40, kWorldTop, kScreenWidth - 80, kWorldBottom - kWorldTop);
  };
  qm::test::wait_until([&] { return world_dark() < 20; }, 10s);
  EXPECT_TRUE(window_still(x, 40, kWorldTop, kScreenWidth - 80, kWorldBottom - kWorldTop)) << context();
  save_screen(x, "road_entry_4_clear.png");
  EXPECT_FALSE(notes_shown(x));
  EXPECT_FALSE(news_shown(x));
  EXPECT_FALSE(offer_shown(x));
  EXPECT_LT(dark_share_percent(x, 40, kWorldTop, kScreenWidth - 80, kWorldBottom - kWorldTop), 20)
      << "a window still stands over the world";
  EXPECT_TRUE(walks_by_a_tap_in(x, {40, kScreenWidth - 40})) << "the clear world did not walk\n" << context();
}

}  // namespace
