// The 3D view's occlusion services as flat sprites use them: the fading
// see-through highlight, the anchor cache and the effect placement, against
// a stand-in map that counts its tests.
#include "client/effects/sprite_fx/spell_hd_occlusion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/map3d/map3d.h"
#include "client/render/view_projection.h"
#include "client/world/render/world_layer_hooks.h"

namespace {

namespace render = qm::shared::render;

// The probes replace the map: tests choose whether a point is hidden and whether the 3D view is
// on, then read how often and with what arguments the map was asked. The probes and the clock
// capture the fixture, so both must be gone before it is.
class SpellHdOcclusion : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    // Taken before any test touches the placement, so TearDown can put back what was there.
    saved_view = render::save_sprite_draw_state();
    qm::shared::set_time_ms_source([this] { return now; });
    spell_hd::occlusion_probes probes;
    probes.hidden = [this](float x, float y, float, bool short_object, bool relief) {
      ++tests;
      last_x = x;
      last_y = y;
      last_short = short_object;
      last_relief = relief;
      return behind;
    };
    probes.view_active = [this] { return view_on; };
    spell_hd::set_occlusion_probes(probes);
  }
  void TearDown() override {
    qm::shared::set_time_ms_source({});
    render::restore_sprite_draw_state(saved_view);
    // One test moves the world origin, so it is returned to zero here along with the placement.
    render::view_projection_state().world_origin_x = 0.0f;
    render::view_projection_state().world_origin_y = 0.0f;
    qm::shared::reset_process_statics();
  }

  // Sets the clock and passes the same time as the stamp, so the two cannot drift apart within a
  // test.
  spell_hd::highlight at(std::int64_t t, std::int32_t key = 34) {
    now = t;
    return spell_hd::xray_fade(key, 0xFF6A5A, 10.0f, 20.0f, false, static_cast<std::int32_t>(t));
  }

  render::SpriteDrawState saved_view;
  std::int64_t now = 1000;
  bool behind = true;
  bool view_on = true;
  int tests = 0;
  float last_x = 0.0f;
  float last_y = 0.0f;
  bool last_short = false;
  bool last_relief = false;
};

// Key 34 re-tests every 100 ms (34 mod 17 = 0); frames every 25 ms.
TEST_F(SpellHdOcclusion, HighlightFadesInBehindAHouseAndOutAgain) {
  EXPECT_FLOAT_EQ(at(1000).strength, 0.0f);  // occluded, but no time has passed
  spell_hd::highlight h;
  // The fade grows by 25 / 250 = 0.1 a frame, so five frames reach 0.5. The strength eases out as
  // 1 - (1 - fade)³, which is 1 - 0.125 = 0.875.
  for (std::int64_t t = 1025; t <= 1125; t += 25) h = at(t);
  EXPECT_FLOAT_EQ(h.strength, 0.875f);  // fade 0.5
  EXPECT_EQ(h.red, 0xFF);
  EXPECT_EQ(h.green, 0x6A);
  EXPECT_EQ(h.blue, 0x5A);
  // Six more frames would bring the fade to 1.1; it is held at 1.
  for (std::int64_t t = 1150; t <= 1275; t += 25) h = at(t);
  EXPECT_FLOAT_EQ(h.strength, 1.0f);

  behind = false;  // seen at the test of 1300
  for (std::int64_t t = 1300; t <= 1400; t += 25) h = at(t);
  EXPECT_FLOAT_EQ(h.strength, 0.875f);  // 1 - 0.1 - 0.4
  // Fading out runs at the same speed and stops at 0. At strength 0 the colour is cleared too, so
  // no stale tint is handed on.
  for (std::int64_t t = 1425; t <= 1550; t += 25) h = at(t);
  EXPECT_FLOAT_EQ(h.strength, 0.0f);
  EXPECT_EQ(h.red, 0);
  EXPECT_EQ(h.green, 0);
  EXPECT_EQ(h.blue, 0);
  EXPECT_FALSE(last_short);
  EXPECT_TRUE(last_relief);
}

// However long the gap between frames, one step counts for 100 ms at most. 100 / 250 = 0.4, where
// the full second would have completed the fade at once.
TEST_F(SpellHdOcclusion, AHitchAdvancesTheFadeBy100MsOnly) {
  at(1000);
  const spell_hd::highlight h = at(2000);
  EXPECT_FLOAT_EQ(h.strength, 1.0f - 0.6f * 0.6f * 0.6f);  // fade 0.4
}

// The wait is 100 ms plus the key modulo 17, which spreads the map tests of many objects over
// several frames: key 5 waits 105 ms, key 16 waits 116. Negative keys are taken as unsigned first,
// so -1 still yields a remainder from 0 to 16.
TEST_F(SpellHdOcclusion, ReTestsWaitForTheKeysOwnStagger) {
  struct Case {
    std::int32_t key;
    std::int64_t retest;  // first frame that tests again
  };
  const Case cases[] = {{34, 1100}, {5, 1105}, {16, 1116}, {-1, 1100 + 4294967295u % 17}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    qm::shared::reset_process_statics();
    // The reset also removes the probes and the clock, so they are installed again for each case.
    SetUp();
    tests = 0;
    at(1000, c.key);
    EXPECT_EQ(tests, 1);
    at(c.retest - 1, c.key);
    EXPECT_EQ(tests, 1);
    at(c.retest, c.key);
    EXPECT_EQ(tests, 2);
  }
}

// Forgetting happens only in a sweep, and sweeps lie more than 2000 ms apart. That is why key 34
// survives the call at 4000, although it has been unseen for 3000 ms by then.
TEST_F(SpellHdOcclusion, TheTableForgetsKeysNotSeenFor2s) {
  at(1000, 34);
  at(1000, 35);
  at(2100, 35);  // a sweep: 34 was seen 1100 ms ago
  EXPECT_EQ(spell_hd::highlight_table_size(), 2u);
  at(4000, 35);  // no sweep yet
  EXPECT_EQ(spell_hd::highlight_table_size(), 2u);
  at(4101, 35);  // the next sweep: 34 was last seen 3101 ms ago
  EXPECT_EQ(spell_hd::highlight_table_size(), 1u);
}

// Anchors are rounded to whole pixels, so (10.2, 20.4) and (9.8, 19.6) both become (10, 20). The
// second call returns the old answer although the map has changed, because a result is reused for
// less than 100 ms.
TEST_F(SpellHdOcclusion, AnchorsOnOnePixelShareAnEntry) {
  EXPECT_TRUE(spell_hd::map3d_hidden_cached(10.2f, 20.4f, 1000));
  behind = false;
  EXPECT_TRUE(spell_hd::map3d_hidden_cached(9.8f, 19.6f, 1050));  // same pixel, within 100 ms
  EXPECT_EQ(tests, 1);
  EXPECT_EQ(spell_hd::anchor_cache_size(), 1u);
  EXPECT_FALSE(last_short);  // a standing figure's samples
  EXPECT_FALSE(last_relief);  // objects only
  EXPECT_FALSE(spell_hd::map3d_hidden_cached(10.0f, 20.0f, 1100));
  EXPECT_EQ(tests, 2);

  spell_hd::map3d_hidden_cached(50.0f, 50.0f, 3000);  // 10,20 was used 1900 ms ago
  EXPECT_EQ(spell_hd::anchor_cache_size(), 2u);
  spell_hd::map3d_hidden_cached(50.0f, 50.0f, 3101);  // no new lookup: nothing forgotten
  EXPECT_EQ(spell_hd::anchor_cache_size(), 2u);
  // Adding an entry is what triggers the clean-up: (10, 20) goes as (80, 80) comes, so the size
  // stays at 2.
  spell_hd::map3d_hidden_cached(80.0f, 80.0f, 3101);  // 10,20 unused for 2001 ms
  EXPECT_EQ(spell_hd::anchor_cache_size(), 2u);
  spell_hd::map3d_hidden_cached(10.0f, 20.0f, 3101);  // a new entry again
  EXPECT_EQ(spell_hd::anchor_cache_size(), 3u);
}

// The key is -1 - (y × 4096 + x), always negative for tiles on the map. Tile (4095, 0) gives -4096
// and (0, 1) gives -4097, so the end of one row and the start of the next do not collide.
TEST_F(SpellHdOcclusion, ItemKeysStayApartFromObjectIds) {
  EXPECT_EQ(spell_hd::ground_item_key(0, 0), -1);
  EXPECT_EQ(spell_hd::ground_item_key(1, 0), -2);
  EXPECT_EQ(spell_hd::ground_item_key(0, 1), -4097);
  EXPECT_EQ(spell_hd::ground_item_key(4095, 0), -4096);
}

TEST_F(SpellHdOcclusion, CharacterAndItemColoursAndSamples) {
  spell_hd::xray_for_character(7, true, 1.0f, 2.0f);
  // The first call only registers the key at fade 0; the colour can be read once some time has
  // passed.
  now = 1100;
  const spell_hd::highlight own = spell_hd::xray_for_character(7, true, 1.0f, 2.0f);
  EXPECT_EQ(own.red, 0xFF);
  EXPECT_EQ(own.green, 0xFF);
  EXPECT_EQ(own.blue, 0xFF);
  const spell_hd::highlight other = spell_hd::xray_for_character(8, false, 1.0f, 2.0f);
  EXPECT_FLOAT_EQ(other.strength, 0.0f);  // new: no time has passed yet
  EXPECT_FALSE(last_short);

  // The clock may go back here because the item has its own key and no earlier entry. 50 ms later
  // its fade is 50 / 250 = 0.2.
  now = 1000;
  spell_hd::xray_for_ground_item(3, 4, 5.0f, 6.0f);
  EXPECT_TRUE(last_short);  // a lying item's two samples
  EXPECT_TRUE(last_relief);
  now = 1050;
  const spell_hd::highlight item = spell_hd::xray_for_ground_item(3, 4, 5.0f, 6.0f);
  EXPECT_FLOAT_EQ(item.strength, 1.0f - 0.8f * 0.8f * 0.8f);
  EXPECT_EQ(item.green, 0xFF);
}

// With the view off the probe must not be called and no entries may be made, otherwise a flat view
// would fill the tables. The colour starts at 1 to prove that the hook writes 0 even when there is
// no highlight.
TEST_F(SpellHdOcclusion, OutsideThe3DViewNothingIsTestedOrKept) {
  view_on = false;
  now = 1000;
  spell_hd::xray_for_character(7, false, 1.0f, 2.0f);
  spell_hd::xray_for_ground_item(3, 4, 5.0f, 6.0f);
  now = 1200;
  EXPECT_FLOAT_EQ(spell_hd::xray_for_character(7, false, 1.0f, 2.0f).strength, 0.0f);
  EXPECT_FLOAT_EQ(spell_hd::xray_for_ground_item(3, 4, 5.0f, 6.0f).strength, 0.0f);
  std::uint32_t colour = 1;
  EXPECT_FLOAT_EQ(world_layers::highlight_strength(7, false, 1.0f, 2.0f, colour), 0.0f);
  EXPECT_EQ(colour, 0u);
  EXPECT_EQ(tests, 0);
  EXPECT_EQ(spell_hd::highlight_table_size(), 0u);

  const render::SpriteDrawState before = render::save_sprite_draw_state();
  {
    spell_hd::placement_holder holder;
    spell_hd::anchor_3d(holder, 1.0f, 2.0f, 3.0f, 4.0f, 1000);
    EXPECT_TRUE(render::save_sprite_draw_state() == before);
  }
  EXPECT_EQ(spell_hd::anchor_cache_size(), 0u);
}

// The world pass hands screen points; the map is asked at world points.
TEST_F(SpellHdOcclusion, WorldPassHooksAskAtWorldPoints) {
  // The origin is added to the screen point before the map is asked: 10 + 640 = 650 and 20 + 320 =
  // 340.
  render::view_projection_state().world_origin_x = 640.0f;
  render::view_projection_state().world_origin_y = 320.0f;
  std::uint32_t colour = 0;
  world_layers::highlight_strength(9, false, 10.0f, 20.0f, colour);
  EXPECT_FLOAT_EQ(last_x, 650.0f);
  EXPECT_FLOAT_EQ(last_y, 340.0f);
  now = 1100;
  EXPECT_FLOAT_EQ(world_layers::highlight_strength(9, false, 10.0f, 20.0f, colour), 1.0f - 0.6f * 0.6f * 0.6f);
  // The hook packs the colour as 0xRRGGBB.
  EXPECT_EQ(colour, 0xFF6A5Au);

  // The character and the item are kept under separate keys, which gives the two table entries
  // counted at the end.
  world_layers::ground_item_highlight(2, 3, 5.0f, 6.0f, colour);
  EXPECT_FLOAT_EQ(last_x, 645.0f);
  EXPECT_FLOAT_EQ(last_y, 326.0f);
  EXPECT_TRUE(last_short);
  now = 1200;
  EXPECT_GT(world_layers::ground_item_highlight(2, 3, 5.0f, 6.0f, colour), 0.0f);
  EXPECT_EQ(colour, 0xFFFFFFu);
  EXPECT_EQ(spell_hd::highlight_table_size(), 2u);
}

TEST_F(SpellHdOcclusion, AnchorSetsThePlacementAndItsHolderRestoresIt) {
  render::ViewOptions& o = render::view_projection_state().options;
  // These differ from what an anchor sets, so both the change inside the scope and the return to
  // the old state can be seen.
  o.height_ramp = true;
  o.point_offset_x = 7.0f;
  o.anchor_x = 99.0f;
  const render::SpriteDrawState before = render::save_sprite_draw_state();

  struct Case {
    bool hidden;
    float bias;
  };
  for (const Case c : {Case{true, 1.6f / map3d::scale()}, Case{false, 0.0f}}) {
    SCOPED_TRACE(c.hidden);
    behind = c.hidden;
    // A step of 1000 ms is well past the 100 ms for which an anchor's answer is reused; otherwise
    // the second case would still see the first one's hidden result.
    now += 1000;  // a fresh test of the anchor
    {
      spell_hd::placement_holder holder;
      spell_hd::anchor_3d(holder, 100.0f, 50.0f, 300.0f, 400.0f, static_cast<std::int32_t>(now));
      EXPECT_TRUE(o.anchor_locked);
      EXPECT_FALSE(o.anchor_lock_request);
      EXPECT_FALSE(o.height_ramp);
      EXPECT_FLOAT_EQ(o.anchor_x, 100.0f);
      EXPECT_FLOAT_EQ(o.anchor_y, 50.0f);
      EXPECT_FLOAT_EQ(o.point_offset_x, 0.0f);
      // Depth refinement and the bias are switched on only for an anchor that is hidden. The bias
      // is 1.6 divided by the map scale, and 0 when the anchor is in view.
      EXPECT_EQ(o.depth_refinement, c.hidden);
      EXPECT_FLOAT_EQ(o.depth_bias, c.bias);
      // A second anchor under the same holder: the first saved state stays.
      spell_hd::anchor_3d(holder, 5.0f, 6.0f, 300.0f, 400.0f, static_cast<std::int32_t>(now));
      EXPECT_FLOAT_EQ(o.anchor_x, 5.0f);
    }
    EXPECT_TRUE(render::save_sprite_draw_state() == before);
  }

  // The placement comes back through the holder's destructor, so it must also be restored when an
  // exception leaves the scope halfway through drawing.
  try {
    spell_hd::placement_holder holder;
    spell_hd::anchor_3d(holder, 100.0f, 50.0f, 300.0f, 400.0f, 9000);
    throw std::runtime_error("drawing failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(render::save_sprite_draw_state() == before);
}

}  // namespace
