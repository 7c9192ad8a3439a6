// What the text page shows of a contents table: its title line and body,
// with the markers ';' and '_' taken off the shown text.
#pragma once

#include <string>

#include "client/core/contents_lines.h"

struct TextPage {
  std::string title;
  // The table index of the title's line, -1 none (the title is then
  // "Information").
  int title_line = -1;
  int body_lines = 0;
};

TextPage text_page_of(const ContentsTable& lines);
// The line without one leading marker.
std::string text_page_shown(const std::string& line);
