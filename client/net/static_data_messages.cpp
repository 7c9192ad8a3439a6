// The table request: its id, then a zero type and one byte per table.
#include "client/net/static_data_messages.h"

#include <cstring>

#include "client/net/messages.h"

namespace qm::shared::net {

void make_table_request(std::uint8_t out[kTableRequestSize], const TableFlags& flags) {
  std::memset(out, 0, kTableRequestSize);
  put_u32(out, kMsgTableRequest);
  for (int n = 0; n < 8; ++n) out[kTableFlagsOffset + n] = flags[n] ? 1 : 0;
}

}  // namespace qm::shared::net
