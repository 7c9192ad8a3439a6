// The engine service: a queue served by worker threads, an optional response
// cache, pivoting through two models, and the choice of backend per model.
#include "engine/engine.h"

#include <yaml-cpp/yaml.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "engine/apertium_backend.h"
#include "engine/test_backend.h"

namespace engine {

// Sentences and their words sit in two parallel vectors: entry i of one belongs to entry i of the
// other, so both must grow together here.
void AnnotatedText::appendSentence(ByteRange range, std::vector<ByteRange> words) {
  sentences_.push_back(range);
  words_.push_back(std::move(words));
}

std::string Options::get(const std::string& key, const std::string& fallback) const {
  auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

// Falls back in three cases: the key is absent, the value does not start with a number, or the
// number does not fit a long long. The last two arrive as exceptions from std::stoll.
long long Options::getInt(const std::string& key, long long fallback) const {
  auto found = values_.find(key);
  if (found == values_.end()) return fallback;
  try {
    return std::stoll(found->second);
  } catch (const std::exception&) {
    return fallback;
  }
}

std::shared_ptr<Options> parseOptionsFromFile(const std::string& path) {
  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::BadFile&) {
    throw std::runtime_error("Cannot read the model configuration " + path);
  } catch (const YAML::Exception& e) {
    throw std::runtime_error("The model configuration " + path + " is not valid YAML: " + e.what());
  }
  // An empty file loads as a null node and is therefore refused here too.
  if (!root.IsMap()) throw std::runtime_error("The model configuration " + path + " holds no options");
  auto options = std::make_shared<Options>();
  for (const auto& entry : root) {
    // The "" fallback keeps a key that is not a plain scalar from throwing; such an entry is
    // skipped.
    const std::string key = entry.first.as<std::string>("");
    if (key.empty()) continue;
    std::string value;
    if (entry.second.IsScalar()) {
      value = entry.second.as<std::string>("");
    } else if (entry.second.IsSequence()) {
      // A list is flattened to one string with a newline between items, so [a, b] is stored as
      // "a\nb". A null or a nested map leaves the value empty, but its key is still set.
      for (const auto& item : entry.second) {
        if (!value.empty()) value += '\n';
        if (item.IsScalar()) value += item.as<std::string>("");
      }
    }
    options->set(key, value);
  }
  // Set after the loop, so it replaces a model-dir given in the file itself.
  // "models/en/config.yml" yields "models/en", and a bare file name yields ".".
  const auto slash = path.find_last_of('/');
  options->set("model-dir", slash == std::string::npos ? "." : path.substr(0, slash));
  return options;
}

namespace {
// Serials are not reused within the process, so a model loaded again gets new cache keys and
// cannot be answered with entries of its predecessor.
std::atomic<std::uint64_t> nextModelSerial{1};
}  // namespace

TranslationModel::TranslationModel(std::shared_ptr<Options> options, std::size_t replicas)
    : serial_(nextModelSerial.fetch_add(1)), options_(std::move(options)) {
  if (!options_) throw std::runtime_error("No model options given");
  // The presence of the key decides, not its value, and apertium-mode wins when both keys are
  // there.
  if (options_->has("apertium-mode")) {
    backend_ = makeApertiumBackend(*options_, replicas == 0 ? 1 : replicas);
  } else if (options_->has("test-engine")) {
    backend_ = makeTestBackend(*options_);
  } else {
    throw std::runtime_error(
        "This model needs the neural translation engine, which is not part of this build. "
        "Only models whose configuration names an Apertium mode (apertium-mode) can be loaded.");
  }
}

TranslationModel::~TranslationModel() = default;

Response TranslationModel::translate(const std::string& text, const ResponseOptions& options) const {
  return backend_->translate(text, options);
}

void TranslationModel::translateAsync(const std::string& text, const ResponseOptions& options,
                                      ResponseCallback done) const {
  backend_->translateAsync(text, options, std::move(done));
}

// Fallback for backends without an asynchronous path of their own: it translates on the calling
// thread and calls `done` before returning. An exception becomes a response with the error set and
// the source still annotated.
void Backend::translateAsync(const std::string& text, const ResponseOptions& options, ResponseCallback done) {
  Response response;
  try {
    response = translate(text, options);
  } catch (const std::exception& e) {
    response = Response();
    response.source = annotate(text);
    response.error = e.what();
  }
  // Kept outside the try block, so an exception thrown by the callback is not taken for a failed
  // translation and `done` is not called a second time.
  done(std::move(response));
}

namespace {

// translate() and pivot() fill this by position, so the order of the fields matters.
struct Job {
  std::shared_ptr<TranslationModel> model;
  std::shared_ptr<TranslationModel> second;  // set for pivoting
  std::string text;
  AsyncService::CallbackType callback;
  ResponseOptions options;
};

// Chains the two soft alignments (target x pivot) * (pivot x source) where
// both legs split the text into the same sentences.
std::vector<Alignment> composeAlignments(const std::vector<Alignment>& first, const std::vector<Alignment>& second) {
  std::vector<Alignment> result;
  // With different sentence counts the legs cannot be paired, so each sentence of the first leg
  // gets an empty alignment.
  if (first.size() != second.size()) return std::vector<Alignment>(first.size());
  for (std::size_t s = 0; s < first.size(); ++s) {
    const Alignment& a = first[s];   // pivot x source
    const Alignment& b = second[s];  // target x pivot
    Alignment c;
    // The pivot word counts of both legs must agree, otherwise this sentence's alignment stays
    // empty. Only the first row of `b` is measured.
    if (!a.empty() && !b.empty() && b.front().size() == a.size()) {
      const std::size_t sources = a.front().size();
      c.assign(b.size(), std::vector<float>(sources, 0.0f));
      // Sums over the pivot words. With b[0] = {0.5, 0.5}, a[0] = {1, 0} and a[1] = {0, 1}, the
      // target word gets {0.5, 0.5}.
      for (std::size_t t = 0; t < b.size(); ++t)
        for (std::size_t p = 0; p < a.size(); ++p)
          for (std::size_t w = 0; w < sources && w < a[p].size(); ++w) c[t][w] += b[t][p] * a[p][w];
    }
    result.push_back(std::move(c));
  }
  return result;
}

// Everything that changes the answer has to be in the key. Model 3 without pivoting, with
// alignment and without HTML, gives "3:-a-", a NUL and the text. The text comes last, so its
// content cannot be mistaken for another field.
std::string cacheKey(const Job& job) {
  std::string key = std::to_string(job.model->serial());
  key += ':';
  key += job.second ? std::to_string(job.second->serial()) : std::string("-");
  key += job.options.alignment ? 'a' : '-';
  key += job.options.HTML ? 'h' : '-';
  key += '\0';
  key += job.text;
  return key;
}

}  // namespace

// Lets late answers of asynchronous backends find out whether the service
// still exists; held while a callback runs, so the service's end waits for it.
struct CallbackGuard {
  // Recursive, so that a thread already inside a callback can take it again without blocking
  // itself.
  std::recursive_mutex mutex;
  bool alive = true;
};

// `mutex` guards the queue and `stopping`, `cacheMutex` guards `lru` and `index`. `workers` and
// `cacheSize` are set before the threads start and only read afterwards, so they need no lock.
struct AsyncService::Impl {
  std::shared_ptr<CallbackGuard> guard = std::make_shared<CallbackGuard>();
  std::size_t workers = 1;
  std::size_t cacheSize = 0;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> queue;
  bool stopping = false;
  std::vector<std::thread> threads;

  std::mutex cacheMutex;
  std::list<std::pair<std::string, Response>> lru;
  std::unordered_map<std::string, std::list<std::pair<std::string, Response>>::iterator> index;

  bool fromCache(const std::string& key, Response& out) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto found = index.find(key);
    if (found == index.end()) return false;
    // Moves the entry to the front as the most recently used one. Splicing keeps list iterators
    // valid, so the index needs no update.
    lru.splice(lru.begin(), lru, found->second);
    out = found->second->second;
    return true;
  }

  void toCache(const std::string& key, const Response& response) {
    std::lock_guard<std::mutex> lock(cacheMutex);
    // Two workers can translate the same text at the same time; the answer stored first stays.
    if (index.count(key)) return;
    lru.emplace_front(key, response);
    index[key] = lru.begin();
    while (lru.size() > cacheSize) {
      // The index entry goes first, as its key is read from the list node that pop_back destroys.
      index.erase(lru.back().first);
      lru.pop_back();
    }
  }

  // Hands the job to its model; backends that answer later (Apertium keeps
  // many blocks in flight) leave this worker free for the next job at once.
  void submit(Job job) {
    const std::string key = cacheSize > 0 ? cacheKey(job) : std::string();
    Response cached;
    if (cacheSize > 0 && fromCache(key, cached)) {
      job.callback(std::move(cached));
      return;
    }
    std::shared_ptr<CallbackGuard> guardRef = guard;
    // `guardRef` is held by value and outlives the service; `this` may be touched only after the
    // `alive` check. The lock is held through the callback, so answers delivered here reach
    // callers one at a time.
    auto deliver = [this, guardRef, key, callback = std::move(job.callback)](Response&& response) {
      std::lock_guard<std::recursive_mutex> lock(guardRef->mutex);
      if (!guardRef->alive) return;
      // Failed answers are not cached, so the same request is tried again next time.
      if (cacheSize > 0 && response.error.empty()) toCache(key, response);
      callback(std::move(response));
    };
    const std::shared_ptr<TranslationModel> first = job.model;
    const std::shared_ptr<TranslationModel> second = job.second;
    const ResponseOptions options = job.options;
    // The callbacks hold the models: a translation keeps its models alive
    // even when the caller loads others meanwhile.
    first->translateAsync(
        job.text, options,
        [first, second, options, deliver = std::move(deliver)](Response&& response) mutable {
          // Without a second model, or after a failed first leg, the response goes out as it is.
          if (!second || !response.error.empty()) {
            deliver(std::move(response));
            return;
          }
          // A copy, because `response` is moved into the next callback within the same call that
          // passes this text.
          const std::string pivotText = response.target.text;
          second->translateAsync(
              pivotText, options,
              [first, leg1 = std::move(response), deliver = std::move(deliver)](Response&& leg) mutable {
                leg.alignments = composeAlignments(leg1.alignments, leg.alignments);
                // The caller gets the original source with the final target, not the pivot text.
                // An error of the second leg stays in `leg`.
                leg.source = std::move(leg1.source);
                deliver(std::move(leg));
              });
        });
  }

  void run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        // Stopping takes precedence over queued jobs.
        if (stopping) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      // Runs without the queue lock, so other workers can fetch jobs during a slow translation.
      submit(std::move(job));
    }
  }
};

AsyncService::AsyncService(const Config& config) : impl_(std::make_unique<Impl>()) {
  // A worker count of 0 would leave every request waiting for ever.
  impl_->workers = config.numWorkers == 0 ? 1 : config.numWorkers;
  impl_->cacheSize = config.cacheSize;
  for (std::size_t i = 0; i < impl_->workers; ++i) impl_->threads.emplace_back([this] { impl_->run(); });
}

AsyncService::~AsyncService() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Set under the lock, so a worker between testing the condition and going to sleep cannot miss
    // the wake-up. The callbacks of jobs cleared here are not called.
    impl_->stopping = true;
    impl_->queue.clear();
  }
  impl_->wake.notify_all();
  // Joined before the guard is taken: a worker delivering an answer needs the guard, and holding
  // it here would block both for ever.
  for (auto& thread : impl_->threads) thread.join();
  // Answers still on their way are dropped from here on.
  std::lock_guard<std::recursive_mutex> lock(impl_->guard->mutex);
  impl_->guard->alive = false;
}

void AsyncService::translate(std::shared_ptr<TranslationModel> model, std::string source, CallbackType callback,
                             const ResponseOptions& options) {
  if (!model) throw std::runtime_error("No translation model given");
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->queue.push_back(Job{std::move(model), nullptr, std::move(source), std::move(callback), options});
  }
  impl_->wake.notify_one();
}

void AsyncService::pivot(std::shared_ptr<TranslationModel> first, std::shared_ptr<TranslationModel> second,
                         std::string source, CallbackType callback, const ResponseOptions& options) {
  if (!first || !second) throw std::runtime_error("No translation model given");
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->queue.push_back(Job{std::move(first), std::move(second), std::move(source), std::move(callback), options});
  }
  impl_->wake.notify_one();
}

// Drops only jobs that no worker has taken yet, without calling their callbacks. Translations
// already handed to a model still answer, and the cache stays.
void AsyncService::clear() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->queue.clear();
}

std::size_t AsyncService::numWorkers() const { return impl_->workers; }

// Splits text into words at white space and into sentences at line ends and closing punctuation,
// as byte offsets. "Hi there. Ok" gives words 0-2, 3-9 and 10-12 and sentences 0-9 and 10-12, end
// excluded.
AnnotatedText annotate(std::string text) {
  AnnotatedText result;
  std::vector<ByteRange> words;
  std::size_t i = 0;
  const std::size_t n = text.size();
  // C-locale white space whatever the process locale is.
  auto isSpace = [&](std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    return c == ' ' || (c >= '\t' && c <= '\r');
  };
  auto closeSentence = [&]() {
    if (words.empty()) return;
    ByteRange range{words.front().begin, words.back().end};
    result.appendSentence(range, std::move(words));
    // A moved-from vector has no specified content, so it is cleared before it collects the next
    // sentence.
    words.clear();
  };
  while (i < n) {
    if (isSpace(i)) {
      if (text[i] == '\n') closeSentence();
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < n && !isSpace(i)) ++i;
    words.push_back({begin, i});
    // Looks past closing quotes and brackets for the sentence mark, so `end.")` still ends a
    // sentence. Only `last` moves; the stored word keeps these characters.
    std::size_t last = i;
    while (last > begin && std::string_view("\"')]}»").find(text[last - 1]) != std::string_view::npos) --last;
    if (last > begin && std::string_view(".!?").find(text[last - 1]) != std::string_view::npos) closeSentence();
  }
  // Closes a last sentence that has no final punctuation.
  closeSentence();
  // Moved only now, as the lambdas and the loop above read `text`.
  result.text = std::move(text);
  return result;
}

}  // namespace engine
