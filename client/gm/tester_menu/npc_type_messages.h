// The NPC type requests of the game-master message (catalogue, detail, one
// field change) and readers of their replies that never look past the bytes
// received: counts are cut to the whole records present.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/npcs_state.h"

namespace tester_menu::npc_messages {

inline constexpr std::uint16_t kTypesRequest = 29;
inline constexpr std::uint16_t kTypesReply = 30;
inline constexpr std::uint16_t kDetailRequest = 31;
inline constexpr std::uint16_t kDetailReply = 32;
inline constexpr std::uint16_t kFieldChange = 33;
inline constexpr std::uint16_t kFieldAnswer = 34;

inline constexpr std::size_t kTypesReplyMinimum = 10;
inline constexpr std::size_t kTypeEntryLength = 40;
inline constexpr std::size_t kDetailReplyMinimum = 38;
inline constexpr std::size_t kDetailPairLength = 6;
inline constexpr std::size_t kFieldAnswerMinimum = 18;

// Field answer statuses besides 0 (accepted).
inline constexpr std::uint8_t kAnswerNotGameMaster = 1;

std::array<std::uint8_t, 10> types_request();
std::array<std::uint8_t, 10> detail_request(std::int32_t type_id);
std::array<std::uint8_t, 14> field_change(std::int32_t type_id, std::int32_t field_id,
                                          std::int32_t value);

struct TypesReply {
  // 0 ok.
  std::uint8_t status = 0;
  // In the server's order; `name_lower` filled.
  std::vector<NpcTypeEntry> entries;
};

struct DetailPair {
  // Any byte; the tab keeps ids below kNpcFieldSlots only.
  std::int32_t field_id = 0;
  std::int32_t value = 0;
};

struct DetailReply {
  // 0 ok, anything else: the type is gone.
  std::uint8_t status = 0;
  std::int32_t type_id = 0;
  std::int32_t sprite = 0;
  std::int32_t on_map = 0;
  std::string name;
  std::vector<DetailPair> pairs;
};

struct FieldAnswer {
  // 0 accepted, 1 not a game master, anything else refused.
  std::uint8_t status = 0;
  std::int32_t field_id = 0;
  std::int32_t type_id = 0;
  std::int32_t value = 0;
};

// None for a message shorter than the reply's minimum.
std::optional<TypesReply> read_types_reply(const std::uint8_t* message, std::size_t length);
std::optional<DetailReply> read_detail_reply(const std::uint8_t* message, std::size_t length);
std::optional<FieldAnswer> read_field_answer(const std::uint8_t* message, std::size_t length);

// The value an edit text sends: an optional leading "-", then the leading
// digits, held to the signed 32-bit range; a "-" past the first character
// is dropped first. None when no digit is left.
std::optional<std::int32_t> field_value_from_text(std::string_view text);
// The text with every "-" but a leading one dropped.
std::string normalised_field_text(std::string_view text);

}  // namespace tester_menu::npc_messages
