// The news window's reading of the server's news JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/news/dialog_box_news.h"
#include "tests/support/net_log_capture.h"

namespace {

std::vector<std::string> titles(const DialogBox_News& news) {
  std::vector<std::string> out;
  for (const NewsEntry& e : news.entries()) out.push_back(e.title);
  return out;
}

TEST(NewsWindow, ReadsEntriesFromAnObjectOrABareArray) {
  const struct {
    const char* json;
    std::vector<std::string> titles;
  } cases[] = {
      {R"({"entries":[{"title":"A"},{"title":"B"}]})", {"A", "B"}},
      {R"([{"title":"A"}])", {"A"}},
      {R"({"entries":[]})", {}},
      {R"([])", {}},
      // Entries that are not objects are left out; odd fields read as empty.
      {R"({"entries":[1,"x",null,{"title":7},{"title":"C"}]})", {"", "C"}},
      {R"({"other":1,"entries":[{"title":"D","extra":[1,2]}]})", {"D"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    DialogBox_News news(nullptr);
    news.set_news_text(c.json);
    EXPECT_EQ(titles(news), c.titles);
  }
}

TEST(NewsWindow, ReadsEveryFieldOfAnEntry) {
  DialogBox_News news(nullptr);
  news.set_news_text(R"({"entries":[{"version":"2.0","title":"T","date":"2026-12-01","summary":"S",
    "sections":[{"title":"Fixes","lines":["one","two"]},{"title":"Empty"},{"lines":["x",5,"y"]},3]}]})");
  ASSERT_EQ(news.entries().size(), 1u);
  const NewsEntry& e = news.entries()[0];
  EXPECT_EQ(e.version, "2.0");
  EXPECT_EQ(e.title, "T");
  EXPECT_EQ(e.date, "2026-12-01");
  EXPECT_EQ(e.summary, "S");
  ASSERT_EQ(e.sections.size(), 4u);
  EXPECT_EQ(e.sections[0].title, "Fixes");
  EXPECT_EQ(e.sections[0].lines, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(e.sections[1].title, "Empty");
  EXPECT_TRUE(e.sections[1].lines.empty());
  EXPECT_EQ(e.sections[2].title, "");
  EXPECT_EQ(e.sections[2].lines, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(e.sections[3].lines.empty());
}

TEST(NewsWindow, MissingOrOddFieldsReadAsEmpty) {
  DialogBox_News news(nullptr);
  news.set_news_text(R"([{"version":1,"date":null,"summary":{},"sections":"none"},{}])");
  ASSERT_EQ(news.entries().size(), 2u);
  for (const NewsEntry& e : news.entries()) {
    EXPECT_EQ(e.version, "");
    EXPECT_EQ(e.title, "");
    EXPECT_EQ(e.date, "");
    EXPECT_EQ(e.summary, "");
    EXPECT_TRUE(e.sections.empty());
  }
}

TEST(NewsWindow, BadTextLeavesNoEntriesAndOneLogLine) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"", "News text is not valid JSON"},
      {"{\"entries\":[{\"title\":\"A\"}", "News text is not valid JSON"},
      {"not json", "News text is not valid JSON"},
      {"{\"entries\":{\"title\":\"A\"}}", "News text holds no list of entries"},
      {"{\"title\":\"A\"}", "News text holds no list of entries"},
      {"42", "News text holds no list of entries"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    qm::test::LogCapture log;
    DialogBox_News news(nullptr);
    news.set_news_text(R"([{"title":"old"}])");
    news.set_news_text(c.text);
    EXPECT_TRUE(news.entries().empty());
    EXPECT_EQ(log.count(c.line), 1u);
  }
}

}  // namespace
