/*
 * Paints the crest back to front on one transparent canvas and saves it as a PNG. The laurels go
 * down first, so the shield covers their inner parts, then come the star and the crown, and the
 * outline follows once all shapes are in place. Shapes are placed around kCentreX, while heights
 * are plain pixel rows, so a change of logo height does not move them.
 */
#include "tools/dev_world/art_gm.h"

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr Rgb8 kGold{199, 167, 90};
constexpr Rgb8 kGoldLight{236, 212, 140};
constexpr Rgb8 kGoldDark{128, 100, 48};
constexpr Rgb8 kField{34, 52, 88};
constexpr Rgb8 kFieldLight{58, 84, 132};
constexpr Rgb8 kLeaf{92, 140, 70};
constexpr Rgb8 kLeafDark{52, 88, 44};
constexpr Rgb8 kGem{200, 52, 48};

constexpr float kCentreX = kGmLogoWidth / 2.0f;

// The shield's outline: straight shoulders, sides curving to a point.
std::vector<ArtPoint> shield(float half_width, float top, float height) {
  std::vector<ArtPoint> points;
  // The top 42 percent of the height has upright sides; the curve takes up the rest.
  const float straight = height * 0.42f;
  points.push_back({kCentreX - half_width, top});
  points.push_back({kCentreX + half_width, top});
  constexpr int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // The cosine runs over a quarter turn, so the side starts at the full half width and closes to
    // nothing. The outer shield, 156 high from row 56, ends in a point at row 212.
    points.push_back({kCentreX + half_width * std::cos(t * 1.5708f), top + straight + (height - straight) * t});
  }
  // Counts back up from the point, so the outline stays one continuous loop and does not cross
  // itself.
  for (int i = kSteps; i >= 0; --i) {
    const float t = static_cast<float>(i) / kSteps;
    points.push_back({kCentreX - half_width * std::cos(t * 1.5708f), top + straight + (height - straight) * t});
  }
  return points;
}

// A branch of leaves along an arc around the shield, mirrored by `side`.
void laurel(Canvas& c, float side) {
  constexpr int kLeaves = 9;
  for (int i = 0; i < kLeaves; ++i) {
    // The angle falls from 2.2 to 0.84 over the nine leaves, which puts leaf 0 near row 67 and
    // leaf 8 near row 175, with the widest reach of 118 pixels at a quarter turn.
    const float a = 2.2f - static_cast<float>(i) * 0.17f;
    const float x = kCentreX + side * 118.0f * std::cos(a - 1.5708f) * -1.0f;
    const float y = 118.0f + 86.0f * std::sin(a - 1.5708f) * -1.0f;
    c.fill_ellipse(x, y, 13.0f, 7.0f, i % 2 == 0 ? kLeaf : kLeafDark);
    c.fill_ellipse(x + side * 7.0f, y - 5.0f, 9.0f, 5.0f, kLeaf);
  }
  c.line(static_cast<int>(kCentreX + side * 40.0f), 204, static_cast<int>(kCentreX + side * 112.0f), 150, kLeafDark);
}

void crown(Canvas& c) {
  const float base = 44.0f;
  c.fill_polygon({{kCentreX - 52.0f, base},
                  {kCentreX - 60.0f, base - 30.0f},
                  {kCentreX - 28.0f, base - 14.0f},
                  {kCentreX, base - 40.0f},
                  {kCentreX + 28.0f, base - 14.0f},
                  {kCentreX + 60.0f, base - 30.0f},
                  {kCentreX + 52.0f, base}},
                 kGold);
  c.fill_rect(static_cast<int>(kCentreX - 52.0f), static_cast<int>(base), 104, 8, kGoldDark);
  for (const float dx : {-60.0f, 0.0f, 60.0f}) {
    // The beads sit two pixels above the crown's tips, which are 40 high in the middle and 30 at
    // the sides.
    c.fill_ellipse(kCentreX + dx, base - (dx == 0.0f ? 42.0f : 32.0f), 5.0f, 5.0f, kGoldLight);
  }
  c.fill_ellipse(kCentreX, base + 4.0f, 4.0f, 3.0f, kGem);
}

}  // namespace

void write_gm_logo(const std::filesystem::path& folder) {
  Canvas c(kGmLogoWidth, kGmLogoHeight);
  laurel(c, -1.0f);
  laurel(c, 1.0f);
  c.fill_polygon(shield(72.0f, 56.0f, 156.0f), kGoldDark);
  // Each smaller shield leaves a rim of the one before it showing, which makes the dark and light
  // gold borders.
  c.fill_polygon(shield(66.0f, 60.0f, 146.0f), kGold);
  c.fill_polygon(shield(56.0f, 68.0f, 128.0f), kField);
  // A lighter quarter, as light falls from the upper left.
  c.fill_polygon({{kCentreX - 56.0f, 68.0f}, {kCentreX, 68.0f}, {kCentreX, 196.0f}, {kCentreX - 40.0f, 150.0f}},
                 kFieldLight, 90);
  // The four-pointed star of office in the field.
  c.fill_polygon({{kCentreX, 86.0f},
                  {kCentreX + 10.0f, 118.0f},
                  {kCentreX + 36.0f, 128.0f},
                  {kCentreX + 10.0f, 138.0f},
                  {kCentreX, 172.0f},
                  {kCentreX - 10.0f, 138.0f},
                  {kCentreX - 36.0f, 128.0f},
                  {kCentreX - 10.0f, 118.0f}},
                 kGoldLight);
  c.fill_ellipse(kCentreX, 128.0f, 7.0f, 7.0f, kGem);
  crown(c);
  c.outline({40, 30, 16});

  sf::Image image;
  image.create(static_cast<unsigned>(c.width()), static_cast<unsigned>(c.height()), c.rgba().data());
  const std::filesystem::path path = folder / kGmLogoPicture;
  // The folder must exist before saving, as saveToFile does not create it.
  std::filesystem::create_directories(path.parent_path());
  if (!image.saveToFile(path.string())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace qm::dev_world
