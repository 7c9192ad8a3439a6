// Word-alignment lookups off the GUI thread, newest request only, and the
// painting of aligned ranges into a text document's layouts.
#pragma once

#include <QColor>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QVector>
#include <memory>
#include <thread>

#include "translation.h"

// Pairs a worker that looks up word alignments on its own thread with a highlighter that marks
// ranges in a QTextDocument. Neither refers to the other: the worker's ready() signal carries the
// kind of vector that setAlignments() accepts.
class QTextDocument;

class AlignmentWorker : public QObject {
  Q_OBJECT
 public:
  explicit AlignmentWorker(QObject* parent = nullptr);
  ~AlignmentWorker() override;

  void query(const Translation& translation, Translation::Direction direction, int position, int anchor);

 signals:
  void ready(QVector<WordAlignment> alignments, Translation::Direction direction);

 private:
  struct Request {
    Translation translation;
    Translation::Direction direction;
    int position;
    int anchor;
  };
  void run();

  // The single request slot, guarded by mutex_; finding it null after a wake-up ends run().
  std::unique_ptr<Request> pending_;
  QSemaphore semaphore_{0};
  QMutex mutex_;
  // Joined in the destructor body, so the other members outlive it.
  std::thread thread_;
};

class AlignmentHighlighter : public QObject {
  Q_OBJECT
 public:
  explicit AlignmentHighlighter(QObject* parent = nullptr);
  ~AlignmentHighlighter() override;

  void setDocument(QTextDocument* document);
  void setColor(QColor color);
  void setAlignments(QVector<WordAlignment> alignments);
  QColor color() const { return color_; }

 private:
  void highlight(const QVector<WordAlignment>& alignments);

  // Turns null when the document is destroyed, which makes highlight() return early.
  QPointer<QTextDocument> document_;
  QColor color_{0, 0, 255};
  QVector<WordAlignment> alignments_;
};
