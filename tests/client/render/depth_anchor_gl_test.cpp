// Anchored draws in the 3D map view under a real OpenGL context (Xvfb): the
// depth test they switch on, their whole-pixel placement, and silhouettes
// that show only where something nearer was drawn.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <memory>

#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/render/view_projection.h"

namespace {

using namespace qm::shared::render;

class DepthAnchorGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The projection state is shared by the whole program, so it is reset here and in TearDown;
    // otherwise a view set by one test would still be active in the next.
    view_projection_state() = ViewProjectionState{};
    renderer = std::make_unique<SFMLRenderer>();
    ASSERT_TRUE(renderer->create_render_textures());
    // The skip returns from SetUp, so the test body does not run while `buffer` is still null.
    // TearDown runs all the same.
    if (!renderer->back_buffer_has_depth()) GTEST_SKIP() << "no depth buffer on this system";
    renderer->begin_frame();
    buffer = renderer->back_buffer();
    // SFML sets its own GL states (depth test off) at a target's first draw;
    // in a game frame that happened long before anything is anchored.
    buffer->draw(sf::RectangleShape({1.0f, 1.0f}), sf::BlendNone);
    // Raw GL calls act on whichever context is current, so the target is activated before them,
    // here and in the tests.
    ASSERT_TRUE(buffer->setActive(true));
    // Sets the depth of untouched pixels to 1.0, the farthest value, which the tests expect
    // wherever no wall was drawn.
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    sf::Image white;
    white.create(8, 8, sf::Color::White);
    ASSERT_TRUE(texture.loadFromImage(white));
  }
  void TearDown() override {
    view_projection_state() = ViewProjectionState{};
    // `buffer` points into the renderer and must not be used after this.
    renderer.reset();
  }

  // Something of the 3D map (a wall) that writes `depth` over the rectangle.
  void draw_wall(float x, float y, float w, float h, float depth) {
    ASSERT_TRUE(buffer->setActive(true));
    // GL writes no depth while the depth test is off, so the test has to be on even though the
    // wall should always pass it; GL_ALWAYS takes care of that.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // With near and far equal, every fragment gets exactly this depth, whatever its own z.
    glDepthRange(depth, depth);
    sf::RectangleShape wall({w, h});
    wall.setPosition(x, y);
    wall.setFillColor(sf::Color(0, 0, 255, 255));
    buffer->draw(wall);
    // The draw may have changed the current context, so the target is activated again. Depth
    // writes, the test and the range are then put back, or later flat draws would alter the depth
    // laid down here.
    ASSERT_TRUE(buffer->setActive(true));
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDepthRange(0.0, 1.0);
  }

  // GL counts rows from the bottom and the tests from the top, hence the flip: in a target 100
  // high, y 20 reads row 79. The start value -1 lies outside the depth range, so a read that fails
  // cannot pass for a real depth.
  float depth_at(int x, int y) {
    EXPECT_TRUE(buffer->setActive(true));
    const int height = static_cast<int>(buffer->getSize().y);
    float d = -1.0f;
    glReadPixels(x, height - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
    return d;
  }

  sf::Color pixel(int x, int y) {
    // Drawing reaches the target's texture only after display(), so the copy must come after it.
    buffer->display();
    return buffer->getTexture().copyToImage().getPixel(static_cast<unsigned>(x),
                                                       static_cast<unsigned>(y));
  }

  // An 80 x 80 white sprite at (10, 10).
  sf::Sprite sprite() {
    sf::Sprite s(texture);
    s.setScale(10.0f, 10.0f);
    s.setPosition(10.0f, 10.0f);
    s.setColor(sf::Color(30, 40, 50, 60));  // recorded copies draw opaque white
    return s;
  }

  // Camera straight down at the height where one map pixel is `scale` screen
  // pixels, the screen centre at (cx, cy).
  static void view_on(float scale, float cx, float cy) {
    ViewProjectionState& s = view_projection_state();
    s.view_active = true;
    s.drawing_in_view = true;
    s.eye_z = 724.0f / scale;
    s.screen_centre_x = cx;
    s.screen_centre_y = cy;
    s.squash_pivot_y = cy;
  }

  std::unique_ptr<SFMLRenderer> renderer;
  sf::RenderTexture* buffer = nullptr;
  sf::Texture texture;
};

// The sprite at depth 0.5 spans x 10 to 90 and crosses three zones: a near wall up to 40, nothing
// up to 60, and a far wall up to 90. The samples at 20, 50 and 70 take one from each.
TEST_F(DepthAnchorGl, SilhouetteShowsOnlyWhereSomethingNearerWasDrawn) {
  draw_wall(10, 10, 30, 80, 0.2f);  // nearer than the sprite
  draw_wall(60, 10, 30, 80, 0.8f);  // farther
  EXPECT_NEAR(depth_at(20, 50), 0.2f, 1e-3);
  EXPECT_NEAR(depth_at(70, 50), 0.8f, 1e-3);
  EXPECT_NEAR(depth_at(50, 50), 1.0f, 1e-3);

  renderer->begin_silhouettes();
  EXPECT_TRUE(collects_depth_sprites(*renderer));
  record_silhouette(*renderer, sprite(), sf::Transform::Identity, 0.5f);
  record_silhouette(*renderer, sprite(), sf::Transform::Identity, -1.0f);  // no depth: not kept
  EXPECT_EQ(depth_sprite_list(*renderer).size(), 1u);
  renderer->draw_silhouettes(255, 0, 0, 3.0f);  // 3 counts as 1

  // Drawing the silhouettes also ends the recording and empties the list, so a frame starts again
  // with begin_silhouettes.
  EXPECT_FALSE(collects_depth_sprites(*renderer));
  EXPECT_TRUE(depth_sprite_list(*renderer).empty());
  EXPECT_EQ(pixel(20, 50), sf::Color(255, 0, 0, 255)) << "hidden behind the near wall";
  EXPECT_EQ(pixel(70, 50), sf::Color(0, 0, 255, 255)) << "in front of the far wall";
  EXPECT_EQ(pixel(50, 50).a, 0) << "nothing nearer drawn there";
  EXPECT_NEAR(depth_at(20, 50), 0.2f, 1e-3) << "silhouettes write no depth";
}

// The sprite lies wholly behind the wall, so any fill at all would show. The wall stays blue, and
// the recording must end even though nothing is drawn.
TEST_F(DepthAnchorGl, SilhouetteAlphaZeroDrawsNothingAndEndsRecording) {
  draw_wall(10, 10, 80, 80, 0.2f);
  renderer->begin_silhouettes();
  record_silhouette(*renderer, sprite(), sf::Transform::Identity, 0.5f);
  renderer->draw_silhouettes(255, 0, 0, 0.0f);
  EXPECT_FALSE(collects_depth_sprites(*renderer));
  EXPECT_TRUE(depth_sprite_list(*renderer).empty());
  EXPECT_EQ(pixel(50, 50), sf::Color(0, 0, 255, 255));
}

TEST_F(DepthAnchorGl, SilhouetteHalfAlphaBlendsTheFill) {
  draw_wall(10, 10, 80, 80, 0.2f);
  renderer->begin_silhouettes();
  record_silhouette(*renderer, sprite(), sf::Transform::Identity, 0.5f);
  renderer->draw_silhouettes(255, 0, 0, 0.5f);
  const sf::Color c = pixel(50, 50);
  // Half of the red fill over the blue wall gives about 128 red and 127 blue; the tolerance of 2
  // covers rounding of the alpha.
  EXPECT_NEAR(c.r, 128, 2);
  EXPECT_NEAR(c.b, 127, 2);
}

// Each call starts from the state it could spoil: enable_depth with the test off, disable_depth
// with it on. A negative depth means no anchoring, so both must do nothing.
TEST_F(DepthAnchorGl, NegativeDepthLeavesTheDepthStateAlone) {
  ASSERT_TRUE(buffer->setActive(true));
  glDisable(GL_DEPTH_TEST);
  EXPECT_FALSE(enable_depth(*renderer, -1.0f));
  ASSERT_TRUE(buffer->setActive(true));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  glEnable(GL_DEPTH_TEST);
  disable_depth(-1.0f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glDisable(GL_DEPTH_TEST);
}

TEST_F(DepthAnchorGl, EnableDepthPinsEveryFragmentToTheDepth) {
  ASSERT_TRUE(enable_depth(*renderer, 0.25f));
  ASSERT_TRUE(buffer->setActive(true));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
  GLboolean writes = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  // Anchored draws are compared with the map's depth but leave it unchanged, so they do not hide
  // one another.
  EXPECT_EQ(writes, GL_FALSE);
  GLfloat range[2] = {0, 0};
  glGetFloatv(GL_DEPTH_RANGE, range);
  EXPECT_FLOAT_EQ(range[0], 0.25f);
  EXPECT_FLOAT_EQ(range[1], 0.25f);

  disable_depth(0.25f);
  ASSERT_TRUE(buffer->setActive(true));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  // The full range has to come back, or whatever is drawn next would be flattened to depth 0.25.
  glGetFloatv(GL_DEPTH_RANGE, range);
  EXPECT_FLOAT_EQ(range[0], 0.0f);
  EXPECT_FLOAT_EQ(range[1], 1.0f);
}

TEST_F(DepthAnchorGl, NearTranslationIsSnappedToWholePixels) {
  // One map pixel per screen pixel; the view moves (100, 200) to
  // (110.4, 196.4).
  view_on(1.0f, 10.4f, -3.6f);
  sf::RenderStates states;
  // Both outputs start with values opposite to the expected ones, so the checks prove that the
  // call wrote them.
  float depth = 0.0f;
  bool non_affine = true;
  ASSERT_TRUE(try_draw_hd(*renderer, *buffer, 100.0f, 200.0f, states, depth, false, non_affine));
  EXPECT_FALSE(non_affine);
  // With the options at their defaults the draw is placed but gets no depth; -1 is the value
  // enable_depth ignores.
  EXPECT_FLOAT_EQ(depth, -1.0f);
  const sf::Vector2f p = states.transform.transformPoint(100.0f, 200.0f);
  EXPECT_FLOAT_EQ(p.x, 110.0f);
  EXPECT_FLOAT_EQ(p.y, 196.0f);
  // The neighbouring point is still exactly one pixel away, so the snap moved the draw without
  // stretching it.
  const sf::Vector2f q = states.transform.transformPoint(101.0f, 200.0f);
  EXPECT_FLOAT_EQ(q.x - p.x, 1.0f);
}

TEST_F(DepthAnchorGl, ScaledMapIsKeptAndComesAfterTheDrawsTransform) {
  view_on(1.02f, 0.0f, 0.0f);
  sf::RenderStates states;
  // The draw's own shift must come first: 95 + 5 is the anchor 100, which the view takes to 102.
  // In the other order the result would be 95 * 1.02 + 5 = 101.9, far outside the tolerance.
  states.transform.translate(5.0f, 0.0f);
  float depth = 0.0f;
  bool non_affine = false;
  ASSERT_TRUE(try_draw_hd(*renderer, *buffer, 100.0f, 200.0f, states, depth, false, non_affine));
  EXPECT_TRUE(non_affine);
  // The map scales about the anchor (100, 200), which lands at (102, 204).
  const sf::Vector2f p = states.transform.transformPoint(95.0f, 200.0f);
  EXPECT_NEAR(p.x, 102.0f, 1e-3);
  EXPECT_NEAR(p.y, 204.0f, 1e-3);
  const sf::Vector2f q = states.transform.transformPoint(105.0f, 200.0f);
  // Ten map pixels become 10.2 on screen, so the scale itself is not rounded away.
  EXPECT_NEAR(q.x - p.x, 10.2f, 1e-3);
}

TEST_F(DepthAnchorGl, AnchoringNeedsTheBackBufferAndTheView) {
  sf::RenderStates states;
  float depth = 0.0f;
  bool non_affine = true;
  // No view is active yet, so the call refuses even the back buffer, but it still resets both
  // outputs.
  EXPECT_FALSE(try_draw_hd(*renderer, *buffer, 1.0f, 1.0f, states, depth, false, non_affine));
  EXPECT_FLOAT_EQ(depth, -1.0f);
  EXPECT_FALSE(non_affine);

  view_on(1.0f, 0.0f, 0.0f);
  sf::RenderTexture other;
  ASSERT_TRUE(other.create(16, 16));
  // Set back to 0 so that the -1 below comes from this second call, which has an active view but
  // the wrong target.
  depth = 0.0f;
  EXPECT_FALSE(try_draw_hd(*renderer, other, 1.0f, 1.0f, states, depth, false, non_affine));
  EXPECT_FLOAT_EQ(depth, -1.0f);
  EXPECT_EQ(states.transform, sf::Transform::Identity);
}

TEST_F(DepthAnchorGl, GroundAlignedCallGivesTheViewOptionsBack) {
  view_on(1.0f, 0.0f, 0.0f);
  ViewOptions& o = view_projection_state().options;
  o.anchor_lock_request = true;
  o.height_ramp = true;
  o.point_offset_x = 7.0f;
  o.scale_override = true;
  // `o` refers to the live options, so the comparison needs this copy; through the reference they
  // would be compared with themselves.
  const ViewOptions before = o;
  sf::RenderStates states;
  float depth = 0.0f;
  bool non_affine = false;
  // The `true` asks for the ground-aligned form, which may set options aside while it works but
  // must restore all of them.
  ASSERT_TRUE(try_draw_hd(*renderer, *buffer, 30.0f, 40.0f, states, depth, true, non_affine));
  EXPECT_EQ(view_projection_state().options, before);
  // Without the anchor request and the offset the point itself is placed.
  const sf::Vector2f p = states.transform.transformPoint(30.0f, 40.0f);
  EXPECT_NEAR(p.x, 30.0f, 1e-3);
  EXPECT_NEAR(p.y, 40.0f, 1e-3);
}

TEST_F(DepthAnchorGl, AnchoredDrawIsHiddenByNearerTerrain) {
  view_on(1.0f, 0.0f, 0.0f);
  // Gives the draw a real depth; without it the quad would not be tested against the wall.
  view_projection_state().options.depth_refinement = true;
  draw_wall(10, 10, 30, 80, 0.2f);
  sf::RectangleShape quad({80.0f, 80.0f});
  quad.setPosition(10.0f, 10.0f);
  quad.setFillColor(sf::Color(0, 255, 0, 255));
  // The view leaves map points where they are, so the quad covers x 10 to 90 and the wall only its
  // left part up to 40. Pixel 20 therefore stays blue and pixel 60 turns green.
  draw_vertex_array_hd(*renderer, *buffer, quad, sf::RenderStates::Default, 10.0f, 10.0f);
  EXPECT_EQ(pixel(20, 50), sf::Color(0, 0, 255, 255)) << "behind the wall";
  EXPECT_EQ(pixel(60, 50), sf::Color(0, 255, 0, 255));
  ASSERT_TRUE(buffer->setActive(true));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << "the bracket closes";
}

}  // namespace
