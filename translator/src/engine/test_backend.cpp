// The deterministic test engine.
#include "engine/test_backend.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

// Stands in for a real model: makeTestBackend() reads the options once, at load, and the backend
// then derives each reply from the source text alone. Failures leave as exceptions, from the
// factory for a load and from translate() for a text. The hook is shared by all backends and
// guarded by the mutex, as it may be set on one thread while another translates.
std::mutex hookMutex;
std::function<void(const std::string&)> translateHook;

class TestBackend final : public Backend {
 public:
  explicit TestBackend(const Options& options)
      : prefix_(options.get("test-prefix")),
        delayMs_(options.getInt("test-delay-ms", 0)),
        failure_(options.get("test-translate-error")),
        repeat_(options.getInt("test-repeat", 1)),
        failOn_(options.get("test-fail-on")) {}

  Response translate(const std::string& text, const ResponseOptions& options) override {
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(hookMutex);
      // Copied under the lock and called after it is released, so a hook that blocks does not also
      // block setTestTranslateHook().
      hook = translateHook;
    }
    if (hook) hook(text);
    if (delayMs_ > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
    if (!failure_.empty()) throw std::runtime_error(failure_);
    if (!failOn_.empty() && text.find(failOn_) != std::string::npos)
      throw std::runtime_error("test engine refused: " + failOn_);

    std::string output = prefix_;
    // The prefix is written once, outside the loop: prefix "X: ", repeat 2 and text "ab" give "X:
    // ABAB". A repeat of 0 leaves the prefix alone.
    for (long long i = 0; i < repeat_; ++i)
      for (char c : text) output += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    Response response;
    response.source = annotate(text);
    response.target = annotate(std::move(output));
    const std::size_t sentences = response.source.numSentences();
    response.alignments.resize(sentences);
    // If a prefix or repeat changes the number of sentences, the matrices stay empty, which means
    // unknown.
    if (options.alignment && response.target.numSentences() == sentences) {
      for (std::size_t s = 0; s < sentences; ++s) {
        const std::size_t sources = response.source.numWords(s);
        const std::size_t targets = response.target.numWords(s);
        Alignment& matrix = response.alignments[s];
        matrix.assign(targets, std::vector<float>(sources, 0.0f));
        // Two target words and three source words give the rows 1 0 0 and 0 1 0; surplus words on
        // either side stay at zero.
        for (std::size_t t = 0; t < targets && t < sources; ++t) matrix[t][t] = 1.0f;
      }
    }
    return response;
  }

 private:
  std::string prefix_;
  long long delayMs_;
  std::string failure_;
  long long repeat_;
  std::string failOn_;
};

}  // namespace

std::unique_ptr<Backend> makeTestBackend(const Options& options) {
  // Thrown before the log is written, so a refused load adds no line.
  if (options.has("test-load-error")) throw std::runtime_error(options.get("test-load-error"));
  // Lets tests in another process count loads: one line per load.
  if (options.has("test-load-log")) {
    if (std::FILE* log = std::fopen(options.get("test-load-log").c_str(), "a")) {
      std::fprintf(log, "%s\n", options.get("model-dir").c_str());
      std::fclose(log);
    }
  }
  return std::make_unique<TestBackend>(options);
}

void setTestTranslateHook(std::function<void(const std::string&)> hook) {
  std::lock_guard<std::mutex> lock(hookMutex);
  translateHook = std::move(hook);
}

}  // namespace engine
