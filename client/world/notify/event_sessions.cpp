// The event sessions file: two little-endian i32 at offsets 0 and 4, under the
// layout-mapped save folder.
#include "client/world/notify/event_sessions.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/world/screen/screen_on_game.h"
#include "common/message_reader.h"

namespace {

constexpr char kSaveFolder[] = "save";
constexpr std::size_t kFileBytes = 8;

void put_i32(std::array<char, kFileBytes>& out, std::size_t at, std::int32_t value) {
  // Shifting the unsigned form gives defined bytes for negative ids too: -1 is written as four
  // 0xFF bytes.
  const auto v = static_cast<std::uint32_t>(value);
  // Lowest byte first whatever the machine's own order, so 0x01020304 becomes 04 03 02 01.
  for (std::size_t i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::optional<EventSessions> read_event_sessions() {
  std::ifstream in(qm::shared::data::map_path_if_packaged(kEventSessionsFile), std::ios::binary);
  if (!in) return std::nullopt;
  // The braces zero the buffer; the read below may fill only part of it and its result is not
  // tested.
  std::array<std::uint8_t, kFileBytes> raw{};
  in.read(reinterpret_cast<char*>(raw.data()), raw.size());
  const qm::common::MessageReader bytes(raw.data(), raw.size());
  return EventSessions{bytes.i32(0), bytes.i32(4)};
}

bool write_event_sessions(std::int32_t happy_hour, std::int32_t drop_boost) {
  std::error_code ignored;
  // The error_code form reports a failure instead of throwing. The code goes unread because a
  // missing folder shows up as a failed write below.
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged(kSaveFolder), ignored);
  std::array<char, kFileBytes> raw{};
  put_i32(raw, 0, happy_hour);
  put_i32(raw, 4, drop_boost);
  // The explicit size is needed because the data contains zero bytes: an id of 5 is 05 00 00 00
  // and would otherwise be cut after one byte.
  return qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(kEventSessionsFile),
                                       std::string_view(raw.data(), raw.size()));
}
