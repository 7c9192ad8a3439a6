// The Viderid's art as the generator writes it, read back the way the client
// reads it: the outline file for every pose, the body sheets with the eyes
// where the client's fire burns, the fog, smoke and skull pictures.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

#include "client/assets/sprite_archive.h"
#include "client/core/loading/sprite_loaders.h"
#include "client/effects/sprite_fx/viderid_tables.h"
#include "tests/tools/dev_world/generated_world_test_base.h"
#include "tools/dev_world/art_viderid.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
namespace gen = qm::dev_world;
namespace sprite = qm::shared::sprite;
namespace vfx = qm::client::viderid_fx;

// Checks a generated world on disk against the client's own tables and readers, so that a drawing
// and the numbers the client lays effects by cannot drift apart unnoticed. Archive sprites go
// through the client's archive reader, loose pictures through the base fixture's picture(), and
// the outline polygons through outlines(), which parses the file anew on each call. Two tests skip
// the files and call the generator's drawing functions directly, since they need whole canvases or
// exact silhouette points. Coordinates of eyes, outlines and silhouettes are relative to the
// body's anchor, with y growing downward, so each test adds the anchor back before it reads a
// pixel.
class DevWorldViderid : public qm::test::GeneratedWorldTest {
 protected:
  static nlohmann::json outlines() {
    std::ifstream in(world() / gen::kVideridOutlineFile);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw;
    // callers must check is_object() before they index it.
    return nlohmann::json::parse(text.str(), nullptr, false);
  }
};

// The channels widen to int before the sum, so 255 * 3 does not wrap. Alpha plays no part: a clear
// pixel can still count as bright, and opacity has to be checked apart.
int brightness(sf::Color c) { return (c.r + c.g + c.b) / 3; }

// Whether (x, y) lies inside the polygon of flat coordinates (even-odd).
bool inside(const nlohmann::json& flat, float x, float y) {
  bool in = false;
  const std::size_t n = flat.size() / 2;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const float xi = flat[2 * i].get<float>(), yi = flat[2 * i + 1].get<float>();
    const float xj = flat[2 * j].get<float>(), yj = flat[2 * j + 1].get<float>();
    // The first test lets through only edges that cross the point's row, so yj - yi is never zero
    // in the division. For the square 0,0 10,0 10,10 0,10 and the point (5, 5), only the right
    // edge lies further right, one flip, so the point is inside.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

TEST_F(DevWorldViderid, TheOutlineFileHasAPolygonForEveryEffectFrameOfEveryPose) {
  const nlohmann::json root = outlines();
  ASSERT_TRUE(root.is_object());
  for (int a = 0; a < vfx::kActions; ++a) {
    for (int d = 1; d <= 8; ++d) {
      const std::string key = std::to_string(a) + "_" + std::to_string(d);
      SCOPED_TRACE(key);
      ASSERT_TRUE(root.contains(key));
      const nlohmann::json& frames = root[key];
      ASSERT_TRUE(frames.is_array());
      // The outlines follow the effect's frames, which run finer than the body's: the count comes
      // from kEffectFrameCounts, not kBodyFrameCounts.
      ASSERT_EQ(frames.size(), static_cast<std::size_t>(vfx::kEffectFrameCounts[static_cast<std::size_t>(a)]));
      for (const nlohmann::json& poly : frames) {
        ASSERT_TRUE(poly.is_array());
        // Six numbers are three points, the least that encloses an area; an odd count would leave
        // an x without its y.
        EXPECT_GE(poly.size(), 6u);
        EXPECT_EQ(poly.size() % 2, 0u);
        for (const nlohmann::json& v : poly) ASSERT_TRUE(v.is_number());
      }
    }
  }
}

// Sprite i of the main archive shows action i / 8, of the extra one 4 + i / 8;
// its frame's pivot is the negative of the anchor.
struct Probe {
  const char* archive;
  int action;
  // A body frame, used directly as an index into the record's rects; the effect tables and
  // outlines need it converted by effect_frame_of first.
  int frame;
  // Counted from 1 to 8, so the entry number takes one off.
  int direction;
};

TEST_F(DevWorldViderid, TheEyesShineWhereTheClientsTableSaysAndNothingLiesOutsideTheOutline) {
  const nlohmann::json root = outlines();
  ASSERT_TRUE(root.is_object());
  const Probe probes[] = {
      {gen::kVideridArchive, 0, 0, 5},      {gen::kVideridArchive, 1, 3, 3},
      {gen::kVideridArchive, 2, 2, 4},      {gen::kVideridArchive, 2, 5, 7},
      {gen::kVideridArchive, 3, 10, 6},     {gen::kVideridArchive, 3, 18, 1},
      {gen::kVideridExtraArchive, 4, 4, 5}, {gen::kVideridExtraArchive, 5, 7, 3},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(std::string(p.archive) + " action " + std::to_string(p.action) + " frame " + std::to_string(p.frame) +
                 " direction " + std::to_string(p.direction));
    // Entries start again at 0 in the extra archive. Action 5, direction 3 is entry (5 - 4) * 8 +
    // 2 = 10 there; action 3, direction 6 is entry 29 of the main one.
    const int base = p.action >= 4 ? 4 : 0;
    const std::string path = (world() / "sprites" / (std::string(p.archive) + ".pak")).string();
    const sprite::ArchiveSpriteRecord record =
        sprite::read_archive_sprite_image(path, static_cast<std::uint64_t>((p.action - base) * 8 + p.direction - 1));
    const int body = vfx::kBodyFrameCounts[static_cast<std::size_t>(p.action)];
    // Strictly more rects than body frames, because the rect just past the last one is read next.
    ASSERT_GT(record.rects.size(), static_cast<std::size_t>(body));
    // Past its own frames a loop starts again and the fall stays down.
    const sprite::FrameRect& past = record.rects[static_cast<std::size_t>(body)];
    EXPECT_EQ(past.x, record.rects[p.action == 3 ? static_cast<std::size_t>(body - 1) : 0].x);
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromMemory(record.image.data(), record.image.size()));
    const sprite::FrameRect& r = record.rects[static_cast<std::size_t>(p.frame)];
    ASSERT_LT(r.pivot_x, 0);
    ASSERT_LT(r.pivot_y, 0);
    const auto pixel = [&](float x, float y) {
      // The pivot is negative, so subtracting it moves right to the anchor: with r.x 0 and pivot
      // -100, x = 0 reads column 100. Floor keeps negative fractions on the correct side, -0.5
      // going to -1 where a plain cast would give 0.
      const int px = r.x - r.pivot_x + static_cast<int>(std::floor(x));
      const int py = r.y - r.pivot_y + static_cast<int>(std::floor(y));
      EXPECT_TRUE(px >= r.x && py >= r.y && px < r.x + r.width && py < r.y + r.height) << x << "," << y;
      return sheet.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py));
    };
    const vfx::EyePoints eyes = vfx::eye_points(p.action, vfx::effect_frame_of(p.action, p.frame, 0.0f), p.direction);
    if (p.direction == 1) {
      EXPECT_EQ(eyes.count, 0) << "facing away";
    }
    for (int i = 0; i < eyes.count; ++i) {
      const sf::Color eye = i == 0 ? pixel(eyes.x0, eyes.y0) : pixel(eyes.x1, eyes.y1);
      EXPECT_EQ(eye.a, 255) << "eye " << i;
      EXPECT_GT(brightness(eye), 180) << "eye " << i;
    }
    // The body's own hide around the eyes is dark: the eyes are what shines.
    EXPECT_LT(brightness(pixel(0.0f, -60.0f)), 120);

    const int m = vfx::effect_frame_of(p.action, p.frame, 0.0f);
    const nlohmann::json& poly = root[std::to_string(p.action) + "_" + std::to_string(p.direction)][m];
    // Starting extents beyond any real point. A polygon without points leaves max - min hugely
    // negative, which fails the size checks below.
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (std::size_t i = 0; i + 1 < poly.size(); i += 2) {
      min_x = std::min(min_x, poly[i].get<float>());
      max_x = std::max(max_x, poly[i].get<float>());
      min_y = std::min(min_y, poly[i + 1].get<float>());
      max_y = std::max(max_y, poly[i + 1].get<float>());
    }
    EXPECT_GT(max_x - min_x, 90.0f);
    EXPECT_GT(max_y - min_y, 70.0f);
    // Well outside the outline the frame is clear; its middle is body.
    EXPECT_EQ(pixel(min_x - 6.0f, min_y - 6.0f).a, 0);
    // The pixel helper also expects the point within the frame's rect, so the frame must keep a
    // clear margin of more than four pixels right of the outline.
    EXPECT_EQ(pixel(max_x + 4.0f, (min_y + max_y) * 0.5f).a, 0);
    EXPECT_EQ(pixel(0.0f, -60.0f).a, 255);
    // The same point as the opaque pixel above, which ties the polygon's position to the drawing
    // and not just its size.
    EXPECT_TRUE(inside(poly, 0.0f, -60.0f));
  }
}

TEST_F(DevWorldViderid, EveryOutlinePointLiesOnTheBodyDrawnForItsFrame) {
  for (const auto& [action, frame, direction] : {std::tuple{0, 0, 5}, std::tuple{2, 3, 3}, std::tuple{3, 18, 8}}) {
    SCOPED_TRACE(std::to_string(action) + "/" + std::to_string(frame) + "/" + std::to_string(direction));
    const gen::Canvas body = gen::viderid_body_frame(action, frame, direction);
    for (const gen::ArtPoint& p : gen::viderid_silhouette(action, frame, direction)) {
      int opaque = 0;
      // A 5 x 5 window allows the outline to run up to two pixels off the drawn edge; one pixel
      // with any alpha is enough.
      for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
          opaque += body.alpha_at(gen::kVideridAnchorX + static_cast<int>(std::floor(p.x)) + dx,
                                  gen::kVideridAnchorY + static_cast<int>(std::floor(p.y)) + dy) != 0;
        }
      }
      EXPECT_GT(opaque, 0) << p.x << "," << p.y;
    }
  }
}

TEST_F(DevWorldViderid, TheMouthOpensOnlyInTheAttacksBreathingFrames) {
  // Frame 3 of the attack plays effect frames 6..7; frame 0 plays 0..1.
  const vfx::BreathPoint b = vfx::breath_point(3, 5);
  // Without an active breath at this effect frame, the open and shut frames below would be the
  // wrong pair to compare.
  ASSERT_EQ(b.active, 1);
  const gen::Canvas open = gen::viderid_body_frame(2, 3, 5);
  const gen::Canvas shut = gen::viderid_body_frame(2, 0, 5);
  int differing = 0;
  for (int y = 0; y < open.height(); ++y) {
    // Reads both canvases at the same coordinates, which relies on every body frame having the
    // same size.
    for (int x = 0; x < open.width(); ++x) differing += !(open.at(x, y) == shut.at(x, y));
  }
  EXPECT_GT(differing, 50);
  const auto glow = [](const gen::Canvas& c) {
    int hot = 0;
    for (int y = 0; y < c.height(); ++y) {
      // Strong green with little blue picks out yellow and orange: (200, 120, 30) counts, (200,
      // 120, 80) does not. Other parts may match too, so only the difference between the two
      // frames is tested.
      for (int x = 0; x < c.width(); ++x) hot += c.at(x, y).rgb.g > 100 && c.at(x, y).rgb.b < 60;
    }
    return hot;
  };
  EXPECT_GT(glow(open), glow(shut));
}

TEST_F(DevWorldViderid, ThePicturesDecodeAtTheirSizes) {
  for (const char* file : {gen::kVideridFogFile, gen::kVideridSmokeFile}) {
    SCOPED_TRACE(file);
    const sf::Image image = picture(file);
    ASSERT_EQ(image.getSize(), sf::Vector2u(512, 512));
    // Each cell's puff is densest in its middle and clear at its corner.
    for (const unsigned n : {0u, 20u, 63u}) {
      // Eight cells of 64 pixels to a row: cell 20 starts at (256, 128), and cell 63, the last, at
      // (448, 448).
      const unsigned x = (n % 8) * 64, y = (n / 8) * 64;
      EXPECT_EQ(image.getPixel(x, y).a, 0) << n;
      EXPECT_GT(image.getPixel(x + 32, y + 32).a, image.getPixel(x + 4, y + 32).a) << n;
    }
  }
  EXPECT_EQ(picture(gen::kVideridSkullFile).getSize(), sf::Vector2u(896, 896));
}

TEST_F(DevWorldViderid, TheRingsSixSpritesAreCentredPulsingRunes) {
  const std::string path = (world() / "sprites" / (std::string(qm::loading::kViderEffectRange.archive) + ".pak")).string();
  for (int i = 0; i < gen::kVideridRunes; ++i) {
    SCOPED_TRACE("rune " + std::to_string(i));
    const sprite::ArchiveSpriteRecord record =
        sprite::read_archive_sprite_image(path, gen::kVideridFirstRuneEntry + static_cast<std::uint64_t>(i));
    ASSERT_EQ(record.rects.size(), static_cast<std::size_t>(gen::kVideridRuneFrames));
    sf::Image sheet;
    ASSERT_TRUE(sheet.loadFromMemory(record.image.data(), record.image.size()));
    std::vector<sf::Color> rim;
    for (const sprite::FrameRect& r : record.rects) {
      EXPECT_EQ(r.pivot_x, -r.width / 2);
      EXPECT_EQ(r.pivot_y, -r.height / 2);
      EXPECT_EQ(sheet.getPixel(r.x, r.y).a, 0) << "clear corner";
      // Twelve pixels straight above the centre, a spot on the ring itself; the same spot is kept
      // from each frame for the pulse check.
      const sf::Color on_ring = sheet.getPixel(r.x + r.width / 2, r.y + r.height / 2 - 12);
      EXPECT_GT(on_ring.r, on_ring.b) << "a warm glow";
      rim.push_back(on_ring);
    }
    // One colour was kept per rect, so this needs at least seven frames in kVideridRuneFrames.
    EXPECT_GT(rim[0].a, rim[6].a) << "it pulses";
  }
}

TEST_F(DevWorldViderid, TheSkullSheetHoldsSkullsAGlowAndSmokeInTheirCells) {
  const sf::Image sheet = picture(gen::kVideridSkullFile);
  // The glow's cell is the fifth of the fourth row, 128 pixels wide from (512, 384), so its centre
  // is (576, 448).
  const sf::Color centre = sheet.getPixel(512 + 64, 384 + 64);
  const sf::Color corner = sheet.getPixel(512 + 2, 384 + 2);
  EXPECT_GT(centre.a, corner.a);
  EXPECT_GT(brightness(centre), brightness(corner));
  for (unsigned f = 0; f < 3; ++f) {
    // Three rows of seven skulls. The point is eight pixels below each cell's middle; the last one
    // read is (832, 328).
    for (unsigned c = 0; c < 7; ++c) EXPECT_EQ(sheet.getPixel(c * 128 + 64, f * 128 + 72).a, 255) << c << "," << f;
  }
  EXPECT_GT(sheet.getPixel(32, 384 + 32).a, 0) << "smoke cell 0";
  // The glow's cell ends at column 640, so this point is 60 pixels past it at nearly the height of
  // its centre.
  EXPECT_EQ(sheet.getPixel(700, 450).a, 0) << "nothing right of the glow";
}

}  // namespace
