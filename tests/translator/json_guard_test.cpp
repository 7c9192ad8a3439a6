// Repeated keys in outside JSON are found before Qt parses it, whatever the
// spelling of the key, and a request repeating a key gets an error reply.
#include <QJsonObject>
#include <gtest/gtest.h>

#include "cli/nativemsgrequest.h"
#include "jsonguard.h"

namespace {

// The scan works on the raw bytes and does not need valid JSON. Names are compared after their
// escapes are decoded, and each object has its own set of names.
TEST(JsonGuardTest, FindsRepeatedKeysPerObject) {
  struct Case {
    const char* json;
    bool repeated;
    const char* key;
  };
  // The case with stray closing brackets checks that unmatched closers do no harm to the scan. In
  // the truncated case the second "b" counts as a repeat although neither a colon nor a value
  // follows it.
  const Case cases[] = {
      {R"({"a":1,"b":2})", false, ""},
      {R"({"a":1,"a":2})", true, "a"},
      {R"({"a":{"k":1},"b":{"k":2}})", false, ""},  // same key in sibling objects
      {R"({"a":{"k":1,"k":[]}})", true, "k"},
      {R"([{"a":1},{"a":1}])", false, ""},
      {R"({"a":"\"a\":1,\"a\":2"})", false, ""},  // keys inside a string value
      {R"({"a":1,"\u0061":2})", true, "a"},         // escaped spelling
      {R"({"\ud83d\ude00":1,"😀":2})", true, "😀"},  // surrogate pair against raw UTF-8
      {R"({"x\"y":1,"x\u0022y":2})", true, "x\"y"},
      {R"({"a":[1,{"a":2}],"b":3})", false, ""},
      {R"({"a":1,)", false, ""},
      {R"({"a":{"b":1,"b")", true, "b"},  // found even in a truncated document
      {R"(]]]}}}{"a":1})", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    const JsonKeyScan scan = scanJsonKeys(QByteArray(c.json));
    EXPECT_EQ(scan.repeated, c.repeated) << c.json;
    // The key is compared only where a repeat is expected; for other input this test makes no
    // demand on it.
    if (c.repeated) {
      EXPECT_EQ(scan.key, QString::fromUtf8(c.key)) << c.json;
    }
  }
}

TEST(JsonGuardTest, NestingStopsWhereQtWouldRefuse) {
  struct Case {
    QByteArray json;
    bool tooDeep;
  };
  // Exactly kMaxJsonDepth levels pass and one more is refused. The last case opens 200,000
  // objects, each as the value of "a" in the one before.
  const Case cases[] = {
      {QByteArray(kMaxJsonDepth, '[') + QByteArray(kMaxJsonDepth, ']'), false},
      {QByteArray(kMaxJsonDepth + 1, '['), true},
      {QByteArray(200000, '{').replace("{", "{\"a\":"), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scanJsonKeys(c.json).tooDeep, c.tooDeep) << c.json.size();
    QString why;
    // Ties the scan to the parser: the document at the limit must really parse, and those beyond
    // it must give a null document.
    EXPECT_EQ(parseJsonDocument(c.json, &why).isNull(), c.tooDeep) << why.toStdString();
  }
  // The text breaks off inside its brackets, so no complete parse can supply the id. It still has
  // to be found, so that the error reply can name its request.
  const ParsedRequest deep = parseRequest("{\"id\":5,\"data\":" + QByteArray(2000, '['));
  ASSERT_TRUE(std::holds_alternative<InvalidRequest>(deep));
  EXPECT_EQ(std::get<InvalidRequest>(deep).id, 5);
}

TEST(JsonGuardTest, ParseRefusesRepeatedKeysAndReportsSyntax) {
  QString why;
  EXPECT_TRUE(parseJsonDocument(R"({"models":[],"models":[]})", &why).isNull());
  EXPECT_TRUE(why.contains("\"models\" appears more than once")) << why.toStdString();
  EXPECT_TRUE(parseJsonDocument("{\"a\":", &why).isNull());
  EXPECT_FALSE(why.isEmpty());
  // The same name at two levels is no repeat, as the names belong to different objects.
  const QJsonDocument good = parseJsonDocument(R"({"a":{"a":1}})", &why);
  EXPECT_EQ(good.object().value("a").toObject().value("a").toInt(), 1);
}

TEST(JsonGuardTest, RequestRepeatingAKeyIsAnErrorWithItsId) {
  struct Case {
    const char* body;
    qint32 id;
  };
  // The id is found before or after the repeated key. Here 3.5 gives -1, so the reply has no id,
  // while a request without repeated keys reads such an id as 0.
  const Case cases[] = {
      {R"({"id":7,"command":"Translate","data":{"text":"a","text":{"x":1},"src":"en","trg":"es"}})", 7},
      {R"({"command":"ListModels","id":12,"command":"ListModels","data":{}})", 12},
      {R"({"data":{"modelID":"a","modelID":"b"},"command":"DownloadModel","id":3.5})", -1},
      {R"({"data":{"k":{"id":9},"k":1},"command":"ListModels"})", -1},  // a nested id is not the request's
  };
  for (const Case& c : cases) {
    const ParsedRequest parsed = parseRequest(c.body);
    ASSERT_TRUE(std::holds_alternative<InvalidRequest>(parsed)) << c.body;
    const auto& bad = std::get<InvalidRequest>(parsed);
    EXPECT_EQ(bad.id, c.id) << c.body;
    EXPECT_TRUE(bad.error.contains("appears more than once")) << bad.error.toStdString();
  }
}

TEST(FrameLoopTest, FramesUntilTheInputEndsOrBreaks) {
  // Builds only the 4-byte length, so a case can pair it with a body that is too short or with
  // none at all.
  auto le = [](quint32 n) { return QByteArray(reinterpret_cast<const char*>(&n), 4); };
  struct Case {
    const char* what;
    QByteArray input;
    FrameStop stop;
    QList<QByteArray> bodies;
  };
  // A length one above the limit is refused without any body behind it, so the check comes before
  // the body is read. A case that breaks later still keeps the bodies already delivered.
  const Case cases[] = {
      {"two frames", le(2) + "{}" + le(3) + "[1]", FrameStop::EndOfInput, {"{}", "[1]"}},
      {"half a length", le(2) + "{}" + QByteArray("\x02\x00", 2), FrameStop::EndOfInput, {"{}"}},
      {"length 1", le(1) + "x", FrameStop::BadLength, {}},
      {"too long", le(kMaxMessageSize + 1), FrameStop::BadLength, {}},
      {"short body", le(10) + "{\"i", FrameStop::ShortBody, {}},
  };
  for (const Case& c : cases) {
    // The position in the input, shared by all calls of the reader below.
    int at = 0;
    QList<QByteArray> bodies;
    const FrameStop stop = readFrames(
        [&](char* buffer, std::size_t size) {
          // The reader gives all the bytes asked for or none, and on failure it neither copies nor
          // moves on. With 2 bytes left and 4 wanted for a length, the loop ends as EndOfInput;
          // the same failure during a body ends as ShortBody.
          if (at + static_cast<int>(size) > c.input.size()) return false;
          std::copy_n(c.input.constData() + at, size, buffer);
          at += static_cast<int>(size);
          return true;
        },
        [&](QByteArray body) { bodies << body; });
    EXPECT_EQ(stop, c.stop) << c.what;
    EXPECT_EQ(bodies, c.bodies) << c.what;
  }
}

}  // namespace
