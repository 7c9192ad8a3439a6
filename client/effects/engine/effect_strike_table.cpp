// The type-189 storm's strike rows, as data.
#include "client/effects/engine/effect_strike_table.h"

namespace qm::effects {

// A row's index decides whether strike_row_used plays it, so inserting or moving a row changes
// which strikes land. Row 2 is the first one played, because 33 / 25 = 1 exceeds 22 / 25 = 0; rows
// 0 and 1 are skipped.
const std::array<StrikeRow, kStrikeRows> kStrikeTable = {{
    {1, 211, -32, -32, false},  {4, 210, -32, -32, false}, {8, 211, 0, 0, false},
    {12, 209, 32, -32, false},  {16, 210, -32, 0, false},  {20, 211, 0, 32, false},
    {24, 209, -64, 0, false},   {28, 209, -32, 32, false}, {32, 210, 0, -32, false},
    {36, 209, 0, 32, false},    {40, 209, 32, 0, true},    {40, 211, 32, 32, true},
    {40, 210, -32, 32, false},  {40, 210, -64, 0, true},   {44, 209, 0, -32, true},
    {44, 209, 0, 0, true},      {44, 209, 32, 0, false},   {48, 210, -32, 0, false},
    {48, 210, -32, -32, true},  {52, 211, -32, 32, false}, {56, 211, -64, 32, true},
    {60, 211, -32, 32, false},  {64, 211, -64, 0, true},   {68, 211, 0, 32, false},
    {72, 209, 32, 0, false},
}};

}  // namespace qm::effects
