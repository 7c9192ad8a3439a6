// Alignment worker thread and highlighter.
#include "alignmentworker.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextLayout>

// Computes word alignments on one background thread and paints them into a document's block
// layouts. query() leaves its request in a single slot and wakes run(), which takes it under
// mutex_, computes outside the lock and emits ready() from the worker thread. The highlighter
// remembers the ranges it painted last so that the next call can clear them.
AlignmentWorker::AlignmentWorker(QObject* parent) : QObject(parent) {
  thread_ = std::thread([this] { run(); });
}

// A wake-up with an empty slot tells run() to stop; join() then waits for a lookup already under
// way.
AlignmentWorker::~AlignmentWorker() {
  {
    QMutexLocker lock(&mutex_);
    pending_.reset();
  }
  semaphore_.release(1);
  thread_.join();
}

void AlignmentWorker::query(const Translation& translation, Translation::Direction direction, int position,
                            int anchor) {
  auto request = std::make_unique<Request>(Request{translation, direction, position, anchor});
  bool wasEmpty = false;
  {
    QMutexLocker lock(&mutex_);
    wasEmpty = pending_ == nullptr;
    std::swap(request, pending_);
  }
  // Replacing an unread request needs no second wake-up, since the first is still to be consumed;
  // an extra one would find the slot empty and end run().
  if (wasEmpty) semaphore_.release(1);
}

void AlignmentWorker::run() {
  for (;;) {
    semaphore_.acquire(1);
    std::unique_ptr<Request> request;
    {
      QMutexLocker lock(&mutex_);
      request = std::move(pending_);
    }
    if (!request) return;
    const QVector<WordAlignment> list =
        request->translation.alignments(request->direction, request->position, request->anchor);
    emit ready(list, request->direction);
  }
}

AlignmentHighlighter::AlignmentHighlighter(QObject* parent) : QObject(parent) {}

AlignmentHighlighter::~AlignmentHighlighter() { setAlignments({}); }

void AlignmentHighlighter::setDocument(QTextDocument* document) {
  if (document == document_) return;
  // Clears the old document's marks while document_ still points to it.
  setAlignments({});
  document_ = document;
}

void AlignmentHighlighter::setColor(QColor color) {
  color_ = color;
  setAlignments(alignments_);
}

void AlignmentHighlighter::setAlignments(QVector<WordAlignment> alignments) {
  // This must come first, because highlight() reads alignments_ as the previously painted ranges.
  highlight(alignments);
  alignments_ = std::move(alignments);
}

// Walks from the first old or new range, whichever is earlier, to the document's end, so stale
// marks go too. Ranges must be sorted by begin, as next only moves forward.
void AlignmentHighlighter::highlight(const QVector<WordAlignment>& alignments) {
  if (!document_) return;
  QTextBlock block = document_->end();
  if (!alignments_.isEmpty()) block = document_->findBlock(static_cast<int>(alignments_.first().begin));
  if (!alignments.isEmpty() && (!block.isValid() || alignments.first().begin < block.position()))
    block = document_->findBlock(static_cast<int>(alignments.first().begin));

  auto next = alignments.constBegin();
  for (; block.isValid(); block = block.next()) {
    QTextLayout* layout = block.layout();
    const bool hadFormats = !layout->formats().isEmpty();
    QVector<QTextLayout::FormatRange> ranges;
    while (next != alignments.constEnd() && next->begin < block.position() + block.length()) {
      QColor shade = color_;
      shade.setAlphaF(static_cast<qreal>(next->prob * 0.5f));
      QTextCharFormat format;
      format.setBackground(QBrush(shade));
      QTextLayout::FormatRange range;
      // Layout ranges count from the block's start: in a block at 10, a range from 14 to 18 gets
      // start 4 and length 4.
      range.start = static_cast<int>(next->begin - block.position());
      range.length = static_cast<int>(next->end - next->begin);
      range.format = format;
      ranges.push_back(range);
      ++next;
    }
    if (hadFormats || !ranges.isEmpty()) {
      layout->setFormats(ranges);
      document_->markContentsDirty(block.position(), block.length());
    }
  }
}
