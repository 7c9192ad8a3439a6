// The entries of the server's news text.
#pragma once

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

// The entries of a news JSON text (a list, or an object whose "entries" is
// one); a text that does not parse gives none and is logged.
std::vector<NewsEntry> read_news_entries(const std::string& text);
