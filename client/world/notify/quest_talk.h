// The quest talk notice read field by field, and what its board and claim
// kinds store; kept apart from the game so it can be fed any bytes.
#pragma once

#include <cstdint>
#include <string>

#include "client/windows/quests/quest_officer_records.h"
#include "common/message_reader.h"

namespace quest_talk {

inline constexpr int kBoardHeaderFirst = 1000;
inline constexpr int kBoardEntryFirst = 2000;
inline constexpr int kClaimFirst = 3000;
inline constexpr int kClaimLast = 4999;
inline constexpr int kPetsOfficerFirst = 5000;
inline constexpr std::int16_t kClaimKind = 100;

// Nine 16-bit values at 6..22, named as the server fills them for the
// officer's kinds, the text at 24 and the map key at 66.
struct QuestTalk {
  int kind = 0, b = 0, c = 0, m = 0, d = 0, n = 0, e = 0, f = 0, g = 0;
  std::string text;
  std::string map_key;
};

QuestTalk read_quest_talk(const qm::common::MessageReader& message);
// A key starting with "NONE" sends the player anywhere.
bool means_anywhere(const std::string& map_key);

// A board header replaces the board; true when it announces no entries, so
// the board is complete at once.
bool store_board_header(QuestOfficerBoard& board, const QuestTalk& talk, std::uint32_t now_ms);
// True when this entry completes the board. Entries before a header or with
// an index past the board are dropped.
bool store_board_entry(QuestOfficerBoard& board, const QuestTalk& talk);
// The claim of a finished quest; its quest number is kind - 3000.
void store_claim(QuestOfficerOffer& offer, const QuestTalk& talk);

}  // namespace quest_talk
