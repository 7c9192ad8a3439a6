// The NPC panel drawn by the real renderer (Xvfb): the portrait, the ring laid
// over it in the accent colour, and an option's icon land in the rectangles
// the panel hands back.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/hud/npc_panel.h"
#include "tests/support/temp_dir.h"

namespace {

class NpcPanelGl : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_npc_portrait_cache();
    // Long after opening: the panel rests.
    qm::shared::set_time_ms_source([] { return std::int64_t{100000}; });
    // A red face, a white ring between radii 70 and 81, a green icon.
    save(solid(164, sf::Color(220, 30, 30)), "sprites/effects/npcp_old_tom_s.png");
    sf::Image ring;
    ring.create(164, 164, sf::Color::Transparent);
    for (unsigned y = 0; y < 164; ++y) {
      for (unsigned x = 0; x < 164; ++x) {
        const double d = std::hypot(x - 81.5, y - 81.5);
        if (d >= 70 && d <= 81) ring.setPixel(x, y, sf::Color::White);
      }
    }
    save(ring, "sprites/effects/npcp_ring.png");
    save(solid(64, sf::Color(30, 220, 30)), "sprites/effects/npci_talk.png");
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
  }
  void TearDown() override {
    clear_npc_portrait_cache();
    qm::shared::set_time_ms_source({});
  }

  static sf::Image solid(unsigned side, sf::Color colour) {
    sf::Image img;
    img.create(side, side, colour);
    return img;
  }
  void save(const sf::Image& img, const std::string& logical) {
    const std::filesystem::path path = qm::shared::data::resolve_data_path(logical);
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(img.saveToFile(path.string())) << path;
  }
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  qm::test::TempDir dir;
  qm::test::ScopedWorkingDir cwd{dir.path()};
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
};

TEST_F(NpcPanelGl, RingOverThePortraitAndTheIconInItsCell) {
  const NpcPanelHits hits =
      draw_npc_interaction_panel(renderer.get(), 100, 80, "Old Tom's", {"Talk", "Cancel"}, 0, 0);
  const NpcPanelMetrics m = measure_npc_panel("Old Tom's", {"Talk", "Cancel"});
  ASSERT_EQ(m.portrait, 54);
  const sf::Image img = frame();
  const unsigned cx = 100 + 10 + 27;
  const unsigned cy = 80 + 36 + static_cast<unsigned>(m.body_height) / 2;

  // The face in the middle, untinted.
  const sf::Color face = img.getPixel(cx, cy);
  EXPECT_NEAR(face.r, 220, 6);
  EXPECT_NEAR(face.g, 30, 6);
  EXPECT_NEAR(face.b, 30, 6);
  // On the ring: the face blended toward the light blue accent at 0x5A.
  const sf::Color ring = img.getPixel(cx + 27, cy);
  const auto mix = [](int under, int over) { return (under * (255 - 0x5A) + over * 0x5A) / 255; };
  EXPECT_NEAR(ring.r, mix(220, 0x58), 8);
  EXPECT_NEAR(ring.g, mix(30, 0xC2), 8);
  EXPECT_NEAR(ring.b, mix(30, 0xFF), 8);
  // Outside the portrait's square the ring and face leave nothing red.
  const sf::Color beside = img.getPixel(cx + 31, cy);
  EXPECT_FALSE(beside.r > 150 && beside.g < 80) << int(beside.r) << "," << int(beside.g);

  // The first option's icon, 13 pixels square from (cell x + 5, cell y + 2.5).
  ASSERT_EQ(hits.options.size(), 2u);
  const auto& cell = hits.options[0];
  const sf::Color icon = img.getPixel(static_cast<unsigned>(cell.x + 5 + 6), static_cast<unsigned>(cell.y + 2 + 7));
  EXPECT_NEAR(icon.g, 220, 8);
  EXPECT_LT(icon.r, 60);
  // Just right of it, the cell's own background.
  const sf::Color after = img.getPixel(static_cast<unsigned>(cell.x + 5 + 15), static_cast<unsigned>(cell.y + 9));
  EXPECT_FALSE(after.g > 180 && after.r < 60) << "the icon is 13 pixels wide";
}

}  // namespace
