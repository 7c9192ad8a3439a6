// Sprite sheets without OpenGL: draw parameter resolution, colour keys, alpha
// bleed, frame geometry, hit tests and colour samples on sf::Image, HD markers
// and sub-rectangles, the decode pool's worker count and load statistics.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cstring>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_decode_pool.h"
#include "client/assets/sprite_draw_params.h"
#include "client/assets/sprite_pixels.h"
#include "client/render/color_rules.h"
#include "tests/support/asset_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace qm::shared::sprite;

sf::Image filled(unsigned w, unsigned h, sf::Color c) {
  sf::Image img;
  img.create(w, h, c);
  return img;
}

// Resolution reads process-wide state, so the destructor puts it back to defaults even when an
// ASSERT leaves the test early. It restores fixed defaults, not the values found on entry.
struct OverrideGuard {
  ~OverrideGuard() {
    sprite_draw_override = SpriteDrawOverride{};
    qm::shared::render::ui_opacity = 1.0f;
  }
};

TEST(SpriteDrawParamsTest, ResolutionOrder) {
  OverrideGuard guard;
  // The look leaves scale and smooth at their defaults, so the scaled case can show the mix: tint
  // comes from the override, size and filtering from the caller.
  SpriteDrawParams look;
  look.tint = true;
  look.tint_r = 9;
  look.alpha = 0.8f;

  struct Case {
    const char* name;
    bool override_on;
    SpriteDrawParams caller;
    float opacity;
    bool drawn;
    bool takes_override_look;
  };
  SpriteDrawParams additive;
  additive.blend_mode = 1;
  SpriteDrawParams shadow;
  shadow.shadow = true;
  SpriteDrawParams skip;
  skip.skip_under_override = true;
  SpriteDrawParams scaled;
  scaled.scale = 2.0f;
  scaled.smooth = true;
  const Case cases[] = {
      {"plain", false, SpriteDrawParams{}, 1.0f, true, false},
      {"additive under override", true, additive, 1.0f, false, false},
      {"shadow under override", true, shadow, 1.0f, false, false},
      {"skip under override", true, skip, 1.0f, false, false},
      {"scaled under override", true, scaled, 1.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sprite_draw_override.active = c.override_on;
    sprite_draw_override.params = look;
    qm::shared::render::ui_opacity = c.opacity;
    SpriteDrawParams out;
    EXPECT_EQ(resolve_draw_params(c.caller, out), c.drawn);
    // A refused draw has no promised output, so out is not looked at.
    if (!c.drawn) continue;
    EXPECT_EQ(out.tint, c.takes_override_look);
    EXPECT_FLOAT_EQ(out.scale, c.caller.scale);
    EXPECT_EQ(out.smooth, c.caller.smooth);
  }

  // The last case left the override on, and it would replace the caller's alpha. With it off, 0.5
  // from the caller times 0.5 opacity gives 0.25, and 0.25 * 255 = 63.75 is cut to 63, not rounded
  // to 64.
  sprite_draw_override.active = false;
  qm::shared::render::ui_opacity = 0.5f;
  SpriteDrawParams half;
  half.alpha = 0.5f;
  SpriteDrawParams out;
  ASSERT_TRUE(resolve_draw_params(half, out));
  EXPECT_EQ(alpha_byte(out.alpha), 63);
  EXPECT_EQ(clamp_color_byte(300), 255);
  EXPECT_EQ(clamp_color_byte(-20), 0);
}

TEST(SpritePixelsTest, KeyTolerances) {
  struct Case {
    ColorKey key;
    int flood;
    int global;
  };
  // A near-black key gets a tolerance of 5 so that dark art survives. A bright key gets 80 for the
  // flood but 50 for the whole-image pass, where a loose match could eat into the figure. The last
  // flag lifts the global tolerance to 80 as well.
  const Case cases[] = {
      {{10, 10, 5, true, false, false}, 5, 5},
      {{200, 0, 0, true, false, false}, 80, 50},
      {{200, 0, 0, false, true, true}, 80, 80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flood_key_tolerance(c.key), c.flood);
    EXPECT_EQ(global_key_tolerance(c.key), c.global);
  }
}

// A 5x5 sheet: red border ring, a red blob in the middle ringed by green,
// one white pixel inside the green.
sf::Image keyed_sheet() {
  // All eight neighbours of the middle pixel are green or white, so a flood from the border has no
  // way in, not even diagonally. Clearing it takes a pass over the whole image.
  sf::Image img = filled(5, 5, sf::Color(200, 0, 0));
  for (unsigned y = 1; y < 4; ++y)
    for (unsigned x = 1; x < 4; ++x) img.setPixel(x, y, sf::Color(0, 200, 0));
  img.setPixel(2, 2, sf::Color(210, 20, 20));  // key-coloured within 50
  img.setPixel(1, 1, sf::Color::White);
  return img;
}

TEST(SpritePixelsTest, FloodGlobalAndStrongKeys) {
  struct Case {
    const char* name;
    ColorKey key;
    bool border_cleared;
    bool blob_cleared;
    bool white_cleared;
  };
  // The flags after the colour act in turn: the first also clears white, the second floods from
  // the border instead of matching everywhere, and the third makes the flood take enclosed key
  // pixels too. White touches the border ring here and still survives both floods.
  const Case cases[] = {
      {"global with white", {200, 0, 0, true, false, false}, true, true, true},
      {"global without white", {200, 0, 0, false, false, false}, true, true, false},
      {"flood", {200, 0, 0, false, true, false}, true, false, false},
      {"flood strong", {200, 0, 0, false, true, true}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sf::Image img = keyed_sheet();
    apply_color_key(img, c.key);
    EXPECT_EQ(img.getPixel(0, 0).a == 0, c.border_cleared);
    EXPECT_EQ(img.getPixel(2, 2).a == 0, c.blob_cleared);
    EXPECT_EQ(img.getPixel(1, 1).a == 0, c.white_cleared);
    EXPECT_NE(img.getPixel(3, 3).a, 0);  // green stays
    // Zero alpha alone is not enough: the colour must go to zero too, or linear filtering could
    // pull the key colour back in at the edges.
    if (c.border_cleared) {
      EXPECT_EQ(img.getPixel(0, 0), sf::Color(0, 0, 0, 0));
    }
  }
}

TEST(SpritePixelsTest, FloodRunsThroughTransparentPixels) {
  // A key pixel inside a transparent channel that touches the border goes too.
  sf::Image img = filled(5, 3, sf::Color(0, 0, 255));
  // Blue closes off the key pixel at (2, 1) on its other sides, so the flood can reach it just by
  // entering at (0, 1) and passing through (1, 1). A flood that stopped at already clear pixels
  // would leave it red.
  img.setPixel(0, 1, sf::Color(0, 0, 0, 0));
  img.setPixel(1, 1, sf::Color(0, 0, 0, 0));
  img.setPixel(2, 1, sf::Color(200, 0, 0));
  apply_color_key(img, ColorKey{200, 0, 0, false, true, false});
  EXPECT_EQ(img.getPixel(2, 1).a, 0);
  EXPECT_NE(img.getPixel(3, 1).a, 0);
}

TEST(SpritePixelsTest, AlphaBleedAveragesVisibleNeighbours) {
  sf::Image img = filled(3, 1, sf::Color(0, 0, 0, 0));
  img.setPixel(0, 0, sf::Color(100, 10, 0, 255));
  img.setPixel(2, 0, sf::Color(201, 20, 1, 255));
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(bleed_transparent_pixels(img, out));
  // Three pixels of four bytes, so the clear middle pixel is bytes 4 to 7.
  ASSERT_EQ(out.size(), 12u);
  EXPECT_EQ(out[4], 150);  // (100 + 201) / 2 truncated
  EXPECT_EQ(out[5], 15);
  EXPECT_EQ(out[6], 0);
  EXPECT_EQ(out[7], 0);  // alpha stays
  EXPECT_EQ(img.getPixel(1, 0).r, 0);  // input untouched

  // False means there is nothing to upload in place of the image: no clear pixel, no pixels at
  // all, or no visible neighbour to take colour from. The 12 bytes from the first call must not
  // linger in out.
  sf::Image opaque = filled(2, 2, sf::Color::Red);
  EXPECT_FALSE(bleed_transparent_pixels(opaque, out));
  sf::Image empty;
  EXPECT_FALSE(bleed_transparent_pixels(empty, out));
  EXPECT_TRUE(out.empty());
  sf::Image lonely = filled(2, 2, sf::Color(0, 0, 0, 0));
  EXPECT_FALSE(bleed_transparent_pixels(lonely, out));
}

TEST(SpriteGeometryTest, LogicalFrameRect) {
  struct Case {
    FrameRect in;
    int scale;
    int width, height, pivot_x, pivot_y;
  };
  // Sizes round up so that no partial pixel is lost, while pivots round to the nearest. At scale
  // 3, 100 / 3 = 33.3 becomes 34 and 50 / 3 = 16.7 becomes 17, but the pivot -25 / 3 = -8.3
  // becomes -8.
  const Case cases[] = {
      {{0, 0, 100, 50, -50, -25}, 3, 34, 17, -17, -8},  // rounded up, not 33
      {{0, 0, 64, 64, -32, -64}, 2, 32, 32, -16, -32},
      {{0, 0, 65, 3, -3, 3}, 2, 33, 2, -2, 2},  // halves away from zero
      {{5, 6, 7, 8, -1, -2}, 1, 7, 8, -1, -2},
  };
  for (const Case& c : cases) {
    const FrameRect r = logical_frame_rect(c.in, c.scale);
    EXPECT_EQ(r.x, c.in.x);
    EXPECT_EQ(r.width, c.width);
    EXPECT_EQ(r.height, c.height);
    EXPECT_EQ(r.pivot_x, c.pivot_x);
    EXPECT_EQ(r.pivot_y, c.pivot_y);
  }
}

TEST(SpriteGeometryTest, HitTestAndSampleThresholds) {
  sf::Image img = filled(8, 4, sf::Color(0, 0, 0, 0));
  img.setPixel(4, 0, sf::Color(10, 20, 30, 128));
  img.setPixel(5, 0, sf::Color(10, 20, 30, 127));
  img.setPixel(7, 3, sf::Color(1, 2, 3, 255));
  // Coordinates are relative to the frame, so local (0, 0) is image pixel (4, 0) with alpha 128,
  // the lowest that counts as a hit. Too large a position is clamped, (9, 9) to image pixel (7,
  // 3), whereas a negative one misses.
  const FrameRect rect{4, 0, 4, 4, 0, 0};
  EXPECT_TRUE(hit_test_pixels(img, rect, 1, 0, 0));
  EXPECT_FALSE(hit_test_pixels(img, rect, 1, 2, 2));  // transparent
  EXPECT_FALSE(hit_test_pixels(img, rect, 1, -1, 0));
  EXPECT_TRUE(hit_test_pixels(img, rect, 1, 9, 9));  // clamped to the last pixel
  EXPECT_TRUE(hit_test_pixels(img, rect, 2, 0, 0));
  const FrameRect outside{6, 0, 10, 10, 0, 0};  // reaches past the image
  // 6 + 5 = 11 lies beyond the 8-pixel image though inside the frame, so the image bounds need
  // their own check.
  EXPECT_FALSE(hit_test_pixels(img, outside, 1, 5, 0));

  std::uint8_t r = 0, g = 0, b = 0;
  // Samples take fractions of the frame in the half-open range 0 to 1. Here 0.25 * 4 picks column
  // 1, image pixel (5, 0), and 0.99 * 4 = 3.96 picks column 3. Unlike a hit test, 1.0 is refused
  // and not clamped.
  EXPECT_TRUE(sample_pixels(img, rect, 0.0f, 0.0f, r, g, b));
  EXPECT_EQ(g, 20);
  EXPECT_FALSE(sample_pixels(img, rect, 0.25f, 0.0f, r, g, b));  // alpha 127
  EXPECT_FALSE(sample_pixels(img, rect, 1.0f, 0.0f, r, g, b));
  EXPECT_FALSE(sample_pixels(img, rect, -0.1f, 0.0f, r, g, b));
  EXPECT_TRUE(sample_pixels(img, rect, 0.99f, 0.99f, r, g, b));
  EXPECT_EQ(b, 3);
}

TEST(SpriteGeometryTest, HdMarkerAcceptance) {
  struct Case {
    const char* tag;
    int scale, version, frames;
    int want_scale, want_frames;
  };
  // The marker counts when the tag matches, the version is 1 and the scale lies above 1 and no
  // higher than 8. Otherwise the scale reads as 1, meaning a plain sheet.
  const Case cases[] = {
      {"HDSP", 4, 1, 8, 4, 8}, {"HDSP", 9, 1, 8, 1, 0}, {"HDSP", 2, 2, 8, 1, 0},
      {"HDSP", 1, 1, 8, 1, 0}, {"HDSX", 4, 1, 8, 1, 0}, {"HDSP", 8, 1, 300, 8, 300},
  };
  for (const Case& c : cases) {
    std::uint8_t header[100] = {};
    std::memcpy(header + 20, c.tag, 4);
    header[24] = static_cast<std::uint8_t>(c.scale);
    header[25] = static_cast<std::uint8_t>(c.version);
    // The frame count is 16 bits, low byte first: 300 is stored as 44 and 1, since 1 * 256 + 44 =
    // 300. A reader that took one byte would see 44.
    header[26] = static_cast<std::uint8_t>(c.frames & 0xFF);
    header[27] = static_cast<std::uint8_t>(c.frames >> 8);
    const HdMarker m = read_hd_marker(header);
    EXPECT_EQ(m.scale, c.want_scale);
    if (c.want_scale > 1) {
      EXPECT_EQ(m.frames, c.want_frames);
    }
  }
}

TEST(SpriteGeometryTest, ArchiveSpriteTakesMarkerAndFrames) {
  qm::test::TempDir dir;
  qm::test::TestSprite hd;
  // 32 stored rectangles at 8 logical frames make 4 per frame, and the 100-pixel width divided by
  // scale 4 is reported as 25.
  for (int i = 0; i < 32; ++i) hd.rects.push_back({0, 0, 100, 50, -50, -25});
  hd.has_hd_marker = true;
  hd.hd = {4, 1, 8};
  qm::test::TestSprite bad_marker = hd;
  bad_marker.hd = {4, 1, 0};
  const auto path = dir.path() / "hd.pak";
  qm::test::write_bytes(path, qm::test::make_plain_archive({hd, bad_marker}));

  SFMLSprite a(nullptr, path.string(), 0, false);
  EXPECT_EQ(a.frame_count(), 8);
  EXPECT_EQ(a.hd_rect_count(), 32);
  EXPECT_EQ(a.frame_rect(0).width, 25);
  EXPECT_EQ(a.frame_rect(8).width, 0);  // invalid frame
  // A marker with zero frames is ignored, so the 32 rectangles stay ordinary frames.
  SFMLSprite b(nullptr, path.string(), 1, false);
  EXPECT_EQ(b.frame_count(), 32);
  EXPECT_EQ(b.hd_rect_count(), 0);
  // A layout set by hand meets the same limits: scale 1 or zero frames changes nothing.
  b.set_hd_layout(1, 8);
  EXPECT_EQ(b.frame_count(), 32);
  b.set_hd_layout(4, 0);
  EXPECT_EQ(b.frame_count(), 32);
  SFMLSprite missing(nullptr, (dir.path() / "none.pak").string(), 0, false);
  EXPECT_EQ(missing.frame_count(), 0);
  // No archive: the frame answers hits inside its rectangle, samples fail.
  SFMLSprite given(nullptr, {{0, 0, 10, 10, -5, -5}}, (dir.path() / "none.pak").string(), 0, false);
  // Position 100 plus pivot -5 puts the left edge at 95, and width 10 puts the right edge at 105.
  // The left edge is inside, the right one is not.
  EXPECT_TRUE(given.hit_test(100, 100, 0, 95, 95));
  EXPECT_FALSE(given.hit_test(100, 100, 0, 105, 95));
  std::uint8_t r, g, bl;
  EXPECT_FALSE(given.sample_color(0, 0.5f, 0.5f, r, g, bl));
  int l, t, rt, bt;
  given.set_bounds_at(100, 100, 0);
  ASSERT_TRUE(given.last_bounds(l, t, rt, bt));
  EXPECT_EQ(l, 95);
  EXPECT_EQ(bt, 105);
  // The sheet has one frame, so frame 3 is invalid and must wipe the bounds stored above instead
  // of leaving stale ones.
  given.set_bounds_at(100, 100, 3);
  EXPECT_FALSE(given.last_bounds(l, t, rt, bt));
}

TEST(HdRectsTest, SelectionAndCapture) {
  // 16 rectangles over 4 frames give 4 steps per frame: frame 2 at phase 0.3 is 2 * 4 + 1 = 9.
  // Phase 1.0 on frame 3 would give 16, so the result is clamped to 15. Frame 9 also ends at 15,
  // not at 12, which shows that the final index is clamped.
  EXPECT_EQ(hd_rect_for_phase(16, 4, 2, 0.3f), 9);
  EXPECT_EQ(hd_rect_for_phase(16, 4, 3, 1.0f), 15);
  EXPECT_EQ(hd_rect_for_phase(16, 4, 9, 0.0f), 15);

  const float saved = hd_subframe_phase;
  std::vector<HdRectChoice> list;
  {
    // Choices are recorded while the capture lives and the global phase equals its own. The same
    // choice made twice is kept once.
    HdRectCapture capture(list, 0.5f);
    hd_subframe_phase = 0.5f;
    EXPECT_EQ(select_hd_rect_index(16, 4, 1), 6);
    EXPECT_EQ(select_hd_rect_index(16, 4, 1), 6);
    hd_subframe_phase = 0.6f;
    select_hd_rect_index(16, 4, 2);  // another phase: not recorded
  }
  hd_subframe_phase = 0.5f;
  select_hd_rect_index(16, 4, 3);  // capture ended
  // Restored before the ASSERT below, which could otherwise return with the global phase changed.
  hd_subframe_phase = saved;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].rect, 6);
  // Validity depends on the rectangle, not on the phase itself: 0.6 * 4 = 2.4 still picks step 2
  // and rectangle 6, but 0.8 * 4 = 3.2 moves on to 7.
  EXPECT_TRUE(hd_capture_still_valid(list, 0.6f));
  EXPECT_FALSE(hd_capture_still_valid(list, 0.8f));
  EXPECT_TRUE(hd_capture_still_valid({}, 0.9f));
}

TEST(SpriteDecodePoolTest, WorkerCountAndFolderKeys) {
  // The results fit a quarter of the threads, held between 1 and 3. Zero is what the standard
  // library reports when the thread count is unknown, and it must still give one worker.
  const std::pair<unsigned, int> counts[] = {{0, 1}, {2, 1}, {8, 2}, {12, 3}, {64, 3}};
  for (const auto& [threads, want] : counts) EXPECT_EQ(decode_worker_count(threads), want);

  // The key is the folder below graphics or sprites, with either kind of slash. A file lying
  // directly in that folder has no key, and a long name is cut to 15 characters.
  const std::pair<const char*, const char*> keys[] = {
      {"/game/graphics/monsters/orc.pak", "monsters"},
      {"C:\\game\\sprites\\npcs\\a.pak", "npcs"},
      {"/game/other/a.pak", "?"},
      {"/game/sprites/a.pak", "?"},
      {"/g/sprites/averyveryverylongfoldername/x.pak", "averyveryveryl"
                                                       "o"},
  };
  for (const auto& [path, want] : keys) EXPECT_EQ(sprite_load_folder_key(path), want) << path;
}

TEST(SpriteDecodePoolTest, NinthFolderSharesTheEighthEntry) {
  // The statistics are global, so earlier loads would spoil the exact counts below.
  reset_sprite_load_stats();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 9; ++i) {
    record_sprite_load_time(start, "/s/sprites/f" + std::to_string(i) + "/a.pak");
  }
  // With eight entries taken, f8 adds its load to the last one, which keeps the name f7 and
  // reaches 2. The total still counts all nine.
  const SpriteLoadStats& stats = sprite_load_stats();
  EXPECT_EQ(stats.sync_count, 9u);
  EXPECT_STREQ(stats.folders[7].name, "f7");
  EXPECT_EQ(stats.folders[7].count, 2u);
  reset_sprite_load_stats();
}

}  // namespace
