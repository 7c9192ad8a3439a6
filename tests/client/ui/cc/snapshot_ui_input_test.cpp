// The control kit's frame snapshot taken from the window's input back-end:
// a tap sent back to back inside one frame, chords included, reads as down in
// that frame and up in the next, so the panel finds exactly one edge.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/cc/ui_input.h"

namespace {

using qm::shared::render::IInput;

class SnapshotUiInput : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::render::install_input_without_window();
    input = qm::shared::render::get_input();
    input->set_active(true);
  }
  void TearDown() override { qm::shared::render::destroy_window(); }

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

}  // namespace
