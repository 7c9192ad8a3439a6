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
  for (std::size_t i = 0; i < block.size(); ++i) {
    const char c = block[i];
    if (c == '\\') {
      if (i + 1 >= block.size()) return false;  // an escape cut off from its character
      ++i;
      if (depth == 0) afterLastWord = i + 1;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      if (--depth < 0) return false;
    } else if (depth == 0 && c != ' ') {
      afterLastWord = i + 1;
    }
  }
  if (depth != 0) return false;
  // The HTML deformatter marks the end of a paragraph itself, before a
  // block-level tag; a second mark would come out as a stray full stop.
  if (afterLastWord > 0 && block[afterLastWord - 1] == '.' && block.compare(afterLastWord, 2, "[]") == 0) return true;
  block.insert(afterLastWord, ".[]");
  return true;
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

using Clock = std::chrono::steady_clock;

constexpr int kDeformat = 0;  // + format
constexpr int kChain = 2;
constexpr int kReformat = 3;  // + format
constexpr int kPrograms = 5;

const std::string kMarkPair(2, kBlockMark);

std::string blockTag(std::uint64_t seq) { return "[" + std::to_string(seq) + "]"; }

// The number of a reply's leading tag, 0 when it has none; `end` gets the
// position after the tag.
std::uint64_t leadingTag(const std::string& reply, std::size_t& end) {
  end = 0;
  if (reply.empty() || reply[0] != '[') return 0;
  std::uint64_t seq = 0;
  std::size_t i = 1;
  for (; i < reply.size() && reply[i] >= '0' && reply[i] <= '9' && i < 20; ++i) seq = seq * 10 + (reply[i] - '0');
  if (i == 1 || i >= reply.size() || reply[i] != ']') return 0;
  end = i + 1;
  return seq;
}

// Whether a block tag appears past the start: the replies of two blocks ran
// into one. Deformatted text never holds one: its brackets are escaped, and
// its blanks hold markup or white space, not a bare number.
bool holdsBlockTag(const std::string& reply, std::size_t from) {
  for (std::size_t i = from; i < reply.size(); ++i) {
    if (reply[i] == '\\') {
      ++i;
    } else if (reply[i] == '[') {
      std::size_t j = i + 1;
      while (j < reply.size() && reply[j] >= '0' && reply[j] <= '9') ++j;
      if (j > i + 1 && j < reply.size() && reply[j] == ']') return true;
    }
  }
  return false;
}

struct Item {
  std::uint64_t seq = 0;
  std::string text;
  ApertiumFormat format = ApertiumFormat::Text;
  ApertiumPipeline::Callback callback;
  int attempts = 0;
};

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

  // Ends every block in flight: `culprit` (0 for none known) and blocks that
  // were already sent again fail, the others go again through fresh programs.
  void recover(std::uint64_t culprit, const std::string& reason) {
    restarts.fetch_add(1);
    std::map<std::uint64_t, Item> items;
    items.swap(inFlight);
    std::string why;
    const bool restarted = startPrograms(&why);
    std::vector<Item> failed;
    for (auto& [seq, item] : items) {
      if (!restarted || seq == culprit || item.attempts > 0) {
        failed.push_back(std::move(item));
      } else {
        ++item.attempts;
        accept(std::move(item));
      }
    }
    for (Item& item : failed) {
      std::string text = item.seq == culprit || restarted ? reason : reason + " (" + why + ")";
      finish(item, false, std::move(text));
    }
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
      pendingWrite[kChain] += blockTag(seq);
      pendingWrite[kChain] += block;
      pendingWrite[kChain].push_back('\0');
      queues[kChain].push_back(seq);
    }
    return true;
  }

  bool onTranslated(const char* data, std::size_t size) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (data[i] != '\0') continue;
      chainReply.append(data + from, i - from);
      from = i + 1;
      auto& queue = queues[kChain];
      const std::uint64_t seq = queue.empty() ? 0 : queue.front();
      std::size_t tagEnd = 0;
      const std::uint64_t tagged = leadingTag(chainReply, tagEnd);
      auto item = inFlight.find(seq);
      if (seq == 0 || tagged != seq || item == inFlight.end() || holdsBlockTag(chainReply, tagEnd)) {
        // A later number: this block's end was lost. The same number with
        // another inside: two replies ran together. Anything else: the block
        // before answered more than once.
        const bool known = std::find(queue.begin(), queue.end(), tagged) != queue.end();
        const std::uint64_t culprit = seq != 0 && known ? seq : lastTranslated;
        recover(culprit, message("answered out of step."));
        return false;
      }
      lastTranslated = seq;
      queue.pop_front();
      const int format = static_cast<int>(item->second.format);
      pendingWrite[kReformat + format].append(chainReply, tagEnd, std::string::npos);
      pendingWrite[kReformat + format] += kMarkPair;
      queues[kReformat + format].push_back(seq);
      chainReply.clear();
    }
    chainReply.append(data + from, size - from);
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

  // Reads what program `index` has written; false after a recovery.
  bool readFrom(int index) {
    char buffer[65536];
    const ssize_t n = ::read(programs[index].outputFd(), buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n <= 0) {
      // The block the ended program was working on is the one to blame.
      recover(queues[index].empty() ? 0 : queues[index].front(), message("stopped."));
      return false;
    }
    lastProgress = Clock::now();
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
      recover(queues[index].empty() ? 0 : queues[index].front(), message("stopped."));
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
        // The oldest block is the one the stages are stuck on.
        recover(inFlight.begin()->first, message("stopped answering."));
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
