// Cutting a received chat line into the chat's pieces, with a fixed width
// per byte so the cuts are exact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/chat/chat_wrap.h"

namespace {

// Ten pixels a byte.
int fit_ten(std::string_view text, int room) {
  // A width of 200 gives room for 20 bytes. The cap at the text's size keeps the answer within a
  // short remainder.
  return std::min(static_cast<int>(text.size()), room / 10);
}

// At width 200 a piece holds 20 bytes. The first 20 are "word0 word1 word2 wo", so the cut goes
// back behind the last blank and leaves 18. Removing the added leading blanks and joining the
// pieces must give the line back, which shows that no byte is lost or doubled.
TEST(ChatWrap, FortyWordsWrapAfterBlanksWithALeadingBlankOnEachContinuation) {
  std::string line;
  for (int i = 0; i < 40; ++i) line += (i == 0 ? "" : " ") + std::string("word") + std::to_string(i % 10);
  const std::vector<std::string> pieces = wrap_chat_pieces(line, 200, fit_ten);
  ASSERT_GT(pieces.size(), 1u);
  std::string joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_LE(pieces[i].size(), 20u) << i;
    if (i > 0) {
      EXPECT_EQ(pieces[i][0], ' ') << i;
      EXPECT_NE(pieces[i][1], ' ') << "the cut was after a blank: " << i;
      joined += pieces[i].substr(1);
    } else {
      joined += pieces[i];
    }
  }
  EXPECT_EQ(joined, line);
  EXPECT_EQ(pieces[0], "word0 word1 word2 ");
}

// With room for 10 bytes, the first piece takes 10 and the next 31 take 9 each after their leading
// blank. That is 289 bytes, so the last piece holds the other 1711 plus its blank, far over the
// width.
TEST(ChatWrap, A33rdPieceKeepsTheWholeRest) {
  const std::string line(2000, 'x');
  const std::vector<std::string> pieces = wrap_chat_pieces(line, 100, fit_ten);
  ASSERT_EQ(pieces.size(), 33u);
  EXPECT_EQ(pieces[0], std::string(10, 'x'));
  EXPECT_EQ(pieces[1], " " + std::string(9, 'x'));
  EXPECT_EQ(pieces[32].size(), 1u + 2000 - 10 - 31 * 9);
}

// Width 160 gives 16 bytes. In the bracket case these are "abc def [Long Sw", so the cut moves
// back to byte 8.
TEST(ChatWrap, BreakPoints) {
  struct Case {
    const char* name;
    std::string text;
    std::string first;
  } cases[] = {
      {"fits whole", "short line", "short line"},
      {"unclosed bracket moves the cut before it", "abc def [Long Sword] end", "abc def "},
      {"closed bracket inside the fit does not", "abcd [Bow] cdefghijklmnop", "abcd [Bow] "},
      {"bracket at the start is no cut", "[abcdefghijklmnopqrstuvwxyz]", "[abcdefghijklmno"},
      {"half-typed emoji code moves the cut before its colon", "hello there :thumbsup:",
       "hello there "},
      {"finished code ending at the cut stays", "xxxxxxxxx :ok: yyyyyyyy", "xxxxxxxxx :ok: "},
      {"no blank in the second half: a hard cut", "a bcdefghijklmnopqrstuvwxyz", "a bcdefghijklmno"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> pieces = wrap_chat_pieces(c.text, 160, fit_ten);
    ASSERT_FALSE(pieces.empty()) << c.name;
    EXPECT_EQ(pieces[0], c.first) << c.name;
  }
}

TEST(ChatWrap, NothingFitsMeansOnePiece) {
  // A fit of zero bytes makes no progress, so the text has to come back uncut instead of being
  // split forever.
  const auto none = [](std::string_view, int) { return 0; };
  EXPECT_EQ(wrap_chat_pieces("anything at all", 100, none),
            std::vector<std::string>{"anything at all"});
  EXPECT_EQ(wrap_chat_pieces("", 100, fit_ten), std::vector<std::string>{""});
}

}  // namespace
