// Teleport map pictures drawn by the program's own renderer (Xvfb): the
// picture with its darkened edges, the arrival marker at the centre of the
// central view, and the dark box of a destination without a picture.
#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "client/assets/install_layout.h"
#include "client/windows/teleport/teleport_previews.h"
#include "client/windows/stores/server_list_stores.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
namespace tp = qm::client::teleport_panel;

namespace {

constexpr int kBoxX = 100;
constexpr int kBoxY = 100;
constexpr int kBoxW = 400;
constexpr int kBoxH = 300;

class TeleportPreviewsGl : public qm::test::FreshGameScreenGl {
 protected:
  void SetUp() override {
    FreshGameScreenGl::SetUp();
    qm::shared::data::reset_packaged_layout_cache();
    fs::create_directories(dir.path() / "sprites/interface");
    tp::set_backdrop_starter([](std::function<void()> body) {
      body();
      return true;
    });
    ::TeleportDestinationEntry e;
    e.index = 7;
    e.name = "Field";
    e.map_name = "Field";
    ::teleport_destination_store().append(e);
  }
  void TearDown() override {
    ::teleport_destination_store().clear();
    qm::shared::data::reset_packaged_layout_cache();
    FreshGameScreenGl::TearDown();
  }
  void write_picture(const sf::Color& colour) {
    sf::Image image;
    image.create(1300, 1000, colour);
    ASSERT_TRUE(image.saveToFile((dir.path() / "sprites/interface/teleport_map_field.jpg").string()));
  }
  sf::Image shot_preview(bool allow_arrival) {
    // The first call starts and takes the decode; the second draws the picture.
    bool loading = false;
    (void)tp::backdrop_for("Field", 0, loading);
    return shot_drawing(0, 0, [&] {
      tp::draw_teleport_preview(game, 0, kBoxX, kBoxY, kBoxW, kBoxH, 1.0f, allow_arrival, 0);
    });
  }
  static int brightness(const sf::Color& c) { return c.r + c.g + c.b; }

  qm::test::TempDir dir;
};

TEST_F(TeleportPreviewsGl, VignetteDarkensTheEdge) {
  qm::test::ScopedWorkingDir cwd(dir.path());
  write_picture(sf::Color(200, 200, 200));
  const sf::Image shot = shot_preview(false);
  const sf::Color centre = pixel_at(shot, kBoxX + kBoxW / 2, kBoxY + kBoxH / 2);
  EXPECT_TRUE(qm::test::colour_near(centre, sf::Color(200, 200, 200), 12))
      << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  const int edges[][2] = {{kBoxX + 1, kBoxY + kBoxH / 2},
                          {kBoxX + kBoxW - 2, kBoxY + kBoxH / 2},
                          {kBoxX + kBoxW / 2, kBoxY + 1},
                          {kBoxX + kBoxW / 2, kBoxY + kBoxH - 2}};
  for (const auto& at : edges) {
    const sf::Color edge = pixel_at(shot, at[0], at[1]);
    // About 72 % black at the very edge.
    EXPECT_LT(brightness(edge), brightness(centre) / 2) << at[0] << "," << at[1];
    EXPECT_GT(brightness(edge), 60) << at[0] << "," << at[1];
  }
  // Outside the box nothing is drawn.
  EXPECT_EQ(brightness(pixel_at(shot, kBoxX - 3, kBoxY + kBoxH / 2)), 0);
}

TEST_F(TeleportPreviewsGl, ArrivalMarksTheCentreOfTheCentralView) {
  qm::test::ScopedWorkingDir cwd(dir.path());
  std::ofstream(dir.path() / tp::kTeleportFactsFile) << R"({"field": {"arrival": [0.5, 0.5]}})";
  tp::reset_teleport_map_facts();
  write_picture(sf::Color(0, 0, 0));
  // Where the picture's centre lands after the pan at this moment.
  const double iw = 1300.0;
  const double ih = 1000.0;
  const double vw = iw / 1.3;
  const double t = vw;
  const double v = vw * kBoxH / kBoxW;
  const double cx = std::clamp(std::sin(now / 9000.0) * (iw - t) * 0.35 + iw / 2, t / 2, iw - t / 2);
  const double cy = std::clamp(std::cos(now / 11000.0) * (ih - v) * 0.3 + ih / 2, v / 2, ih - v / 2);
  const double scale = kBoxW / t;
  const int mx = static_cast<int>(std::lround((iw / 2 - (cx - t / 2)) * scale + kBoxX));
  const int my = static_cast<int>(std::lround((ih / 2 - (cy - v / 2)) * scale + kBoxY));
  ASSERT_GT(mx, kBoxX + 8);
  ASSERT_LT(mx, kBoxX + kBoxW - 8);

  const sf::Image with = shot_preview(true);
  // The inner diamond in the marker's light colour sits on that point.
  EXPECT_GT(brightness(pixel_at(with, mx, my)), 400) << mx << "," << my;
  const sf::Image without = shot_preview(false);
  EXPECT_LT(brightness(pixel_at(without, mx, my)), 30);
}

TEST_F(TeleportPreviewsGl, MissingPictureShowsTheDarkBox) {
  qm::test::ScopedWorkingDir cwd(dir.path());
  const sf::Image shot = shot_preview(true);
  // The gradient runs from (30, 30, 34) at the top to (11, 12, 14) at the foot.
  const sf::Color top = pixel_at(shot, kBoxX + 10, kBoxY + 1);
  const sf::Color foot = pixel_at(shot, kBoxX + 10, kBoxY + kBoxH - 2);
  EXPECT_TRUE(qm::test::colour_near(top, sf::Color(30, 30, 34), 4)) << int(top.r);
  EXPECT_TRUE(qm::test::colour_near(foot, sf::Color(11, 12, 14), 4)) << int(foot.r);
  // "No preview" in its light grey on the middle row.
  int lit = 0;
  for (int x = kBoxX; x < kBoxX + kBoxW; ++x) {
    for (int y = kBoxY + kBoxH / 2 - 10; y < kBoxY + kBoxH / 2 + 11; ++y) {
      if (brightness(pixel_at(shot, x, y)) > 200) ++lit;
    }
  }
  EXPECT_GT(lit, 10);
}

}  // namespace
