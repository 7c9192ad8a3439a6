// The Apertium engine: mode files become null-flush pipelines and the
// installed English-Spanish pair translates through the whole driver.
#include <QFileInfo>
#include <gtest/gtest.h>

#include "engine/apertium_backend.h"
#include "engine/engine.h"
#include "helpers/translator_fixtures.h"
#include "marianinterface.h"
#include "tests/support/temp_dir.h"

namespace {

const char* kEngSpaMode = "/usr/share/apertium/modes/eng-spa.mode";

TEST(ApertiumModeTest, PipelineStagesRunInNullFlushMode) {
  const auto stages = engine::parseModePipeline(
      "lt-proc 'a b/morf.bin' | apertium-tagger -g $2 '/x/y.prob' | lt-proc $1 \"/x/gen.bin\" | apertium-pretransfer");
  ASSERT_EQ(stages.size(), 4u);
  EXPECT_EQ(stages[0], (std::vector<std::string>{"lt-proc", "-z", "a b/morf.bin"}));
  EXPECT_EQ(stages[1], (std::vector<std::string>{"apertium-tagger", "-z", "-g", "/x/y.prob"}));
  EXPECT_EQ(stages[2], (std::vector<std::string>{"lt-proc", "-z", "-n", "/x/gen.bin"}));
  EXPECT_EQ(stages[3], (std::vector<std::string>{"apertium-pretransfer", "-z"}));
}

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
  for (const auto& stage : stages) EXPECT_EQ(stage.at(1), "-z") << stage.at(0);
}

class ApertiumDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo::exists(kEngSpaMode)) GTEST_SKIP() << "apertium-eng-spa is not installed";
    folder_ = QString::fromStdString(scratch_.path().string()) + "/en-es-apertium";
    gm_test::writeModelFolder(folder_, R"({"shortName":"en-es-apertium"})", "apertium-mode: eng-spa\n");
    QObject::connect(&driver_, &MarianInterface::translationReady, &receiver_,
                     [this](Translation t) { results_ << t.translation(); });
    QObject::connect(&driver_, &MarianInterface::error, &receiver_, [this](QString m) { errors_ << m; });
    driver_.setModel(folder_, EngineSettings{2, 128, false});
  }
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
  EXPECT_FALSE(spanish.contains('*')) << spanish.toStdString();
  EXPECT_FALSE(spanish.contains('#')) << spanish.toStdString();
  EXPECT_FALSE(spanish.contains('@')) << spanish.toStdString();
}

TEST_F(ApertiumDriverTest, OneChainServesManyRequestsInOrder) {
  const QString hello = translate(QStringLiteral("Hello friend."));
  const QString again = translate(QStringLiteral("Hello friend."));
  EXPECT_EQ(hello, again);
  const QString lines = translate(QStringLiteral("I need a sword.\nThe orcs [are] here!"));
  EXPECT_TRUE(lines.contains('\n')) << lines.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("[")) && lines.contains(QStringLiteral("]"))) << lines.toStdString();
  EXPECT_TRUE(translate(QStringLiteral("   ")).isEmpty());
  const QString html = translate(QStringLiteral("<b>Hello</b> friend."), true);
  EXPECT_TRUE(html.startsWith(QStringLiteral("<b>")) && html.contains(QStringLiteral("</b>"))) << html.toStdString();
}

}  // namespace
