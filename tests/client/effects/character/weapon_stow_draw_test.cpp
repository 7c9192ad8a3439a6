// The stowed items' geometry and drawing order, read without a graphics
// context: the slices' vertices, their count and shading, the anchor slot of
// a frame, and which item is drawn first (a recording painter stands in for
// the cards).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/assets/hd_rects.h"
#include "client/core/frame_sections.h"
#include "client/effects/character/weapon_stow.h"
#include "client/effects/character/weapon_stow_config.h"
#include "client/effects/character/weapon_stow_draw.h"
#include "client/effects/character/weapon_stow_slices.h"
#include "client/effects/weather/weather_fx.h"
#include "client/windows/items/item.h"
#include "client/world/render/entity_render_state.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"

namespace {

using namespace WeaponStow;

// Depth, yaw and thickness are the values the tests vary; the other five are fixed. The
// initialiser goes by position, so reordering StowProfile's fields would shift these numbers
// without a compile error wherever the types still match.
StowProfile profile_of(float depth, float thickness = 0.05f, float yaw = 20.0f) {
  return StowProfile{10.0f, 1.0f, 1.0f, 0.2f, 0.1f, depth, yaw, thickness};
}

// Just the kind and a are set; the rest keeps StowItem's defaults, which the golden corners
// therefore depend on too.
StowItem item_of(const std::string& kind) {
  StowItem item;
  item.kind = kind;
  item.a = 45.0f;
  return item;
}

// The result holds pointers to profile and item, so both must outlive it: pass named objects, not
// temporaries. Brightness, is_shield and is_wand keep their defaults, and the tests that need them
// set them afterwards.
StowSliceInput slice_input(const StowProfile& profile, const StowItem& item, int direction) {
  StowSliceInput in;
  in.profile = &profile;
  in.item = &item;
  in.length = 1.0f;
  in.scale = 32.0f;
  in.anchor_x = 100.0f;
  in.anchor_y = 80.0f;
  in.lean = 5.0f;
  in.direction = direction;
  // The frame runs from u 16 to 16 + 32 = 48 and from v 8 to 8 + 64 = 72, the corners checked on
  // each slice.
  in.tex_x = 16.0f;
  in.tex_y = 8.0f;
  in.tex_w = 32.0f;
  in.tex_h = 64.0f;
  return in;
}

struct Point {
  float x, y;
};

// Direction 5 was worked through by hand; the others are this model's output.
struct GoldenSlices {
  int direction;
  int slices;
  Point first, second, third;  // the back slice's first triangle
  Point last;                  // the front slice's last corner
  // Grey of the first and of the last vertex, which belong to the back and the front slice because
  // slices are stored back to front.
  int back_grey, front_grey;
};

// The greys fit one light per direction, cut down to whole numbers. Direction 3 at 0.86: 0.62 x
// 0.86 x 255 = 135.97 gives 135 at the back, and 0.86 x 255 = 219.3 gives 219 in front. In
// directions 4 to 7 the front takes 0.55 instead of 1: direction 5 at 0.70 gives 98.
const GoldenSlices kGolden[] = {
    {1, 3, {87.9916f, 83.4415f}, {99.9342f, 72.8139f}, {106.0205f, 102.4628f}, {118.4084f, 92.4436f}, 158, 255},
    {2, 3, {84.7393f, 76.9867f}, {97.0975f, 72.1087f}, {100.4086f, 104.0141f}, {112.2349f, 99.7001f}, 158, 255},
    {3, 4, {89.7220f, 71.1743f}, {95.9611f, 70.4595f}, {93.8527f, 102.9059f}, {99.5990f, 102.2564f}, 135, 219},
    {4, 4, {100.5601f, 68.8137f}, {96.7646f, 68.6849f}, {90.7327f, 99.1919f}, {87.3631f, 99.2106f}, 113, 100},
    {5, 3, {111.5631f, 71.6940f}, {99.6750f, 67.4830f}, {93.5342f, 95.4539f}, {82.0369f, 91.9406f}, 110, 98},
    {6, 3, {115.7926f, 78.1933f}, {103.3670f, 68.2357f}, {100.1233f, 93.9471f}, {87.2332f, 84.6397f}, 113, 100},
    {7, 4, {110.7709f, 84.5043f}, {104.3820f, 70.4372f}, {106.6402f, 95.5539f}, {99.9081f, 81.5847f}, 135, 120},
    {8, 4, {98.8694f, 86.8228f}, {102.8094f, 72.1620f}, {108.6969f, 99.2259f}, {113.2073f, 84.6726f}, 158, 255},
};

// The table is rounded to four decimals and the model works in floats, so corners are compared
// within 0.002 pixels rather than exactly.
void expect_at(const StowSliceVertex& v, Point p, const std::string& label) {
  EXPECT_NEAR(v.x, p.x, 2e-3f) << label;
  EXPECT_NEAR(v.y, p.y, 2e-3f) << label;
}

TEST(WeaponStowSlices, OneItemInEveryDirection) {
  const StowProfile profile = profile_of(0.15f);
  const StowItem item = item_of("espada");
  for (const GoldenSlices& g : kGolden) {
    const std::string label = "direction " + std::to_string(g.direction);
    StowSlices out;
    build_slices(slice_input(profile, item, g.direction), out);
    // These two checks must stop the test rather than just record a failure: with no vertices, the
    // index vertex_count - 1 below would turn into a huge size_t and read outside the array.
    ASSERT_EQ(out.slice_count, g.slices) << label;
    ASSERT_EQ(out.vertex_count, g.slices * 6) << label;
    expect_at(out.vertices[0], g.first, label);
    expect_at(out.vertices[1], g.second, label);
    expect_at(out.vertices[2], g.third, label);
    expect_at(out.vertices[static_cast<std::size_t>(out.vertex_count - 1)], g.last, label);
    EXPECT_EQ(out.vertices[0].grey, g.back_grey) << label;
    EXPECT_EQ(out.vertices[static_cast<std::size_t>(out.vertex_count - 1)].grey, g.front_grey)
        << label;
    // Every slice maps the whole frame: two triangles sharing the diagonal.
    for (int s = 0; s < out.slice_count; ++s) {
      const auto& v = out.vertices;
      // Six vertices per slice, in the order top left, top right, bottom left, then bottom left,
      // top right, bottom right of the frame. Vertices 2 and 3 are thus one corner, and so are 1
      // and 4.
      const std::size_t b = static_cast<std::size_t>(s) * 6;
      EXPECT_FLOAT_EQ(v[b].u, 16.0f);
      EXPECT_FLOAT_EQ(v[b].v, 8.0f);
      EXPECT_FLOAT_EQ(v[b + 5].u, 48.0f);
      EXPECT_FLOAT_EQ(v[b + 5].v, 72.0f);
      EXPECT_FLOAT_EQ(v[b + 2].x, v[b + 3].x);
      EXPECT_FLOAT_EQ(v[b + 1].y, v[b + 4].y);
    }
  }
}

TEST(WeaponStowSlices, NothingOutsideTheDirectionsOrForAnEmptyFrame) {
  const StowProfile profile = profile_of(0.15f);
  const StowItem item = item_of("espada");
  // Directions run from 1 to 8, so these are the values just outside both ends and a negative one.
  for (int direction : {0, 9, -1}) {
    StowSlices out;
    build_slices(slice_input(profile, item, direction), out);
    EXPECT_EQ(out.vertex_count, 0) << direction;
  }
  // A valid direction this time, so the zero frame width alone has to be what leaves the output
  // empty.
  StowSliceInput flat = slice_input(profile, item, 1);
  flat.tex_w = 0.0f;
  StowSlices out;
  build_slices(flat, out);
  EXPECT_EQ(out.vertex_count, 0);
}

// A card with no thickness still gets one slice, and a thick one stops at kMaxStowSlices. 5 and
// 1000 giving the same count shows that it is a cap and not a proportion.
TEST(WeaponStowSlices, ThicknessSetsTheSliceCount) {
  const StowItem item = item_of("espada");
  struct Case {
    float thickness;
    int slices;
  };
  for (const Case c : {Case{0.0f, 1}, Case{5.0f, kMaxStowSlices}, Case{1000.0f, kMaxStowSlices}}) {
    const StowProfile profile = profile_of(0.15f, c.thickness);
    for (int direction = 1; direction <= 8; ++direction) {
      StowSlices out;
      build_slices(slice_input(profile, item, direction), out);
      EXPECT_EQ(out.slice_count, c.slices) << c.thickness << " direction " << direction;
      EXPECT_EQ(out.vertex_count, c.slices * 6);
    }
  }
}

// Brightness multiplies the light before the cut to a whole number: 0.7 x 255 = 178.5 gives 178 in
// front, and 0.62 x 0.7 x 255 = 110.67 gives 110 behind.
TEST(WeaponStowSlices, NightDimsEverySlice) {
  const StowProfile profile = profile_of(0.15f);
  const StowItem item = item_of("espada");
  StowSliceInput in = slice_input(profile, item, 1);
  StowSlices day;
  build_slices(in, day);
  in.brightness = 0.7f;
  StowSlices night;
  build_slices(in, night);
  ASSERT_EQ(day.vertex_count, night.vertex_count);
  for (int i = 0; i < day.vertex_count; ++i) {
    // The last six vertices are the front slice, which alone shows the painted side at full light
    // here.
    const bool front = i >= day.vertex_count - 6;
    // Direction 1 lights at 1.0: back slices at 0.62, the painted front at 1.
    EXPECT_EQ(day.vertices[static_cast<std::size_t>(i)].grey, front ? 255 : 158) << i;
    EXPECT_EQ(night.vertices[static_cast<std::size_t>(i)].grey, front ? 178 : 110) << i;
    // Night may change the shade but must not move a corner.
    EXPECT_FLOAT_EQ(day.vertices[static_cast<std::size_t>(i)].x,
                    night.vertices[static_cast<std::size_t>(i)].x);
  }
}

TEST(WeaponStowSlices, FrontSliceIsBrightOnlyWhenThePaintedSideFacesTheCamera) {
  // Without the card's own yaw its painted side faces backward from the body:
  // toward the camera when the back is turned to it (direction 1), away
  // when the character faces the camera (direction 5).
  const StowProfile profile = profile_of(0.15f, 0.05f, 0.0f);
  const StowItem item = item_of("espada");
  struct Case {
    int direction;
    bool is_shield;
    // With ay 0.70 in direction 5, 0.55 x 0.70 x 255 = 98.2 gives 98; with 0.86 in direction 3,
    // 219.3 gives 219. The shield rows repeat the sword's values, since is_shield must not change
    // the shading.
    int front_grey;  // trunc(ay x 255) or trunc(0.55 ay x 255)
  };
  for (const Case c : {Case{1, false, 255}, Case{1, true, 255}, Case{5, false, 98},
                       Case{5, true, 98}, Case{3, false, 219}}) {
    StowSliceInput in = slice_input(profile, item, c.direction);
    in.is_shield = c.is_shield;
    StowSlices out;
    build_slices(in, out);
    ASSERT_GT(out.vertex_count, 0);
    EXPECT_EQ(out.vertices[static_cast<std::size_t>(out.vertex_count - 1)].grey, c.front_grey)
        << "direction " << c.direction << " shield " << c.is_shield;
  }
}

TEST(WeaponStowSlices, AWandTurnsAboutItsOwnAxisTowardTheCamera) {
  // Turned a quarter about the vertical, the card is seen edge-on from behind.
  const StowProfile profile = profile_of(0.15f, 0.0f, 90.0f);
  const StowItem item = item_of("varita");
  StowSliceInput in = slice_input(profile, item, 1);
  // Without the body's lean, the quarter turn is not mixed with a tilt that could open the edge-on
  // card.
  in.lean = 0.0f;
  StowSlices flat;
  build_slices(in, flat);
  in.is_wand = true;
  StowSlices turned;
  build_slices(in, turned);
  ASSERT_EQ(flat.vertex_count, 6);
  ASSERT_EQ(turned.vertex_count, 6);
  // The cross product of two sides from vertex 0 is twice the triangle's area, so it is the whole
  // card's. For scale, the golden card of direction 1 gives 11.94 x 19.02 + 10.63 x 18.03, about
  // 419 square pixels, against the limits of 1 and 100 below.
  const auto area = [](const StowSlices& s) {
    const auto& v = s.vertices;
    const float ax = v[1].x - v[0].x, ay = v[1].y - v[0].y;
    const float bx = v[2].x - v[0].x, by = v[2].y - v[0].y;
    return std::abs(ax * by - ay * bx);
  };
  EXPECT_LT(area(flat), 1.0f);
  EXPECT_GT(area(turned), 100.0f);
}

// A direction has 32 slots, four per frame of an 8-frame sheet. Without HD frames the phase is
// ignored and the frame's middle is taken: (3 + 0.5) x 4 = 14. With 16 HD frames, frame 3 at phase
// 0.6 is HD frame 3 x 2 + 1 = 7, hence slot 7 x 2 = 14; with 32 it is 3 x 4 + 2 = 14. Phases and
// frames out of range end at slot 0 or 31, and a sheet with no frames gets the middle, 16.
TEST(WeaponStowSubframe, AnchorSlotForSheetsWithAndWithoutHdFrames) {
  struct Case {
    int frames, hd, frame;
    float phase;
    int slot;
  };
  const Case cases[] = {
      {8, 0, 0, 0.9f, 2},     {8, 0, 3, 0.0f, 14},   {8, 0, 7, 0.5f, 30},  {0, 0, 0, 0.0f, 16},
      {8, 16, 3, 0.1f, 12},   {8, 16, 3, 0.6f, 14},  {8, 16, 7, 0.99f, 30}, {8, 32, 3, 0.6f, 14},
      {8, 32, 3, 0.8f, 15},   {8, 32, 7, 2.0f, 31},  {8, 32, 0, -1.0f, 0},  {8, 32, 12, 0.0f, 31},
      {8, 0, -5, 0.0f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stow_subframe(c.frames, c.hd, c.frame, c.phase), c.slot)
        << c.frames << " frames, " << c.hd << " hd, frame " << c.frame << " phase " << c.phase;
  }
}

// A body sheet that reports high-definition frames.
class HdBodySheet : public qm::test::RecordingSprite {
 public:
  // The base keeps the ordinary frame count, and hd is the total for the sheet, not per frame: 16
  // over 8 frames means two HD frames for each.
  HdBodySheet(int frames, int hd) : RecordingSprite(frames), hd_(hd) {}
  int hd_rect_count() const override { return hd_; }

 private:
  int hd_;
};

// The display numbers 101 to 104 are keys of config.items, while the item numbers 11 to 14 index
// the game's item table. An equipment pair holds both, so swapping them finds neither the picture
// nor the definition.
constexpr int kSword = 101;
constexpr int kShield = 102;
constexpr int kWand = 103;
constexpr int kTwoHandedSword = 104;
constexpr int kSwordItem = 11;
constexpr int kTwoHandedItem = 12;
constexpr int kShieldItem = 13;
constexpr int kWandItem = 14;
constexpr int kWalkBody = 500;       // motion 0
// A body sheet is 500 + motion x 8 + direction - 1, so 64 above the base is motion 8.
constexpr int kCastBody = 500 + 64;  // motion 8

class WeaponStowOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    config.enabled = true;
    config.ppu_m = 40.0f;
    config.ppu_f = 36.0f;
    // The shield's depth, 0.10, lies between the two swords' depths once they are shifted for a
    // carried shield; the order test needs it there. Changing a depth can swap the expected order.
    config.profiles["espada"] = profile_of(0.20f);
    config.profiles["claymore"] = profile_of(0.02f);
    config.profiles["escudo"] = profile_of(0.10f);
    config.profiles["varita"] = profile_of(0.30f);
    config.items[kSword] = item_of("sword");
    // Both swords have the same configured kind, so what tells them apart is the equip position in
    // the item table: 9 leads to "claymore", 3 to "espada".
    config.items[kTwoHandedSword] = item_of("sword");
    config.items[kShield] = item_of("escudo");
    config.items[kWand] = item_of("varita");
    define(kSwordItem, 3);
    define(kTwoHandedItem, 9);
    define(kShieldItem, 2);
    define(kWandItem, 3);
    // Tables are filled for these two male motions alone. Later tests count on motion 2 and the
    // female side having none.
    for (int motion : {0, 8}) {
      StowAnchorTable& table = config.anchors_m[motion];
      for (int slot = 0; slot < kStowDirections * kStowSubFrames; ++slot) {
        // The anchor's x is its own slot number, so a test can read from a placement which slot
        // was used: at scale one half, x = 200 + slot / 2.
        table[static_cast<std::size_t>(slot)] = {static_cast<float>(slot), -20.0f, 4.0f, true};
      }
    }
    for (int d = 1; d <= 8; ++d) {
      game.sprites.set(kWalkBody + d - 1, new qm::test::RecordingSprite(8));
      game.sprites.set(kCastBody + d - 1, new qm::test::RecordingSprite(8));
    }
    state.owner_type = 1;
    // Frame 3 of an 8-frame sheet is sub-frame 14, the number the anchor tests build on.
    state.frame = 3;
  }
  // The table owns the definition from here on. Display numbers without such an entry behind them
  // still resolve, as the sword with item 0 shows.
  void define(int id, std::uint8_t equip_position) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->equip_position = equip_position;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
  }
  // Each pair is item number first, display number second. A shield display of 0 clears the
  // shield's item as well, so no half-filled pair is left from an earlier call.
  void carry(int weapon_display, int weapon_item, int shield_display) {
    state.equipment[kPairRightHand] = {static_cast<std::int16_t>(weapon_item),
                                       static_cast<std::int16_t>(weapon_display)};
    state.equipment[kPairLeftHand] = {static_cast<std::int16_t>(shield_display > 0 ? kShieldItem : 0),
                                      static_cast<std::int16_t>(shield_display)};
  }
  // Collects placements in the order the painter is called, so the first element is the item drawn
  // first and lies underneath. The direction is written to the shared state and stays there after
  // the call.
  std::vector<StowItemPlacement> drawn(int body_base, int direction, int flags) {
    state.direction = static_cast<std::int8_t>(direction);
    std::vector<StowItemPlacement> out;
    draw_items(game, config, state, body_base + direction - 1, 200, 300, state.frame, flags,
               [&](const StowItemPlacement& p) { out.push_back(p); });
    return out;
  }
  static std::vector<StowPiece> pieces(const std::vector<StowItemPlacement>& placed) {
    std::vector<StowPiece> out;
    for (const auto& p : placed) out.push_back(p.piece);
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the fresh statics and the
  // settings home are in place before the game exists and outlast it.
  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  WeaponStowConfig config;
  CEntityRenderState state;
};

constexpr int kBoth = kRightHand | kLeftHand;
using P = StowPiece;

// Seen from behind (1, 2, 8) the outer item comes last and covers the other; in directions 3 and 5
// the order is reversed. The sword's 0.14 is outside the shield's 0.10 and the claymore's -0.04 is
// inside it, so the two swap places.
TEST_F(WeaponStowOrder, WeaponAndShieldOrderByDepthAndFacing) {
  struct Case {
    int weapon_display, weapon_item, direction;
    std::vector<StowPiece> order;
  };
  // Sword ("espada", depth 0.20 - 0.06 outside the shield's 0.10); the
  // two-handed one resolves to "claymore" (0.02 - 0.06, inside).
  const Case cases[] = {
      {kSword, kSwordItem, 1, {P::kShield, P::kWeapon}},
      {kSword, kSwordItem, 2, {P::kShield, P::kWeapon}},
      {kSword, kSwordItem, 8, {P::kShield, P::kWeapon}},
      {kSword, kSwordItem, 5, {P::kWeapon, P::kShield}},
      {kSword, kSwordItem, 3, {P::kWeapon, P::kShield}},
      {kTwoHandedSword, kTwoHandedItem, 1, {P::kWeapon, P::kShield}},
      {kTwoHandedSword, kTwoHandedItem, 5, {P::kShield, P::kWeapon}},
  };
  for (const Case& c : cases) {
    carry(c.weapon_display, c.weapon_item, kShield);
    const auto placed = drawn(kWalkBody, c.direction, kBoth);
    EXPECT_EQ(pieces(placed), c.order) << c.weapon_display << " direction " << c.direction;
    for (const auto& p : placed) {
      // Of the two, the weapon alone is shifted to make room; the shield stays where its profile
      // puts it.
      EXPECT_FLOAT_EQ(p.out_offset, p.piece == P::kWeapon ? config.with_shield_out : 0.0f);
      EXPECT_FLOAT_EQ(p.side_offset, p.piece == P::kWeapon ? config.with_shield_side : 0.0f);
    }
  }
}

TEST_F(WeaponStowOrder, WithoutAShieldTheWeaponAloneWithoutOffsets) {
  // A non-zero side shift, so that the zero expected below shows the shift was left out and not
  // merely configured as nothing.
  config.with_shield_side = 0.03f;
  // The shield stays equipped while the mask asks for the right hand alone: the offsets must
  // follow what is being drawn, not what is worn.
  carry(kSword, kSwordItem, kShield);
  for (int direction : {1, 5}) {
    const auto placed = drawn(kWalkBody, direction, kRightHand);
    ASSERT_EQ(pieces(placed), std::vector<StowPiece>{P::kWeapon}) << direction;
    EXPECT_FLOAT_EQ(placed[0].out_offset, 0.0f);
    EXPECT_FLOAT_EQ(placed[0].side_offset, 0.0f);
  }
  EXPECT_EQ(pieces(drawn(kWalkBody, 1, kLeftHand)), std::vector<StowPiece>{P::kShield});
  EXPECT_TRUE(drawn(kWalkBody, 1, 0).empty());
}

// The kind "sword" is settled by the item's definition, and without one it falls back to the
// one-handed "espada". Other kinds, such as "escudo", come back unchanged.
TEST_F(WeaponStowOrder, SwordKindFollowsTheHands) {
  EXPECT_EQ(resolve_kind(game, config.items[kTwoHandedSword], kTwoHandedItem), "claymore");
  EXPECT_EQ(resolve_kind(game, config.items[kSword], kSwordItem), "espada");
  EXPECT_EQ(resolve_kind(game, config.items[kSword], 0), "espada");  // no definition
  EXPECT_EQ(resolve_kind(game, config.items[kShield], kShieldItem), "escudo");
}

// Hiding needs three things together: a wand, the casting motion and the setting. Each of the
// later checks takes one of them away and expects both items again.
TEST_F(WeaponStowOrder, ACastingWandIsHiddenAndTheShieldStays) {
  carry(kWand, kWandItem, kShield);
  EXPECT_EQ(pieces(drawn(kCastBody, 1, kBoth)), std::vector<StowPiece>{P::kShield});
  EXPECT_TRUE(drawn(kCastBody, 1, kRightHand).empty());
  EXPECT_EQ(drawn(kWalkBody, 1, kBoth).size(), 2u);  // walking, the wand stays
  carry(kSword, kSwordItem, kShield);
  EXPECT_EQ(drawn(kCastBody, 1, kBoth).size(), 2u);  // only a wand is hidden
  config.hide_wand_when_casting = false;
  carry(kWand, kWandItem, kShield);
  EXPECT_EQ(drawn(kCastBody, 1, kBoth).size(), 2u);
}

TEST_F(WeaponStowOrder, AnchorScaleAndBrightnessOfThePlacement) {
  carry(kSword, kSwordItem, 0);
  auto placed = drawn(kWalkBody, 2, kRightHand);
  ASSERT_EQ(placed.size(), 1u);
  // 8 frames without HD: frame 3 is sub-frame 14 of direction 2 (slot 46).
  EXPECT_FLOAT_EQ(placed[0].anchor_x, 200.0f + 46.0f * 0.5f);
  // Anchors are halved like the x above: 300 + (-20 x 0.5) = 290. The scale follows the same half,
  // 40 x 0.5 = 20, while the lean is an angle and is passed on as it is.
  EXPECT_FLOAT_EQ(placed[0].anchor_y, 300.0f - 10.0f);
  EXPECT_FLOAT_EQ(placed[0].lean, 4.0f);
  EXPECT_FLOAT_EQ(placed[0].scale, 20.0f);
  EXPECT_FLOAT_EQ(placed[0].brightness, 1.0f);
  EXPECT_EQ(placed[0].direction, 2);

  WeatherFx::instance().set_time_of_day(2);
  placed = drawn(kWalkBody, 2, kRightHand);
  // Put back before the assertions, because a failing ASSERT leaves the test at once and would
  // otherwise keep the shared weather at night.
  WeatherFx::instance().set_time_of_day(1);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].brightness, 0.7f);

  // The female anchors and scale; none for that motion, nothing.
  state.owner_type = 5;
  EXPECT_TRUE(drawn(kWalkBody, 2, kRightHand).empty());
  // Copying the male table for motion 0 is enough to make the items appear, now at the female
  // scale, 36 x 0.5 = 18.
  config.anchors_f[0] = config.anchors_m[0];
  placed = drawn(kWalkBody, 2, kRightHand);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].scale, 18.0f);
}

// The slot rule checked through the whole drawing path. Direction 3 starts at slot 2 x 32 = 64, so
// 32 HD frames at phase 0.8 give slot 79 and x = 200 + 39.5.
TEST_F(WeaponStowOrder, SubFrameAnchorOfHdSheets) {
  carry(kSword, kSwordItem, 0);
  struct Case {
    int hd;
    float phase;
    int sub;
  };
  for (const Case c : {Case{0, 0.9f, 14}, Case{16, 0.1f, 12}, Case{16, 0.6f, 14},
                       Case{32, 0.6f, 14}, Case{32, 0.8f, 15}}) {
    game.sprites.set(kWalkBody + 3 - 1, new HdBodySheet(8, c.hd));
    // The phase must be a named object that lives until the end of the loop body: the drawing
    // below reads it, and a temporary would be gone by then.
    const qm::shared::sprite::HdPhaseScope phase(c.phase);
    const auto placed = drawn(kWalkBody, 3, kRightHand);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FLOAT_EQ(placed[0].anchor_x, 200.0f + static_cast<float>(64 + c.sub) * 0.5f)
        << c.hd << " hd at " << c.phase;
  }
}

TEST_F(WeaponStowOrder, NothingWithoutAnchorSheetOrDirection) {
  carry(kSword, kSwordItem, kShield);
  // Slot 14 belongs to direction 1 alone. Direction 2 reads slot 32 + 14 = 46, which is still
  // present, so it goes on drawing.
  config.anchors_m[0][static_cast<std::size_t>(14)].present = false;  // direction 1, frame 3
  EXPECT_TRUE(drawn(kWalkBody, 1, kBoth).empty());
  EXPECT_FALSE(drawn(kWalkBody, 2, kBoth).empty());
  // Calls draw_items directly, because drawn() would also work out the body sheet from the
  // direction, and 0 would move it below 500; here the direction is the one thing wrong.
  state.direction = 0;
  std::vector<StowItemPlacement> none;
  draw_items(game, config, state, kWalkBody, 0, 0, 3, kBoth,
             [&](const StowItemPlacement& p) { none.push_back(p); });
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(drawn(500 + 16, 1, kBoth).empty());  // motion 2 has no table
  EXPECT_TRUE(drawn(400, 1, kBoth).empty());       // below 500 there is no motion
  game.sprites.set(kWalkBody + 4 - 1, nullptr);
  EXPECT_TRUE(drawn(kWalkBody, 4, kBoth).empty());  // no body sheet
}

TEST_F(WeaponStowOrder, BothEntriesAreTimedAsTheStowSection) {
  constexpr int kStowSection = 5;
  // Ties the number 5 to its section: if the sections are reordered, the test stops here instead
  // of counting the calls of another one.
  ASSERT_STREQ(frame_section_name(kStowSection), "armas espalda");
  set_frame_profiling(true);
  // Closes the running average, so that calls made before this point are not counted in the one
  // below.
  average_frame_sections(1);
  carry(kSword, kSwordItem, 0);
  state.direction = 1;
  draw_over(game, config, state, kWalkBody, 0, 0, 3, kRightHand, [](const StowItemPlacement&) {});
  // An empty mask is not timed: of the three calls here, the expected 2.0 counts the other two.
  draw_over(game, config, state, kWalkBody, 0, 0, 3, 0, [](const StowItemPlacement&) {});
  // Without a renderer there is nothing to draw behind, but the call counts.
  draw_behind_body(game, config, state, kWalkBody, 0, 0, 3, kRightHand, [](int, int) {});
  average_frame_sections(1);
  EXPECT_DOUBLE_EQ(frame_section_average(kStowSection).calls_per_frame, 2.0);
}

TEST_F(WeaponStowOrder, EntriesGoToTheHooksWhenSet) {
  std::vector<int> masks;
  Hooks hooks;
  // The hook refers to the local masks, so it must be taken out again before the test ends;
  // set_hooks({}) below does that, and also opens the way to the path without hooks.
  hooks.draw = [&](const CEntityRenderState&, int, int, int, int, int mask) { masks.push_back(mask); };
  set_hooks(hooks);
  WeaponStow::draw(game, state, kWalkBody, 0, 0, 0, kRightHand);
  set_hooks({});
  EXPECT_EQ(masks, std::vector<int>{kRightHand});
  // Without a hook, no renderer and a settings file absent: nothing, no crash.
  WeaponStow::draw(game, state, kWalkBody, 0, 0, 0, kRightHand);
  WeaponStow::draw_behind(game, state, kWalkBody, 0, 0, 0, kRightHand, [](int, int) {});
}

}  // namespace
