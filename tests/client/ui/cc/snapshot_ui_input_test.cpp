// The control kit's frame snapshot taken from the window's input back-end:
// a tap sent back to back inside one frame, chords included, reads as down in
// that frame and up in the next, so the panel finds exactly one edge; the
// mouse follows a scaled window; suppressed input reads as nothing at all.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/cc/ui_input.h"
#include "client/ui/dialogs/window_scale.h"

namespace {

using qm::shared::render::IInput;

class SnapshotUiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    input = qm::shared::render::get_input();
    input->set_active(true);
  }
  void TearDown() override {
    window_scale_state() = WindowScaleState{};
    qm::shared::render::destroy_window();
  }

  // Keys pressed in order and released in reverse, back to back.
  void chord(const std::vector<int>& codes) {
    for (int code : codes) input->feed_key_down(code);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it) input->feed_key_up(*it);
  }

  IInput* input = nullptr;
};

TEST_F(SnapshotUiInput, TapInsideOneFrameIsOneEdge) {
  struct Case {
    const char* tap;
    std::function<void()> send;
    std::function<bool(const cc::input_snapshot&)> seen;
  };
  const Case cases[] = {
      {"Enter", [this] { chord({13}); }, [](const auto& s) { return s.enter; }},
      {"Backspace", [this] { chord({8}); }, [](const auto& s) { return s.backspace; }},
      {"Tab", [this] { chord({9}); }, [](const auto& s) { return s.tab && !s.shift; }},
      {"Shift+Tab", [this] { chord({160, 9}); },
       [](const auto& s) { return s.tab && s.shift; }},
      {"Ctrl+V", [this] { chord({162, 'V'}); },
       [](const auto& s) { return s.key_v && s.ctrl; }},
      {"left click",
       [this] {
         input->feed_mouse_position(40, 50);
         input->feed_mouse_down(0);
         input->feed_mouse_up(0);
         input->feed_mouse_position(300, 300);
       },
       [](const auto& s) { return s.left_button && s.mouse_x == 40 && s.mouse_y == 50; }},
  };
  for (const Case& c : cases) {
    input->begin_frame();
    input->begin_frame();
    c.send();
    const cc::input_snapshot tapped = cc::snapshot_ui_input();
    EXPECT_TRUE(c.seen(tapped)) << c.tap << " in its frame";
    EXPECT_FALSE(tapped.suppressed) << c.tap;
    input->begin_frame();
    const cc::input_snapshot after = cc::snapshot_ui_input();
    EXPECT_FALSE(c.seen(after)) << c.tap << " in the next frame";
    EXPECT_FALSE(after.enter || after.backspace || after.tab || after.key_v || after.left_button) << c.tap;
  }
}

// Ctrl held over frames and let go just before the letter's frame is read:
// the letter went down with Ctrl, so the chord holds; a letter pressed after
// Ctrl went up is only a letter.
TEST_F(SnapshotUiInput, CtrlLetGoBeforeTheFrameIsReadStillMakesTheChord) {
  const struct {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // fed in the letter's frame
    bool ctrl;
  } rows[] = {
      {"ctrl up, then v up", {{'V', true}, {162, false}, {'V', false}}, true},
      {"v up, then ctrl up", {{'V', true}, {'V', false}, {162, false}}, true},
      {"ctrl up before v", {{162, false}, {'V', true}, {'V', false}}, false},
  };
  for (const auto& row : rows) {
    input->begin_frame();
    input->feed_key_down(162);
    input->begin_frame();
    (void)cc::snapshot_ui_input();
    input->begin_frame();
    for (const auto& [code, down] : row.events) {
      if (down) {
        input->feed_key_down(code);
      } else {
        input->feed_key_up(code);
      }
    }
    const cc::input_snapshot s = cc::snapshot_ui_input();
    EXPECT_TRUE(s.key_v) << row.name;
    EXPECT_EQ(s.ctrl, row.ctrl) << row.name;
    input->begin_frame();
    input->begin_frame();
  }
}

TEST_F(SnapshotUiInput, SixteenTypedCharactersAFrameAndTheQueueEmptied) {
  input->begin_frame();
  for (std::uint32_t c = 'a'; c < 'a' + 20; ++c) input->push_char(c);
  const cc::input_snapshot s = cc::snapshot_ui_input();
  ASSERT_EQ(s.typed_count, 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(s.typed[static_cast<std::size_t>(i)], static_cast<std::uint32_t>('a' + i));
  EXPECT_TRUE(input->take_chars().empty()) << "the four left over are dropped, not kept for later";
}

TEST_F(SnapshotUiInput, SuppressedInputReadsAsTheMouseFarAwayAndNoCharacters) {
  input->begin_frame();
  input->feed_mouse_position(40, 50);
  input->feed_mouse_down(0);
  input->feed_key_down(13);
  input->push_char('x');
  input->set_suppressed(true);
  const cc::input_snapshot s = cc::snapshot_ui_input();
  EXPECT_EQ(s.mouse_x, -10000);
  EXPECT_EQ(s.mouse_y, -10000);
  EXPECT_FALSE(s.left_button || s.enter);
  EXPECT_EQ(s.typed_count, 0);
  EXPECT_TRUE(s.suppressed);
  input->set_suppressed(false);
  EXPECT_TRUE(input->take_chars().empty()) << "what was typed while hidden does not come back";
}

// floor((v - pivot) / scale + pivot) per axis while a scaled window draws.
TEST_F(SnapshotUiInput, TheMouseFollowsAScaledWindow) {
  const struct {
    bool scaled;
    float pivot_x, pivot_y, scale;
    int mouse_x, mouse_y;
    int want_x, want_y;
  } cases[] = {
      {false, 100, 100, 0.8f, 200, 50, 200, 50},
      {true, 100, 100, 0.8f, 200, 50, 225, 37},
      {true, 10, 10, 0.8f, 1, 1, -2, -2},
      {true, 0, 0, 1.0f, 300, 400, 300, 400},
  };
  for (const auto& c : cases) {
    window_scale_state() = WindowScaleState{c.scaled, c.pivot_x, c.pivot_y, c.scale};
    input->begin_frame();
    input->feed_mouse_position(c.mouse_x, c.mouse_y);
    const cc::input_snapshot s = cc::snapshot_ui_input();
    EXPECT_EQ(s.mouse_x, c.want_x) << c.mouse_x << "," << c.mouse_y << " scaled " << c.scaled;
    EXPECT_EQ(s.mouse_y, c.want_y) << c.mouse_x << "," << c.mouse_y << " scaled " << c.scaled;
  }
}

}  // namespace
