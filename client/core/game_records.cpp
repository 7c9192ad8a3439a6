/*
 * Fills byte 0 of the listed types; byte 1, unlisted types and the loaded flag stay zero.
 */
#include "client/core/game_records.h"

AttributeParams AttributeParams::built_in() {
  AttributeParams params;
  const std::pair<int, std::uint8_t> primary[] = {{1, 1}, {2, 5},  {6, 4},  {7, 1}, {8, 7},
                                                  {9, 1}, {10, 3}, {11, 1}, {12, 1}};
  for (const auto& [type, value] : primary) params.primary[type][0] = value;
  const std::uint8_t secondary[] = {7, 7, 7, 7, 7, 7, 7, 3, 3, 1, 10, 10,
                                    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  // Types start at 1, the list at 0: type 8 takes secondary[7], 3.
  for (int type = 1; type <= 24; ++type) params.secondary[type][0] = secondary[type - 1];
  return params;
}
