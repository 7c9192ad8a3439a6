// The engraved face worked out from fixture RGBA sheets: which layers and
// frames it reads, the blank stone of an empty character, what each
// weathering stage adds, the cache key and the bad palette index and hair
// frame the server can send.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/graves/grave_portrait.h"
#include "tests/client/game_fixture.h"

namespace {

using grave::FloatImage;
using grave::PortraitLooks;
using grave::PortraitPixels;
using grave::SheetImage;

// A sheet of `frames` frames side by side, each w x h of one colour, standing
// on its pivot at the bottom middle.
SheetImage solid_sheet(int frames, int w, int h, const std::vector<std::array<std::uint8_t, 4>>& colours,
                       int pivot_y) {
  // Colours are dealt out by frame number modulo the list's length, so a list of one paints each
  // frame alike: the hair sheet's four frames are all white. A row is the whole sheet wide, which
  // is why the pixel index steps by s.width and adds f * w for the frame's left edge.
  SheetImage s;
  s.width = w * frames;
  s.height = h;
  s.rgba.assign(static_cast<std::size_t>(s.width * s.height * 4), 0);
  for (int f = 0; f < frames; ++f) {
    const auto& c = colours[static_cast<std::size_t>(f) % colours.size()];
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = &s.rgba[static_cast<std::size_t>((y * s.width + f * w + x) * 4)];
        for (int k = 0; k < 4; ++k) p[k] = c[static_cast<std::size_t>(k)];
      }
    }
    // Each record holds the frame's rectangle in the sheet, then the offset of its top left corner
    // from the pivot. A pivot_y of -h puts the feet on the pivot; the 12-pixel head at -46 reaches
    // from there down to -35 and so overlaps the body, which starts at -40.
    s.frames.push_back({static_cast<std::uint16_t>(f * w), 0, static_cast<std::uint16_t>(w),
                        static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2),
                        static_cast<std::int16_t>(pivot_y)});
  }
  return s;
}

// Holds the sheets that stand in for the game's sprite files. Tests change or erase them before
// rendering, and both lookups hand out pointers into this map, so a sheet must not be erased while
// a render still uses it.
class GravePortrait : public ::testing::Test {
 protected:
  // The statics are cleared before the sheet source is installed; the other order could wipe the
  // source just set.
  void SetUp() override {
    qm::shared::reset_process_statics();
    // The body: three frames of different skin, a tall figure.
    sheets[200] = solid_sheet(3, 16, 40, {{200, 150, 120, 255}, {90, 60, 40, 255}, {240, 240, 240, 255}}, -40);
    // The head over it.
    sheets[219] = solid_sheet(1, 12, 12, {{210, 170, 140, 255}}, -46);
    // Hair styles, white so a tint shows.
    sheets[218] = solid_sheet(4, 14, 6, {{255, 255, 255, 255}}, -50);
    // This source serves the calls that take only the game and a marker, while source() below is
    // passed by hand to the functions that take a lookup. The lambda keeps `this`, so it must not
    // be called once the fixture is gone.
    grave::set_portrait_sheet_source([this](int n) -> const SheetImage* {
      const auto found = sheets.find(n);
      return found == sheets.end() ? nullptr : &found->second;
    });
  }
  void TearDown() override { qm::shared::reset_process_statics(); }

  // A number without a sheet gives null, the same answer as the installed source, so both paths
  // meet a missing layer alike.
  const SheetImage* lookup(int n) const {
    const auto found = sheets.find(n);
    return found == sheets.end() ? nullptr : &found->second;
  }
  grave::SheetLookup source() {
    return [this](int n) { return lookup(n); };
  }
  // The default look is the first sheet set, body byte 1 (the first body frame) and hair frame 0,
  // with no tint. EXPECT_TRUE is used because gtest's ASSERT macros return without a value and do
  // not compile in a function that returns one.
  PortraitPixels pixels(int stage, PortraitLooks looks = {1, 1, 0, 0}) {
    PortraitPixels out{};
    EXPECT_TRUE(grave::render_portrait_pixels(source(), looks, nullptr, stage, out));
    return out;
  }
  // Pixels lie row by row, four bytes each with alpha last. They are widened to int so that a
  // failed comparison prints numbers and not characters.
  static std::array<int, 4> at(const PortraitPixels& p, int x, int y) {
    const std::size_t i = static_cast<std::size_t>((y * grave::kPortraitWidth + x) * 4);
    return {p[i], p[i + 1], p[i + 2], p[i + 3]};
  }
  // Runs from 0 to 765 and leaves alpha out, so a clear black pixel counts as 0.
  static int brightness(const std::array<int, 4>& c) { return c[0] + c[1] + c[2]; }

  // As the first member it is destroyed last, after the game and the settings home.
  std::map<int, SheetImage> sheets;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

// A sheet that is present but fully clear must count as no face, just like a sheet that is absent.
TEST_F(GravePortrait, TransparentLayersGiveNoFaceAndABlankStone) {
  for (auto& [n, sheet] : sheets) {
    // Starting at 3 and stepping by 4 touches alpha alone. The colours stay in place, so only the
    // missing coverage can make the render fail.
    for (std::size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 0;
  }
  PortraitPixels out{};
  EXPECT_FALSE(grave::render_portrait_pixels(source(), {}, nullptr, 0, out));
  grave::GraveMarker marker;
  EXPECT_EQ(grave::generate_grave_portrait(game, marker, 0), nullptr);
  EXPECT_EQ(grave::grave_portrait_texture(game, marker, 0), nullptr);
  EXPECT_EQ(grave::grave_portrait_cache_size(), 0u) << "a failure is asked again later";
  // No sheets at all: the same.
  sheets.clear();
  EXPECT_FALSE(grave::render_portrait_pixels(source(), {}, nullptr, 0, out));
}

// The byte counts from one: 1, 2 and 3 give frames 0, 1 and 2. Below that 0 falls to the first
// frame, and above it 7 stops at the last, whose red is 240.
TEST_F(GravePortrait, TheBodyFrameComesFromTheBodyByteClamped) {
  struct Case {
    std::uint8_t body;
    int red;
  };
  // Only the body, so the patch's bottom rows show its frame.
  sheets.erase(219);
  sheets.erase(218);
  for (const Case c : {Case{0, 200}, Case{1, 200}, Case{2, 90}, Case{3, 240}, Case{7, 240}}) {
    // A new patch for each case, so no pixel left from the case before can satisfy the checks.
    FloatImage patch(grave::kPatchWidth, grave::kPatchHeight);
    ASSERT_TRUE(grave::compose_patch(source(), {1, c.body, 0, 0}, nullptr, patch));
    // In a patch colour runs from 0 to 255 but alpha from 0 to 1.
    EXPECT_FLOAT_EQ(patch.at(16, 10)[0], static_cast<float>(c.red)) << int{c.body};
    EXPECT_FLOAT_EQ(patch.at(16, 10)[3], 1.0f);
    // The patch is placed by the highest layer drawn. Here that is the body, whose top at -40
    // lands on row 2; with hair on, the hair's top at -50 lands on the same row.
    EXPECT_FLOAT_EQ(patch.at(16, 0)[3], 0.0f) << "two clear rows above the head";
    EXPECT_FLOAT_EQ(patch.at(16, 2)[3], 1.0f);
  }
}

TEST_F(GravePortrait, TheSecondSetIsReadForVariantTwo) {
  // Copied before the erase, since indexing 200 afterwards would insert an empty sheet. The second
  // set's body is numbered 40 above the first's.
  sheets[240] = sheets[200];
  sheets.erase(200);
  sheets.erase(219);
  sheets.erase(218);
  FloatImage patch(grave::kPatchWidth, grave::kPatchHeight);
  // Variant 1 finds none of its layers and fails; it does not fall back to the other set.
  EXPECT_FALSE(grave::compose_patch(source(), {1, 1, 0, 0}, nullptr, patch));
  EXPECT_TRUE(grave::compose_patch(source(), {2, 1, 0, 0}, nullptr, patch));
}

// White hair under the tint {255, 0, 0} comes out as the tint itself, so red stays 255 and green
// drops to 0.
TEST_F(GravePortrait, HairIsTintedByThePaletteAndBadHairIsSkipped) {
  const grave::Tint red{255, 0, 0};
  FloatImage tinted(grave::kPatchWidth, grave::kPatchHeight);
  ASSERT_TRUE(grave::compose_patch(source(), {1, 1, 2, 0}, &red, tinted));
  // The hair is the top of the head: the patch's third row.
  EXPECT_FLOAT_EQ(tinted.at(16, 2)[0], 255.0f);
  EXPECT_FLOAT_EQ(tinted.at(16, 2)[1], 0.0f);

  FloatImage plain(grave::kPatchWidth, grave::kPatchHeight);
  ASSERT_TRUE(grave::compose_patch(source(), {1, 1, 2, 0}, nullptr, plain));
  EXPECT_FLOAT_EQ(plain.at(16, 2)[1], 255.0f) << "no tint: the hair's own colour";

  // A hair frame beyond the sheet: that layer alone is left out.
  FloatImage no_hair(grave::kPatchWidth, grave::kPatchHeight);
  // The sheet has frames 0 to 3, so 200 names none of them. The call still succeeds because the
  // body and head are drawn.
  ASSERT_TRUE(grave::compose_patch(source(), {1, 1, 200, 0}, &red, no_hair));
  // Erased only now, after the bad frame was tried with the sheet present.
  sheets.erase(218);
  FloatImage without(grave::kPatchWidth, grave::kPatchHeight);
  ASSERT_TRUE(grave::compose_patch(source(), {1, 1, 0, 0}, nullptr, without));
  // Comparing the whole buffer also covers placement: a skipped hair layer must not count towards
  // the patch's top, or the face would sit lower than it does without the sheet.
  EXPECT_EQ(no_hair.px, without.px);

  // A palette entry the game never received tints nothing.
  grave::Tint out{};
  EXPECT_FALSE(grave::palette_tint(game, 77, out));
  // The colour is stored and the entry flagged as received together. The tint takes the first
  // three channels in order and drops the fourth.
  game.palette[77] = {10, 20, 30, 0};
  game.palette_set[77] = 1;
  ASSERT_TRUE(grave::palette_tint(game, 77, out));
  EXPECT_EQ(out, (grave::Tint{10, 20, 30}));
}

// One look is rendered at all four stages, so a difference at a given pixel comes from the
// weathering alone.
TEST_F(GravePortrait, EachStageAddsItsWeathering) {
  const PortraitPixels s0 = pixels(0);
  const PortraitPixels s1 = pixels(1);
  const PortraitPixels s2 = pixels(2);
  const PortraitPixels s3 = pixels(3);
  // The corners lie outside the stone oval.
  EXPECT_EQ(at(s0, 0, 0)[3], 0);
  // The middle of a portrait 39 wide and 42 high, fully opaque stone.
  EXPECT_EQ(at(s0, 19, 21)[3], 255);

  // Counts pixels whose green stands out. A grey of 100, 100, 100 scores 0, while 90, 110, 90
  // scores 220 - 180 = 40 and counts. Clear pixels outside the oval are passed over.
  const auto mossy = [](const PortraitPixels& p) {
    int n = 0;
    for (int y = 0; y < grave::kPortraitHeight; ++y) {
      for (int x = 0; x < grave::kPortraitWidth; ++x) {
        const auto c = at(p, x, y);
        // Green over red and blue: plain stone stays below this.
        if (c[3] > 0 && 2 * c[1] - c[0] - c[2] > 9) ++n;
      }
    }
    return n;
  };
  EXPECT_EQ(mossy(s0), 0) << "a new stone has no moss";
  EXPECT_GT(mossy(s1), 0);
  EXPECT_GT(mossy(s3), mossy(s1)) << "the moss grows";

  // The main crack runs through (0.55, 0.30) of the plaque; the branch through
  // the middle of (44.4, 36) - (57.72, 49.6); a point well away from both.
  const int main_x = static_cast<int>(0.55 * 74 * 39 / 74), main_y = static_cast<int>(0.30 * 80 * 42 / 80);
  // The plaque is laid out as 74 by 80 and scaled to 39 by 42. The branch's middle, (51.06, 42.8),
  // becomes pixel (26, 22) once the fractions are cut; the main crack's point becomes (21, 12).
  const int branch_x = static_cast<int>(51.06 * 39 / 74), branch_y = static_cast<int>(42.8 * 42 / 80);
  const int away_x = 10, away_y = 30;
  // The same pixel is compared across stages, which cancels the shading of the relief. The crack
  // must take more than a quarter of the brightness: from 300 it has to fall below 225.
  EXPECT_LT(brightness(at(s2, main_x, main_y)), brightness(at(s1, main_x, main_y)) * 3 / 4);
  // The reference point has to lie on the stone. With a brightness of 0 there, the next comparison
  // would pass for nearly any value.
  EXPECT_GT(brightness(at(s1, away_x, away_y)), 0);
  EXPECT_GT(brightness(at(s2, branch_x, branch_y)), brightness(at(s2, away_x, away_y)) * 3 / 4)
      << "stage 2 has no branch";
  EXPECT_LT(brightness(at(s3, branch_x, branch_y)), brightness(at(s2, branch_x, branch_y)) * 3 / 4);
  // The main crack is still there at stage 3, so the stages add up and do not replace one another.
  EXPECT_LT(brightness(at(s3, main_x, main_y)), brightness(at(s1, main_x, main_y)) * 3 / 4);
}

// Body byte 3 picks the near-white frame and 2 the dark brown one. The whole images must differ,
// yet a pixel on the rim stays identical.
TEST_F(GravePortrait, TheFaceShowsThroughTheRelief) {
  // A dark body against a light one: the carved panel differs.
  const PortraitPixels light = pixels(0, {1, 3, 0, 0});
  const PortraitPixels dark = pixels(0, {1, 2, 0, 0});
  EXPECT_NE(light, dark);
  EXPECT_EQ(at(light, 2, 35), at(dark, 2, 35)) << "the rim outside the panel is plain stone";
}

TEST_F(GravePortrait, ALookThatCannotBeMadeIsAskedAgainSecondsLaterNotEachFrame) {
  std::int64_t now = 10000;
  // The clock reads the local `now` by reference, so time moves only when the test adds to it.
  qm::shared::set_time_ms_source([&now] { return now; });
  int lookups = 0;
  // Replaces the source from SetUp with one that finds nothing and counts each request.
  grave::set_portrait_sheet_source([&lookups](int) -> const SheetImage* {
    ++lookups;
    return nullptr;
  });
  grave::GraveMarker marker;
  EXPECT_EQ(grave::grave_portrait_texture(game, marker, 0), nullptr);
  // How many sheets one attempt asks for is measured, not assumed, so the checks below hold for
  // any number above zero.
  const int first = lookups;
  ASSERT_GT(first, 0);
  // A hundred frames of 16 ms make 1600 ms, still inside the wait.
  for (int frame = 0; frame < 100; ++frame) {
    now += 16;
    EXPECT_EQ(grave::grave_portrait_texture(game, marker, 0), nullptr);
  }
  EXPECT_EQ(lookups, first) << "a failed look waits before it is tried again";
  // Now 6600 ms after the failure, so the wait has run out.
  now += 5000;
  EXPECT_EQ(grave::grave_portrait_texture(game, marker, 0), nullptr);
  // Exactly one more attempt, with as many lookups as the first.
  EXPECT_EQ(lookups, 2 * first);
  // Taken away before `now` goes out of scope, as the lambda would otherwise refer to a dead
  // variable.
  qm::shared::set_time_ms_source(nullptr);
}

TEST_F(GravePortrait, TheCacheKeyHoldsTheLookAndTheStage) {
  // The first three fields pack into one byte as two, two and four bits: 128 + 48 + 15 = 191. The
  // fourth field and the stage take a byte each below it, giving 0xBFC803.
  EXPECT_EQ(grave::grave_portrait_key({2, 3, 15, 200}, 3), (((2u << 6) | (3u << 4) | 15u) << 16) | (200u << 8) | 3u);
  // Values too wide for their bits are masked: 6 becomes 2, 7 becomes 3 and 31 becomes 15. Without
  // that they would spill into the neighbouring field.
  EXPECT_EQ(grave::grave_portrait_key({6, 7, 31, 1}, 0), (((2u << 6) | (3u << 4) | 15u) << 16) | (1u << 8));
}

TEST_F(GravePortrait, NoiseDistanceAndSampling) {
  EXPECT_FLOAT_EQ(grave::segment_distance(5, 3, 0, 0, 10, 0), 3.0f);
  // The point lies before the start, so the nearest place is the end point (0, 0) and the distance
  // is the 3-4-5 hypotenuse, not the 3 to the endless line.
  EXPECT_FLOAT_EQ(grave::segment_distance(-4, 3, 0, 0, 10, 0), 5.0f);
  // Start and end coincide, so there is no length to divide by when projecting; the distance to
  // that one point is what remains.
  EXPECT_FLOAT_EQ(grave::segment_distance(3, 4, 0, 0, 0, 0), 5.0f) << "a point segment";
  // Steps of 0.37 fall between the lattice points, where the value is blended from its neighbours.
  // The upper bound is exclusive.
  for (float x = 0.0f; x < 4.0f; x += 0.37f) {
    const float v = grave::value_noise(x, x * 0.5f, 9.0f);
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  // The expected value is the fractional part of a scaled sine. The factor of about 43758
  // magnifies any rounding in the sine, hence a tolerance and not an exact match.
  EXPECT_NEAR(grave::value_noise(2.0f, 3.0f, 9.0f),
              std::sin(2.0f * 127.1f + 3.0f * 311.7f + 9.0f * 74.7f) * 43758.547f -
                  std::floor(std::sin(2.0f * 127.1f + 3.0f * 311.7f + 9.0f * 74.7f) * 43758.547f),
              0.001f)
      << "on a lattice point the hash itself";
  FloatImage patch(grave::kPatchWidth, grave::kPatchHeight);
  patch.at(5, 5)[0] = 100;
  patch.at(5, 5)[3] = 1.0f;
  float rgb[3];
  float alpha = 0.0f;
  // Halfway between a clear pixel and the opaque one: alpha averages to 0.5, but colour is
  // weighted by alpha, so red stays 100 where a plain average would give 50.
  grave::sample_portrait_patch(patch, 4.5f, 5.0f, rgb, alpha);
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  EXPECT_FLOAT_EQ(rgb[0], 100.0f) << "transparent neighbours do not darken";
  // Far outside the patch the sample is clear, and nothing is read beyond the edge pixels' values.
  grave::sample_portrait_patch(patch, -50.0f, 500.0f, rgb, alpha);
  EXPECT_FLOAT_EQ(alpha, 0.0f);
}

}  // namespace
