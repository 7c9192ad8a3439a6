// The engine service itself: sentence and word ranges, worker count, cache,
// pivoting with composed alignments, and clearing queued work.
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

#include "engine/engine.h"
#include "engine/test_backend.h"

namespace {

// Drives the engine service through callbacks and checks the text, alignments and call counts that
// come back. Most service tests go through run, which turns one asynchronous request into a
// blocking call, with models whose output is easy to predict: upper-cased text behind an optional
// prefix. Two tests install a global translate hook and clear it at their end, because the hook
// refers to their local variables.
std::shared_ptr<engine::TranslationModel> testModel(const std::string& prefix = {}) {
  auto options = std::make_shared<engine::Options>();
  options->set("test-engine", "upper");
  options->set("test-prefix", prefix);
  return std::make_shared<engine::TranslationModel>(options, 1);
}

// Passing a second model selects pivot instead of translate. The callback holds a reference to the
// local promise, which stays valid because get() blocks until the callback has delivered the
// response.
engine::Response run(engine::AsyncService& service, std::shared_ptr<engine::TranslationModel> model,
                     const std::string& text, std::shared_ptr<engine::TranslationModel> second = nullptr) {
  std::promise<engine::Response> promise;
  auto future = promise.get_future();
  engine::ResponseOptions options;
  options.alignment = true;
  auto callback = [&promise](engine::Response&& r) { promise.set_value(std::move(r)); };
  if (second) {
    service.pivot(model, second, text, callback, options);
  } else {
    service.translate(model, text, callback, options);
  }
  return future.get();
}

TEST(EngineAnnotateTest, SentencesAndWords) {
  // The full stop inside the quotes ends the third sentence together with its closing quote, which
  // leaves "ok" as a fourth sentence of one word.
  const engine::AnnotatedText text = engine::annotate("Hi there. How are you?\n  Fine \"thanks.\" ok");
  ASSERT_EQ(text.numSentences(), 4u);
  EXPECT_EQ(text.numWords(0), 2u);
  EXPECT_EQ(text.numWords(1), 3u);
  EXPECT_EQ(text.numWords(2), 2u);
  EXPECT_EQ(text.numWords(3), 1u);
  // Offsets count from the start of the whole text: "Hi there." fills 0 to 8 and a space is at 9,
  // so "How" begins at 10. The 12 characters of "How are you?" then put the exclusive end at 22.
  EXPECT_EQ(text.word(1, 0).begin, 10u);
  EXPECT_EQ(text.sentence(1).end, 22u);
  EXPECT_EQ(engine::annotate("   ").numSentences(), 0u);
}

TEST(EngineServiceTest, ZeroWorkersBecomeOne) {
  engine::AsyncService service({0, 0});
  EXPECT_EQ(service.numWorkers(), 1u);
  EXPECT_EQ(run(service, testModel(), "abc d").target.text, "ABC D");
}

TEST(EngineServiceTest, CacheAnswersRepeatsWithoutTheEngine) {
  int calls = 0;
  engine::setTestTranslateHook([&calls](const std::string&) { ++calls; });
  engine::AsyncService service({1, 16});
  auto model = testModel();
  EXPECT_EQ(run(service, model, "same").target.text, "SAME");
  EXPECT_EQ(run(service, model, "same").target.text, "SAME");
  // The hook counts engine runs, so two equal answers with one call show that the second did not
  // reach the engine.
  EXPECT_EQ(calls, 1);
  engine::setTestTranslateHook(nullptr);
}

TEST(EngineServiceTest, PivotChainsBothModels) {
  engine::AsyncService service({2, 0});
  const engine::Response response = run(service, testModel("1"), "a b", testModel("2"));
  EXPECT_EQ(response.source.text, "a b");
  // The first model turns "a b" into "1A B", and the second puts its own prefix in front of that,
  // giving "21A B".
  EXPECT_EQ(response.target.text, "21A B");
  ASSERT_EQ(response.alignments.size(), 1u);
  ASSERT_EQ(response.alignments[0].size(), 2u);
  EXPECT_FLOAT_EQ(response.alignments[0][1][1], 1.0f);
  EXPECT_FLOAT_EQ(response.alignments[0][0][1], 0.0f);
}

TEST(EngineServiceTest, ClearDropsQueuedWork) {
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false;
  bool release = false;
  engine::setTestTranslateHook([&](const std::string& text) {
    if (text != "hold") return;
    std::unique_lock<std::mutex> lock(mutex);
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  });
  std::atomic<int> answers{0};
  {
    engine::AsyncService service({1, 0});
    auto model = testModel();
    auto count = [&answers](engine::Response&&) { ++answers; };
    // With a single worker stuck in the hook on this text, the next request has to stay in the
    // queue.
    service.translate(model, "hold", count, {});
    {
      // Waiting for holding proves the worker has already taken "hold", so clear() cannot remove
      // it along with "queued".
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return holding; });
    }
    service.translate(model, "queued", count, {});
    service.clear();
    {
      std::lock_guard<std::mutex> lock(mutex);
      release = true;
      changed.notify_all();
    }
  }
  // Read only after the service's scope has closed; the one answer is from "hold".
  EXPECT_EQ(answers.load(), 1);
  engine::setTestTranslateHook(nullptr);
}

}  // namespace
