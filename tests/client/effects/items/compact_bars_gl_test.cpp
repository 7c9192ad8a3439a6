// The super-compact arcs drawn by the program's own renderer (Xvfb) round the
// local player from ring pictures in a scratch data folder: the health arc's
// red reads back on the left of the feet within its sweep, and only at the
// super-compact style.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/install_layout.h"
#include "client/base/static_reset.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/items/compact_bars.h"
#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/support/net_static_data.h"
#include "tests/support/temp_dir.h"

namespace {

// Draws the arcs into a real frame and judges them by counting coloured pixels. The fixture starts
// a game with known maxima and works out the ring's centre on screen; write_rings() saves
// flat-coloured ring pictures, frame() sets style and health and takes the shot, and read() sorts
// its pixels by colour and angle. The pictures must be written before the first frame at the
// super-compact style, because a failed load is kept.
constexpr int kSide = 132;
const sf::Color kBase(20, 18, 24, 150);
const sf::Color kHp(220, 30, 30);
const sf::Color kMp(30, 80, 230);
const sf::Color kPoison(40, 200, 60);

// The limits tell the ring colours apart after drawing: kHp (220, 30, 30) passes here and kMp (30,
// 80, 230) passes is_mp(), while kBase and kPoison pass neither.
bool is_hp(const sf::Color& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool is_mp(const sf::Color& c) { return c.b > 150 && c.r < 90 && c.g < 130; }

class CompactBarsGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override {
    // Trail and picture state outlive a single test, so they are reset before the game starts and
    // once more after it stops.
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
    start_game();
    if (game.map_data == nullptr) game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 100;
    game.map_data->map_size_y = 100;
    // Maxima of 120 hit points and 40 mana, from the balance table's formulas.
    const qm::test::Bytes balance =
        qm::test::balance_message(qm::test::balance_payload({{"max_hp", "vit * 10", ""}, {"max_mp", "mag * 4", ""}}, {}));
    // The formulas go in as the server's message would, so vitality 12 gives 12 * 10 = 120 hit
    // points and magic 10 gives 10 * 4 = 40 mana.
    game.on_login_static_table(qm::shared::net::kMsgBalanceConfig, balance.data(), balance.size());
    game.player->vitality = 12;
    game.player->magic = 10;
    game.player->x = 12;
    game.player->y = 12;
    ASSERT_GT(game.calc_max_hp(), 1);
    ASSERT_GT(game.calc_max_mp(), 0);
    game.player->mp = game.calc_max_mp();
    ASSERT_TRUE(game.local_player_screen_position(feet_x, feet_y));
    // One unit of the ring's layout is 1 / 0.67, about 1.49 pixels, so the centre lies about 1.5
    // pixels left of the feet and 37.3 above them.
    const float e = 1.0f / 0.67f;
    cx = feet_x - e;
    cy = feet_y - 25.0f * e;
    // The ring reaches about 33 / 0.67 = 49 pixels from its centre; a margin of 60 keeps it wholly
    // inside the 800 by 600 shot, so no part is lost to the screen's edge.
    ASSERT_GT(cx, 60.0f);
    ASSERT_LT(cx, 740.0f);
    ASSERT_GT(cy, 60.0f);
    ASSERT_LT(cy, 540.0f);
  }
  void TearDown() override {
    stop_game();
    qm::shared::reset_process_statics();
    qm::shared::data::reset_packaged_layout_cache();
  }

  // Writes the four ring pictures except the one named in `skip`, which is how a test makes a
  // picture missing.
  void write_rings(const std::string& skip = "") {
    const std::filesystem::path folder = dir.path() / "sprites" / "interface" / "button_bar";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, sf::Color> rings[] = {{"super_compact_base.png", kBase},
                                                       {"super_compact_hp.png", kHp},
                                                       {"super_compact_mp.png", kMp},
                                                       {"super_compact_poison.png", kPoison}};
    for (const auto& [name, colour] : rings) {
      if (name == skip) continue;
      sf::Image image;
      image.create(kSide, kSide, sf::Color::Transparent);
      const float half = kSide / 2.0f;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
          // With half = 66 the band covers radii from 36.3 to 49.5 pixels; the rest stays
          // transparent.
          if (d >= 0.55f * half && d <= 0.75f * half) {
            image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), colour);
          }
        }
      }
      ASSERT_TRUE(image.saveToFile((folder / name).string()));
    }
  }

  sf::Image frame(int style, float hp_fraction) {
    ConfigManager::get().display.hudStyle = style;
    // Rounded to whole hit points: half of 120 is 60.
    game.player->hp = static_cast<std::int32_t>(std::lround(game.calc_max_hp() * hp_fraction));
    return shot_drawing(0, 0, [this] { CompactBars::draw(game); });
  }

  // The angle of a pixel round the ring's centre, 0..360, clockwise on screen.
  float degrees_at(int x, int y) const {
    // Half a pixel is added to measure from the pixel's middle. Screen y grows downwards, so 90 is
    // below the centre, 180 is left of it and the angle runs clockwise.
    float d = std::atan2(static_cast<float>(y) + 0.5f - cy, static_cast<float>(x) + 0.5f - cx) * 180.0f /
              3.14159265f;
    if (d < 0.0f) d += 360.0f;
    return d;
  }

  struct Reading {
    int hp = 0;
    int mp = 0;
    int lit = 0;
    int hp_right = 0;       // hit-point colour right of the centre
    int hp_outside = 0;     // hit-point colour outside the expected sweep
  };
  // Goes over the whole 800 by 600 shot. `lit` counts whatever is not pure black, so it is zero
  // when nothing was drawn.
  Reading read(const sf::Image& shot, float last_degrees) const {
    Reading r;
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        const sf::Color c = pixel_at(shot, x, y);
        if ((c.r | c.g | c.b) != 0) ++r.lit;
        if (is_mp(c)) ++r.mp;
        if (!is_hp(c)) continue;
        ++r.hp;
        if (static_cast<float>(x) + 0.5f > cx + 1.0f) ++r.hp_right;
        const float d = degrees_at(x, y);
        // Two degrees of slack at both ends allow for pixels that the wedge's slanted edge cuts
        // through.
        if (d < 128.0f - 2.0f || d > last_degrees + 2.0f) ++r.hp_outside;
      }
    }
    return r;
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  float feet_x = 0.0f;
  float feet_y = 0.0f;
  float cx = 0.0f;
  float cy = 0.0f;
};

TEST_F(CompactBarsGl, FullHealthFillsTheLeftSweepAndHalfOnlyItsLowerHalf) {
  write_rings();
  const struct {
    float hp;
    float last_degrees;
  } cases[] = {{1.0f, 232.0f}, {0.5f, 180.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hp);
    // Without this the half-health case would start with the trail still at full, and the trail's
    // red would fill the sweep from 180 to 232 degrees.
    compact_bars::trail_state() = compact_bars::Trail{};
    const sf::Image shot = frame(4, c.hp);
    const Reading r = read(shot, c.last_degrees);
    EXPECT_GT(r.hp, 150) << "the red band of the hit-point arc";
    EXPECT_EQ(r.hp_right, 0) << "nothing of it right of the feet";
    EXPECT_EQ(r.hp_outside, 0) << "nothing of it outside 128.." << c.last_degrees << " degrees";
    EXPECT_GT(r.mp, 150) << "the mana arc on the right";
    // Along the band's middle: red inside the sweep, none just past its end.
    const float mid = 0.65f * 33.0f / 0.67f;
    // The middle of the band is 0.65 * 33 / 0.67, about 32 pixels from the centre, so at(180)
    // reads the pixel 32 to the left.
    const auto at = [&](float degrees) {
      const float a = degrees * 3.14159265f / 180.0f;
      return pixel_at(shot, static_cast<int>(cx + std::cos(a) * mid), static_cast<int>(cy + std::sin(a) * mid));
    };
    EXPECT_TRUE(is_hp(at(140.0f)));
    EXPECT_TRUE(is_hp(at(c.last_degrees - 8.0f)));
    // At half health 172 degrees is red and 188 is not; at full health the pair is 224 and 240.
    EXPECT_FALSE(is_hp(at(c.last_degrees + 8.0f)));
    EXPECT_TRUE(is_mp(at(0.0f)));
  }
}

TEST_F(CompactBarsGl, OnlyTheSuperCompactStyleDrawsAndOnlyWithItsPictures) {
  write_rings();
  for (const int style : {3, 5, 1}) {
    SCOPED_TRACE(style);
    EXPECT_EQ(read(frame(style, 1.0f), 232.0f).lit, 0);
  }
  // The same pictures do draw at style 4, so the zeros above come from the style and not from a
  // failed load.
  EXPECT_GT(read(frame(4, 1.0f), 232.0f).hp, 150);
}

// One missing picture keeps the ring off, and it is not looked for again.
TEST_F(CompactBarsGl, AMissingPictureLeavesTheRingOffForTheRun) {
  write_rings("super_compact_mp.png");
  // This frame makes the load fail; the files are complete only afterwards.
  EXPECT_EQ(read(frame(4, 1.0f), 232.0f).lit, 0);
  write_rings();
  EXPECT_EQ(read(frame(4, 1.0f), 232.0f).lit, 0) << "a failed load is not retried";
}

}  // namespace
