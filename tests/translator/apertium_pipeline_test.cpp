// The running pipeline behind the Apertium engine, with stand-in programs:
// many blocks in flight come back in order, each to its own caller; a block
// that hangs the stages, a stage that dies and a stage that answers twice
// restart the pipeline, fail only what they must, and never hand a caller
// another caller's answer.
#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/apertium_pipeline.h"

namespace {

using engine::ApertiumFormat;
using engine::ApertiumPipeline;
using engine::ApertiumStages;
using engine::kBlockMark;

TEST(ApertiumFramingTest, FramingBytesAreRemoved) {
  const std::string text = std::string("a\0b", 3) + kBlockMark + "c";
  EXPECT_EQ(engine::stripFramingBytes(text), "abc");
  EXPECT_EQ(engine::stripFramingBytes("plain ^^ $x$"), "plain ^^ $x$");
}

TEST(ApertiumFramingTest, BlockEndGoesAfterTheLastWord) {
  struct Case {
    std::string block;
    bool ok;
    std::string closed;
  };
  const Case cases[] = {
      {"Hello world. \\^\\^", true, "Hello world. \\^\\^[].[]"},
      {"Hola amigos \\^_\\^", true, "Hola amigos \\^_\\^[].[]"},
      {"x  ", true, "x[].[]  "},
      {"x[\n]", true, "x[].[][\n]"},
      {"[<b>]Hi[<\\/b>]", true, "[<b>]Hi[].[][<\\/b>]"},
      {".[][<p>]Good morning.[][<\\/p>]", true, ".[][<p>]Good morning[].[][<\\/p>]"},
      {"Closed[].[]", true, "Closed[].[]"},  // already closed: left alone
      {".[]", true, "[].[]"},
      {"Hi\\@you", true, "Hi\\@you[].[]"},  // an address would take a bare full stop in
      {"Hello.", true, "Hello.[].[]"},
      {"\\.[] ", true, "\\.[].[][] "},  // an escaped full stop is not the mark
      {"[\\[].[]", true, "[\\[][].[]"},  // nor is a blank that only holds a bracket empty
      {"a[ \\] ]b [<i>] ", true, "a[ \\] ]b[].[] [<i>] "},
      {"", true, "[].[]"},
      {"[\n]", true, "[].[][\n]"},
      {"ends in \\\\", true, "ends in \\\\[].[]"},
      {"[<i title='x", false, ""},  // markup that swallowed the block's end
      {"a]b", false, ""},
      {"a [b [c]", false, ""},
      {"dangling \\", false, ""},
  };
  for (const Case& c : cases) {
    std::string block = c.block;
    EXPECT_EQ(engine::closeDeformattedBlock(block), c.ok) << c.block;
    if (c.ok) {
      EXPECT_EQ(block, c.closed) << c.block;
    }
  }
}

// The re-formatter drops a full stop before any empty blank, so the reply's
// end mark gets its old form back; the user's own dots stay.
TEST(ApertiumFramingTest, TranslatedBlockEndLosesItsEmptyBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"Noche...[].[]", "Noche....[]"},
      {"Hi\\@you[].[][  ]", "Hi\\@you.[][  ]"},
      {"x[].[] y[].[]", "x[].[] y.[]"},           // only the last one is the mark
      {"a\\[].[]", "a\\[].[]"},                 // an escaped bracket is text
      {"a\\\\[].[]", "a\\\\.[]"},             // an escaped backslash is not
      {"Buenos d\xc3\xad" "as.[][<\\/p>]", "Buenos d\xc3\xad" "as.[][<\\/p>]"},  // no mark: left alone
      {"", ""},
  };
  for (const auto& [part, reopened] : cases) {
    std::string text = part;
    engine::reopenTranslatedBlock(text);
    EXPECT_EQ(text, reopened) << part;
  }
}

TEST(ApertiumFramingTest, MarkedStreamSplitsPairsAndCatchesStrayMarks) {
  const std::string m(1, kBlockMark);
  struct Case {
    bool pairPending;
    std::vector<std::string> chunks;
    bool ok;
    std::vector<std::string> blocks;
  };
  const Case cases[] = {
      {false, {"one" + m + m + "two" + m}, true, {"one", "two"}},
      {false, {"on", "e" + m, m + "t", "wo" + m + m}, true, {"one", "two"}},
      {true, {m + "first" + m}, true, {"first"}},
      {false, {m + m + m + m}, true, {"", ""}},
      {true, {"x" + m}, false, {}},        // text where the pair's second mark belongs
      {false, {"a" + m + "b" + m}, false, {"a"}},
  };
  for (const Case& c : cases) {
    engine::MarkedStreamReader reader(c.pairPending);
    std::vector<std::string> blocks;
    bool ok = true;
    for (const std::string& chunk : c.chunks) ok = ok && reader.feed(chunk.data(), chunk.size(), blocks);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(blocks, c.blocks);
  }
}

TEST(ApertiumFramingTest, BatchRepliesAreCutAtTheirNumbers) {
  using engine::BatchReply;
  struct Case {
    std::string reply;
    std::vector<std::uint64_t> batch;
    BatchReply::Kind kind;
    std::vector<std::string> parts;
    std::uint64_t first;
  };
  const Case cases[] = {
      {"[4]Hola.[][5]Adi\\[os\\]. \\^\\^.[][<\\/b>]", {4, 5}, BatchReply::Whole,
       {"Hola.[]", "Adi\\[os\\]. \\^\\^.[][<\\/b>]"}, 4},
      {"[7]solo", {7}, BatchReply::Whole, {"solo"}, 7},
      {"[7]a \\[8\\] b", {7}, BatchReply::Whole, {"a \\[8\\] b"}, 7},  // escaped: text, not a number
      {"[7]a [ 8] b", {7}, BatchReply::Whole, {"a [ 8] b"}, 7},
      {"[4]a[5]b", {4, 5, 6}, BatchReply::Muddled, {}, 4},
      {"[4]a[6]b[5]c", {4, 5, 6}, BatchReply::Muddled, {}, 4},
      {"[4]a[4]b", {4, 5}, BatchReply::Muddled, {}, 4},
      {"[4]a[5]b[9]c", {4, 5}, BatchReply::Foreign, {}, 4},
      {"[5]b", {4, 5}, BatchReply::WrongStart, {}, 5},
      {"no number", {4}, BatchReply::WrongStart, {}, 0},
      {"", {4}, BatchReply::WrongStart, {}, 0},
      {"[4", {4}, BatchReply::WrongStart, {}, 0},
      {"[99999999999999999999999]x", {4}, BatchReply::WrongStart, {}, 0},
  };
  for (const Case& c : cases) {
    const BatchReply split = engine::splitBatchReply(c.reply, c.batch);
    EXPECT_EQ(split.kind, c.kind) << c.reply;
    EXPECT_EQ(split.parts, c.parts) << c.reply;
    EXPECT_EQ(split.first, c.first) << c.reply;
  }
}

// Stand-ins: cat for the format programs, and a stage made of `script` run
// by sed on NUL-separated records (null-flush like Apertium's stages).
ApertiumStages fakeStages(const std::string& script = "p", bool quiet = true) {
  ApertiumStages stages;
  std::vector<std::string> sed = {"sed", "-u", "-z"};
  if (quiet) sed.push_back("-n");
  sed.push_back(script);
  stages.translate = {{"cat"}, sed, {"cat"}};
  for (int f = 0; f < 2; ++f) {
    stages.deformat[f] = {"cat"};
    stages.reformat[f] = {"cat"};
  }
  return stages;
}

class Collector {
 public:
  ApertiumPipeline::Callback callbackFor(const std::string& key) {
    return [this, key](bool ok, std::string text) {
      std::lock_guard<std::mutex> lock(mutex_);
      results_[key].push_back((ok ? "ok:" : "error:") + text);
      changed_.notify_all();
    };
  }
  bool waitFor(std::size_t count, int timeoutMs = 20000) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return total() >= count; });
  }
  std::map<std::string, std::vector<std::string>> results() {
    std::lock_guard<std::mutex> lock(mutex_);
    return results_;
  }

 private:
  std::size_t total() const {
    std::size_t n = 0;
    for (const auto& entry : results_) n += entry.second.size();
    return n;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, std::vector<std::string>> results_;
};

TEST(ApertiumPipelineTest, ManyBlocksInFlightEachReachItsCaller) {
  ApertiumPipeline pipeline("fake", fakeStages(), 5000);
  std::string why;
  ASSERT_TRUE(pipeline.start(&why)) << why;
  Collector collector;
  const int count = 500;
  for (int i = 0; i < count; ++i) {
    const std::string text = "line " + std::to_string(i) + (i % 3 == 0 ? " ^^ $x$ @" : "");
    pipeline.submit(text, i % 2 ? ApertiumFormat::Html : ApertiumFormat::Text, collector.callbackFor(text));
  }
  ASSERT_TRUE(collector.waitFor(count));
  const auto results = collector.results();
  ASSERT_EQ(results.size(), static_cast<std::size_t>(count));
  for (const auto& [text, answers] : results) {
    ASSERT_EQ(answers.size(), 1u) << text;
    // The stand-ins give back the block with the deformatter's end mark.
    EXPECT_EQ(answers[0], "ok:" + text + ".[]") << text;
  }
  EXPECT_EQ(pipeline.restarts(), 0);
  EXPECT_EQ(pipeline.load(), 0u);
}

TEST(ApertiumPipelineTest, FaultsRestartThePipelineAndFailOnlyTheCulprit) {
  struct Case {
    const char* name;
    std::string script;
    std::string culprit;
    std::string error;
  };
  const Case cases[] = {
      // A block the stages swallow: the next reply comes in its place.
      {"lost", "/LOST/!p", "LOST now", "out of step"},
      // A block the stages sit on: nothing comes back at all.
      {"hang", ":a;/HANG/{N;ba};p", "HANG now", "stopped answering"},
      // A stage that ends.
      {"dies", "/DIE/Q;p", "DIE now", "stopped"},
      // Two end markers for one block: everything after is out of step.
      {"twice", "s/TWICE/&\\x00[999]/;p", "", "out of step"},
      // Markup that swallows the block's end.
      {"unclosed", "p", "open [ bracket", "markup is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApertiumPipeline pipeline("fake", fakeStages(c.script), 300);
    std::string why;
    ASSERT_TRUE(pipeline.start(&why)) << why;
    Collector collector;
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) texts.push_back("before " + std::to_string(i));
    texts.push_back(c.culprit.empty() ? "TWICE" : c.culprit);
    for (int i = 0; i < 5; ++i) texts.push_back("after " + std::to_string(i));
    for (const auto& text : texts) pipeline.submit(text, ApertiumFormat::Text, collector.callbackFor(text));
    ASSERT_TRUE(collector.waitFor(texts.size()));
    const auto results = collector.results();
    EXPECT_GE(pipeline.restarts(), 1);
    for (const auto& text : texts) {
      const auto& answers = results.at(text);
      ASSERT_EQ(answers.size(), 1u) << text;
      const bool isCulprit = text == texts[5];
      if (isCulprit) {
        if (!c.culprit.empty()) {
          EXPECT_NE(answers[0].find(c.error), std::string::npos) << answers[0];
        }
      } else if (answers[0].rfind("ok:", 0) == 0) {
        EXPECT_EQ(answers[0], "ok:" + text + ".[]");  // never another block's answer
      } else {
        EXPECT_TRUE(c.culprit.empty()) << text << " failed: " << answers[0];
      }
    }
    // Once restarted, the pipeline serves new blocks again.
    Collector later;
    pipeline.submit("fresh", ApertiumFormat::Text, later.callbackFor("fresh"));
    ASSERT_TRUE(later.waitFor(1));
    EXPECT_EQ(later.results().at("fresh").at(0), "ok:fresh.[]");
  }
}

TEST(ApertiumPipelineTest, HangIsSeenWhileNewLinesKeepArriving) {
  // New lines keep the deformatter busy; only answers count as progress.
  ApertiumPipeline pipeline("fake", fakeStages(":a;/HANG/{N;ba};p"), 300);
  std::string why;
  ASSERT_TRUE(pipeline.start(&why)) << why;
  Collector collector;
  pipeline.submit("HANG", ApertiumFormat::Text, collector.callbackFor("HANG"));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int sent = 0;
  while (collector.results().count("HANG") == 0 && std::chrono::steady_clock::now() < until) {
    const std::string text = "more " + std::to_string(sent++);
    pipeline.submit(text, ApertiumFormat::Text, collector.callbackFor(text));
    collector.waitFor(1000000, 50);  // a pause between chat lines
  }
  ASSERT_EQ(collector.results().count("HANG"), 1u) << "no hang seen while lines kept arriving";
  EXPECT_NE(collector.results().at("HANG").at(0).find("stopped answering"), std::string::npos);
  ASSERT_TRUE(collector.waitFor(static_cast<std::size_t>(sent) + 1));
  for (const auto& [text, answers] : collector.results()) {
    if (text != "HANG") {
      EXPECT_EQ(answers.at(0), "ok:" + text + ".[]");
    }
  }
}

TEST(ApertiumPipelineTest, ProgramsThatCannotRunAreReported) {
  ApertiumStages stages = fakeStages();
  stages.translate.push_back({"glossmill-no-such-program-xyz"});
  ApertiumPipeline pipeline("fake", stages, 300, 2000);
  std::string why;
  EXPECT_FALSE(pipeline.start(&why));
  EXPECT_NE(why.find("glossmill-no-such-program-xyz"), std::string::npos) << why;
  Collector collector;
  pipeline.submit("x", ApertiumFormat::Text, collector.callbackFor("x"));
  ASSERT_TRUE(collector.waitFor(1));
  EXPECT_EQ(collector.results().at("x").at(0).rfind("error:", 0), 0u);

  ApertiumStages silent = fakeStages("/never/p");  // answers nothing, not even at start
  ApertiumPipeline quiet("fake", silent, 300, 500);
  EXPECT_FALSE(quiet.start(&why));
}

TEST(ApertiumPipelineTest, CallbackMayReleaseThePipeline) {
  // The last reference to a model can go with its last answer, on the
  // pipeline's own thread.
  auto holder = std::make_shared<ApertiumPipeline>("fake", fakeStages(), 5000);
  std::string why;
  ASSERT_TRUE(holder->start(&why)) << why;
  std::mutex mutex;
  std::condition_variable done;
  bool answered = false;
  holder->submit("bye", ApertiumFormat::Text, [&](bool, std::string) {
    holder.reset();
    std::lock_guard<std::mutex> lock(mutex);
    answered = true;
    done.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(20), [&] { return answered; }));
}

}  // namespace
