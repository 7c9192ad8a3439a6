// Name plates over teleport areas: their six slices in the flat view, the
// reading direction and its turn toward the camera in the 3D view, the
// ground under them, and the plates that are not drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "client/render/text/font_table.h"
#include "tests/client/world/teleport/teleport_overlay_fixture.h"

namespace {

using qm::test::CanvasDraw;
using qm::test::TeleportOverlayTest;
namespace render = qm::shared::render;
namespace tl = qm::client::teleport_labels;

// Checks where teleport name plates land on screen and when they are held back. A test puts a
// label in the shared list, sets up the 3D view if it needs one, and calls frame(), which advances
// the clock, ticks the fades and draws through the recording canvas. The recorded vertices are
// compared with corners worked out by hand in the flat view, or passed through project_point in
// the 3D view. Fades carry over between frames, so repeated calls can give the same plate a
// different alpha.
constexpr std::int32_t kKey = 2015025;

class TeleportPlates : public TeleportOverlayTest {
 protected:
  void SetUp() override {
    TeleportOverlayTest::SetUp();
    game.camera.x = 100;
    game.camera.y = 500;
  }
  // One frame of plates; the draws it made.
  std::vector<CanvasDraw> frame() {
    // Drops earlier draws only; plate_texts keeps growing until a test clears it.
    canvas.draws.clear();
    // The clock has to move before the tick, and the tick has to come before the draw, so that the
    // plate shows this frame's alpha.
    now_ms += 16;
    tl::tick_fades(game);
    tl::draw_name_plates(game, canvas);
    return canvas.draws;
  }
  // The 3D camera looking along +y from (480, eye_y, eye_z), the view's
  // origin on the game camera.
  void view_3d(float eye_y, float eye_z) {
    look_along_y(480.0f, eye_y, eye_z);
    render::view_projection_state().world_origin_x = 100.0f;
    render::view_projection_state().world_origin_y = 500.0f;
  }
  static sf::Vector2f projected(float x, float y, float h) {
    sf::Vector2f p;
    EXPECT_TRUE(tl::project_point(x, y, h, p.x, p.y));
    return p;
  }
};

TEST_F(TeleportPlates, FlatPlateIsAnUprightQuadNinetyFiveAboveTheLabel) {
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  const std::vector<CanvasDraw> draws = frame();
  ASSERT_EQ(draws.size(), 1u);
  const CanvasDraw& plate = draws[0];
  EXPECT_FALSE(plate.anchored);
  EXPECT_EQ(plate.texture, canvas.plate_image);
  EXPECT_TRUE(plate.blend == sf::BlendAlpha);
  ASSERT_EQ(plate.vertices.size(), 36u);

  // 240 x 84 texture pixels: 84 x 29.4 on screen, centred at (380, 205).
  const float along = 84.0f;
  // Both sides are scaled by 0.35: 240 becomes 84 and 84 becomes 29.4. The centre is (480 - 100,
  // 800 - 500 - 95).
  const float upward = 29.4f;
  // A slice is 14 pixels wide on screen and 40 in the texture; slice 0 runs from x 338 to 352,
  // with y from 190.3 to 219.7.
  for (int slice = 0; slice < 6; ++slice) {
    SCOPED_TRACE(slice);
    const float u0 = static_cast<float>(slice) / 6.0f;
    const float u1 = static_cast<float>(slice + 1) / 6.0f;
    const sf::Vector2f corners[4] = {{380.0f + (u0 - 0.5f) * along, 205.0f - upward * 0.5f},
                                     {380.0f + (u1 - 0.5f) * along, 205.0f - upward * 0.5f},
                                     {380.0f + (u1 - 0.5f) * along, 205.0f + upward * 0.5f},
                                     {380.0f + (u0 - 0.5f) * along, 205.0f + upward * 0.5f}};
    const sf::Vector2f uv[4] = {{u0 * 240.0f, 0.0f}, {u1 * 240.0f, 0.0f}, {u1 * 240.0f, 84.0f},
                                {u0 * 240.0f, 84.0f}};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int k = 0; k < 6; ++k) {
      const sf::Vertex& v = plate.vertices[static_cast<std::size_t>(slice * 6 + k)];
      EXPECT_NEAR(v.position.x, corners[order[k]].x, 1e-3);
      EXPECT_NEAR(v.position.y, corners[order[k]].y, 1e-3);
      EXPECT_NEAR(v.texCoords.x, uv[order[k]].x, 1e-3);
      EXPECT_NEAR(v.texCoords.y, uv[order[k]].y, 1e-3);
      // Fade s(1/6) = 0.0741 of 255 is 18.9, cut to 18.
      EXPECT_EQ(v.color, sf::Color(255, 255, 255, 18));
    }
  }
}

TEST_F(TeleportPlates, FlatDirectionsThatDrawAlike) {
  struct Case {
    const char* name;
    float dx, dy;
    const char* like;
    bool same;
  };
  const Case cases[] = {
      {"west reads like east", -1.0f, 0.0f, "east", true},
      {"south-west reads like north-east", -0.6f, 0.8f, "north-east", true},
      {"south stays south (sheared upright)", 0.0f, 1.0f, "east", false},
  };
  const auto plate_of = [this](float dx, float dy) {
    clear_lists();
    add_label(480.0f, 800.0f, dx, dy, kKey, "Dock");
    const std::vector<CanvasDraw> draws = frame();
    EXPECT_EQ(draws.size(), 1u);
    return draws.empty() ? std::vector<sf::Vertex>{} : draws[0].vertices;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<sf::Vertex> drawn = plate_of(c.dx, c.dy);
    // A name other than east stands for north-east, (0.6, -0.8), the exact reverse of south-west.
    const std::vector<sf::Vertex> like =
        std::strcmp(c.like, "east") == 0 ? plate_of(1.0f, 0.0f) : plate_of(0.6f, -0.8f);
    ASSERT_EQ(drawn.size(), like.size());
    bool same = true;
    // Colours are left out: the second plate is drawn a frame later and has faded in further.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      same = same && std::fabs(drawn[i].position.x - like[i].position.x) < 1e-3f &&
             std::fabs(drawn[i].position.y - like[i].position.y) < 1e-3f;
    }
    EXPECT_EQ(same, c.same);
  }
  // Along y the plate's left and right edges share their x.
  const std::vector<sf::Vertex> south = plate_of(0.0f, 1.0f);
  ASSERT_EQ(south.size(), 36u);
  EXPECT_NEAR(south[0].position.x, south[35].position.x, 1e-3);
}

TEST_F(TeleportPlates, ThreeDTurnRule) {
  view_3d(300.0f, 200.0f);  // 500 in front of the label
  struct Case {
    const char* name;
    float dx, dy;
    // The direction the plate is laid along.
    float along_x, along_y;
  };
  const Case cases[] = {
      {"along the view: turned to the camera's right", 0.0f, 1.0f, 1.0f, 0.0f},
      {"toward the eye: turned as well", 0.0f, -1.0f, 1.0f, 0.0f},
      {"slanted: kept", 0.6f, 0.8f, 0.6f, 0.8f},
      {"slanted, right to left: reversed", -0.6f, -0.8f, 0.6f, 0.8f},
      {"across the view: kept", 1.0f, 0.0f, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_lists();
    add_label(480.0f, 800.0f, c.dx, c.dy, kKey, "Dock");
    const std::vector<CanvasDraw> draws = frame();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 36u);
    // First vertex: u 0, v 0; vertex 31 (slice 5, corner 1): u 1, v 0.
    const float along = 84.0f;
    // No terrain callback is set here, so the ground is at 0 and the top edge at 109.7. In the
    // slanted case the left end is (454.8, 766.4) and the right end (505.2, 833.6).
    const float top = 95.0f + 29.4f * 0.5f;
    const sf::Vector2f left =
        projected(480.0f - 0.5f * c.along_x * along, 800.0f - 0.5f * c.along_y * along, top);
    const sf::Vector2f right =
        projected(480.0f + 0.5f * c.along_x * along, 800.0f + 0.5f * c.along_y * along, top);
    EXPECT_NEAR(draws[0].vertices[0].position.x, left.x, 1e-2);
    EXPECT_NEAR(draws[0].vertices[0].position.y, left.y, 1e-2);
    EXPECT_NEAR(draws[0].vertices[31].position.x, right.x, 1e-2);
    EXPECT_NEAR(draws[0].vertices[31].position.y, right.y, 1e-2);
    // Guards the table itself: a mirrored along vector in a case could match the corners and still
    // put the text backwards.
    EXPECT_LT(draws[0].vertices[0].position.x, draws[0].vertices[31].position.x)
        << "reads left to right";
  }
}

TEST_F(TeleportPlates, ThreeDPlateStandsOnTheGround) {
  view_3d(300.0f, 200.0f);
  std::vector<std::pair<float, float>> asked;
  // The callback refers to a local vector; TearDown drops it when it resets the view state.
  render::view_projection_state().terrain_height = [&asked](float x, float y) {
    asked.emplace_back(x, y);
    return 10.0f;
  };
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  const std::vector<CanvasDraw> draws = frame();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_FALSE(asked.empty());
  // Camera-relative (380, 300) plus the view's origin (100, 500).
  EXPECT_FLOAT_EQ(asked.back().first, 480.0f);
  EXPECT_FLOAT_EQ(asked.back().second, 800.0f);
  // Ground at 10 plus 95 puts the centre at height 105; half of 84 and half of 29.4 lead from
  // there to the top-left corner.
  const sf::Vector2f top_left = projected(480.0f - 42.0f, 800.0f, 105.0f + 14.7f);
  EXPECT_NEAR(draws[0].vertices[0].position.x, top_left.x, 1e-2);
  EXPECT_NEAR(draws[0].vertices[0].position.y, top_left.y, 1e-2);
}

TEST_F(TeleportPlates, FlatViewIgnoresTheGroundHeight) {
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  const std::vector<CanvasDraw> plain = frame();
  // If it were used, this height would shift the plate up by 40. Alpha does change between the two
  // frames, so only the position is compared.
  render::view_projection_state().terrain_height = [](float, float) { return 40.0f; };
  const std::vector<CanvasDraw> with_ground = frame();
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(with_ground.size(), 1u);
  EXPECT_EQ(plain[0].vertices[0].position, with_ground[0].vertices[0].position);
}

TEST_F(TeleportPlates, PlatesThatAreNotDrawn) {
  // The last two flags tell how far a plate gets: one off screen is dropped before its fade or
  // text is touched, while the others reach both and still draw nothing.
  struct Case {
    const char* name;
    bool font;
    bool too_near;
    float label_x;
    bool fade_touched;
    bool texture_asked;
  };
  const Case cases[] = {
      {"no font", false, false, 480.0f, true, true},
      {"a probe behind the eye", true, true, 480.0f, true, true},
      {"off screen", true, false, 4000.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_lists();
    // clear_lists makes no call on the fades, and the last case expects kKey at zero after two
    // cases that raised it, so each case gets its own map key.
    game.map_key = c.name;
    canvas.plate_texts.clear();
    canvas.has_font = c.font;
    render::view_projection_state() = render::ViewProjectionState{};
    if (c.too_near) {
      // 25 in front: the probe 20 toward the eye lands 5 in front.
      view_3d(775.0f, 0.0f);
      add_label(c.label_x, 800.0f, 0.0f, -1.0f, kKey, "Dock");
    } else {
      add_label(c.label_x, 800.0f, 1.0f, 0.0f, kKey, "Dock");
    }
    EXPECT_TRUE(frame().empty());
    EXPECT_EQ(tl::fade(kKey, false) > 0.0f, c.fade_touched);
    EXPECT_EQ(!canvas.plate_texts.empty(), c.texture_asked);
  }
}

// The count covers the whole fade table, so an entry made under any key would fail here.
TEST_F(TeleportPlates, EmptyLabelListTouchesNoFade) {
  EXPECT_TRUE(frame().empty());
  EXPECT_EQ(tl::fade_count(), 0u);
  EXPECT_TRUE(canvas.plate_texts.empty());
}

const char* to_spanish(const char* text) {
  return std::strcmp(text, "Dock") == 0 ? "Muelle" : text;
}

TEST_F(TeleportPlates, TextIsTranslatedWhenDrawn) {
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  qm::shared::text::set_text_translator(&to_spanish);
  frame();
  // The translator is global, so it is removed before the ASSERT below, which would leave the test
  // early on failure.
  qm::shared::text::set_text_translator(nullptr);
  ASSERT_EQ(canvas.plate_texts.size(), 1u);
  EXPECT_EQ(canvas.plate_texts[0], "Muelle");
  EXPECT_EQ(tl::labels()[0].text, "Dock") << "the label keeps its own text";
}

TEST_F(TeleportPlates, FadesInOverSixTenthsOfASecondAndStartsAgainAfterADrop) {
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  frame();  // the first frame steps 0.1 s
  for (int i = 0; i < 30; ++i) frame();  // + 0.48 s: 0.58 s in all
  // At 0.58 s the curve gives 254.17, cut to 254.
  EXPECT_LT(canvas.draws[0].vertices[0].color.a, 255);
  // One more frame makes 0.596 s and 254.97, still cut to 254; the second one passes 0.6 s.
  frame();
  frame();
  EXPECT_EQ(canvas.draws[0].vertices[0].color.a, 255);

  const tl::TeleportLabel kept = tl::labels()[0];
  tl::labels().clear();
  for (int i = 0; i < 40; ++i) frame();  // 0.64 s away: dropped
  tl::labels().push_back(kept);
  // This tick is a 16 ms step, not the 0.1 s of the first frame, so alpha is 0 and not 18. The
  // plate is still drawn.
  const std::vector<CanvasDraw> back = frame();
  ASSERT_EQ(back.size(), 1u);
  // s(0.016 / 0.6) of 255 = 0.53: nothing visible yet.
  EXPECT_EQ(back[0].vertices[0].color.a, 0);
}

TEST_F(TeleportPlates, PlateOriginIsGivenBack) {
  // 7 and 9 differ from the camera's (100, 500) and from zero, so leaving the camera's origin in
  // place or clearing it would both show.
  render::view_projection_state().label_view_origin_x = 7.0f;
  render::view_projection_state().label_view_origin_y = 9.0f;
  add_label(480.0f, 800.0f, 1.0f, 0.0f, kKey, "Dock");
  frame();
  EXPECT_EQ(render::view_projection_state().label_view_origin_x, 7.0f);
  EXPECT_EQ(render::view_projection_state().label_view_origin_y, 9.0f);
}

// Runs without the fixture, so it resets the global view state itself at both ends. EXPECT lets
// the test go on after a failure, so the last reset still happens.
TEST(TeleportProjectPoint, FlatViewIsAnOffsetRaisedByTheHeight) {
  render::view_projection_state() = render::ViewProjectionState{};
  render::view_projection_state().label_view_origin_x = 100.0f;
  render::view_projection_state().label_view_origin_y = 500.0f;
  float x = 0.0f;
  float y = 0.0f;
  // 480 - 100 is 380, and 800 - 500 - 95 is 205: height is taken off y.
  EXPECT_TRUE(tl::project_point(480.0f, 800.0f, 95.0f, x, y));
  EXPECT_FLOAT_EQ(x, 380.0f);
  EXPECT_FLOAT_EQ(y, 205.0f);
  render::view_projection_state() = render::ViewProjectionState{};
}

}  // namespace
