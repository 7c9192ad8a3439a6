// The trap marks and the wheel drawn by the program's own renderer (Xvfb):
// the wheel through the game screen's frame, the map marks from a plain glow
// texture in a scratch data folder.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/ground_marks.h"
#include "client/windows/traps/trap_hud.h"
#include "client/windows/traps/trap_kinds.h"
#include "client/windows/traps/trap_state.h"
#include "client/world/player/player_record.h"
#include "client/world/render/event_prop_state.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "client/base/static_reset.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kWheelX = 400;
constexpr int kWheelY = 250;
const sf::Color kBackground(90, 90, 90);

// a over b at alpha a_alpha (0..255), as the blending does it.
sf::Color over(sf::Color b, std::uint32_t rgb, int alpha) {
  const auto mix = [&](int top, int bottom) {
    return static_cast<sf::Uint8>(std::lround((top * alpha + bottom * (255 - alpha)) / 255.0));
  };
  return {mix(static_cast<int>(rgb >> 16 & 0xFF), b.r), mix(static_cast<int>(rgb >> 8 & 0xFF), b.g),
          mix(static_cast<int>(rgb & 0xFF), b.b)};
}

bool near(sf::Color got, sf::Color want, int slack = 4) {
  const auto close = [slack](int a, int b) { return std::abs(a - b) <= slack; };
  return close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b);
}

std::string text_of(sf::Color c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class TrapHudGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    qm::shared::data::reset_packaged_layout_cache();
    TrapState::instance().reset();
    start_game();
  }
  void TearDown() override {
    stop_game();
    // The mark textures and the belt are kept per process: the next test
    // starts without them.
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  // The spell-area set as plain white squares, so a mark shows its tint;
  // with `glow_only` every texture but the glow is clear, so only the glows
  // light the ground.
  void write_mark_textures(bool glow_only = false) {
    const std::filesystem::path folder = dir.path() / "sprites" / "effects";
    std::filesystem::create_directories(folder);
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    sf::Image clear;
    clear.create(8, 8, sf::Color::Transparent);
    for (const char* name : {"rune", "swirl", "glow", "tile", "dot"}) {
      const sf::Image& picture = !glow_only || std::string(name) == "glow" ? white : clear;
      ASSERT_TRUE(picture.saveToFile((folder / (std::string("magic_area_") + name + ".png")).string()));
    }
  }

  void open_wheel(std::int32_t opened_ms_ago) {
    TrapState& s = TrapState::instance();
    s.wheel_open = 1;
    s.wheel_x = kWheelX;
    s.wheel_y = kWheelY;
    s.wheel_open_time = trap_now_ms() - opened_ms_ago;
  }

  // A frame of the game screen over grey with the mouse at (mx, my).
  sf::Image screen_frame(int mx, int my) {
    return shot_drawing(mx, my, [this] {
      const qm::shared::render::RgbaColor grey{kBackground.r, kBackground.g, kBackground.b, 255};
      renderer->fill_rect(0, 0, 800, 600, &grey);
      get_game_screen()->on_render();
    });
  }

  sf::Color at_sector(const sf::Image& shot, int sector, float radius) {
    const float a = trap_wheel_sector_angle(sector);
    return pixel_at(shot, static_cast<int>(std::lround(kWheelX + radius * std::cos(a))),
                    static_cast<int>(std::lround(kWheelY + radius * std::sin(a))));
  }

  // The map marks alone over black, under a view at tile (0, 0).
  sf::Image marks_frame() {
    return shot_drawing(0, 0, [this] { game.draw_world_traps(0, 0, 0, 0); });
  }
  // A tile's mark is centred on the tile's grid point.
  static sf::Color tile_centre(const sf::Image& shot, int tx, int ty) {
    return pixel_at(shot, tx * 32, ty * 32);
  }
  static sf::Color scaled(std::uint32_t rgb, float share) {
    return {static_cast<sf::Uint8>(std::lround((rgb >> 16 & 0xFF) * share)),
            static_cast<sf::Uint8>(std::lround((rgb >> 8 & 0xFF) * share)),
            static_cast<sf::Uint8>(std::lround((rgb & 0xFF) * share))};
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
};

TEST_F(TrapHudGl, HoveredQuarterTakesTheWarmFillOthersTheDarkOne) {
  struct Case {
    std::int32_t opened_ms_ago;
    float f;
  };
  for (const Case& c : {Case{500, 1.0f}, Case{60, 0.5f}}) {
    open_wheel(c.opened_ms_ago);
    // The mouse well right of the centre: quarter 1.
    const sf::Image shot = screen_frame(kWheelX + 50, kWheelY + 3);
    const sf::Color back = over(kBackground, 0x000000, static_cast<int>(std::lround(c.f * 90)));
    const sf::Color hovered = over(back, 0x302818, static_cast<int>(std::lround(c.f * 242)));
    const sf::Color plain = over(back, 0x0A0C0F, static_cast<int>(std::lround(c.f * 230)));
    EXPECT_TRUE(near(at_sector(shot, 1, 40), hovered))
        << "f " << c.f << ": " << text_of(at_sector(shot, 1, 40)) << " want " << text_of(hovered);
    for (int other : {0, 2, 3}) {
      EXPECT_TRUE(near(at_sector(shot, other, 40), plain))
          << "f " << c.f << " quarter " << other << ": " << text_of(at_sector(shot, other, 40))
          << " want " << text_of(plain);
    }
    // Between the rim of the quarters and the disc's edge only the disc lies.
    EXPECT_TRUE(near(at_sector(shot, 3, 65.5f), back)) << text_of(at_sector(shot, 3, 65.5f));
    // Outside the disc the frame is untouched.
    EXPECT_TRUE(near(at_sector(shot, 0, 75), kBackground)) << text_of(at_sector(shot, 0, 75));
  }
}

TEST_F(TrapHudGl, MouseOnTheCentreHoversNoQuarterAndAClosedWheelDrawsNothing) {
  open_wheel(500);
  const sf::Image centred = screen_frame(kWheelX, kWheelY - 20);
  const sf::Color back = over(kBackground, 0x000000, 90);
  const sf::Color plain = over(back, 0x0A0C0F, 230);
  for (int sector = 0; sector < 4; ++sector) {
    EXPECT_TRUE(near(at_sector(centred, sector, 40), plain))
        << sector << ": " << text_of(at_sector(centred, sector, 40));
  }
  TrapState::instance().wheel_open = 0;
  const sf::Image closed = screen_frame(kWheelX + 50, kWheelY);
  EXPECT_TRUE(near(at_sector(closed, 1, 40), kBackground)) << text_of(at_sector(closed, 1, 40));
}

TEST_F(TrapHudGl, UnarmedTrapBlinksThenShowsOwnBrighterThanForeign) {
  write_mark_textures();
  const std::uint32_t fire = trap_kind_colour(1);
  WorldTrap own;
  own.id = 1;
  own.x = 5;
  own.y = 4;
  own.owner = 1;
  own.kind = 1;
  WorldTrap foreign = own;
  foreign.id = 2;
  foreign.x = 8;
  foreign.owner = 2;
  const std::int32_t arms_at = 200'000;
  own.armed_at = arms_at;
  foreign.armed_at = arms_at;
  game.world_traps = {own, foreign};

  // A glow at intensity i lights the ground by 1.6 x 0.6 i of its colour.
  const auto lit = [fire](float intensity) { return scaled(fire, 0.96f * intensity); };
  // Before arming: a 400 ms blink, 0.75 a quarter in and 0.05 three quarters in.
  now = 180'000 + 100;
  const sf::Image bright = marks_frame();
  EXPECT_TRUE(near(tile_centre(bright, 5, 4), lit(0.75f))) << text_of(tile_centre(bright, 5, 4));
  EXPECT_TRUE(near(tile_centre(bright, 8, 4), lit(0.75f))) << text_of(tile_centre(bright, 8, 4));
  now = 180'000 + 300;
  const sf::Image dim = marks_frame();
  EXPECT_TRUE(near(tile_centre(dim, 5, 4), lit(0.05f))) << text_of(tile_centre(dim, 5, 4));
  now = 180'000 + 100 + 400;
  EXPECT_TRUE(near(tile_centre(marks_frame(), 5, 4), lit(0.75f))) << "one period later";

  now = arms_at;
  const sf::Image armed = marks_frame();
  EXPECT_TRUE(near(tile_centre(armed, 5, 4), lit(0.8f))) << text_of(tile_centre(armed, 5, 4));
  EXPECT_TRUE(near(tile_centre(armed, 8, 4), lit(0.45f))) << text_of(tile_centre(armed, 8, 4));
  // Size 26 reaches 26 pixels across and, laid flat on the ground, about 15 up and down.
  EXPECT_TRUE(near(pixel_at(armed, 5 * 32 + 24, 4 * 32), lit(0.8f)));
  EXPECT_TRUE(near(pixel_at(armed, 5 * 32 + 28, 4 * 32), sf::Color::Black));
  EXPECT_TRUE(near(pixel_at(armed, 5 * 32, 4 * 32 + 17), sf::Color::Black));
  EXPECT_TRUE(near(tile_centre(armed, 6, 4), sf::Color::Black));
}

TEST_F(TrapHudGl, MarksNeedTheMarkTextures) {
  WorldTrap t;
  t.x = 5;
  t.y = 4;
  t.kind = 1;
  game.world_traps = {t};
  EXPECT_TRUE(near(tile_centre(marks_frame(), 5, 4), sf::Color::Black));
}

TEST_F(TrapHudGl, AimedFireEightTilesAwayPulsesRedAndSixAwayShowsOrange) {
  write_mark_textures(true);
  game.player->tile_x = 10;
  game.player->tile_y = 10;
  TrapState& s = TrapState::instance();
  s.slots = {1, 0, 0, 0};
  s.armed_slot = 0;
  const auto throw_frame = [this](int tx, int ty) {
    return shot_drawing(0, 0, [&] { game.draw_trap_throw_area(tx, ty, 0, 0, 0, 0); });
  };
  // Read 12 pixels below a tile's centre: clear of its white core (10 high),
  // inside the glows of its own row and the row below (29 high, 52 wide:
  // the tile either side too), none from the row above.
  constexpr int kBelow = 12;
  const auto probe = [](const sf::Image& shot, int tx, int ty) { return pixel_at(shot, tx * 32, ty * 32 + kBelow); };
  // Glows of one colour over black: each screens the light before it.
  const auto glows = [](std::uint32_t rgb, float strength, int count) {
    const auto one = [&](int c) {
      const double lit = std::lround(std::clamp(1.6 * 0.6 * strength, 0.0, 1.0) * c) / 255.0;
      return static_cast<sf::Uint8>(std::lround(255.0 * (1.0 - std::pow(1.0 - lit, count))));
    };
    return sf::Color(one(static_cast<int>(rgb >> 16 & 0xFF)), one(static_cast<int>(rgb >> 8 & 0xFF)),
                     one(static_cast<int>(rgb & 0xFF)));
  };
  // How many glows of the 3 x 3 square around (cx, cy) light the probe of (tx, ty).
  const auto covering = [](int cx, int cy, int tx, int ty) {
    int n = 0;
    for (int gy = cy - 1; gy <= cy + 1; ++gy) {
      for (int gx = cx - 1; gx <= cx + 1; ++gx) n += std::abs(gx - tx) <= 1 && (gy == ty || gy == ty + 1);
    }
    return n;
  };
  const auto expect_square = [&](const sf::Image& shot, int cx, int cy, std::uint32_t rgb, float strength) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const sf::Color want = glows(rgb, strength, covering(cx, cy, cx + dx, cy + dy));
        EXPECT_TRUE(near(probe(shot, cx + dx, cy + dy), want, 6))
            << dx << "," << dy << ": " << text_of(probe(shot, cx + dx, cy + dy)) << " want " << text_of(want);
      }
    }
  };

  // At a crest of the pulse (sin 22 t = 1), then half a turn later (sin = -1);
  // the pulse counts from the marks' first look at the clock.
  const std::int64_t start = now - std::llround(static_cast<double>(seconds_since_start()) * 1000.0);
  const double crest = (std::numbers::pi / 2 + 2 * std::numbers::pi * 350) / 22.0;
  now = start + std::llround(crest * 1000.0);
  const sf::Image far = throw_frame(18, 10);
  expect_square(far, 18, 10, 0xFF3228, 1.0f);
  // Only the 3 x 3 square: the glow of the edge column reaches 52 pixels.
  EXPECT_TRUE(near(probe(far, 21, 10), sf::Color::Black)) << text_of(probe(far, 21, 10));
  EXPECT_TRUE(near(probe(far, 18, 12), sf::Color::Black)) << text_of(probe(far, 18, 12));
  now = start + std::llround((crest + std::numbers::pi / 22.0) * 1000.0);
  expect_square(throw_frame(18, 10), 18, 10, 0xFF3228, 0.5f);

  // Close enough: the trap's own colour at full strength.
  expect_square(throw_frame(16, 10), 16, 10, trap_kind_colour(1), 1.0f);

  // Not aiming: nothing.
  s.armed_slot = -1;
  EXPECT_TRUE(near(probe(throw_frame(16, 10), 16, 10), sf::Color::Black));
}

}  // namespace
