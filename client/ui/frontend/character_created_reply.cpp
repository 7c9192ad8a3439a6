// The login server's answer to a creation request: the account's new list.
#include <algorithm>

#include "client/ui/frontend/create_character.h"
#include "client/ui/frontend/wire_read.h"

namespace qm::client::frontend {

namespace {
constexpr std::size_t kCreatedCountAt = 17;
constexpr std::size_t kCreatedRecordsAt = 21;
}  // namespace

bool apply_character_created(FrontEndState& state, CharacterSlots& slots,
                             const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr || length < kCreatedRecordsAt) return false;
  const std::int32_t count = std::min(read_le<std::int32_t>(bytes + kCreatedCountAt), 4);
  // Only whole records inside the reply count; the rest of the list is empty.
  state.character_count =
      fill_character_slots(slots, count, bytes + kCreatedRecordsAt, length - kCreatedRecordsAt);
  state.set_result_code("47");
  return true;
}

}  // namespace qm::client::frontend
