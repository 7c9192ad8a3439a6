// Feeds the warehouse settings reader arbitrary bytes: it reads only inside
// them, keeps the tab on one of the ten, and what it settles on is written
// and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/windows/commerce/bank_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A buffer of exactly the input's length, so a read past it is caught.
  const std::vector<char> bytes(data, data + size);
  const std::string_view text(bytes.data(), bytes.size());
  const BankSettings start{size % 10 == 0 ? 0 : static_cast<std::int32_t>(size % 10), (size & 1) != 0,
                           (size & 2) != 0};
  const BankSettings read = read_bank_settings(text, start);
  if (read.tab < 0 || read.tab > 9) std::abort();
  const std::string written = bank_settings_text(read);
  const BankSettings back = read_bank_settings(written, BankSettings{});
  if (back.tab != read.tab || back.grouping != read.grouping || back.grid_view != read.grid_view) std::abort();
  return 0;
}
