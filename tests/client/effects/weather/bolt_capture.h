// The weather layer bound to a recording renderer, so that tests of the
// effects that draw lightning can read the bolts back from the line lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/render/render_types.h"
#include "tests/support/recording_backend.h"

namespace qm::test {

// One spawn_lightning call's arguments.
struct BoltCall {
  int start_x, start_y, target_x, target_y, jitter_x, jitter_y, kind, limit, bright;
};

inline bool same_colour(const qm::shared::render::RgbaColor& a,
                        const qm::shared::render::RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Binds the layer for the test's lifetime. The sprite table is empty unless
// a test adds the spark, so bolts draw no random value.
class BoltCapture {
 public:
  BoltCapture() { bind(renderer); }
  ~BoltCapture() { WeatherFx::instance().unbind(); }
  BoltCapture(const BoltCapture&) = delete;
  BoltCapture& operator=(const BoltCapture&) = delete;

  const std::vector<RecordingRenderer::LineList>& lists() const { return renderer.line_lists; }
  void clear() { renderer.line_lists.clear(); }

  // The lines the layer draws for `call`, drawn aside.
  std::vector<qm::shared::render::ColoredSegment> lines_for(const BoltCall& call) {
    RecordingRenderer aside{std::make_shared<CallRecord>()};
    bind(aside);
    WeatherFx::instance().spawn_lightning(call.start_x, call.start_y, call.target_x,
                                          call.target_y, call.jitter_x, call.jitter_y, call.kind,
                                          call.limit, call.bright);
    bind(renderer);
    return aside.line_lists.empty() ? std::vector<qm::shared::render::ColoredSegment>{}
                                    : aside.line_lists[0].segments;
  }

  // The list at `index` is the bolt `want` describes: it starts there, keeps
  // every step within the limit, has its kind's lines and first jitter, and
  // matches the layer's own drawing of those arguments line for line.
  void expect_bolt(std::size_t index, const BoltCall& want) {
    ASSERT_LT(index, lists().size());
    const auto& list = lists()[index];
    EXPECT_TRUE(list.additive) << index;
    const auto& lines = list.segments;
    const std::size_t per_segment = want.kind == 1 ? 13 : 1;
    ASSERT_FALSE(lines.empty()) << index;
    EXPECT_EQ(lines.size() % per_segment, 0u) << index;
    EXPECT_EQ(lines[0].x1, want.start_x) << index;
    EXPECT_EQ(lines[0].y1, want.start_y) << index;
    for (std::size_t i = 0; i < lines.size(); i += per_segment) {
      EXPECT_LE(std::llabs(std::int64_t{lines[i].x2} - lines[i].x1), want.limit) << index;
      EXPECT_LE(std::llabs(std::int64_t{lines[i].y2} - lines[i].y1), want.limit) << index;
      if (want.kind == 2) {
        EXPECT_TRUE(same_colour(lines[i].color, {50, 50, 200, 128})) << index;
      } else {
        const qm::shared::render::RgbaColor core =
            want.bright != 0 ? qm::shared::render::RgbaColor{123, 60, 165, 255}
                             : qm::shared::render::RgbaColor{15, 15, 20, 255};
        EXPECT_TRUE(same_colour(lines[i].color, core)) << index;
      }
    }
    if (lines.size() > per_segment) {
      // Points held at the i32 edges show no step.
      const auto& second = lines[per_segment];
      if (!at_edge(second.x2)) {
        EXPECT_TRUE(jitter_step(second.x2 - std::int64_t{second.x1}, want.jitter_x, want.limit))
            << index << ": x " << second.x2 - std::int64_t{second.x1};
      }
      if (!at_edge(second.y2)) {
        EXPECT_TRUE(jitter_step(second.y2 - std::int64_t{second.y1}, want.jitter_y, want.limit))
            << index << ": y " << second.y2 - std::int64_t{second.y1};
      }
    }
    const auto expected = lines_for(want);
    ASSERT_EQ(lines.size(), expected.size()) << index;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].x1, expected[i].x1) << index << " line " << i;
      EXPECT_EQ(lines[i].y1, expected[i].y1) << index << " line " << i;
      EXPECT_EQ(lines[i].x2, expected[i].x2) << index << " line " << i;
      EXPECT_EQ(lines[i].y2, expected[i].y2) << index << " line " << i;
      EXPECT_TRUE(same_colour(lines[i].color, expected[i].color)) << index << " line " << i;
    }
  }

  // The first real step is the starting jitter steered by 5 at most, then
  // clamped to the limit.
  static bool jitter_step(std::int64_t step, int jitter, int limit) {
    for (int steer : {-5, 0, 5}) {
      if (std::clamp<std::int64_t>(std::int64_t{jitter} + steer, -limit, limit) == step) {
        return true;
      }
    }
    return false;
  }

  static bool at_edge(std::int32_t v) { return v == INT32_MAX || v == INT32_MIN; }

  SpriteTable sprites;
  RecordingRenderer renderer{std::make_shared<CallRecord>()};

 private:
  void bind(RecordingRenderer& r) { WeatherFx::instance().bind(&r, &sprites, view_); }
  const std::int32_t view_[2] = {0, 0};
};

}  // namespace qm::test
