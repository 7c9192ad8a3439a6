// The bosses' art as the generator writes it, read back the way the client
// reads it: the demon's archive and its risen sheet, the health bar's faces,
// the cut-scene portraits, the vignette and the roars.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "client/assets/sprite_archive.h"
#include "client/core/loading/custom_npcs.h"
#include "tests/tools/dev_world/generated_world_test_base.h"
#include "tools/dev_world/art_boss.h"
#include "tools/dev_world/art_custom_npcs.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;

// The client finds the risen pose at sprite 22055 + direction (1..8): the
// demon's third sheet under the custom sheets' keys.
static_assert(qm::loading::kCustomNpcFirstKey + 56 * (gen::kBlackDemonOwnerType - qm::loading::kFirstCustomNpcType) +
                  8 * gen::kDemonRisenSheet ==
              22055 + 1);

using DevWorldBossArt = qm::test::GeneratedWorldTest;

// Drops the alpha and packs the colour into a tuple, which has the ordering std::set needs and
// sf::Color lacks. Two pixels that differ in alpha alone count as the same colour.
std::tuple<int, int, int> rgb(sf::Color c) { return {c.r, c.g, c.b}; }

TEST_F(DevWorldBossArt, TheManifestNamesTheDemonsArchive) {
  std::ifstream in(world() / gen::kNpcManifestFile);
  std::stringstream text;
  text << in.rdbuf();
  // Matched as raw text, not parsed, so the order of the fields and the spacing in the manifest
  // are part of what is checked.
  EXPECT_NE(text.str().find("{\"type_id\": 100, \"pak_file\": \"blackdemon\", \"frame_count\": 40}"), std::string::npos)
      << text.str();
  // The manifest names the archive without its extension; the file on disk carries ".pak".
  EXPECT_TRUE(fs::exists(world() / "sprites" / (std::string(gen::kBlackDemonArchive) + ".pak")));
}

// Every direction of the risen sheet holds four frames or more; the fourth
// shows another picture than the standing one.
TEST_F(DevWorldBossArt, TheRisenSheetHoldsFourFramesAndTheFourthIsNotTheStandingPose) {
  const std::string path = (world() / "sprites" / (std::string(gen::kBlackDemonArchive) + ".pak")).string();
  for (int d = 0; d < 8; ++d) {
    // Sprites lie eight to a sheet, one per direction, so sheet s and direction d sit at 8 * s +
    // d. Here d runs from 0, while the failure texts print it from 1.
    const int index = 8 * gen::kDemonRisenSheet + d;
    const sprite::ArchiveSpriteRecord risen = sprite::read_archive_sprite_image(path, static_cast<std::uint64_t>(index));
    // Fatal, because the fourth rectangle is read by index further down.
    ASSERT_GE(risen.rects.size(), static_cast<std::size_t>(gen::kDemonRisenFrames)) << "direction " << d + 1;
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromMemory(risen.image.data(), risen.image.size()));
    // Sprites 0 to 7 are the first sheet, one for each direction, and the first rectangle there is
    // the standing frame for direction d.
    const sprite::FrameRect stand = sprite::read_archive_sprite_image(path, static_cast<std::uint64_t>(d)).rects.at(0);
    const sprite::FrameRect& fourth = risen.rects[3];
    ASSERT_EQ(stand.width, fourth.width);
    int differing = 0;
    for (int y = 0; y < fourth.height; ++y) {
      for (int x = 0; x < fourth.width; ++x) {
        const sf::Color a = sheet.getPixel(static_cast<unsigned>(stand.x + x), static_cast<unsigned>(stand.y + y));
        const sf::Color b = sheet.getPixel(static_cast<unsigned>(fourth.x + x), static_cast<unsigned>(fourth.y + y));
        // The comparison covers all four channels, so a pixel that turned transparent counts as
        // different too.
        if (a != b) ++differing;
      }
    }
    // The threshold asks for a visibly different picture; a handful of stray pixels would not pass
    // as another pose.
    EXPECT_GT(differing, 100) << "direction " << d + 1;
  }
}

TEST_F(DevWorldBossArt, TenFacesSideBySideEachInItsOwnColours) {
  const sf::Image faces = picture(gen::kBossBarFacesPicture);
  // Ten faces of 64 pixels make the 640. The size is asserted first because getPixel does not
  // check its coordinates.
  ASSERT_EQ(faces.getSize(), sf::Vector2u(640, 64));
  std::set<std::tuple<int, int, int>> centres;
  // Samples one pixel per face, in its middle column and a little below half height: face 0 at x =
  // 32, face 9 at x = 608.
  for (unsigned i = 0; i < 10; ++i) centres.insert(rgb(faces.getPixel(i * 64 + 32, 36)));
  // The set drops repeats, so ten entries mean that no two faces share the sampled colour.
  EXPECT_EQ(centres.size(), 10u);
}

TEST_F(DevWorldBossArt, APortraitForEveryBossClearInTheCornersAndDistinct) {
  std::set<std::tuple<int, int, int>> centres;
  for (const gen::BossArt& boss : gen::kBossArt) {
    const sf::Image p = picture(gen::boss_portrait_path(boss));
    ASSERT_EQ(p.getSize(), sf::Vector2u(384, 384)) << boss.key;
    EXPECT_EQ(p.getPixel(0, 0).a, 0) << boss.key;
    // The sample point is the middle column, eight rows below the centre. It must be opaque, since
    // rgb() ignores alpha and a clear pixel would say nothing about the portrait.
    EXPECT_EQ(p.getPixel(192, 200).a, 255) << boss.key;
    centres.insert(rgb(p.getPixel(192, 200)));
  }
  // Measured against the table itself, so a boss added there needs a portrait whose sampled colour
  // no other boss has.
  EXPECT_EQ(centres.size(), gen::kBossArt.size());
}

TEST_F(DevWorldBossArt, TheVignetteIsDarkAtTheEdgesAndClearInTheMiddle) {
  const sf::Image v = picture(gen::kBossVignettePicture);
  ASSERT_EQ(v.getSize(), sf::Vector2u(200, 150));
  EXPECT_EQ(v.getPixel(100, 75).a, 0);
  for (const sf::Vector2u corner : {sf::Vector2u(0, 0), sf::Vector2u(199, 0), sf::Vector2u(0, 149), sf::Vector2u(199, 149)}) {
    EXPECT_GT(v.getPixel(corner.x, corner.y).a, 200);
    EXPECT_EQ(rgb(v.getPixel(corner.x, corner.y)), std::make_tuple(0, 0, 0));
  }
  // (0, 75) is halfway down the left edge. Strictly less alpha there than in the corner shows that
  // the shade deepens towards the corners instead of forming an even frame.
  EXPECT_LT(v.getPixel(0, 75).a, v.getPixel(0, 0).a) << "darkest in the corners";
}

TEST_F(DevWorldBossArt, BothRoarsAreWritten) {
  for (const char* roar : {gen::kBlackDemonCineRoar, gen::kBlackDemonRoar}) {
    std::ifstream in(world() / roar, std::ios::binary);
    char head[4] = {};
    in.read(head, 4);
    // A WAV file opens with these four bytes. When the file is missing the read leaves the zeros
    // in place and the comparison fails. The length is passed because head has no terminator.
    EXPECT_EQ(std::string(head, 4), "RIFF") << roar;
  }
}

}  // namespace
