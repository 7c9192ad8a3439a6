// Translation result and the alignment lookup over the engine's soft
// alignment matrices.
#include "translation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/engine.h"

namespace {

// Maps a selection in one text of a translation to the matching words in the other. Selections
// arrive as code point positions, while the engine's text ranges are byte offsets into UTF-8, so
// alignments converts on the way in, locates the first and last selected words, reads the
// alignment matrix of each sentence between them, and converts the hits back through rangeOf. Both
// conversions count lead bytes, meaning any byte not of the form 10xxxxxx.
bool isLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

struct Location {
  std::size_t sentence;
  std::size_t word;
};

// An offset equal to a word's end still belongs to that word: with a first word spanning bytes 0
// to 5, offset 5 finds word 0. Nothing is returned past the last sentence, or when no word of the
// chosen sentence reaches the offset.
std::optional<Location> locate(const engine::AnnotatedText& text, std::size_t offset) {
  for (std::size_t s = 0; s < text.numSentences(); ++s) {
    if (text.sentence(s).end < offset) continue;
    for (std::size_t w = 0; w < text.numWords(s); ++w)
      if (text.word(s, w).end >= offset) return Location{s, w};
    return std::nullopt;
  }
  return std::nullopt;
}

WordAlignment rangeOf(const engine::AnnotatedText& text, std::size_t sentence, std::size_t word, float prob) {
  const engine::ByteRange range = text.word(sentence, word);
  return WordAlignment{byteOffsetToCodePoint(text.text, range.begin), byteOffsetToCodePoint(text.text, range.end), prob};
}

}  // namespace

// In "é a" the bytes are C3 A9 20 61, so position 1 gives byte 2. Negative positions clamp to 0
// and those past the end to the text size.
std::size_t codePointToByteOffset(const std::string& text, std::int64_t position) {
  if (position <= 0) return 0;
  std::int64_t passed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!isLeadByte(text[i])) continue;
    if (passed == position) return i;
    ++passed;
  }
  return text.size();
}

std::int64_t byteOffsetToCodePoint(const std::string& text, std::size_t offset) {
  const std::size_t end = std::min(offset, text.size());
  std::int64_t count = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (isLeadByte(text[i])) ++count;
  return count;
}

Translation::Translation() = default;

// The response is moved into shared storage. A default-constructed Translation has none, which is
// why the accessors test response_ first.
Translation::Translation(engine::Response&& response, int wordsPerSecond)
    : response_(std::make_shared<engine::Response>(std::move(response))), wordsPerSecond_(wordsPerSecond) {}

QString Translation::translation() const {
  if (!response_) return QString();
  return QString::fromStdString(response_->target.text);
}

QVector<WordAlignment> Translation::alignments(Direction direction, int a, int b) const {
  QVector<WordAlignment> result;
  if (!response_) return result;
  const engine::AnnotatedText& side = direction == SourceToTarget ? response_->source : response_->target;
  const engine::AnnotatedText& other = direction == SourceToTarget ? response_->target : response_->source;
  // The two positions may come in either order; min and max sort them.
  const auto first = locate(side, codePointToByteOffset(side.text, std::min(a, b)));
  const auto last = locate(side, codePointToByteOffset(side.text, std::max(a, b)));
  if (!first || !last) return result;

  for (std::size_t s = first->sentence; s <= last->sentence; ++s) {
    // Without this check, the subtraction below would wrap around for a sentence with no words.
    if (side.numWords(s) == 0) continue;
    // Only the first and last sentences are cut to the selection. From sentence 1, word 2 to
    // sentence 3, word 0, sentence 2 is taken whole.
    const std::size_t from = s == first->sentence ? first->word : 0;
    const std::size_t to = s == last->sentence ? last->word : side.numWords(s) - 1;
    if (s >= response_->alignments.size()) continue;
    const engine::Alignment& matrix = response_->alignments[s];
    if (matrix.empty()) continue;
    // The engine's matrix may disagree with our word counts; read only what exists.
    auto at = [&](std::size_t t, std::size_t w) -> float {
      if (t >= matrix.size() || w >= matrix[t].size()) return 0.0f;
      return matrix[t][w];
    };
    // Matrix rows are target words and columns source words, so the direction decides which index
    // runs over the selection and which over the other text.
    if (direction == SourceToTarget) {
      if (s >= other.numSentences()) continue;
      for (std::size_t t = 0; t < other.numWords(s); ++t)
        for (std::size_t w = from; w <= to; ++w) {
          const float p = at(t, w);
          // Links weaker than 0.1 are dropped.
          if (p >= 0.1f) result.push_back(rangeOf(other, s, t, p));
        }
    } else {
      if (s >= other.numSentences()) continue;
      for (std::size_t t = from; t <= to; ++t)
        for (std::size_t w = 0; w < other.numWords(s); ++w) {
          const float p = at(t, w);
          if (p >= 0.1f) result.push_back(rangeOf(other, s, w, p));
        }
    }
  }
  // Orders hits by position, then by falling probability. A word linked to two selected words with
  // 0.3 and 0.6 appears twice, the 0.6 entry first.
  std::stable_sort(result.begin(), result.end(), [](const WordAlignment& x, const WordAlignment& y) {
    if (x.begin != y.begin) return x.begin < y.begin;
    return x.prob > y.prob;
  });
  return result;
}
