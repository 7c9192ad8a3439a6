// The two text helpers of the windows: font 0, plain style, the given colour;
// the centred one in a 15-pixel box between its two x bounds.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/dialogs/window_scale.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::shared::render::RgbaColor;

// Stands in for the real font and draws nothing. Plain draws go to `draws` and box draws to
// `boxes`, so a test can tell which route a helper took.
class RecordingFont : public qm::shared::text::ITextRenderer {
 public:
  struct Draw {
    int x;
    int y;
    std::string text;
    RgbaColor color;
  };
  std::vector<Draw> draws;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  // Fixed metrics of 7 pixels a character and 14 high, so "Bank" measures 28 by 14 whatever the
  // size or style.
  qm::shared::text::TextSize measure(const char* text, int, bool) override {
    return {static_cast<std::int32_t>(std::strlen(text)) * 7, 14};
  }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 15; }
  void draw(int x, int y, const char* text, const RgbaColor* color, int, bool) override {
    // Text and colour are copied, so a record outlives the caller's pointers. Both must be
    // non-null here: a null text cannot become a std::string, and the colour is dereferenced.
    draws.push_back({x, y, text, *color});
  }
  void draw_in_rect(int x, int y, int width, int height, const char* text, const RgbaColor* color,
                    std::uint8_t flags, int, bool) override {
    boxes.push_back({x, y, width, height, flags, text, *color});
  }
  struct Box {
    int x, y, width, height;
    std::uint8_t flags;
    std::string text;
    RgbaColor color;
  };
  std::vector<Box> boxes;
  void batch_begin() override {}
  void batch_end() override {}
};

class DialogTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = std::make_shared<qm::test::CallRecord>();
    // The maker captures this local copy, sharing ownership of the record without holding the
    // fixture itself.
    auto shared = record;
    qm::shared::render::install_renderer_maker(
        [shared] { return std::make_unique<qm::test::RecordingRenderer>(shared); });
    ASSERT_TRUE(qm::shared::render::create_renderer(0));
    // Only the address of a fixture member is handed over, so TearDown has to take it back before
    // the fixture is destroyed.
    qm::shared::text::set_default_text_renderer(&font);
  }
  void TearDown() override {
    qm::shared::text::set_default_text_renderer(nullptr);
    qm::shared::render::destroy_renderer();
    // An empty maker replaces the lambda installed in SetUp, so later tests don't inherit it.
    qm::shared::render::install_renderer_maker({});
  }

  std::shared_ptr<qm::test::CallRecord> record;
  RecordingFont font;
};

TEST_F(DialogTextTest, AtAndCentredPlaceOneLineInTheColour) {
  const RgbaColor colour{200, 180, 40, 255};
  draw_text_at(30, 40, "Bank", colour);
  ASSERT_EQ(font.draws.size(), 1u);
  EXPECT_EQ(font.draws[0].x, 30);
  EXPECT_EQ(font.draws[0].y, 40);
  EXPECT_EQ(font.draws[0].text, "Bank");
  EXPECT_EQ(font.draws[0].color.r, 200);
  EXPECT_EQ(font.draws[0].color.b, 40);

  font.draws.clear();
  // The arguments are left bound, right bound, then y: the box starts at 100 and is 200 - 100 =
  // 100 wide.
  draw_text_centered(100, 200, 50, "abcd", colour);
  ASSERT_EQ(font.boxes.size(), 1u);
  const auto& box = font.boxes[0];
  EXPECT_EQ(box.x, 100);
  EXPECT_EQ(box.y, 50);
  EXPECT_EQ(box.width, 100);
  EXPECT_EQ(box.height, 15);
  // Only the low two bits are compared, so other flag bits may be set freely.
  EXPECT_EQ(box.flags & 3, 1) << "centred horizontally";
  EXPECT_EQ(box.text, "abcd");
  EXPECT_EQ(box.color.g, 180);

  // `boxes` is deliberately left alone: its one entry from the centred call must still be the only
  // one after the null texts.
  font.draws.clear();
  draw_text_at(0, 0, nullptr, colour);
  draw_text_centered(0, 10, 0, nullptr, colour);
  EXPECT_TRUE(font.draws.empty());
  EXPECT_EQ(font.boxes.size(), 1u);
}

}  // namespace
