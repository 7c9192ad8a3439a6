// The grid-quad cache under a real driver: one display list per distinct
// rectangle, hits without a new list, the whole cache freed when the 65th
// arrives, NaN keys never found, and immediate drawing without lists.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/map3d/render/grid_quads.h"
#include "tests/support/fresh_statics.h"

namespace {

// The target's size in pixels; the projection maps one map unit to one pixel, so quad coordinates
// can be compared with pixels directly.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

struct list_log {
  std::vector<GLuint> made;
  std::vector<GLuint> deleted;
  bool refuse = false;
};
// The counting functions are passed as plain function pointers and can't carry state, so they
// reach the log through this function.
list_log& log() {
  static list_log l;
  return l;
}

GLuint APIENTRY counting_gen_lists(GLsizei range) {
  // Zero is what glGenLists itself returns when it can't provide a list, so the cache meets a
  // failure as a driver would report it. Nothing is logged then.
  if (log().refuse) return 0;
  const GLuint name = glGenLists(range);
  log().made.push_back(name);
  return name;
}
void APIENTRY counting_delete_lists(GLuint list, GLsizei range) {
  // Writes a range out as single names, so that the log compares the same way whether lists are
  // freed one by one or in a block.
  for (GLsizei i = 0; i < range; ++i) log().deleted.push_back(list + static_cast<GLuint>(i));
  glDeleteLists(list, range);
}

class Map3dGridQuadsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // No antialiasing, so each pixel is either covered or not, and a 1.1 context, which has the
    // display lists, matrix stacks and feedback mode these tests rely on.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    // The log outlives a test, so names and the refuse flag from the previous one are cleared
    // before the counting calls go in.
    log() = list_log{};
    map3d::set_grid_list_calls_for_tests({&counting_gen_lists, &counting_delete_lists});
    // Map pixels straight onto the target's pixels.
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Any of these states could drop or tint fragments, and the tests compare red bytes exactly.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
  }
  void TearDown() override {
    // The cache is emptied while the context that owns the lists still exists. Names kept beyond
    // it would mean nothing in the next test's context.
    map3d::forget_grid_quads();
    map3d::set_grid_list_calls_for_tests({});
  }

  // Red over black, then the pixels (row 0 at the bottom), red bytes only.
  std::vector<std::uint8_t> draw_red(float x0, float y0, float x1, float y1) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 0.0f, 0.0f);
    map3d::draw_grid_quad(x0, y0, x1, y1, 0.0f, 0.0f, 0.0f);
    glFinish();
    std::vector<std::uint8_t> rgba(kWidth * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<std::uint8_t> red(kWidth * kHeight);
    for (std::size_t i = 0; i < red.size(); ++i) red[i] = rgba[i * 4];
    return red;
  }
  static std::uint8_t at(const std::vector<std::uint8_t>& red, int x, int y) { return red[y * kWidth + x]; }

  // Exactly the pixels whose centres lie in [8, 40] x [4, 28] are covered.
  static void expect_rectangle(const std::vector<std::uint8_t>& red) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Pixel x has its centre at x + 0.5, so the edges 8 and 40 cover pixels 8 to 39, and 4 and
        // 28 cover rows 4 to 27.
        const bool inside = x >= 8 && x < 40 && y >= 4 && y < 28;
        ASSERT_EQ(at(red, x, y), inside ? 255 : 0) << x << ", " << y;
      }
    }
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
};

TEST_F(Map3dGridQuadsGl, ARectangleIsCompiledOnceAndDrawnFromItsListAfterwards) {
  const auto first = draw_red(8.0f, 4.0f, 40.0f, 28.0f);
  ASSERT_EQ(log().made.size(), 1u);
  EXPECT_TRUE(glIsList(log().made[0]));
  expect_rectangle(first);
  // The same seven numbers hit the cache: no further list is made, and the picture must still be
  // complete when it is replayed.
  const auto again = draw_red(8.0f, 4.0f, 40.0f, 28.0f);
  EXPECT_EQ(log().made.size(), 1u);
  EXPECT_TRUE(log().deleted.empty());
  expect_rectangle(again);
}

TEST_F(Map3dGridQuadsGl, EveryOneOfTheSevenNumbersIsPartOfTheKey) {
  map3d::draw_grid_quad(0, 0, 10, 10, 0, 0, 0);
  // Each row differs from the base rectangle in one number only, so a number left out of the key
  // would give a false hit and fewer than eight lists.
  const float variants[][7] = {
      {1, 0, 10, 10, 0, 0, 0}, {0, 1, 10, 10, 0, 0, 0}, {0, 0, 11, 10, 0, 0, 0}, {0, 0, 10, 11, 0, 0, 0},
      {0, 0, 10, 10, 1, 0, 0}, {0, 0, 10, 10, 0, 1, 0}, {0, 0, 10, 10, 0, 0, 1},
  };
  for (const auto& v : variants) map3d::draw_grid_quad(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  EXPECT_EQ(log().made.size(), 8u);
  // The second round makes no list, which shows that all eight entries live side by side instead
  // of replacing one another.
  for (const auto& v : variants) map3d::draw_grid_quad(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  map3d::draw_grid_quad(0, 0, 10, 10, 0, 0, 0);
  EXPECT_EQ(log().made.size(), 8u);
}

TEST_F(Map3dGridQuadsGl, TheSixtyFifthRectangleEmptiesTheCacheBeforeItIsAdded) {
  for (int i = 0; i < map3d::kGridQuadCacheEntries; ++i) {
    // Widths 10 to 73 give 64 different keys; the 500 used below is not among them.
    map3d::draw_grid_quad(0.0f, 0.0f, 10.0f + static_cast<float>(i), 10.0f, 0.0f, 0.0f, 0.0f);
  }
  ASSERT_EQ(log().made.size(), 64u);
  EXPECT_TRUE(log().deleted.empty());
  const std::vector<GLuint> old = log().made;
  map3d::draw_grid_quad(0.0f, 0.0f, 500.0f, 10.0f, 0.0f, 0.0f, 0.0f);
  ASSERT_EQ(log().made.size(), 65u);
  // All 64 lists are freed in the order they were made, not just the oldest one.
  EXPECT_EQ(log().deleted, old);
  for (const GLuint name : old) {
    // The driver may hand a freed name straight to the new list, in which case that name is
    // rightly a list again.
    if (name != log().made.back()) {
      EXPECT_FALSE(glIsList(name)) << name;
    }
  }
  EXPECT_TRUE(glIsList(log().made.back()));
  // The new one is cached, the old ones are compiled afresh.
  map3d::draw_grid_quad(0.0f, 0.0f, 500.0f, 10.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(log().made.size(), 65u);
  // This was the first rectangle of the loop. It was thrown out with the rest, so it costs a new
  // list.
  map3d::draw_grid_quad(0.0f, 0.0f, 10.0f, 10.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(log().made.size(), 66u);
}

TEST_F(Map3dGridQuadsGl, ARectangleWithANanIsNeverFound) {
  // NaN compares unequal even to itself, so a key that holds one can't match its own entry. Each
  // of the two draws therefore compiles a list, in whichever slot the NaN sits.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int slot = 0; slot < 7; ++slot) {
    float key[7] = {0, 0, 10, 10, 0, 0, 0};
    key[slot] = nan;
    // Only the log is cleared, not the cache. The 14 entries of the whole loop stay below 64, so
    // no flush interferes.
    log().made.clear();
    map3d::draw_grid_quad(key[0], key[1], key[2], key[3], key[4], key[5], key[6]);
    map3d::draw_grid_quad(key[0], key[1], key[2], key[3], key[4], key[5], key[6]);
    EXPECT_EQ(log().made.size(), 2u) << "NaN in slot " << slot;
  }
}

TEST_F(Map3dGridQuadsGl, WithoutADisplayListTheGridIsDrawnStraightAway) {
  log().refuse = true;
  // The result must be the same picture, drawn directly; the second call shows that a failed
  // attempt leaves no entry that would later replay an empty list.
  expect_rectangle(draw_red(8.0f, 4.0f, 40.0f, 28.0f));
  expect_rectangle(draw_red(8.0f, 4.0f, 40.0f, 28.0f));
  EXPECT_TRUE(log().made.empty());
  // Nothing was stored: once lists can be made, the rectangle gets one.
  log().refuse = false;
  expect_rectangle(draw_red(8.0f, 4.0f, 40.0f, 28.0f));
  EXPECT_EQ(log().made.size(), 1u);
}

// The grid's vertices carry its height and, when asked, texture coordinates
// proportional to the map position; read back through feedback mode, which
// reports every vertex after the projection.
TEST_F(Map3dGridQuadsGl, VerticesCarryTheHeightAndScaledTextureCoordinates) {
  // Both paths, the compiled list and immediate drawing, have to produce the same vertices.
  for (const bool cached : {true, false}) {
    log().refuse = !cached;
    // Without this the second pass would find the first pass's list and never reach the immediate
    // path.
    map3d::forget_grid_quads();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -100.0, 100.0);  // z 50 lands at window depth 0.25
    glMatrixMode(GL_MODELVIEW);
    // Room for 24 x 24 cells of two triangles each: per triangle a token, a vertex count and three
    // vertices of 11 values, plus some spare. On overflow glRenderMode returns a negative number,
    // which the assertion below catches.
    std::vector<GLfloat> feedback(24 * 24 * 2 * (2 + 3 * 11) + 64);
    glFeedbackBuffer(static_cast<GLsizei>(feedback.size()), GL_3D_COLOR_TEXTURE, feedback.data());
    // The buffer has to be set before feedback mode is entered. Until the mode is left, vertices
    // are written to it and nothing is rasterised.
    glRenderMode(GL_FEEDBACK);
    map3d::draw_grid_quad(0.0f, 0.0f, 48.0f, 24.0f, 50.0f, 0.5f, 0.25f);
    // Leaving feedback mode returns how many values were written.
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0) << "cached " << cached;
    // A polygon token, its vertex count, then per vertex window x, y, z,
    // colour (4) and texture coordinate (4).
    int polygons = 0;
    int wrong = 0;
    float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
    for (GLint i = 0; i < used;) {
      // Anything that isn't a polygon token is stepped over value by value.
      if (feedback[static_cast<std::size_t>(i)] != GL_POLYGON_TOKEN) {
        ++i;
        continue;
      }
      const int n = static_cast<int>(feedback[static_cast<std::size_t>(i) + 1]);
      ++polygons;
      for (int k = 0; k < n; ++k) {
        const GLfloat* v = &feedback[static_cast<std::size_t>(i) + 2 + static_cast<std::size_t>(k) * 11];
        min_x = std::fmin(min_x, v[0]);
        max_x = std::fmax(max_x, v[0]);
        min_y = std::fmin(min_y, v[1]);
        max_y = std::fmax(max_y, v[1]);
        // Values 7 and 8 are the texture coordinates s and t. The projection is one to one, so
        // window x and y are map positions: at the far corner (48, 24) they must be 24 and 6.
        if (std::fabs(v[2] - 0.25f) > 0.001f || std::fabs(v[7] - 0.5f * v[0]) > 0.01f ||
            std::fabs(v[8] - 0.25f * v[1]) > 0.01f) {
          ++wrong;
        }
      }
      i += 2 + n * 11;
    }
    // One polygon per cell is the least; a driver that splits quads into triangles reports more.
    EXPECT_GE(polygons, 24 * 24) << "cached " << cached;
    EXPECT_EQ(wrong, 0) << "cached " << cached;
    EXPECT_FLOAT_EQ(min_x, 0.0f);
    EXPECT_FLOAT_EQ(max_x, 48.0f);
    EXPECT_FLOAT_EQ(min_y, 0.0f);
    EXPECT_FLOAT_EQ(max_y, 24.0f);
  }
}

}  // namespace
