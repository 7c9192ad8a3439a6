// Emblems drawn by the program's own renderer (Xvfb): a preset icon at half
// its size covers half its width and height, each quarter where it belongs,
// and a guild's own mark shrinks the same way.
#include "client/windows/guild/guild_emblem.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "client/assets/sfml_sprite.h"
#include "client/world/notify/guild_mark_cache.h"
#include "tests/client/windows/game_screen_gl_fixture.h"
#include "tests/client/world/notify/guild_mark_images.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The guild icon sheet's number (the loading stages' header clashes with the
// sprite header included here).
constexpr std::uint64_t kIconSheet = 18500;
// One colour for each quarter, far enough apart for the tolerance of near(), so a flipped, shifted
// or cropped icon shows a wrong colour at some test point.
const sf::Color kTopLeft(220, 40, 40);
const sf::Color kTopRight(40, 40, 220);
const sf::Color kBottomLeft(40, 200, 40);
const sf::Color kBottomRight(230, 220, 40);
const sf::Color kMark(200, 60, 200);

class GuildEmblemGl : public qm::test::GameScreenGl {
 protected:
  void SetUp() override { start_game(); }
  void TearDown() override {
    // The mark cache is a single shared instance that outlives the test, so a mark stored here
    // would otherwise still be held in the next one.
    GuildMarkCache::instance().clear();
    stop_game();
  }

  // A one-frame icon sheet, 40 x 30, each quarter its own colour.
  void icon_sheet() {
    sf::Image image;
    image.create(40, 30);
    for (unsigned y = 0; y < 30; ++y) {
      for (unsigned x = 0; x < 40; ++x) {
        image.setPixel(x, y, y < 15 ? (x < 20 ? kTopLeft : kTopRight) : (x < 20 ? kBottomLeft : kBottomRight));
      }
    }
    const auto png = dir.path() / "icons.png";
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(image.saveToFile(png.string()));
    // The saved PNG is read back as raw bytes, because the archive's sprite holds the encoded
    // picture, not its pixels.
    std::ifstream in(png, std::ios::binary);
    qm::test::TestSprite sheet;
    sheet.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    sheet.rects = {{0, 0, 40, 30, 0, 0}};
    const auto archive = dir.path() / "guildicon.pak";
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sheet}));
    // The sprite table takes over the new sprite, so nothing here deletes it.
    game.sprites.set(kIconSheet, new qm::shared::sprite::SFMLSprite(renderer, archive.string(), 0, false));
  }

  // What `draw` puts on a black screen, read back.
  sf::Image shot(const std::function<void()>& draw) {
    renderer->begin_frame();
    const qm::shared::render::RgbaColor black{0, 0, 0, 255};
    renderer->fill_rect(0, 0, 800, 600, &black);
    draw();
    // Sprites still waiting must be drawn before display(), which completes the texture; a copy
    // taken earlier could miss them.
    renderer->flush_sprites();
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }
  // Allows each channel to be off by 3 for rounding in the drawing, and leaves alpha out.
  static bool near(const sf::Color& c, const sf::Color& want) {
    return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 && std::abs(c.b - want.b) <= 3;
  }

  qm::test::TempDir dir;
};

TEST_F(GuildEmblemGl, AHalfSizeIconFillsHalfItsBoxEachQuarterInPlace) {
  icon_sheet();
  int width = 0;
  // 40 x 30 into 20 x 15 about (100, 100): x 90..109, y 93..107.
  const sf::Image image = shot([&] { width = draw_guild_emblem(&game, "Ash", 1, 100, 100, 20, 15); });
  EXPECT_EQ(width, 20);
  // The coloured points keep clear of the seams near x 100 and y 100, where scaling may blend two
  // quarters. The black ones lie just outside the box, at x 89 and 110 and y 92 and 108, while
  // (120, 97) and (100, 115) would be covered by an unscaled icon with the same top left corner.
  const struct {
    int x, y;
    sf::Color want;
  } points[] = {
      {91, 94, kTopLeft},          {94, 97, kTopLeft},     {105, 97, kTopRight},        {108, 94, kTopRight},
      {94, 104, kBottomLeft},      {91, 107, kBottomLeft}, {105, 104, kBottomRight},    {108, 107, kBottomRight},
      {89, 100, sf::Color::Black}, {110, 100, sf::Color::Black}, {100, 92, sf::Color::Black},
      {100, 108, sf::Color::Black}, {120, 97, sf::Color::Black},  {100, 115, sf::Color::Black},
  };
  for (const auto& p : points) {
    const sf::Color got = pixel_at(image, p.x, p.y);
    EXPECT_TRUE(near(got, p.want)) << p.x << "," << p.y << ": " << int(got.r) << "," << int(got.g) << ","
                                   << int(got.b);
  }
}

TEST_F(GuildEmblemGl, AGuildsOwnMarkShrinksToItsBox) {
  sf::Image mark;
  mark.create(kGuildMarkDefaultWidth, kGuildMarkDefaultHeight, kMark);
  const auto bytes = qm::test::encoded(mark);
  ASSERT_FALSE(bytes.empty());
  GuildMarkCache::instance().store("Ash", bytes.data(), static_cast<std::uint16_t>(bytes.size()));
  // Without a held mark nothing would be drawn, so the test stops here instead of failing on
  // pixels.
  ASSERT_TRUE(GuildMarkCache::instance().has("Ash"));
  int width = 0;
  const sf::Image image =
      shot([&] { width = draw_guild_emblem(&game, "Ash", kGuildCustomMark, 300, 100, 10, 100); });
  // The width decides, as 10 / 19 is less than 100 / 15.
  const float scale = 10.0f / 19.0f;
  // The cast cuts off the fraction, so a product just under 10 would give 9; repeating the float
  // steps avoids relying on a written 10.
  EXPECT_EQ(width, static_cast<int>(19.0f * scale));
  // 15 * 10 / 19 is about 7.9, cut to 7, and half of that is 3, so the top is 97. The check at top
  // + 9 = 106 is then below the mark, which ends before 105.
  const int top = 100 - static_cast<int>(15.0f * scale) / 2;
  EXPECT_TRUE(near(pixel_at(image, 300, 100), kMark));
  EXPECT_TRUE(near(pixel_at(image, 296, top + 1), kMark));
  EXPECT_TRUE(near(pixel_at(image, 294, 100), sf::Color::Black)) << "left of the box";
  EXPECT_TRUE(near(pixel_at(image, 306, 100), sf::Color::Black)) << "a full-size mark would reach 314";
  EXPECT_TRUE(near(pixel_at(image, 300, top + 9), sf::Color::Black)) << "below its shrunken height";
}

}  // namespace
