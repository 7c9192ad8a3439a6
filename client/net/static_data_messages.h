// The static-data exchange's messages as they travel on the game connection:
// their ids and sizes, the server's verdicts on the init-data request, and the
// table request with one flag byte per table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qm::shared::net {

inline constexpr std::uint32_t kMsgTableRequest = 0x0FA314E3;
inline constexpr std::uint32_t kMsgInitDataRequest = 0x05080404;
inline constexpr std::uint32_t kMsgItemList = 0x0FA314DD;
inline constexpr std::size_t kTableRequestSize = 14;
inline constexpr std::size_t kInitDataRequestSize = 581;
inline constexpr std::uint16_t kInitDataAccepted = 3860;
inline constexpr std::uint16_t kInitDataRefused = 3861;
// Table n's flag is byte 6 + n of a table request, a cache check and a reload.
inline constexpr std::size_t kTableFlagsOffset = 6;

using TableFlags = std::array<bool, 8>;

void make_table_request(std::uint8_t out[kTableRequestSize], const TableFlags& flags);

}  // namespace qm::shared::net
