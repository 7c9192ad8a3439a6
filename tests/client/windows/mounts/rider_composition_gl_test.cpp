// A rider seated on a fixture mount, composed on the real renderer's
// canvases (Xvfb): the rider above the seat, the mount's front over the
// torso, the legs per direction, canvas scale 2, the leg measurement of an
// empty rider and the stowed items cut by the body; the captured picture
// drawn back as a trail ghost and the game master's composition dump.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/assets/install_layout.h"
#include "client/assets/sfml_sprite.h"
#include "client/assets/sprite_shaders.h"
#include "client/effects/character/weapon_stow.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/chat/chat_command_registry.h"
#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/windows/mounts/rider_composition.h"
#include "client/windows/mounts/rider_legs.h"
#include "client/world/player/player_record.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/motion_trails.h"
#include "tests/client/game_fixture.h"
#include "tests/support/asset_writer.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using qm::shared::render::SFMLRenderer;
using namespace qm::mounts;

// The fixture gives each mount part eight ids, one per direction: bodies at 40000 to 40007, mask 1
// at 40008 to 40015 and mask 2 at 40016 to 40023. Other test sheets have to stay out of that
// range.
constexpr int kMountBase = 40000;
constexpr float kSaddleY = -50.0f;
// The seat: (160 + saddle x, 230 + saddle y - 1).
constexpr int kSeatX = 160;
// With the saddle at (0, -50) this is 230 - 50 - 1 = 179. The rider's hip row on its small canvas
// is 94 - 29 = 65, so a rider row r lands at y = r + 114: the top of the head, row 34, at 148
// (kSeatY - 31) and row 58 at 172 (kSeatY - 7). The pixel checks below are picked with this sum.
constexpr int kSeatY = 179;
constexpr int kBodySheets = 500;  // owner type 1, motion 0, + direction - 1
constexpr int kUnderwearSheet = 1400;
constexpr int kStowedSheet = 39000;

// Any two of these colours differ by at least 160 in some channel, far beyond the margin of
// near(), so one part of the picture can't be taken for another.
const sf::Color kMountRed(200, 40, 40);
const sf::Color kMountNeck(40, 40, 220);
const sf::Color kTorsoGreen(40, 200, 40);
const sf::Color kLegYellow(220, 220, 40);
const sf::Color kStowedMagenta(230, 30, 230);
const sf::Color kRobeCyan(30, 200, 220);
constexpr int kRobeAppearance = 20;

struct Block {
  int x, y, w, h;
  sf::Color colour;
};

// Paints the blocks on a transparent image, saves it as a PNG and reads the file back as raw bytes
// for an archive. The name becomes the file name, so a second picture of the same name overwrites
// the first on disk.
qm::test::Bytes png_of(const fs::path& folder, const std::string& name, int w, int h,
                       const std::vector<Block>& blocks) {
  sf::Image image;
  image.create(static_cast<unsigned>(w), static_cast<unsigned>(h), sf::Color::Transparent);
  // Blocks are painted in list order and replace what lies below them instead of blending. A block
  // covers x to x + w - 1 and has to lie inside the image, since setPixel does no bounds check.
  for (const Block& b : blocks) {
    for (int y = b.y; y < b.y + b.h; ++y) {
      for (int x = b.x; x < b.x + b.w; ++x) image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), b.colour);
    }
  }
  const fs::path png = folder / (name + ".png");
  EXPECT_TRUE(image.saveToFile(png.string()));
  std::ifstream in(png, std::ios::binary);
  return qm::test::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixel read from the picture goes first: its alpha has to exceed 200, while the alpha of the
// expected colour is not looked at. A channel may be off by up to 29, which absorbs rounding and
// blending at edges.
bool near(sf::Color a, sf::Color b) {
  const auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, b.r) < 30 && d(a.g, b.g) < 30 && d(a.b, b.b) < 30 && a.a > 200;
}

class RiderCompositionGl : public ::testing::Test {
 protected:
  // Runs before each test. The renderer has to have its render textures and an open frame before a
  // sheet is made or a rider composed, because both work through it. A failed ASSERT here ends the
  // set-up and gtest then skips the test body.
  void SetUp() override {
    renderer_ = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer_->create_render_textures());
    renderer_->begin_frame();
    game_.renderer = renderer_.get();
    state_.object_id = 7;
    state_.owner_type = 1;
    state_.name = {'J', 'i', 'n', 'e', 't', 'e', 0};
    mount_.id = 1;
    mount_.sprite_base = kMountBase;
    mount_.animation_count = 1;
    mount_.frame_count = 1;
    // The single frame of animation 0 gets the same saddle point in each direction, so the seat
    // stays at (160, 179) whichever way a test faces the rider.
    for (auto& direction : mount_.saddle[0]) direction[0] = {0.0f, kSaddleY};
  }
  // The hooks and the clock may hold lambdas that capture a test's locals by reference, so they
  // are dropped first. The sheets were built with a raw pointer to the renderer and are cleared
  // before it is destroyed; game_ only borrows that pointer and is reset too.
  void TearDown() override {
    WeaponStow::set_hooks({});
    qm::shared::set_time_ms_source({});
    game_.sprites.clear();
    game_.renderer = nullptr;
    renderer_.reset();
  }

  // Writes a one-sprite archive to the temporary folder and opens its sprite 0 on the fixture's
  // renderer. The caller gets a raw pointer and hands it to one of the sprite tables of game_.
  // Names should differ between sheets, since the name is also the archive's file name.
  qm::shared::sprite::ISprite* sheet(const std::string& name, qm::test::TestSprite sprite) {
    const fs::path archive = dir_.path() / (name + ".pak");
    qm::test::write_bytes(archive, qm::test::make_plain_archive({sprite}));
    return new qm::shared::sprite::SFMLSprite(renderer_.get(), archive.string(), 0, false);
  }

  // One frame repeated `frames` times, its pivot `pivot` from the draw point.
  qm::test::TestSprite sprite_of(const std::string& name, int w, int h, int pivot_x, int pivot_y,
                                 const std::vector<Block>& blocks, int frames) {
    qm::test::TestSprite s;
    s.image = png_of(dir_.path(), name, w, h, blocks);
    // Every rect shows the whole picture, so the frame number a draw picks doesn't change the look
    // as long as it is below `frames`. The pivot is added to the draw point: -12, -60 drawn at
    // (70, 94) starts at column 58, row 34.
    for (int i = 0; i < frames; ++i) {
      s.rects.push_back({0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h),
                         static_cast<std::int16_t>(pivot_x), static_cast<std::int16_t>(pivot_y)});
    }
    return s;
  }

  // The mount: a red body from y 170 to 230 with a blue neck above it; mask
  // 1 over the neck's lower half (in front of the torso), mask 2 over the
  // near flank (x 155 to 185, y 180 to 220).
  void add_mount(bool front_mask, bool leg_mask) {
    // Drawn at (160, 230), the picture starts at (80, 140). The red block comes second and
    // overwrites the neck's last ten rows, so blue stays visible at x 150 to 175 and y 150 to 169.
    // Mask 1 then covers y 155 to 169 of it, which leaves the top five neck rows behind the torso.
    const auto body = sprite_of("mount_body", 160, 90, -80, -90,
                                {{70, 10, 26, 30, kMountNeck}, {0, 30, 160, 60, kMountRed}}, 1);
    const auto mask1 = sprite_of("mount_mask1", 26, 15, -10, -75, {{0, 0, 26, 15, sf::Color::White}}, 1);
    const auto mask2 = sprite_of("mount_mask2", 30, 40, -5, -50, {{0, 0, 30, 40, sf::Color::White}}, 1);
    for (int d = 1; d <= 8; ++d) {
      game_.sprites.set(kMountBase + d - 1, sheet("mount_body_" + std::to_string(d), body));
      if (front_mask) game_.sprites.set(kMountBase + 8 + d - 1, sheet("mount_mask1_" + std::to_string(d), mask1));
      if (leg_mask) game_.sprites.set(kMountBase + 16 + d - 1, sheet("mount_mask2_" + std::to_string(d), mask2));
    }
  }

  // The rider's body: a green torso from row 34 to 64 above two yellow legs
  // (columns 58-67 and 73-82) down to the feet at row 94; underwear at the
  // hips (rows 60 to 65).
  void add_rider(int motion = 0) {
    // Columns 10 to 14 of the picture stay empty below the torso. On the rider canvas that is a
    // gap at columns 68 to 72, which gives the leg measurement a clear place to cut between the
    // legs.
    const auto body = sprite_of("rider_body", 24, 60, -12, -60,
                                {{0, 0, 24, 31, kTorsoGreen}, {0, 31, 10, 29, kLegYellow},
                                 {15, 31, 9, 29, kLegYellow}},
                                8);
    for (int d = 1; d <= 8; ++d) {
      // A motion has its own run of eight ids: motion 0 uses 500 to 507 and motion 3 uses 524 to
      // 531. The underwear takes a single id per motion instead, 1400 and 1403 for the same two.
      game_.sprites.set(kBodySheets + motion * 8 + d - 1,
                        sheet("rider_body_" + std::to_string(motion) + "_" + std::to_string(d), body));
    }
    const auto underwear = sprite_of("underwear", 24, 6, -12, -34, {{0, 0, 24, 6, sf::Color(250, 250, 250)}}, 64);
    game_.sprites.set(kUnderwearSheet + motion, sheet("underwear_" + std::to_string(motion), underwear));
  }

  // A robe down to the feet over the body, which hides the gap between the
  // legs.
  void add_robe() {
    const auto robe = sprite_of("robe", 24, 60, -12, -60, {{0, 0, 24, 60, kRobeCyan}}, 64);
    // The sheet's id is the appearance times 13, here 260, and the equipment pair below has to
    // name the same appearance for the robe to be found.
    game_.equipment_sprites.set(kRobeAppearance * 13, sheet("robe", robe));
    state_.equipment[kPairBody] = EquipmentPair{5, kRobeAppearance};
  }

  // Prepares the call the way a frame would: direction into the state, equipment indices from the
  // state, then their colours. Motion and equipment have to be set in state_ before this runs. The
  // result points into the fixture's members, so a later call also changes what an earlier input
  // refers to.
  RiderComposeInput input(int direction) {
    state_.direction = static_cast<std::int8_t>(direction);
    build_player_equipment_indices(equipment_, state_, state_.motion, true, true);
    fill_equipment_colours(equipment_, state_);
    RiderComposeInput in;
    in.mount = &mount_;
    in.direction = direction;
    in.equipment = &equipment_;
    in.state = &state_;
    return in;
  }
  RiderComposeResult compose(int direction) { return compose_rider(game_, input(direction)); }

  // Reads the result canvas back from the graphics card. Each composition draws on the same canvas
  // again, so a test that compares two pictures has to copy or count the first one before it
  // composes the second.
  sf::Image result_image() {
    MountCanvases* canvases = mount_canvases(game_);
    EXPECT_NE(canvases, nullptr);
    return mount_canvas(*canvases, kCanvasResult).getTexture().copyToImage();
  }
  sf::Image canvas_image(int index) {
    return mount_canvas(*mount_canvases(game_), index).getTexture().copyToImage();
  }

  // Pixels of a colour in the result canvas.
  int count(const sf::Image& image, sf::Color colour) {
    // Counts canvas pixels, not logical ones: at canvas scale 2 the same area would give about
    // four times the number.
    int n = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
      for (unsigned x = 0; x < image.getSize().x; ++x) n += near(image.getPixel(x, y), colour) ? 1 : 0;
    }
    return n;
  }

  qm::test::FreshStatics fresh_;
  qm::test::TempDir dir_;
  qm::test::SettingsHome home_;
  qm::test::LogCapture log_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  MountDef mount_;
  CEntityRenderState state_;
  EquipmentIndices equipment_;
};

// The samples straddle the front mask, which lies at y 155 to 169. At x 160, y 172 is below it and
// y 151 above it, so the torso shows; y 161 is inside, so the neck shows. The point (152, 173)
// lies below the mask again.
TEST_F(RiderCompositionGl, SeatsTheRiderAtTheSaddleUnderTheMountsFront) {
  add_mount(true, true);
  add_rider();
  const RiderComposeResult result = compose(3);
  ASSERT_TRUE(result.composed);
  EXPECT_TRUE(result.legs_valid);
  EXPECT_TRUE(result.front_mask);
  const sf::Image image = result_image();
  ASSERT_EQ(image.getSize(), sf::Vector2u(320, 300));
  // The torso stands just above the seat...
  EXPECT_TRUE(near(image.getPixel(kSeatX, kSeatY - 7), kTorsoGreen));
  EXPECT_TRUE(near(image.getPixel(kSeatX, kSeatY - 28), kTorsoGreen));
  // ...the mount's neck covers it where the front mask lies, and nowhere else.
  EXPECT_TRUE(near(image.getPixel(kSeatX, kSeatY - 18), kMountNeck));
  EXPECT_TRUE(near(image.getPixel(kSeatX + 8, kSeatY - 14), kMountNeck));
  EXPECT_TRUE(near(image.getPixel(kSeatX - 8, kSeatY - 6), kTorsoGreen));
  // The mount's body below.
  EXPECT_TRUE(near(image.getPixel(110, 220), kMountRed));
  // The picture's rect holds the mount and the rider.
  EXPECT_LE(result.rect.x, 80 - 2);
  // The mount spans x 80 to 240 and the rider's top is at y 148. The left limit also asks for the
  // two pixels by which the bounds are rounded outward.
  EXPECT_LE(result.rect.y, kSeatY - 31);
  EXPECT_GE(result.rect.x + result.rect.width, 240);
}

// Without mask 1 the torso stays on top over all of y 151 to 172, including the rows 155 to 169
// where the test above finds the neck.
TEST_F(RiderCompositionGl, AMountWithoutFrontMaskLeavesTheTorsoUncovered) {
  add_mount(false, true);
  add_rider();
  const RiderComposeResult result = compose(3);
  ASSERT_TRUE(result.composed);
  EXPECT_FALSE(result.front_mask);
  const sf::Image image = result_image();
  for (int y = kSeatY - 28; y <= kSeatY - 7; ++y) {
    EXPECT_TRUE(near(image.getPixel(kSeatX, static_cast<unsigned>(y)), kTorsoGreen)) << y;
  }
}

// The canvases double in size while the places given in logical pixels stay put, so `at` samples
// the top-left pixel of each 2 x 2 block. The torso canvas grows from 140 x 112 to 280 x 224 in
// the same way.
TEST_F(RiderCompositionGl, CanvasScaleTwoKeepsTheLogicalPlaces) {
  renderer_->set_render_scale(2);
  add_mount(true, true);
  add_rider();
  const RiderComposeResult result = compose(3);
  ASSERT_TRUE(result.composed);
  const sf::Image image = result_image();
  ASSERT_EQ(image.getSize(), sf::Vector2u(640, 600));
  const auto at = [&](int x, int y) { return image.getPixel(2u * x, 2u * y); };
  EXPECT_TRUE(near(at(kSeatX, kSeatY - 7), kTorsoGreen));
  EXPECT_TRUE(near(at(kSeatX, kSeatY - 18), kMountNeck));
  EXPECT_TRUE(near(at(110, 220), kMountRed));
  // Coverage matches the scale 1 picture: nothing outside the mount's and
  // the rider's logical places.
  EXPECT_EQ(at(40, 40).a, 0);
  EXPECT_EQ(at(kSeatX, kSeatY - 70).a, 0);
  EXPECT_EQ(mount_canvas(*mount_canvases(game_), kCanvasTorso).getSize(), sf::Vector2u(280, 224));
}

// The flank mask is left out because it would hide part of the near leg and spoil the count. The
// lower limit of 60 keeps the ratio from passing on an almost empty picture, and 3 / 2 instead of
// 2 leaves room for overlap between the two legs and the parts drawn over them.
TEST_F(RiderCompositionGl, FacingTheViewerDrawsTwoLegsFromTheSideOne) {
  add_mount(true, false);
  add_rider();
  ASSERT_TRUE(compose(5).composed);
  const int two = count(result_image(), kLegYellow);
  ASSERT_TRUE(compose(3).composed);
  const int one = count(result_image(), kLegYellow);
  EXPECT_GT(one, 60);
  EXPECT_GT(two, one * 3 / 2) << "two " << two << " one " << one;
}

TEST_F(RiderCompositionGl, TheFlankMaskCoversTheNearLeg) {
  add_mount(true, false);
  add_rider();
  ASSERT_TRUE(compose(3).composed);
  const int bare = count(result_image(), kLegYellow);
  // Clearing the table removes the rider's sheets along with the mount's, so both are added again.
  // The rider is the same in both pictures and the mask alone can lower the count.
  game_.sprites.clear();
  add_mount(true, true);
  add_rider();
  ASSERT_TRUE(compose(3).composed);
  EXPECT_LT(count(result_image(), kLegYellow), bare);
}

// Follows one failed measurement through its life. It is taken at 1000, still used at 1500 (age
// 500) and replaced at 1501 (age 501), which logs the warning a second time. At 2100 that second
// one is 599 ms old, so the rider added meanwhile is measured, and the valid result no longer
// expires. The mount is composed even without a rider.
TEST_F(RiderCompositionGl, AnEmptyRiderIsMeasuredAgainOnlyAfterHalfASecond) {
  std::int64_t now = 1000;
  qm::shared::set_time_ms_source([&now] { return now; });
  add_mount(true, true);
  const std::string warning = "[mount] piernas del jinete sin medir (lienzo vacio): Jinete dir 3 key ";
  RiderComposeResult result = compose(3);
  ASSERT_TRUE(result.composed);
  EXPECT_FALSE(result.legs_valid);
  EXPECT_EQ(log_.count(warning), 1u);
  now = 1500;
  EXPECT_FALSE(compose(3).legs_valid);
  EXPECT_EQ(log_.count(warning), 1u) << "kept for 500 ms";
  now = 1501;
  EXPECT_FALSE(compose(3).legs_valid);
  EXPECT_EQ(log_.count(warning), 2u);
  // Once the rider stands, the next measurement is valid and kept.
  add_rider();
  now = 2100;
  EXPECT_TRUE(compose(3).legs_valid);
  now = 900000;
  EXPECT_TRUE(compose(3).legs_valid);
  EXPECT_EQ(log_.count(warning), 2u);
}

TEST_F(RiderCompositionGl, StowedItemsHideBehindTheBodyExceptFacingAway) {
  add_mount(false, false);
  add_rider();
  // Drawn at the feet, the bar covers columns 50 to 89 and rows 57 to 62 of the rider canvas. It
  // sticks out on both sides of the torso's columns 58 to 81, which lets one row show both the cut
  // part and the free part.
  game_.sprites.set(kStowedSheet, sheet("stowed", sprite_of("stowed", 40, 6, -20, -37,
                                                           {{0, 0, 40, 6, kStowedMagenta}}, 8)));
  std::vector<int> masks;
  WeaponStow::Hooks hooks;
  hooks.profile = [](const CEntityRenderState&, const EquipmentIndices&) {
    return WeaponStow::kRightHand;
  };
  // Stands in for the real item drawing: it records the mask of each call and draws the bar at the
  // point and frame it is handed. It captures the test's locals by reference, so the hooks may not
  // outlive the test.
  hooks.draw = [&](const CEntityRenderState&, int, int x, int y, int frame, int mask) {
    masks.push_back(mask);
    game_.sprites.get(kStowedSheet)->draw(x, y, frame, nullptr);
  };
  WeaponStow::set_hooks(hooks);
  struct Case {
    int direction;
    bool cut;
  };
  for (const Case c : {Case{4, true}, Case{1, false}}) {
    SCOPED_TRACE(c.direction);
    masks.clear();
    ASSERT_TRUE(compose(c.direction).composed);
    EXPECT_EQ(masks, std::vector<int>{WeaponStow::kRightHand});
    // The stowed canvas holds the whole bar for both directions: 40 x 6 = 240 pixels. Cutting the
    // torso's 24 columns out of it would leave 96, so the limit of 200 shows that the cut is not
    // made on this canvas.
    EXPECT_GT(count(canvas_image(kCanvasStowed), kStowedMagenta), 200);
    const sf::Image image = result_image();
    // Row 58 of the rider, above the underwear at the hips.
    EXPECT_TRUE(near(image.getPixel(kSeatX - 17, kSeatY - 7), kStowedMagenta));
    EXPECT_EQ(near(image.getPixel(kSeatX, kSeatY - 7), kTorsoGreen), c.cut);
    EXPECT_EQ(near(image.getPixel(kSeatX, kSeatY - 7), kStowedMagenta), !c.cut);
  }
}

// An attack is composed from two poses, the seated one of motion 0 and the attack of motion 3, so
// both need body and underwear sheets. As they look alike, their hip and head anchors agree and
// the correction comes to nothing. The last check, at y 139, lies above both the head (148) and
// the neck (150).
TEST_F(RiderCompositionGl, AnAttackPoseKeepsTheTorsoAtTheSeat) {
  add_mount(false, false);
  add_rider(0);
  add_rider(3);
  state_.motion = 3;
  state_.combat_mode = 1;
  state_.frame = 2;
  RiderComposeInput in = input(3);
  in.attack_row = find_rider_pose_row(7);
  ASSERT_NE(in.attack_row, nullptr);
  const RiderComposeResult result = compose_rider(game_, in);
  ASSERT_TRUE(result.composed);
  EXPECT_TRUE(result.legs_valid);
  // The same look in both poses: no lean, no shift.
  const sf::Image image = result_image();
  EXPECT_TRUE(near(image.getPixel(kSeatX, kSeatY - 7), kTorsoGreen));
  EXPECT_TRUE(near(image.getPixel(kSeatX, kSeatY - 28), kTorsoGreen));
  EXPECT_EQ(image.getPixel(kSeatX, kSeatY - 40).a, 0);
}

// The aura is drawn on a target of its own, after the composition whose result and canvases it
// uses. On a transparent black target added light is all there is to see: 200 x 168 / 255 gives
// 131 in green, and the untouched alpha stays 0.
TEST_F(RiderCompositionGl, TheAuraGlowsOverTheRidersBodyOnly) {
  add_mount(true, true);
  add_rider();
  RiderComposeInput in = input(3);
  in.aura = true;
  const RiderComposeResult result = compose_rider(game_, in);
  ASSERT_TRUE(result.composed);
  sf::RenderTexture target;
  ASSERT_TRUE(target.create(320, 300));
  target.clear(sf::Color::Transparent);
  draw_rider_aura(game_, in, result, target, Affine{});
  target.display();
  const sf::Image glow = target.getTexture().copyToImage();
  // The torso glows (colour added, alpha kept); the mount's front over it and
  // the mount itself do not.
  // Green body x 168 / 255.
  EXPECT_NEAR(glow.getPixel(kSeatX, kSeatY - 28).g, 200 * 168 / 255, 3);
  EXPECT_EQ(glow.getPixel(kSeatX, kSeatY - 28).a, 0);
  EXPECT_EQ(glow.getPixel(kSeatX, kSeatY - 18).g, 0);
  EXPECT_EQ(glow.getPixel(110, 220).g, 0);
  EXPECT_EQ(glow.getPixel(110, 220).r, 0);
}

// A failure to create the canvases is remembered. The second composition gives up as well, though
// the forced failure was meant for one attempt, so the canvases are not tried again on each frame.
TEST_F(RiderCompositionGl, CanvasesThatCannotBeMadeStayUnavailable) {
  add_mount(true, true);
  add_rider();
  fail_next_mount_canvases();
  EXPECT_FALSE(compose(3).composed);
  EXPECT_EQ(mount_canvases(game_), nullptr);
  EXPECT_FALSE(compose(3).composed);
}

// ---- the trail ghost of a captured picture

class MountTrailGhostGl : public RiderCompositionGl {
 protected:
  // A copy of a result canvas at `scale` with an opaque red block at
  // (100, 150, 40 x 60), as the capture hands it back.
  std::shared_ptr<sf::Texture> captured(int scale) {
    // The image is built in canvas pixels, so size and block both grow with `scale`: at scale 2
    // the block starts at (200, 300). The rect that ghost() passes stays in logical pixels.
    sf::Image image;
    image.create(320u * scale, 300u * scale, sf::Color::Transparent);
    for (int y = 150 * scale; y < 210 * scale; ++y) {
      for (int x = 100 * scale; x < 140 * scale; ++x) image.setPixel(x, y, kMountRed);
    }
    auto texture = std::make_shared<sf::Texture>();
    EXPECT_TRUE(texture->loadFromImage(image));
    return texture;
  }
  // The ghost with its feet at (200, 250) on a cleared target.
  sf::Image ghost(const sf::Texture& texture, float alpha, float dissolve) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(400, 400));
    target.clear(sf::Color::Transparent);
    // The ghost is drawn through the renderer, which has to be pointed at the local target first.
    // It is popped before the target goes out of scope, so the renderer keeps no pointer to it.
    renderer_->push_render_target(&target);
    draw_mount_trail_ghost(game_, texture, IntRect{100, 150, 40, 60}, 200, 250, alpha, dissolve);
    renderer_->pop_render_target();
    target.display();
    return target.getTexture().copyToImage();
  }
};

TEST_F(MountTrailGhostGl, AlphaIsClampedAndPremultiplied) {
  const auto texture = captured(1);
  // The block's corner lands at (200 - 160 + 100, 250 - 230 + 150).
  struct Case {
    float alpha;
    int expected_alpha;
    int expected_red;
  };
  // An alpha of 0.5 becomes 127, and premultiplied red is 200 x 127 / 255 = 99. Values outside 0
  // to 1 act like the nearest end: 1.5 like 1 and -0.2 like 0. The block covers x 140 to 179 and y
  // 170 to 229, so the three empty samples sit just outside its left, top and right edges.
  for (const Case c : {Case{1.5f, 255, 200}, Case{1.0f, 255, 200}, Case{0.5f, 127, 200 * 127 / 255},
                       Case{-0.2f, 0, 0}, Case{0.0f, 0, 0}}) {
    SCOPED_TRACE(c.alpha);
    const sf::Image image = ghost(*texture, c.alpha, -1.0f);
    EXPECT_NEAR(image.getPixel(150, 200).a, c.expected_alpha, 1);
    EXPECT_NEAR(image.getPixel(150, 200).r, c.expected_red, 1);
    // Only the picture's rect is drawn.
    EXPECT_EQ(image.getPixel(139, 200).a, 0);
    EXPECT_EQ(image.getPixel(150, 169).a, 0);
    EXPECT_EQ(image.getPixel(180, 200).a, 0);
  }
}

// If the logical rect were used on the doubled texture as it is, it would read (100, 150) to (140,
// 210), which is empty there because the block starts at (200, 300). Samples one pixel inside two
// opposite corners show that the rect is scaled up for reading and the ghost is still drawn at 40
// x 60.
TEST_F(MountTrailGhostGl, ACanvasScaleOfTwoKeepsTheLogicalPlace) {
  renderer_->set_render_scale(2);
  const auto texture = captured(2);
  const sf::Image image = ghost(*texture, 1.0f, -1.0f);
  EXPECT_TRUE(near(image.getPixel(141, 171), kMountRed));
  EXPECT_TRUE(near(image.getPixel(178, 228), kMountRed));
  EXPECT_EQ(image.getPixel(139, 200).a, 0);
  EXPECT_EQ(image.getPixel(181, 200).a, 0);
}

TEST_F(MountTrailGhostGl, OnlyANonNegativeDissolveGoesThroughTheShader) {
  const auto texture = captured(1);
  EXPECT_TRUE(near(ghost(*texture, 1.0f, -1.0f).getPixel(150, 200), kMountRed));
  // The draw without dissolve is checked first, so a machine without shaders still tests that path
  // before the rest is skipped.
  if (qm::shared::sprite::dissolve_shader() == nullptr) GTEST_SKIP() << "no shader support";
  // Fully dissolved: every texel's factor is 0.
  const sf::Image gone = ghost(*texture, 1.0f, 1.5f);
  int left = 0;
  for (int y = 170; y < 230; ++y) {
    for (int x = 140; x < 180; ++x) left += gone.getPixel(x, y).a > 0 ? 1 : 0;
  }
  EXPECT_EQ(left, 0);
  // Not yet dissolving: the picture stays whole, its colour still premultiplied.
  EXPECT_TRUE(near(ghost(*texture, 1.0f, 0.0f).getPixel(150, 200), kMountRed));
}

TEST_F(MountTrailGhostGl, ARunnersMountedSnapshotIsDrawnWhereItWasTakenFadedByAge) {
  std::int64_t now = 60000;
  qm::shared::set_time_ms_source([&now] { return now; });
  game_.camera.x = 0;
  game_.camera.y = 0;
  state_.afterimage = 1;
  RunAfterimageSnapshot snapshot;
  snapshot.time_ms = 59700;  // 300 ms old: alpha 0.6 - 0.3 x 0.2, no dissolve yet
  snapshot.x = 200.0f;
  snapshot.y = 250.0f;
  snapshot.picture = captured(1);
  snapshot.rect = IntRect{100, 150, 40, 60};
  RunAfterimageState& entry = run_afterimage_registry()[state_.object_id];
  entry.last_update_ms = 59990;
  entry.snapshots.push_back(snapshot);

  sf::RenderTexture target;
  ASSERT_TRUE(target.create(400, 400));
  target.clear(sf::Color::Transparent);
  renderer_->push_render_target(&target);
  draw_run_afterimages(game_, state_, 260, 250, 0, 0, false, false, false);
  renderer_->pop_render_target();
  target.display();
  const sf::Image image = target.getTexture().copyToImage();
  EXPECT_NEAR(image.getPixel(150, 200).a, 137, 1);
  EXPECT_NEAR(image.getPixel(150, 200).r, 200 * 137 / 255, 1);
  EXPECT_EQ(image.getPixel(139, 200).a, 0);
  EXPECT_EQ(image.getPixel(181, 200).a, 0);
}

// ---- the game master's composition dump

class MountDumpGl : public RiderCompositionGl {
 protected:
  // The base set-up comes first because the sheets added here need its renderer. The clock reads
  // now_ through `this`, so a test moves time by changing that member, and the base's TearDown
  // drops the lambda.
  void SetUp() override {
    RiderCompositionGl::SetUp();
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::set_time_ms_source([this] { return now_; });
    ChatCommandRegistry::instance().init(&game_);
    player_.name = "Jinete";
    game_.player = &player_;
    add_mount(true, true);
    add_rider();
  }
  void TearDown() override {
    // player_ belongs to this class and is destroyed before the base's game_, so the borrowed
    // pointer is taken back first.
    game_.player = nullptr;
    RiderCompositionGl::TearDown();
  }
  // Sets both the 64-bit clock and the game's own 32-bit time, so that whichever one the command
  // reads gives the same moment. The dispatch is expected to report success for a player who is
  // not a game master too; such a call simply starts nothing.
  void command_at(std::int64_t now) {
    now_ = now;
    game_.now_ms = static_cast<std::uint32_t>(now);
    EXPECT_TRUE(ChatCommandRegistry::instance().dispatch("/mountdump"));
  }
  // A world build as the drawing makes it: dumping while the window is open.
  RiderComposeResult build_at(std::int64_t now, int direction) {
    now_ = now;
    RiderComposeInput in = input(direction);
    in.dump = mount_dump_active(static_cast<std::uint32_t>(now));
    return compose_rider(game_, in);
  }
  fs::path folder() const { return work_.path() / "logs" / "mountdump"; }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // A missing folder sets the error code and yields an empty range, so "nothing dumped" reads as
    // an empty list. The iteration order is unspecified, hence the sort before names are compared.
    for (const auto& entry : fs::directory_iterator(folder(), ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void forget_files() {
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
  }

  qm::test::TempDir work_;
  // Built from work_, so it has to be declared after it. The dump's folder is then looked for
  // below this working directory.
  qm::test::ScopedWorkingDir cwd_{work_.path()};
  CPlayer player_;
  std::int64_t now_ = 10000;
};

// The window ends 2000 ms after the last command, with the end itself excluded. The first command
// alone would stop at 22000, so a dump at 22999 shows that the second one moved the end; none at
// 23000 shows that the two durations are not added up to 24000.
TEST_F(MountDumpGl, OnlyAGameMasterStartsItAndTheLastCommandSetsTheEnd) {
  player_.is_game_master = 0;
  command_at(10000);
  ASSERT_TRUE(build_at(10500, 3).composed);
  EXPECT_FALSE(fs::exists(folder()));

  player_.is_game_master = 1;
  command_at(20000);
  command_at(21000);
  struct Case {
    std::int64_t now;
    bool dumps;
  };
  for (const Case c : {Case{21500, true}, Case{22999, true}, Case{23000, false}, Case{24000, false}}) {
    SCOPED_TRACE(c.now);
    forget_files();
    ASSERT_TRUE(build_at(c.now, 3).composed);
    EXPECT_EQ(!files().empty(), c.dumps);
  }
}

// The reference picture is built at 9000, before any command, and compared pixel by pixel with the
// one built while dumping. The robe adds the fourth file, the tunic picture, and the count of its
// colour makes sure that it really is part of what is compared.
TEST_F(MountDumpGl, WritesTheFourPicturesAndTheLineWithoutChangingThePicture) {
  add_robe();
  ASSERT_TRUE(build_at(9000, 3).composed);
  const sf::Image plain = result_image();

  player_.is_game_master = 1;
  command_at(10000);
  ASSERT_TRUE(build_at(10001, 3).composed);
  EXPECT_EQ(files(), (std::vector<std::string>{"Jinete_d3_piernas.png", "Jinete_d3_resultado.png",
                                               "Jinete_d3_torso.png", "Jinete_d3_tunica.png"}));
  sf::Image written;
  ASSERT_TRUE(written.loadFromFile((folder() / "Jinete_d3_resultado.png").string()));
  EXPECT_EQ(written.getSize(), sf::Vector2u(320, 300));
  ASSERT_TRUE(written.loadFromFile((folder() / "Jinete_d3_torso.png").string()));
  EXPECT_EQ(written.getSize(), sf::Vector2u(140, 112));

  // Measuring again for the record leaves the composed picture as it was.
  const sf::Image dumped = result_image();
  int differing = 0;
  for (unsigned y = 0; y < 300; ++y) {
    for (unsigned x = 0; x < 320; ++x) differing += dumped.getPixel(x, y) != plain.getPixel(x, y) ? 1 : 0;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(count(dumped, kRobeCyan), 100);

  EXPECT_EQ(log_.count("[mountdump] Jinete dir 3 src "), 1u);
  EXPECT_EQ(log_.count(" armadura 1 pantalon 0 | hip "), 1u);
  EXPECT_EQ(log_.count(" largas 128 | de nuevo: corte0 "), 1u);
  EXPECT_EQ(log_.count(" | anim 0 mf 0 seat 160.0,179.0"), 1u);
}

TEST_F(MountDumpGl, AServerNameBecomesASafeFileName) {
  player_.is_game_master = 1;
  command_at(10000);
  // The name ends at the first zero, so the 'z' behind it is ignored. In the file name the dots,
  // slash, space, percent sign and backslash each turn into an underscore, giving ___a__s_b, while
  // the log line keeps the name as it was sent, %s included. Without a robe there are three
  // pictures.
  state_.name = {'.', '.', '/', 'a', ' ', '%', 's', '\\', 'b', 0, 'z', 0};
  ASSERT_TRUE(build_at(10001, 5).composed);
  EXPECT_EQ(files(), (std::vector<std::string>{"___a__s_b_d5_piernas.png", "___a__s_b_d5_resultado.png",
                                               "___a__s_b_d5_torso.png"}));
  EXPECT_FALSE(fs::exists(work_.path() / "logs" / "a"));
  EXPECT_EQ(log_.count("[mountdump] ../a %s\\b dir 5 src "), 1u);
}

TEST_F(MountDumpGl, AFolderThatCannotBeMadeIsSkippedQuietly) {
  player_.is_game_master = 1;
  command_at(10000);
  // A file where the folder should be.
  fs::create_directories(work_.path() / "logs");
  { std::ofstream(work_.path() / "logs" / "mountdump") << "x"; }
  // With a plain file occupying the path the folder can't be created. The pictures are lost, but
  // the composition and its leg measurement have to come out as usual.
  const RiderComposeResult result = build_at(10001, 3);
  ASSERT_TRUE(result.composed);
  EXPECT_TRUE(result.legs_valid);
  EXPECT_TRUE(near(result_image().getPixel(kSeatX, kSeatY - 7), kTorsoGreen));
}

}  // namespace
