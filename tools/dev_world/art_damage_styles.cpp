/*
 * Draws every frame of the damage-text sheet and packs them into one picture with a rectangle for
 * each. The frame number ties it all together: for the glyph frames it is worked back, through the
 * client's glyph table, to a look, a column, a character and a layer, and the numbers after those
 * are the effects and the preview. Pictures, places and rectangles are all kept in frame order, so
 * the position in each list is the frame number.
 */
#include "tools/dev_world/art_damage_styles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/windows/damage_text/damage_glyph_table.h"
#include "tools/dev_world/art_fonts.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world {
namespace {

using sheets::rect;

// The glyph frames of all looks come first, look after look; the effects follow directly.
constexpr int kFirstEffect = qm::mounts::kDamageGlyphStyles * qm::mounts::kDamageFramesPerStyle;
constexpr int kSheetWidth = 1024;

// Face colours by column; each look outlines them in its own colour.
constexpr Rgb8 kSetFills[kDamageGlyphSets] = {{255, 236, 80},  {255, 84, 60},  {120, 180, 255}, {210, 210, 210},
                                             {255, 110, 60}, {200, 200, 214}, {220, 40, 24}};
constexpr Rgb8 kOutlines[qm::mounts::kDamageGlyphStyles] = {
    {40, 16, 8}, {12, 12, 16}, {16, 24, 64}, {70, 10, 10}, {56, 40, 24}};

struct Place {
  int x, y, w, h, px, py;
};

// The character's pixel letter stretched over the box the glyph table gives,
// its ink filling the box edge to edge.
Canvas glyph_face(char c, const qm::mounts::DamageGlyphBox& box, Rgb8 fill) {
  // The bounds start inside out, so the first ink pixel sets all four. Without any ink c1 stays
  // below c0.
  int c0 = kGlyphWidth, c1 = -1, r0 = kGlyphHeight, r1 = -1;
  for (int row = 0; row < kGlyphHeight; ++row) {
    for (int col = 0; col < kGlyphWidth; ++col) {
      if (!glyph_ink(c, col, row)) continue;
      c0 = std::min(c0, col);
      c1 = std::max(c1, col);
      r0 = std::min(r0, row);
      r1 = std::max(r1, row);
    }
  }
  Canvas out(box.width, box.height);
  // A character without ink still gives a clear picture of the box's size.
  if (c1 < c0) return out;
  for (int y = 0; y < box.height; ++y) {
    // Maps the box's rows onto the ink's rows, rounding down. With ink in rows 1 to 7 and a box 14
    // high, y 0 reads row 1 and y 13 reads 1 + 91 / 14 = 7, so the ink touches both edges. Columns
    // work the same way.
    const int row = r0 + y * (r1 - r0 + 1) / box.height;
    for (int x = 0; x < box.width; ++x) {
      if (glyph_ink(c, c0 + x * (c1 - c0 + 1) / box.width, row)) out.set(x, y, fill);
    }
  }
  return out;
}

// The face grown by the box's reach on every side, in one flat colour.
Canvas glyph_outline(const Canvas& face, const qm::mounts::DamageGlyphBox& box, Rgb8 colour) {
  const int w = face.width() + 2 * box.pad_x;
  const int h = face.height() + 2 * box.pad_y;
  // The face is spread sideways into this mask first and then downward into the picture, so each
  // ink pixel becomes a block without a loop over the whole block.
  std::vector<char> across(static_cast<std::size_t>(w * face.height()), 0);
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < face.width(); ++x) {
      if (face.alpha_at(x, y) == 0) continue;
      // The mask is already 2 * pad_x wider than the face, so spreading only to the right still
      // centres the result: with pad_x 2, a pixel at 3 marks 3 to 7, around its new place 5. The
      // last one ends at w - 1, inside its row.
      for (int d = 0; d <= 2 * box.pad_x; ++d) across[static_cast<std::size_t>(y * w + x + d)] = 1;
    }
  }
  Canvas out(w, h);
  for (int y = 0; y < face.height(); ++y) {
    for (int x = 0; x < w; ++x) {
      if (across[static_cast<std::size_t>(y * w + x)] == 0) continue;
      for (int d = 0; d <= 2 * box.pad_y; ++d) out.set(x, y + d, colour);
    }
  }
  return out;
}

// Back (layer 0) or front (layer 1) picture of glyph frame f of the looks.
Canvas glyph_picture(int f) {
  const int style = f / qm::mounts::kDamageFramesPerStyle;
  const int within = f % qm::mounts::kDamageFramesPerStyle;
  // Searches from the last column back and takes the first whose start is not past the frame. This
  // relies on the table giving later columns higher frames.
  for (int column = qm::mounts::kDamageGlyphColumns - 1; column >= 0; --column) {
    const int index = qm::mounts::damage_glyph_index(qm::mounts::damage_column_characters(column)[0]);
    // The table counts frames over all looks, so the look's own start is taken off before
    // comparing.
    const int first = qm::mounts::damage_glyph(style, column, index).back_frame - style * qm::mounts::kDamageFramesPerStyle;
    if (within < first) continue;
    // Each character has two frames, the outline and then the face: offset 5 in a column is
    // character 2, and being odd, its face.
    const char c = qm::mounts::damage_column_characters(column)[(within - first) / 2];
    const int g = qm::mounts::damage_glyph_index(c);
    const qm::mounts::DamageGlyphBox box = qm::mounts::damage_glyph_box(style, column, g);
    const Canvas face = glyph_face(c, box, kSetFills[column]);
    return (within - first) % 2 == 1 ? face : glyph_outline(face, box, kOutlines[style]);
  }
  return Canvas(1, 1);
}

// A star of eight rays around a hot core.
Canvas burst() {
  Canvas c(128, 96);
  for (int i = 0; i < 8; ++i) {
    // An eighth of a full turn in radians for each ray. The offset nx, ny stands at right angles
    // to the ray and makes its base 14 pixels wide at the core.
    const float a = static_cast<float>(i) * 0.785398f;
    const float ex = 64.0f + std::cos(a) * 60.0f;
    const float ey = 48.0f + std::sin(a) * 44.0f;
    const float nx = -std::sin(a) * 7.0f;
    const float ny = std::cos(a) * 7.0f;
    // Whole-pixel corners keep the rays' edges crisp.
    const auto whole = [](float v) { return std::trunc(v); };
    c.fill_polygon({{whole(64 + nx), whole(48 + ny)}, {whole(ex), whole(ey)}, {whole(64 - nx), whole(48 - ny)}},
                   Rgb8{255, 255, 255}, 200);
  }
  c.fill_ellipse(64.0f, 48.0f, 22.0f, 18.0f, Rgb8{255, 255, 255}, 235);
  return c;
}

Canvas spark() {
  Canvas c(10, 10);
  c.fill_ellipse(5.0f, 5.0f, 4.5f, 4.5f, Rgb8{255, 255, 255}, 160);
  c.fill_ellipse(5.0f, 5.0f, 2.2f, 2.2f, Rgb8{255, 255, 255}, 255);
  return c;
}

Canvas flash() {
  Canvas c(170, 62);
  c.fill_ellipse(85.0f, 31.0f, 84.0f, 12.0f, Rgb8{255, 250, 230}, 150);
  c.fill_ellipse(85.0f, 31.0f, 30.0f, 28.0f, Rgb8{255, 255, 255}, 200);
  return c;
}

Canvas streak() {
  Canvas c(180, 8);
  for (int x = 0; x < 180; ++x) {
    // Dividing by 179, the last column, lets alpha run exactly from 40 at the left to 240 at the
    // right.
    const auto a = static_cast<std::uint8_t>(40 + 200 * x / 179);
    c.fill_rect(x, 2, 1, 4, Rgb8{255, 255, 255}, a);
  }
  return c;
}

// The settings' preview: "123" in the first look's digits on a dark tile
// framed in the archive's colour.
Canvas preview(Rgb8 frame) {
  Canvas c(96, 48);
  c.fill_rect(0, 0, 96, 48, Rgb8{30, 22, 20}, 230);
  c.frame_rect(0, 0, 96, 48, frame);
  const char* digits = "123";
  for (int i = 0; i < 3; ++i) {
    const qm::mounts::DamageGlyph& g = qm::mounts::damage_glyph(0, 0, qm::mounts::damage_glyph_index(digits[i]));
    c.draw(glyph_picture(g.back_frame), 14 + i * 24, 7);
    // The face is moved by the difference between the table's front and back offsets, so it sits
    // in its outline as the table places it.
    c.draw(glyph_picture(g.front_frame), 14 + i * 24 + static_cast<int>(g.front_x - g.back_x),
           7 + static_cast<int>(g.front_y - g.back_y));
  }
  return c;
}

}  // namespace

// Adding the layer works because the face's frame directly follows the outline's, as glyph_picture
// also assumes.
int damage_glyph_frame(int style, int set, int layer) {
  const char first = qm::mounts::damage_column_characters(set)[0];
  return qm::mounts::damage_glyph(style, set, qm::mounts::damage_glyph_index(first)).back_frame + layer;
}

qm::test::TestSprite damage_styles_sheet(std::uint32_t seed) {
  std::vector<Canvas> pictures;
  std::vector<Place> places(kDamageStyleFrames);
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    if (f < kFirstEffect) {
      pictures.push_back(glyph_picture(f));
    } else {
      switch (f - kFirstEffect) {
        case 0: pictures.push_back(burst()); break;
        case 1: pictures.push_back(spark()); break;
        case 2: pictures.push_back(flash()); break;
        case 3: pictures.push_back(streak()); break;
        // The last frame is the only one that depends on the seed, through the archive's colour.
        default: pictures.push_back(preview(archive_colour(kDamageStylesArchive, seed))); break;
      }
    }
  }
  // Shelf packing, every frame drawn from its top-left corner.
  int x = 0;
  int y = 0;
  int shelf = 0;
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    const Canvas& p = pictures[static_cast<std::size_t>(f)];
    // A picture that would cross the right edge opens a new shelf below the tallest one so far: at
    // x 1000, a width of 30 would reach 1030, so it goes to x 0.
    if (x + p.width() > kSheetWidth) {
      x = 0;
      y += shelf;
      shelf = 0;
    }
    places[static_cast<std::size_t>(f)] = {x, y, p.width(), p.height(), 0, 0};
    x += p.width();
    shelf = std::max(shelf, p.height());
  }
  // The height is known only once all frames have a place, hence the second loop. The last shelf
  // is still open, so its height is added.
  Canvas sheet(kSheetWidth, y + shelf);
  qm::test::TestSprite sprite;
  for (int f = 0; f < kDamageStyleFrames; ++f) {
    const Place& p = places[static_cast<std::size_t>(f)];
    sheet.draw(pictures[static_cast<std::size_t>(f)], p.x, p.y);
    sprite.rects.push_back(rect(p.x, p.y, p.w, p.h, p.px, p.py));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

}  // namespace qm::dev_world
