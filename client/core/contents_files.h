// The game message list and the numbered contents files: plain text from the
// "contents" folder turned into tables of message records.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>

#include "client/core/game_records.h"

inline constexpr std::size_t kContentsSlots = 300;
using ContentsTable = std::array<std::unique_ptr<CMsg>, kContentsSlots>;

// The two line tables the game screen keeps for its text window and its NPC
// talk window.
struct ContentsLinesState {
  ContentsTable text_window_lines;
  ContentsTable npc_talk_lines;
};

// Fills `table` from text whose messages are separated by ';' or line feeds;
// empty segments take no slot. Returns the number stored.
std::size_t split_game_messages(const std::string& text, ContentsTable& table);

// Fills `table` with the stream's non-empty lines. Returns the number stored.
std::size_t read_contents_lines(std::istream& in, ContentsTable& table);

// The game screen's tables from "contents/contents{number}.txt". The NPC talk
// reader answers the number of lines, or -1 when the file cannot be opened.
std::int32_t load_npc_talk_text(int number);
void load_text_window_text(int number);
