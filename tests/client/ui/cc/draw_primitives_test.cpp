// The shared flat drawing steps: rectangles go to the current renderer, text
// to the face its index names, and an index whose face is missing or not
// loaded falls back to the default face.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/cc/draw_primitives.h"
#include "tests/support/recording_backend.h"

namespace {

using cc::Rgba;

class RecordingFace : public qm::shared::text::ITextRenderer {
 public:
  struct Drawn {
    int x, y, w, h;
    std::string text;
    Rgba colour;
    int size;
    int flags;  // -1 for a plain draw
  };

  bool loaded = true;
  std::vector<Drawn> drawn;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return loaded; }
  qm::shared::text::TextSize measure(const char*, int, bool) override { return {0, 14}; }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 15; }
  void draw(int x, int y, const char* text, const Rgba* colour, int size, bool) override {
    drawn.push_back({x, y, 0, 0, text, *colour, size, -1});
  }
  void draw_in_rect(int x, int y, int w, int h, const char* text, const Rgba* colour,
                    std::uint8_t flags, int size, bool) override {
    drawn.push_back({x, y, w, h, text, *colour, size, flags});
  }
  void batch_begin() override {}
  void batch_end() override {}
};

std::vector<int> channels(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

// Face index -3 is numbered face 2.
constexpr int kTitleFont = -3;
constexpr int kTitleSlot = 2;

class DrawPrimitives : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(renderer.ok());
    qm::shared::text::set_default_text_renderer(&plain);
    qm::shared::text::set_text_renderer(kTitleSlot, &title);
  }
  void TearDown() override {
    qm::shared::text::set_text_renderer(kTitleSlot, nullptr);
    qm::shared::text::set_default_text_renderer(nullptr);
  }
  std::vector<std::string> fills() const { return record->names_starting("renderer.fill_rect"); }

  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope renderer{record};
  RecordingFace plain;
  RecordingFace title;
};

TEST_F(DrawPrimitives, FillsReachTheCurrentRendererAndAreSkippedWithoutOne) {
  cc::fill(10, 20, 30, 40, Rgba{1, 2, 3, 77});
  EXPECT_EQ(fills(), std::vector<std::string>{"renderer.fill_rect 10,20 30x40 a77"});

  qm::shared::render::destroy_renderer();
  record->clear();
  cc::fill(10, 20, 30, 40, Rgba{1, 2, 3, 77});
  cc::outline(10, 20, 30, 40, Rgba{1, 2, 3, 77});
  EXPECT_TRUE(fills().empty());
}

TEST_F(DrawPrimitives, TextGoesToTheNamedFaceWithItsPlacementSizeAndEffect) {
  const Rgba gold{200, 168, 55, 255};
  cc::text_in(kTitleFont, 5, 6, 100, 20, "Gold", gold, 12, 1 | 4);
  ASSERT_EQ(title.drawn.size(), 1u);
  const RecordingFace::Drawn& boxed = title.drawn[0];
  EXPECT_EQ(boxed.text, "Gold");
  EXPECT_EQ((std::vector<int>{boxed.x, boxed.y, boxed.w, boxed.h}),
            (std::vector<int>{5, 6, 100, 20}));
  EXPECT_EQ(boxed.flags, 1 | 4);
  EXPECT_EQ(boxed.size, 12);
  EXPECT_EQ(channels(boxed.colour), channels(gold));
  EXPECT_TRUE(plain.drawn.empty());

  cc::text_at(0, 7, 8, "Hi", gold, 10, 3);
  ASSERT_GE(plain.drawn.size(), 2u) << "the drop shadow is drawn under the text";
  const RecordingFace::Drawn& text = plain.drawn.back();
  EXPECT_EQ(text.text, "Hi");
  EXPECT_EQ(text.x, 7);
  EXPECT_EQ(text.y, 8);
  EXPECT_EQ(text.size, 10);
  EXPECT_EQ(channels(text.colour), channels(gold));
  EXPECT_EQ(text.flags, -1);
}

TEST_F(DrawPrimitives, AFaceMissingOrNotLoadedFallsBackToTheDefault) {
  EXPECT_EQ(cc::loaded_font_or_default(kTitleFont), kTitleFont);
  title.loaded = false;
  EXPECT_EQ(cc::loaded_font_or_default(kTitleFont), 0);
  EXPECT_EQ(cc::loaded_font_or_default(-4), 0);  // no face in that slot
  EXPECT_EQ(cc::loaded_font_or_default(0), 0);
}

}  // namespace
