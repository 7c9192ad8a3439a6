// The renderer's image side under a real OpenGL context (Xvfb): image files
// drawn, mirrored, themed and masked; bad files; caller pixel blocks and
// their blends; off-screen textures.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/render/color_rules.h"
#include "client/render/image_cache.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sfml_texture.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::render;

// Tinting with opaque white leaves image colours as they are, so tests can compare against the
// file's own pixels.
constexpr RgbaColor kWhite{255, 255, 255, 255};
// Four different colours, so a mirrored, shifted or cropped draw can be told from a correct one by
// single pixels.
const sf::Color kColumns[4] = {sf::Color::Red, sf::Color::Green, sf::Color::Blue,
                               sf::Color::White};

// Maps every colour to red, so one pixel is enough to tell which theme a texture was made under.
const RgbaColor* to_red(RgbaColor* out, const RgbaColor* in) {
  *out = {255, 0, 0, in->a};
  return out;
}
const RgbaColor* to_blue(RgbaColor* out, const RgbaColor* in) {
  *out = {0, 0, 255, in->a};
  return out;
}

// Builds the expected warning from the format constant the tests compare against. The format must
// take exactly one string, and a line longer than 511 characters would be cut.
std::string printf_line(const char* format, const std::string& value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, value.c_str());
  return buffer;
}

// Each test gets its own renderer, temporary directory and open frame, so textures and remembered
// failures do not carry over. The opacity and the colour hook live outside the renderer and are
// put back in TearDown.
class ImagesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer = std::make_unique<SFMLRenderer>();
    // A fatal failure here keeps the test body from running with no targets to draw on.
    ASSERT_TRUE(renderer->create_render_textures());
    renderer->begin_frame();
    // Keeps anything printed during setup out of a capture that a test starts later.
    std::fflush(stdout);
  }
  // Runs even when an ASSERT ended the test early, so a theme or opacity set halfway cannot reach
  // the next test.
  void TearDown() override {
    ui_opacity = 1.0f;
    color_hook = nullptr;
  }

  // A 4 x 2 image with one colour per column: red, green, blue, white.
  std::string columns_png(const char* name = "columns.png") {
    sf::Image img;
    img.create(4, 2);
    for (unsigned y = 0; y < 2; ++y) {
      for (unsigned x = 0; x < 4; ++x) img.setPixel(x, y, kColumns[x]);
    }
    return save(img, name);
  }
  // Uses EXPECT because gtest's ASSERT macros need a function that returns void.
  std::string save(const sf::Image& img, const char* name) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(img.saveToFile(path));
    return path;
  }
  // The temporary stream closes at the end of its statement, so the bytes are in the file before
  // the path is returned.
  std::string write(const char* name, const std::string& bytes) {
    const std::string path = (dir.path() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Takes the source region from (0,0) at the same size as the destination. Nothing is scaled, so
  // source column i lands exactly on x + i.
  void image(const std::string& path, float x, float y, float w, float h, bool flip = false,
             const RgbaColor& colour = kWhite, const char* mask = nullptr, float shift_x = 0.f) {
    renderer->draw_image(path.c_str(), x, y, w, h, 0, 0, static_cast<int>(w),
                         static_cast<int>(h), &colour, flip, false, mask, shift_x, 0.f);
  }

  // display() has to come before the read-back, since it completes what was drawn to the target. A
  // test may call this several times and go on drawing in between.
  sf::Image frame() {
    renderer->back_buffer()->display();
    return renderer->back_buffer()->getTexture().copyToImage();
  }

  // Declared before the renderer and so destroyed after it: the files stay in place for as long as
  // the renderer exists.
  qm::test::TempDir dir;
  std::unique_ptr<SFMLRenderer> renderer;
};

TEST_F(ImagesGl, DrawsTheSourceRegionAndFlipMirrorsIt) {
  const std::string path = columns_png();
  image(path, 10, 10, 4, 2);
  image(path, 20, 10, 4, 2, /*flip=*/true);
  // Columns 1..2 only.
  renderer->draw_image(path.c_str(), 30.f, 10.f, 2.f, 2.f, 1, 0, 2, 2, &kWhite, false, false,
                       nullptr, 0.f, 0.f);
  const sf::Image img = frame();
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(img.getPixel(10 + i, 10), kColumns[i]) << i;
    EXPECT_EQ(img.getPixel(10 + i, 11), kColumns[i]) << i;
    // The flipped copy covers x 20 to 23, so column 0, red, ends up at 23 and column 3, white, at
    // 20.
    EXPECT_EQ(img.getPixel(23 - i, 10), kColumns[i]) << "flipped " << i;
  }
  EXPECT_EQ(img.getPixel(30, 10), sf::Color::Green);
  EXPECT_EQ(img.getPixel(31, 10), sf::Color::Blue);
  // The region is two pixels wide, so x = 32 is the first one past it. This and the next two
  // checks catch draws that spill over the right or lower edge.
  EXPECT_EQ(img.getPixel(32, 10).a, 0);
  EXPECT_EQ(img.getPixel(14, 10).a, 0);
  EXPECT_EQ(img.getPixel(10, 12).a, 0);
}

TEST_F(ImagesGl, ColourAlphaFollowsTheOpacityRuleAndEmptyDrawsAreSkipped) {
  const std::string path = columns_png();
  ui_opacity = 0.5f;
  image(path, 10, 10, 4, 2);
  ui_opacity = 1.0f;
  const RgbaColor clear{255, 255, 255, 0};
  image(path, 20, 10, 4, 2, false, clear);
  // Zero destination width, zero source width and a null colour each skip the draw. All three aim
  // at the same spot, so one pixel check covers them.
  renderer->draw_image(path.c_str(), 30.f, 10.f, 0.f, 2.f, 0, 0, 4, 2, &kWhite, false, false,
                       nullptr, 0.f, 0.f);
  renderer->draw_image(path.c_str(), 30.f, 10.f, 4.f, 2.f, 0, 0, 0, 2, &kWhite, false, false,
                       nullptr, 0.f, 0.f);
  renderer->draw_image(path.c_str(), 30.f, 10.f, 4.f, 2.f, 0, 0, 4, 2, nullptr, false, false,
                       nullptr, 0.f, 0.f);
  const sf::Image img = frame();
  // 255 * 0.5 is 127.5, and the tolerance of one accepts rounding either way.
  EXPECT_NEAR(img.getPixel(10, 10).a, 127, 1);
  EXPECT_EQ(img.getPixel(20, 10).a, 0);
  EXPECT_EQ(img.getPixel(30, 10).a, 0);
}

TEST_F(ImagesGl, PrimitiveRedirectSendsImagesToThePushedTarget) {
  const std::string path = columns_png();
  sf::RenderTexture pane;
  ASSERT_TRUE(pane.create(64, 64));
  pane.clear(sf::Color::Transparent);
  // Pushing a target is not enough to redirect images. The primitive redirect has to be on as
  // well, as the two draws below show.
  renderer->push_render_target(&pane);
  image(path, 10, 10, 4, 2);  // redirect off: still the back buffer
  renderer->set_primitive_redirect(true);
  image(path, 20, 20, 4, 2);
  renderer->set_primitive_redirect(false);
  renderer->pop_render_target();
  // The pane is a separate render texture, so it needs its own display() before its pixels are
  // read.
  pane.display();
  const sf::Image off_screen = pane.getTexture().copyToImage();
  const sf::Image back = frame();
  EXPECT_EQ(back.getPixel(10, 10), sf::Color::Red);
  EXPECT_EQ(back.getPixel(20, 20).a, 0);
  EXPECT_EQ(off_screen.getPixel(20, 20), sf::Color::Red);
  EXPECT_EQ(off_screen.getPixel(10, 10).a, 0);
}

TEST_F(ImagesGl, EachThemeGetsItsOwnRecolouredTextureAndSwitchingBackReusesIt) {
  const std::string path = columns_png();
  EXPECT_EQ(renderer->get_recolored_texture(path.c_str()),
            renderer->get_image_texture(path.c_str()));  // no theme: the plain image

  color_hook = to_red;
  image(path, 10, 10, 4, 2);
  // The theme is read at the time of the call, so each texture has to be fetched while its hook is
  // still set.
  const sf::Texture* red = renderer->get_recolored_texture(path.c_str());
  color_hook = to_blue;
  image(path, 20, 10, 4, 2);
  const sf::Texture* blue = renderer->get_recolored_texture(path.c_str());
  color_hook = to_red;
  image(path, 30, 10, 4, 2);
  const sf::Texture* red_again = renderer->get_recolored_texture(path.c_str());
  color_hook = nullptr;

  ASSERT_NE(red, nullptr);
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(red, blue);
  EXPECT_NE(red, renderer->get_image_texture(path.c_str()));
  // The same pointer after a detour through blue shows that the red entry stayed in the cache and
  // was not rebuilt.
  EXPECT_EQ(red, red_again);
  const sf::Image img = frame();
  for (unsigned i = 0; i < 4; ++i) {
    EXPECT_EQ(img.getPixel(10 + i, 10), sf::Color::Red) << i;
    EXPECT_EQ(img.getPixel(20 + i, 10), sf::Color::Blue) << i;
    EXPECT_EQ(img.getPixel(30 + i, 10), sf::Color::Red) << i;
  }
}

TEST_F(ImagesGl, RecolouringKeepsEachPixelsAlpha) {
  sf::Image img;
  img.create(2, 1);
  img.setPixel(0, 0, sf::Color(10, 20, 30, 255));
  img.setPixel(1, 0, sf::Color(10, 20, 30, 0));
  const std::string path = save(img, "alpha.png");
  // The hook is needed only while the texture is made. The recoloured pixels stay in it after the
  // hook is cleared.
  color_hook = to_red;
  sf::Texture* texture = renderer->get_recolored_texture(path.c_str());
  color_hook = nullptr;
  ASSERT_NE(texture, nullptr);
  const sf::Image themed = texture->copyToImage();
  EXPECT_EQ(themed.getPixel(0, 0), sf::Color(255, 0, 0, 255));
  // Only alpha is compared here, because the colour of a fully transparent pixel cannot be seen.
  EXPECT_EQ(themed.getPixel(1, 0).a, 0);
}

TEST_F(ImagesGl, BadImageFilesWarnOncePerPathDrawNothingAndReportZeroSize) {
  // The bytes of a valid PNG, needed for the truncated case. The signature and header chunk take
  // 33 bytes, so a cut at 40 leaves a sound header with no pixel data behind it.
  const std::string good = read(columns_png("good.png"));
  const struct {
    const char* what;
    std::string path;
  } cases[] = {
      {"missing", (dir.path() / "nowhere.png").string()},
      {"empty", write("empty.png", "")},
      {"truncated", write("cut.png", good.substr(0, 40))},
      {"not an image", write("notes.png", "these are not the pixels you seek\n")},
      {"directory", dir.path().string()},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    image(c.path, 10, 10, 4, 2);
    image(c.path, 10, 10, 4, 2, false, kWhite, nullptr);
    // Starting at -1 shows that a failed query writes zeros and does not just leave the outputs
    // alone.
    std::int32_t w = -1, h = -1;
    const bool known = renderer->get_image_size(c.path.c_str(), &w, &h);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    // Two draws and a size query all fail on the same path, yet the output must be exactly one
    // line.
    EXPECT_EQ(out, printf_line(kImageReadWarning, c.path)) << c.what;
    EXPECT_FALSE(known) << c.what;
    EXPECT_EQ(w, 0) << c.what;
    EXPECT_EQ(h, 0) << c.what;
    // The cases share one frame and one spot, so a single bad file that did draw would show up
    // here.
    EXPECT_EQ(frame().getPixel(10, 10).a, 0) << c.what;
  }
}

TEST_F(ImagesGl, ImageSizeIsTheTexturesAndNullOutputsAreSkipped) {
  const std::string path = columns_png();
  std::int32_t w = 0, h = 0;
  EXPECT_TRUE(renderer->get_image_size(path.c_str(), &w, &h));
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 2);
  EXPECT_TRUE(renderer->get_image_size(path.c_str(), nullptr, nullptr));
  testing::internal::CaptureStdout();
  EXPECT_FALSE(renderer->get_image_size(nullptr, &w, &h));
  EXPECT_FALSE(renderer->get_image_size("", &w, &h));
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no path, nothing to warn about
  // w still held 4 from the successful query, so the refused calls must have reset it.
  EXPECT_EQ(w, 0);
}

// The mask is white on its left half and black on its right. Both halves are opaque, so the cut
// follows the mask's brightness and not its alpha. White keeps the image and black removes it.
TEST_F(ImagesGl, MaskCutsTheImageScrollsWithItsShiftAndAMissingMaskDrawsNothing) {
  sf::Image white;
  white.create(8, 8, sf::Color::White);
  const std::string path = save(white, "white.png");
  sf::Image half;
  half.create(8, 8, sf::Color::Black);
  for (unsigned y = 0; y < 8; ++y) {
    for (unsigned x = 0; x < 4; ++x) half.setPixel(x, y, sf::Color::White);
  }
  const std::string mask = save(half, "half.png");
  const std::string missing = (dir.path() / "nomask.png").string();
  const std::string broken = write("broken_mask.png", "nope");

  image(path, 10, 10, 8, 8, false, kWhite, mask.c_str());
  // A shift of 0.5 moves the mask by half of the 8-pixel region, which swaps the kept and the cut
  // half: x = 31 goes and x = 36 stays.
  image(path, 30, 10, 8, 8, false, kWhite, mask.c_str(), 0.5f);
  testing::internal::CaptureStdout();
  // Asked for twice to show that a bad mask, like a bad image, warns once per path. The image
  // itself is fine, but without its mask it is not drawn at all.
  image(path, 50, 10, 8, 8, false, kWhite, missing.c_str());
  image(path, 50, 10, 8, 8, false, kWhite, missing.c_str());
  image(path, 70, 10, 8, 8, false, kWhite, broken.c_str());
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  image(path, 90, 10, 8, 8);

  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(11, 12).a, 255);
  EXPECT_EQ(img.getPixel(16, 12).a, 0);
  EXPECT_EQ(img.getPixel(31, 12).a, 0);  // shifted by half the region
  EXPECT_EQ(img.getPixel(36, 12).a, 255);
  EXPECT_EQ(img.getPixel(52, 12).a, 0);
  EXPECT_EQ(img.getPixel(72, 12).a, 0);
  EXPECT_EQ(img.getPixel(92, 12), sf::Color::White);  // the same call without a mask
  EXPECT_EQ(out, printf_line(kImageReadWarning, missing) + printf_line(kImageReadWarning, broken));
}

// Adds a helper for caller-owned pixel blocks: tightly packed rows, four bytes per pixel in the
// order R, G, B, A.
class PixelsGl : public ImagesGl {
 protected:
  static std::vector<std::uint8_t> block(int w, int h, sf::Color c) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return px;
  }
};

TEST_F(PixelsGl, ScalesTheBlockAndShowsNewContentsOfTheSameBuffer) {
  std::vector<std::uint8_t> px = block(2, 2, sf::Color::Red);
  // Texel 3 of a 2 x 2 block is the bottom-right one and starts at byte 12. Clearing its red byte
  // and filling its blue byte at 14 turns it from red to blue.
  px[3 * 4 + 0] = 0;
  px[3 * 4 + 2] = 255;  // bottom-right texel blue
  renderer->draw_pixels(0, 0, 20, 20, px.data(), 2, 2, 0);
  sf::Image img = frame();
  EXPECT_EQ(img.getPixel(5, 5), sf::Color::Red);
  // Two texels over 20 pixels cover 10 each, so 9 is the last pixel of the first and 10 the first
  // of the second. Smooth filtering would mix the colours at this edge.
  EXPECT_EQ(img.getPixel(9, 9), sf::Color::Red);  // nearest, not blended
  EXPECT_EQ(img.getPixel(10, 10), sf::Color::Blue);
  EXPECT_EQ(img.getPixel(19, 19), sf::Color::Blue);
  EXPECT_EQ(img.getPixel(20, 20).a, 0);

  px = block(2, 2, sf::Color::Green);
  renderer->draw_pixels(0, 0, 20, 20, px.data(), 2, 2, 0);
  img = frame();
  EXPECT_EQ(img.getPixel(5, 5), sf::Color::Green);
  EXPECT_EQ(img.getPixel(15, 15), sf::Color::Green);
}

// Over grey 128, adding gives 228, 178 and 328, the last capped at 255. Multiplying gives 100 *
// 128 / 255, about 50, then 25 and 100. The source is opaque, so plain alpha blending simply
// replaces the grey.
TEST_F(PixelsGl, BlendModes) {
  const sf::Color source(100, 50, 200, 255);
  const struct {
    std::int32_t blend;
    sf::Color want;
  } cases[] = {
      {0, source},
      {1, sf::Color(228, 178, 255, 255)},  // added to the grey below
      {2, sf::Color(50, 25, 100, 255)},    // grey times source
      {3, source},                         // unknown: plain alpha
  };
  const RgbaColor grey{128, 128, 128, 255};
  const std::vector<std::uint8_t> px = block(1, 1, source);
  for (int i = 0; i < 4; ++i) {
    // The grey has to be drawn first, as the add and multiply modes combine with what is already
    // in the target.
    renderer->fill_rect(10 + 10 * i, 10, 5, 5, &grey);
    renderer->draw_pixels(10 + 10 * i, 10, 5, 5, px.data(), 1, 1, cases[i].blend);
  }
  const sf::Image img = frame();
  for (int i = 0; i < 4; ++i) {
    const sf::Color got = img.getPixel(static_cast<unsigned>(12 + 10 * i), 12);
    // A tolerance of 2 leaves room for rounding in the blend.
    EXPECT_NEAR(got.r, cases[i].want.r, 2) << cases[i].blend;
    EXPECT_NEAR(got.g, cases[i].want.g, 2) << cases[i].blend;
    EXPECT_NEAR(got.b, cases[i].want.b, 2) << cases[i].blend;
  }
}

TEST_F(PixelsGl, ThemeAndOpacityLeaveThePixelsAloneAndEmptyCallsDrawNothing) {
  const std::vector<std::uint8_t> px = block(1, 1, sf::Color(10, 200, 30, 255));
  // Were they applied, the hook would turn the block red and the opacity would halve its alpha, so
  // the exact match below rules out both.
  color_hook = to_red;
  ui_opacity = 0.5f;
  renderer->draw_pixels(10, 10, 4, 4, px.data(), 1, 1, 0);
  // A null block, a zero destination width, a zero block width and a negative block height, each
  // at its own x so that a failure names its case.
  renderer->draw_pixels(20, 10, 4, 4, nullptr, 1, 1, 0);
  renderer->draw_pixels(30, 10, 0, 4, px.data(), 1, 1, 0);
  renderer->draw_pixels(40, 10, 4, 4, px.data(), 0, 1, 0);
  renderer->draw_pixels(50, 10, 4, 4, px.data(), 1, -1, 0);
  color_hook = nullptr;
  ui_opacity = 1.0f;
  const sf::Image img = frame();
  EXPECT_EQ(img.getPixel(11, 11), sf::Color(10, 200, 30, 255));
  for (unsigned x : {21u, 31u, 41u, 51u}) EXPECT_EQ(img.getPixel(x, 11).a, 0) << x;
}

// One source more than PixelBlockCache has slots. Drawn in the same order twice, a least-recent
// cache of sixteen misses every time in the second round, since each source was evicted just
// before its turn. Slots are thus refilled within one frame, and a draw held back until the frame
// is read would show a later source's colour.
TEST_F(PixelsGl, SeventeenSourcesAllDrawTheirOwnPixels) {
  std::array<std::vector<std::uint8_t>, 17> sources;
  for (int i = 0; i < 17; ++i) {
    // The red value identifies the source. At most it is 160, so it fits in a byte.
    sources[i] = block(1, 1, sf::Color(static_cast<sf::Uint8>(10 * i), 255, 0, 255));
  }
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 17; ++i) {
      renderer->draw_pixels(10 * i, 10 * round, 4, 4, sources[i].data(), 1, 1, 0);
    }
  }
  const sf::Image img = frame();
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 17; ++i) {
      EXPECT_EQ(img.getPixel(static_cast<unsigned>(10 * i + 1), static_cast<unsigned>(10 * round + 1)).r,
                10 * i)
          << i << " round " << round;
    }
  }
}

TEST_F(PixelsGl, UploadReusesTheEvictedSlotsTexture) {
  PixelBlockCache cache;
  std::array<std::vector<std::uint8_t>, 17> sources;
  std::array<const sf::Texture*, 17> textures{};
  for (int i = 0; i < 17; ++i) {
    sources[i] = block(2, 2, sf::Color(static_cast<sf::Uint8>(i), 0, 0, 255));
    // pick comes first because it settles the slot and the block's size; upload is given only the
    // slot and the bytes.
    const auto pick = cache.pick(sources[i].data(), 2, 2);
    textures[i] = cache.upload(pick.slot, sources[i].data());
    ASSERT_NE(textures[i], nullptr);
  }
  EXPECT_EQ(textures[16], textures[0]);  // the least recent slot, its texture kept
  // Slot 0 kept its texture object but now holds source 16, whose red value is 16.
  EXPECT_EQ(textures[16]->copyToImage().getPixel(1, 1).r, 16);
}

class TextureMendGl : public ImagesGl {};

// A failed creation still returns an object, with zero size and no render target, and the caller
// must destroy it like any other. The sizes just past 16 bits matter: cut to 16 bits, 65536 would
// become 0 and 70000 would become 4464, a size that could pass for valid.
TEST_F(TextureMendGl, SizesOutOfRangeOrRefusedGiveAZeroTextureAndOneLine) {
  const struct {
    std::uint32_t w, h;
  } cases[] = {{0, 16}, {16, 0}, {0, 0}, {65536, 1}, {1, 70000}, {0xFFFFFFFFu, 0xFFFFFFFFu},
               // Within 16 bits but past what any driver makes.
               {65535, 65535}};
  for (const auto& c : cases) {
    // Captured per case, so each refusal must print exactly one line with the size as it was
    // requested.
    testing::internal::CaptureStdout();
    ITexture* texture = renderer->create_texture(c.w, c.h);
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->get_width(), 0u) << c.w << "x" << c.h;
    EXPECT_EQ(texture->get_height(), 0u) << c.w << "x" << c.h;
    char line[160];
    std::snprintf(line, sizeof line, kTextureCreateWarning, c.w, c.h);
    EXPECT_EQ(out, line);
    EXPECT_EQ(static_cast<SFMLTexture*>(texture)->render_texture(), nullptr);
    renderer->destroy_texture(texture);
  }
  // Destroying null must be harmless.
  renderer->destroy_texture(nullptr);
}

TEST_F(TextureMendGl, AGoodSizeIsKeptWholeAndStartsOpaqueBlack) {
  testing::internal::CaptureStdout();
  ITexture* texture = renderer->create_texture(300, 2);
  std::fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_NE(texture, nullptr);
  // Cut to 8 bits, 300 would come back as 44.
  EXPECT_EQ(texture->get_width(), 300u);  // more than 8 bits, all of it
  EXPECT_EQ(texture->get_height(), 2u);
  sf::RenderTexture* target = static_cast<SFMLTexture*>(texture)->render_texture();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getSize(), sf::Vector2u(300, 2));
  // Nothing was drawn to the target, so the black comes from its creation. The far corner is read
  // to show that the full size is covered.
  EXPECT_EQ(target->getTexture().copyToImage().getPixel(299, 1), sf::Color::Black);
  renderer->destroy_texture(texture);
  // Drawing in the back buffer still lands there after the texture's target was made.
  renderer->fill_rect(0, 0, 2, 2, &kWhite);
  EXPECT_EQ(frame().getPixel(1, 1), sf::Color::White);
}

TEST(ImageFileLoad, DecodesGoodFilesAndRefusesTheRest) {
  qm::test::TempDir dir;
  sf::Image img;
  img.create(3, 5, sf::Color::Magenta);
  const std::string good = (dir.path() / "ok.png").string();
  ASSERT_TRUE(img.saveToFile(good));
  const std::string junk = (dir.path() / "junk.png").string();
  // Begins with the real PNG signature, so the file is refused only if decoding fails, not because
  // its first bytes look wrong.
  std::ofstream(junk, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
  sf::Image out;
  EXPECT_TRUE(load_image_from_data_file(out, good.c_str()));
  EXPECT_EQ(out.getSize(), sf::Vector2u(3, 5));
  for (const std::string& bad : {junk, (dir.path() / "none.png").string(), std::string()}) {
    EXPECT_FALSE(load_image_from_data_file(out, bad.c_str())) << bad;
  }
  // A null path is refused like a bad file and must not crash.
  EXPECT_FALSE(load_image_from_data_file(out, nullptr));
}

}  // namespace
