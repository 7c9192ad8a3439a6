// The text-box drawing: shown text, selection band and blinking caret at
// byte positions measured on the shown (possibly masked) text.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/render/text/font_table.h"
#include "client/render/text/styled_text.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::shared::render::RgbaColor;

// 7 px per byte, 15 px lines.
class FixedFont : public qm::shared::text::ITextRenderer {
 public:
  std::vector<std::string> drawn;
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  qm::shared::text::TextSize measure(const char* text, int, bool) override {
    return {static_cast<std::int32_t>(std::strlen(text)) * 7, 14};
  }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 15; }
  void draw(int, int, const char* text, const RgbaColor*, int, bool) override { drawn.push_back(text); }
  void draw_in_rect(int, int, int, int, const char*, const RgbaColor*, std::uint8_t, int, bool) override {}
  void batch_begin() override {}
  void batch_end() override {}
};

class DrawInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.ok());
    qm::shared::text::set_default_text_renderer(&font);
    box = static_cast<cc::textbox*>(
        root.append_child(std::make_unique<cc::textbox>(1, cc::rectangle{10, 20, 200, 25}, 0)));
  }
  void TearDown() override { qm::shared::text::set_default_text_renderer(nullptr); }
  std::vector<std::string> fills() const { return record->names_starting("renderer.fill_rect"); }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
  FixedFont font;
  cc::panel root;
  cc::textbox* box = nullptr;
  qm::shared::text::TextStyle style;
};

TEST_F(DrawInput, PlaceholderWhileEmptyAndUnfocused) {
  text_input_manager::draw_input(*box, 0, style, style, "Name");
  EXPECT_EQ(font.drawn, (std::vector<std::string>{"Name"}));
  EXPECT_TRUE(fills().empty());
}

TEST_F(DrawInput, MaskedTextSelectionAndBlinkingCaret) {
  box->text() = "\xC3\xA9t\xC3\xA9";  // 5 bytes
  box->set_password(true);
  root.set_focus_order({1});
  root.set_focus(1);
  cc::input_snapshot s;
  s.shift = s.left = true;
  root.update(s, 1000);  // selects the last character (2 bytes)
  text_input_manager::draw_input(*box, 1000, style, style, "Name");
  EXPECT_EQ(font.drawn, (std::vector<std::string>{"*****"}));
  // Text 4 px in, centred: y = 20 + (25 - 15) / 2.
  EXPECT_EQ(fills(), (std::vector<std::string>{"renderer.fill_rect 35,25 14x15 a80",
                                               "renderer.fill_rect 35,25 1x15 a255"}));
  record->clear();
  text_input_manager::draw_input(*box, 1500, style, style, "Name");
  EXPECT_EQ(fills(), (std::vector<std::string>{"renderer.fill_rect 35,25 14x15 a80"}))
      << "the caret hides in the second half-second";
}

}  // namespace
