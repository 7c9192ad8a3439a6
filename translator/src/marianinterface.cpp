// Driver worker: model requests go before inputs, a newer request replaces
// one not yet taken, and a model change or shutdown abandons a running
// translation. One mutex and one condition variable serve both waits, so a
// wake-up can never fall between a test and a wait.
#include "marianinterface.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/engine.h"
#include "model.h"

namespace {

// Hands work from the caller's thread to one worker through two single-request slots in Impl.
// setModel and translate fill the slots; runWorker moves one request out at a time, processes it
// without holding the lock and reports by signals. The engine's callback stores its answer in a
// ResultHolder and wakes the worker through Sync. The slots and stopRequested are touched only
// under Sync's mutex. A non-empty model path must be set before translate accepts input.
bool isCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Carries its own copies of path and settings, so the worker never reads model_, which stays with
// the caller's thread.
struct ModelRequest {
  std::string modelPath;
  EngineSettings settings;
};

struct InputRequest {
  std::string text;
  engine::ResponseOptions options;
  quint64 serial = 0;
};

// What the engine's callback fills in; shared with the callback so that a
// late answer to an abandoned request lands here and is dropped.
struct ResultHolder {
  // Empty until the callback has run; the worker's second wait tests exactly this.
  std::optional<engine::Response> response;
  int wordsPerSecond = -1;
  // Comes from std::async, so releasing the last reference blocks until the count has finished.
  std::shared_future<int> words;
  std::chrono::steady_clock::time_point start;
};

// Held by shared_ptr in Impl, the worker and each callback, so a late callback still finds a live
// mutex after Impl is gone.
struct Sync {
  std::mutex mutex;
  std::condition_variable wake;
};

}  // namespace

struct MarianInterface::Impl {
  std::shared_ptr<Sync> sync = std::make_shared<Sync>();
  std::unique_ptr<ModelRequest> pendingModel;
  std::unique_ptr<InputRequest> pendingInput;
  bool stopRequested = false;
  quint64 lastSerial = 0;  // touched on the caller's thread only
  std::thread worker;
};

// Counts each step from white space into a word, so leading, trailing and repeated spaces add
// nothing: "  ab c" gives 2.
int countWords(const std::string& text) {
  int words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool space = isCSpace(static_cast<unsigned char>(c));
    if (!space && !inWord) ++words;
    inWord = !space;
  }
  return words;
}

// Three words in two seconds are 1.5, reported as 2. Five words in 0 ns are taken as 5 per
// nanosecond, or 5e9, and reported as INT_MAX.
int wordsPerSecond(int words, std::int64_t elapsedNanoseconds) {
  const double seconds = static_cast<double>(std::max<std::int64_t>(elapsedNanoseconds, 1)) / 1e9;
  const double rate = std::ceil(static_cast<double>(words) / seconds);
  // The limit is tested while the rate is still a double, because converting an out-of-range
  // double to int is undefined.
  return rate >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rate);
}

std::shared_ptr<engine::Options> makeEngineConfig(const QString& modelPath, const EngineSettings& settings) {
  // A system Apertium pair has a mode file instead of a model folder.
  const QString systemMode = systemPairMode(modelPath);
  auto options = systemMode.isEmpty()
                     ? engine::parseOptionsFromFile(modelPath.toStdString() + "/config.intgemm8bitalpha.yml")
                     : std::make_shared<engine::Options>();
  if (!systemMode.isEmpty()) options->set("apertium-mode", systemMode.toStdString());
  // Set after the file is parsed, so these values apply to both kinds of model whatever the file
  // holds.
  options->set("cpu-threads", std::to_string(settings.cpuThreads));
  options->set("workspace", std::to_string(settings.workspace));
  options->set("mini-batch-words", "1000");
  options->set("alignment", "soft");
  options->set("quiet", "true");
  return options;
}

MarianInterface::MarianInterface(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>()) {
  // Started in the constructor body, when impl_ already exists, since runWorker reads it at once.
  impl_->worker = std::thread([this] { runWorker(); });
}

MarianInterface::~MarianInterface() {
  {
    std::lock_guard<std::mutex> lock(impl_->sync->mutex);
    impl_->stopRequested = true;
    // runWorker looks at the slots before it considers stopping, so they are emptied here to keep
    // a waiting request from being started first.
    impl_->pendingModel.reset();
    impl_->pendingInput.reset();
    impl_->sync->wake.notify_all();
  }
  // Joined after the lock is released, because the worker needs the mutex to leave its wait. Impl
  // is destroyed only after this.
  impl_->worker.join();
}

void MarianInterface::setModel(const QString& modelPath, const EngineSettings& settings) {
  model_ = modelPath;
  // An empty path queues nothing: the worker keeps what it has loaded, but translate now returns
  // 0.
  if (modelPath.isEmpty()) return;
  auto request = std::make_unique<ModelRequest>(ModelRequest{modelPath.toStdString(), settings});
  // Declared outside the locked block so that the replaced request is freed after the mutex is
  // released.
  std::unique_ptr<ModelRequest> replaced;
  {
    std::lock_guard<std::mutex> lock(impl_->sync->mutex);
    replaced = std::move(impl_->pendingModel);
    impl_->pendingModel = std::move(request);
    impl_->sync->wake.notify_all();
  }
}

quint64 MarianInterface::translate(const QString& input, bool html) {
  if (model_.isEmpty()) return 0;
  auto request = std::make_unique<InputRequest>();
  // Serials rise by one from 1. A request replaced before the worker takes it gets no inputDone:
  // if 2 and 3 arrive while 1 is running, only 1 and 3 are reported.
  request->serial = ++impl_->lastSerial;
  const quint64 serial = request->serial;
  request->text = input.toStdString();
  request->options.qualityScores = false;
  request->options.alignment = true;
  request->options.HTML = html;
  request->options.sentenceMappings = false;
  std::unique_ptr<InputRequest> replaced;
  {
    std::lock_guard<std::mutex> lock(impl_->sync->mutex);
    replaced = std::move(impl_->pendingInput);
    impl_->pendingInput = std::move(request);
    impl_->sync->wake.notify_all();
  }
  return serial;
}

void MarianInterface::runWorker() {
  const std::shared_ptr<Sync> sync = impl_->sync;
  std::unique_ptr<engine::AsyncService> service;
  std::shared_ptr<engine::TranslationModel> model;

  for (;;) {
    std::unique_ptr<ModelRequest> modelRequest;
    std::unique_ptr<InputRequest> inputRequest;
    {
      std::unique_lock<std::mutex> lock(sync->mutex);
      // The predicate is checked before sleeping, so a request queued while the worker was busy is
      // seen without a new notification.
      sync->wake.wait(lock, [this] { return impl_->pendingModel || impl_->pendingInput || impl_->stopRequested; });
      if (impl_->pendingModel) {
        modelRequest = std::move(impl_->pendingModel);
      } else if (impl_->pendingInput) {
        inputRequest = std::move(impl_->pendingInput);
      } else {
        break;
      }
    }
    // Emitted without the lock, since a directly connected slot may call setModel or translate,
    // which take the same non-recursive mutex.
    emit pendingChanged(true);

    try {
      if (modelRequest) {
        engine::AsyncService::Config config;
        // A cpuThreads setting of 0 still gives one worker.
        config.numWorkers = std::max<std::uint64_t>(1, modelRequest->settings.cpuThreads);
        config.cacheSize = modelRequest->settings.cacheTranslations ? 65536 : 0;
        service.reset();  // never two services at once
        service = std::make_unique<engine::AsyncService>(config);
        auto options = makeEngineConfig(QString::fromStdString(modelRequest->modelPath), modelRequest->settings);
        auto loaded = std::make_shared<engine::TranslationModel>(options, config.numWorkers);
        model = std::move(loaded);
      } else if (model && service) {
        auto holder = std::make_shared<ResultHolder>();
        // std::async copies the text here, so this must come before the text is moved into the
        // service below.
        holder->words = std::async(std::launch::async, countWords, inputRequest->text).share();
        holder->start = std::chrono::steady_clock::now();
        service->translate(
            model, std::move(inputRequest->text),
            [sync, holder](engine::Response&& response) {
              const auto now = std::chrono::steady_clock::now();
              // The end time is taken before this call and the lock after it, so waiting for the
              // count neither lengthens the measured time nor blocks other threads.
              const int words = holder->words.get();
              const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - holder->start).count();
              std::lock_guard<std::mutex> lock(sync->mutex);
              holder->response = std::move(response);
              holder->wordsPerSecond = wordsPerSecond(words, elapsed);
              sync->wake.notify_all();
            },
            inputRequest->options);

        std::optional<engine::Response> answer;
        int speed = -1;
        {
          std::unique_lock<std::mutex> lock(sync->mutex);
          // A new input is not among the reasons to wake: it waits until the running translation
          // ends.
          sync->wake.wait(lock, [&] {
            return holder->response.has_value() || impl_->stopRequested || impl_->pendingModel != nullptr;
          });
          // Tested first, so an answer that is already there is delivered even if a stop or a new
          // model arrived with it.
          if (holder->response) {
            answer = std::move(holder->response);
            speed = holder->wordsPerSecond;
          }
        }
        if (!answer) {
          service->clear();
        } else if (!answer->error.empty()) {
          emit error(QString::fromStdString(answer->error));
        } else {
          emit translationReady(Translation(std::move(*answer), speed));
        }
      }
    } catch (const std::exception& e) {
      // Caught inside the loop, so the worker lives on for the next request; an exception leaving
      // the thread function would end the process.
      emit error(QString::fromUtf8(e.what()));
    }
    // Reached after success, failure, abandonment and a missing model alike. Only the text was
    // moved out above, so the serial is still valid.
    if (inputRequest) emit inputDone(inputRequest->serial);
    emit pendingChanged(false);
  }
  // The service goes first, while the model it worked with is still held.
  service.reset();
  model.reset();
}
