// Arbitrary bytes as the Viderid's outline file: the reader never throws,
// and every polygon the lookup hands out has points and lies in the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "client/effects/sprite_fx/viderid_outlines.h"

namespace viderid = qm::client::viderid_fx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  viderid::OutlineTable table;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  viderid::read_outlines(text, table);
  // A second read appends to the keys already there.
  if (size % 7 == 0) viderid::read_outlines(text, table);
  constexpr int kBig = std::numeric_limits<int>::max();
  constexpr int kSmall = std::numeric_limits<int>::min();
  for (const int action : {0, 1, 3, 5, 6, -1, kBig, kSmall}) {
    for (const int frame : {0, 1, 15, 40, -3, kBig, kSmall}) {
      for (const int direction : {1, 4, 8, 0, 9, kBig, kSmall}) {
        const viderid::Polygon* polygon = viderid::find_outline(table, action, frame, direction);
        if (polygon == nullptr) continue;
        if (polygon->empty()) std::abort();
        float sum = 0.0f;
        for (const viderid::OutlinePoint& p : *polygon) sum += p.x + p.y;
        static_cast<void>(sum);
      }
    }
  }
  return 0;
}
