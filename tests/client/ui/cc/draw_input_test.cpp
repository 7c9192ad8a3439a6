// Any typed box as the screens draw it: text placed beside its label or
// indented, masked bytes, the selection band, item links in their colour,
// the caret's gap and pulse, the invalid style and the chat line's scroll.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/render_types.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using Shape = qm::test::RecordingRenderer::ShapeCall;

constexpr int kBoxX = 10;
constexpr int kBoxY = 20;
constexpr int kBoxW = 200;
constexpr int kBoxH = 24;
// The recording fonts: 6 px a byte, 14 px lines.
constexpr int kCharW = 6;
constexpr int kLine = 14;
// A centred line of text starts at 20 + (24 - 14) / 2 = 25.
constexpr int kTop = kBoxY + (kBoxH - kLine) / 2;
// This colour is not handed to draw_input; it is the one the drawing code uses for links itself.
// kTyped and kInvalid are passed in through the two styles.
constexpr RgbaColor kLink{240, 200, 50, 255};
constexpr RgbaColor kTyped{10, 20, 30, 255};
constexpr RgbaColor kInvalid{240, 100, 100, 255};

bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The defaults describe a centred box without label or scrolling. Designated initialisers must
// follow declaration order, so moving a field can break the draw() calls below.
struct Options {
  std::uint32_t now = 0;
  std::string_view label{};
  int hidden = 0;
  bool centre = true;
  bool scroll = false;
  int margin = 0;
  bool centre_h = false;
};

// Draws one textbox against a recording renderer and recording fonts, then reads back what was
// drawn. The panel owns the box and the fixture keeps a plain pointer to it, valid as long as root
// lives.
class DrawInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so renderer() is not used without the
    // recording renderer in place.
    ASSERT_TRUE(scope.ok());
    box = static_cast<cc::textbox*>(root.append_child(
        std::make_unique<cc::textbox>(1, cc::rectangle{kBoxX, kBoxY, kBoxW, kBoxH}, 0)));
    style.color = kTyped;
    invalid.color = kInvalid;
  }
  qm::test::RecordingRenderer& renderer() {
    return *dynamic_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  }
  void focus() {
    // 1 is the id the box was created with in SetUp.
    root.set_focus_order({1});
    root.set_focus(1);
  }
  void draw(const Options& o = {}) {
    // Each draw starts from empty records, so counts and positions in a test belong to its latest
    // draw alone.
    texts.clear();
    renderer().shapes.clear();
    renderer().scissor_pushes.clear();
    // The label colour is a red whose bytes read the same from either end, so these tests do not
    // settle the byte order.
    text_input_manager::draw_input(*box, o.now, style, invalid, o.label, 0xFF0000FFu, o.hidden,
                                   o.centre, false, o.scroll, o.margin, o.centre_h, 0);
  }
  std::vector<Shape> fills() {
    std::vector<Shape> out;
    for (const Shape& s : renderer().shapes) {
      if (s.kind == Shape::kFill) out.push_back(s);
    }
    return out;
  }
  // The caret is the last fill, 2 px wide.
  std::optional<Shape> caret() {
    // A selection band is at least one 6 px byte wide, so its width keeps it from being taken for
    // the caret.
    const auto all = fills();
    if (all.empty() || all.back().width != 2) return std::nullopt;
    return all.back();
  }

  // Declared before scope, whose initialiser uses it.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingText texts;
  cc::panel root;
  cc::textbox* box = nullptr;
  qm::shared::text::TextStyle style;
  qm::shared::text::TextStyle invalid;
};

TEST_F(DrawInput, MaskedTextWithItsSelectionBand) {
  box->text() = "\xC3\xA9t\xC3\xA9";  // five bytes, five stars
  box->set_password(true);
  focus();
  // The selection covers the two bytes of the last character. Stars are drawn one per byte, so
  // byte offsets still give the right x: the band starts at 10 + 6 + 3 * 6 = 34 and is 12 px wide.
  box->step_left(true);  // the last character, two bytes
  draw();
  const auto shown = texts.texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "*****");
  EXPECT_EQ(shown[0].x, kBoxX + 6) << "a centred box starts 6 px in";
  const auto all = fills();
  // The band is drawn first and the caret after it.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].x, kBoxX + 6 + 3 * kCharW);
  EXPECT_EQ(all[0].y, kTop);
  EXPECT_EQ(all[0].width, 2 * kCharW);
  EXPECT_EQ(all[0].height, kLine);
  EXPECT_TRUE(same(all[0].color, RgbaColor{80, 120, 200, 160}));
  EXPECT_EQ(all[1].x, kBoxX + 6 + 3 * kCharW + 1) << "the caret at the selection's moving end";
  // The caret is inset by 2 px at top and bottom, so in a 14 px line it is 10 px high.
  EXPECT_EQ(all[1].y, kTop + 2);
  EXPECT_EQ(all[1].height, kLine - 4);
}

TEST_F(DrawInput, TheCaretPulsesOverTwelveHundredMillisecondsOnlyWhileFocused) {
  box->text() = "ab";
  draw();
  EXPECT_FALSE(caret().has_value()) << "no caret without focus";
  focus();
  const struct {
    std::uint32_t now;
    int alpha;
  } cases[] = {{0, 162}, {300, 255}, {900, 70}, {1200, 162}, {1500, 255}};
  for (const auto& c : cases) {
    draw({.now = c.now});
    const auto at = caret();
    ASSERT_TRUE(at.has_value()) << c.now;
    EXPECT_TRUE(same(at->color, RgbaColor{255, 255, 255, static_cast<std::uint8_t>(c.alpha)})) << c.now;
    EXPECT_EQ(at->x, kBoxX + 6 + 2 * kCharW + 1);
  }
}

TEST_F(DrawInput, BracketedRunsOfAtMostSeventyOneBytesAreLinks) {
  // The limit counts the brackets: 1 + 69 + 1 = 71 bytes is still a link, one more byte is plain
  // text.
  const std::string seventy_one = "[" + std::string(69, 'x') + "]";
  const std::string seventy_two = "[" + std::string(70, 'x') + "]";
  const struct {
    std::string text;
    std::vector<std::pair<std::string, bool>> runs;
  } cases[] = {
      {"a[Sword]b", {{"a", false}, {"[Sword]", true}, {"b", false}}},
      {"a[Sword", {{"a", false}, {"[Sword", false}}},
      {"[a][b]", {{"[a]", true}, {"[b]", true}}},
      {seventy_one, {{seventy_one, true}}},
      {"a" + seventy_two, {{"a", false}, {seventy_two, false}}},
  };
  for (const auto& c : cases) {
    box->text() = c.text;
    draw({.centre = false});
    const auto shown = texts.texts();
    ASSERT_EQ(shown.size(), c.runs.size()) << c.text;
    // Without centring there is no 6 px indent. The runs follow each other without gaps:
    // "a[Sword]b" starts its pieces at 10, 16 and 16 + 7 * 6 = 58.
    int x = kBoxX;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.runs[i].first) << c.text;
      EXPECT_TRUE(same(shown[i].colour, c.runs[i].second ? kLink : kTyped)) << c.text << " run " << i;
      EXPECT_EQ(shown[i].x, x) << c.text << " run " << i;
      EXPECT_EQ(shown[i].y, kBoxY);
      x += static_cast<int>(shown[i].text.size()) * kCharW;
    }
  }
}

TEST_F(DrawInput, ACaretInsideTheTextOpensAFourPixelGap) {
  box->text() = "hello";
  focus();
  const struct {
    int caret;
    std::vector<std::pair<std::string, int>> pieces;
    int caret_x;
  } cases[] = {
      {0, {{"hello", 0}}, 0},
      {2, {{"he", 0}, {"llo", 2 * kCharW + 4}}, 2 * kCharW},
      {5, {{"hello", 0}}, 5 * kCharW},
  };
  for (const auto& c : cases) {
    // The box is shared by the cases, so the caret goes back to the start before it is stepped to
    // its place.
    box->caret_home(false);
    for (int i = 0; i < c.caret; ++i) box->step_right(false);
    draw();
    const auto shown = texts.texts();
    ASSERT_EQ(shown.size(), c.pieces.size()) << c.caret;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(shown[i].text, c.pieces[i].first) << c.caret;
      EXPECT_EQ(shown[i].x, kBoxX + 6 + c.pieces[i].second) << c.caret;
    }
    ASSERT_TRUE(caret().has_value());
    EXPECT_EQ(caret()->x, kBoxX + 6 + c.caret_x + 1) << c.caret;
  }
}

TEST_F(DrawInput, HiddenBytesGoOnlyBesideALabel) {
  box->text() = "!hi";
  focus();
  draw({.label = "Global:", .hidden = 1});
  const auto labelled = texts.texts();
  ASSERT_EQ(labelled.size(), 2u);
  EXPECT_EQ(labelled[0].text, "Global:");
  EXPECT_EQ(labelled[0].x, kBoxX);
  EXPECT_TRUE(same(labelled[0].colour, RgbaColor{255, 0, 0, 255}));
  // The label's 7 bytes take 42 px, and the 6 px indent follows: 10 + 42 + 6 = 58. The caret
  // counts only the two visible bytes and lands at 58 + 12 + 1 = 71.
  const int after_label = kBoxX + 7 * kCharW + 6;
  EXPECT_EQ(labelled[1].text, "hi");
  EXPECT_EQ(labelled[1].x, after_label);
  EXPECT_EQ(caret()->x, after_label + 2 * kCharW + 1);

  // Without a label the hidden count has no effect: the "!" is drawn and the caret moves past
  // three bytes, to 35.
  draw({.hidden = 1});
  const auto bare = texts.texts();
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_EQ(bare[0].text, "!hi");
  EXPECT_EQ(caret()->x, kBoxX + 6 + 3 * kCharW + 1) << "the caret counts the shown bytes";
}

TEST_F(DrawInput, AFailedValidatorDrawsTheInvalidStyle) {
  box->text() = "bad";
  box->set_validator([](const std::string& s) { return s != "bad"; });
  // The update runs between each change of text and its draw, so the style drawn belongs to the
  // new text; the typed style returns once the text passes.
  root.update(cc::input_snapshot{}, 0);
  draw();
  ASSERT_EQ(texts.texts().size(), 1u);
  EXPECT_TRUE(same(texts.texts()[0].colour, kInvalid));
  box->text() = "good";
  root.update(cc::input_snapshot{}, 0);
  draw();
  EXPECT_TRUE(same(texts.texts()[0].colour, kTyped));
}

TEST_F(DrawInput, AShortTextCentresHorizontally) {
  box->text() = "ab";
  draw({.centre_h = true});
  // For "ab" this is 10 + (200 - 12) / 2 = 104. The 40 bytes below need 240 px, so that text falls
  // back to the normal indent at 16.
  EXPECT_EQ(texts.texts()[0].x, kBoxX + (kBoxW - 2 * kCharW) / 2);
  box->text() = std::string(40, 'w');  // wider than the box less its indents
  draw({.centre_h = true});
  EXPECT_EQ(texts.texts()[0].x, kBoxX + 6);
}

TEST_F(DrawInput, AScrollingBoxKeepsTheCaretTwoPixelsInsideItsMargin) {
  constexpr int kMargin = 50;
  constexpr int kRoom = kBoxW - kMargin;
  focus();
  const struct {
    int length;
    int start;
  } cases[] = {
      {10, kBoxX},
      {40, kBoxX - (40 * kCharW - (kRoom - 2))},
  };
  for (const auto& c : cases) {
    box->text() = std::string(static_cast<std::size_t>(c.length), 'a');
    box->caret_to_end();
    draw({.centre = false, .scroll = true, .margin = kMargin});
    ASSERT_EQ(texts.texts().size(), 1u);
    EXPECT_EQ(texts.texts()[0].x, c.start) << c.length;
    EXPECT_EQ(caret()->x, c.start + c.length * kCharW + 1) << c.length;
    // One clip per draw, narrowed by the margin to 150 px, keeps scrolled text out of the box's
    // right part.
    ASSERT_EQ(renderer().scissor_pushes.size(), 1u);
    const auto clip = renderer().scissor_pushes[0];
    EXPECT_EQ(clip.x, kBoxX);
    EXPECT_EQ(clip.y, kBoxY);
    EXPECT_EQ(clip.width, kRoom);
    EXPECT_EQ(clip.height, kBoxH);
    EXPECT_FALSE(renderer().scissor.has_value()) << "the clip goes again";
  }
  // Still the 40-byte case, the last one drawn: the caret is at 10 + 150 - 2 + 1 = 159, inside the
  // clip that ends at 160.
  EXPECT_EQ(caret()->x, kBoxX + kRoom - 2 + 1);
}

}  // namespace
