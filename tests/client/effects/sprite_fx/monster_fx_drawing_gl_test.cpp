// A monster effect file with a real page picture, drawn by the started
// game's renderer (Xvfb) and read back: its slice adds the page's colour to
// the dark frame at the monster's point and nowhere beside it.
#include "client/effects/sprite_fx/monster_fx_playback.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/core/game_mode_manager.h"
#include "client/render/renderer.h"
#include "tests/client/started_game_gl.h"
#include "tests/support/asset_writer.h"

namespace {

constexpr std::int64_t kNow = 500000;
const sf::Color kPage(200, 120, 40);
const qm::shared::render::RgbaColor kDark{10, 10, 10, 255};

class MonsterFxDrawingGl : public qm::test::StartedGameGl {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([] { return kNow; });
    start_game();
  }
  void TearDown() override {
    monster_fx::clear_playback();
    monster_fx::clear_effect_files();
    GameModeManager::instance().reset();
    stop_game();
    qm::shared::set_time_ms_source({});
    qm::shared::reset_process_statics();
  }
};

TEST_F(MonsterFxDrawingGl, ASliceAddsItsPagesColourAtTheMonster) {
  const std::filesystem::path effects = folder.path() / "sprites/effects";
  std::filesystem::create_directories(effects);
  sf::Image image;
  image.create(16, 16, kPage);
  ASSERT_TRUE(image.saveToFile((effects / "page.png").string()));
  qm::test::write_text(effects / "m2fx_test.json", R"({"type_id": 12, "pages": ["page.png"],
    "attack": {"ms": 1000, "dirs": [[],[],[],[],[[0,0,0,16,16,0,0]],[],[],[]]}})");
  monster_fx::scan_effect_files(effects);
  const monster_fx::EffectDef* def = monster_fx::find(12);
  ASSERT_NE(def, nullptr);
  ASSERT_EQ(def->pages.size(), 1u);
  ASSERT_NE(def->pages[0], nullptr);

  game.camera.x = 0;
  game.camera.y = 0;
  monster_fx::start(def, &def->attack, 12, 5, 10, 10, 10, 11, static_cast<std::int32_t>(kNow));  // screen (320, 320)

  renderer->begin_frame();
  renderer->fill_rect(0, 0, renderer->logical_width(), renderer->logical_height(), &kDark);
  monster_fx::draw_all(&game);
  const sf::Image frame = read_back();

  const unsigned k = frame.getSize().x / static_cast<unsigned>(renderer->logical_width());
  ASSERT_GE(k, 1u);
  const sf::Color lit = frame.getPixel(328 * k, 328 * k);
  EXPECT_NEAR(lit.r, 210, 6);
  EXPECT_NEAR(lit.g, 130, 6);
  EXPECT_NEAR(lit.b, 50, 6);
  const sf::Color beside = frame.getPixel(300 * k, 328 * k);
  EXPECT_NEAR(beside.r, 10, 3);
  EXPECT_NEAR(beside.g, 10, 3);
}

}  // namespace
