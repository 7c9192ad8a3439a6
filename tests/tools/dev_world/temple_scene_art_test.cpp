// The demo install's temple scene file as the generator writes it, read back
// through the client's scene reader, and the "/dev temple" control.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <fstream>
#include <sstream>

#include "client/effects/sprite_fx/temple_scene_file.h"
#include "client/net/messages.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_temple_scene.h"
#include "tools/dev_world/temple_scene_trigger.h"

namespace {

namespace dw = qm::dev_world;

// Checks the generated temple scene from three sides: the scene text as the client parses it, the
// pixels of the page it draws from, and the control message that starts it. The first two tests
// depend on the same layout, with the head's cell at the left of the page and the glow's cell
// beginning at x = kTempleHeadSize. The expected sizes, colours and times come from the
// generator's constants, so changing one there moves both sides of the comparison.
TEST(TempleSceneArt, TheFileHasFourHeadsAndAGlowUntilTheBoss) {
  qm::test::TempDir dir;
  dw::write_temple_scene_art(dir.path());
  std::ifstream in(dir.path() / dw::kTempleSceneFile);
  std::stringstream text;
  text << in.rdbuf();
  const auto scene = temple_scene::parse_scene(text.str());
  ASSERT_TRUE(scene.has_value());
  ASSERT_EQ(scene->pages.size(), 1u);
  EXPECT_EQ(scene->pages[0], std::optional<std::string>(dw::kTempleScenePage));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sprites/effects" / dw::kTempleScenePage));
  ASSERT_EQ(scene->heads.size(), 4u);
  for (const temple_scene::Head& head : scene->heads) {
    // Only the distance from the centre is checked, so a head at minus the reach passes as well as
    // one at plus the reach.
    EXPECT_FLOAT_EQ(std::abs(head.x), static_cast<float>(dw::kTempleHeadReach));
    for (const temple_scene::Pose* pose : {&head.stand, &head.glow, &head.throwing, &head.blow}) {
      ASSERT_EQ(pose->frames.size(), 1u);
      EXPECT_EQ(pose->frames[0].front().w, dw::kTempleHeadSize);
    }
  }
  ASSERT_EQ(scene->layers.size(), 1u);
  // The glow's loop and the breaking of the heads share one time, so the glow lasts exactly until
  // the heads break.
  EXPECT_EQ(scene->layers[0].loop_until_ms, dw::kTempleBossMs);
  EXPECT_EQ(scene->layers[0].frames[0].front().x, dw::kTempleHeadSize);
  EXPECT_EQ(scene->timeline.heads_break_ms, dw::kTempleBossMs);
}

TEST(TempleSceneArt, ThePageHoldsTheMagentaHeadAndTheGoldGlow) {
  const qm::test::Bytes png = dw::temple_scene_page();
  sf::Image image;
  ASSERT_TRUE(image.loadFromMemory(png.data(), png.size()));
  const sf::Color head = image.getPixel(dw::kTempleHeadSize / 2, dw::kTempleHeadSize / 2);
  EXPECT_EQ(head, sf::Color(dw::kTempleHeadRed, dw::kTempleHeadGreen, dw::kTempleHeadBlue));
  // Half a glow to the right of the head's cell and half a glow down is the glow's centre.
  const sf::Color glow = image.getPixel(dw::kTempleHeadSize + dw::kTempleGlowSize / 2, dw::kTempleGlowSize / 2);
  EXPECT_EQ(glow, sf::Color(dw::kTempleGlowRed, dw::kTempleGlowGreen, dw::kTempleGlowBlue));
  EXPECT_EQ(image.getPixel(dw::kTempleHeadSize, 0).a, 0) << "the glow's corner is empty";
}

TEST(TempleSceneArt, DevTempleRunsTheSceneNorthOfThePlayer) {
  const qm::test::Bytes m = dw::temple_scene_start({43, 45});
  // Asserted first, because the reads below take bytes at fixed offsets: the message type at 0 and
  // the notice number at 4.
  ASSERT_EQ(m.size(), dispatcher_payloads::kTempleSceneSize);
  EXPECT_EQ(qm::shared::net::get_u32(m.data()), qm::shared::net::kMsgNotify);
  EXPECT_EQ(qm::shared::net::get_u16(m.data() + 4), dispatcher_payloads::kNotifyTempleScene);
  dispatcher_payloads::TempleSceneControl control;
  ASSERT_TRUE(dispatcher_payloads::read_temple_scene({m.data(), m.size()}, control));
  EXPECT_EQ(control.centre_x, 43);
  // North is towards smaller y: the player at 45 gets a scene centred 3 tiles up, at 42.
  EXPECT_EQ(control.centre_y, 42);
  EXPECT_EQ(control.mode, 1);
  EXPECT_EQ(control.elapsed_ms, 0u);
}

}  // namespace
