// The guild emblem sheet: banners 20 x 16, a colour wheel of fields, each
// with one of a few signs, so neighbouring emblems are told apart at a glance.
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheet_parts.h"

namespace qm::dev_world::sheets {

namespace {

constexpr int kEmblemWidth = 20;
constexpr int kEmblemHeight = 16;
constexpr int kEmblems = 24;
constexpr int kSigns = 4;

void draw_sign(Canvas& c, int sign, Rgb8 colour) {
  switch (sign) {
    case 0:  // a cross
      c.fill_rect(9, 3, 2, 10, colour);
      c.fill_rect(5, 7, 10, 2, colour);
      break;
    case 1:  // a disc
      c.fill_ellipse(10.0f, 8.0f, 3.5f, 3.5f, colour);
      break;
    case 2:  // a chevron
      c.line(4, 5, 10, 11, colour);
      c.line(10, 11, 16, 5, colour);
      c.line(4, 6, 10, 12, colour);
      c.line(10, 12, 16, 6, colour);
      break;
    default:  // a band
      c.fill_rect(3, 6, 14, 4, colour);
      break;
  }
}

}  // namespace

qm::test::TestSprite guild_icon_sheet(const std::string& name, std::uint32_t seed) {
  Canvas sheet(kEmblemWidth * kEmblems, kEmblemHeight);
  qm::test::TestSprite sprite;
  const float turn = static_cast<float>(seed % 360);
  for (int i = 0; i < kEmblems; ++i) {
    // The first takes the sheet's own colour, as every placeholder sheet does.
    const Rgb8 field =
        i == 0 ? archive_colour(name, seed) : hsv_colour(turn + 360.0f * static_cast<float>(i) / kEmblems, 0.65f, 0.70f);
    Canvas emblem(kEmblemWidth, kEmblemHeight);
    emblem.fill_rect(1, 1, kEmblemWidth - 2, kEmblemHeight - 2, field);
    draw_sign(emblem, i % kSigns, scaled(field, 1.7f));
    emblem.outline(outline_colour(field));
    sheet.draw(emblem, i * kEmblemWidth, 0);
    sprite.rects.push_back(rect(i * kEmblemWidth, 0, kEmblemWidth, kEmblemHeight, 0, 0));
  }
  sprite.image = encode_png(sheet);
  return sprite;
}

void write_demo_custom_logo(const std::filesystem::path& folder) {
  Canvas emblem(kEmblemWidth, kEmblemHeight);
  const Rgb8 field = hsv_colour(200.0f, 0.70f, 0.65f);
  emblem.fill_rect(1, 1, kEmblemWidth - 2, kEmblemHeight - 2, field);
  draw_sign(emblem, 0, scaled(field, 1.7f));
  emblem.outline(outline_colour(field));
  std::filesystem::create_directories(folder / "custom_logo");
  write_png(emblem.upscaled(2), folder / "custom_logo" / "demo_logo.png");
}

}  // namespace qm::dev_world::sheets
