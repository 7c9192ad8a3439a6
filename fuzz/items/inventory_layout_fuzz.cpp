// Arbitrary bytes as the bag's settings file: whatever it holds reads as
// the defaults or as numbers inside the bag's limits, and what is written
// back reads the same again. The same bytes also drive the fitting of an
// item into limits of any order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/windows/items/bag/bag_geometry.h"
#include "client/windows/items/bag/bag_layout_file.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::int16_t i16_at(const std::uint8_t* data, std::size_t size, std::size_t at) {
  if (at + 1 >= size) return 0;
  return static_cast<std::int16_t>(data[at] | data[at + 1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  BagLayout layout;
  const int taken = parse_bag_layout(text, layout);
  check(taken == 0 || taken == 7 || taken == 10);
  check(layout.w >= bag::kMinWidth && layout.w <= bag::kMaxWidth);
  check(layout.h >= bag::kMinHeight && layout.h <= bag::kMaxHeight);
  const std::string written = format_bag_layout(layout);
  BagLayout again;
  check(parse_bag_layout(written, again) == 10);
  check(format_bag_layout(again) == written);

  const bag::ItemLimits limits =
      bag::item_limits(i16_at(data, size, 0), i16_at(data, size, 2), i16_at(data, size, 4), i16_at(data, size, 6),
                       i16_at(data, size, 8), i16_at(data, size, 10));
  check(limits.x.lo <= limits.x.hi && limits.y.lo <= limits.y.hi);
  std::int16_t coordinate = i16_at(data, size, 12);
  bag::SavedAxis record{i16_at(data, size, 14), size > 16 && (data[16] & 1) != 0};
  const bag::AxisLimits axis{limits.x.lo, limits.x.hi};
  bag::fit_axis(coordinate, record, axis);
  if (axis.lo >= INT16_MIN && axis.hi <= INT16_MAX) check(coordinate >= axis.lo && coordinate <= axis.hi);
  return 0;
}
