#include "client/windows/chat/event_message_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"

namespace {

class EventLog : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::set_time_ms_source([this] { return now; });
    log.clear();
  }
  void TearDown() override {
    log.clear();
    qm::shared::set_time_ms_source(nullptr);
  }

  // Non-empty texts of a list, oldest first.
  static std::vector<std::string> texts(const EventMessageLog::List& list) {
    std::vector<std::string> out;
    for (const EventLine& line : list) {
      if (!line.text.empty()) out.push_back(line.text);
    }
    return out;
  }

  std::int64_t now = 1000;
  EventMessageLog& log = EventMessageLog::instance();
};

TEST_F(EventLog, ColourCodeChoosesTheList) {
  const struct {
    int code;
    bool second;
  } cases[] = {
      {0, false},  {1, false},  {9, false},  {10, true},   {11, false}, {16, false},
      {29, false}, {30, true},  {31, true},  {32, true},   {33, false}, {34, false},
      {36, false}, {39, false}, {40, true},  {44, true},   {48, true},  {49, false},
      {255, false},
  };
  for (const auto& c : cases) {
    log.clear();
    const std::string text = "line " + std::to_string(c.code);
    log.push(text.c_str(), static_cast<std::uint8_t>(c.code), false);
    const EventMessageLog::List& wanted = c.second ? log.second() : log.first();
    const EventMessageLog::List& other = c.second ? log.first() : log.second();
    EXPECT_EQ(wanted.back().text, text) << c.code;
    EXPECT_EQ(wanted.back().code, c.code) << c.code;
    EXPECT_TRUE(texts(other).empty()) << c.code;
    EXPECT_EQ(EventMessageLog::goes_to_second(static_cast<std::uint8_t>(c.code)), c.second)
        << c.code;
  }
}

TEST_F(EventLog, RepeatOfTheNewestUpperLineIsDroppedUnlessForced) {
  const struct {
    const char* name;
    int first_code;
    int second_code;
    bool force;
    std::vector<std::string> upper;
    std::vector<std::string> lower;
  } cases[] = {
      {"upper repeat", 1, 1, false, {"Hi"}, {}},
      {"upper repeat forced", 1, 1, true, {"Hi", "Hi"}, {}},
      // The test looks at the upper list whichever list the line would go to.
      {"lower after upper", 1, 10, false, {"Hi"}, {}},
      {"lower after upper forced", 1, 10, true, {"Hi"}, {"Hi"}},
      {"lower repeat", 10, 10, false, {}, {"Hi", "Hi"}},
      {"upper after lower", 10, 1, false, {"Hi"}, {"Hi"}},
  };
  for (const auto& c : cases) {
    log.clear();
    log.push("Hi", static_cast<std::uint8_t>(c.first_code), false);
    log.push("Hi", static_cast<std::uint8_t>(c.second_code), c.force);
    EXPECT_EQ(texts(log.first()), c.upper) << c.name;
    EXPECT_EQ(texts(log.second()), c.lower) << c.name;
  }
}

TEST_F(EventLog, SeventhLinePushesTheOldestOutAndLinesKeepTheirTime) {
  for (int i = 1; i <= 7; ++i) {
    now = 1000 + i;
    log.push(("line " + std::to_string(i)).c_str(), 1, false);
  }
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5",
                                                          "line 6", "line 7"}));
  EXPECT_EQ(log.first().front().time_ms, 1002u);
  EXPECT_EQ(log.first().back().time_ms, 1007u);
}

TEST_F(EventLog, NullTextIsIgnored) {
  log.push("Hi", 1, false);
  log.push(nullptr, 1, true);
  log.push(nullptr, 10, true);
  EXPECT_EQ(texts(log.first()), std::vector<std::string>{"Hi"});
  EXPECT_TRUE(texts(log.second()).empty());
}

TEST_F(EventLog, ReplaceRewritesEqualLinesInBothLists) {
  log.push("Bob: hola", 1, false);
  log.push("Bob: hola!", 2, false);
  log.push("Bob: hola", 10, true);
  log.push("other", 40, false);
  log.replace("Bob: hola", "Bob: hello");
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"Bob: hello", "Bob: hola!"}));
  EXPECT_EQ(texts(log.second()), (std::vector<std::string>{"Bob: hello", "other"}));

  // An empty text would otherwise match every empty slot.
  log.replace("", "filler");
  EXPECT_EQ(texts(log.first()), (std::vector<std::string>{"Bob: hello", "Bob: hola!"}));
  EXPECT_EQ(log.first().front().text, "");
}

}  // namespace
