// The host's framing and validation, spoken to a spawned `Glossmill -p` over
// pipes: every validation message, reply layout, size limits on standard
// error, the end of the host, and a reader that closes the host's output.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "cli/nativemsgiface.h"
#include "helpers/host_process.h"
#include "helpers/translator_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// These tests install no models, so a valid ListModels gives an empty array and any request for a
// model fails at the lookup.
class HostFramingTest : public ::testing::Test {
 protected:
  void SetUp() override { gm_test::resetTranslatorState(); }
  QString dir() const { return QString::fromStdString(scratch_.path().string()); }
  qm::test::TempDir scratch_;
};

// An id of 0 is a real value in the reply, not a missing one: it is what an id that is no 32-bit
// integer turns into. The error is compared as a prefix, so it may stop before the part of a
// message that varies.
struct ValidationCase {
  const char* body;
  int id;  // -1: the reply has no "id"
  const char* error;
};

TEST_F(HostFramingTest, EveryValidationMessageInOrder) {
  // The cases follow the order of the checks: repeated keys, id, command present, command known,
  // data, then the fields of that command. The id true without data therefore complains about data
  // and not about the id. The id -3 is read as it stands, but negative ids are left out of
  // replies. In case 12, src without trg does not clash with model, so the request passes
  // validation and fails only when the model is looked up; case 8 has both and is refused.
  const ValidationCase cases[] = {
      {"{}", -1, "ID field in message cannot be null!"},
      {"not json at all", -1, "ID field in message cannot be null!"},
      {R"([1,2])", -1, "ID field in message cannot be null!"},
      {R"({"id":null,"command":"ListModels","data":{}})", -1, "ID field in message cannot be null!"},
      {R"({"id":4,"data":{}})", 4, "command field in message cannot be null!"},
      {R"({"id":7.5,"command":"Nope","data":{}})", 0, "Unrecognised message command: Nope AvailableCommands: "},
      {R"({"id":"7","command":"translate","data":{}})", 0, "Unrecognised message command: translate AvailableCommands: "},
      {R"({"id":true,"command":"ListModels"})", 0, "data field in message cannot be null!"},
      {R"({"id":3000000000,"command":"ListModels","data":null})", 0, "data field in message cannot be null!"},
      {R"({"id":-3,"command":"nope","data":{}})", -1, "Unrecognised message command: nope AvailableCommands: "},
      {R"({"id":5,"command":"Translate","data":{"src":"en","trg":"de"}})", 5, "data field key text cannot be null!"},
      {R"({"id":6,"command":"Translate","data":{"text":"x"}})", 6,
       "either the data fields src and trg, or the field model has to be specified"},
      {R"({"id":8,"command":"Translate","data":{"text":"x","model":"m","src":"en","trg":"de"}})", 8,
       "either the data fields src and trg, or the field model has to be specified"},
      {R"({"id":9,"command":"Translate","data":{"text":"x","src":"en"}})", 9,
       "either the data fields src and trg, or the field model has to be specified"},
      {R"({"id":10,"command":"DownloadModel","data":{"modelID":null}})", 10, "data field key modelID cannot be null!"},
      {R"({"id":11,"command":"Translate","data":{"text":"x","model":"no-such-model0"}})", 11,
       "Failed to load the necessary translation models."},
      {R"({"id":12,"command":"Translate","data":{"text":"x","model":"m","src":"en"}})", 12,
       "Failed to load the necessary translation models."},
      {R"({"id":13,"command":"Translate","data":{"text":"x","src":"xx","trg":"yy"}})", 13,
       "Could not find the necessary translation models."},
      {R"({"id":14,"command":"ListModels","data":{"a":{"b":[1]},"a":{"b":[2]}}})", 14,
       "The key \"a\" appears more than once in one object of the message."},
      {R"({"command":"ListModels","data":{},"command":"ListModels"})", -1,
       "The key \"command\" appears more than once in one object of the message."},
  };
  gm_test::HostProcess host(dir());
  // All cases go to one host, which shows that a bad message is answered and does not stop the
  // reading of later ones.
  for (const ValidationCase& c : cases) host.send(gm_test::frame(QByteArray(c.body)));
  host.closeInput();
  const int count = static_cast<int>(std::size(cases));
  ASSERT_TRUE(host.waitForReplies(count));
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
  const auto replies = host.replies();
  ASSERT_EQ(replies.size(), count);
  // Errors are answered on the main thread in the order the requests came.
  for (int i = 0; i < count; ++i) {
    const ValidationCase& c = cases[i];
    // Replies are matched to cases by position, because several cases have no id or share the id
    // 0.
    const QJsonObject& reply = replies.at(i);
    SCOPED_TRACE(c.body);
    // A missing field reads as undefined, which is not equal to false, so the reply has to contain
    // "success" explicitly.
    EXPECT_EQ(reply.value("success"), QJsonValue(false));
    EXPECT_TRUE(reply.value("error").toString().startsWith(QString::fromUtf8(c.error)))
        << reply.value("error").toString().toStdString();
    if (c.id < 0) {
      EXPECT_FALSE(reply.contains("id"));
    } else {
      // A missing or non-numeric id would give -99, a value no case expects, so it cannot be taken
      // for a genuine 0.
      EXPECT_EQ(reply.value("id").toInt(-99), c.id);
    }
  }
}

TEST_F(HostFramingTest, RepliesAreIndentedWithSortedKeys) {
  gm_test::HostProcess host(dir());
  // A data value that is present but no object is accepted and treated as having no fields. The
  // keys are sent out of order on purpose, to show that the reply sorts them.
  host.send(gm_test::frame(QByteArray(R"({"data":"not an object","command":"ListModels","id":10})")));
  // A null includeRemote counts as false and is not an error.
  host.send(gm_test::frame(QByteArray(R"({"id":3,"command":"ListModels","data":{"includeRemote":null}})")));
  host.send(gm_test::frame(QByteArray(R"({"id":4,"command":"Nope","data":{}})")));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(3));
  // The whole body is compared byte by byte: four spaces of indent, an empty array spread over two
  // lines, and a newline at the end.
  EXPECT_EQ(host.rawReplies().at(0), QByteArray("{\n    \"data\": [\n    ],\n    \"id\": 10,\n    \"success\": true\n}\n"));
  EXPECT_EQ(host.rawReplies().at(1), QByteArray("{\n    \"data\": [\n    ],\n    \"id\": 3,\n    \"success\": true\n}\n"));
  // Only the two ends are compared, as the list of available commands stands between them.
  EXPECT_TRUE(host.rawReplies().at(2).startsWith("{\n    \"error\": \"Unrecognised message command: Nope"));
  EXPECT_TRUE(host.rawReplies().at(2).endsWith("\",\n    \"id\": 4,\n    \"success\": false\n}\n"));
  ASSERT_TRUE(host.waitForExit());
  EXPECT_EQ(host.exitCode(), 0);
}

// Writes the length in the machine's own byte order, which is what native messaging uses. Unlike
// gm_test::frame, it has no body to agree with, so a test can announce a false length.
QByteArray lengthOnly(quint32 length) { return QByteArray(reinterpret_cast<const char*>(&length), 4); }

struct SizeCase {
  const char* name;
  QByteArray tail;  // sent after one valid ListModels request
  const char* stderrLine;
};

TEST_F(HostFramingTest, SizeLimitsStopReadingAfterEarlierReplies) {
  // A valid request opens every case, so its reply proves that earlier work is finished even when
  // the next frame is bad.
  const QByteArray list = gm_test::frame(QByteArray(R"({"id":1,"command":"ListModels","data":{}})"));
  // Placed behind the bad lengths. If the host carried on reading after one of them, request 2
  // could bring a second reply.
  const QByteArray after = gm_test::frame(QByteArray(R"({"id":2,"command":"ListModels","data":{}})"));
  // The lengths 0 and 1 are too small, 0xA00000 (10,485,760) and 0xFFFFFFFF too large. The short
  // body announces 10 bytes and brings 3. Input that ends between frames, or after 2 of the 4
  // length bytes, is a quiet end with nothing on standard error. That case passes its size
  // explicitly because the bytes contain a zero.
  const SizeCase cases[] = {
      {"length 1", lengthOnly(1) + "x" + after, "Invalid message size. Shutting down.\n"},
      {"length 0", lengthOnly(0) + after, "Invalid message size. Shutting down.\n"},
      {"length 0xA00000", lengthOnly(0xA00000) + after, "Invalid message size. Shutting down.\n"},
      {"length 0xFFFFFFFF", lengthOnly(0xFFFFFFFFu) + after, "Invalid message size. Shutting down.\n"},
      {"short body", lengthOnly(10) + "{\"i", "Error while reading input message of length 10. Shutting down.\n"},
      {"end inside the length", QByteArray("\x05\x00", 2), ""},
      {"clean end", QByteArray(), ""},
  };
  // Each case needs a host of its own, since a bad frame ends the reading for good.
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    gm_test::HostProcess host(dir());
    host.send(list + c.tail);
    host.closeInput();
    ASSERT_TRUE(host.waitForExit());
    // Rules out a crash: even after a bad frame the host must end by itself, with code 0.
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
    ASSERT_EQ(host.rawReplies().size(), 1);  // nothing after a bad frame is read
    EXPECT_EQ(host.replies().at(0).value("id").toInt(), 1);
    // Compares everything written to standard error, so an extra warning there fails the test as
    // well.
    EXPECT_EQ(host.standardError(), QByteArray(c.stderrLine));
  }
}

TEST_F(HostFramingTest, LargestAcceptedFrameIsRead) {
  QByteArray body = R"({"id":21,"command":"ListModels","data":{},"pad":")";
  const QByteArray end = "\"}";
  // The padding is the limit minus the opening and closing parts, which brings the body to exactly
  // kMaxMessageSize bytes. The unknown key "pad" is ignored by the host.
  body += QByteArray(static_cast<int>(kMaxMessageSize) - body.size() - end.size(), 'p') + end;
  // Checks the sum above. A body one byte short would still be accepted and would leave the limit
  // itself untested.
  ASSERT_EQ(static_cast<quint32>(body.size()), kMaxMessageSize);
  gm_test::HostProcess host(dir());
  host.send(gm_test::frame(body));
  host.closeInput();
  ASSERT_TRUE(host.waitForReplies(1));
  EXPECT_EQ(host.replies().at(0).value("success"), QJsonValue(true));
  EXPECT_EQ(host.replies().at(0).value("id").toInt(), 21);
  ASSERT_TRUE(host.waitForExit());
  EXPECT_TRUE(host.standardError().isEmpty());
}

TEST_F(HostFramingTest, ClosedOutputDoesNotKillTheHost) {
  // The requests come from a file, so the host's input ends without help from the test while its
  // output pipe is already broken.
  const QString input = dir() + "/requests.bin";
  QByteArray requests;
  for (int id = 1; id <= 5; ++id)
    requests += gm_test::frame(QByteArray(R"({"command":"ListModels","data":{},"id":)") + QByteArray::number(id) + "}");
  gm_test::writeFile(input, requests);
  // Bash is needed for PIPESTATUS, which gives the host's own exit code; the plain status of the
  // pipeline would be that of `true`. The binary and the input file are passed as $0 and $1, so
  // their paths need no escaping inside the script.
  QProcess shell;
  shell.setWorkingDirectory(dir());
  // `true` exits at once, so every reply hits a pipe with no reader.
  shell.start(QStringLiteral("/bin/bash"),
              {QStringLiteral("-c"), QStringLiteral("\"$0\" -p < \"$1\" | true; exit ${PIPESTATUS[0]}"),
               gm_test::glossmillBinary(), input});
  ASSERT_TRUE(shell.waitForFinished(20000));
  // A host killed by SIGPIPE would show up here as 141, that is 128 plus signal 13.
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
}

TEST(HostParseTest, IdsThatAreNotInt32IntegersReadAsZero) {
  struct Case {
    const char* id;
    qint32 expected;
  };
  // The value decides, not the spelling: 7.0 and 1e9 are whole numbers and are kept. Both ends of
  // the 32-bit range are kept too, while one step beyond either end gives 0, as do fractions,
  // strings and booleans.
  const Case cases[] = {
      {"666666666666660666666", 0}, {"-1e300", 0},         {"2147483647", 2147483647}, {"2147483648", 0},
      {"-2147483648", INT32_MIN},   {"-2147483649", 0},    {"1.5", 0},                 {"7.0", 7},
      {"\"7\"", 0},                 {"true", 0},           {"1e9", 1000000000},
  };
  for (const Case& c : cases) {
    // The unknown command makes every body end as an InvalidRequest, which carries the id as it
    // was read.
    const QByteArray body = QByteArray(R"({"id":)") + c.id + R"(,"command":"Nope","data":{}})";
    const ParsedRequest parsed = parseRequest(body);
    ASSERT_TRUE(std::holds_alternative<InvalidRequest>(parsed)) << c.id;
    EXPECT_EQ(std::get<InvalidRequest>(parsed).id, c.expected) << c.id;
  }
}

TEST(HostParseTest, ReplyFormsAndRequestFields) {
  // An id of -1 stands for "no id" and leaves the field out, whereas 0 in the next check is
  // written like any other id.
  EXPECT_EQ(errorReply(-1, "x"), QByteArray("{\n    \"error\": \"x\",\n    \"success\": false\n}\n"));
  EXPECT_EQ(errorReply(0, "x"), QByteArray("{\n    \"error\": \"x\",\n    \"id\": 0,\n    \"success\": false\n}\n"));
  QJsonObject progress;
  progress.insert("read", 5);
  // A progress message carries "update" and has no "success", which is how a reader tells it from
  // the final reply.
  EXPECT_EQ(updateReply(2, progress),
            QByteArray("{\n    \"data\": {\n        \"read\": 5\n    },\n    \"id\": 2,\n    \"update\": true\n}\n"));

  // Sets every field at once. The lone src beside model is allowed, because only src and trg
  // together compete with model.
  const ParsedRequest translate = parseRequest(
      R"({"id":2,"command":"Translate","data":{"text":"Hi","model":"a0","pivot":"b0","html":true,"quality":1,"alignments":true,"src":"en"}})");
  ASSERT_TRUE(std::holds_alternative<TranslateRequest>(translate));
  const auto& t = std::get<TranslateRequest>(translate);
  EXPECT_EQ(t.text, "Hi");
  EXPECT_EQ(t.model, "a0");
  EXPECT_EQ(t.pivot, "b0");
  EXPECT_TRUE(t.html);
  EXPECT_FALSE(t.quality);  // only JSON true counts
  EXPECT_TRUE(t.alignments);

  const ParsedRequest list = parseRequest(R"({"id":3,"command":"ListModels","data":{"includeRemote":true}})");
  ASSERT_TRUE(std::holds_alternative<ListRequest>(list));
  EXPECT_TRUE(std::get<ListRequest>(list).includeRemote);
  const ParsedRequest download = parseRequest(R"({"id":4,"command":"DownloadModel","data":{"modelID":"x1"}})");
  ASSERT_TRUE(std::holds_alternative<DownloadRequest>(download));
  EXPECT_EQ(std::get<DownloadRequest>(download).modelID, "x1");
}

}  // namespace
