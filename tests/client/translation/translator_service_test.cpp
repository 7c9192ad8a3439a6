// The chat translation service: which lines come back at once, the waiting
// line limit, the worker's cache, model choice, masking and failure reports,
// status lines at the pump, and stopping the worker. The worker runs for
// real; Translate and the model choice are stood in for, except where the
// scripted stand-in translator answers over the real pipes.
#include "client/translation/chat_translator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/translation/term_masking.h"
#include "client/translation/translator_texts.h"
#include "tests/client/translation/fake_translation_worker.h"
#include "tests/client/translation/translator_test_home.h"
#include "tests/support/log_repeats.h"

namespace {

using chat_translator::lang;
using qm::test::FakeTranslationWorker;
using qm::test::TranslatorTestHome;

// One delivered callback. The thread id is kept so that a test can show the callback ran on the
// test's own thread and not on the worker.
struct Result {
  std::string text;
  lang language;
  std::thread::id thread;
};

// enqueue takes its target as a plain number, so the tests can also pass values such as 0 and 9,
// for which it answers empty.
constexpr unsigned kEnglish = static_cast<unsigned>(lang::english);
constexpr unsigned kKorean = static_cast<unsigned>(lang::korean);

// The callbacks made by send() capture this fixture while a real worker thread may still be
// running. TearDown therefore stops the worker before the members are destroyed; gtest runs
// TearDown ahead of the destructor.
class TranslationService : public ::testing::Test {
 protected:
  void TearDown() override { chat_translator::stop_worker(); }

  // Queues `text` for `target`; its result lands in `results`.
  void send(const std::string& text, unsigned target = kEnglish) {
    // results is filled without a lock. That holds because the callback runs inside enqueue or
    // pump_results, both called from the test thread, and the thread checks below rely on the same
    // rule.
    chat_translator::enqueue(text, target, [this](std::string translated, lang language) {
      results.push_back({std::move(translated), language, std::this_thread::get_id()});
    });
  }
  // Waits for at least n results, so a test that needs exactly n has to compare the whole list or
  // its size as well.
  bool pump_until_results(std::size_t n) {
    return FakeTranslationWorker::pump_until([&] { return results.size() >= n; }, sink());
  }
  chat_translator::StatusSink sink() {
    return [this](const std::string& text) { statuses.push_back(text); };
  }
  std::vector<std::string> result_texts() const {
    std::vector<std::string> out;
    for (const Result& r : results) out.push_back(r.text);
    return out;
  }
  // The texts that reached Translate, in call order and as the worker sent them, so a masked line
  // shows up here with its placeholders.
  std::vector<std::string> call_texts() const {
    std::vector<std::string> out;
    for (const auto& call : fake.calls()) out.push_back(call.text);
    return out;
  }

  // Members are built in this order and destroyed in reverse. The home comes first because it
  // raises the run flag and redirects the settings folders and the log; its destructor ends the
  // process and empties the pump after the fake is gone.
  TranslatorTestHome home;
  FakeTranslationWorker fake;
  std::vector<Result> results;
  std::vector<std::string> statuses;
};

TEST_F(TranslationService, LinesThatNeedNoTranslationAreAnsweredInsideEnqueue) {
  // The home's constructor raised this flag. Lowering it makes a worker start visible, because the
  // check after the loop would then find it true.
  chat_translator::worker_run_flag = false;
  const struct {
    const char* name;
    std::string text;
    unsigned target;
    lang guessed;
  } cases[] = {
      {"empty text", "", kEnglish, lang::unknown},
      {"language not recognised", "12345 !!", kEnglish, lang::unknown},
      {"already the target", "hello my friend, how are you", kEnglish, lang::english},
      {"target 0", "hola amigo", 0, lang::spanish},
      {"target 9", "hola amigo", 9, lang::spanish},
  };
  for (const auto& c : cases) {
    // Clearing before each send, with no pump in between, means that a size of 1 can only come
    // from a callback run inside enqueue.
    results.clear();
    send(c.text, c.target);
    ASSERT_EQ(results.size(), 1u) << c.name;
    EXPECT_EQ(results[0].text, "") << c.name;
    EXPECT_EQ(results[0].language, c.guessed) << c.name;
    EXPECT_EQ(results[0].thread, std::this_thread::get_id()) << c.name;
  }
  EXPECT_FALSE(chat_translator::worker_run_flag.load()) << "no worker is started for them";
  chat_translator::pump_results(sink());
  EXPECT_EQ(results.size(), 1u) << "nothing more comes at the pump";
  EXPECT_TRUE(fake.calls().empty());
}

TEST_F(TranslationService, AnEmptyCallbackIsIgnored) {
  // The text and target would otherwise need a translation, so the lowered flag staying down shows
  // that the missing callback alone ends the request.
  chat_translator::worker_run_flag = false;
  chat_translator::enqueue("hola amigo", kEnglish, {});
  EXPECT_FALSE(chat_translator::worker_run_flag.load());
  chat_translator::pump_results(sink());
  EXPECT_TRUE(statuses.empty());
}

TEST_F(TranslationService, TranslationComesBackAtThePumpOnTheMainThread) {
  // The answer has outer spaces and a tab. Cleaning cuts the ends and turns the tab into one
  // space, which gives "hello friend".
  fake.answer("hola amigo", {chat_translator::kRequestAnswered, "  hello\tfriend  "});
  send("hola amigo");
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "hello friend") << "cleaned for the chat";
  EXPECT_EQ(results[0].language, lang::spanish);
  EXPECT_EQ(results[0].thread, std::this_thread::get_id());
  ASSERT_EQ(fake.calls().size(), 1u);
  // The model name is the source code followed by the target code: "es" and "en" give "esen".
  EXPECT_EQ(fake.calls()[0].model, "esen");
  EXPECT_EQ(fake.model_requests(), (std::vector<chat_translator::lang_pair>{{lang::spanish, lang::english}}));
}

TEST_F(TranslationService, TheLineBeyondSixtyFourWaitingComesBackFirstAndEmpty) {
  fake.hold();
  send("hola amigo 0");
  ASSERT_TRUE(fake.wait_for_calls(1));
  for (int i = 1; i <= 64; ++i) send("hola amigo " + std::to_string(i));
  send("hola amigo 65");
  // The translator is still held, so the only result that can arrive is the refused line. Its text
  // is empty but it keeps the guessed language.
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "");
  EXPECT_EQ(results[0].language, lang::spanish);

  fake.release();
  ASSERT_TRUE(pump_until_results(66));
  for (int i = 0; i <= 64; ++i) {
    EXPECT_EQ(results[static_cast<std::size_t>(i) + 1].text, "hola amigo " + std::to_string(i) + " (translated)");
  }
  EXPECT_EQ(fake.calls().size(), 65u) << "the 65th waiting line never reached the translator";
}

TEST_F(TranslationService, ARepeatedLineIsAnsweredFromTheCache) {
  send("hola amigo");
  send("hola amigo");
  // The same text for another target belongs to another model and misses the cache. Three lines
  // thus cost two calls, one for es to en and one for es to ko.
  send("hola amigo", kKorean);
  ASSERT_TRUE(pump_until_results(3));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"hola amigo (translated)", "hola amigo (translated)",
                                                      "hola amigo (translated)"}));
  EXPECT_EQ(fake.calls().size(), 2u) << "one Translate per pair";
}

TEST_F(TranslationService, TheCacheIsEmptiedWholeWhenFull) {
  // process_request is called directly on the test thread. Nothing has been queued, so the test
  // can fill and read the cache itself.
  chat_translator::translate_request request{lang::spanish, lang::english, "", [](std::string, lang) {}};
  for (std::size_t i = 0; i < chat_translator::kCacheLimit; ++i) {
    request.text = "hola " + std::to_string(i);
    chat_translator::process_request(request);
  }
  EXPECT_EQ(chat_translator::translation_cache().size(), chat_translator::kCacheLimit);
  // A cache key is the model name, the byte 0x1f and then the line, which keeps equal lines of
  // different pairs apart.
  EXPECT_EQ(chat_translator::translation_cache().count(std::string("esen\x1f") + "hola 7"), 1u);
  // This is new text number kCacheLimit + 1. The full cache is emptied before the line is stored,
  // so the size drops to 1 and does not stay at the limit.
  request.text = "hola otra vez";
  EXPECT_EQ(chat_translator::process_request(request), "hola otra vez (translated)");
  EXPECT_EQ(chat_translator::translation_cache().size(), 1u);
}

TEST_F(TranslationService, AnAnswerEqualToTheLineUpToCaseAndAccentsIsEmptyAndCached) {
  // The answer differs from the line only in capitals and one accent, so it counts as no
  // translation and the chat gets an empty text. The second send is served from the cache, which
  // leaves one call.
  fake.answer("hola amigo", {chat_translator::kRequestAnswered, "HOLA AMIGÓ"});
  send("hola amigo");
  send("hola amigo");
  ASSERT_TRUE(pump_until_results(2));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(fake.calls().size(), 1u);
}

TEST_F(TranslationService, MaskedTermsComeBackThroughTheTranslation) {
  const std::string line = "hola amigo :joy: vamos a Infernia";
  // The test masks the line itself to learn which placeholders the worker will send. The flag must
  // suit the target, true here for Korean and false in the tests for English, or the scripted
  // answer would not match the text sent.
  const chat_translator::masked_text masked = chat_translator::mask_terms(line, true);
  ASSERT_EQ(masked.placeholders.size(), 2u);
  const std::string emoji = masked.placeholders[0].first;
  const std::string name = masked.placeholders[1].first;
  // Both placeholders survive in the answer, so the terms are put back and one call is enough.
  fake.answer(masked.masked, {chat_translator::kRequestAnswered, "hi friend " + emoji + " let's go to " + name});
  send(line, kKorean);
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "hi friend :joy: let's go to Infernia");
  EXPECT_EQ(call_texts(), std::vector<std::string>{masked.masked});
}

TEST_F(TranslationService, ALostPlaceholderSendsThePlainLineOnce) {
  const std::string line = "hola amigo :joy:";
  const chat_translator::masked_text masked = chat_translator::mask_terms(line, false);
  ASSERT_EQ(masked.placeholders.size(), 1u);
  // This answer has dropped the placeholder, so :joy: could not be put back. The worker then sends
  // the unmasked line, and that answer is used as it comes.
  fake.answer(masked.masked, {chat_translator::kRequestAnswered, "hi friend"});
  fake.answer(masked.plain, {chat_translator::kRequestAnswered, "hi friend :joy:"});
  send(line);
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "hi friend :joy:");
  EXPECT_EQ(call_texts(), (std::vector<std::string>{masked.masked, masked.plain}));
}

TEST_F(TranslationService, AFailingPairIsReportedOnceAndChoosesItsModelAgain) {
  const nlohmann::json failure = {{"success", false}, {"error", "Could not find the necessary translation models."}};
  fake.answer("hola amigo", {chat_translator::kRequestFailed, "", failure});
  fake.answer("que tal amigo", {chat_translator::kRequestFailed, "", failure});
  // A failure on the plain retry counts as well.
  const chat_translator::masked_text masked = chat_translator::mask_terms("hola :joy:", false);
  // "hi" lacks the placeholder, which forces the plain retry, and the retry is the call that
  // fails.
  fake.answer(masked.masked, {chat_translator::kRequestAnswered, "hi"});
  fake.answer(masked.plain, {chat_translator::kRequestFailed, "", failure});
  send("hola amigo");
  send("que tal amigo");
  send("hola :joy:");
  ASSERT_TRUE(pump_until_results(3));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", "", ""}));
  // Three lines of one pair fail, yet the chat and the log each get a single report.
  EXPECT_EQ(statuses, std::vector<std::string>{"Chat translation: Espanol -> English failed."});
  EXPECT_EQ(qm::test::count_logged(home.log_text(),
                                   "[chat translate] es -> en fallo: Could not find the necessary translation models."),
            1u);
  EXPECT_EQ(fake.model_requests().size(), 3u) << "every line after a failure chooses its model again";
  // The first two lines cost one call each and the third costs two, masked and plain.
  EXPECT_EQ(fake.calls().size(), 4u) << "failures are not cached";
}

TEST_F(TranslationService, AMissingTranslatorIsReportedOnceAndLookedForOnEveryLine) {
  chat_translator::set_translator_exe(home.at("nowhere/Glossmill"));
  send("hola amigo");
  send("que tal amigo");
  ASSERT_TRUE(pump_until_results(2));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(statuses, std::vector<std::string>{chat_translator::texts::kMissingExeStatus});
  EXPECT_EQ(qm::test::count_logged(home.log_text(), chat_translator::texts::kMissingExeLog), 1u);
  // The missing program is noticed before a model is chosen, so no model is asked for.
  EXPECT_TRUE(fake.model_requests().empty());

  // An empty file is enough, because only its presence is looked at while Translate is stood in
  // for. The next line goes through without restarting the worker.
  TranslatorTestHome::write(home.at("nowhere/Glossmill"), "");
  send("buenos dias amigo");
  ASSERT_TRUE(pump_until_results(3));
  EXPECT_EQ(results[2].text, "buenos dias amigo (translated)");
}

TEST_F(TranslationService, AStatusLineFromTheWorkerReachesTheSinkAheadOfItsLine) {
  // The hook runs while the model is being chosen, before the line has its translation, so the
  // status is posted ahead of the result.
  fake.on_ensure_model([] { chat_translator::post_status("Chat translation: Espanol -> English is ready."); });
  // Lines and statuses go into one vector; the fixture's two separate lists would lose their order
  // relative to each other.
  std::vector<std::string> order;
  chat_translator::enqueue("hola amigo", kEnglish,
                           [&order](std::string text, lang) { order.push_back("line: " + text); });
  ASSERT_TRUE(FakeTranslationWorker::pump_until([&] { return order.size() >= 2; },
                                                [&order](const std::string& text) { order.push_back(text); }));
  EXPECT_EQ(order, (std::vector<std::string>{"Chat translation: Espanol -> English is ready.",
                                             "line: hola amigo (translated)"}));
}

TEST_F(TranslationService, StatusLinesWaitForTheNextPumpAndNeedASink) {
  chat_translator::post_status("first");
  chat_translator::post_status("second");
  // A pump with an empty sink still takes the waiting statuses and drops them, so "first" and
  // "second" are gone before "third" is posted.
  chat_translator::pump_results({});
  chat_translator::post_status("third");
  chat_translator::pump_results(sink());
  EXPECT_EQ(statuses, std::vector<std::string>{"third"});
  chat_translator::pump_results(sink());
  EXPECT_EQ(statuses, std::vector<std::string>{"third"});
}

TEST_F(TranslationService, APairWithoutAModelIsNotAskedForAgain) {
  // A refused pair is remembered: the second Spanish line comes back empty without another
  // request. This differs from a failed Translate, after which the model is chosen again. The
  // Korean pair is judged on its own.
  fake.refuse_model(lang::spanish, lang::english);
  send("hola amigo");
  send("que tal amigo");
  send("hola amigo", kKorean);
  ASSERT_TRUE(pump_until_results(3));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", "", "hola amigo (translated)"}));
  EXPECT_EQ(fake.model_requests(), (std::vector<chat_translator::lang_pair>{{lang::spanish, lang::english},
                                                                             {lang::spanish, lang::korean}}));
}

TEST_F(TranslationService, StoppedTranslationAnswersEveryLineEmpty) {
  // With this flag up the worker still answers each line at the pump with its guessed language,
  // but asks for neither a model nor a translation.
  chat_translator::translation_stopped = true;
  send("hola amigo");
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "");
  EXPECT_EQ(results[0].language, lang::spanish);
  EXPECT_TRUE(fake.model_requests().empty());
  EXPECT_TRUE(fake.calls().empty());
}

TEST_F(TranslationService, AnExceptionFailsItsLineAloneAndOnlyStandardOnesAreLogged) {
  // Counted by the hook through a reference. The test waits for three results before it ends, so
  // the local outlives the hook's last call.
  int thrown = 0;
  fake.on_ensure_model([&thrown] {
    ++thrown;
    if (thrown == 1) {
      // What a reply member of the wrong type does to the JSON code.
      const nlohmann::json local = "yes";
      (void)local.get<bool>();
    }
    if (thrown == 2) throw 42;
  });
  // The same text is sent three times on purpose: the third succeeds only if neither exception
  // ended the worker, was cached or marked the pair as refused.
  send("hola amigo");
  send("hola amigo");
  send("hola amigo");
  ASSERT_TRUE(pump_until_results(3));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", "", "hola amigo (translated)"}));
  const std::string log = home.log_text();
  // The JSON error is a standard exception and is logged with its message; the thrown int fails
  // its line without this log entry.
  EXPECT_EQ(qm::test::count_in(log, chat_translator::texts::kExceptionLog), 1u);
  EXPECT_NE(log.find("type must be boolean"), std::string::npos) << log;
}

TEST_F(TranslationService, StopWorkerWithoutAWorkerReturnsAtOnce) {
  chat_translator::worker_run_flag = false;
  const auto start = std::chrono::steady_clock::now();
  chat_translator::stop_worker();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
  EXPECT_FALSE(chat_translator::worker_run_flag.load());
}

TEST_F(TranslationService, StopWorkerDropsWaitingLinesAndUnpumpedResults) {
  fake.hold();
  send("hola amigo 1");
  ASSERT_TRUE(fake.wait_for_calls(1));
  for (int i = 2; i <= 4; ++i) send("hola amigo " + std::to_string(i));
  chat_translator::post_status("old status");
  chat_translator::stop_worker();
  EXPECT_FALSE(chat_translator::worker_run_flag.load());
  fake.release();
  chat_translator::pump_results(sink());
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(statuses.empty());

  // A later worker starts afresh: only the new line is translated.
  send("buenos dias amigo");
  ASSERT_TRUE(pump_until_results(1));
  // Gives leftovers of the stopped worker time to turn up before the last pump; without the pause
  // a late one could slip past the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  chat_translator::pump_results(sink());
  EXPECT_EQ(result_texts(), std::vector<std::string>{"buenos dias amigo (translated)"});
  EXPECT_EQ(call_texts(), (std::vector<std::string>{"hola amigo 1", "buenos dias amigo"}));
}

// The worker over the real pipes, with the scripted stand-in translator.
class TranslationServiceOverPipes : public TranslationService {
 protected:
  void SetUp() override {
    // Only the model choice is stood in for; Translate goes to the stand-in.
    chat_translator::set_translator_exe(QM_STUB_TRANSLATOR);
    // The empty first seam leaves Translate real. The second fills in the model name from the two
    // language codes and reports success.
    chat_translator::set_worker_seams(
        {{}, [](lang source, lang target, nlohmann::json& selection) {
           selection = {{"model", std::string(chat_translator::language_code(source)) +
                                 chat_translator::language_code(target)}};
           return true;
         }});
  }
};

TEST_F(TranslationServiceOverPipes, TheWorkerStartsTheTranslatorAndEndsItOnStop) {
  home.script(R"([{"read":true},{"send":{"id":"$id","success":true,"data":{"target":{"text":"hello friend"}}}},
                  {"repeat":true}])");
  send("hola amigo");
  ASSERT_TRUE(pump_until_results(1));
  EXPECT_EQ(results[0].text, "hello friend");
  EXPECT_EQ(results[0].language, lang::spanish);
  ASSERT_EQ(home.requests().size(), 1u);
  // The body can be compared as text because nlohmann::json writes object keys in sorted order.
  // The first request of a new process has id 1.
  EXPECT_EQ(home.requests()[0],
            R"({"command":"Translate","data":{"html":false,"model":"esen","text":"hola amigo"},"id":1})");
  chat_translator::stop_worker();
  EXPECT_FALSE(chat_translator::current_process().child.held());
}

TEST_F(TranslationServiceOverPipes, StopWorkerReturnsPromptlyWhileATranslateWaits) {
  home.script(R"([{"read":true}])");
  send("hola amigo");
  ASSERT_FALSE(TranslatorTestHome::wait_for_file(home.at("requests.log")).empty());
  const auto start = std::chrono::steady_clock::now();
  chat_translator::stop_worker();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(50));
  EXPECT_FALSE(chat_translator::current_process().child.held());
  chat_translator::pump_results(sink());
  EXPECT_TRUE(results.empty()) << "the interrupted line's result is dropped with the queue";
}

TEST_F(TranslationServiceOverPipes, ThreeUnansweredLinesStopTranslationUntilRestart) {
  home.script(R"([{"read":true},{"exit":0}])");
  for (const char* line : {"hola amigo", "que tal amigo", "buenos dias amigo", "hasta luego amigo"}) send(line);
  ASSERT_TRUE(pump_until_results(4));
  EXPECT_EQ(result_texts(), (std::vector<std::string>{"", "", "", ""}));
  // The third unanswered line stops translation and posts one status. The fourth line is then
  // answered empty without a request.
  EXPECT_EQ(statuses, std::vector<std::string>{chat_translator::texts::kStoppedStatus});
  EXPECT_EQ(home.requests().size(), 3u) << "the fourth line never started the translator";
}

}  // namespace
