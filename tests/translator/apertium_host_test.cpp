// Chat lines through a spawned `Glossmill -p` with the Apertium engine, the
// way the game client sends them: lines ending in a caret, markup with
// Apertium's special characters in its tags, and the lines after them, each
// answered in time (the client allows 15 s) and with its own translation.
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <chrono>

#include "helpers/host_process.h"
#include "helpers/translator_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

QJsonObject translate(int id, const QString& text, bool html = false) {
  return {{"id", id},
          {"command", "Translate"},
          {"data", QJsonObject{{"src", "en"}, {"trg", "es"}, {"text", text}, {"html", html}}}};
}

QString targetText(const QJsonObject& reply) {
  return reply.value("data").toObject().value("target").toObject().value("text").toString();
}

TEST(ApertiumHostTest, CaretLinesAndTagsNeitherHangNorShiftLaterReplies) {
  if (!QFileInfo::exists(QStringLiteral("/usr/share/apertium/modes/eng-spa.mode")))
    GTEST_SKIP() << "apertium-eng-spa is not installed";
  gm_test::resetTranslatorState();
  qm::test::TempDir scratch;
  gm_test::writeModelFolder(gm_test::modelsDir() + "/en-es-apertium",
                            R"({"shortName":"en-es-apertium","src":"English","trg":"Spanish"})",
                            "apertium-mode: eng-spa\n");
  gm_test::HostProcess host(QString::fromStdString(scratch.path().string()));
  // Loads the model first, so the time below is the lines' own.
  host.send(translate(1, QStringLiteral("Hello.")));
  ASSERT_TRUE(host.waitForReplies(1, 60000));

  struct Line {
    QString text;
    bool html;
    QString expectedStart;  // of the translation; empty: only not empty
  };
  const Line lines[] = {
      {QStringLiteral("Hello world. ^^"), false, QStringLiteral("Hola Mundo. ^^")},
      {QStringLiteral("Hola amigos ^_^"), false, QStringLiteral("Hola amigos ^_^")},
      {QStringLiteral("<b title=\"^\">Hello</b>"), true, QStringLiteral("<b title=\"^\">Hola</b>")},
      {QStringLiteral("<i data-x=\"$/@{}\">the dog</i> ^^"), true, QStringLiteral("<i data-x=\"$/@{}\">El perro</i> ^^")},
      {QStringLiteral("<a href=\"{x}\">good</a>"), true, QStringLiteral("<a href=\"{x}\">")},
      {QStringLiteral("Where is the blacksmith?"), false, QString::fromUtf8("D\xc3\xb3nde")},
      {QStringLiteral("Thank you"), false, QStringLiteral("Gracias")},
      {QStringLiteral("Good night"), false, QStringLiteral("Noche buena")},
  };
  const auto start = std::chrono::steady_clock::now();
  int id = 10;
  for (const Line& line : lines) host.send(translate(id++, line.text, line.html));
  ASSERT_TRUE(host.waitForReplies(1 + static_cast<int>(std::size(lines)), 15000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  id = 10;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.text.toStdString());
    const QJsonObject reply = host.finalReply(id++);
    EXPECT_TRUE(reply.value("success").toBool()) << reply.value("error").toString().toStdString();
    const QString text = targetText(reply);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.startsWith(line.expectedStart)) << text.toStdString();
  }
  host.closeInput();
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
}

}  // namespace
