/*
 * Answers lookups between title kinds, NPC types and rank thresholds. Kinds fall into mob kinds,
 * listed in mob_title_order, and seven rank kinds, 50 to 55 and 62, whose NPC type entry is 0. The
 * rank rows come from title_rank_row, and a kind is checked against the range before it is
 * narrowed to a byte for that call.
 */
#include "client/windows/titles/title_tables.h"

#include <algorithm>
#include <span>

#include "client/core/title_names.h"

namespace titles {

namespace {

// The ranges give 50 + 6 + 14 = 70 entries, so kMobKinds must be 70: spare places would stay 0 and
// list kind 0 again.
constexpr std::array<std::uint8_t, kMobKinds> make_order() {
  std::array<std::uint8_t, kMobKinds> order{};
  std::size_t n = 0;
  for (int k = 0; k <= 49; ++k) order[n++] = static_cast<std::uint8_t>(k);
  for (int k = 56; k <= 61; ++k) order[n++] = static_cast<std::uint8_t>(k);
  for (int k = 63; k <= 76; ++k) order[n++] = static_cast<std::uint8_t>(k);
  return order;
}

}  // namespace

const std::array<std::uint8_t, kMobKinds> mob_title_order = make_order();

const std::array<std::int16_t, kKinds> mob_title_npc_type = {
    10,  11,  12,  13,  14,  27,  28,  17,  18,  22,  23,  16,  57,  53,  62,  74,  29,  58,  30,  48,
    33,  54,  32,  65,  66,  59,  31,  70,  71,  63,  52,  60,  61,  72,  75,  76,  77,  78,  79,  80,
    98,  99,  49,  50,  73,  101, 81,  97,  100, 105, 0,   0,   0,   0,   0,   0,   102, 106, 107, 108,
    110, 109, 0,   115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128};

const MobTitleBonuses mob_title_bonuses = {
    {0, 5, 5, 15, 15, 15, 25, 25, 25, 25, 40},
    {0, 0, 0, 0, 10, 10, 10, 10, 20, 20, 20},
    {0, 0, 0, 0, 0, 10, 10, 10, 10, 20, 20},
    {0, 0, 3, 3, 3, 3, 3, 10, 10, 10, 10},
};

bool is_rare_mob_kind(int kind) {
  return kind == 24 || (kind >= 42 && kind <= 49) || kind == 61 || kind == 68 || kind == 69 ||
         (kind >= 72 && kind <= 76);
}

bool is_rank_kind(int kind) { return (kind >= 50 && kind <= 55) || kind == 62; }

int title_rank_count(int kind) {
  if (kind < 0 || kind >= kKinds) return 0;
  return static_cast<int>(qm::client::title_rank_row(static_cast<std::uint8_t>(kind)).size());
}

std::int32_t title_threshold(int kind, int rank) {
  if (kind < 0 || kind >= kKinds || rank < 1) return 0;
  const std::span<const std::int32_t> row = qm::client::title_rank_row(static_cast<std::uint8_t>(kind));
  // A rank past the end reads the last threshold: with 10 entries, rank 12 reads row[9].
  const std::size_t at = std::min(static_cast<std::size_t>(rank), row.size());
  return row[at - 1];
}

int title_category_kind(int category) {
  // Has to name the same kinds as is_rank_kind; category 7 jumps to 62.
  constexpr std::array<int, 7> kKindOf = {50, 51, 52, 53, 54, 55, 62};
  return category >= 1 && category <= 7 ? kKindOf[static_cast<std::size_t>(category - 1)] : -1;
}

// Searching only the mob kinds keeps type 0 from matching the 0 entries of the rank kinds. Type 27
// gives kind 5.
int mob_title_for_npc_type(int npc_type) {
  for (const std::uint8_t kind : mob_title_order) {
    if (mob_title_npc_type[kind] == npc_type) return kind;
  }
  return -1;
}

}  // namespace titles
