// Texts with inline emoji on one line: shortcodes of the table become
// pictures with their own width, colour codes take none, and nothing else
// changes the text.
#include "client/windows/options/emoji_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/text/styled_text.h"
#include "client/windows/options/emoji_sprite.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using qm::options::draw_text_with_emoji;
using qm::options::measure_text_prefix_with_emoji;
using qm::options::measure_text_with_emoji;

constexpr int kJoy = 6;
constexpr int kCry = 28;
// An emoji of size 10 takes 11 pixels; text 6 a byte.
constexpr int kEmoji = 10;

class EmojiText : public ::testing::Test {
 protected:
  // The sheet is registered by address, and the destructor withdraws it before the member is
  // destroyed, so no later test meets a dangling pointer.
  EmojiText() { qm::options::set_emoji_sprite(&sheet); }
  ~EmojiText() override { qm::options::set_emoji_sprite(nullptr); }

  qm::test::RecordingRendererScope renderer{std::make_shared<qm::test::CallRecord>()};
  qm::test::RecordingText text;
  qm::test::RecordingSprite sheet{64, 32, 32};
};

TEST_F(EmojiText, FindsShortcodesOfTheTableOnly) {
  // The single index is given only when one emoji stands alone, spaces aside; two emoji or any
  // other text give -1. In "::joy:" the first colon is plain text and the shortcode starts at the
  // second.
  const struct {
    const char* text;
    bool has;
    int single;
  } cases[] = {
      {"x :joy: y", true, -1},   {"  :joy:  ", true, kJoy}, {":cry:", true, kCry},
      {":joy", false, -1},       {"::", false, -1},         {":nope:", false, -1},
      {"Ann:joy:x: hi", true, -1}, {":joy::cry:", true, -1}, {":jo y:", false, -1},
      {"", false, -1},           {"joy", false, -1},        {"::joy:", true, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(qm::options::has_emoji(c.text), c.has) << c.text;
    EXPECT_EQ(qm::options::single_emoji_index(c.text), c.single) << c.text;
  }
}

TEST_F(EmojiText, EmojiTakeTheirSizeAndAPixelColourCodesNothing) {
  // "hi :joy: there" is 3 bytes, an emoji and 6 bytes: 18 + 11 + 36. Bytes 3 to 6 take no width,
  // while byte 7 counts as text. The literal is split after \x03 because a following b would be
  // read as part of the hex number.
  const struct {
    std::string text;
    int width;
  } cases[] = {
      {"hello", 30},
      {"", 0},
      {":joy:", 11},
      {"hi :joy: there", 18 + 11 + 36},
      {":joy::cry:", 22},
      {":nope: x", 48},
      {"::joy:", 6 + 11},
      {"Ann:joy:x: hi", 18 + 11 + 30},
      {":joy", 24},
      {"a\x03" "b\x06", 12},
      {"\x04:joy:\x05", 11},
      {"a\x07" "b", 18},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(measure_text_with_emoji(0, c.text, 12, kEmoji), c.width) << c.text;
  }
  EXPECT_EQ(measure_text_with_emoji(0, ":joy: :joy:", 12, 20), 21 + 6 + 21) << "another emoji size";
}

TEST_F(EmojiText, PrefixesNeverCutAnEmojiOrACharacter) {
  const std::string line = "ab:joy:cd";
  // The emoji covers bytes 2 to 6, so prefixes of 3 to 6 bytes stop before it at 12, and 7 bytes
  // take it whole for 23. A length past the end measures the full line.
  const struct {
    std::size_t bytes;
    int width;
  } cases[] = {
      {0, 0}, {2, 12}, {3, 12}, {6, 12}, {7, 23}, {8, 29}, {9, 35}, {100, 35},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(measure_text_prefix_with_emoji(0, line, c.bytes, 12, kEmoji), c.width) << c.bytes;
  }
  const std::string accented = "a\xC3\xA9z";  // a, e acute (two bytes), z
  // Two bytes would split the accented letter, so only the a counts. Three bytes include it, at 12
  // pixels for its two bytes.
  EXPECT_EQ(measure_text_prefix_with_emoji(0, accented, 2, 12, kEmoji), 6);
  EXPECT_EQ(measure_text_prefix_with_emoji(0, accented, 3, 12, kEmoji), 18);
  EXPECT_EQ(measure_text_prefix_with_emoji(0, ":nope:", 3, 12, kEmoji), 18) << "no emoji to protect";
}

TEST_F(EmojiText, DrawsTextRunsAndPicturesWhereTheyWereMeasured) {
  qm::shared::text::TextStyle style;
  style.color = {200, 100, 50, 255};
  style.size = 12;
  // The emoji and the colour code both end a run, which leaves three runs. The code itself takes
  // no room: y follows directly at 141 and the last picture at 147.
  const std::string line = "hi :joy: x\x03y:cry:";
  const int width = draw_text_with_emoji(0, 100, 50, line, style, nullptr, kEmoji);
  EXPECT_EQ(width, measure_text_with_emoji(0, line, 12, kEmoji));
  const auto texts = text.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "hi ");
  EXPECT_EQ(texts[0].x, 100);
  EXPECT_EQ(texts[1].text, " x");
  EXPECT_EQ(texts[1].x, 100 + 18 + 11);
  EXPECT_EQ(texts[2].text, "y");
  EXPECT_EQ(texts[2].x, 100 + 18 + 11 + 12);
  for (const auto& t : texts) {
    EXPECT_EQ(t.y, 50);
    EXPECT_EQ(t.size, 12);
    EXPECT_EQ(t.colour.r, 200);
  }
  ASSERT_EQ(sheet.draws().size(), 2u);
  EXPECT_EQ(sheet.draws()[0].frame, kJoy);
  EXPECT_EQ(sheet.draws()[0].x, 118);
  EXPECT_EQ(sheet.draws()[0].y, 50 + (14 - kEmoji) / 2) << "centred on the 14-pixel line";
  EXPECT_FLOAT_EQ(sheet.draws()[0].scale(), 10.0f / 32.0f);
  EXPECT_EQ(sheet.draws()[1].frame, kCry);
  EXPECT_EQ(sheet.draws()[1].x, 100 + 18 + 11 + 12 + 6);
}

TEST_F(EmojiText, PlainTextDrawsAsOneRunAndAClipIsGivenBack) {
  qm::shared::text::TextStyle style;
  const qm::shared::render::IntRect clip{10, 20, 30, 40};
  // The cast holds because the fixture's scope has made the recording renderer the current one.
  auto& recording = *static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
  // The lone colon opens no shortcode, so all 11 bytes stay in one run of 66 pixels.
  EXPECT_EQ(draw_text_with_emoji(0, 5, 6, "just: words", style, &clip, kEmoji), 66);
  ASSERT_EQ(text.texts().size(), 1u);
  EXPECT_EQ(text.texts()[0].text, "just: words");
  EXPECT_TRUE(sheet.draws().empty());
  EXPECT_FALSE(recording.scissor.has_value()) << "the clip ends with the text";
  EXPECT_EQ(draw_text_with_emoji(0, 5, 6, "", style, nullptr, kEmoji), 0);
}

TEST_F(EmojiText, WithoutASheetEmojiStillTakeTheirPlace) {
  qm::options::set_emoji_sprite(nullptr);
  qm::shared::text::TextStyle style;
  // The layout does not depend on the sheet: b still starts at 6 + 11 = 17, with a gap where the
  // picture would be.
  EXPECT_EQ(draw_text_with_emoji(0, 0, 0, "a:joy:b", style, nullptr, kEmoji), 6 + 11 + 6);
  ASSERT_EQ(text.texts().size(), 2u);
  EXPECT_EQ(text.texts()[1].x, 17);
}

}  // namespace
