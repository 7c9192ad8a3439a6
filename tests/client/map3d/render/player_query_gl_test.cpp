// The hidden-player occlusion query against a depth buffer holding a wall in
// front of or behind the view centre. The driver answers when it likes, so
// the tests poll over frames and check, at the entry point seam, that no
// answer is waited for and that one query at most is in flight.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <map>
#include <string>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/render/player_visibility.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "tests/client/map3d/gl/gl_seam.h"
#include "tests/support/fresh_statics.h"

namespace {

using map3d::scene_t;

// The focus point (100, 75) is the middle of this 200 by 150 target, so the view centre falls on
// the central pixel.
constexpr int kWidth = 200;
constexpr int kHeight = 150;
constexpr float kScale = map3d::kDefaultScale;
constexpr float kViewX = 100.0f;
constexpr float kViewY = 200.0f;
constexpr float kFocusX = 100.0f;
constexpr float kFocusY = 75.0f;
// The view centre; the camera (yaw 0) looks at it from +y.
constexpr float kCentreX = kViewX + kFocusX;
constexpr float kCentreY = kViewY + kFocusY;
// Enough frames for a software driver to answer; no test waits on a clock.
constexpr int kFrames = 200;

// What the seam saw of the query entry points.
struct query_log {
  int generated = 0;
  int begun = 0;
  int results_read = 0;
  // A result read counts here when the latest availability poll said 0. A fresh log starts at 0 as
  // well, so a read with no poll before it is caught too.
  int results_read_unannounced = 0;  // read without "available" first
  GLuint last_available = 0;
  bool hold = false;  // the driver says "not yet" whatever it has
};
// One log shared by the free functions the driver table points at, since a plain GL entry point
// has no fixture to reach. It outlives a test, so SetUp must reset it.
query_log& log() {
  static query_log l;
  return l;
}

void APIENTRY logged_gen_queries(GLsizei n, GLuint* ids) {
  ++log().generated;
  // Looked up once, on the first call, and then kept for the life of the process.
  static const auto forward = map3d_test::real<PFNGLGENQUERIESPROC>("glGenQueries");
  forward(n, ids);
}
void APIENTRY logged_begin_query(GLenum target, GLuint id) {
  ++log().begun;
  static const auto forward = map3d_test::real<PFNGLBEGINQUERYPROC>("glBeginQuery");
  forward(target, id);
}
void APIENTRY logged_get_query(GLuint id, GLenum pname, GLuint* out) {
  static const auto forward = map3d_test::real<PFNGLGETQUERYOBJECTUIVPROC>("glGetQueryObjectuiv");
  // Holding fakes only the availability answer. A result read still reaches the driver and is
  // counted, so code that skips the poll shows up in the log.
  if (pname == GL_QUERY_RESULT_AVAILABLE && log().hold) {
    *out = 0;
  } else {
    if (pname == GL_QUERY_RESULT) {
      ++log().results_read;
      if (log().last_available == 0u) ++log().results_read_unannounced;
    }
    forward(id, pname, out);
  }
  // Recorded after either branch, so a held 0 counts as "not yet" just like one from the driver.
  if (pname == GL_QUERY_RESULT_AVAILABLE) log().last_available = *out;
}

enum class wall { none, in_front, behind };

// Runs the query on a real context with a depth buffer, with the seam's loggers between the
// renderer and the driver. The hidden-player record and the log are both global; each test reads
// them after whole frames.
class Map3dPlayerQueryGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // 24 depth bits are asked for because the query compares against depth. Version 1.1 asks for
    // an old-style context, which the glBegin drawing and the matrix stack below need.
    ASSERT_TRUE(target_.create(kWidth, kHeight, sf::ContextSettings(24, 0, 0, 1, 1)));
    ASSERT_TRUE(target_.setActive(true));
    log() = query_log{};
    map3d::set_gl_lookup_for_tests(map3d_test::driver_with({
        {"glGenQueries", reinterpret_cast<void*>(&logged_gen_queries)},
        {"glBeginQuery", reinterpret_cast<void*>(&logged_begin_query)},
        {"glGetQueryObjectuiv", reinterpret_cast<void*>(&logged_get_query)},
    }));
    scene_.name = "consulta";
    scene_.scale = kScale;
    // One sample at height 0 is enough of a grid for the query to run; with the samples cleared it
    // does not, as the gap test shows.
    scene_.height_grid.width = 1;
    scene_.height_grid.height = 1;
    scene_.height_grid.samples = {0};
    map3d::setup_camera(kViewX, kViewY, kFocusX, kFocusY, 0.0f, static_cast<float>(kWidth),
                        static_cast<float>(kHeight), kScale, 48.0f, 1.0f, 0.0f);
  }
  // Puts an empty lookup back, so later tests do not run through these loggers.
  void TearDown() override { map3d::set_gl_lookup_for_tests(map3d::gl_lookup{}); }

  // One frame's depth-only scene (a wall across the view 60 px before or
  // behind the centre, or open ground), then the query, as the frame runs it.
  void frame(wall w) {
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_TRUE(map3d::begin_3d_view(target_, static_cast<float>(kWidth), static_cast<float>(kHeight)));
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Must come before the clear: glClear leaves the depth buffer untouched while depth writes are
    // off.
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (w != wall::none) {
      // The centre is at y = 275 and the eye is on the +y side, so the wall stands at 335 in front
      // or at 215 behind.
      const float y = kCentreY + (w == wall::in_front ? 60.0f : -60.0f);
      glBegin(GL_QUADS);
      glVertex3f(kCentreX - 400.0f, y, 0.0f);
      glVertex3f(kCentreX + 400.0f, y, 0.0f);
      glVertex3f(kCentreX + 400.0f, y, 600.0f);
      glVertex3f(kCentreX - 400.0f, y, 600.0f);
      glEnd();
    }
    // Comes after the wall, since the query can only be hidden by depth already in the buffer.
    scene_.query_player_hidden();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Sends the commands to the driver, so the query can finish between frames without anyone
    // waiting on it.
    glFlush();
  }
  // Frames until the answer reads `hidden`; false when it never did.
  bool poll_until(wall w, bool hidden) {
    for (int i = 0; i < kFrames; ++i) {
      frame(w);
      // The record starts as not hidden, so a poll for false would pass on its first frame without
      // the read count. The count runs from SetUp, not from this call.
      if (map3d::hidden_player().hidden == hidden && log().results_read > 0) return true;
    }
    return false;
  }

  qm::test::FreshStatics fresh_;
  sf::RenderTexture target_;
  scene_t scene_;
};

TEST_F(Map3dPlayerQueryGl, AWallBetweenTheEyeAndTheViewCentreHidesThePlayer) {
  for (int i = 0; i < 5; ++i) frame(wall::none);
  EXPECT_FALSE(map3d::hidden_player().hidden) << "open ground hides nothing";
  EXPECT_TRUE(poll_until(wall::in_front, true));
  // Each poll asks for the opposite of the answer before it, so it can pass only once a new query
  // has been read.
  EXPECT_TRUE(poll_until(wall::behind, false)) << "a wall behind the centre hides nothing";
  EXPECT_TRUE(poll_until(wall::in_front, true));
  EXPECT_TRUE(poll_until(wall::none, false));
  EXPECT_EQ(log().results_read_unannounced, 0);
}

TEST_F(Map3dPlayerQueryGl, AtMostOneQueryIsInFlightAndItsAnswerIsNeverWaitedFor) {
  // With every poll answered "not yet", six frames must leave the first query in flight and never
  // ask for its result.
  log().hold = true;
  for (int i = 0; i < 6; ++i) frame(wall::in_front);
  EXPECT_EQ(log().generated, 1);
  EXPECT_EQ(log().begun, 1) << "no second query while the first is unanswered";
  EXPECT_EQ(log().results_read, 0);
  EXPECT_TRUE(map3d::hidden_player().query_pending);
  EXPECT_FALSE(map3d::hidden_player().hidden);

  log().hold = false;
  bool answered = false;
  for (int i = 0; i < kFrames && !answered; ++i) {
    // While the answer is still out, the counts are 1 begun and 0 read. The frame that reads it
    // also begins the next, giving 2 and 1.
    frame(wall::in_front);
    // Every query after the first follows the reading of the one before.
    ASSERT_EQ(log().begun, log().results_read + 1);
    answered = map3d::hidden_player().hidden;
  }
  EXPECT_TRUE(answered);
  EXPECT_EQ(log().generated, 1);
  EXPECT_EQ(log().results_read_unannounced, 0);
}

// Query objects are not shared between GL contexts, so a name made in one must not be used in
// another.
TEST_F(Map3dPlayerQueryGl, EachGlContextGetsItsOwnQuery) {
  frame(wall::in_front);
  const std::uint64_t first = sf::Context::getActiveContextId();
  EXPECT_EQ(map3d::hidden_player().query_context, first);
  EXPECT_EQ(log().generated, 1);
  frame(wall::in_front);
  EXPECT_EQ(log().generated, 1);
  {
    sf::Context other;
    ASSERT_TRUE(other.setActive(true));
    ASSERT_NE(sf::Context::getActiveContextId(), first);
    // Called directly, without begin_3d_view, because that would draw into target_ and not this
    // context.
    scene_.query_player_hidden();
    EXPECT_EQ(log().generated, 2);
    EXPECT_EQ(map3d::hidden_player().query_context, sf::Context::getActiveContextId());
    EXPECT_TRUE(map3d::hidden_player().query_pending) << "the new context's own query is in flight";
    ASSERT_TRUE(other.setActive(false));
  }
  frame(wall::in_front);
  // The record holds one query and one context. The visit to the other context replaced the first
  // pair, so coming back makes a third query.
  EXPECT_EQ(log().generated, 3);
  EXPECT_TRUE(poll_until(wall::in_front, true));
  EXPECT_EQ(log().generated, 3);
}

TEST_F(Map3dPlayerQueryGl, WithoutTheQueryEntryPointsOrAHeightGridTheAnswerStaysAsItWas) {
  struct gap_case {
    const char* what;
    const char* blanked;  // or null: the map lacks the grid instead
    bool no_scale;
  };
  const gap_case cases[] = {
      {"no glGenQueries", "glGenQueries", false},
      {"no glBeginQuery", "glBeginQuery", false},
      {"no glEndQuery", "glEndQuery", false},
      {"no glGetQueryObjectuiv", "glGetQueryObjectuiv", false},
      {"no height grid", nullptr, false},
      {"no scale", nullptr, true},
  };
  for (const gap_case& c : cases) {
    // Both starting answers are tried, so code that falls back to a fixed true or false fails one
    // of the two rounds.
    for (const bool was : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (was ? ", hidden before" : ", shown before"));
      log() = query_log{};
      if (c.blanked != nullptr) {
        map3d::set_gl_lookup_for_tests(map3d_test::driver_with({{c.blanked, nullptr}}));
      } else {
        map3d::set_gl_lookup_for_tests(map3d_test::driver_with({
            {"glGenQueries", reinterpret_cast<void*>(&logged_gen_queries)},
            {"glBeginQuery", reinterpret_cast<void*>(&logged_begin_query)},
        }));
        if (c.no_scale) {
          scene_.scale = 0.0f;
        } else {
          scene_.height_grid.samples.clear();
        }
      }
      // The record is global and survives the round, so its query and pending flag are cleared
      // before the old answer is planted.
      map3d::hidden_player() = map3d::hidden_player_t{};
      map3d::hidden_player().hidden = was;
      // The scene contradicts the planted answer: open ground when it says hidden, a wall when it
      // says shown. A query that ran after all would flip it.
      for (int i = 0; i < 8; ++i) frame(was ? wall::none : wall::in_front);
      EXPECT_EQ(map3d::hidden_player().hidden, was);
      EXPECT_FALSE(map3d::hidden_player().query_pending);
      EXPECT_EQ(map3d::hidden_player().query, 0u);
      EXPECT_EQ(log().generated, 0);
      EXPECT_EQ(log().begun, 0);
      // Undoes the gap, so the next case lacks only its own input.
      scene_.scale = kScale;
      scene_.height_grid.samples = {0};
    }
  }
}

TEST_F(Map3dPlayerQueryGl, TheQueryLeavesDepthWritesOnWithLessOrEqualAndNoProgram) {
  ASSERT_TRUE(map3d::begin_3d_view(target_, static_cast<float>(kWidth), static_cast<float>(kHeight)));
  glMatrixMode(GL_MODELVIEW);
  // An offset and GL_ALWAYS are left behind on purpose, so the checks below show that the query
  // sets its own state and does not inherit it.
  glTranslatef(5.0f, 6.0f, 7.0f);
  glDepthFunc(GL_ALWAYS);
  scene_.query_player_hidden();
  GLint func = 0;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  EXPECT_EQ(func, GL_LEQUAL);
  GLboolean writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  EXPECT_EQ(writes, GL_TRUE);
  // Starts at -1, so a read that writes nothing cannot pass for program 0.
  GLint program = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  EXPECT_EQ(program, 0);
  std::array<float, 16> model_view{};
  glGetFloatv(GL_MODELVIEW_MATRIX, model_view.data());
  // GL matrices are stored by column, so elements 12 to 14 are the translation; the 5, 6, 7 set
  // above must be gone.
  EXPECT_EQ(model_view[12], 0.0f);
  EXPECT_EQ(model_view[13], 0.0f);
  EXPECT_EQ(model_view[14], 0.0f);
  // Shows the query really ran, so the state above is what it leaves and not that of an early
  // return.
  EXPECT_TRUE(map3d::hidden_player().query_pending);
}

}  // namespace
