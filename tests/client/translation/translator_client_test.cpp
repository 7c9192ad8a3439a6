// Requests to a scripted stand-in translator on a virtual clock: ids, the
// wait and its progress messages, frame limits, which answers count, the
// translation text and switching chat translation off after three misses.
#include "client/translation/translator_client.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client/translation/translator_texts.h"
#include "tests/client/translation/translator_test_home.h"
#include "tests/support/log_repeats.h"

namespace {

using nlohmann::json;
using qm::test::TranslatorTestHome;
using qm::test::VirtualTiming;

// Takes one request and exits without writing a frame, so the wait ends as kRequestNoAnswer at
// once, not by running out the clock.
constexpr char kNoAnswerScript[] = R"([{"read":true},{"exit":0}])";
// The frame carries the request's id and nothing else. With neither "success" nor "update" it is a
// final answer that did not succeed, so requests give kRequestFailed.
constexpr char kAnswerScript[] = R"([{"read":true},{"send":{"id":"$id"}},{"repeat":true}])";

json selection() { return json{{"model", "enes"}}; }

// The first request ends with its translator gone and the second still goes out as id 2, so the
// count belongs to the client and not to one translator process.
TEST(TranslatorClient, IdsCountOnAcrossUnansweredRequests) {
  TranslatorTestHome home;
  VirtualTiming timing;
  home.script(kNoAnswerScript);
  std::string text;
  // A marker value: a request without an answer must leave the caller's reply as it was.
  json reply = "untouched";
  EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestNoAnswer);
  EXPECT_EQ(reply, "untouched");
  home.script(kAnswerScript);
  EXPECT_EQ(chat_translator::translate(selection(), "que tal", text, reply), chat_translator::kRequestFailed);
  const std::vector<std::string> requests = home.requests();
  ASSERT_EQ(requests.size(), 2u);
  // Comparing whole strings works because nlohmann::json keeps object keys sorted: "command",
  // "data", "id" outside, and "html", "model", "text" inside. The selection's "model" is merged
  // into "data" beside the text.
  EXPECT_EQ(requests[0], R"({"command":"Translate","data":{"html":false,"model":"enes","text":"hola"},"id":1})");
  EXPECT_EQ(requests[1], R"({"command":"Translate","data":{"html":false,"model":"enes","text":"que tal"},"id":2})");
}

TEST(TranslatorClient, ProgressEveryTenSecondsKeepsATranslateWaitOpen) {
  TranslatorTestHome home;
  // One time for each of the four "await" steps in the script: progress at 10, 20 and 30 seconds,
  // the answer at 40. No gap reaches the 15 seconds after which a silent translator is given up.
  VirtualTiming timing({10, 20, 30, 40});
  home.script(R"([{"read":true},
    {"await":true},{"send":{"id":"$id","update":true,"data":{}}},
    {"await":true},{"send":{"id":"$id","update":true,"data":{}}},
    {"await":true},{"send":{"id":"$id","update":true,"data":{}}},
    {"await":true},{"send":{"id":"$id","success":true,"data":{"target":{"text":"hello"}}}}])");
  std::string text;
  json reply;
  EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestAnswered);
  EXPECT_EQ(text, "hello");
  // With one fixed limit of 15 seconds the wait would have ended before the third progress
  // message, so reaching 40 shows that progress starts the limit again.
  EXPECT_GE(timing.elapsed_seconds(), 40);
}

TEST(TranslatorClient, SilenceEndsTheWaitAtTheTimeOut) {
  TranslatorTestHome home;
  VirtualTiming timing;
  // The script takes the request and then stays silent without an exit step, so only the clock can
  // end this wait.
  home.script(R"([{"read":true}])");
  std::string text;
  json reply;
  EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestNoAnswer);
  EXPECT_GE(timing.elapsed_seconds(), 15);
  EXPECT_LE(timing.elapsed_seconds(), 16);
  // After a time-out the client no longer holds the child, so a late answer to this request cannot
  // be taken for the answer to a later one.
  EXPECT_FALSE(chat_translator::current_process().child.held());
}

// Accepted lengths run from 2, the size of "{}", to 16777216, which is 16 * 1024 * 1024. The rows
// try both edges and the values just outside them. In the row with length 2 the "{}" is a valid
// frame without an id, so it is passed over and the frame after it gives the answer.
TEST(TranslatorClient, FrameLengthsOutsideTheLimitsGiveNoAnswerWithoutTheBody) {
  // Each bad length is followed by what a reader that took it anyway would
  // accept as the answer.
  const struct {
    // Script steps without the surrounding brackets; the loop puts the "read" step in front and
    // closes the array.
    const char* steps;
    int result;
  } cases[] = {
      {R"({"length":0},{"send":{"id":"$id","success":true}})", chat_translator::kRequestNoAnswer},
      {R"({"length":1},{"raw":"7"},{"send":{"id":"$id","success":true}})", chat_translator::kRequestNoAnswer},
      {R"({"padded":{"length":16777217,"value":{"id":"$id","success":true}}})", chat_translator::kRequestNoAnswer},
      {R"({"length":2},{"raw":"{}"},{"send":{"id":"$id","success":true}})", chat_translator::kRequestAnswered},
      {R"({"padded":{"length":16777216,"value":{"id":"$id","success":true}}})", chat_translator::kRequestAnswered},
  };
  for (const auto& c : cases) {
    TranslatorTestHome home;
    VirtualTiming timing;
    home.script(std::string(R"([{"read":true},)") + c.steps + "]");
    json reply;
    EXPECT_EQ(chat_translator::request("Translate", selection(), 15, reply), c.result) << c.steps;
    // A refused length must end the request by itself. If the reader merely waited for more bytes,
    // the result would also be kRequestNoAnswer, but only after the full 15 seconds.
    EXPECT_LT(timing.elapsed_seconds(), 15) << c.steps;
  }
}

// Four frames come before the real answer: a foreign id, no id, an array and a bare string. Each
// is well-formed JSON, so it is skipped and reading goes on; a frame that is not JSON ends the
// request instead, as BrokenRepliesGiveNoAnswer shows.
TEST(TranslatorClient, OnlyTheFinalAnswerOfTheRequestEndsTheWait) {
  TranslatorTestHome home;
  VirtualTiming timing;
  home.script(R"([{"read":true},
    {"send":{"id":999,"success":true,"data":{"target":{"text":"wrong"}}}},
    {"send":{"success":true,"data":{"target":{"text":"no id"}}}},
    {"send":[1,2,3]},
    {"send":"text"},
    {"send":{"id":"$id","success":true,"data":{"target":{"text":"right"}}}}])");
  std::string text;
  json reply;
  EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestAnswered);
  EXPECT_EQ(text, "right");
  // The reply holds the matching frame, not one of those skipped. "$id" in a script becomes the
  // request's number, here 1.
  EXPECT_EQ(reply["id"], 1);
}

// The result depends on "success" alone, and the text on the result and on the type of
// data.target.text. A success without a usable text is still 0 with an empty text, while a failure
// that carries "hi" gives 1 and the "hi" is ignored.
TEST(TranslatorClient, AnswersAndTheTranslationTheyCarry) {
  const struct {
    const char* answer;
    int result;
    const char* text;
  } cases[] = {
      {R"({"id":"$id","success":true,"data":{"target":{"text":"hi"},"source":{}}})", 0, "hi"},
      {R"({"id":"$id","success":true,"data":{}})", 0, ""},
      {R"({"id":"$id","success":true})", 0, ""},
      {R"({"id":"$id","success":true,"data":{"target":"hi"}})", 0, ""},
      {R"({"id":"$id","success":true,"data":{"target":{"text":7}}})", 0, ""},
      {R"({"id":"$id","success":false,"error":"Could not find the necessary translation models."})", 1, ""},
      {R"({"id":"$id","success":false,"data":{"target":{"text":"hi"}}})", 1, ""},
      {R"({"id":"$id"})", 1, ""},
  };
  for (const auto& c : cases) {
    TranslatorTestHome home;
    VirtualTiming timing;
    home.script(std::string(R"([{"read":true},{"send":)") + c.answer + "}]");
    // Old content shows that translate() clears the text when an answer brings none, on success
    // and on failure alike.
    std::string text = "stale";
    json reply;
    EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), c.result) << c.answer;
    EXPECT_EQ(text, c.text) << c.answer;
    // The reply is filled for failures too; callers need it to read "error".
    EXPECT_TRUE(reply.is_object()) << c.answer;
  }
}

TEST(TranslatorClient, TheFailureTextIsReadFromTheReply) {
  TranslatorTestHome home;
  VirtualTiming timing;
  home.script(R"([{"read":true},{"send":{"id":"$id","success":false,"error":"Failed to load the necessary translation models."}}])");
  std::string text;
  json reply;
  ASSERT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestFailed);
  EXPECT_EQ(chat_translator::string_member(reply, "error"), "Failed to load the necessary translation models.");
}

// In order: five bytes that are not JSON; a frame of 10 bytes of which only 8 arrive; a complete
// 4-byte frame with unfinished JSON, then an exit; a closed output; and an exit with code 3. All
// count as a missing answer, not as a failed translation.
TEST(TranslatorClient, BrokenRepliesGiveNoAnswer) {
  const char* cases[] = {
      R"({"length":5},{"raw":"hello"})",
      R"({"length":10},{"raw":"{\"id\":1,"})",
      R"({"length":4},{"raw":"{\"a\""},{"exit":0})",
      R"({"close_stdout":true})",
      R"({"exit":3})",
  };
  for (const char* steps : cases) {
    TranslatorTestHome home;
    VirtualTiming timing;
    home.script(std::string(R"([{"read":true},)") + steps + "]");
    json reply;
    EXPECT_EQ(chat_translator::request("Translate", selection(), 15, reply), chat_translator::kRequestNoAnswer) << steps;
  }
}

TEST(TranslatorClient, FieldsOfTheWrongTypeCountAsAbsent) {
  {
    TranslatorTestHome home;
    VirtualTiming timing;
    // The text "yes" is not the boolean true, so the frame is an answer without success.
    home.script(R"([{"read":true},{"send":{"id":"$id","success":"yes"}}])");
    json reply;
    EXPECT_EQ(chat_translator::request("Translate", selection(), 15, reply), chat_translator::kRequestFailed);
  }
  {
    // No progress either: the frame is the answer, and not a success.
    TranslatorTestHome home;
    VirtualTiming timing;
    // Had "yes" counted as progress, the wait would have gone on and ended as kRequestNoAnswer.
    home.script(R"([{"read":true},{"send":{"id":"$id","update":"yes"}}])");
    json reply;
    EXPECT_EQ(chat_translator::request("Translate", selection(), 15, reply), chat_translator::kRequestFailed);
  }
  {
    TranslatorTestHome home;
    VirtualTiming timing;
    // The request's id is the number 1 and the first frame has the text "1". If ids were compared
    // as text, that frame would win and the translation would be "text id".
    home.script(R"([{"read":true},
      {"send":{"id":"1","success":true,"data":{"target":{"text":"text id"}}}},
      {"send":{"id":"$id","success":true,"data":{"target":{"text":"right"}}}}])");
    std::string text;
    json reply;
    EXPECT_EQ(chat_translator::translate(selection(), "hola", text, reply), chat_translator::kRequestAnswered);
    EXPECT_EQ(text, "right") << "a text id is not this request's";
  }
}

TEST(TranslatorClient, ThreeMissesInARowSwitchTranslationOffOnce) {
  TranslatorTestHome home;
  VirtualTiming timing;
  home.script(kNoAnswerScript);
  json reply;
  // Two misses are one short of the limit, so nothing may be switched off or said yet.
  for (int i = 0; i < 2; ++i) chat_translator::request("Translate", selection(), 15, reply);
  EXPECT_FALSE(chat_translator::translation_stopped);
  EXPECT_TRUE(TranslatorTestHome::status_lines().empty());
  // The third miss switches translation off and the fourth goes past the limit. Exactly one status
  // line and one log line after both show that the notice belongs to the switch, not to each miss.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(chat_translator::request("Translate", selection(), 15, reply), chat_translator::kRequestNoAnswer);
  }
  EXPECT_TRUE(chat_translator::translation_stopped);
  EXPECT_EQ(TranslatorTestHome::status_lines(), std::vector<std::string>{chat_translator::texts::kStoppedStatus});
  EXPECT_EQ(qm::test::count_logged(home.log_text(), chat_translator::texts::kNoAnswerStopped), 1u);
}

// Four misses in all, but the answer between them splits them into two and two. A count that was
// not reset would reach three on the first miss after the answer.
TEST(TranslatorClient, AnAnsweredRequestStartsTheMissCountAgain) {
  TranslatorTestHome home;
  VirtualTiming timing;
  json reply;
  home.script(kNoAnswerScript);
  for (int i = 0; i < 2; ++i) chat_translator::request("Translate", selection(), 15, reply);
  home.script(kAnswerScript);
  // Neither "success" nor "update": a failure, but an answer.
  ASSERT_EQ(chat_translator::request("Translate", selection(), 15, reply), chat_translator::kRequestFailed);
  home.script(kNoAnswerScript);
  for (int i = 0; i < 2; ++i) chat_translator::request("Translate", selection(), 15, reply);
  EXPECT_FALSE(chat_translator::translation_stopped);
  EXPECT_TRUE(TranslatorTestHome::status_lines().empty());
  EXPECT_EQ(home.log_text().find(chat_translator::texts::kNoAnswerStopped), std::string::npos);
}

TEST(TranslatorClient, ListModelsAsksForLocalModelsOnly) {
  TranslatorTestHome home;
  VirtualTiming timing;
  TranslatorTestHome::write(home.at("models.json"),
                            R"({"success":true,"data":[{"local":true,"id":"enes","trgTag":"es","srcTags":{"en":"English"}}]})");
  TranslatorTestHome::write(home.at("no-list.json"), R"({"success":true,"data":{"models":[]}})");
  // Two read and reply pairs, one for each list_models() call: first a list, then a success whose
  // "data" is an object and not an array.
  home.script(R"([{"read":true},{"reply_file":")" + home.at("models.json").string() + R"("},{"read":true},{"reply_file":")" +
              home.at("no-list.json").string() + R"("}])");
  json reply;
  const json* models = chat_translator::list_models(reply);
  ASSERT_NE(models, nullptr);
  ASSERT_EQ(models->size(), 1u);
  EXPECT_EQ(chat_translator::string_member((*models)[0], "id"), "enes");
  ASSERT_NE(chat_translator::object_member((*models)[0], "srcTags"), nullptr);
  // "trgTag" is present but holds text, so the object reader gives null as it would for a missing
  // key.
  EXPECT_EQ(chat_translator::object_member((*models)[0], "trgTag"), nullptr);
  // A successful reply without an array in "data" counts as no list. This call gets the same reply
  // object, so the checks on models have to come before it.
  EXPECT_EQ(chat_translator::list_models(reply), nullptr);
  const std::vector<std::string> requests = home.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0], R"({"command":"ListModels","data":{"includeRemote":false},"id":1})");
}

// The readers check the type before they hand anything out, so callers can use them on replies of
// unknown shape. An empty string from string_member() can mean a missing key, another type or a
// text that is really empty.
TEST(TranslatorClient, MemberReadersGiveNothingForOtherTypes) {
  const json value = json::parse(R"({"o":{"a":1},"s":"text","n":5,"a":[1]})");
  EXPECT_NE(chat_translator::object_member(value, "o"), nullptr);
  for (const char* key : {"s", "n", "a", "missing"}) EXPECT_EQ(chat_translator::object_member(value, key), nullptr) << key;
  EXPECT_EQ(chat_translator::string_member(value, "s"), "text");
  for (const char* key : {"o", "n", "a", "missing"}) EXPECT_EQ(chat_translator::string_member(value, key), "") << key;
  // Here the outer value is not an object itself; looking up a key with at() on such a value would
  // throw in nlohmann::json.
  EXPECT_EQ(chat_translator::object_member(json::array({1}), "o"), nullptr);
  EXPECT_EQ(chat_translator::string_member(json("s"), "s"), "");
}

}  // namespace
