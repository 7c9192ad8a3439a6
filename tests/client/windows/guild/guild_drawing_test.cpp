// The guild windows' shared pieces: rank names, the treasury line, right-aligned
// text, the war results list and tinted sprite parameters.
#include "client/windows/guild/guild_drawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/rgba_word.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/windows/guild/guild_state.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::RecordedText;
using qm::test::RecordingRenderer;

// Runs the guild windows' drawing helpers against recorders and checks the exact texts, boxes and
// colours they ask for. The GuildDrawing fixture puts a recording renderer and a recording text
// drawer in place; a test calls a helper, then reads back the shapes and texts by index, so the
// order of drawing is checked too. Both recorders keep adding to their lists, which is why tests
// that loop over cases clear them first. Colours must match in all four channels, alpha included.
// The rank name and tint tests use plain values and need no fixture.
bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(GuildRankName, CodesElevenToFourteenByTheLowByte) {
  const struct {
    int code;
    const char* name;  // null: no rank
  } cases[] = {
      {11, "Leader"},  {12, "Captain"},      {13, "Veteran"}, {11 + 3, "Member"},
      {10, nullptr},   {15, nullptr},        {0, nullptr},    {255, nullptr},
      {14 + 256, "Member"}, {11 + 0x7F00, "Leader"}, {-242, "Member"}, {256 + 10, nullptr},
  };
  for (const auto& c : cases) {
    // Only the low byte picks the rank: 14 + 256 = 270 and -242 both leave 14, "Member", while 256
    // + 10 leaves 10, which has no rank.
    const char* got = guild_rank_name(static_cast<std::uint8_t>(c.code & 0xFF));
    if (c.name == nullptr) {
      EXPECT_EQ(got, nullptr) << c.code;
    } else {
      ASSERT_NE(got, nullptr) << c.code;
      EXPECT_STREQ(got, c.name) << c.code;
    }
  }
}

class GuildDrawing : public ::testing::Test {
 protected:
  // The cast holds only while the installed renderer is the recording one, which the scope member
  // sees to for the life of the test.
  RecordingRenderer& renderer() { return *static_cast<RecordingRenderer*>(qm::shared::render::get_renderer()); }
  // Returns a copy, so a list already taken is not changed by a later clear or draw.
  std::vector<RecordedText> drawn() const { return text.texts(); }

  qm::test::RecordingRendererScope scope{std::make_shared<qm::test::CallRecord>()};
  qm::test::RecordingText text;  // 6 pixels a byte, 14 high
};

TEST_F(GuildDrawing, TreasuryAmountsAreGroupedAndNeverNegative) {
  const struct {
    std::int64_t value;
    const char* shown;
  } cases[] = {
      {-5, "0"}, {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {2147483647, "2,147,483,647"},
  };
  for (const auto& c : cases) {
    text.clear();
    // With x 10 and a panel 200 wide, the label starts at 10 + 2 = 12, and the amount gets a box
    // from 10 that is 200 - 2 = 198 wide.
    draw_treasury_value(GuildPanel{nullptr, 200}, 10, 20, "Gold", c.value);
    const auto texts = drawn();
    ASSERT_EQ(texts.size(), 2u) << c.value;
    EXPECT_EQ(texts[0].text, "Gold");
    EXPECT_EQ(texts[0].x, 12);
    EXPECT_EQ(texts[0].y, 20);
    EXPECT_TRUE(same(texts[0].colour, guild_palette::kDimText));
    EXPECT_EQ(texts[1].text, c.shown) << c.value;
    EXPECT_EQ(texts[1].x, 10);
    EXPECT_EQ(texts[1].w, 198) << "the panel width less 2";
    EXPECT_EQ(texts[1].h, 16);
    // Only the low two bits are compared, so other flag bits may be set without failing the test.
    EXPECT_EQ(texts[1].flags & 3, 2) << "right-aligned";
    EXPECT_TRUE(same(texts[1].colour, guild_palette::kText));
  }
}

TEST_F(GuildDrawing, RightAlignedTextEndsAtX) {
  const RgbaColor colour = qm::shared::render::rgba(0xFF102030);
  // The result is the text's width: 5 bytes of 6 pixels make 30, so the text must start at 100 -
  // 30 = 70. An empty string gives 0.
  EXPECT_EQ(draw_text_right_aligned(100, 7, "Level", colour), 30);
  EXPECT_EQ(draw_text_right_aligned(100, 7, "", colour), 0);
  const auto texts = drawn();
  // Checks for at least one text, not exactly one, which leaves open whether the empty string is
  // recorded as a draw.
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Level");
  EXPECT_EQ(texts[0].x, 70);
  EXPECT_EQ(texts[0].y, 7);
  EXPECT_TRUE(same(texts[0].colour, colour));
}

// Appends one result at war_history_count and raises the count, so the caller must keep within the
// history's size.
void add_war(GuildState& state, const char* enemy, int own, int theirs, bool won) {
  GuildWarHistoryEntry& entry = state.war_history[state.war_history_count++];
  // strncpy fills the rest of the field with zeros, but adds no closing zero to a name as long as
  // the field; the names passed here are shorter.
  std::strncpy(entry.opponent.data(), enemy, entry.opponent.size());
  // A score of -1 is stored as 65535, and the list is expected to show it as -1 again.
  entry.own_score = static_cast<std::uint16_t>(own);
  entry.enemy_score = static_cast<std::uint16_t>(theirs);
  entry.won = won ? 1 : 0;
}

TEST_F(GuildDrawing, WarListShowsTheChosenResultsBesideTheMouse) {
  GuildState state;
  add_war(state, "Ravens", 12, 3, true);
  add_war(state, "Wolves", 2, 9, false);
  add_war(state, "Bears", -1, 0, true);
  // Two lines make a box 16 * 2 + 10 = 42 high, so above a mouse at y 200 its top is 200 - 42 - 4
  // = 154. At x 600 a box to the right would end at 600 + 12 + 200 = 812, so it goes to 600 - 200
  // - 4 = 396. One line at y 10 would start at 10 - 26 - 4 = -20, so it drops to 10 + 16 = 26.
  struct Case {
    const char* name;
    bool wins;
    int mouse_x, mouse_y;
    int left, top;
    std::vector<std::string> lines;
  } cases[] = {
      {"wins above the mouse, to its right", true, 300, 200, 312, 200 - 42 - 4, {"vs Ravens  12-3", "vs Bears  -1-0"}},
      {"near the right edge it opens to the left", true, 600, 200, 396, 154, {"vs Ravens  12-3", "vs Bears  -1-0"}},
      {"no room above: below the mouse", false, 100, 10, 112, 26, {"vs Wolves  2-9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    text.clear();
    renderer().shapes.clear();
    draw_war_history_tooltip({&state, c.mouse_x, c.mouse_y, &renderer()}, c.wins);
    const int height = 16 * static_cast<int>(c.lines.size()) + 10;
    ASSERT_EQ(renderer().shapes.size(), 2u);
    EXPECT_EQ(renderer().shapes[0].kind, RecordingRenderer::ShapeCall::kFill);
    EXPECT_EQ(renderer().shapes[0].x, c.left);
    EXPECT_EQ(renderer().shapes[0].y, c.top);
    EXPECT_EQ(renderer().shapes[0].width, 200);
    EXPECT_EQ(renderer().shapes[0].height, height);
    EXPECT_TRUE(same(renderer().shapes[1].color, guild_palette::kWarListEdge));
    const auto texts = drawn();
    // Each row records two texts, the line and then its result, so row i is found at 2 * i and 2 *
    // i + 1.
    ASSERT_EQ(texts.size(), 2 * c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const RecordedText& line = texts[2 * i];
      const RecordedText& result = texts[2 * i + 1];
      EXPECT_EQ(line.text, c.lines[i]);
      EXPECT_EQ(line.x, c.left + 6);
      EXPECT_EQ(line.y, c.top + 4 + 16 * static_cast<int>(i));
      EXPECT_EQ(result.text, c.wins ? "Win" : "Lose");
      EXPECT_EQ(result.x, c.left + 164);
      EXPECT_TRUE(same(result.colour, c.wins ? guild_palette::kWin : guild_palette::kLose));
    }
  }
}

TEST_F(GuildDrawing, WarListDrawsNothingWithoutMatchingWars) {
  GuildState state;
  draw_war_history_tooltip({&state, 100, 100, &renderer()}, true);
  add_war(state, "Ravens", 1, 0, true);
  // The history now holds a win, but the losses are asked for. Nothing is cleared between the two
  // calls, so the checks below cover both.
  draw_war_history_tooltip({&state, 100, 100, &renderer()}, false);
  EXPECT_TRUE(renderer().shapes.empty());
  EXPECT_TRUE(drawn().empty());
}

TEST_F(GuildDrawing, WarListKeepsToTheHistoryWhateverTheCountSays) {
  GuildState state;
  for (int i = 0; i < 5; ++i) add_war(state, "Full name of twenty!", i, i, true);
  // The count claims far more than the five results added, yet the box must have five rows, 16 * 5
  // + 10 = 90 high.
  state.war_history_count = 200;
  state.war_history[4].opponent.fill('X');  // no closing zero
  draw_war_history_tooltip({&state, 300, 300, &renderer()}, true);
  ASSERT_EQ(renderer().shapes.size(), 2u);
  EXPECT_EQ(renderer().shapes[0].height, 16 * 5 + 10);
  const auto texts = drawn();
  ASSERT_EQ(texts.size(), 10u);
  // Index 8 is the line of the fifth row. The name has to stop at the field's 21 bytes, with the
  // score following straight after.
  EXPECT_EQ(texts[8].text, "vs " + std::string(21, 'X') + "  4-4");
}

TEST(GuildTint, ParametersAreTheDefaultsWithTheColourOn) {
  // The fields start away from their defaults, so a helper that only set the tint and left the
  // rest alone would fail.
  qm::shared::sprite::SpriteDrawParams params;
  params.alpha = 0.2f;
  params.scale = 3.0f;
  params.blend_mode = 1;
  params.dissolve = 0.5f;
  qm::shared::sprite::SpriteDrawParams& out = make_tinted_draw_params(params, 10, 20, 30);
  // The helper changes the caller's object and returns a reference to it, not to a copy.
  EXPECT_EQ(&out, &params);
  EXPECT_TRUE(params.tint);
  EXPECT_EQ(params.tint_r, 10);
  EXPECT_EQ(params.tint_g, 20);
  EXPECT_EQ(params.tint_b, 30);
  const qm::shared::sprite::SpriteDrawParams defaults;
  EXPECT_FLOAT_EQ(params.alpha, defaults.alpha);
  EXPECT_FLOAT_EQ(params.scale, 1.0f);
  EXPECT_FLOAT_EQ(params.scale_x, 1.0f);
  EXPECT_FLOAT_EQ(params.dissolve, -1.0f);
  EXPECT_EQ(params.blend_mode, 0u);
}

}  // namespace
