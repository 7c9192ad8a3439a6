// The bookkeeping behind image drawing: the path hash, the theme key of the
// recolour cache, recolouring with one hook call per colour, the pixel-block
// slots, and the scene buffer's uniforms and render scale.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "client/render/image_cache.h"
#include "client/render/pixel_block_cache.h"
#include "client/render/scene_buffer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::render;

// Shared by the three hooks below and never reset on its own, so a test that reads it has to set
// it to zero first.
int g_hook_calls = 0;

// Answers through the caller's buffer: (10,20,30) becomes (30,20,10). The alpha 7 occurs in none
// of the pixels recoloured below, so it would stand out if it leaked into a result.
const RgbaColor* swap_red_blue(RgbaColor* out, const RgbaColor* in) {
  ++g_hook_calls;
  *out = {in->b, in->g, in->r, 7};  // alpha of the hook's answer must not matter
  return out;
}
// Returns the input pointer and leaves the out buffer unwritten. A caller has to read the colour
// through the returned pointer, not from its own buffer.
const RgbaColor* keep(RgbaColor*, const RgbaColor* in) {
  ++g_hook_calls;
  return in;
}
// Null means the hook has no colour to offer, and callers then go on with the original one.
const RgbaColor* refuse(RgbaColor*, const RgbaColor*) {
  ++g_hook_calls;
  return nullptr;
}

TEST(ImagePathHash, IsFnv1a64OverTheExactBytes) {
  const struct {
    const char* text;
    std::uint64_t hash;
  } cases[] = {{"", 0xcbf29ce484222325ull}, {"a", 0xaf63dc4c8601ec8cull},
               {"foobar", 0x85944171f73967e8ull}};
  for (const auto& c : cases) EXPECT_EQ(Fnv1aHash{}(c.text), c.hash) << c.text;
  // Embedded zero bytes and high bytes count as they are.
  EXPECT_NE(Fnv1aHash{}(std::string("a\0b", 3)), Fnv1aHash{}("a"));
  // Same two bytes in the opposite order, so byte order has to count in the hash.
  EXPECT_NE(Fnv1aHash{}("\xff\xfe"), Fnv1aHash{}("\xfe\xff"));
}

// The key is the path, a '#', and two probe colours after the hook, each packed as r*65536 + g*256
// + b: 200*65536 + 168*256 + 55 = 13150263. Alpha is not part of it. No hook, a refusing hook and
// one that changes nothing give the same key.
TEST(RecolorKey, NamesThePathAndTheThemedProbeColours) {
  const struct {
    ColorHook hook;
    const char* key;
  } cases[] = {
      // (200,168,55) -> 13150263, (25,18,8) -> 1643016
      {keep, "ui/frame.png#13150263.1643016"},
      {nullptr, "ui/frame.png#13150263.1643016"},
      {refuse, "ui/frame.png#13150263.1643016"},
      // swapped: (55,168,200) -> 3647688, (8,18,25) -> 528921
      {swap_red_blue, "ui/frame.png#3647688.528921"},
  };
  for (const auto& c : cases) EXPECT_EQ(recolor_key("ui/frame.png", c.hook), c.key);
}

TEST(RecolorPixels, CallsTheHookOncePerColourAndKeepsAlpha) {
  std::vector<std::uint8_t> px = {
      10, 20, 30, 255,  // colour A
      10, 20, 30, 128,  // A again, half alpha
      1,  2,  3,  0,    // transparent: untouched, no hook call
      40, 50, 60, 1,    // colour B
      10, 20, 30, 9,    // A again
  };
  g_hook_calls = 0;
  // Colour A appears with alphas 255, 128 and 9 but is asked for once, so colours are matched on
  // RGB alone. The result 2 stands for A and B.
  EXPECT_EQ(recolor_pixels(px.data(), 5, swap_red_blue), 2u);
  EXPECT_EQ(g_hook_calls, 2);
  const std::vector<std::uint8_t> want = {30, 20, 10, 255, 30, 20, 10, 128, 1, 2, 3, 0,
                                          60, 50, 40, 1,   30, 20, 10, 9};
  EXPECT_EQ(px, want);
}

TEST(RecolorPixels, HookWithoutAnswerKeepsTheColour) {
  std::vector<std::uint8_t> px = {10, 20, 30, 200};
  recolor_pixels(px.data(), 1, refuse);
  EXPECT_EQ(px, (std::vector<std::uint8_t>{10, 20, 30, 200}));
  // With no hook at all nothing is asked, so the count is 0.
  EXPECT_EQ(recolor_pixels(px.data(), 1, nullptr), 0u);
}

TEST(ImageFiles, FailuresAreRememberedReadOnceAndWarnedOncePerPath) {
  qm::test::TempDir dir;
  const std::string missing = (dir.path() / "later.png").string();
  const std::string junk = (dir.path() / "junk.png").string();
  std::ofstream(junk, std::ios::binary) << "not an image";
  ImageCache cache;
  // Text still buffered from earlier would otherwise be flushed into the capture and break the
  // exact comparison below.
  std::fflush(stdout);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cache.image_texture(missing.c_str()), nullptr);
    EXPECT_EQ(cache.image_texture(junk.c_str()), nullptr);
    EXPECT_EQ(cache.recolored_texture(junk.c_str(), keep), nullptr);
    EXPECT_EQ(cache.image_texture(nullptr), nullptr);
    EXPECT_EQ(cache.image_texture(""), nullptr);
  }
  // A file that turns up later is not looked at again.
  std::ofstream(missing, std::ios::binary) << "still not read";
  EXPECT_EQ(cache.image_texture(missing.c_str()), nullptr);
  std::fflush(stdout);
  const std::string out = testing::internal::GetCapturedStdout();
  // One read per path: the plain and the recoloured request for the junk file share one remembered
  // failure, and a null path is never read.
  EXPECT_EQ(cache.file_reads(), 2u);
  // The warnings come in the order in which the paths first failed.
  EXPECT_EQ(out, "[WARN] SFMLRenderer::draw_image - no se pudo leer " + missing + "\n" +
                     "[WARN] SFMLRenderer::draw_image - no se pudo leer " + junk + "\n");
}

TEST(PixelBlockSlots, SameSourceAndSizeHitsOtherSizeMisses) {
  PixelBlockCache cache;
  std::array<std::uint8_t, 16> a{}, b{};
  const auto first = cache.pick(a.data(), 2, 2);
  EXPECT_FALSE(first.hit);
  EXPECT_TRUE(cache.pick(a.data(), 2, 2).hit);
  EXPECT_EQ(cache.pick(a.data(), 2, 2).slot, first.slot);
  EXPECT_FALSE(cache.pick(a.data(), 4, 1).hit);  // same buffer, new shape
  // Both buffers hold the same bytes, so this miss shows that a source is known by its address and
  // not by its contents.
  EXPECT_FALSE(cache.pick(b.data(), 2, 2).hit);
}

TEST(PixelBlockSlots, SeventeenthSourceTakesTheLeastRecentlyDrawn) {
  PixelBlockCache cache;
  std::array<std::array<std::uint8_t, 4>, 17> buffers{};
  std::array<int, 16> slot_of{};
  for (int i = 0; i < 16; ++i) {
    const auto pick = cache.pick(buffers[i].data(), 1, 1);
    EXPECT_FALSE(pick.hit);
    EXPECT_EQ(pick.slot, i);  // empty slots fill in table order
    slot_of[i] = pick.slot;
  }
  // Buffer 0 is drawn again, so buffer 1 is now the least recent.
  EXPECT_TRUE(cache.pick(buffers[0].data(), 1, 1).hit);
  // Sixteen slots are full and buffer 0 was just refreshed, so the oldest is buffer 1 and its slot
  // is handed over.
  const auto seventeenth = cache.pick(buffers[16].data(), 1, 1);
  EXPECT_FALSE(seventeenth.hit);
  EXPECT_EQ(seventeenth.slot, slot_of[1]);
  EXPECT_EQ(cache.source(slot_of[1]), buffers[16].data());
  EXPECT_TRUE(cache.pick(buffers[0].data(), 1, 1).hit);
  EXPECT_FALSE(cache.pick(buffers[1].data(), 1, 1).hit);  // it was evicted
  EXPECT_EQ(cache.source(slot_of[2]), buffers[1].data());  // and took the next oldest
}

// Each value moves from neutral to its target by the strength. At 0.5, brightness is 1 + (0.6 - 1)
// * 0.5 = 0.8 and the blur is 4 * 0.5 = 2 pixels, divided by 800 and 600 to give texture steps.
// Strength 3 acts as 1. The cap is on the strength, not the result: saturation 2 at 0.25 gives
// 1.25.
TEST(DeathUniforms, EaseInWithStrengthAndCapAtOne) {
  const struct {
    float strength, saturation, brightness, blur;
    DeathUniforms want;
  } cases[] = {
      {0.5f, 0.0f, 0.6f, 4.f, {0.5f, 0.8f, 2.f / 800.f, 2.f / 600.f}},
      {1.0f, 0.0f, 0.6f, 4.f, {0.0f, 0.6f, 4.f / 800.f, 4.f / 600.f}},
      {3.0f, 0.0f, 0.6f, 4.f, {0.0f, 0.6f, 4.f / 800.f, 4.f / 600.f}},
      {0.25f, 2.0f, 1.0f, 0.f, {1.25f, 1.0f, 0.f, 0.f}},
  };
  for (const auto& c : cases) {
    const DeathUniforms u = death_uniforms(c.strength, c.saturation, c.brightness, c.blur, 800, 600);
    EXPECT_FLOAT_EQ(u.saturation, c.want.saturation) << c.strength;
    EXPECT_FLOAT_EQ(u.brightness, c.want.brightness) << c.strength;
    EXPECT_FLOAT_EQ(u.blur_step_x, c.want.blur_step_x) << c.strength;
    EXPECT_FLOAT_EQ(u.blur_step_y, c.want.blur_step_y) << c.strength;
  }
}

TEST(RenderScale, RequestsClampToOneThroughThree) {
  const struct {
    std::int32_t requested;
    int scale;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {7, 3}, {INT32_MIN, 1},
               {INT32_MAX, 3}};
  // The input is any signed 32-bit value, so both extremes are tried along with the neighbours of
  // the limits.
  for (const auto& c : cases) EXPECT_EQ(clamp_render_scale(c.requested), c.scale) << c.requested;
}

}  // namespace
