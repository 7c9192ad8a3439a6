// The translation driver over the deterministic test engine: newest request
// wins, model changes abandon running work, load errors keep the old model.
#include <QDir>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "engine/test_backend.h"
#include "helpers/translator_fixtures.h"
#include "marianinterface.h"
#include "tests/support/temp_dir.h"

namespace {

// Holds the engine inside the translation of "hold" until opened.
class Gate {
 public:
  // The hook runs inside the engine's translate call and blocks only on the text "hold"; other
  // texts pass straight through. It captures this, so it must be removed before the gate is gone.
  Gate() {
    engine::setTestTranslateHook([this](const std::string& text) {
      if (text != "hold") return;
      std::unique_lock<std::mutex> lock(mutex_);
      entered_ = true;
      changed_.notify_all();
      // The wait releases the mutex, so entered() and open() can run meanwhile. The condition
      // covers spurious wake-ups and a gate that was opened before the engine arrived.
      changed_.wait(lock, [this] { return open_; });
    });
  }
  // Opens before removing the hook, so a test that stops early does not leave the engine blocked.
  // A gate local to a test body goes before the fixture's driver, which could otherwise wait on a
  // held engine.
  ~Gate() {
    open();
    engine::setTestTranslateHook(nullptr);
  }
  // Opening is final: later texts named "hold" pass without waiting.
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  bool entered() {
    std::lock_guard<std::mutex> lock(mutex_);
    return entered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool open_ = false;
};

// Runs the driver on small test models and records its signals as short strings in events_: ready,
// busy, idle and error. Tests compare that list to see both what was reported and in which order.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    driver_ = std::make_unique<MarianInterface>();
    // Queued delivery runs these handlers in the receiver's thread, whichever thread emits.
    // events_ therefore needs no lock, but it only grows while the test processes events.
    QObject::connect(driver_.get(), &MarianInterface::translationReady, &receiver_,
                     [this](Translation t) { events_ << "ready:" + t.translation(); }, Qt::QueuedConnection);
    QObject::connect(driver_.get(), &MarianInterface::pendingChanged, &receiver_,
                     [this](bool busy) { events_ << (busy ? "busy" : "idle"); }, Qt::QueuedConnection);
    QObject::connect(driver_.get(), &MarianInterface::error, &receiver_,
                     [this](QString message) { events_ << "error:" + message; }, Qt::QueuedConnection);
  }
  QString model(const QString& name, const QString& config) {
    const QString folder = QString::fromStdString(scratch_.path().string()) + "/" + name;
    gm_test::writeModelFolder(folder, R"({"shortName":"en-xx-test"})", config);
    return folder;
  }
  // An event that is already recorded satisfies this at once, so tests use a different text for
  // each result they wait for.
  bool waitForEvent(const QString& event) {
    return gm_test::waitFor([&] { return events_.contains(event); });
  }
  int count(const QString& event) const { return events_.count(event); }

  // driver_ is declared after the receiver and the event list, so it is destroyed first, while
  // everything its handlers use still exists.
  qm::test::TempDir scratch_;
  QObject receiver_;
  QStringList events_;
  std::unique_ptr<MarianInterface> driver_;
  EngineSettings settings_{2, 128, false};
};

TEST_F(DriverTest, ModelFirstThenTranslation) {
  driver_->setModel(model("a", gm_test::testEngineConfig()), settings_);
  driver_->translate(QStringLiteral("where is the smith?"));
  ASSERT_TRUE(waitForEvent("ready:WHERE IS THE SMITH?"));
  // The last idle comes after the result, so the full list can only be compared once both have
  // arrived. The first busy and idle pair is the model load, the second the translation.
  ASSERT_TRUE(gm_test::waitFor([&] { return count("idle") == 2; }));
  EXPECT_EQ(events_, (QStringList{"busy", "idle", "busy", "ready:WHERE IS THE SMITH?", "idle"}));
}

TEST_F(DriverTest, EmptyModelPathMakesTranslateANoOp) {
  driver_->setModel(QString(), settings_);
  EXPECT_TRUE(driver_->model().isEmpty());
  driver_->translate(QStringLiteral("ignored"));
  driver_->setModel(model("a", gm_test::testEngineConfig()), settings_);
  driver_->translate(QStringLiteral("kept"));
  ASSERT_TRUE(waitForEvent("ready:KEPT"));
  ASSERT_TRUE(gm_test::waitFor([&] { return count("idle") == 2; }));
  // One busy for the load and one for "kept": the translation without a model must not even start
  // the worker.
  EXPECT_EQ(count("busy"), 2);
  EXPECT_FALSE(events_.contains("ready:IGNORED"));
}

TEST_F(DriverTest, TwoQuickTranslationsGiveOneResult) {
  Gate gate;
  driver_->setModel(model("a", gm_test::testEngineConfig()), settings_);
  driver_->translate(QStringLiteral("hold"));
  // Without this wait the later texts could replace "hold" before the engine had taken it.
  ASSERT_TRUE(gm_test::waitFor([&] { return gate.entered(); }));
  // Both requests arrive while the engine is held. Only the newest waiting one is kept, so
  // "second" displaces "first".
  driver_->translate(QStringLiteral("first"));
  driver_->translate(QStringLiteral("second"));
  gate.open();
  ASSERT_TRUE(waitForEvent("ready:SECOND"));
  EXPECT_TRUE(events_.contains("ready:HOLD"));  // a running translation completes
  EXPECT_FALSE(events_.contains("ready:FIRST"));
  EXPECT_LT(events_.indexOf("ready:HOLD"), events_.indexOf("ready:SECOND"));
}

TEST_F(DriverTest, ModelChangeDropsRunningTranslation) {
  Gate gate;
  driver_->setModel(model("a", gm_test::testEngineConfig("A:")), settings_);
  driver_->translate(QStringLiteral("hold"));
  ASSERT_TRUE(gm_test::waitFor([&] { return gate.entered(); }));
  driver_->setModel(model("b", gm_test::testEngineConfig("B:")), settings_);
  // The abandoned pass ends before the old service is torn down.
  ASSERT_TRUE(gm_test::waitFor([&] { return count("idle") == 2; }));
  gate.open();
  driver_->translate(QStringLiteral("after"));
  ASSERT_TRUE(waitForEvent("ready:B:AFTER"));
  EXPECT_FALSE(events_.contains("ready:A:HOLD"));
  // The dropped text is not tried again on the new model either.
  EXPECT_FALSE(events_.contains("ready:B:HOLD"));
}

TEST_F(DriverTest, LoadErrorKeepsPreviousModelAndReportsEngineText) {
  driver_->setModel(model("a", gm_test::testEngineConfig("A:")), settings_);
  driver_->translate(QStringLiteral("x"));
  ASSERT_TRUE(waitForEvent("ready:A:X"));
  driver_->setModel(model("bad", "test-engine: upper\ntest-load-error: \"engine says no\"\n"), settings_);
  ASSERT_TRUE(waitForEvent("error:engine says no"));
  // Sent after the failed load. The prefix A: in its result proves that the first model is still
  // the one at work.
  driver_->translate(QStringLiteral("y"));
  ASSERT_TRUE(waitForEvent("ready:A:Y"));
}

TEST_F(DriverTest, UnloadableModelsReportWhy) {
  struct Case {
    QString config;
    QString message;
  };
  // Each row fails for its own reason. The last two separate a mode name with path characters,
  // refused as a name, from a well-formed name that is not installed.
  const Case cases[] = {
      {"models:\n  - model.intgemm.alphas.bin\nvocabs:\n  - vocab.spm\n", "neural translation engine"},
      {"key: [unclosed\n", "not valid YAML"},
      {"", "Cannot read the model configuration"},
      {"apertium-mode: ../../bin/sh\n", "Invalid Apertium mode name"},
      {"apertium-mode: zz-nowhere\n", "is not installed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    events_.clear();
    driver_->setModel(model(QString("m%1").arg(n++), c.config), settings_);
    ASSERT_TRUE(gm_test::waitFor([&] { return count("idle") == 1; }));
    // A failed load gives exactly busy, error and idle, so the message is the middle event.
    ASSERT_EQ(events_.size(), 3) << events_.join('|').toStdString();
    EXPECT_TRUE(events_.at(1).startsWith("error:")) << events_.join('|').toStdString();
    EXPECT_TRUE(events_.at(1).contains(c.message)) << events_.at(1).toStdString();
  }
}

TEST_F(DriverTest, TranslationFailureIsAnError) {
  driver_->setModel(model("a", "test-engine: upper\ntest-translate-error: \"cannot do it\"\n"), settings_);
  driver_->translate(QStringLiteral("x"));
  ASSERT_TRUE(waitForEvent("error:cannot do it"));
}

TEST_F(DriverTest, DestroyingWhileTranslatingEmitsNothingForIt) {
  Gate gate;
  driver_->setModel(model("a", gm_test::testEngineConfig()), settings_);
  driver_->translate(QStringLiteral("hold"));
  ASSERT_TRUE(gm_test::waitFor([&] { return gate.entered(); }));
  // Destruction runs on a second thread because it may wait for the held engine, and this thread
  // must stay free to open the gate.
  std::thread destroyer([this] { driver_.reset(); });
  ASSERT_TRUE(gm_test::waitFor([&] { return count("idle") == 2; }));
  gate.open();
  destroyer.join();
  // Delivers whatever is still queued; without it a late result would go unnoticed and the check
  // below would prove nothing.
  QCoreApplication::processEvents();
  EXPECT_FALSE(events_.contains("ready:HOLD"));
}

TEST(DriverMathTest, CountWords) {
  struct Case {
    std::string text;
    int words;
  };
  // All ASCII white space separates words, including vertical tab, form feed and carriage return,
  // and runs of it count once. Bytes of multi-byte UTF-8 letters belong to the word, so the last
  // text counts as two.
  const Case cases[] = {{"", 0}, {" \t\n", 0}, {"one", 1}, {" two  words ", 2}, {"a\vb\fc\rd", 4},
                        {"d\xc3\xb3nde est\xc3\xa1", 2}};
  for (const Case& c : cases) EXPECT_EQ(countWords(c.text), c.words) << c.text;
}

TEST(DriverMathTest, WordsPerSecond) {
  struct Case {
    int words;
    std::int64_t nanos;
    int expected;
  };
  // The rate is rounded up: 3 words in 2 seconds are 1.5 and give 2, and 7 in 3 seconds are 2.33
  // and give 3. A duration of zero gives the largest int instead of a division by zero.
  const Case cases[] = {{10, 400'000'000, 25}, {3, 2'000'000'000, 2}, {0, 1'000'000, 0},
                        {5, 0, INT_MAX},       {1, 1'000'000'000, 1}, {7, 3'000'000'000, 3}};
  for (const Case& c : cases) EXPECT_EQ(wordsPerSecond(c.words, c.nanos), c.expected) << c.words << "/" << c.nanos;
}

}  // namespace

namespace {

// Every input the worker takes ends with its serial, whether it was
// translated, dropped for want of a loaded model, or abandoned.
TEST_F(DriverTest, EveryTakenInputReportsItsEnd) {
  QList<quint64> done;
  QObject::connect(driver_.get(), &MarianInterface::inputDone, &receiver_, [&](quint64 serial) { done << serial; },
                   Qt::QueuedConnection);
  // Serial 0 means the text was not taken at all, so no end is reported for it.
  EXPECT_EQ(driver_->translate(QStringLiteral("no model")), 0u);

  driver_->setModel(model("bad", QStringLiteral("test-engine: upper\ntest-load-error: broken\n")), settings_);
  const quint64 dropped = driver_->translate(QStringLiteral("dropped"));
  ASSERT_TRUE(gm_test::waitFor([&] { return done.contains(dropped); }));
  EXPECT_FALSE(events_.contains("ready:DROPPED"));

  Gate gate;
  driver_->setModel(model("a", gm_test::testEngineConfig()), settings_);
  const quint64 held = driver_->translate(QStringLiteral("hold"));
  // Serials grow with each input, so a later one is always distinguishable from those before it.
  EXPECT_GT(held, dropped);
  ASSERT_TRUE(gm_test::waitFor([&] { return gate.entered(); }));
  driver_->setModel(model("b", gm_test::testEngineConfig()), settings_);
  // The end of the abandoned input is reported while the engine is still held.
  ASSERT_TRUE(gm_test::waitFor([&] { return done.contains(held); }));
  gate.open();

  const quint64 fine = driver_->translate(QStringLiteral("fine"));
  ASSERT_TRUE(gm_test::waitFor([&] { return done.contains(fine); }));
  // Checked without waiting, because the result has to be delivered before the serial that closes
  // its input.
  EXPECT_TRUE(events_.contains("ready:FINE"));
}

}  // namespace
