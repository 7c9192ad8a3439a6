// One running Apertium pipeline: Apertium's own deformatter, the mode's
// stages in null-flush mode and Apertium's re-formatter, kept running with
// many blocks in flight. Every block carries its number through the stages,
// so a reply that does not belong to the block expected next is caught; the
// pipeline is then restarted, never trusted again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {

enum class ApertiumFormat { Text = 0, Html = 1 };

struct ApertiumStages {
  // The mode's stages, each already switched to null-flush mode.
  std::vector<std::vector<std::string>> translate;
  // Deformatter and re-formatter per format (Text, Html), each one program
  // with its arguments.
  std::vector<std::string> deformat[2];
  std::vector<std::string> reformat[2];
};

// The deformatters and re-formatters have no null-flush mode and drop NULs:
// blocks are told apart there by this byte, written twice after each block
// (their scanners hold back one byte, so the second one comes out only with
// the next block). Input texts lose it, as they lose NULs.
constexpr char kBlockMark = '\x1e';

// Removes the bytes that frame blocks (NUL and kBlockMark) from a text.
std::string stripFramingBytes(const std::string& text);

// Given a deformatted block, checks that its blanks are closed and puts the
// end-of-text mark ".[]" after its last word, before trailing blanks, as the
// deformatter itself does at end of input, behind an empty blank "[]" so
// that no word takes the full stop in (unless the block already ends in
// that mark, as the HTML deformatter writes it before a block-level tag:
// then only the empty blank goes in). False for a block whose blanks do not
// close (markup that swallowed the block's end).
bool closeDeformattedBlock(std::string& block);

// Takes the empty blank out of the end mark of a translated block again, as
// the re-formatter knows the mark only as ".[]". A block without the mark is
// left as it is.
void reopenTranslatedBlock(std::string& part);

// Cuts a byte stream framed by kBlockMark pairs into blocks. Returns false
// when the stream is out of step (a lone mark, or text where the second
// mark of a pair belongs).
class MarkedStreamReader {
 public:
  // `pairPending`: the first block's second mark is still to come (the
  // stream was started by a probe that read the first mark only).
  explicit MarkedStreamReader(bool pairPending = false) : expectSecondMark_(pairPending) {}
  bool feed(const char* data, std::size_t size, std::vector<std::string>& blocks);

 private:
  std::string current_;
  bool expectSecondMark_ = false;
};

// One reply of the translation stages, cut at the block numbers of the
// batch that was sent ("[n]" blanks before each block).
struct BatchReply {
  enum Kind {
    Whole,       // every number once, in order: `parts` holds one text per block
    Muddled,     // only the batch's numbers, but missing, repeated or moved
    Foreign,     // a number of another batch: two replies ran together
    WrongStart,  // does not begin with the batch's first number (`first`: what it begins with, 0 for none)
  };
  Kind kind = WrongStart;
  std::uint64_t first = 0;
  std::vector<std::string> parts;
};
BatchReply splitBatchReply(const std::string& reply, const std::vector<std::uint64_t>& batch);

class ApertiumPipeline {
 public:
  // ok: `text` is the translation; otherwise `text` says what went wrong.
  using Callback = std::function<void(bool ok, std::string text)>;

  // `name` appears in error messages. A pipeline whose replies stop for
  // `stallMs` while blocks are in flight counts as hung.
  ApertiumPipeline(std::string name, ApertiumStages stages, int stallMs, int startMs = 20000);
  ~ApertiumPipeline();
  ApertiumPipeline(const ApertiumPipeline&) = delete;
  ApertiumPipeline& operator=(const ApertiumPipeline&) = delete;

  // Starts the programs and checks that each answers; false with a reason.
  bool start(std::string* why);
  // Queues one block; the callback runs once, on the pipeline's thread (or
  // at once when the pipeline cannot run).
  void submit(std::string text, ApertiumFormat format, Callback callback);
  // Blocks queued or in flight.
  std::size_t load() const;
  // Restarts after a hang, a dead program or an out-of-step reply.
  int restarts() const;

 private:
  // Everything the pipeline's thread uses; the thread holds it too, so the
  // handle may go away on that very thread (inside a callback that drops
  // the last reference to the model).
  struct Core;
  std::shared_ptr<Core> core_;
  std::thread thread_;
};

}  // namespace engine
