// Title ranks and the names shown for them: counters of monster kills and of
// profession and event deeds turn into a rank and a text. No state is kept.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace qm::client {

// The highest rank of the kind's row that the counter reaches; 0 for none.
std::int32_t get_title_rank(std::uint8_t kind, std::int32_t counter);
// The counter each rank 1.. of the kind needs, lowest first (10 ranks for a
// monster kind, 10..25 for a rank kind).
std::span<const std::int32_t> title_rank_row(std::uint8_t kind);
// The name of a title kind 0..76; empty for any other kind.
std::string get_monster_kill_title(std::int32_t kind);
// The profession rank name of ranks 1..25; empty for any other rank.
std::string get_mastery_rank_name(std::int32_t rank);
// The title of a profession or event kind at a rank; empty for a rank below 1
// or a kind without titles. Ranks past a list's end take its last title.
std::string get_profession_title(std::uint8_t kind, std::int32_t rank);

}  // namespace qm::client
