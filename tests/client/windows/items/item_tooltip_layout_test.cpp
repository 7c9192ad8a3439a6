// Tooltip layout and drawing: the sizes of each look per interface font size,
// which lines each look shows, the text rules (labels, wrapping, fonts) and
// what reaches the renderer, measured with a back-end of 6 pixels per byte.
#include "client/windows/items/item_tooltip_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/text/font_table.h"
#include "client/windows/options/ui_language.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using Shape = qm::test::RecordingRenderer::ShapeCall;

constexpr TooltipColour kWhite = rgba(0xFFFFFFFFu);
// Red 201, green 163, blue 90: the colour shared by the corner bars and the separator's diamond.
constexpr TooltipColour kGold = rgba(0xFF5AA3C9u);

// Alpha is left out, since the pieces of a separator share one colour at different opacities.
// Tests that care about opacity compare it separately.
bool same_rgb(TooltipColour c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

class TooltipLayoutTest : public ::testing::Test {
 protected:
  // Members are built in the order they're declared, not the order written here, so the record has
  // to stay declared above the renderer that receives it.
  TooltipLayoutTest() : record(std::make_shared<qm::test::CallRecord>()), renderer(record) {
    ConfigManager::get().display.uiFontSize = 15;
  }
  // The settings object is shared by the whole process, so a size left over from one test would
  // change the measurements of the next.
  ~TooltipLayoutTest() override { ConfigManager::get().display.uiFontSize = 15; }

  // Keeps the order of drawing, which the tests rely on when they take the first fills as the
  // background or the third outline as the key box.
  std::vector<Shape> shapes_of(Shape::Kind kind) const {
    std::vector<Shape> out;
    for (const auto& s : renderer.shapes) {
      if (s.kind == kind) out.push_back(s);
    }
    return out;
  }
  std::vector<Shape> shapes_coloured(int r, int g, int b) const {
    std::vector<Shape> out;
    for (const auto& s : renderer.shapes) {
      if (same_rgb(s.color, r, g, b)) out.push_back(s);
    }
    return out;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsHome home;
  qm::test::RecordingText text;
  std::shared_ptr<qm::test::CallRecord> record;
  qm::test::RecordingRenderer renderer;
};

// The first line added acts as the title, so tests that count lines or index rows find it at 0.
// Style 0 is classic, 1 compact and 2 detailed.
ItemTooltip titled(std::uint8_t style) {
  ItemTooltip tip;
  tip.style = style;
  tip.add_line("Sword", kWhite);
  return tip;
}

// Compact and detailed share one set of sizes, while classic has its own. Text doesn't shrink in
// step with the font: at size 10 both looks end up with 9 pixels throughout, and the socket row is
// 17 at both 10 and 15. The sizes are passed in as numbers, so no setting has to be changed here.
TEST(TooltipMetrics, SizesPerLookAndFontSize) {
  const struct {
    int font;
    int style;
    int body, title, small, line, title_row, subtitle, separator, small_row, hint, socket;
  } cases[] = {
      {10, 0, 9, 9, 9, 11, 11, 9, 5, 10, 14, 17},
      {15, 0, 13, 13, 11, 15, 15, 13, 5, 12, 18, 17},
      {30, 0, 26, 26, 24, 28, 28, 26, 5, 25, 31, 28},
      {10, 1, 9, 9, 9, 9, 9, 8, 0, 9, 12, 17},
      // Single precision: (12 - 2) * 1.15 + 0.5 reaches 12, so the row is 13.
      {15, 1, 10, 12, 9, 10, 13, 10, 0, 9, 13, 17},
      {15, 2, 10, 12, 9, 10, 13, 10, 0, 9, 13, 17},
      {30, 1, 25, 27, 23, 29, 30, 28, 0, 26, 32, 29},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("font " + std::to_string(c.font) + " style " + std::to_string(c.style));
    const TooltipLayout l = tooltip_metrics(static_cast<std::uint8_t>(c.style), c.font);
    EXPECT_EQ(l.body_size, c.body);
    EXPECT_EQ(l.title_size, c.title);
    EXPECT_EQ(l.small_size, c.small);
    EXPECT_EQ(l.line_height, c.line);
    EXPECT_EQ(l.title_line_height, c.title_row);
    EXPECT_EQ(l.subtitle_height, c.subtitle);
    EXPECT_EQ(l.separator_height, c.separator);
    EXPECT_EQ(l.small_line_height, c.small_row);
    EXPECT_EQ(l.hint_line_height, c.hint);
    EXPECT_EQ(l.socket_row_height, c.socket);
  }
}

TEST_F(TooltipLayoutTest, CompactBoxHasTheMinimumWidthAndPads) {
  ItemTooltip tip = titled(1);
  // The title alone is 30 pixels wide, well under the minimum, so the box takes 136 pixels of
  // content and 7 of padding on each side, 150 in all. The height is 13 + 5 + 6 = 24.
  const TooltipLayout l = tip.layout(0);
  EXPECT_EQ(l.width, 136 + 2 * 7);
  EXPECT_EQ(l.height, 13 + 5 + 6) << "one title row and the paddings";
  // The argument is extra width added on top of the finished box, so it counts even when the
  // minimum width applies.
  EXPECT_EQ(tip.layout(20).width, 136 + 2 * 7 + 20) << "room for an icon";
  const auto size = tip.measure(0);
  EXPECT_EQ(size.first, l.width);
  EXPECT_EQ(size.second, l.height);
  // A classic box is as wide as its content: "SWORD" 30 + 1.
  EXPECT_EQ(titled(0).layout(0).width, 31 + 2 * 6);
}

// The compact look keeps the title and the first two lines of group 1, here a and b. Leaving out c
// is what brings the hint, which is appended as a line of its own, so four entries are shown.
TEST_F(TooltipLayoutTest, CompactShowsTwoGroupOneLinesThenTheHint) {
  ItemTooltip tip = titled(1);
  tip.add_separator();
  tip.group = 1;
  tip.add_pair_line("a", kWhite, "1", kWhite);
  tip.add_pair_line("b", kWhite, "2", kWhite);
  tip.add_pair_line("c", kWhite, "3", kWhite);
  const auto shown = tip.collect_visible_lines(nullptr);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[1]->left, "a");
  EXPECT_EQ(shown[2]->left, "b");
  EXPECT_TRUE(shown[3]->hint);

  // The separator is left out here as well, but that doesn't count as hiding something: only
  // content that the detailed look would add calls for the hint.
  ItemTooltip plain = titled(1);
  plain.add_line("always", kWhite);
  plain.add_separator();
  EXPECT_EQ(plain.collect_visible_lines(nullptr).size(), 2u) << "nothing hidden, no hint";

  // A single filled entry is enough to make the hint appear, even though every line is already
  // shown, because the compact look leaves the sockets out.
  plain.set_extra_entries({TooltipSocketEntry{5, 1, "Gem", "Add + 3% Hp", nullptr, 0, {}},
                           TooltipSocketEntry{}, TooltipSocketEntry{}});
  // Starts as true so that the call can be seen to clear it. Callers that don't care about sockets
  // pass null, as above.
  bool sockets = true;
  const auto with_gem = plain.collect_visible_lines(&sockets);
  EXPECT_FALSE(sockets) << "the compact look hides sockets";
  ASSERT_EQ(with_gem.size(), 3u);
  EXPECT_TRUE(with_gem.back()->hint);

  // The lines are the same and only the style changes. Detailed shows the title, a, b and c;
  // classic shows the separator as well, which makes five.
  tip.style = 2;
  EXPECT_EQ(tip.collect_visible_lines(nullptr).size(), 4u) << "detailed: all but separators";
  tip.style = 0;
  EXPECT_EQ(tip.collect_visible_lines(nullptr).size(), 5u) << "classic: separators too";
}

// The visible rows are the title, a separator, a, two separators, b and a last separator. Of the
// four separators only the one at index 3 counts in the list: index 1 is covered by the rule under
// the title, index 4 repeats its neighbour and index 6 has nothing below it.
TEST_F(TooltipLayoutTest, SeparatorsCountOnceAndNeverLastOrUnderTheTitle) {
  ItemTooltip tip = titled(0);
  tip.add_separator();
  tip.add_line("a", kWhite);
  tip.add_separator();
  tip.add_separator();
  tip.add_line("b", kWhite);
  tip.add_separator();
  const TooltipLayout l = tip.layout(0);
  EXPECT_EQ(l.separator_counts,
            (std::vector<bool>{false, false, false, true, false, false, false}));
  EXPECT_TRUE(l.separator_after_title);
  // Title row, the separator under it, two lines and one separator between.
  EXPECT_EQ(l.height, 15 + 5 + 15 + 5 + 15 + 4 + 4);
  // Each separator is drawn as 24 pieces in this colour, so counting pieces tells how many were
  // drawn. The diamonds have another colour and stay out of the count.
  tip.draw(100, 100, &renderer);
  // Two separators drawn: the one under the title and the one between a and b.
  EXPECT_EQ(shapes_coloured(138, 108, 60).size(), 2u * 24u);
}

// A label loses its closing colon and the spaces around it, and one made of nothing else ends up
// empty. The add prefix goes only when a plus sign follows, so "Add 12" keeps its word and doesn't
// turn into a bare number.
TEST_F(TooltipLayoutTest, LabelsAddPrefixesHintsAndLabelledParts) {
  EXPECT_EQ(clean_label("Damage: "), "Damage");
  EXPECT_EQ(clean_label("Gewicht\xEF\xBC\x9A "), "Gewicht");
  EXPECT_EQ(clean_label(" : "), "");
  EXPECT_EQ(clean_label("Range"), "Range");
  EXPECT_EQ(strip_add_prefix("Add + 12% Magic"), "+12% Magic");
  EXPECT_EQ(strip_add_prefix("Add 12"), "Add 12");

  // The key's box is as wide as its text plus 8 pixels: five letters at 6 pixels make 30, so 38.
  const HintParts h = hint_parts(9, 9);
  EXPECT_EQ(h.prefix, "Hold ");
  EXPECT_EQ(h.key, "Shift");
  EXPECT_EQ(h.suffix, " for details");
  EXPECT_EQ(h.key_width, 5 * 6 + 8);

  // A plain pair gives its left side as the label and its right side as the value, with the label
  // cleaned on the way.
  TooltipLine pair;
  pair.left = "Dmg: ";
  pair.right = "5";
  EXPECT_EQ(labelled_parts(pair).label, "Dmg");
  EXPECT_EQ(labelled_parts(pair).value, "5");
  // With segments the first becomes the label and the second the value. The empty third is
  // dropped, and what remains keeps its leading space, so it can be drawn straight after the
  // value.
  TooltipLine segs;
  segs.segments = {{"Damage: ", kWhite}, {"1-5", kWhite}, {"", kWhite}, {" (+2)", kWhite}};
  const LabelledParts p = labelled_parts(segs);
  EXPECT_EQ(p.label, "Damage");
  EXPECT_EQ(p.value, "1-5");
  ASSERT_EQ(p.rest.size(), 1u);
  EXPECT_EQ(p.rest[0].text, " (+2)");
}

// A letter or space takes 6 pixels here, so "a b" is 18 wide and just fits a limit of 18. The
// first row has a limit of its own: with 6 it holds only "a", and the rest goes below under the
// wider one. A word too long for any row is kept whole, runs of spaces become one, and an empty
// text still gives one empty row.
TEST_F(TooltipLayoutTest, WrappingFontsAndColours) {
  const struct {
    const char* text;
    int first, limit;
    std::vector<std::string> rows;
  } cases[] = {
      {"", 100, 100, {""}},
      {"a b c", 18, 18, {"a b", "c"}},
      {"a b c", 6, 100, {"a", "b c"}},
      {"aaaaaaaaaaaaaaaaaaaa bb", 30, 30, {"aaaaaaaaaaaaaaaaaaaa", "bb"}},
      {"  spaced   out  ", 100, 100, {"spaced out"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wrap_words(c.text, 10, c.first, c.limit, -4), c.rows) << c.text;
  }
  // One such character sends the whole text to font 0. Other texts keep the font they asked for,
  // whether or not they're plain ASCII.
  EXPECT_EQ(tooltip_font(-4, "\xE3\x81\x82"), 0) << "above U+3000";
  EXPECT_EQ(tooltip_font(-4, "\xE2\x80\x94"), -4);
  EXPECT_EQ(tooltip_font(-3, "Plain"), -3);

  // Green is recognised by exact colours, not by range: a blue of 114 matches and 115 doesn't.
  // Alpha is ignored, as the second case with its alpha of 10 shows.
  EXPECT_TRUE(is_green_colour(rgba(0xFF32FF00u)));
  EXPECT_TRUE(is_green_colour({121, 194, 114, 10}));
  EXPECT_FALSE(is_green_colour({121, 194, 115, 255}));
  // Each look has its own table, so the same grey 180 turns brownish in classic and stays grey in
  // compact. A colour the table doesn't list passes through unchanged, like 1, 2, 3 at the end.
  ItemTooltip classic;
  ItemTooltip compact;
  compact.style = 1;
  EXPECT_TRUE(same_rgb(classic.remap_colour({180, 180, 180, 255}), 187, 169, 135));
  EXPECT_TRUE(same_rgb(compact.remap_colour({180, 180, 180, 255}), 196, 196, 196));
  EXPECT_TRUE(same_rgb(classic.remap_colour({150, 150, 150, 255}), 156, 138, 104));
  EXPECT_TRUE(same_rgb(classic.remap_colour(kWhite), 242, 232, 210));
  EXPECT_TRUE(same_rgb(compact.remap_colour({0, 255, 0, 255}), 147, 211, 139));
  EXPECT_TRUE(same_rgb(compact.remap_colour({1, 2, 3, 4}), 1, 2, 3));
}

// The word of 60 letters is 360 pixels wide and still isn't split; "tail" just moves to a second
// row. Row lists and heights are indexed by visible line, so the wrapped text is at 1, after the
// title, and its two rows take 9 pixels each.
TEST_F(TooltipLayoutTest, LongWordsKeepTheirRowAndEmptyDescriptionsTakeOne) {
  ItemTooltip tip = titled(2);
  tip.add_wrapped_line(std::string(60, 'w') + " tail");
  const TooltipLayout l = tip.layout(0);
  ASSERT_EQ(l.wrapped_rows.size(), 2u);
  EXPECT_EQ(l.wrapped_rows[1], (std::vector<std::string>{std::string(60, 'w'), "tail"}));
  EXPECT_EQ(l.row_heights[1], 2 * 9);

  // The blank line is pushed by hand because add_wrapped_line drops an empty text. Its single
  // empty row still takes up 9 pixels, so lines below it don't slide up.
  ItemTooltip empty = titled(2);
  TooltipLine blank;
  blank.wrapped = true;
  empty.lines.push_back(blank);
  const TooltipLayout e = empty.layout(0);
  EXPECT_EQ(e.wrapped_rows[1].size(), 1u);
  EXPECT_EQ(e.row_heights[1], 9);
}

// Texts and shapes reach separate recorders. With a null renderer there's no shape recorder to
// look at, so the second half checks that no text was drawn either.
TEST_F(TooltipLayoutTest, NothingWithoutLinesOrRenderer) {
  ItemTooltip none;
  none.draw(10, 10, &renderer);
  EXPECT_TRUE(renderer.shapes.empty());
  ItemTooltip tip = titled(1);
  tip.draw(10, 10, nullptr);
  EXPECT_TRUE(text.draws.empty());
}

// The background is eight bands drawn before anything else, so they're the first fills. Each
// band's top is worked out from the whole height, so rounding doesn't add up: a box 43 high would
// have tops at 0, 5, 10, 16, 21, 26, 32 and 37.
TEST_F(TooltipLayoutTest, ClassicBoxBandsFrameCornersAndDoubleTitle) {
  ItemTooltip tip = titled(0);
  tip.add_line("Line", kWhite);
  tip.draw(100, 100, &renderer);
  const TooltipLayout l = tip.layout(0);
  const auto fills = shapes_of(Shape::kFill);
  ASSERT_GE(fills.size(), 8u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(fills[i].x, 100);
    EXPECT_EQ(fills[i].y, 100 + i * l.height / 8);
    EXPECT_EQ(fills[i].width, l.width);
    EXPECT_EQ(fills[i].color.a, 242);
  }
  // The bands darken from top to bottom, and only the first and last are pinned here.
  EXPECT_TRUE(same_rgb(fills[0].color, 25, 19, 12));
  EXPECT_TRUE(same_rgb(fills[7].color, 16, 12, 8));

  // The first outline lies on the box's edge and the second one pixel inside, which takes a pixel
  // off each side and so two off the width.
  const auto outlines = shapes_of(Shape::kOutline);
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_TRUE(same_rgb(outlines[0].color, 122, 96, 56));
  EXPECT_EQ(outlines[0].x, 100);
  EXPECT_EQ(outlines[1].x, 101);
  EXPECT_EQ(outlines[1].width, l.width - 2);
  EXPECT_TRUE(same_rgb(outlines[2].color, 74, 58, 34));

  const auto corners = shapes_coloured(kGold.r, kGold.g, kGold.b);
  // Eight corner bars, then the diamond of the separator under the title.
  ASSERT_GE(corners.size(), 8u);
  const int w = l.width;
  const int h = l.height;
  // Two bars meet at each corner, the flat one first, each 9 long and 2 thick. They start 2 pixels
  // outside the box and reach 7 into it: from 98 on the left, and from 7 before the edge to 2 past
  // it on the right. The order is that of the drawing, since the comparison goes by index.
  const std::vector<std::vector<int>> bars = {
      {98, 98, 9, 2},          {98, 98, 2, 9},          {100 + w - 7, 98, 9, 2},
      {100 + w, 98, 2, 9},     {98, 100 + h, 9, 2},     {98, 100 + h - 7, 2, 9},
      {100 + w - 7, 100 + h, 9, 2}, {100 + w, 100 + h - 7, 2, 9}};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ((std::vector<int>{corners[i].x, corners[i].y, corners[i].width, corners[i].height}),
              bars[i])
        << i;
  }

  // The title is put into capitals and drawn twice, one pixel apart on the same row, which
  // thickens its letters. A search for the text as it was added would find nothing.
  const auto titles = text.all("SWORD");
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[1].x, titles[0].x + 1);
  EXPECT_EQ(titles[0].y, titles[1].y);
  EXPECT_EQ(titles[0].flags, 5) << "centred in the classic look";
}

// The width is cut into 24 pieces, 240 / 24 = 10 pixels each, drawn before the diamond so that it
// lies on top of them.
TEST_F(TooltipLayoutTest, SeparatorPiecesFadeAndCarryADiamond) {
  draw_tooltip_separator(&renderer, 0, 240, 50);
  const auto fills = shapes_of(Shape::kFill);
  ASSERT_EQ(fills.size(), 24u + 5u);
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(fills[i].x, i * 10);
    EXPECT_EQ(fills[i].width, 10);
    EXPECT_TRUE(same_rgb(fills[i].color, 138, 108, 60));
  }
  // Opacity grows from the ends to the middle, measured at the centre of each piece and cut to a
  // whole number: the first gets 0.5 / 12 of 230, which is 9, and the twelfth 11.5 / 12 of 230,
  // which is 220. The thirteenth mirrors the twelfth.
  EXPECT_EQ(fills[0].color.a, static_cast<int>((1 - (1 - 0.5 / 24 * 2)) * 230));
  EXPECT_EQ(fills[11].color.a, 220);
  EXPECT_EQ(fills[12].color.a, 220);
  // The diamond is five rows one pixel high, centred on the line: y runs from 48 to 52 around 50,
  // and x is half a row's width left of 120, so the widest row starts at 118.
  const int runs[5] = {1, 3, 5, 3, 1};
  for (int r = 0; r < 5; ++r) {
    const Shape& d = fills[24 + r];
    EXPECT_EQ(d.y, 48 + r);
    EXPECT_EQ(d.width, runs[r]);
    EXPECT_EQ(d.x, 120 - runs[r] / 2);
    EXPECT_TRUE(same_rgb(d.color, kGold.r, kGold.g, kGold.b));
  }
}

// The note belongs to the detailed group, so compact leaves it out and shows the hint in its
// place. That is how the test gets a key box to look at.
TEST_F(TooltipLayoutTest, CompactFrameAndTheHintKeyBox) {
  ItemTooltip tip = titled(1);
  tip.add_note_line("hidden");
  tip.draw(50, 60, &renderer);
  const TooltipLayout l = tip.layout(0);
  const auto outlines = shapes_of(Shape::kOutline);
  ASSERT_GE(outlines.size(), 3u);
  // The black outline surrounds the box from one pixel outside, so it starts at 49, 59 and is two
  // pixels larger each way. The brown one is drawn after it.
  EXPECT_EQ((std::vector<int>{outlines[0].x, outlines[0].y, outlines[0].width,
                              outlines[0].height}),
            (std::vector<int>{49, 59, l.width + 2, l.height + 2}));
  EXPECT_TRUE(same_rgb(outlines[0].color, 0, 0, 0));
  EXPECT_TRUE(same_rgb(outlines[1].color, 109, 86, 49));
  EXPECT_TRUE(same_rgb(shapes_of(Shape::kFill)[0].color, 27, 21, 15));
  EXPECT_EQ(shapes_of(Shape::kFill)[0].color.a, 247);

  // The key's fill has a colour used nowhere else in this picture, which makes it easy to find.
  // Its outline comes third, after the two of the frame, and starts at the same x.
  const auto key_fill = shapes_coloured(26, 20, 12);
  ASSERT_EQ(key_fill.size(), 1u);
  EXPECT_TRUE(same_rgb(outlines[2].color, 90, 74, 48));
  EXPECT_EQ(outlines[2].x, key_fill[0].x);
  const qm::test::RecordedText* key = text.last("Shift");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->font, 0);
  EXPECT_TRUE(same_rgb(key->colour, 212, 166, 74));
  EXPECT_EQ(key->flags, 5);
  ASSERT_NE(text.last("Hold "), nullptr);
  ASSERT_NE(text.last(" for details"), nullptr);
  EXPECT_EQ(text.last("hidden"), nullptr);
  EXPECT_EQ(text.last("SWORD")->flags, 4) << "left-aligned outside the classic look";
}

// The arrow is three rows stacked downwards. Widths 1, 3, 5 make it point up for a better value,
// and 5, 3, 1 make it point down for a worse one.
TEST_F(TooltipLayoutTest, NoteArrowsPointByBetterOrWorse) {
  const struct {
    bool better;
    int widths[3];
    int r, g, b;
  } cases[] = {{true, {1, 3, 5}, 95, 224, 122}, {false, {5, 3, 1}, 255, 106, 90}};
  for (const auto& c : cases) {
    // Both recorders gather everything drawn during the test, so without clearing them the second
    // arrow would be counted together with what the first round drew.
    renderer.shapes.clear();
    text.clear();
    ItemTooltip tip = titled(2);
    tip.add_pair_line("Range: ", {180, 180, 180, 255}, "5", kWhite);
    tip.set_last_line_note("+1", c.better);
    tip.draw(0, 0, &renderer);
    const auto arrow = shapes_coloured(c.r, c.g, c.b);
    ASSERT_EQ(arrow.size(), 3u) << c.better;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(arrow[i].width, c.widths[i]);
    EXPECT_EQ(arrow[1].y, arrow[0].y + 1);
    const qm::test::RecordedText* note = text.last("+1");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(same_rgb(note->colour, c.r, c.g, c.b));
  }
}

// A filled entry with a picture draws that picture, one without gets a disc 12 pixels wide in the
// entry's own colour, and the empty third entry takes no row at all.
TEST_F(TooltipLayoutTest, SocketIconsScaleIntoTheirBoxAndDiscsStandIn) {
  qm::test::RecordingSprite icon(4, 32, 16);
  ItemTooltip tip = titled(2);
  tip.add_line("body", kWhite);
  tip.set_extra_entries({TooltipSocketEntry{7, 1, "Ruby", "Add + 3% HP", &icon, 2, {}},
                         TooltipSocketEntry{8, 1, "Opal", "Add + 2% MP", nullptr, 0,
                                            {10, 20, 30, 255}},
                         TooltipSocketEntry{}});
  tip.draw(0, 0, &renderer);
  const TooltipLayout l = tip.layout(0);
  ASSERT_EQ(icon.draws().size(), 1u);
  const auto& d = icon.draws()[0];
  // The picture is 32 by 16 and has to fit a box of 16, so the longer side decides: 16 / 32 = 0.5.
  // It ends up 16 by 8.
  EXPECT_FLOAT_EQ(d.scale(), 0.5f);
  EXPECT_EQ(d.frame, 2);
  EXPECT_EQ(d.x, l.pad_x);
  // Socket rows sit at the bottom of the box, so the first is found by going up from the bottom
  // padding by two rows. The picture is 8 high in a box of 16, which puts it (16 - 8) / 2 = 4
  // pixels below the box's top.
  const int first_row = l.height - l.pad_bottom - 2 * l.socket_row_height;
  EXPECT_EQ(d.y, first_row + (l.socket_row_height - 16) / 2 + 4);
  const auto disc = shapes_coloured(10, 20, 30);
  ASSERT_EQ(disc.size(), 1u);
  EXPECT_EQ(disc[0].kind, Shape::kRoundFill);
  EXPECT_EQ(disc[0].width, 12);
  EXPECT_EQ(disc[0].radius, 6);
  EXPECT_NE(text.last("+3% HP"), nullptr);
}

// A tooltip of every kind of line the detailed look draws.
ItemTooltip every_kind_of_line() {
  // The keeping test below changes these lines by index: 0 is the title, 1 the pair, 2 the one
  // with a note, 3 the segments, 4 the ratio, 5 the wrapped text and 6 the price. A line inserted
  // in between would shift them.
  ItemTooltip tip = titled(2);
  tip.add_pair_line("Attack speed: ", {180, 180, 180, 255}, "0.62 s", kWhite);
  tip.add_value_first_line("Critical Hit Damage: ", "+5");
  tip.set_last_line_note("+2", true);
  tip.add_segments_line({{"Damage: ", {180, 180, 180, 255}},
                         {"12 - 30", kWhite},
                         {" (+10%)", {0, 255, 50, 255}}});
  tip.add_ratio_line("Sockets", 1, 3);
  tip.add_wrapped_line("Adds a portion of fire damage to every hit dealt with this blade.");
  tip.add_price_line("Price: ", "1200");
  return tip;
}

// Everything a draw reaches: texts with their boxes, then shapes.
std::string picture_of(const qm::test::RecordingText& text,
                       const qm::test::RecordingRenderer& renderer) {
  // Turning a draw into text lets two draws be compared with one ==, and a failure prints what
  // differs. The byte-sized fields are converted to int because a stream would otherwise write
  // them as characters. Texts come first as a block, so their order relative to the shapes isn't
  // recorded.
  std::ostringstream out;
  for (const auto& d : text.draws) {
    out << d.font << ' ' << d.x << ',' << d.y << ' ' << d.w << 'x' << d.h << " s" << d.size
        << " f" << int{d.flags} << " #" << int{d.colour.r} << '.' << int{d.colour.g} << '.'
        << int{d.colour.b} << '.' << int{d.colour.a} << " [" << d.text << "]\n";
  }
  for (const auto& s : renderer.shapes) {
    out << "shape " << s.kind << ' ' << s.x << ',' << s.y << ' ' << s.width << 'x' << s.height
        << " r" << s.radius << " t" << s.thickness << " #" << int{s.color.r} << '.'
        << int{s.color.g} << '.' << int{s.color.b} << '.' << int{s.color.a} << "\n";
  }
  return out.str();
}

// A drawn layout is kept and used again for the next draw. Each case changes one thing that went
// into it, and most leave every width the same, so comparing sizes or text lengths wouldn't be
// enough to notice.
TEST_F(TooltipLayoutTest, KeptLayoutIsMadeAgainWhenAnythingItWasMadeFromChanges) {
  struct Case {
    const char* what;
    // Besides the tooltip, a change may touch the extra width or the text back-end, and some reach
    // global settings through neither, so every case gets all three.
    std::function<void(ItemTooltip&, int& width, qm::test::RecordingText&)> change;
  };
  const Case cases[] = {
      {"a text of the same width",
       [](ItemTooltip& t, int&, auto&) { t.lines[1].right = "0.63 s"; }},
      {"a colour",
       [](ItemTooltip& t, int&, auto&) { t.lines[3].segments[1].colour = {1, 2, 3, 255}; }},
      {"a note", [](ItemTooltip& t, int&, auto&) { t.lines[2].note_better = false; }},
      {"a note's text", [](ItemTooltip& t, int&, auto&) { t.lines[2].note = "+3"; }},
      {"a short text's first letter",
       [](ItemTooltip& t, int&, auto&) { t.lines[4].left[0] = 'T'; }},
      {"a letter deep in a long text",
       [](ItemTooltip& t, int&, auto&) { t.lines[5].left[41] = 'X'; }},
      {"a long text's last letter",
       [](ItemTooltip& t, int&, auto&) { t.lines[5].left.back() = '!'; }},
      {"a line's first colour",
       [](ItemTooltip& t, int&, auto&) { t.lines[1].left_colour = {1, 2, 3, 255}; }},
      {"a line more",
       [](ItemTooltip& t, int&, auto&) { t.add_pair_line("Range: ", kWhite, "5", kWhite); }},
      {"a line fewer", [](ItemTooltip& t, int&, auto&) { t.lines.pop_back(); }},
      {"the look", [](ItemTooltip& t, int&, auto&) { t.set_compact(true); }},
      {"the font size",
       [](ItemTooltip&, int&, auto&) { ConfigManager::get().display.uiFontSize = 18; }},
      {"the fonts",
       [](ItemTooltip&, int&, qm::test::RecordingText& text) {
         // The tooltip itself doesn't change here. Raising the font generation is what tells the
         // layout code that measurements made before no longer hold.
         text.truetype_char_width = 7;
         qm::shared::text::bump_font_generation();
       }},
      // A translation into characters the numbered fonts lack moves that
      // text to font 0.
      {"the language",
       [](ItemTooltip&, int&, auto&) { replace_language_table({{"0.62 s", "\xE7\xA7\x92"}}); }},
      {"the width", [](ItemTooltip&, int& width, auto&) { width = 12; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears both recorders first, so the text returned describes this one draw and nothing left
    // from earlier ones.
    auto draw = [&](const ItemTooltip& tip, int width) {
      text.clear();
      renderer.shapes.clear();
      tip.draw(50, 60, &renderer, width);
      return picture_of(text, renderer);
    };
    ItemTooltip tip = every_kind_of_line();
    int width = 0;
    const std::string before = draw(tip, width);
    // The second draw can use the kept layout, so it has to give the same picture as the first.
    // Without this check, a difference after the change might come from the keeping itself.
    ASSERT_EQ(draw(tip, width), before) << "kept and drawn again unchanged";

    c.change(tip, width, text);
    const std::string after = draw(tip, width);
    EXPECT_NE(after, before);
    // The same tooltip laid out from nothing kept: another one in between
    // takes the keeping over.
    draw(titled(1), 0);
    // Compared with the draw made right after the change: if that one had reused any part of the
    // old layout, the two pictures would differ.
    EXPECT_EQ(draw(tip, width), after);
    // compute_layout works the sizes out directly, without the kept layout, which gives a second
    // reference for what kept_layout returns.
    const TooltipLayout fresh = tip.compute_layout(width, tooltip_font_size());
    EXPECT_EQ(tip.kept_layout(width).width, fresh.width);
    EXPECT_EQ(tip.kept_layout(width).height, fresh.height);

    // Character width, font size and language table are shared by all cases, so they're put back
    // before the next one draws its starting picture.
    text.truetype_char_width = 6;
    ConfigManager::get().display.uiFontSize = 15;
    replace_language_table({});
  }
}

// Only the layout may be kept, not the place it was drawn at. The picture at -7, 133 is first made
// from a layout kept at another spot, then again after a different tooltip has pushed that one
// out, and both must match, with a negative x as well.
TEST_F(TooltipLayoutTest, KeptTooltipDrawsTheSamePictureWhereverItIsPlaced) {
  const ItemTooltip tip = every_kind_of_line();
  auto draw_at = [&](int x, int y) {
    text.clear();
    renderer.shapes.clear();
    tip.draw(x, y, &renderer);
    return picture_of(text, renderer);
  };
  draw_at(50, 60);
  const std::string kept = draw_at(-7, 133);
  draw_at(0, 0);
  titled(1).draw(0, 0, &renderer);
  EXPECT_EQ(draw_at(-7, 133), kept) << "laid out there from nothing kept";
}

// A copy of a drawn tooltip is laid out as kept, but the layout it gets
// points into its own lines, not the ones of the tooltip gone since.
TEST_F(TooltipLayoutTest, KeptLayoutPointsIntoTheTooltipAskingForIt) {
  // Held by pointer so that it can be destroyed before the copy is drawn, which leaves the copy
  // alone with a layout first made for the original.
  auto original = std::make_unique<ItemTooltip>(every_kind_of_line());
  text.clear();
  original->draw(50, 60, &renderer);
  const std::string picture = picture_of(text, renderer);
  const ItemTooltip copy = *original;
  original.reset();
  // The detailed look adds no hint line, so each visible entry must be one of the copy's own
  // lines. A pointer kept from the original would lead to memory already released.
  for (const TooltipLine* line : copy.kept_layout(0).visible) {
    EXPECT_TRUE(line >= copy.lines.data() && line < copy.lines.data() + copy.lines.size());
  }
  text.clear();
  renderer.shapes.clear();
  // Same position as the original's draw, since the recorded texts and shapes hold absolute
  // coordinates.
  copy.draw(50, 60, &renderer);
  EXPECT_EQ(picture_of(text, renderer), picture);
}

}  // namespace
