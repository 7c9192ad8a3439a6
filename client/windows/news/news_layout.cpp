// The word wrap the news window lays its texts out with.
#include "client/windows/news/news_entries.h"

#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"

std::vector<std::string> news_wrap_lines(const std::string& text, int width) {
  qm::shared::text::ITextRenderer* measurer = qm::shared::text::get_default_text_renderer();
  if (measurer == nullptr || text.empty()) return {text};
  std::vector<std::string> lines;
  std::string current;
  std::size_t start = 0;
  // `<=` admits the empty word after a trailing space; once `end` is the text's size, `start` goes
  // one past it and the loop ends.
  while (start <= text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (current.empty()) {
      current = word;
    } else {
      const std::string candidate = current + " " + word;
      // Measuring the joined candidate counts the space too, and only a result above `width`
      // breaks the line, so an exact fit stays.
      if (measurer->measure(candidate.c_str(), 0, false).width > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = candidate;
      }
    }
    start = end + 1;
  }
  if (!current.empty()) lines.push_back(current);
  // Text of spaces alone still gives one empty line.
  if (lines.empty()) lines.emplace_back();
  return lines;
}
