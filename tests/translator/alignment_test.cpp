// Alignment lookup over a hand-made response, the worker's queued results,
// and the highlighter's layout formats.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "alignmentworker.h"
#include "engine/engine.h"
#include "helpers/translator_fixtures.h"
#include "translation.h"

namespace {

// Source "Hello big world. Bye now." (with trailing blank lines) and target "Hola gran mundo. Adiós ya."
Translation sample() {
  engine::Response response;
  // Words run from space to space with their punctuation, so the source words cover 0-5, 6-9,
  // 10-16, 17-20 and 21-25, and the two newlines lie past the last of them.
  response.source = engine::annotate("Hello big world. Bye now.\n\n");
  response.target = engine::annotate("Hola gran mundo. Adi\xc3\xb3s ya.");
  // [target word][source word]
  response.alignments.push_back({{0.9f, 0.0f, 0.0f}, {0.0f, 0.8f, 0.3f}, {0.0f, 0.3f, 0.7f}});
  // The first column puts 0.09 just under the cut-off and the second puts 0.1 right on it, so both
  // sides of the threshold are covered.
  response.alignments.push_back({{0.09f, 0.1f}, {0.0f, 1.0f}});
  return Translation(std::move(response), 10);
}

// A half-open range on the side opposite the query, counted in code points: the last target word
// is 23-26 here although its bytes are 24-27.
struct Expected {
  std::int64_t begin, end;
  float prob;
};

TEST(AlignmentLookupTest, Table) {
  struct Case {
    const char* what;
    Translation::Direction direction;
    // Equal values stand for a cursor, different ones for a selection, which may be given in
    // either order.
    int a, b;
    std::vector<Expected> expected;
  };
  // A position picks the word it touches, its end included, and the matrix gives the partners.
  // Position 7 lies in "big", source word 1, whose column holds 0, 0.8 and 0.3, so "gran" and
  // "mundo." come back. For a selection the results are ordered by position, then by falling
  // probability, and a word reached from two selected words appears twice. A selection with one
  // end outside all words yields nothing, even when the other end is in "Hello".
  const Case cases[] = {
      {"cursor inside Hello", Translation::SourceToTarget, 2, 2, {{0, 4, 0.9f}}},
      {"cursor right after Hello", Translation::SourceToTarget, 5, 5, {{0, 4, 0.9f}}},
      {"big to two words", Translation::SourceToTarget, 7, 7, {{5, 9, 0.8f}, {10, 16, 0.3f}}},
      {"selection big..world", Translation::SourceToTarget, 6, 15,
       {{5, 9, 0.8f}, {5, 9, 0.3f}, {10, 16, 0.7f}, {10, 16, 0.3f}}},
      {"reversed selection", Translation::SourceToTarget, 15, 6,
       {{5, 9, 0.8f}, {5, 9, 0.3f}, {10, 16, 0.7f}, {10, 16, 0.3f}}},
      {"threshold: 0.09 skipped, 0.1 kept", Translation::SourceToTarget, 17, 17, {}},
      {"second word of second sentence", Translation::SourceToTarget, 22, 22, {{17, 22, 0.1f}, {23, 26, 1.0f}}},
      {"target side, code points after a multi-byte letter", Translation::TargetToSource, 24, 24, {{21, 25, 1.0f}}},
      {"trailing whitespace after the last sentence", Translation::SourceToTarget, 30, 30, {}},
      {"selection into trailing whitespace", Translation::SourceToTarget, 0, 30, {}},
  };
  const Translation translation = sample();
  for (const Case& c : cases) {
    const QVector<WordAlignment> result = translation.alignments(c.direction, c.a, c.b);
    // A wrong count has to stop the test here, as the loop below indexes the result by the
    // expected size.
    ASSERT_EQ(result.size(), static_cast<int>(c.expected.size())) << c.what;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(result[static_cast<int>(i)].begin, c.expected[i].begin) << c.what;
      EXPECT_EQ(result[static_cast<int>(i)].end, c.expected[i].end) << c.what;
      EXPECT_FLOAT_EQ(result[static_cast<int>(i)].prob, c.expected[i].prob) << c.what;
    }
  }
  // A default-constructed translation has no response to look into, yet both calls must still
  // answer.
  EXPECT_TRUE(Translation().alignments(Translation::SourceToTarget, 0, 3).isEmpty());
  EXPECT_EQ(Translation().wordsPerSecond(), -1);
}

TEST(AlignmentLookupTest, CodePointConversion) {
  // The literal is split because b and c are hex digits and would otherwise be read as part of the
  // escape before them. The text has 5 code points in 9 bytes.
  const std::string text = "a\xc3\xb3" "b\xf0\x9f\x98\x80" "c";  // a ó b 😀 c
  struct Case {
    std::int64_t position;
    std::size_t offset;
  };
  // Positions outside the text are clamped to its ends: -1 gives 0 and 9 gives 9. Position 4 skips
  // the four-byte letter, going from byte 4 to 8.
  const Case cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 8}, {5, 9}, {9, 9}};
  for (const Case& c : cases) EXPECT_EQ(codePointToByteOffset(text, c.position), c.offset) << c.position;
  EXPECT_EQ(byteOffsetToCodePoint(text, 3), 2);
  // Byte 2 is the middle of the two-byte letter and counts as the position after it.
  EXPECT_EQ(byteOffsetToCodePoint(text, 2), 2);
  EXPECT_EQ(byteOffsetToCodePoint(text, 100), 5);
}

TEST(AlignmentLookupTest, CopiesShareOneResponse) {
  Translation copy;
  {
    const Translation original = sample();
    copy = original;
    EXPECT_EQ(copy.response(), original.response());
  }
  // The original is gone by now, so the copy must keep the response alive by itself.
  EXPECT_EQ(copy.translation(), QString::fromUtf8("Hola gran mundo. Adi\xc3\xb3s ya."));
}

TEST(AlignmentWorkerTest, DeliversResultOfQuery) {
  AlignmentWorker worker;
  QObject receiver;
  QVector<WordAlignment> got;
  int results = 0;
  Translation::Direction direction = Translation::SourceToTarget;
  // With the receiver as context the lambda runs in the test's own thread, so these locals need no
  // lock.
  QObject::connect(&worker, &AlignmentWorker::ready, &receiver,
                   [&](QVector<WordAlignment> list, Translation::Direction d) {
                     got = list;
                     direction = d;
                     ++results;
                   });
  worker.query(sample(), Translation::TargetToSource, 24, 24);
  ASSERT_TRUE(gm_test::waitFor([&] { return results > 0; }));
  EXPECT_EQ(direction, Translation::TargetToSource);
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].begin, 21);
  // An empty translation must still be answered, and its empty list has to replace the one entry
  // left in got.
  worker.query(Translation(), Translation::SourceToTarget, 0, 0);
  ASSERT_TRUE(gm_test::waitFor([&] { return results > 1; }));
  EXPECT_TRUE(got.isEmpty());
}

TEST(AlignmentHighlighterTest, PaintsAndClearsBlockFormats) {
  QTextDocument document(QStringLiteral("first line\nsecond line"));
  document.setModified(false);
  // Baseline for the last checks: highlighting must leave the text, the modified flag and the undo
  // history alone.
  const int undo = document.availableUndoSteps();
  AlignmentHighlighter highlighter;
  highlighter.setColor(QColor(10, 20, 30));
  highlighter.setDocument(&document);
  // The first block takes positions 0-9 and its separator 10, so the second starts at 11 and 18-22
  // becomes start 7, length 4.
  highlighter.setAlignments({{0, 5, 1.0f}, {18, 22, 0.5f}});

  const QTextBlock first = document.firstBlock();
  const QTextBlock second = first.next();
  ASSERT_EQ(first.layout()->formats().size(), 1);
  ASSERT_EQ(second.layout()->formats().size(), 1);
  EXPECT_EQ(second.layout()->formats()[0].start, 7);  // block-relative
  EXPECT_EQ(second.layout()->formats()[0].length, 4);
  // Opacity is half the probability: 1.0 gives 0.5 and 0.5 gives 0.25.
  EXPECT_NEAR(first.layout()->formats()[0].format.background().color().alphaF(), 0.5, 0.01);
  EXPECT_NEAR(second.layout()->formats()[0].format.background().color().alphaF(), 0.25, 0.01);

  // A new colour repaints the alignments already set, without another setAlignments call.
  highlighter.setColor(QColor(200, 0, 0));
  EXPECT_EQ(first.layout()->formats()[0].format.background().color().red(), 200);

  // A new list replaces the old one, so the block it no longer mentions loses its format.
  highlighter.setAlignments({{0, 5, 0.8f}});
  EXPECT_EQ(first.layout()->formats().size(), 1);
  EXPECT_TRUE(second.layout()->formats().isEmpty());

  // Detaching must also remove the formats still shown in the document being left.
  highlighter.setDocument(nullptr);
  EXPECT_TRUE(first.layout()->formats().isEmpty());
  EXPECT_FALSE(document.isModified());
  EXPECT_EQ(document.availableUndoSteps(), undo);
  EXPECT_EQ(document.toPlainText(), QStringLiteral("first line\nsecond line"));
}

}  // namespace
