// Plain text turned into tables of message records: the game message list
// and the numbered contents texts, read without the game.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "client/core/game_records.h"

inline constexpr std::size_t kContentsSlots = 300;
using ContentsTable = std::array<std::unique_ptr<CMsg>, kContentsSlots>;

// Fills `table` from text whose messages are separated by ';' or line feeds;
// empty segments take no slot. Returns the number stored.
std::size_t split_game_messages(const std::string& text, ContentsTable& table);

// Fills `table` with the stream's non-empty lines. Returns the number stored.
std::size_t read_contents_lines(std::istream& in, ContentsTable& table);
