// A finished translation: the engine's shared response and its speed, with
// the word-alignment lookup the window highlights from.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
struct Response;
}

struct WordAlignment {
  std::int64_t begin = 0;  // code points
  std::int64_t end = 0;
  float prob = 0.0f;
};

class Translation {
 public:
  enum Direction : std::int32_t { SourceToTarget = 0, TargetToSource = 1 };

  Translation();
  Translation(engine::Response&& response, int wordsPerSecond);

  QString translation() const;
  int wordsPerSecond() const { return wordsPerSecond_; }
  QVector<WordAlignment> alignments(Direction direction, int a, int b) const;
  const engine::Response* response() const { return response_.get(); }

 private:
  std::shared_ptr<engine::Response> response_;
  int wordsPerSecond_ = -1;
};

// Byte offset of code point `position` in UTF-8 `text`, and back.
std::size_t codePointToByteOffset(const std::string& text, std::int64_t position);
std::int64_t byteOffsetToCodePoint(const std::string& text, std::size_t offset);

Q_DECLARE_METATYPE(Translation)
Q_DECLARE_METATYPE(Translation::Direction)
Q_DECLARE_METATYPE(WordAlignment)
