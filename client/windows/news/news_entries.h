// The news as the server's reply gives it, and the display lines an entry's
// detail view is laid out in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NewsSection {
  std::string title;
  std::vector<std::string> lines;
};

struct NewsEntry {
  std::string version;
  std::string title;
  std::string date;
  std::string summary;
  std::vector<NewsSection> sections;
};

struct NewsLine {
  enum Kind : std::int32_t { heading = 0, date = 1, section_title = 2, item = 3, blank = 4, continuation = 5 };
  std::string text;
  std::int32_t kind = heading;
  bool operator==(const NewsLine&) const = default;
};

// The entries of the server's news reply: the root is the list or an object
// whose "entries" is one. Text that is not JSON, or a value of the wrong type
// anywhere (an entry or section that is not an object, a text key that is not
// a string), leaves none; each case is logged. Null is no reply.
std::vector<NewsEntry> read_news_reply(const char* text);
// "version  -  title", or whichever of the two is given.
inline std::string news_heading(const NewsEntry& entry) {
  if (!entry.version.empty() && !entry.title.empty()) return entry.version + "  -  " + entry.title;
  return entry.version.empty() ? entry.title : entry.version;
}
// The text cut at spaces into lines no wider than `width` pixels (font 0,
// default size); a word wider than that stays whole. Without a text renderer
// the text is one line.
std::vector<std::string> news_wrap_lines(const std::string& text, int width);
