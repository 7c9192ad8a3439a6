// The Apertium engine: mode files become null-flush pipelines and the
// installed English-Spanish pair translates through the whole driver.
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <condition_variable>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>

#include "engine/apertium_backend.h"
#include "engine/apertium_pipeline.h"
#include "engine/process_chain.h"
#include "engine/engine.h"
#include "helpers/translator_fixtures.h"
#include "marianinterface.h"
#include "tests/support/temp_dir.h"

namespace {

// The tests that need the installed language pair look for this file and skip when it is absent;
// the two parser tests that use literal pipelines run without it.
const char* kEngSpaMode = "/usr/share/apertium/modes/eng-spa.mode";

// Each expected stage has "-z" right after the program name, ahead of the arguments from the mode
// text. Quotes are taken off without splitting, so 'a b/morf.bin' stays one argument in spite of
// its space. The placeholders are resolved too: $1 becomes "-n", while $2 disappears and leaves no
// empty argument behind.
TEST(ApertiumModeTest, PipelineStagesRunInNullFlushMode) {
  const auto stages = engine::parseModePipeline(
      "lt-proc 'a b/morf.bin' | apertium-tagger -g $2 '/x/y.prob' | lt-proc $1 \"/x/gen.bin\" | apertium-pretransfer");
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages[0], (std::vector<std::string>{"lt-proc", "-z", "a b/morf.bin"}));
  EXPECT_EQ(stages[1], (std::vector<std::string>{"apertium-tagger", "-z", "-g", "/x/y.prob"}));
  EXPECT_EQ(stages[2], (std::vector<std::string>{"lt-proc", "-z", "-n", "/x/gen.bin"}));
  EXPECT_EQ(stages[3], (std::vector<std::string>{"apertium-pretransfer", "-z"}));
}

// Refused are a redirection, both forms of command substitution, a semicolon, an empty text, an
// unclosed quote and an empty stage between two bars. "$(id)" must throw although "$1" and "$2"
// are accepted, so the parser cannot let every dollar sign through.
TEST(ApertiumModeTest, RefusesShellSyntax) {
  for (const char* text : {"lt-proc x > /tmp/out", "lt-proc `id`", "lt-proc $(id)", "lt-proc x; rm -rf y", "",
                           "lt-proc 'unterminated", "lt-proc x | | y"}) {
    EXPECT_THROW(engine::parseModePipeline(text), std::runtime_error) << text;
  }
}

TEST(ApertiumModeTest, InstalledModeParses) {
  if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
  const QByteArray text = gm_test::readFile(kEngSpaMode);
  const auto stages = engine::parseModePipeline(text.toStdString());
  ASSERT_GE(stages.size(), 5u);
  // Index 1 is the first argument after the program name. at() throws for a stage that is a bare
  // name, so a stage without the flag fails the test instead of reading past the end.
  for (const auto& stage : stages) EXPECT_EQ(stage.at(1), "-z") << stage.at(0);
}

// Blocks of a batch meet in one text, so each must end its own sentence even
// when its last word would take a full stop in ("Hi@you." reads as one web
// address): otherwise the next block's first verb is tagged mid-sentence.
TEST(ApertiumModeTest, ABlockEndingInAnAddressStillEndsItsSentence) {
  if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
  engine::ProcessChain chain;
  std::string why;
  ASSERT_TRUE(chain.start(engine::parseModePipeline(gm_test::readFile(kEngSpaMode).toStdString()), &why)) << why;
  // Both texts are written as the deformatter would leave them, with @ and ^ already escaped,
  // because they go straight into the stages without the format programs.
  std::string address = "Hi\\@you";
  std::string next = "\\^_\\^ sell \\^ red good house night ... gold please";
  // Closing works in place: "Hi\@you" becomes "Hi\@you[].[]". The empty blank before the full stop
  // keeps the stop from being read as part of the address.
  ASSERT_TRUE(engine::closeDeformattedBlock(address));
  ASSERT_TRUE(engine::closeDeformattedBlock(next));
  std::string alone;
  std::string joined;
  // The same block is translated alone and then behind the address, on one running chain. The
  // bracketed numbers pass through the stages, so they show where each block starts in the reply.
  ASSERT_TRUE(chain.exchange("[2]" + next, alone, 20000));
  ASSERT_TRUE(chain.exchange("[1]" + address + "[2]" + next, joined, 20000));
  const std::size_t second = joined.find("[2]");
  ASSERT_NE(second, std::string::npos) << joined;
  // The rest of the joined reply, from "[2]" on, must equal the whole reply to the block sent
  // alone, number included. A difference means that the block before it changed how this one was
  // read.
  EXPECT_EQ(joined.substr(second), alone);
  // Equal replies could still both be wrong, so this also requires that "sell" was translated as a
  // verb.
  EXPECT_NE(alone.find("Vende "), std::string::npos) << alone;
}

// Drives the engine through MarianInterface and gathers its signals in two lists. Member order
// matters: driver_ is declared last and so destroyed first, while the lists and receiver_ that its
// signals reach and the model folder are still there.
class ApertiumDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
    folder_ = QString::fromStdString(scratch_.path().string()) + "/en-es-apertium";
    gm_test::writeModelFolder(folder_, R"({"shortName":"en-es-apertium"})", "apertium-mode: eng-spa\n");
    // With receiver_ as context, a signal emitted on another thread is queued to the thread that
    // owns receiver_, so the lists need no lock. Both connections are made before setModel, so an
    // error raised while loading is caught as well.
    QObject::connect(&driver_, &MarianInterface::translationReady, &receiver_,
                     [this](Translation t) { results_ << t.translation(); });
    QObject::connect(&driver_, &MarianInterface::error, &receiver_, [this](QString m) { errors_ << m; });
    driver_.setModel(folder_, EngineSettings{2, 128, false});
  }
  // Waits until the result list grows, not until it is non-empty, so an earlier answer is not
  // taken for this one. errors_ is not cleared between calls: after one error, each later call in
  // the same test returns the "<error>" text too.
  QString translate(const QString& text, bool html = false) {
    const int before = results_.size();
    driver_.translate(text, html);
    if (!gm_test::waitFor([&] { return results_.size() > before || !errors_.isEmpty(); }, 60000)) return "<timeout>";
    return errors_.isEmpty() ? results_.last() : "<error> " + errors_.join('|');
  }

  qm::test::TempDir scratch_;
  QString folder_;
  QObject receiver_;
  QStringList results_;
  QStringList errors_;
  MarianInterface driver_;
};

TEST_F(ApertiumDriverTest, TranslatesChatLineToSpanish) {
  const QString spanish = translate(QStringLiteral("Where is the blacksmith?"));
  EXPECT_TRUE(spanish.startsWith(QString::fromUtf8("D\xc3\xb3nde"))) << spanish.toStdString();
  EXPECT_TRUE(spanish.endsWith('?')) << spanish.toStdString();
  // Apertium puts * before a word it does not know, # before one it cannot generate and @ before
  // one it cannot translate. None may reach the reader.
  EXPECT_FALSE(spanish.contains('*')) << spanish.toStdString();
  EXPECT_FALSE(spanish.contains('#')) << spanish.toStdString();
  EXPECT_FALSE(spanish.contains('@')) << spanish.toStdString();
}

TEST_F(ApertiumDriverTest, OneChainServesManyRequestsInOrder) {
  const QString hello = translate(QStringLiteral("Hello friend."));
  // The second request goes through stages that have already served one, so a difference would
  // mean that state carried over.
  const QString again = translate(QStringLiteral("Hello friend."));
  EXPECT_EQ(hello, again);
  const QString lines = translate(QStringLiteral("I need a sword.\nThe orcs [are] here!"));
  // Square brackets delimit blanks in Apertium's stream format, so the user's own brackets have to
  // be escaped on the way in and restored on the way out.
  EXPECT_TRUE(lines.contains('\n')) << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("[")) && lines.contains(QStringLiteral("]"))) << lines.toStdString();
  // A line of spaces must still be answered, with an empty text. If no answer came, the helper
  // would return "<timeout>", which is not empty.
  EXPECT_TRUE(translate(QStringLiteral("   ")).isEmpty());
  const QString html = translate(QStringLiteral("<b>Hello</b> friend."), true);
  EXPECT_TRUE(html.startsWith(QStringLiteral("<b>")) && html.contains(QStringLiteral("</b>"))) << html.toStdString();
}

}  // namespace

// Lines through the kept-running pipelines against the same lines through
// the apertium command, started afresh for each line: every reply must be
// the one for its own line, whatever came before it.
namespace {

std::vector<std::string> referenceTranslations(const std::vector<std::pair<std::string, bool>>& lines) {
  std::vector<std::string> out(lines.size());
  constexpr std::size_t kParallel = 6;
  std::vector<std::unique_ptr<QProcess>> running(lines.size());
  std::size_t next = 0;
  std::size_t done = 0;
  std::vector<std::size_t> active;
  while (done < lines.size()) {
    while (active.size() < kParallel && next < lines.size()) {
      auto process = std::make_unique<QProcess>();
      // -u leaves out the asterisk on unknown words, so the command's text can be compared with
      // the engine's.
      QStringList args{QStringLiteral("-u")};
      if (lines[next].second) args << QStringLiteral("-f") << QStringLiteral("html");
      args << QStringLiteral("eng-spa");
      process->start(QStringLiteral("apertium"), args);
      process->write(QByteArray::fromStdString(lines[next].first));
      // The command reads its input to the end, so without this it would keep waiting for more and
      // the wait below would run into its limit.
      process->closeWriteChannel();
      running[next] = std::move(process);
      active.push_back(next++);
    }
    const std::size_t index = active.front();
    active.erase(active.begin());
    if (!running[index]->waitForFinished(300000)) {
      // A command that cannot start ends here as well. The marker makes the comparison of this one
      // line fail and lets the others go on.
      out[index] = "<apertium did not finish>";
    } else {
      out[index] = running[index]->readAllStandardOutput().toStdString();
    }
    running[index].reset();
    ++done;
  }
  return out;
}

// The same seed gives the same lines, and a smaller count gives the beginning of a larger run: 12
// lines are the first 12 of the 300. Changing the order of the pick calls or the length of a word
// list changes the lines.
std::vector<std::string> randomChatLines(std::size_t count, unsigned seed) {
  const char* words[] = {"hello", "world", "where", "is", "the", "blacksmith", "I", "need", "a", "sword", "my",
                         "friend", "gold", "dragon", "town", "we", "go", "now", "please", "thanks", "good", "night",
                         "you", "are", "great", "lol", "buy", "sell", "shield", "potion", "red", "map", "house",
                         "quest", "Bob", "Alice", "guild", "have", "want", "to", "come", "here", "today", "big"};
  const char* odd[] = {"^^", "^_^", "^", "$", "$5", "@home", "a/b", "{x}", "}", "[1]", "]", "\\", "*", "#1", "<3",
                       ":)", ":/", "\xf0\x9f\x98\x80", "\xe2\x9d\xa4\xef\xb8\x8f", "caf\xc3\xa9", "100%", "&", "&amp;",
                       "<b>", "...", "!!", "?!", "\"hi\"", "'s", "--", "~", "|", "`x`"};
  const char* ends[] = {"", ".", "!", "?", " ^^", " ^_^", " :)", "...", " $", " @", " /", " }", " {"};
  std::mt19937 random(seed);
  // The remainder is taken directly because the output of mt19937 is fixed by the standard, while
  // the library's distributions may differ between implementations. n must not be zero.
  auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line;
    const std::size_t length = 1 + pick(12);
    for (std::size_t w = 0; w < length; ++w) {
      if (!line.empty()) line += pick(10) == 0 ? "  " : " ";
      std::string word = pick(4) == 0 ? odd[pick(std::size(odd))] : words[pick(std::size(words))];
      // Capitalises about half of the first words: 'h' (104) becomes 'H' (72). The range check
      // leaves symbols and the bytes of multi-byte characters alone.
      if (w == 0 && pick(2) == 0 && !word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 32);
      line += word;
    }
    line += ends[pick(std::size(ends))];
    lines.push_back(line);
  }
  return lines;
}

// Sends every line at once through `replicas` pipelines and collects the
// replies by line.
std::vector<engine::Response> translateBurst(const std::vector<std::pair<std::string, bool>>& lines,
                                             std::size_t replicas) {
  auto options = std::make_shared<engine::Options>();
  options->set("apertium-mode", "eng-spa");
  engine::TranslationModel model(options, replicas);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<engine::Response> replies(lines.size());
  // Counts answers, failed ones included, so a line that ends in an error cannot leave the wait
  // below stuck.
  std::size_t answered = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::ResponseOptions responseOptions;
    responseOptions.HTML = lines[i].second;
    // i is captured by value because the loop moves on before the answer comes. The rest is
    // captured by reference, so this function must not return until the last callback has run.
    model.translateAsync(lines[i].first, responseOptions, [&, i](engine::Response&& response) {
      std::lock_guard<std::mutex> lock(mutex);
      replies[i] = std::move(response);
      ++answered;
      // Notified while the lock is held, so the waiter cannot see the final count, return and
      // destroy the condition variable before this call is made.
      changed.notify_all();
    });
  }
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [&] { return answered == lines.size(); });  // the pipelines' own time limit ends every line
  return replies;
}

// The flag says whether a line is HTML. It sets the engine's HTML option and adds "-f html" to the
// reference command, so both sides read the markup the same way.
const std::vector<std::pair<std::string, bool>> kAwkwardLines = {
    {"Hello world. ^^", false},
    {"Hola amigos ^_^", false},
    {"^^", false},
    {"Where is the blacksmith? ^^", false},
    {"I love you \xf0\x9f\x98\x80", false},
    {"\xf0\x9f\x99\x82\xf0\x9f\x99\x82", false},
    {"Hello [world] {x} @y /z \\w $5 *a #b", false},
    {"two\tlines\nof chat", false},
    {"   padded   ", false},
    {"ends with a dollar $", false},
    {"<b title=\"^$/@{}\">Hello</b> friend", true},
    {"<a href='x^y'>the link</a> ^^", true},
    {"<i>{}</i> and <i>@</i>", true},
    {"<p class=\"$x\">Good morning</p>", true},
    {"<br/>Hi@you", true},
    {"<span data-x=\"a/b\">The dog</span> ^_^", true},
    {"&amp; &lt;tag&gt; fish", true},
    {"<!-- a ^ comment -->The text", true},
};

TEST(ApertiumCompareTest, AwkwardLinesMatchTheApertiumCommand) {
  if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
  std::vector<std::pair<std::string, bool>> lines = kAwkwardLines;
  // Ground truth for a few of the random lines as well.
  for (const std::string& line : randomChatLines(12, 20261217)) lines.emplace_back(line, false);
  // Two pipelines may answer out of order, but replies are stored by line, so index i means the
  // same line in both vectors.
  const std::vector<engine::Response> replies = translateBurst(lines, 2);
  const std::vector<std::string> expected = referenceTranslations(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].first);
    // Compared first so that a failed line shows its own message and not just a text that differs.
    EXPECT_EQ(replies[i].error, "");
    EXPECT_EQ(replies[i].target.text, expected[i]);
  }
}

TEST(ApertiumCompareTest, RandomLinesInABurstMatchLinesSentOneByOne) {
  if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
  std::vector<std::pair<std::string, bool>> lines;
  for (const std::string& line : randomChatLines(300, 20261217)) lines.emplace_back(line, false);
  for (const auto& line : kAwkwardLines) lines.push_back(line);
  // 318 lines, text and HTML mixed, are in flight over three pipelines, so a line can share a
  // batch with unrelated ones.
  const std::vector<engine::Response> burst = translateBurst(lines, 3);
  // The same lines, one at a time through a pipeline of their own.
  auto options = std::make_shared<engine::Options>();
  options->set("apertium-mode", "eng-spa");
  engine::TranslationModel single(options, 1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].first);
    engine::ResponseOptions responseOptions;
    responseOptions.HTML = lines[i].second;
    // Returns with the answer before the next line is sent, so a line here has no neighbours in
    // flight. A mismatch therefore points to batching or to a mix-up of replies.
    const engine::Response alone = single.translate(lines[i].first, responseOptions);
    EXPECT_EQ(burst[i].error, "");
    EXPECT_EQ(alone.error, "");
    EXPECT_EQ(burst[i].target.text, alone.target.text);
  }
}

// Each of the 300 random lines against the apertium command run afresh for
// it: about three CPU-seconds a line, so only when asked for
// (GLOSSMILL_APERTIUM_FULL_COMPARE=1).
TEST(ApertiumCompareTest, RandomLinesMatchTheApertiumCommand) {
  if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
  // An unset variable reads as empty and so skips too; just the exact value "1" runs the
  // comparison.
  if (qgetenv("GLOSSMILL_APERTIUM_FULL_COMPARE") != "1") GTEST_SKIP() << "set GLOSSMILL_APERTIUM_FULL_COMPARE=1";
  std::vector<std::pair<std::string, bool>> lines;
  for (const std::string& line : randomChatLines(300, 20261217)) lines.emplace_back(line, false);
  const std::vector<engine::Response> replies = translateBurst(lines, 2);
  const std::vector<std::string> expected = referenceTranslations(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].first);
    EXPECT_EQ(replies[i].error, "");
    EXPECT_EQ(replies[i].target.text, expected[i]);
  }
}

}  // namespace
