// What the game screen keeps for the quest officer: the offer or reward claim
// waiting for an answer, and the board of the current level as its header and
// entries arrive one notice each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kQuestBoardEntries = 20;

// An offer (kind 1 hunt, 7 observation) or a claim (kind 100); the fields
// mean different things for the two, as the officer window reads them.
struct QuestOfficerOffer {
  std::uint8_t pending = 0;
  std::int16_t kind = 0;
  std::int16_t tag = 0;
  std::int32_t gold = 0;
  std::int32_t contribution = 0;
  std::int32_t value_d = 0;
  std::int32_t value_n = 0;
  std::int32_t bonus = 0;
  std::int32_t slot = 0;
  std::int32_t claim_key = 0;
  std::string text;
  std::string map_key;
  std::string npc_name;
  std::string place;
};

struct QuestBoardEntry {
  std::int32_t index = 0;
  std::int32_t target_type = 0;
  std::int32_t target_count = 0;
  std::int32_t contribution = 0;
  std::int32_t reward_a = 0;
  std::int32_t reward_b = 0;
  std::int32_t gold = 0;
  std::int32_t extra = 0;
  std::uint8_t completed = 0;
  std::uint8_t accepted = 0;
  std::int32_t progress = 0;
  std::int32_t flags = 0;
  std::string map;
};

struct QuestOfficerBoard {
  std::uint8_t valid = 0;
  std::int32_t board_key = 0;
  std::int32_t level = 0;
  std::int32_t done = 0;
  std::int32_t needed = 0;
  std::int32_t timer_seconds = 0;
  std::uint32_t received_ms = 0;
  // Never above kQuestBoardEntries, whatever the header announced.
  std::int32_t entry_count = 0;
  std::string board_title;
  std::array<QuestBoardEntry, kQuestBoardEntries> entries{};
  std::int32_t entries_received = 0;
};
