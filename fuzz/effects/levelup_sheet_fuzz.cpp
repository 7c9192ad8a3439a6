// Arbitrary bytes as the level-up sheet's description: the reader never
// throws, and a sheet it calls valid gives cells inside its grid at any age.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/effects/world_fx/levelup_sheet_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LevelUpSheetValues values;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (read_levelup_json(text, values) != LevelUpJson::kRead || !levelup_values_valid(values)) return 0;
  const std::int64_t rows = (std::int64_t{values.count} + values.cols - 1) / values.cols;
  for (const std::uint32_t elapsed : {0u, 1u, 799u, 800u, 0x7FFFFFFFu, 0xFFFFFFFFu,
                                      static_cast<std::uint32_t>(size) * 37u}) {
    const LevelUpCell cell = levelup_cell_at(values, elapsed);
    if (cell.ended) continue;
    if (cell.left < 0 || cell.top < 0 || std::int64_t{cell.left} + values.w > std::int64_t{values.w} * values.cols ||
        std::int64_t{cell.top} + values.h > std::int64_t{values.h} * rows) {
      std::abort();
    }
  }
  return 0;
}
