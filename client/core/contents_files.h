// The game message list and the numbered contents files: plain text from the
// "contents" folder turned into tables of message records.
#pragma once

#include <cstdint>

#include "client/core/contents_lines.h"

// The two line tables the game screen keeps for its text window and its NPC
// talk window.
struct ContentsLinesState {
  ContentsTable text_window_lines;
  ContentsTable npc_talk_lines;
};

// The game screen's tables from "contents/contents{number}.txt". The NPC talk
// reader answers the number of lines, or -1 when the file cannot be opened.
std::int32_t load_npc_talk_text(int number);
void load_text_window_text(int number);
