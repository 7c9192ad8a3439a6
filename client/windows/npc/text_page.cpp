/*
 * Splits a contents table into a title and a body count. The first line that still has text once
 * its marker is off becomes the title.
 */
#include "client/windows/npc/text_page.h"

#include "client/windows/npc/npc_talk_texts.h"

std::string text_page_shown(const std::string& line) {
  return !line.empty() && (line[0] == ';' || line[0] == '_') ? line.substr(1) : line;
}

TextPage text_page_of(const ContentsTable& lines) {
  TextPage page;
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == nullptr) continue;
    ++count;
    if (page.title_line < 0 && !text_page_shown(lines[i]->text).empty()) {
      page.title_line = static_cast<int>(i);
      page.title = text_page_shown(lines[i]->text);
    }
  }
  if (page.title_line < 0) page.title = npc_talk_text::kInformation;
  // Null slots are not counted: three lines, one of them the title, leave a body of 2.
  page.body_lines = page.title_line < 0 ? count : count - 1;
  return page;
}
