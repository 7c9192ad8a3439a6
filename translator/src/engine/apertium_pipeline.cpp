// The pipeline's own thread moves bytes between five programs with poll():
// texts into the deformatter, its blocks (numbered, NUL-ended) into the
// stages, their replies into the re-formatter, and its blocks back to the
// callers. Blocks of one pipeline never overtake each other in a program, so
// each program's replies are matched with a queue of block numbers.
#include "engine/apertium_pipeline.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <thread>
#include <unistd.h>

#include "engine/process_chain.h"

namespace engine {

std::string stripFramingBytes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\0' && c != kBlockMark) out.push_back(c);
  return out;
}

bool closeDeformattedBlock(std::string& block) {
  int depth = 0;
  std::size_t afterLastWord = 0;
  bool lastEscaped = false;  // an escaped full stop is text, not the mark
  std::size_t openedAt = 0;
  std::size_t afterEmptyBlank = 0;  // 0: none yet
  bool emptyBlankBefore = false;    // the last word follows an empty blank
  for (std::size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '\\') {
      if (i + 1 >= block.size()) return false;  // an escape cut off from its character
      ++i;
      if (depth == 0) {
        afterLastWord = i + 1;
        lastEscaped = true;
      }
    } else if (c == '[') {
      if (depth++ == 0) openedAt = i;
    } else if (c == ']') {
      if (--depth < 0) return false;
      if (depth == 0 && openedAt + 1 == i) afterEmptyBlank = i + 1;
    } else if (depth == 0 && c != ' ') {
      afterLastWord = i + 1;
      lastEscaped = false;
      emptyBlankBefore = afterEmptyBlank != 0 && afterEmptyBlank == i;
    }
  }
  if (depth != 0) return false;
  // The empty blank keeps the full stop a word of its own: the analyser
  // reads "Hi@you." as one address, and the sentence would run on into the
  // next block of a batch.
  // The HTML deformatter marks the end of a paragraph itself, before a
  // block-level tag; a second mark would come out as a stray full stop.
  if (afterLastWord > 0 && !lastEscaped && block[afterLastWord - 1] == '.' && block.compare(afterLastWord, 2, "[]") == 0) {
    if (!emptyBlankBefore) block.insert(afterLastWord - 1, "[]");
    return true;
  }
  block.insert(afterLastWord, "[].[]");
  return true;
}

void reopenTranslatedBlock(std::string& part) {
  // The re-formatter drops every full stop followed by an empty blank, so
  // only the mark itself may look like that when it gets there.
  for (std::size_t at = part.rfind("[].[]"); at != std::string::npos; at = at == 0 ? std::string::npos : part.rfind("[].[]", at - 1)) {
    std::size_t slashes = 0;
    while (slashes < at && part[at - 1 - slashes] == '\\') ++slashes;
    if (slashes % 2 == 0) {
      part.erase(at, 2);
      return;
    }
  }
}

bool MarkedStreamReader::feed(const char* data, std::size_t size, std::vector<std::string>& blocks) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (expectSecondMark_) {
      if (c != kBlockMark) return false;
      expectSecondMark_ = false;
    } else if (c == kBlockMark) {
      blocks.push_back(std::move(current_));
      current_.clear();
      expectSecondMark_ = true;
    } else {
      current_.push_back(c);
    }
  }
  return true;
}

namespace {

std::string blockTag(std::uint64_t seq) { return "[" + std::to_string(seq) + "]"; }

// The number of a reply's leading tag, 0 when it has none; `end` gets the
// position after the tag.
std::uint64_t leadingTag(const std::string_view& reply, std::size_t& end) {
  end = 0;
  if (reply.empty() || reply[0] != '[') return 0;
  std::uint64_t seq = 0;
  std::size_t i = 1;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && i < 20; ++i) seq = seq * 10 + (reply[i] - '0');
  if (i == 1 || i >= reply.size() || reply[i] != ']') return 0;
  end = i + 1;
  return seq;
}

// Every block number in a reply with its position. Deformatted text never
// holds one: its brackets are escaped, and its blanks hold markup or white
// space, not a bare number.
void findBlockTags(const std::string& reply, std::vector<std::pair<std::uint64_t, std::size_t>>& tags) {
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (reply[i] == '\\') {
      ++i;
    } else if (reply[i] == '[') {
      std::size_t end = 0;
      const std::uint64_t seq = leadingTag(std::string_view(reply).substr(i, 24), end);
      if (seq != 0) tags.emplace_back(seq, i);
    }
  }
}

}  // namespace

BatchReply splitBatchReply(const std::string& reply, const std::vector<std::uint64_t>& batch) {
  BatchReply result;
  std::size_t tagEnd = 0;
  result.first = leadingTag(reply, tagEnd);
  if (batch.empty() || result.first != batch.front()) return result;
  std::vector<std::pair<std::uint64_t, std::size_t>> tags;  // number, position
  findBlockTags(reply, tags);
  for (const auto& tag : tags) {
    if (std::find(batch.begin(), batch.end(), tag.first) == batch.end()) {
      result.kind = BatchReply::Foreign;
      return result;
    }
  }
  bool inOrder = tags.size() == batch.size();
  for (std::size_t k = 0; inOrder && k < tags.size(); ++k) inOrder = tags[k].first == batch[k];
  if (!inOrder) {
    result.kind = BatchReply::Muddled;
    return result;
  }
  for (std::size_t k = 0; k < tags.size(); ++k) {
    const std::size_t begin = tags[k].second + blockTag(tags[k].first).size();
    const std::size_t end = k + 1 < tags.size() ? tags[k + 1].second : reply.size();
    result.parts.push_back(reply.substr(begin, end - begin));
  }
  result.kind = BatchReply::Whole;
  return result;
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDeformat = 0;  // + format
constexpr int kChain = 2;
constexpr int kReformat = 3;  // + format
constexpr int kPrograms = 5;

const std::string kMarkPair(2, kBlockMark);

struct Item {
  std::uint64_t seq = 0;
  std::string text;
  ApertiumFormat format = ApertiumFormat::Text;
  ApertiumPipeline::Callback callback;
  int attempts = 0;
  std::string deformatted;  // closed, ready for the stages
  bool alone = false;       // sent in a block of its own (after a muddled batch)
};

// Blocks waiting for the stages go together, up to these limits, while
// this many batches are already on their way (enough to keep the dozen
// stages busy one behind the other); a block that finds the stages idle
// goes at once, so a single line never waits for company.
constexpr std::size_t kBatchesInFlight = 6;
constexpr std::size_t kBatchItems = 256;
constexpr std::size_t kBatchBytes = 256 * 1024;
// Restarts without a known culprit a block may live through.
constexpr int kSuspicions = 2;

}  // namespace

struct ApertiumPipeline::Core {
  std::string name;
  ApertiumStages stages;
  int stallMs = 5000;
  int startMs = 20000;

  std::mutex incomingMutex;
  std::deque<Item> incoming;
  bool stopping = false;
  int wake[2] = {-1, -1};
  std::atomic<std::size_t> load{0};
  std::atomic<int> restarts{0};

  // Owned by the pipeline's thread once it runs.
  ProcessChain programs[kPrograms];
  std::string pendingWrite[kPrograms];
  MarkedStreamReader readers[kPrograms];
  std::string chainReply;
  std::deque<std::uint64_t> queues[kPrograms];
  std::map<std::uint64_t, Item> inFlight;
  std::uint64_t nextSeq = 1;
  std::uint64_t lastTranslated = 0;
  std::deque<std::uint64_t> ready;                   // deformatted, waiting for the stages
  std::deque<std::vector<std::uint64_t>> batches;    // in the stages, oldest first
  Clock::time_point lastProgress;
  bool healthy = false;

  ~Core() {
    for (int fd : wake)
      if (fd >= 0) ::close(fd);
  }

  std::string message(const std::string& what) const { return "The Apertium mode " + name + " " + what; }

  bool startPrograms(std::string* why) {
    healthy = false;
    for (auto& program : programs) program.stop();
    for (int i = 0; i < kPrograms; ++i) {
      pendingWrite[i].clear();
      queues[i].clear();
      readers[i] = MarkedStreamReader();
    }
    chainReply.clear();
    ready.clear();
    batches.clear();
    const std::vector<std::vector<std::string>> single[kPrograms] = {
        {stages.deformat[0]}, {stages.deformat[1]}, stages.translate, {stages.reformat[0]}, {stages.reformat[1]}};
    for (int i = 0; i < kPrograms; ++i) {
      if (!programs[i].start(single[i], why)) return false;
    }
    // Each program must answer once before it is trusted with real blocks;
    // this also catches a missing data file, which only ends the program.
    std::string reply;
    if (!programs[kChain].exchange(blockTag(0) + ".[]", reply, startMs) || reply.rfind(blockTag(0), 0) != 0) {
      if (why) *why = "the translation stages did not answer (a program or data file is missing)";
      return false;
    }
    for (int format = 0; format < 2; ++format) {
      std::string rest;
      if (!programs[kDeformat + format].exchangeUntil("x" + kMarkPair, kBlockMark, reply, startMs, &rest) ||
          reply != "x") {
        if (why) *why = "the deformatter did not answer";
        return false;
      }
      readers[kDeformat + format] = MarkedStreamReader(true);
      std::vector<std::string> none;
      if (!readers[kDeformat + format].feed(rest.data(), rest.size(), none) || !none.empty()) return false;
      if (!programs[kReformat + format].exchangeUntil("x.[]" + kMarkPair, kBlockMark, reply, startMs, &rest) ||
          reply.rfind('x', 0) != 0) {
        if (why) *why = "the re-formatter did not answer";
        return false;
      }
      readers[kReformat + format] = MarkedStreamReader(true);
      if (!readers[kReformat + format].feed(rest.data(), rest.size(), none) || !none.empty()) return false;
    }
    healthy = true;
    return true;
  }

  void accept(Item item) {
    item.seq = nextSeq++;
    const int format = static_cast<int>(item.format);
    if (inFlight.empty()) lastProgress = Clock::now();
    pendingWrite[kDeformat + format] += stripFramingBytes(item.text);
    pendingWrite[kDeformat + format] += kMarkPair;
    queues[kDeformat + format].push_back(item.seq);
    inFlight.emplace(item.seq, std::move(item));
  }

  void finish(Item& item, bool ok, std::string text) {
    load.fetch_sub(1);
    if (item.callback) item.callback(ok, std::move(text));
  }

  // Ends every block in flight. `culprit` (0 when it is not known) fails;
  // the others go again through fresh programs. When the culprit is not
  // known they go one block at a time, so that the next failure names it,
  // and a block under suspicion twice fails too.
  void recover(std::uint64_t culprit, const std::string& reason) {
    restarts.fetch_add(1);
    std::map<std::uint64_t, Item> items;
    items.swap(inFlight);
    std::string why;
    const bool restarted = startPrograms(&why);
    std::vector<Item> failed;
    for (auto& [seq, item] : items) {
      if (!restarted || seq == culprit || (culprit == 0 && item.attempts >= kSuspicions)) {
        failed.push_back(std::move(item));
        continue;
      }
      if (culprit == 0) {
        ++item.attempts;
        item.alone = true;
      }
      accept(std::move(item));
    }
    for (Item& item : failed) {
      std::string text = restarted ? reason : reason + " (" + why + ")";
      finish(item, false, std::move(text));
    }
  }

  // The block the stages are stuck on: the oldest one, unless it travels
  // with others.
  std::uint64_t stalledBlock() const {
    if (inFlight.empty()) return 0;
    const std::uint64_t oldest = inFlight.begin()->first;
    for (const auto& batch : batches)
      if (batch.size() > 1 && std::find(batch.begin(), batch.end(), oldest) != batch.end()) return 0;
    return oldest;
  }

  // Returns false when the pipeline had to be recovered.
  bool onDeformatted(int format, std::vector<std::string>& blocks) {
    for (std::string& block : blocks) {
      auto& queue = queues[kDeformat + format];
      if (queue.empty()) {
        recover(0, message("answered out of step."));
        return false;
      }
      const std::uint64_t seq = queue.front();
      queue.pop_front();
      if (!closeDeformattedBlock(block)) {
        recover(seq, "The text could not be prepared for translation: its markup is not closed.");
        return false;
      }
      inFlight.at(seq).deformatted = std::move(block);
      ready.push_back(seq);
    }
    sendReady();
    return true;
  }

  // Every block carries its number in a blank of its own; its end mark
  // "[].[]" ends a sentence, so blocks sent together are translated as they
  // would be alone.
  void sendReady() {
    while (!ready.empty() && batches.size() < kBatchesInFlight) {
      std::vector<std::uint64_t> batch;
      std::size_t bytes = 0;
      while (!ready.empty() && batch.size() < kBatchItems && bytes < kBatchBytes) {
        Item& item = inFlight.at(ready.front());
        if (item.alone && !batch.empty()) break;
        batch.push_back(item.seq);
        bytes += item.deformatted.size();
        pendingWrite[kChain] += blockTag(item.seq);
        pendingWrite[kChain] += item.deformatted;
        ready.pop_front();
        if (item.alone) break;
      }
      pendingWrite[kChain].push_back('\0');
      if (batches.empty() && queues[kReformat].empty() && queues[kReformat + 1].empty()) lastProgress = Clock::now();
      batches.push_back(std::move(batch));
    }
  }

  bool onTranslated(const char* data, std::size_t size) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] != '\0') continue;
      chainReply.append(data + from, i - from);
      from = i + 1;
      if (!onBatchReply()) return false;
      chainReply.clear();
    }
    chainReply.append(data + from, size - from);
    sendReady();
    return true;
  }

  // Splits one reply of the stages at the block numbers and passes each
  // block's part on to its re-formatter.
  bool onBatchReply() {
    if (batches.empty()) {
      recover(lastTranslated, message("answered out of step."));
      return false;
    }
    const std::vector<std::uint64_t> batch = batches.front();
    BatchReply split = splitBatchReply(chainReply, batch);
    if (split.kind == BatchReply::WrongStart) {
      // A later number: this batch's end was lost. Anything else: the
      // batch before answered more than once.
      bool later = false;
      for (const auto& waiting : batches)
        for (std::uint64_t seq : waiting) later = later || seq == split.first;
      recover(later && batch.size() == 1 ? batch.front() : (later ? 0 : lastTranslated),
              message("answered out of step."));
      return false;
    }
    if (split.kind == BatchReply::Foreign) {
      // Two replies ran together: the stages lost an end marker.
      recover(batch.size() == 1 ? batch.front() : 0, message("answered out of step."));
      return false;
    }
    batches.pop_front();
    lastTranslated = batch.back();
    if (split.kind == BatchReply::Muddled) {
      // The stages moved a number: the framing held, so only this batch's
      // blocks go again, each on its own.
      std::vector<Item> failed;
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) {  // back to the front of the line, in order
        const std::uint64_t seq = *it;
        Item& item = inFlight.at(seq);
        if (item.attempts >= kSuspicions || batch.size() == 1) {
          failed.push_back(std::move(item));
          inFlight.erase(seq);
          continue;
        }
        ++item.attempts;
        item.alone = true;
        ready.push_front(seq);
      }
      for (Item& item : failed) finish(item, false, message("lost the place of a text in its reply."));
      return true;
    }
    for (std::size_t k = 0; k < batch.size(); ++k) {
      const int format = static_cast<int>(inFlight.at(batch[k]).format);
      reopenTranslatedBlock(split.parts[k]);
      pendingWrite[kReformat + format] += split.parts[k];
      pendingWrite[kReformat + format] += kMarkPair;
      queues[kReformat + format].push_back(batch[k]);
    }
    return true;
  }

  bool onReformatted(int format, std::vector<std::string>& blocks) {
    for (std::string& block : blocks) {
      auto& queue = queues[kReformat + format];
      auto item = queue.empty() ? inFlight.end() : inFlight.find(queue.front());
      if (item == inFlight.end()) {
        recover(0, message("answered out of step."));
        return false;
      }
      queue.pop_front();
      Item done = std::move(item->second);
      inFlight.erase(item);
      finish(done, true, std::move(block));
    }
    return true;
  }

  // The block program `index` is busy with, when it is known.
  std::uint64_t workingOn(int index) const {
    if (index != kChain) return queues[index].empty() ? 0 : queues[index].front();
    return !batches.empty() && batches.front().size() == 1 ? batches.front().front() : 0;
  }

  // Reads what program `index` has written; false after a recovery.
  bool readFrom(int index) {
    char buffer[65536];
    const ssize_t n = ::read(programs[index].outputFd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n <= 0) {
      // The block the ended program was working on is the one to blame.
      recover(workingOn(index), message("stopped."));
      return false;
    }
    // Only answers count as progress: the deformatter keeps taking new
    // lines while the stages sit on an old one.
    if (index >= kChain) lastProgress = Clock::now();
    const auto size = static_cast<std::size_t>(n);
    if (index == kChain) return onTranslated(buffer, size);
    std::vector<std::string> blocks;
    if (!readers[index].feed(buffer, size, blocks)) {
      recover(0, message("answered out of step."));
      return false;
    }
    return index < kChain ? onDeformatted(index - kDeformat, blocks) : onReformatted(index - kReformat, blocks);
  }

  bool writeTo(int index) {
    std::string& pending = pendingWrite[index];
    const ssize_t n = ::write(programs[index].inputFd(), pending.data(), pending.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n < 0) {
      recover(workingOn(index), message("stopped."));
      return false;
    }
    pending.erase(0, static_cast<std::size_t>(n));
    return true;
  }

  void takeIncoming(std::deque<Item>& items) {
    for (Item& item : items) {
      if (!healthy) {
        // Started programs failed before: one more try for new work.
        std::string why;
        if (!startPrograms(&why)) {
          finish(item, false, message("cannot run: " + why));
          continue;
        }
      }
      accept(std::move(item));
    }
    items.clear();
  }

  void run() {
    std::deque<Item> arrived;
    for (;;) {
      pollfd fds[1 + 2 * kPrograms];
      fds[0] = {wake[0], POLLIN, 0};
      for (int i = 0; i < kPrograms; ++i) {
        const bool up = healthy && programs[i].running();
        fds[1 + i] = {up ? programs[i].outputFd() : -1, POLLIN, 0};
        fds[1 + kPrograms + i] = {up && !pendingWrite[i].empty() ? programs[i].inputFd() : -1, POLLOUT, 0};
      }
      int timeout = -1;
      if (!inFlight.empty()) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress);
        timeout = static_cast<int>(std::max<long long>(0, stallMs - waited.count()));
      }
      const int ready = ::poll(fds, 1 + 2 * kPrograms, timeout);
      if (ready < 0 && errno != EINTR) break;
      if (fds[0].revents & POLLIN) {
        char drain[256];
        while (::read(wake[0], drain, sizeof drain) > 0) {
        }
        std::lock_guard<std::mutex> lock(incomingMutex);
        if (stopping) break;
        arrived.swap(incoming);
      }
      takeIncoming(arrived);
      bool recovered = false;
      for (int i = 0; i < kPrograms && !recovered; ++i) {
        if (fds[1 + kPrograms + i].fd >= 0 && (fds[1 + kPrograms + i].revents & (POLLOUT | POLLERR | POLLHUP)))
          recovered = !writeTo(i);
      }
      for (int i = 0; i < kPrograms && !recovered; ++i) {
        if (fds[1 + i].fd >= 0 && (fds[1 + i].revents & (POLLIN | POLLERR | POLLHUP))) recovered = !readFrom(i);
      }
      if (recovered || inFlight.empty()) continue;
      if (Clock::now() - lastProgress >= std::chrono::milliseconds(stallMs)) {
        recover(stalledBlock(), message("stopped answering."));
      }
    }
    for (auto& program : programs) program.stop();
    std::deque<Item> left;
    {
      std::lock_guard<std::mutex> lock(incomingMutex);
      left.swap(incoming);
    }
    for (auto& [seq, item] : inFlight) finish(item, false, "The translation was abandoned.");
    inFlight.clear();
    for (Item& item : left) finish(item, false, "The translation was abandoned.");
  }
};

ApertiumPipeline::ApertiumPipeline(std::string name, ApertiumStages stages, int stallMs, int startMs)
    : core_(std::make_shared<Core>()) {
  core_->name = std::move(name);
  core_->stages = std::move(stages);
  core_->stallMs = stallMs;
  core_->startMs = startMs;
}

ApertiumPipeline::~ApertiumPipeline() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(core_->incomingMutex);
    core_->stopping = true;
  }
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(core_->wake[1], &byte, 1);
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // the loop ends after this callback; it holds the core
  } else {
    thread_.join();
  }
}

bool ApertiumPipeline::start(std::string* why) {
  if (thread_.joinable()) return true;
  if (pipe2(core_->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  if (!core_->startPrograms(why)) {
    for (auto& program : core_->programs) program.stop();
    return false;
  }
  std::shared_ptr<Core> core = core_;
  thread_ = std::thread([core] { core->run(); });
  return true;
}

void ApertiumPipeline::submit(std::string text, ApertiumFormat format, Callback callback) {
  Item item;
  item.text = std::move(text);
  item.format = format;
  item.callback = std::move(callback);
  core_->load.fetch_add(1);
  {
    std::lock_guard<std::mutex> lock(core_->incomingMutex);
    if (!core_->stopping && thread_.joinable()) {
      core_->incoming.push_back(std::move(item));
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = ::write(core_->wake[1], &byte, 1);
      return;
    }
  }
  core_->finish(item, false, core_->message("is not running."));
}

std::size_t ApertiumPipeline::load() const { return core_->load.load(); }

int ApertiumPipeline::restarts() const { return core_->restarts.load(); }

}  // namespace engine
